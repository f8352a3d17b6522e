#include "ingame/hud/minimap/map_setting_key.h"

namespace {

const char* MapSettingSuffix(int32_t kind) {
    switch (kind) {
        case kMapSettingSmallMapSize:
            return "_SmallMapSize";
        default:
            return nullptr;
    }
}

}  // namespace

std::string MapSettingKey(const std::string& mapName, int32_t kind) {
    const char* suffix = MapSettingSuffix(kind);
    if (!suffix || mapName.empty()) return {};
    std::string key = mapName.substr(0, mapName.find('.'));
    for (char& c : key) {
        if (c == ' ') c = '_';
        else if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return key + suffix;
}
