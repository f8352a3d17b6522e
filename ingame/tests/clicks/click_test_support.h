#pragma once
// A small battlefield for the screen's selection, click, hover and hint tests: a 24 x 16 board of
// open ground with water along its top rows, the local side's country (1), the opponent's disclosed
// ally (2), a neutral country whose entry is an invasion (3) and a far country (4); the local
// side's infantry, tank, carrier with a passenger, firing transport with a passenger, fighter in
// the capital and a two-weapon gunboat; two enemy infantry. The screen is the real one: its tips
// are answered by a player who presses their buttons, and the click panels are a recording fake.
#include <deque>
#include <string>
#include <vector>

#include "ingame/clicks/click_panels.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/dialogs/std_dialog.h"
#include "ui/controls/dialogs/tip_table.h"
#include "ui/modal_stack.h"
#include "ingame/tests/ingame_test_support.h"
#include "model/commands/basic_cmd.h"
#include "model/commands/scripted/dumb_setup_cmd.h"
#include "model/commands/units/fire_cmd.h"
#include "model/countries/country.h"
#include "model/countries/country_list.h"
#include "model/grid/hex_grid.h"
#include "model/history/history.h"
#include "model/tests/game_test_support.h"
#include "model/tests/history_records.h"
#include "model/units/unit.h"
#include "model/links/scenario_link.h"
#include "model/units/unit_desc.h"

namespace clicktest {

// One disclosure a phase, none obliged.
class OneDisclosureRules : public XScenarioRules {
public:
    int32_t GetFirstDisclose() const override { return 1; }
    int32_t GetFurtherDisclose() const override { return 1; }
    bool IsFirstDisclosureObliged() const override { return false; }
};

class FakePanels : public XClickPanels {
public:
    bool IsChooserShown() override { return chooserShown; }
    int32_t ChooserCountry() override { return chooserCountry; }
    const UNIT* ChosenType() override { return chosenType; }
    void ShowChooserTab(int32_t group) override { Note("tab " + std::to_string(group)); }
    void SelectChooserType(int32_t type) override { Note("type " + std::to_string(type)); }
    void RefreshChooserItems(int32_t, int32_t) override {}
    int32_t ChooserTypeUnderMouse() override { return typeUnderMouse; }
    bool IsRightPanelShown() override { return true; }
    bool IsEndPhaseButtonActive() override { return endPhaseActive; }
    bool IsMouseInRightPanel() override { return false; }
    void ShowUnitInfo(const XUnit* unit) override { shownUnit = unit ? unit->id : 0; }
    void ShowUnitTypeInfo(int32_t type) override { shownType = type; }
    void ShowCountry(int32_t id) override { shownCountry = id; }
    bool IsPassengersPanelShown() override { return false; }
    void ClosePassengersPanel() override {}
    void RunPassengersPanel(int32_t holder) override { Note("passengers " + std::to_string(holder)); }
    bool IsWeaponChooserShown() override { return false; }
    void CloseWeaponChooser() override {}
    int32_t RunWeaponChooser(const XUnit&) override {
        Note("weapons");
        return weapon;
    }
    void ClearHints() override { hints.clear(); }
    void AddHint(const std::wstring& text) override { hints.push_back(text); }
    void SetHintWidth(int32_t width) override { hintWidth = width; }
    void PlaceHints(int32_t x, int32_t bottom) override {
        hintX = x;
        hintBottom = bottom;
    }
    bool IsChatShown() override { return chatShown; }
    void ShowUnitHelpPage(int32_t type) override { Note("help " + std::to_string(type)); }

    void Note(const std::string& what) { calls.push_back(what); }

    bool chooserShown = false, endPhaseActive = true, chatShown = false;
    int32_t chooserCountry = 0, typeUnderMouse = 43, weapon = 0;
    const UNIT* chosenType = nullptr;
    int32_t shownUnit = -1, shownType = -1, shownCountry = -1;
    std::vector<std::wstring> hints;
    int32_t hintWidth = 0, hintX = 0, hintBottom = 0;
    std::vector<std::string> calls;
};

// The player at the tips, once a frame: every tip shown is noted and answered by pressing its
// button of the next scripted answer; with no answer left it is closed unanswered (0). Other
// modal windows are closed.
class TipPlayer {
public:
    void OnFrame() {
        XWin* front = FrontModal();
        auto* tip = dynamic_cast<XStdDialog*>(front);
        if (!tip) {
            if (front) front->Close(1);
            return;
        }
        shown.push_back(tip->Row().id);
        if (answers.empty()) {
            tip->Close(1);
            return;
        }
        const int32_t answer = answers.front();
        answers.pop_front();
        XButtonsBlock& block = *tip->Block();
        for (int32_t i = 0; i < block.GetButtonCount(); ++i) {
            XTiledLocalCtrlItem* button = block.GetButton(i)->button;
            if (block.GetButton(i)->data != answer) continue;
            button->OnLButtonDown({button->rect.left, button->rect.top});
            return;
        }
        ADD_FAILURE() << "tip " << tip->Row().id << " has no button " << answer;
        tip->Close(1);
    }
    void Reset() {
        answers.clear();
        shown.clear();
    }

    std::deque<int32_t> answers;
    std::vector<int32_t> shown;
};

// The real screen: what a click leads to is read from the game, the history and the panels.
using ClickScreen = XGameMain;

// Ids of the fixture's units.
inline constexpr int32_t kClickInfantry = 1;
inline constexpr int32_t kClickTank = 2;
inline constexpr int32_t kClickCarrier = 3;
inline constexpr int32_t kClickPassenger = 4;
inline constexpr int32_t kClickTransport = 5;
inline constexpr int32_t kClickRider = 6;
inline constexpr int32_t kClickFighter = 7;
inline constexpr int32_t kClickGunboat = 8;
inline constexpr int32_t kClickShip = 9;
inline constexpr int32_t kClickEnemy = 4097;
inline constexpr int32_t kClickFarEnemy = 4098;

class ClickFixture : public ingametest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        gametest::InstallUnitTypes();
        // A two-weapon gunboat (type 8) and a capital model that holds aircraft.
        logic_getUnitDescP(8)->WD2 = 3;
        logic_getUnitDescP(8)->WR2 = 2;
        SetClickPanels(&panels);
        script = [this](int) { tipPlayer.OnFrame(); };
    }
    void TearDown() override {
        SetClickPanels(nullptr);
        ResetUnitDescs();
        ScreenFixture::TearDown();
    }

    ClickScreen* MakeScreen(int32_t phase, int32_t flags = kModeHotSeat) {
        tipPlayer.Reset();
        ClickScreen* s = NewScreen<ClickScreen>();
        s->SetGame(BareGame(flags, phase));
        game = s->GetGame();
        auto main = std::make_unique<XHistory>(*game);
        history = main.get();
        game->SetMainHistory(std::move(main));
        game->SetPreviousHistory(std::make_unique<XHistory>(*game));
        game->SetScenarioRules(std::make_unique<OneDisclosureRules>());
        gametest::SetUpBoard(*game, 24, 16, 2);
        for (int32_t x = 0; x < 24; ++x)
            for (int32_t y = 0; y < 2; ++y)
                if (((x ^ y) & 1) == 0) game->GetGrid().SetTerrain(x, y, 1);
        XCountry* own = gametest::AddCountry(*game, 1, 0, 2, 9, 9, XPOS(2, 4));
        own->allianceSide = 1;
        own->disclosed = 1;
        own->bank = 20;
        own->capitalOwnerSide = 1;
        XCountry* enemy = gametest::AddCountry(*game, 2, 10, 2, 15, 9, XPOS(12, 4));
        enemy->allianceSide = 2;
        enemy->disclosed = 1;
        enemy->capitalOwnerSide = 2;
        XCountry* neutral = gametest::AddCountry(*game, 3, 16, 2, 23, 9, XPOS(20, 4));
        neutral->guerillaMoney = 5;
        neutral->disclosureMoney = 12;
        gametest::AddCountry(*game, 4, 0, 10, 23, 15, XPOS(2, 14));
        gametest::RebuildHexLists(*game);
        gametest::AddUnit(*game, 99, CountryUid(1), XPOS(2, 4), false);
        gametest::AddUnit(*game, 0, kClickInfantry, XPOS(4, 4));
        gametest::AddUnit(*game, 1, kClickTank, XPOS(4, 6));
        XUnit* carrier = gametest::AddUnit(*game, 12, kClickCarrier, XPOS(4, 0));
        gametest::AddCarried(*game, 0, kClickPassenger, *carrier);
        XUnit* transport = gametest::AddUnit(*game, 32, kClickTransport, XPOS(8, 0));
        gametest::AddCarried(*game, 0, kClickRider, *transport);
        XUnit* fighter = gametest::AddUnit(*game, 11, kClickFighter, XPOS(2, 4), false);
        fighter->baseId = CountryUid(1);
        game->GetUnit(CountryUid(1))->AddCargo(kClickFighter);
        gametest::AddUnit(*game, 8, kClickGunboat, XPOS(12, 0));
        gametest::AddUnit(*game, 10, kClickShip, XPOS(16, 0));
        gametest::AddUnit(*game, 13, kClickEnemy, XPOS(10, 4));
        gametest::AddUnit(*game, 13, kClickFarEnemy, XPOS(14, 8));
        for (const auto& [id, unit] : game->GetUnitStore().Units()) {
            unit->movesLeft = unit->type.MP;
            unit->hitPoints = unit->type.HP;
            // The scenario placed the units in an earlier turn: new ones take ids after theirs.
            if (id < 2 * kSide2FirstUnitId)
                gametest::Record(
                    game->GetPreviousHistory(),
                    std::make_unique<XDumbSetupCmd>(unit->GetType(), 0, unit->pos.x, unit->pos.y, -1, id));
        }
        // The start of the phase, to which an undo goes back before it replays the history.
        s->TakePhaseSnapshot();
        return s;
    }
    XUnit* Unit(int32_t id) { return game->GetUnit(id); }
    // A shot of this phase, recorded as the player's fire order records it.
    void Fire(int32_t attacker, int32_t target) {
        ASSERT_EQ(history->AddAndApply(std::make_unique<XFireCmd>(attacker, target), false), 1)
            << attacker << " at " << target;
    }
    // The target of the unit's shot this phase by the history's commands; 0 none.
    int32_t ShotOf(int32_t unit) const { return history->FindFire(unit, -1); }
    // The type ids of the main history's commands.
    std::vector<int32_t> CommandTypes() {
        std::vector<int32_t> types;
        for (const XBasicCmdPtr& cmd : history->Commands()) types.push_back(cmd->GetTypeId());
        return types;
    }

    FakePanels panels;
    TipPlayer tipPlayer;
    XGameData* game = nullptr;
    XHistory* history = nullptr;
};

}  // namespace clicktest
