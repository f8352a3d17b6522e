/*
 * Answers the network services from the front end's globals, read afresh on each call, and from
 * the scenario scripts. Without a root window the launch mode is normal and clan-war mode is off.
 */
#include "lobby/links/front_end_session_context.h"

#include "frontend/profiles/profiles.h"
#include "frontend/root/root_window.h"
#include "net/protocol/server_errors.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_info.h"

// The login sends the root window's mode as it stands.
static_assert(XGame::kLaunchNormal == kNetLaunchNormal && XGame::kLaunchNetwork == kNetLaunchNetwork &&
              XGame::kLaunchClanWar == kNetLaunchClanWar);

std::string XFrontEndSessionContext::OwnPassword() {
    return gOwnPassword;
}

int32_t XFrontEndSessionContext::LaunchMode() {
    return gGame ? gGame->launchMode : kNetLaunchNormal;
}

bool XFrontEndSessionContext::IsClanWarMode() {
    return gGame && gGame->IsClanWarMode();
}

std::wstring XFrontEndSessionContext::ScenarioTitle(const std::string& scenario) {
    XLuaScriptParser parser(0);
    char path[512] = {};
    // A scenario that cannot be read and one with an empty title both fall back to the name that
    // was passed in.
    if (GetScenarioInfo(parser, scenario.c_str(), path, sizeof path)) {
        const std::wstring title = parser.GetTitle();
        if (!title.empty()) return title;
    }
    return WidenBytes(scenario);
}
