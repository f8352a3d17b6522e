// The buttons file comes from the game folder, where anyone can edit or replace it. Parses
// arbitrary bytes as a buttons file and checks every record against the widths it promises.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ui/controls/buttons/buttons_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    XButtonTable table;
    ParseButtonFile(table, std::span<const uint8_t>(data, size), "fuzz.txt");
    for (const auto& [name, record] : table) {
        if (name.empty() || name.size() > kMaxButtonNameLength) std::abort();
        for (int look = 0; look < XButtonRecord::kLookCount; ++look)
            if (std::strlen(record.Texture(look)) >= kButtonTextureNameSize) std::abort();
    }
    return 0;
}
