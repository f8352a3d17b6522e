#pragma once
// Support of the combat controls' tests: the window tree with fixed fonts, fake sprites (the frame,
// weapon and unit pictures at their real sizes), the controls' texts, the model's test unit types
// with pictures, a game with a board, settings in a scratch folder, the engine's
// time scale kept, and a recording fake of the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/engine_time.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/settings.h"
#include "core/engine/frame_timer.h"
#include "core/tests/support/log_capture.h"
#include "ingame/hud/combat/combat_controls_host.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/tests/game_test_support.h"
#include "model/tests/history_records.h"
#include "model/units/unit.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/window_tree.h"

namespace combattest {

class FakeCombatHost : public XCombatControlsHost {
public:
    XGameData* ControlsGame() override { return game; }
    void ShowUnitInfo(int32_t id) override { Note("info " + std::to_string(id)); }
    void ShowSelectedUnitInfo() override { Note("info selected"); }
    void ClearSelection() override { Note("clear selection"); }
    int32_t RightPanelWidth() override { return rightPanelWidth; }
    bool IsPlaybackPaused() override { return paused; }
    void SetPlaybackPaused(bool on) override { paused = on; }
    void OnSkipMovement() override { Note("skip"); }
    int OpenQuickMenu() override { return Note("menu"); }
    void RestartReplay() override { Note("restart replay"); }
    void ExitReplay() override { Note("exit replay"); }
    bool IsPersonaGame() override { return persona; }

    int Note(const std::string& what) {
        calls.push_back(what);
        return 1;
    }

    XGameData* game = nullptr;
    int32_t rightPanelWidth = 185;
    bool paused = false;
    bool persona = false;
    std::vector<std::string> calls;
};

// Collects the owner callback's values.
struct OwnerRecord {
    int Receive(int32_t value) {
        values.push_back(value);
        return 1;
    }
    std::vector<int32_t> values;
};

class CombatFixture : public uitest::ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        SetScreenSize(1024, 768);
        root->SetSize(1024, 768);
        savedTexts_ = gTextTable;
        savedSettings_ = GetSettingsPath();
        SetSettingsPath(dir.str() + "/settings.ini");
        ClearSettingsCache();
        savedScale_[0] = gTimeScale;
        savedScale_[1] = gTimeScaleTarget;
        savedScale_[2] = gTimeScaleTransition;
        for (const char* key : {"mob_skip", "mob_pause", "mob_play", "menu_text", "repl_restart", "v_exit"})
            gTextTable[key] = std::wstring(key, key + std::char_traits<char>::length(key));
        gTextTable["tolv_unit_info_data"] = L"-211 0";

        sprites.sizes["Transport_window_left.dds"] = {14, 89};
        sprites.sizes["Transport_tile.dds"] = {70, 83};
        sprites.sizes["Transport_window_right.dds"] = {14, 89};
        for (const char* mark : {"8126.dds", "8127.dds", "8128.dds"}) sprites.sizes[mark] = {14, 14};
        sprites.fallback = {56, 56};

        gametest::InstallUnitTypes();
        for (int32_t type : {0, 1, 6, 8, 10, 11, 12, 13, 21, 24, 32, 98, 99}) {
            UNIT* desc = logic_getUnitDescP(type);
            desc->unit_icon_id = "icon_" + std::to_string(type) + ".dds";
            desc->active_id = "active_" + std::to_string(type) + ".dds";
        }
        game = std::make_unique<XGameData>();
        gametest::SetUpBoard(*game, 12, 12, 1);
        host.game = game.get();
    }

    void TearDown() override {
        host.game = nullptr;
        game.reset();
        ResetUnitDescs();
        gTimeScale = savedScale_[0];
        gTimeScaleTarget = savedScale_[1];
        gTimeScaleTransition = savedScale_[2];
        SetSettingsPath(savedSettings_);
        ClearSettingsCache();
        gTextTable = savedTexts_;
        ControlsFixture::TearDown();
    }

    // A unit of the side with its full movement, on the board or aboard a carrier.
    XUnit* Unit(int32_t type, int32_t id, XPOS at, int32_t side) {
        XUnit* unit = gametest::AddUnit(*game, type, id, at);
        unit->side = side;
        unit->hitPoints = unit->type.HP;
        unit->movesLeft = unit->type.MP;
        return unit;
    }
    XUnit* Carried(int32_t type, int32_t id, XUnit& carrier) {
        XUnit* unit = gametest::AddCarried(*game, type, id, carrier);
        unit->side = carrier.side;
        unit->hitPoints = unit->type.HP;
        unit->movesLeft = unit->type.MP;
        return unit;
    }
    // A country with its capital object (id 13000 + 2 x id) at the capital hex.
    XUnit* Capital(int32_t countryId, XPOS hex, int32_t ownerSide) {
        XCountry* country = gametest::AddCountry(*game, countryId, hex.x, hex.y, hex.x, hex.y, hex);
        country->capitalOwnerSide = ownerSide;
        XUnit* capital = gametest::AddUnit(*game, 99, CountryUid(countryId), hex, false);
        capital->side = ownerSide;
        return capital;
    }

    // A press of a mouse button at the point, dispatched as the main loop does.
    void Press(int button, XPoint at) {
        engine->inputSystem().cursorMoved(at.x, at.y);
        Button(button, true);
        Frame();
        Button(button, false);
    }
    void Release() { Frame(); }
    XHistory& MainHistory() { return game->GetMainHistory(); }

    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    std::unique_ptr<XGameData> game;
    FakeCombatHost host;

private:
    XTextTable savedTexts_;
    std::string savedSettings_;
    float savedScale_[3] = {1, 1, 0};
};

}  // namespace combattest
