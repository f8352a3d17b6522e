#include "script/scenario/scenario_local_game_link.h"

#include "script/mission/mission_screen.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/victory_check.h"

namespace {

// A parser without events: only the scenario's properties are read.
class ParsedScenario : public XLocalScenario {
public:
    bool Load(const std::string& path) override { return parser_.Load(path); }
    int32_t GetPlayerFaction() const override { return parser_.GetPlayerFaction(); }
    std::string GetMapName() const override { return parser_.GetMapName(); }
    int32_t AssignRandomCountries(XCountryList& countries, int32_t ownSide, int32_t level, const XPlayer* a,
                                  const XPlayer* b, int32_t density, int32_t revenueTurns) override {
        return parser_.AssignRandomCountries(countries, ownSide, level, a, b, density, revenueTurns);
    }

private:
    XLuaScriptParser parser_{0};
};

}  // namespace

std::unique_ptr<XLocalScenario> XLuaLocalGameLink::CreateScenario() {
    return std::make_unique<ParsedScenario>();
}

// The events go to the scenario script of the running game, which has one parser at a time.
bool XLuaLocalGameLink::FireEvent(XGameData&, int32_t number, int32_t) {
    XLuaScriptParser* parser = GetGameScenarioParser();
    return parser && parser->FireEvent(number, true) != 0;
}

// The scenario's queries read the screen's running game; a game judged without a screen (the
// computer-against-computer run) would otherwise be judged on no game at all and never end.
int32_t XLuaLocalGameLink::CheckForVictory(XGameData& game) {
    const XJudgedGameScope judged(game);
    return XScenario(&game).CheckForVictory();
}

void RegisterLocalGameLink() {
    static XLuaLocalGameLink link;
    SetLocalGameLink(&link);
}
