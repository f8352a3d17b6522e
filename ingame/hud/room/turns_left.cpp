// The turns-left label: scenarios with a limit on turns define a global GetTurnsLeft(), whose
// number the label shows ("last_turn" for the last one).
#include <cmath>
#include <mutex>
#include <optional>
#include <string>

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "ingame/hud/room/hud_room.h"
#include "ingame/hud/room/hud_screen.h"
#include "ingame/hud/room/turns_left.h"
#include "lua.hpp"
#include "model/game_data.h"
#include "script/host/lua_vm.h"

namespace {

constexpr const char* kTurnsLeftFunction = "GetTurnsLeft";

// The script's answer truncated toward zero; nothing when the host has no such function, the
// call fails or the answer is no number that fits.
std::optional<int32_t> AskTurnsLeft() {
    enLuaVM* host = gGameLuaVM;
    if (!host || !host->state() || !host->hasFunction(kTurnsLeftFunction)) return std::nullopt;
    std::lock_guard<XCriticalSection> guard(host->lock());
    lua_State* L = host->state();
    const int top = lua_gettop(L);
    lua_getglobal(L, kTurnsLeftFunction);
    host->enterCall();
    const int status = lua_pcall(L, 0, 1, 0);
    host->leaveCall();
    if (status != 0) {
        const char* message = lua_tostring(L, -1);
        if (!host->reportStopped(nullptr, kTurnsLeftFunction))
            LogError("GetTurnsLeft failed: %s", message ? message : "?");
        lua_settop(L, top);
        return std::nullopt;
    }
    const bool isNumber = lua_type(L, -1) == LUA_TNUMBER;
    const double value = isNumber ? static_cast<double>(lua_tonumber(L, -1)) : 0.0;
    lua_settop(L, top);
    if (!isNumber || !std::isfinite(value) || value >= 2147483648.0 || value <= -2147483649.0) return std::nullopt;
    return static_cast<int32_t>(std::trunc(value));
}

}  // namespace

std::wstring TurnsLeftText(int32_t turnsLeft) {
    if (turnsLeft == 1) return GetText("last_turn");
    if (turnsLeft < 1) return std::wstring();
    return FormatText(GetText("turns_left"), turnsLeft);
}

void XHudRoom::UpdateTurnsLeft() {
    std::wstring text;
    const XGameData* game = screen_.GetGame();
    if (!screen_.InWatchMode() && game && (game->GetModeFlags() & kModeReplay) == 0) {
        if (const std::optional<int32_t> n = AskTurnsLeft()) text = TurnsLeftText(*n);
    }
    ShowTurnsLeft(text);
}
