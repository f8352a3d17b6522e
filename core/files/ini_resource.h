#pragma once
// The engine's resource descriptions: resources.ini, the side files named after a resource with
// ".ini" appended, and the texture skins. Line-oriented text with nested bracketed sections, keys
// and several values per key. Unrelated to settings.ini, which the settings store reads.
//
// Grammar: lines end with a carriage return and the character after it is dropped; text after
// the last carriage return is no line (so a file with line feeds only has no lines). Blanks and
// '=' separate tokens, a run of them is one boundary, capitals are lowered, tabs are ordinary
// characters. A line starting with '[' is a section header of depth (leading brackets - 1); any
// other line is a key with its values. There are no comments, quotes or escapes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/ref_counted.h"

// One line: its lower-cased tokens, each followed by a NUL, in one block.
class enIniString {
public:
    explicit enIniString(std::string_view line);

    // The index-th token, or null past the end.
    const char* token(int index) const;
    // That token as C's atoi reads it (clamped to 32 bits); 0 past the end.
    int32_t tokenInt(int index) const;
    int tokenCount() const { return static_cast<int>(starts_.size()); }
    // Bytes of the block, with the final NUL.
    size_t length() const { return block_.size() + 1; }

    bool isHeader() const { return !block_.empty() && block_[0] == '['; }
    // Leading brackets minus one; -1 for a line that is no header.
    int headerDepth() const;

private:
    std::string block_;
    std::vector<uint32_t> starts_;
};

// C's atoi over a token, clamped to the 32-bit range instead of overflowing.
int32_t IniAtoi(const char* text);

class enIniFileParser : public enResource {
public:
    static constexpr int32_t kTypeCode = 18;
    static constexpr int kMaxDepth = 2;

    enIniFileParser(const uint8_t* text, size_t size);

    // Nothing selected.
    void reset() { depth_ = -1; }
    // Selects the section one level below the current one; 0 or E_FAIL. Top-level readers reset
    // first.
    int32_t findSection(std::string_view name, int depth);
    // Value number `index` of the occurrence-th line with that key in the selected section. Out is
    // written only on success (0); failures give E_FAIL.
    int32_t getInt(int32_t& out, std::string_view key, int occurrence, int index);
    // The same, giving the token itself (valid while the parser lives). Unlike getInt, it runs on
    // through following sections of the same depth.
    int32_t getString(const char*& out, std::string_view key, int occurrence, int index);

    int currentDepth() const { return depth_; }
    const std::vector<enIniString>& lines() const { return lines_; }

    enResource* clone() override { return nullptr; }
    int32_t deleteDeviceObjects() override { return 0; }
    int32_t createDeviceObjects() override { return 0; }
    int32_t invalidateDeviceObjects() override { return 0; }
    int32_t restoreDeviceObjects() override { return 0; }
    int32_t loadParameters() override { return 0; }

private:
    // The matching key line, or null; stopAtAnyHeader tells getInt's rule from getString's.
    const enIniString* findKey(std::string_view key, int occurrence, bool stopAtAnyHeader) const;

    std::vector<enIniString> lines_;
    size_t sectionLine_[kMaxDepth + 1] = {0, 0, 0};
    int depth_ = -1;
};
