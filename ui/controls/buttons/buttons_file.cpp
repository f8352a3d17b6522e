/*
 * Turns buttons files into records keyed by button name and answers lookups in the shared table.
 * Both a file on disk and a block of bytes are first put into a memory stream, rewound, then split
 * into lines and parsed one by one. A line that fails to parse is logged and skipped, so the rest
 * of the file still loads. Lookups find only what was loaded before them.
 */
#include "ui/controls/buttons/buttons_file.h"

#include <algorithm>
#include <cstring>

#include "core/base/streams/memory_stream.h"
#include "core/base/streams/scrambled_file.h"
#include "core/base/texts/string_helpers.h"
#include "core/base/texts/tokens.h"
#include "core/base/user_data/log.h"
#include "platform/sys/files.h"

XButtonTable gButtonTable;

namespace {

// The bytes of one file are read in blocks of this size.
constexpr int32_t kButtonFileBlockSize = 65536;

void ReadLines(XButtonTable& table, XStream& stream, const char* path) {
    bool wide = false;
    uint8_t bom[2] = {};
    // Without a byte order mark these two bytes are already text, so the stream is rewound to read
    // them again.
    if (stream.Size() >= 2 && stream.Read(bom, 2) && IsUtf16Bom(bom, 2))
        wide = true;
    else
        stream.Seek(0, 0);
    std::wstring line;
    for (int lineNumber = 1; ReadStreamLine(line, kMaxButtonLineLength, stream, wide); ++lineNumber) {
        // Skipped lines still count, so the number in a warning matches the line in the file.
        if (line.size() <= 2 || line[0] == L';') continue;
        if (!ParseButtonLine(table, line))
            LogWarning("parsing '%s' line [%d].", path ? path : "", lineNumber);
    }
}

}  // namespace

void XButtonRecord::SetTexture(int look, const std::string& name) {
    if (look < 0 || look >= kLookCount) return;
    // Longer names are cut to leave room for the terminating zero.
    const size_t length = std::min(name.size(), kButtonTextureNameSize - 1);
    std::memcpy(textures[look], name.data(), length);
    textures[look][length] = '\0';
}

// False means that nothing was left to read: an empty line gives true, and so does a last line
// without a line feed.
bool ReadStreamLine(std::wstring& out, size_t max, XStream& stream, bool wide) {
    out.clear();
    bool gotAny = false;
    for (;;) {
        uint8_t unit[2] = {};
        if (!stream.Read(unit, wide ? 2 : 1)) return gotAny;
        gotAny = true;
        // The low byte comes first: 0x41 then 0x04 gives 0x0441.
        const wchar_t c =
            wide ? static_cast<wchar_t>(unit[0] | (unit[1] << 8)) : static_cast<wchar_t>(unit[0]);
        if (c == L'\r') continue;
        if (c == L'\n') return true;
        // Characters beyond the limit are still consumed, so the next call starts at the next
        // line.
        if (out.size() < max) out.push_back(c);
    }
}

bool ParseButtonLine(XButtonTable& table, const std::wstring& line) {
    std::wstring wideName;
    const wchar_t* afterName = ReadWideToken(line.c_str(), wideName);
    if (!afterName || wideName.empty()) return false;

    // Filled apart from the table, so a line that fails halfway leaves any earlier record of that
    // name as it was.
    XButtonRecord record;
    const std::string rest = WStringToString(afterName);
    const char* p = rest.c_str();
    for (int32_t* field : {&record.x, &record.y, &record.width, &record.height}) {
        p = ReadIntToken(p, *field);
        if (!p) return false;
    }
    std::string name;
    for (int look = XButtonRecord::kNormal; look <= XButtonRecord::kPressed; ++look) {
        p = ReadToken(p, name);
        if (!p) return false;
        record.SetTexture(look, name);
    }
    // The two optional looks: a broken quote only leaves the rest of them empty.
    for (int look = XButtonRecord::kDisabled; look <= XButtonRecord::kFocused && p; ++look) {
        p = ReadToken(p, name);
        if (p) record.SetTexture(look, name);
    }

    std::string key = WStringToString(wideName);
    if (key.size() > kMaxButtonNameLength) key.resize(kMaxButtonNameLength);
    // A later line with the same key, after the cut above, replaces the earlier record.
    table.insert_or_assign(std::move(key), record);
    return true;
}

bool ParseButtonLine(const std::wstring& line) {
    return ParseButtonLine(gButtonTable, line);
}

void ParseButtonFile(XButtonTable& table, std::span<const uint8_t> bytes, const char* path) {
    XMemoryStream stream(kButtonFileBlockSize);
    // The stream counts in 32 bits; a file beyond that is not a buttons file.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        LogWarning("parsing '%s': file too large.", path ? path : "");
        return;
    }
    if (!bytes.empty() && !stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()))) return;
    stream.Seek(0, 0);
    ReadLines(table, stream, path);
}

// Adds to the shared table without clearing it, and gives true even when some lines were rejected.
bool LoadButtonTable(const char* path) {
    // A missing file leaves the table empty; every later lookup says which record it missed.
    if (!path || !plat::FileExists(path)) return false;
    XMemoryStream stream(kButtonFileBlockSize);
    if (!LoadFile(stream, path)) return false;
    stream.Seek(0, 0);
    ReadLines(gButtonTable, stream, path);
    return true;
}

// The pointer leads into the shared table, so loading another line of that name changes the record
// behind it.
const XButtonRecord* FindButtonRecord(const std::string& name) {
    const auto it = gButtonTable.find(name);
    return it == gButtonTable.end() ? nullptr : &it->second;
}

// Copies the record, so the caller's values outlast later table changes; on a miss, out stays
// untouched.
bool GetButtonRecord(const std::string& name, XButtonRecord& out) {
    const XButtonRecord* record = FindButtonRecord(name);
    if (!record) {
        LogError("Record for '%s' key not found!", name.c_str());
        return false;
    }
    out = *record;
    return true;
}
