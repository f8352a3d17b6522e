#include "core/base/user_data/log.h"
#include "core/base/user_data/log_hold.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "core/base/texts/string_helpers.h"
#include "core/base/user_data/settings.h"
#include "core/base/user_data/user_folders.h"
#include "platform/sys/files.h"

XSmartLog* gLog = nullptr;
uint8_t gLogMask = 0;
bool gLogEngine = false;

namespace {

constexpr uint8_t kDebug = 1;
constexpr uint8_t kWarning = 2;
constexpr uint8_t kError = 4;
constexpr uint8_t kNotice = 8;

// Guards gLog, the mask and every write, so that one call's line stays whole against other
// threads' lines. Re-entrant because creation writes the header through LogNotice. Settings are
// never read while it is held (the settings store logs under its own lock).
std::recursive_mutex& LogMutex() {
    static std::recursive_mutex m;
    return m;
}

std::unique_ptr<XSmartLog>& LogOwner() {
    static std::unique_ptr<XSmartLog> owner;
    return owner;
}

std::atomic<XTipSink*> gTipSink{nullptr};

// The innermost hold of this thread's lines, if any (see XLogHold).
thread_local XLogHold* tHold = nullptr;

// The text as whole lines: many callers end their formats with "\n" as well, and the log adds its
// own line end, so a blank line would follow every such line. Trailing line ends go and runs of
// them inside become one; a text of nothing but line ends is no line at all.
std::string WithoutBlankLines(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n' && (out.empty() || out.back() == '\n')) continue;
        out.push_back(*p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// Writes one whole line and flushes it, or keeps it in this thread's hold; the log's lock is held.
void WriteLine(const char* prefix, const std::string& line) {
    if (tHold) {
        tHold->Keep((prefix ? prefix : "") + line);
        return;
    }
    if (prefix) std::fputs(prefix, gLog->file);
    std::fputs(line.c_str(), gLog->file);
    std::fputc('\n', gLog->file);
    std::fflush(gLog->file);
}

// Writes prefix, the formatted text and "\n" when the kind is enabled; flushes at once.
void WriteFormatted(uint8_t kind, bool engine, const char* prefix, const char* format, va_list args) {
    std::lock_guard<std::recursive_mutex> guard(LogMutex());
    if (!gLog || !gLog->file || (gLogMask & kind) == 0 || (engine && !gLogEngine)) return;
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) return;
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    const std::string line = WithoutBlankLines(text.c_str());
    if (line.empty()) return;
    WriteLine(prefix, line);
}

// The error line of an already formatted text. Lines naming the optional "_r" textures are
// dropped: their absence is normal and would flood the log.
void WriteErrorText(const char* text) {
    if (std::strstr(text, "_r.dds") || std::strstr(text, "_r.tga")) return;
    std::lock_guard<std::recursive_mutex> guard(LogMutex());
    if (!gLog || !gLog->file || (gLogMask & kError) == 0) return;
    const std::string line = WithoutBlankLines(text);
    if (line.empty()) return;
    WriteLine("ERROR: ", line);
}

std::string ExecutableName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

XSmartLog::XSmartLog() {
    SetupUserFolders();
    std::string logPath = FillUserPath(gUserPaths.logFile);
    if (plat::FileExists(logPath)) plat::CopyFileOver(logPath, FillUserPath(gUserPaths.logBackup));
    file = plat::OpenFile(logPath, "w");
}

XSmartLog::~XSmartLog() {
    if (file) std::fclose(file);
}

uint8_t GetLogMask() {
    switch (GetSettingInt("misc", "log_level", 0)) {
        case 1:
            return kWarning | kError | kNotice;
        case 2:
            return kDebug | kWarning | kError | kNotice;
        default:
            return kError | kNotice;
    }
}

void CreateLog() {
    {
        std::lock_guard<std::recursive_mutex> guard(LogMutex());
        if (gLog) return;
    }
    // Settings and folders first, outside the log's lock (see LogMutex).
    uint8_t mask = GetLogMask();
    bool engine = GetSettingBool("misc", "LogEngine", true);

    std::string exe = plat::ExecutablePath();
    std::string exeName = "UNKNOWN";
    plat::FileInfo info;
    if (!exe.empty()) {
        if (std::optional<plat::FileInfo> found = plat::GetFileInfo(exe)) {
            info = *found;
            exeName = ExecutableName(exe);
        }
    }
    std::time_t created = static_cast<std::time_t>(info.creationTime);
    std::tm tm{};
    gmtime_r(&created, &tm);
    char date[64];
    std::snprintf(date, sizeof date, "%02d/%d/%d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);

    std::lock_guard<std::recursive_mutex> guard(LogMutex());
    if (gLog) return;  // another thread won the race
    LogOwner() = std::make_unique<XSmartLog>();
    gLog = LogOwner().get();
    gLogMask = mask;
    gLogEngine = engine;
    LogNotice(
        "Brakmoor %s.\n%s is created on %s and has %d bytes of length.\n"
        "====================================================================\n",
        "v.2.0.271", exeName.c_str(), date, static_cast<int>(info.size));
}

void DestroyLog() {
    std::lock_guard<std::recursive_mutex> guard(LogMutex());
    gLog = nullptr;
    LogOwner().reset();
    gLogMask = 0;
}

void UnderLogLock(const std::function<void()>& work) {
    std::lock_guard<std::recursive_mutex> guard(LogMutex());
    work();
}

void LogDebug(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteFormatted(kDebug, false, nullptr, format, args);
    va_end(args);
}

void LogNotice(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteFormatted(kNotice, false, nullptr, format, args);
    va_end(args);
}

void LogWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteFormatted(kWarning, false, "WARNING: ", format, args);
    va_end(args);
}

void LogError(const char* format, ...) {
    char text[8192];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    WriteErrorText(text);
}

void LogEngineDebug(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteFormatted(kDebug, true, nullptr, format, args);
    va_end(args);
}

void LogEngineNotice(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteFormatted(kNotice, true, nullptr, format, args);
    va_end(args);
}

void LogErrorOnScreen(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    WriteErrorText(text);
    if (GetSettingBool("Misc", "ShowAI", false)) {
        if (XTipSink* sink = gTipSink.load()) sink->ShowTip(NarrowToWString(text), 1);
    }
}

XLogHold::XLogHold() : outer_(tHold) {
    tHold = this;
}

XLogHold::~XLogHold() {
    tHold = outer_;
}

void XLogHold::Keep(std::string line) {
    lines_.push_back(std::move(line));
}

void XLogHold::Release() {
    std::lock_guard<std::recursive_mutex> guard(LogMutex());
    if (outer_) {
        for (std::string& line : lines_) outer_->Keep(std::move(line));
    } else if (gLog && gLog->file) {
        for (const std::string& line : lines_) std::fputs((line + "\n").c_str(), gLog->file);
        std::fflush(gLog->file);
    }
    lines_.clear();
}

void XLogHold::Drop() {
    lines_.clear();
}

void SetTipSink(XTipSink* sink) {
    gTipSink.store(sink);
}
