/*
 * Fills a global map from key to text and answers lookups in it. LoadTextFile brings a file into
 * memory, ParseTextFile turns the bytes into lines, and ParseLine splits each line and stores the
 * pair. Lookups through TimedLookup add to the shared time counter and log a miss, while those
 * that call FindTextRecord directly do neither. The texts must be loaded before a lookup can find
 * anything.
 */
#include "core/base/texts/text_table.h"

#include <vector>

#include "core/base/elapsed_ticks.h"
#include "core/base/streams/memory_stream.h"
#include "core/base/streams/scrambled_file.h"
#include "core/base/texts/string_helpers.h"
#include "core/base/texts/tokens.h"
#include "core/base/user_data/log.h"
#include "platform/sys/clock.h"
#include "platform/sys/files.h"

XTextTable gTextTable;
uint32_t gStringTime = 0;

namespace {

const char* const kTextFiles[] = {"./local/misc.txt", "./local/misc01.txt", "./local/misc02.txt",
                                  "./local/misc03.txt"};

const char kVariantSuffix[] = "tolvq";

// Misses return a reference to this, so it has to live as long as the program.
const std::wstring kEmptyText;

void ParseLine(XTextTable& table, const std::wstring& line, int lineNumber, const char* path) {
    if (line.size() <= 2 || line[0] == L';') return;
    std::wstring key;
    std::wstring text;
    const wchar_t* next = ReadWideToken(line.c_str(), key);
    if (next) next = ReadWideToken(next, text);
    // A failed read of either token or an empty key rejects the line; an empty text alone does
    // not.
    if (!next || key.empty()) {
        LogWarning("parsing '%s' line [%d].", path ? path : "", lineNumber);
        return;
    }
    if (text.size() > kMaxTextLength) text.resize(kMaxTextLength);
    // Replacing an existing entry is what lets later files, and later lines of one file, win.
    // Narrowing the key keeps low bytes only, so keys that differ just in their high bytes share
    // an entry.
    table.insert_or_assign(WStringToString(key), std::move(text));
}

}  // namespace

void ParseTextFile(XTextTable& table, std::span<const uint8_t> bytes, const char* path) {
    const bool wide = bytes.size() >= 2 && IsUtf16Bom(bytes.data(), bytes.size());
    const size_t start = wide ? 2 : 0;
    const size_t step = wide ? 2 : 1;
    std::wstring line;
    line.reserve(256);
    int lineNumber = 0;
    // An odd last byte of a UTF-16 file cannot form a character and is not read.
    for (size_t at = start; at + step <= bytes.size(); at += step) {
        const wchar_t c =
            wide ? static_cast<wchar_t>(bytes[at] | (bytes[at + 1] << 8)) : static_cast<wchar_t>(bytes[at]);
        if (c == L'\r') continue;
        if (c == L'\n') {
            ParseLine(table, line, ++lineNumber, path);
            line.clear();
            continue;
        }
        // The split happens only when one more character arrives, so a line of exactly 32767 is
        // stored whole. Each piece counts as a line: 40000 characters give pieces of 32767 and
        // 7233, and later line numbers in the log shift by one.
        if (line.size() == kMaxTextLineLength) {
            ParseLine(table, line, ++lineNumber, path);
            line.clear();
        }
        line.push_back(c);
    }
    // Whatever follows the last line feed is not a complete line and is not read.
}

bool LoadTextFile(XTextTable& table, const char* path) {
    // The patch files are often absent; that is normal and not worth a log line.
    if (!path || !plat::FileExists(path)) return false;
    XMemoryStream stream;
    if (!LoadFile(stream, path)) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
    // An empty file skips the read and counts as loaded, adding nothing.
    if (!bytes.empty() && (stream.Seek(0, 0) != 1 || !stream.Read(bytes.data(), stream.Size()))) {
        LogError("LoadTextFile: reading '%s' failed", path);
        return false;
    }
    ParseTextFile(table, bytes, path);
    return true;
}

void LoadTexts() {
    for (const char* path : kTextFiles) LoadTextFile(gTextTable, path);
}

void ReloadTexts() {
    // Clearing first removes keys that the files no longer hold; loading alone would only add or
    // replace.
    gTextTable.clear();
    LoadTexts();
}

const std::wstring* FindTextRecord(const XTextTable& table, std::string_view key) {
    const auto it = table.find(key);
    return it == table.end() ? nullptr : &it->second;
}

namespace {

// The lookup of GetText: timed into gStringTime, a miss logged as a debug line.
const std::wstring& TimedLookup(std::string_view key) {
    const uint32_t start = plat::TickCountMs();
    const std::wstring* text = FindTextRecord(gTextTable, key);
    // The time is added before the miss is logged, so logging does not count as lookup time.
    gStringTime += ElapsedTicks(start, plat::TickCountMs());
    if (text) return *text;
    // The key is copied because a view need not end in the zero that %s requires.
    LogDebug("Record for '%s' key not found!", std::string(key).c_str());
    return kEmptyText;
}

}  // namespace

const std::wstring& GetText(std::string_view key) {
    return TimedLookup(key);
}

const std::wstring& GetText(const char* key) {
    return TimedLookup(key ? std::string_view(key) : std::string_view());
}

const std::wstring& GetCountedText(std::string_view key, int64_t count) {
    if (count == 1 || count == -1) {
        const std::string one = std::string(key) + "_one";
        // This silent probe keeps a missing "_one" form from being logged. For "day" and -1 it
        // tries "day_one", then falls back to "day".
        if (FindTextRecord(gTextTable, one)) return TimedLookup(one);
    }
    return TimedLookup(key);
}

const std::wstring& GetTextVariant(std::string_view key) {
    // There is no fallback to the plain key: a missing variant gives the empty text.
    return TimedLookup(std::string(key) + kVariantSuffix);
}

const std::wstring& GetTextVariant(const char* key) {
    return GetTextVariant(key ? std::string_view(key) : std::string_view());
}

const char* GetTextNarrow(std::string_view key) {
    thread_local std::string narrow;
    const std::wstring* text = FindTextRecord(gTextTable, key);
    // Null means absent; a key whose text is empty gives an empty string instead.
    if (!text) return nullptr;
    narrow = WStringToString(*text);
    return narrow.c_str();
}

const char* GetTextNarrow(const char* key) {
    return key ? GetTextNarrow(std::string_view(key)) : nullptr;
}

std::wstring TextOfKeyOrValue(std::string_view value) {
    // An empty value is never looked up. The text is returned as a copy, so it survives a reload.
    if (const std::wstring* text = value.empty() ? nullptr : FindTextRecord(gTextTable, value)) return *text;
    std::wstring wide;
    wide.reserve(value.size());
    for (unsigned char c : value) wide.push_back(static_cast<wchar_t>(c));
    return wide;
}
