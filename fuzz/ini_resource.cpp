// The resource description parser over hostile text, then section and key look-ups made of the
// text's own tokens, so that the searches walk the nesting the input describes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/files/ini_resource.h"

namespace {

// A header token without its brackets.
std::string_view SectionName(const char* token) {
    std::string_view t(token);
    while (!t.empty() && t.front() == '[') t.remove_prefix(1);
    while (!t.empty() && t.back() == ']') t.remove_suffix(1);
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto* parser = new enIniFileParser(data, size);
    const auto& lines = parser->lines();
    const size_t limit = lines.size() < 64 ? lines.size() : 64;
    for (size_t i = 0; i < limit; ++i) {
        const enIniString& line = lines[i];
        if (line.tokenCount() < 1 || !line.token(0)) std::abort();
        if (line.isHeader()) {
            const int depth = line.headerDepth();
            if (depth > parser->currentDepth() + 1) parser->reset();
            parser->findSection(SectionName(line.token(0)), depth <= enIniFileParser::kMaxDepth ? depth : 0);
            continue;
        }
        for (int occurrence = 0; occurrence < 3; ++occurrence) {
            for (int index = -1; index < 3; ++index) {
                int32_t value = 0;
                const char* text = nullptr;
                parser->getInt(value, line.token(0), occurrence, index);
                if (parser->getString(text, line.token(0), occurrence, index) == 0 && !text) std::abort();
            }
        }
        line.tokenInt(1);
    }
    parser->Release();
    return 0;
}
