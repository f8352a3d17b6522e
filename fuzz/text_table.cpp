// Text table files come from the game folder and from patches; their texts are then used as
// formats. Parses arbitrary bytes as a text file and formats every text it yields.
#include <cstdint>
#include <cstdlib>

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    XTextTable table;
    ParseTextFile(table, std::span<const uint8_t>(data, size), "fuzz.txt");
    for (const auto& [key, text] : table) {
        if (key.empty() || text.size() > kMaxTextLength) std::abort();
        FormatText(text);
        FormatText(text, 42, L"wide", "narrow", 2.5, int64_t{-7}, 'c');
        FormatTextNarrow(key, 3, L"x");
    }
    return 0;
}
