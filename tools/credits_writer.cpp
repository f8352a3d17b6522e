// Writes the credits screen's text file from its UTF-8 source: one byte per character (the
// screen widens each byte to the character of the same value, so only characters up to U+00FF
// can be shown) and CR LF at the end of every line, which the screen reads as its line end.
// Usage: credits_writer SOURCE.txt OUT.txt
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The source's characters as Latin-1 bytes; false at the first character beyond U+00FF or a
// malformed sequence, with its byte offset.
bool ToLatin1(const std::string& utf8, std::string& out, size_t& badAt) {
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<uint8_t>(utf8[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size() && (static_cast<uint8_t>(utf8[i + 1]) & 0xC0) == 0x80) {
            const uint32_t code = ((c & 0x1Fu) << 6) | (static_cast<uint8_t>(utf8[i + 1]) & 0x3Fu);
            if (code > 0xFF || code < 0x80) {
                badAt = i;
                return false;
            }
            out.push_back(static_cast<char>(code));
            i += 2;
        } else {
            badAt = i;
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: credits_writer SOURCE.txt OUT.txt\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "credits_writer: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string latin;
    size_t badAt = 0;
    if (!ToLatin1(source, latin, badAt)) {
        std::fprintf(stderr, "credits_writer: %s: a character at byte %zu has no single-byte form\n", argv[1], badAt);
        return 1;
    }
    std::string out;
    for (char c : latin) {
        if (c == '\r') continue;  // a source saved with CR LF gets no doubled line ends
        if (c == '\n') out += "\r\n";
        else out.push_back(c);
    }
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file) {
        std::fprintf(stderr, "credits_writer: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
