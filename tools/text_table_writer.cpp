// Converts a text table source (UTF-8, one key and its text per line) into the game's text table
// format: UTF-16LE with a byte-order mark. Usage: text_table_writer SOURCE TARGET
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sys/files.h"

namespace {

// Decodes UTF-8 into code points; a malformed sequence is an error.
bool DecodeUtf8(const std::vector<uint8_t>& in, std::u32string& out, size_t& badAt) {
    for (size_t i = 0; i < in.size();) {
        uint8_t b = in[i];
        // Number of continuation bytes, read from the lead byte's high bits: 0xC3 >> 5 is 6, so
        // one follows. A stray continuation byte such as 0x80 matches no pattern and gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the input fails here; the extra 1 lets a final ASCII
        // byte through.
        if (extra < 0 || i + extra >= in.size() + (extra == 0 ? 1 : 0)) {
            badAt = i;
            return false;
        }
        // The mask keeps the lead byte's payload bits. For C3 A9 it leaves 3, and the loop makes
        // (3 << 6) | 0x29 = 0xE9.
        char32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= in.size() || (in[i + k] & 0xC0) != 0x80) {
                // The reported offset is that of the lead byte, not of the byte that broke the
                // sequence.
                badAt = i;
                return false;
            }
            cp = (cp << 6) | (in[i + k] & 0x3F);
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SOURCE TARGET\n", argv[0]);
        return 2;
    }
    auto bytes = plat::ReadWholeFile(argv[1]);
    if (!bytes) {
        std::fprintf(stderr, "text_table_writer: cannot read %s\n", argv[1]);
        return 1;
    }
    std::u32string text;
    size_t badAt = 0;
    // The whole source is decoded before anything is written, so a malformed one leaves the target
    // untouched.
    if (!DecodeUtf8(*bytes, text, badAt)) {
        std::fprintf(stderr, "text_table_writer: %s is not UTF-8 at byte %zu\n", argv[1], badAt);
        return 1;
    }
    std::vector<uint8_t> out = {0xFF, 0xFE};
    auto put = [&out](uint16_t u) {
        out.push_back(static_cast<uint8_t>(u & 0xFF));
        out.push_back(static_cast<uint8_t>(u >> 8));
    };
    for (char32_t cp : text) {
        // Dropping carriage returns gives CRLF and LF sources the same table.
        if (cp == U'\r') continue;
        // Code points above 16 bits become a surrogate pair: 0x1F600 leaves 0xF600, giving 0xD83D
        // and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            put(static_cast<uint16_t>(0xD800 + (cp >> 10)));
            put(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            put(static_cast<uint16_t>(cp));
        }
    }
    if (!plat::WriteFileAtomically(argv[2], out.data(), out.size())) {
        std::fprintf(stderr, "text_table_writer: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
