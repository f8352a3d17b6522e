/*
 * Builds the settings key in two parts, the normalised map name and a suffix looked up by kind.
 */
#include "ingame/hud/minimap/map_setting_key.h"

#include <iterator>

namespace {

const char* MapSettingSuffix(int32_t kind) {
    static const char* const kSuffixes[] = {"_TurnLimit",  "_IngameTurnLimit", "_RevenueRounds",
                                            "_SADensity", "_SmallMapSize",    "_GameLimit"};
    if (kind < 0 || kind >= static_cast<int32_t>(std::size(kSuffixes))) return nullptr;
    return kSuffixes[kind];
}

}  // namespace

std::string MapSettingKey(const std::string& mapName, int32_t kind) {
    const char* suffix = MapSettingSuffix(kind);
    if (!suffix || mapName.empty()) return {};
    // A name without a dot is kept whole. "twin islands.dat" with kind 4 gives
    // "TWIN_ISLANDS_SmallMapSize": the suffix, added last, keeps its case.
    std::string key = mapName.substr(0, mapName.find('.'));
    for (char& c : key) {
        if (c == ' ') c = '_';
        else if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return key + suffix;
}
