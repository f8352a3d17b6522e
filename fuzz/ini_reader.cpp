// INI text as found in settings files, with a section, key and value to look up and set. The
// text's index answers every look-up as the scan of the text does.
// Input: section '\0' key '\0' value '\0' INI text (missing parts are empty).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sys/ini.h"

namespace {

std::string_view TakePart(std::string_view& rest) {
    size_t nul = rest.find('\0');
    if (nul == std::string_view::npos) {
        std::string_view all = rest;
        rest = {};
        return all;
    }
    std::string_view part = rest.substr(0, nul);
    rest.remove_prefix(nul + 1);
    return part;
}

const uint8_t* Bytes(std::string_view s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::string_view section = TakePart(rest);
    std::string_view key = TakePart(rest);
    std::string_view value = TakePart(rest);
    std::string_view text = rest;

    const std::optional<std::string> found = plat::IniFindValue(Bytes(text), text.size(), section, key);
    const plat::IniIndex index{std::string(text)};
    const std::optional<std::string_view> indexed = index.Find(section, key);
    if (found.has_value() != indexed.has_value() || (found && *found != *indexed)) std::abort();
    std::optional<std::string> written = plat::IniSetValue(Bytes(text), text.size(), section, key, value);
    if (!written) return 0;
    // What was set reads back unchanged, and setting it again changes nothing.
    std::optional<std::string> back = plat::IniFindValue(Bytes(*written), written->size(), section, key);
    if (!back || *back != value) std::abort();
    std::optional<std::string> again =
        plat::IniSetValue(Bytes(*written), written->size(), section, key, value);
    if (!again || *again != *written) std::abort();
    return 0;
}
