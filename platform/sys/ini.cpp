#include "platform/sys/ini.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/sys/files.h"

namespace plat {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::string_view Unquote(std::string_view s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IniEqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

enum class LineKind { kOther, kSection, kKey };

struct Line {
    size_t start = 0;       // first byte of the line
    size_t contentEnd = 0;  // before "\r\n" or "\n"
    size_t end = 0;         // after the line break (== contentEnd on a last line without one)
    LineKind kind = LineKind::kOther;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // key value, trimmed and unquoted
};

// The line that starts at pos, classified.
Line ParseLine(std::string_view text, size_t pos) {
    Line line;
    line.start = pos;
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) {
        line.contentEnd = text.size();
        line.end = text.size();
    } else {
        line.contentEnd = nl;
        line.end = nl + 1;
    }
    if (line.contentEnd > line.start && text[line.contentEnd - 1] == '\r') --line.contentEnd;

    std::string_view content = Trim(text.substr(line.start, line.contentEnd - line.start));
    if (!content.empty() && content[0] == '[') {
        size_t close = content.find(']');
        if (close != std::string_view::npos) {
            line.kind = LineKind::kSection;
            line.name = Trim(content.substr(1, close - 1));
        }
    } else if (!content.empty() && content[0] != ';') {
        size_t eq = content.find('=');
        if (eq != std::string_view::npos) {
            std::string_view name = Trim(content.substr(0, eq));
            if (!name.empty()) {
                line.kind = LineKind::kKey;
                line.name = name;
                line.value = Unquote(Trim(content.substr(eq + 1)));
            }
        }
    }
    return line;
}

// Where the first line starts: past a UTF-8 byte-order mark.
size_t FirstLine(std::string_view text) {
    return text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
}

bool HasAny(std::string_view s, const char* chars) {
    for (char c : s) {
        if (c == '\0' || std::strchr(chars, c) != nullptr) return true;
    }
    return false;
}

// A value that would lose blanks or quotes when read back is written inside quotes.
std::string EncodeValue(std::string_view value) {
    bool needsQuotes = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) ||
                                          (value.size() >= 2 && value.front() == '"' && value.back() == '"'));
    if (!needsQuotes) return std::string(value);
    std::string out = "\"";
    out.append(value);
    out += '"';
    return out;
}

std::mutex& WriteMutex() {
    static std::mutex m;
    return m;
}

// The text a change starts from: empty for a missing file, nothing for one that cannot be read.
std::optional<std::string> ReadForUpdate(const std::string& target) {
    if (!FileExists(target)) return std::string();
    std::optional<std::vector<uint8_t>> read = ReadRegularFile(target, kMaxIniFileBytes);
    if (!read) return std::nullopt;
    return std::string(read->begin(), read->end());
}

}  // namespace

std::optional<std::string> IniFindValue(const uint8_t* data, size_t size, std::string_view section,
                                        std::string_view key) {
    std::string_view text(reinterpret_cast<const char*>(data), data ? size : 0);
    section = Trim(section);
    key = Trim(key);
    // Line by line, stopping at the answer: a read is made for each setting the game asks for.
    bool inSection = false;
    for (size_t pos = FirstLine(text); pos < text.size();) {
        if (!inSection) {
            // Outside the section only its header matters: a line that cannot open a section is
            // skipped without being taken apart.
            size_t first = pos;
            while (first < text.size() && IsBlank(text[first])) ++first;
            if (first == text.size() || text[first] != '[') {
                const size_t nl = text.find('\n', first);
                pos = nl == std::string_view::npos ? text.size() : nl + 1;
                continue;
            }
        }
        const Line line = ParseLine(text, pos);
        pos = line.end;
        if (line.kind == LineKind::kSection) {
            // A section written twice (a user's second "[network]" at the end of the file) is
            // one section: its keys are read too, the first line of a key winning.
            inSection = IniEqualNoCase(line.name, section);
        } else if (inSection && line.kind == LineKind::kKey && IniEqualNoCase(line.name, key)) {
            return std::string(line.value);
        }
    }
    return std::nullopt;
}

namespace {

// FNV-1a over the lower-cased section name, a byte that separates it from the key, and the
// lower-cased key name.
uint64_t NamesHash(std::string_view section, std::string_view key) {
    uint64_t h = 14695981039346656037ull;
    auto mix = [&h](unsigned char c) {
        h ^= c;
        h *= 1099511628211ull;
    };
    for (char c : section) mix(static_cast<unsigned char>(LowerAscii(c)));
    mix(0xFF);
    for (char c : key) mix(static_cast<unsigned char>(LowerAscii(c)));
    return h;
}

}  // namespace

IniIndex::IniIndex(std::string text) : text_(std::move(text)) {
    const std::string_view view(text_);
    std::string_view section;
    bool inSection = false;  // lines before the first section header belong to none
    for (size_t pos = FirstLine(view); pos < view.size();) {
        const Line line = ParseLine(view, pos);
        pos = line.end;
        if (line.kind == LineKind::kSection) {
            section = line.name;
            inSection = true;
        } else if (inSection && line.kind == LineKind::kKey) {
            auto at = [&view](std::string_view part) { return static_cast<size_t>(part.data() - view.data()); };
            entries_.push_back(Entry{NamesHash(section, line.name), at(section), section.size(), at(line.name),
                                     line.name.size(), at(line.value), line.value.size()});
        }
    }
    // Equal hashes stay in file order: a section written twice is one section, and the first line
    // of a key wins.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.key < b.key;
    });
}

std::optional<std::string_view> IniIndex::Find(std::string_view section, std::string_view key) const {
    section = Trim(section);
    key = Trim(key);
    const uint64_t hash = NamesHash(section, key);
    const std::string_view view(text_);
    auto it = std::lower_bound(entries_.begin(), entries_.end(), hash,
                               [](const Entry& e, uint64_t h) { return e.hash < h; });
    for (; it != entries_.end() && it->hash == hash; ++it) {
        if (IniEqualNoCase(view.substr(it->section, it->sectionSize), section) &&
            IniEqualNoCase(view.substr(it->key, it->keySize), key))
            return view.substr(it->value, it->valueSize);
    }
    return std::nullopt;
}

bool IniWriteRefused(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    return section.empty() || key.empty() || HasAny(section, "\r\n]") || HasAny(key, "\r\n=") ||
           key[0] == ';' || key[0] == '[' || HasAny(value, "\r\n");
}

bool IniHoldsValue(const uint8_t* data, size_t size, std::string_view section, std::string_view key,
                   std::string_view value) {
    if (IniWriteRefused(section, key, value)) return false;
    const std::optional<std::string> found = IniFindValue(data, size, section, key);
    return found && *found == value;
}

std::optional<std::string> IniSetValue(const uint8_t* data, size_t size, std::string_view section,
                                       std::string_view key, std::string_view value) {
    std::string_view text(reinterpret_cast<const char*>(data), data ? size : 0);
    if (IniWriteRefused(section, key, value)) return std::nullopt;
    section = Trim(section);
    key = Trim(key);
    std::string encoded = EncodeValue(value);
    // Line by line, without a table of the lines: every write of a setting passes over the file.
    const size_t first = FirstLine(text);
    const char* eol = "\n";
    if (first < text.size()) {
        const Line top = ParseLine(text, first);
        if (top.end > top.contentEnd + 1) eol = "\r\n";
    }
    auto keyLine = [&](const Line& line) {
        std::string out(text.substr(0, line.start));
        // Keep the name as the file spells it and the line's own line break.
        out.append(line.name);
        out += '=';
        out += encoded;
        out.append(text.substr(line.contentEnd));
        return out;
    };

    // The line the reader reads is the one replaced: the key's first line in any section of the
    // name, in file order. On the way: the end of the first section of the name's last key line
    // (or of its header), where a missing key goes, and whether the file's last line has text.
    bool inSection = false;
    bool sectionSeen = false;
    bool inFirstSection = false;
    size_t insertAt = 0;
    bool lastLineHasText = false;
    for (size_t pos = first; pos < text.size();) {
        const Line line = ParseLine(text, pos);
        pos = line.end;
        lastLineHasText = line.contentEnd > line.start;
        if (line.kind == LineKind::kSection) {
            inSection = IniEqualNoCase(line.name, section);
            inFirstSection = inSection && !sectionSeen;
            if (inFirstSection) insertAt = line.end;
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (inSection && line.kind == LineKind::kKey && IniEqualNoCase(line.name, key)) return keyLine(line);
        if (inFirstSection && line.kind == LineKind::kKey) insertAt = line.end;
    }

    std::string out;
    if (!sectionSeen) {
        out.assign(text);
        if (!out.empty() && out.back() != '\n') out += eol;
        if (lastLineHasText) out += eol;
        out += '[';
        out.append(section);
        out += ']';
        out += eol;
        out.append(key);
        out += '=';
        out += encoded;
        out += eol;
        return out;
    }
    out.assign(text.substr(0, insertAt));
    if (out.empty() || out.back() != '\n') out += eol;  // the last line of the file had no break
    out.append(key);
    out += '=';
    out += encoded;
    out += eol;
    out.append(text.substr(insertAt));
    return out;
}

std::string ReadIniString(const std::string& path, std::string_view section, std::string_view key,
                          std::string_view defaultValue) {
    std::optional<std::vector<uint8_t>> bytes = ReadRegularFile(path, kMaxIniFileBytes);
    if (bytes) {
        std::optional<std::string> v = IniFindValue(bytes->data(), bytes->size(), section, key);
        if (v) return *v;
    }
    size_t e = defaultValue.size();
    while (e > 0 && IsBlank(defaultValue[e - 1])) --e;
    return std::string(defaultValue.substr(0, e));
}

size_t ReadIniString(const std::string& path, std::string_view section, std::string_view key,
                     std::string_view defaultValue, char* buffer, size_t size) {
    if (!buffer || size == 0) return 0;
    std::string v = ReadIniString(path, section, key, defaultValue);
    size_t n = std::min(v.size(), size - 1);
    std::memcpy(buffer, v.data(), n);
    buffer[n] = '\0';
    return n;
}

bool WriteIniString(const std::string& path, std::string_view section, std::string_view key,
                    std::string_view value) {
    // Read, change and replace as one step for the writers of this process.
    std::lock_guard<std::mutex> guard(WriteMutex());
    const std::string target = ResolvePath(path);
    std::optional<std::string> old = ReadForUpdate(target);
    if (!old) return false;  // never replace a file we could not read
    // Written already as asked: nothing to replace.
    if (IniHoldsValue(reinterpret_cast<const uint8_t*>(old->data()), old->size(), section, key, value))
        return true;
    std::optional<std::string> text =
        IniSetValue(reinterpret_cast<const uint8_t*>(old->data()), old->size(), section, key, value);
    if (!text) return false;
    // Settings files may hold passwords (the administrator's, the built-in opponents').
    return WriteFileAtomically(target, text->data(), text->size(), kPrivateFileMode);
}

std::optional<std::string> ReadIniFileForUpdate(const std::string& path) {
    std::lock_guard<std::mutex> guard(WriteMutex());
    return ReadForUpdate(ResolvePath(path));
}

bool ReplaceIniFile(const std::string& path, std::string_view text) {
    std::lock_guard<std::mutex> guard(WriteMutex());
    return WriteFileAtomically(ResolvePath(path), text.data(), text.size(), kPrivateFileMode);
}

}  // namespace plat
