#include "core/base/user_data/settings.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "core/base/critical_section.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/user_folders.h"
#include "platform/sys/ini.h"

namespace {

// Built on first use, so reads made by static initialisers elsewhere find it ready.
struct SettingsState {
    XCriticalSection lock;
    std::string path = "./settings.ini";
    std::unordered_map<std::string, std::string> texts;
    std::unordered_map<std::string, int32_t> ints;
    // The open batch: how deep, which file, and that file's text with the batch's writes.
    int32_t batchDepth = 0;
    bool batchActive = false;  // the file could be read: writes go to batchText
    bool batchDirty = false;
    std::string batchPath;
    std::string batchText;
    // The current file's values as last read outside a batch, indexed once, so that a key asked
    // for the first time costs a look-up instead of a read of the whole file or a scan of its
    // text. Every write, the end of a batch and ClearSettingsCache drop it.
    bool fileKept = false;
    std::string filePath;
    std::optional<plat::IniIndex> fileIndex;  // nothing: the file could not be read
};

SettingsState& State() {
    static SettingsState state;
    return state;
}

// Section and key, lower-cased; false when too long to cache.
bool MakeCacheKey(const char* section, const char* key, std::string& out) {
    size_t ls = std::strlen(section), lk = std::strlen(key);
    if (ls + lk > kSettingKeyMax) return false;
    out.resize(ls + lk);
    for (size_t i = 0; i < ls + lk; ++i) {
        char c = i < ls ? section[i] : key[i - ls];
        out[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return true;
}

// Every integer fits a cache entry; a text only up to kSettingTextMax characters. Longer texts
// are read from the file each time, so no reader ever gets a shortened copy.
bool FitsCache(int32_t) {
    return true;
}
bool FitsCache(const std::string& text) {
    return text.size() <= kSettingTextMax;
}

// The cached read of either kind, under the caller's lock: a hit answers from the cache; a miss
// reads the file and keeps what it read when the names and the value fit an entry.
template <class T, class ReadFile>
T CachedRead(std::unordered_map<std::string, T>& cache, const char* section, const char* key,
             ReadFile&& readFile) {
    std::string cacheKey;
    const bool cacheable = MakeCacheKey(section, key, cacheKey);
    if (cacheable) {
        auto it = cache.find(cacheKey);
        if (it != cache.end()) return it->second;
    }
    T value = readFile();
    if (cacheable && FitsCache(value)) cache.emplace(std::move(cacheKey), value);
    return value;
}

// A write's update of the cache of its kind, under the caller's lock. A value too long for an
// entry drops the old one, so later reads go to the file that holds the new value.
template <class T>
void CacheWrite(std::unordered_map<std::string, T>& cache, const char* section, const char* key,
                const T& value) {
    std::string cacheKey;
    if (!MakeCacheKey(section, key, cacheKey)) return;
    if (FitsCache(value)) {
        cache[cacheKey] = value;
    } else {
        cache.erase(cacheKey);
    }
}

std::string FormatInt(int32_t value) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

// "%f" of the value, independent of the locale.
std::string FormatFloat(float value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::fixed, 6);
    if (r.ec != std::errc()) return "0.000000";
    return std::string(buf, r.ptr);
}

// Past the white space and the sign the C conversions accept in front of a number.
const char* SkipBlanksAndSign(const char* text, bool& negative) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' ||
           *text == '\v') {
        ++text;
    }
    negative = *text == '-';
    if (*text == '+' || *text == '-') ++text;
    return text;
}

double TextToDouble(const char* text) {
    bool negative = false;
    text = SkipBlanksAndSign(text, negative);
    if (*text == '+' || *text == '-') return 0.0;  // from_chars would take a second sign
    double value = 0.0;
    auto r = std::from_chars(text, text + std::strlen(text), value, std::chars_format::general);
    if (r.ec != std::errc()) return 0.0;
    return negative ? -value : value;
}

const char* Safe(const char* s) {
    return s ? s : "";
}

bool InBatch(const SettingsState& s) {
    return s.batchActive && s.path == s.batchPath;
}

// The default without its trailing blanks, as the file reader gives it.
std::string DefaultValue(const std::string& fallback) {
    size_t e = fallback.size();
    while (e > 0 && (fallback[e - 1] == ' ' || fallback[e - 1] == '\t')) --e;
    return fallback.substr(0, e);
}

// The value of section/key in text, else the default.
std::string ValueIn(const std::string& text, const char* section, const char* key, const std::string& fallback) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    if (std::optional<std::string> v = plat::IniFindValue(bytes, text.size(), section, key)) return *v;
    return DefaultValue(fallback);
}

void DropFileText(SettingsState& s) {
    s.fileKept = false;
    s.fileIndex.reset();
}

// The value of section/key in the current file (or in the open batch's text). Names too long for
// the value caches are read from the file itself each time, as those caches never hold them.
std::string ReadValue(SettingsState& s, const char* section, const char* key, const std::string& fallback) {
    if (InBatch(s)) return ValueIn(s.batchText, section, key, fallback);
    if (std::strlen(section) + std::strlen(key) > kSettingKeyMax)
        return plat::ReadIniString(s.path, section, key, fallback);
    if (!s.fileKept || s.filePath != s.path) {
        s.fileIndex.reset();
        if (std::optional<std::string> text = plat::ReadIniFileForUpdate(s.path)) s.fileIndex.emplace(std::move(*text));
        s.filePath = s.path;
        s.fileKept = true;
    }
    if (s.fileIndex) {
        if (std::optional<std::string_view> v = s.fileIndex->Find(section, key)) return std::string(*v);
    }
    return DefaultValue(fallback);
}

void WriteThrough(const char* operation, const char* section, const char* key, const std::string& value) {
    SettingsState& s = State();
    const std::string& path = s.path;
    DropFileText(s);
    if (InBatch(s)) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(s.batchText.data());
        // A value the text already holds as written changes nothing: a dialog's OK that changed
        // nothing leaves the file as it was, unwritten.
        if (plat::IniHoldsValue(bytes, s.batchText.size(), section, key, value)) return;
        if (std::optional<std::string> text = plat::IniSetValue(bytes, s.batchText.size(), section, key, value)) {
            s.batchText = std::move(*text);
            s.batchDirty = true;
        } else {
            LogError("%s: cannot write [%s] %s to \"%s\"", operation, section, key, path.c_str());
        }
        return;
    }
    if (!plat::WriteIniString(path, section, key, value)) {
        LogError("%s: cannot write [%s] %s to \"%s\"", operation, section, key, path.c_str());
    }
}

std::string BaseSettingsPath() {
    if (gUserPaths.settingsFile.empty()) SetupUserFolders();
    return FillUserPath(gUserPaths.settingsFile);
}

}  // namespace

int32_t SettingTextToInt(const char* text) {
    if (!text) return 0;
    bool negative = false;
    text = SkipBlanksAndSign(text, negative);
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > static_cast<int64_t>(INT32_MAX) + 1) value = static_cast<int64_t>(INT32_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

void InitSettingsPath() {
    std::string base = BaseSettingsPath();
    std::lock_guard<XCriticalSection> guard(State().lock);
    State().path = base;
}

void ResetSettingsPath() {
    InitSettingsPath();
}

void SetSettingsPath(const std::string& path) {
    std::lock_guard<XCriticalSection> guard(State().lock);
    State().path = path;
}

std::string GetSettingsPath() {
    std::lock_guard<XCriticalSection> guard(State().lock);
    return State().path;
}

int32_t GetSettingInt(const char* section, const char* key, int32_t defaultValue) {
    section = Safe(section);
    key = Safe(key);
    SettingsState& s = State();
    std::lock_guard<XCriticalSection> guard(s.lock);
    return CachedRead(s.ints, section, key, [&] {
        // As a 250-byte buffer has always read it.
        const std::string text = ReadValue(s, section, key, FormatInt(defaultValue)).substr(0, 249);
        return SettingTextToInt(text.c_str());
    });
}

bool GetSettingBool(const char* section, const char* key, bool defaultValue) {
    return GetSettingInt(section, key, defaultValue ? 1 : 0) != 0;
}

bool GetSettingFlag(const void* unused, const char* section, const char* key, bool defaultValue) {
    return GetSettingBool(section, key, defaultValue);
}

std::string GetSettingString(const char* section, const char* key, const char* defaultValue) {
    section = Safe(section);
    key = Safe(key);
    SettingsState& s = State();
    std::lock_guard<XCriticalSection> guard(s.lock);
    // The whole value is read and cached, not a caller's shorter cut of it, so every reader gets
    // the same.
    return CachedRead(s.texts, section, key,
                      [&] { return ReadValue(s, section, key, Safe(defaultValue)); });
}

void GetSettingString(const char* section, const char* key, const char* defaultValue, char* buffer,
                      size_t size) {
    if (!buffer || size == 0) return;
    std::string value = GetSettingString(section, key, defaultValue);
    size_t n = std::min(value.size(), size - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
}

float GetSettingFloat(const char* section, const char* key, float defaultValue) {
    char buffer[250];
    GetSettingString(section, key, FormatFloat(defaultValue).c_str(), buffer, sizeof buffer);
    return static_cast<float>(TextToDouble(buffer));
}

void SetSettingInt(const char* section, const char* key, int32_t value) {
    section = Safe(section);
    key = Safe(key);
    SettingsState& s = State();
    std::lock_guard<XCriticalSection> guard(s.lock);
    CacheWrite(s.ints, section, key, value);
    WriteThrough("SetSettingInt", section, key, FormatInt(value));
}

void SetSettingString(const char* section, const char* key, const char* text) {
    section = Safe(section);
    key = Safe(key);
    const std::string value = Safe(text);
    SettingsState& s = State();
    std::lock_guard<XCriticalSection> guard(s.lock);
    CacheWrite(s.texts, section, key, value);
    WriteThrough("SetSettingString", section, key, value);
}

void SetSettingFloat(const char* section, const char* key, float value) {
    SetSettingString(section, key, FormatFloat(value).c_str());
}

int32_t GetLoadMode() {
    std::string base = BaseSettingsPath();
    SettingsState& s = State();
    std::lock_guard<XCriticalSection> guard(s.lock);
    std::string saved = s.path;
    s.path = base;
    int32_t value = GetSettingInt("misc", "LoadMode", 0);
    s.path = saved;
    return value;
}

void SetLoadMode(int32_t value) {
    std::string base = BaseSettingsPath();
    SettingsState& s = State();
    std::lock_guard<XCriticalSection> guard(s.lock);
    std::string saved = s.path;
    s.path = base;
    SetSettingInt("misc", "LoadMode", value);
    s.path = saved;
}

void ClearSettingsCache() {
    SettingsState& s = State();
    std::lock_guard<XCriticalSection> guard(s.lock);
    s.texts.clear();
    s.ints.clear();
    DropFileText(s);
}

XSettingsBatch::XSettingsBatch() {
    SettingsState& s = State();
    std::lock_guard<XCriticalSection> guard(s.lock);
    if (s.batchDepth++ > 0) return;
    s.batchPath = s.path;
    std::optional<std::string> text = plat::ReadIniFileForUpdate(s.batchPath);
    s.batchActive = text.has_value();
    s.batchDirty = false;
    s.batchText = text ? std::move(*text) : std::string();
}

XSettingsBatch::~XSettingsBatch() {
    SettingsState& s = State();
    std::lock_guard<XCriticalSection> guard(s.lock);
    if (--s.batchDepth > 0) return;
    if (s.batchActive && s.batchDirty && !plat::ReplaceIniFile(s.batchPath, s.batchText))
        LogError("settings: cannot write \"%s\"", s.batchPath.c_str());
    s.batchActive = false;
    s.batchDirty = false;
    s.batchText.clear();
    DropFileText(s);
}
