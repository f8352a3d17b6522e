/*
 * Turns a scenario file name into a lobby icon by reading the scenario's information, its picture
 * and its playability. Failing to read the information ends the attempt with null, whereas a
 * missing or refused picture still gives an icon, just without a sprite. The status decides
 * whether the icon is greyed and which text explains it.
 */
#include "frontend/scenarios/net_map_icon.h"

#include <string>

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/files/file_system.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_info.h"
#include "ui/controls/pictures/small_map_icon.h"
#include "ui/looks/load_sprite.h"

XSmallMapIcon* MakeNetMapIcon(const char* scenarioFileName) {
    if (!scenarioFileName || !*scenarioFileName) return nullptr;
    const std::string name = scenarioFileName;
    // Cuts at the first dot, so "duel.v2.scl" becomes "duel"; a name without a dot is kept whole.
    const std::string cut = name.substr(0, name.find('.'));
    XLuaScriptParser parser(0);
    char path[600];
    if (!GetScenarioInfo(parser, cut.c_str(), path, sizeof(path))) return nullptr;

    enComplexSprite* picture = nullptr;
    const std::string& pictureName = parser.properties.Picture;
    if (!pictureName.empty()) {
        // The name comes from the script: only a plain resource name is looked up.
        if (enFileSystemManager::IsPlainName(pictureName))
            picture = LoadSprite(pictureName);
        else
            LogWarning("Scenario picture refused (not a plain file name): %s", pictureName.c_str());
    }
    // Starts as true so that the listed statuses need only set their message; every other status
    // clears it.
    bool unavailable = true;
    std::wstring message;
    switch (GetScenarioStatus(cut.c_str(), false)) {
        case kScenarioNotCached:
        case kScenarioMapChecksumZero:
            message = FormatText(GetText("net_nomap"), parser.GetMapName());
            break;
        case kScenarioNoVictoryCheck:
            // This message shows the name as passed in, extension included, not the cut one.
            message = FormatText(GetText("net_short_scenario"), name);
            break;
        default:
            unavailable = false;
            break;
    }
    const std::wstring title = parser.GetTitle();
    return new XSmallMapIcon(picture, title.c_str(), false, unavailable, unavailable ? message.c_str() : nullptr);
}
