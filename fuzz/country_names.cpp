// The country-name file comes from the game folder (and from language packs). Parses arbitrary
// bytes as that file and checks what it registered.
#include <cstdint>
#include <cstdlib>

#include "core/base/texts/country_names_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    XCountryNames names;
    const int registered = ParseCountryNames(std::span<const uint8_t>(data, size), names);
    if (registered < 0 || static_cast<size_t>(registered) > size) std::abort();
    for (const auto& [code, name] : names.nameByCode) {
        if (name.empty() || name.size() > kCountryTokenMax || code.size() > kCountryTokenMax) std::abort();
    }
    return 0;
}
