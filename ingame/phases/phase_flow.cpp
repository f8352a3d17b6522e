// The phase flow's begin handlers: each decides whether its phase has anything to do, skips it
// (requesting the next) when not, else records the change and introduces the phase with its tips
// and camera flights. Also the shared steps, the recorded phase change and the start of the
// movement display.
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/engine/frame_timer.h"
#include "ingame/computer_player_state.h"
#include "ingame/game_main.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/network/network_room.h"
#include "ingame/phases/first_view.h"
#include "ingame/phases/phase_flow_state.h"
#include "ingame/phases/phase_flow_texts.h"
#include "ingame/screen_mode.h"
#include "ingame/view/battlefield_view.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/game_data.h"
#include "script/presentation/presentation_functions.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_events.h"
#include "ui/controls/dialogs/message_box.h"
#include "ui/controls/dialogs/std_dialog.h"
#include "ui/controls/dialogs/tip_table.h"
#include "ui/focus.h"

namespace {

// The sound group that opens the guerilla phase.
constexpr int32_t kGuerillaPhaseSounds = 770;
// Flights of the phase flow go at this speed value.
constexpr float kPhaseFlightSpeed = 600.0f;
// A stored camera block whose first float is this value (within the tolerance) was never set.
constexpr float kUnsetCameraMark = 0.1010101f;
constexpr float kUnsetCameraTolerance = 0.0001f;
// Camera event: fly to a scene object.
constexpr int32_t kCameraToObjectEvent = 184;
// Deployment tips: several countries, one country, the assault drop; the revenue-ending notices.
constexpr int32_t kTipRevenueMany = 25;
constexpr int32_t kTipRevenueOne = 26;
constexpr int32_t kTipDrop = 44;
constexpr int32_t kTipLastRevenueOne = 13;
constexpr int32_t kTipLastRevenueMany = 14;
constexpr int32_t kAnswerShowCountries = 10;
constexpr int32_t kAnswerShowCountry = 22;
constexpr int32_t kTipGuerilla = 27;
constexpr int32_t kTipDiscloseFirst = 21;
constexpr int32_t kTipDiscloseLater = 22;
constexpr int32_t kAnswerShowAllies = 13;

std::vector<XCountry*> RevenueEndingOf(const XCountryPtrList& countries) {
    std::vector<XCountry*> ending;
    for (XCountry* c : countries)
        if (c->totalRevenue > 0 && c->revenueDose >= c->totalRevenue) ending.push_back(c);
    return ending;
}

// A camera matrix from the camera file's yaw and pitch (as matrixToAngles gives them: pitch
// first) and position.
void CameraFromAngles(const float angles[3], const float position[3], float out[16]) {
    const float sp = std::sin(angles[0]), cp = std::cos(angles[0]);
    const float sy = std::sin(angles[1]), cy = std::cos(angles[1]);
    // Rows of Rx(pitch) * Ry(yaw), row vectors.
    const float m[16] = {cy,      0.0f, -sy,     0.0f,  //
                         sp * sy, cp,   sp * cy, 0.0f,  //
                         cp * sy, -sp,  cp * cy, 0.0f,  //
                         position[0], position[1], position[2], 1.0f};
    for (int i = 0; i < 16; ++i) out[i] = m[i];
}

}  // namespace

int32_t XGameMain::AskPhaseTip(int32_t id, const std::wstring& text, const std::wstring& moreText) {
    if (screenMode.watchMode || !parent) return FindTip(id).enterAnswer;
    XWinRef self(this);
    return ShowTipDialog(id, text.empty() ? nullptr : text.c_str(), moreText.empty() ? nullptr : moreText.c_str());
}

int32_t XGameMain::AskFlowBox(const std::wstring& text, uint32_t buttons) {
    XWinRef self(this);
    return (new XMessageBox(text, buttons, nullptr, 0))->DoModal(true);
}

void XGameMain::RequestPhase(int32_t phase) {
    if (!game) return;
    AddCommand(std::make_unique<XEndPhaseCmd>(0, phase, game->GetLocalSide()));
}

void XGameMain::RefreshRightPanel() {
    hud->UpdatePhaseTitle();
}

void XGameMain::VisitCountry(const XCountry& country) {
    ShowEvent(XViewEvent(kCameraToObjectEvent, country.GetUid(), 0));
}


void XGameMain::EnterPhase(int32_t phase) {
    if (!game) return;
    XWinRef self(this);
    ClearSelection();
    AddCommand(std::make_unique<XEndPhaseCmd>(game->GetPhase(), phase, game->GetLocalSide()));
    game->SetPhase(phase);
    ApplyPendingCommand();
    if (!game) return;
    game->SetPhase(phase);
    RefreshRightPanel();
}

void XGameMain::AnnouncePhase(int32_t phase) {
    if (!game) return;
    if (auto* parser = dynamic_cast<XLuaScriptParser*>(game->GetScenarioScript())) {
        parser->GetScriptEventRecord().nRegion = phase;
        parser->FireEvent(kEventBeginPhase, true);
    }
    phaseFlow.phaseBegun = 1;
    LogDebug("phase %d of side %d begins", phase, game ? game->GetLocalSide() : 0);
}

void XGameMain::SetPhase(int32_t phase, bool record) {
    if (!game) return;
    XWinRef self(this);
    ClearSelection();
    if (record && phase != kPhaseShowMovement) {
        AddCommand(std::make_unique<XEndPhaseCmd>(game->GetPhase(), phase, game->GetLocalSide()));
        game->SetPhase(phase);
        ApplyPendingCommand();
        if (!game) return;
    }
    game->SetPhase(phase);
    RefreshRightPanel();
}

int XGameMain::BeginGuerillaPhase() {
    if (!game) return 0;
    XWinRef self(this);
    SetFocus(this);
    SetTimeScale(1.0f, 1.0f);
    Network().SetTimeOutHandled(false);
    RestoreMusicVolume();
    if (game->CountEndTurns(1, false, true) == 0) ShowHotSeatTurn();
    if (!game) return 0;

    TakePhaseSnapshot();
    UpdateTurnsLeft();
    SelectCountry(0, 0);

    XCountryPtrList guerilla;
    game->CollectGuerillaCountries(guerilla);

    if (XBattlefieldView* view = GetBattlefieldView()) {
        if (std::fabs(game->savedCamera[0] - kUnsetCameraMark) > kUnsetCameraTolerance) {
            view->FlyCamera(game->savedCamera.data(), kPhaseFlightSpeed);
        } else if (game->GetModeFlags() == kModeNetwork) {
            float angles[3] = {0, 0, 0}, position[3] = {0, 0, 0};
            LoadGameCamera(angles, position);
            float camera[16];
            CameraFromAngles(angles, position, camera);
            view->FlyCamera(camera, kPhaseFlightSpeed);
        } else if ((game->GetModeFlags() & kModesLocal) && !(game->GetModeFlags() & kModeReplay)) {
            // A side's first turn after the other side's moves were shown: back to its own capital,
            // not where the display of those moves left the camera.
            float camera[16];
            if (FirstViewCamera(*view, *game, camera)) view->FlyCamera(camera, kPhaseFlightSpeed);
        }
    }

    if (guerilla.empty()) {
        RequestPhase(kPhaseCombat);
        return 0;
    }

    EnterPhase(kPhaseGuerilla);
    if (!game) return 0;
    // The chooser offers the guerilla units once a country is picked.
    MarkPurchaseCountries(nullptr);
    AnnouncePhase(kPhaseGuerilla);
    if ((game->GetModeFlags() & kModeReplay) == 0 && game->GetPhase() != kPhaseShowMovement)
        PickSoundVariant(kGuerillaPhaseSounds);

    for (XCountry* country : guerilla) {
        if (!game) return 0;
        const XPOS focus = GetGuerillaFocusHex(country);
        FlyCameraToHex(focus.x, focus.y, true);
        if (!game || !IsTipEnabled(kTipGuerilla)) break;
        const std::wstring title = FormatText(GetText("tip_003"), country->GetName());
        std::wstring text = FormatText(GetText("tip_023"), country->revenueDose);
        if (game->IsLocalAlly(country))
            text += FormatText(GetText("tip_024"), country->GetName(), country->contribution);
        text += L"[/chapter]";
        AskPhaseTip(kTipGuerilla, title, text);
    }
    return 0;
}

int XGameMain::OnBeginDeployment() {
    if (!game) return 0;
    XWinRef self(this);
    LogNotice("OnBeginDeployment");
    XCountryPtrList matter;
    game->CollectMoneyCountries(matter);
    if (matter.empty()) {
        RequestPhase(kPhaseDisclose);
        return 0;
    }
    const std::vector<XCountry*> ending = RevenueEndingOf(matter);

    EnterPhase(kPhaseDeployment);
    if (!game) return 0;
    // The guerilla phase's markers go before the bank's are shown.
    ClearCountryMarkers();
    SelectCountry(0, 0);
    AnnouncePhase(kPhaseDeployment);

    XCountryPtrList deployment;
    game->CollectDeploymentCountries(deployment);
    if (deployment.empty()) return 0;
    const bool assault = (game->GetModeFlags() & kModeAssault) != 0;

    bool toured = false;
    if (IsTipEnabled(kTipRevenueMany)) {
        int32_t answer = 0;
        if (deployment.size() == 1) {
            if (assault)
                answer = AskPhaseTip(kTipDrop);
            else
                answer = AskPhaseTip(kTipRevenueOne, FormatText(GetText("tip_010a"), deployment[0]->GetName()),
                                     std::wstring());
        } else {
            answer = AskPhaseTip(assault ? kTipDrop : kTipRevenueMany);
        }
        if (!game) return 0;
        if (answer == kAnswerShowCountries || answer == kAnswerShowCountry) {
            toured = true;
            for (XCountry* country : deployment) {
                VisitCountry(*country);
                for (XCountry* last : ending)
                    if (last == country)
                        AskPhaseTip(kTipLastRevenueOne, FormatText(GetText("warning_007"), country->GetName()),
                                    std::wstring());
                if (!game) return 0;
            }
        }
    }
    if (!toured) {
        if (ending.size() == 1) {
            VisitCountry(*ending[0]);
            AskPhaseTip(kTipLastRevenueOne, FormatText(GetText("warning_007"), ending[0]->GetName()),
                        std::wstring());
        } else if (ending.size() > 1) {
            std::vector<std::wstring> names;
            for (const XCountry* c : ending) names.push_back(c->GetName());
            const std::wstring list = JoinNamesWithConjunction(names, GetText("warning_007a"));
            const int32_t answer =
                AskPhaseTip(kTipLastRevenueMany, FormatText(GetText("warning_007"), list), std::wstring());
            if (answer == kAnswerShowCountries && game)
                for (const XCountry* c : ending) VisitCountry(*c);
        }
    }
    if (!game) return 0;
    MarkPurchaseCountries(nullptr);
    if (game->GetModeFlags() == kModeAssault) SelectCountry(deployment[0]->id, 0);
    return 0;
}

int XGameMain::BeginDisclosePhase() {
    if (!game) return 0;
    XWinRef self(this);
    XCountryPtrList allies;
    game->CollectSecretAllies(allies);
    if (allies.empty()) {
        RequestPhase(kPhaseEndTurn);
        return 0;
    }
    MarkPurchaseCountries(nullptr);
    EnterPhase(kPhaseDisclose);
    if (!game) return 0;
    // The deployment's markers go: their labels would read the disclose money, $0 over a capital
    // whose bank still holds what the purchases left.
    ClearCountryMarkers();
    MarkPurchaseCountries(nullptr);
    SelectCountry(0, 0);
    AnnouncePhase(kPhaseDisclose);

    if (game->CountLocalEndTurns(false) > 0) {
        AskPhaseTip(kTipDiscloseLater);
    } else if (IsTipEnabled(kTipDiscloseFirst) &&
               AskPhaseTip(kTipDiscloseFirst, FirstDiscloseTipText(), std::wstring()) == kAnswerShowAllies) {
        if (!game) return 0;
        XCountryPtrList shown;
        game->CollectSecretAllies(shown);
        for (const XCountry* c : shown) VisitCountry(*c);
    }
    return 0;
}

std::wstring XGameMain::FirstDiscloseTipText() const {
    // A scenario that obliges the first disclosure refuses the end of the phase until it is made:
    // the introduction says so, so that its buttons are never read as a way around it.
    const int32_t obliged = game ? game->GetObligedDisclosures() : 0;
    if (obliged <= 0) return std::wstring();
    if (obliged == 1) return GetText("tip_001_must_one");
    return FormatText(GetText("tip_001_must"), obliged);
}

void XGameMain::BeginShowMovement() {
    if (!game) return;
    XWinRef self(this);
    if (game->GetModeFlags() & kModeHotSeat) ShowHotSeatTurn();
    if (!game) return;
    {
        std::lock_guard<XCriticalSection> guard(computerPlayer.screenLock);
        ClearSelection();
        game->SetPhase(kPhaseShowMovement);
        RefreshRightPanel();
    }
    LogNotice("Show Movement");
}
