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
#include "ingame/phases/first_view.h"
#include "ingame/phases/phase_flow_state.h"
#include "ingame/phases/phase_flow_texts.h"
#include "ingame/phases/phase_screen.h"
#include "ingame/phases/phases_room.h"
#include "ingame/view/battlefield_view.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/game_data.h"
#include "script/presentation/presentation_functions.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_events.h"
#include "ui/controls/dialogs/std_dialog.h"
#include "ui/controls/dialogs/tip_table.h"
#include "ui/win.h"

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

XTurnEndFlags XPhasesRoom::turnEnd_;

XPhasesRoom::XPhasesRoom(XPhaseScreen& screen)
    : screen_(screen), endOfTurn_(*this, screen), victory_(screen, flow_, endOfTurn_), display_(screen) {}

void XPhasesRoom::RequestPhase(int32_t phase) {
    if (!Game()) return;
    screen_.AddCommand(std::make_unique<XEndPhaseCmd>(0, phase, Game()->GetLocalSide()));
}

void XPhasesRoom::RefreshRightPanel() {
    screen_.RefreshPhaseTitle();
}

void XPhasesRoom::VisitCountry(const XCountry& country) {
    screen_.ShowEvent(XViewEvent(kCameraToObjectEvent, country.GetUid(), 0));
    screen_.ShowCountryPanel(country.id);
}


void XPhasesRoom::EnterPhase(int32_t phase) {
    if (!Game()) return;
    XWinRef self(&screen_.Window());
    screen_.ClearSelection();
    screen_.AddCommand(std::make_unique<XEndPhaseCmd>(Game()->GetPhase(), phase, Game()->GetLocalSide()));
    Game()->SetPhase(phase);
    screen_.ApplyPendingCommand();
    if (!Game()) return;
    Game()->SetPhase(phase);
    RefreshRightPanel();
}

void XPhasesRoom::AnnouncePhase(int32_t phase) {
    if (!Game()) return;
    if (auto* parser = dynamic_cast<XLuaScriptParser*>(Game()->GetScenarioScript())) {
        parser->GetScriptEventRecord().nRegion = phase;
        parser->FireEvent(kEventBeginPhase, true);
    }
    flow_.phaseBegun = 1;
    LogDebug("phase %d of side %d begins", phase, Game() ? Game()->GetLocalSide() : 0);
}

void XPhasesRoom::SetPhase(int32_t phase, bool record) {
    if (!Game()) return;
    XWinRef self(&screen_.Window());
    screen_.ClearSelection();
    if (record && phase != kPhaseShowMovement) {
        screen_.AddCommand(std::make_unique<XEndPhaseCmd>(Game()->GetPhase(), phase, Game()->GetLocalSide()));
        Game()->SetPhase(phase);
        screen_.ApplyPendingCommand();
        if (!Game()) return;
    }
    Game()->SetPhase(phase);
    RefreshRightPanel();
}

int XPhasesRoom::BeginGuerillaPhase() {
    if (!Game()) return 0;
    XWinRef self(&screen_.Window());
    screen_.TakeFocus();
    SetTimeScale(1.0f, 1.0f);
    screen_.ForgetChessClockTimeOut();
    RestoreMusicVolume();
    if (Game()->CountEndTurns(1, false, true) == 0) screen_.ShowHotSeatTurn();
    if (!Game()) return 0;

    screen_.TakePhaseSnapshot();
    screen_.UpdateTurnsLeft();
    screen_.SelectCountry(0, 0);

    XCountryPtrList guerilla;
    Game()->CollectGuerillaCountries(guerilla);

    if (XBattlefieldView* view = GetBattlefieldView()) {
        if (std::fabs(Game()->savedCamera[0] - kUnsetCameraMark) > kUnsetCameraTolerance) {
            view->FlyCamera(Game()->savedCamera.data(), kPhaseFlightSpeed);
        } else if (Game()->GetModeFlags() == kModeNetwork) {
            float angles[3] = {0, 0, 0}, position[3] = {0, 0, 0};
            float camera[16];
            if (LoadGameCamera(angles, position)) {
                CameraFromAngles(angles, position, camera);
                view->FlyCamera(camera, kPhaseFlightSpeed);
            } else if (FirstViewCamera(*view, *Game(), camera)) {
                // The side's first turn of this game here: over its own capital, not over the
                // map's middle (half sea, with its army in a corner).
                view->FlyCamera(camera, kPhaseFlightSpeed);
            }
        } else if ((Game()->GetModeFlags() & kModesLocal) && !(Game()->GetModeFlags() & kModeReplay)) {
            // A side's first turn after the other side's moves were shown: back to its own capital,
            // not where the display of those moves left the camera.
            float camera[16];
            if (FirstViewCamera(*view, *Game(), camera)) view->FlyCamera(camera, kPhaseFlightSpeed);
        }
    }

    if (guerilla.empty()) {
        RequestPhase(kPhaseCombat);
        return 0;
    }

    EnterPhase(kPhaseGuerilla);
    if (!Game()) return 0;
    // The chooser offers the guerilla units once a country is picked.
    screen_.MarkPurchaseCountries();
    AnnouncePhase(kPhaseGuerilla);
    if ((Game()->GetModeFlags() & kModeReplay) == 0 && Game()->GetPhase() != kPhaseShowMovement)
        screen_.PickSoundVariant(kGuerillaPhaseSounds);

    for (XCountry* country : guerilla) {
        if (!Game()) return 0;
        const XPOS focus = GetGuerillaFocusHex(country);
        screen_.FlyCameraToHex(focus.x, focus.y, true);
        if (!Game()) return 0;
        // The panel shows the country the camera went to and the tip names.
        screen_.ShowCountryPanel(country->id);
        if (!IsTipEnabled(kTipGuerilla)) break;
        const std::wstring title = FormatText(GetText("tip_003"), country->GetName());
        std::wstring text = FormatText(GetText("tip_023"), country->revenueDose);
        if (Game()->IsLocalAlly(country))
            text += FormatText(GetText("tip_024"), country->GetName(), country->contribution);
        text += L"[/chapter]";
        AskTip(kTipGuerilla, title, text);
    }
    return 0;
}

int XPhasesRoom::OnBeginDeployment() {
    if (!Game()) return 0;
    XWinRef self(&screen_.Window());
    LogNotice("OnBeginDeployment");
    XCountryPtrList matter;
    Game()->CollectMoneyCountries(matter);
    if (matter.empty()) {
        RequestPhase(kPhaseDisclose);
        return 0;
    }
    const std::vector<XCountry*> ending = RevenueEndingOf(matter);

    EnterPhase(kPhaseDeployment);
    if (!Game()) return 0;
    // The guerilla phase's markers go before the bank's are shown.
    screen_.ClearCountryMarkers();
    screen_.SelectCountry(0, 0);
    AnnouncePhase(kPhaseDeployment);

    XCountryPtrList deployment;
    Game()->CollectDeploymentCountries(deployment);
    if (deployment.empty()) return 0;
    const bool assault = (Game()->GetModeFlags() & kModeAssault) != 0;

    bool toured = false;
    if (IsTipEnabled(kTipRevenueMany)) {
        int32_t answer = 0;
        if (deployment.size() == 1) {
            // The panel shows the country the tip names.
            screen_.ShowCountryPanel(deployment[0]->id);
            if (assault)
                answer = AskTip(kTipDrop);
            else
                answer = AskTip(kTipRevenueOne, FormatText(GetText("tip_010a"), deployment[0]->GetName()),
                                     std::wstring());
        } else {
            answer = AskTip(assault ? kTipDrop : kTipRevenueMany);
        }
        if (!Game()) return 0;
        if (answer == kAnswerShowCountries || answer == kAnswerShowCountry) {
            toured = true;
            for (XCountry* country : deployment) {
                VisitCountry(*country);
                for (XCountry* last : ending)
                    if (last == country)
                        AskTip(kTipLastRevenueOne, FormatText(GetText("warning_007"), country->GetName()),
                                    std::wstring());
                if (!Game()) return 0;
            }
        }
    }
    if (!toured) {
        if (ending.size() == 1) {
            VisitCountry(*ending[0]);
            AskTip(kTipLastRevenueOne, FormatText(GetText("warning_007"), ending[0]->GetName()),
                        std::wstring());
        } else if (ending.size() > 1) {
            std::vector<std::wstring> names;
            for (const XCountry* c : ending) names.push_back(c->GetName());
            const std::wstring list = JoinNamesWithConjunction(names, GetText("warning_007a"));
            const int32_t answer =
                AskTip(kTipLastRevenueMany, FormatText(GetText("warning_007"), list), std::wstring());
            if (answer == kAnswerShowCountries && Game())
                for (const XCountry* c : ending) VisitCountry(*c);
        }
    }
    if (!Game()) return 0;
    screen_.MarkPurchaseCountries();
    if (Game()->GetModeFlags() == kModeAssault) screen_.SelectCountry(deployment[0]->id, 0);
    return 0;
}

int XPhasesRoom::BeginDisclosePhase() {
    if (!Game()) return 0;
    XWinRef self(&screen_.Window());
    XCountryPtrList allies;
    Game()->CollectSecretAllies(allies);
    if (allies.empty()) {
        RequestPhase(kPhaseEndTurn);
        return 0;
    }
    screen_.MarkPurchaseCountries();
    EnterPhase(kPhaseDisclose);
    if (!Game()) return 0;
    // The deployment's markers go: their labels would read the disclose money, $0 over a capital
    // whose bank still holds what the purchases left.
    screen_.ClearCountryMarkers();
    screen_.MarkPurchaseCountries();
    screen_.SelectCountry(0, 0);
    AnnouncePhase(kPhaseDisclose);

    if (Game()->CountLocalEndTurns(false) > 0) {
        AskTip(kTipDiscloseLater);
    } else if (IsTipEnabled(kTipDiscloseFirst) &&
               AskTip(kTipDiscloseFirst, FirstDiscloseTipText(), std::wstring()) == kAnswerShowAllies) {
        if (!Game()) return 0;
        XCountryPtrList shown;
        Game()->CollectSecretAllies(shown);
        for (const XCountry* c : shown) VisitCountry(*c);
    }
    return 0;
}

std::wstring XPhasesRoom::FirstDiscloseTipText() const {
    // A scenario that obliges the first disclosure refuses the end of the phase until it is made:
    // the introduction says so, so that its buttons are never read as a way around it.
    const int32_t obliged = Game() ? Game()->GetObligedDisclosures() : 0;
    if (obliged <= 0) return std::wstring();
    if (obliged == 1) return GetText("tip_001_must_one");
    return FormatText(GetText("tip_001_must"), obliged);
}

void XPhasesRoom::BeginShowMovement() {
    if (!Game()) return;
    XWinRef self(&screen_.Window());
    if (Game()->GetModeFlags() & kModeHotSeat) screen_.ShowHotSeatTurn();
    if (!Game()) return;
    {
        std::lock_guard<XCriticalSection> guard(screen_.ScreenLock());
        screen_.ClearSelection();
        Game()->SetPhase(kPhaseShowMovement);
        RefreshRightPanel();
    }
    LogNotice("Show Movement");
}

XGameData* XPhasesRoom::Game() const {
    return screen_.Game();
}

int32_t XPhasesRoom::AskTip(int32_t id, const std::wstring& text, const std::wstring& moreText) {
    return screen_.AskPhaseTip(id, text, moreText);
}
