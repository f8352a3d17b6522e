/*
 * Holds the option controls shared by the challenge pages and moves values between them, the
 * stored options of each scenario and challenge records. Choosing a scenario loads its options
 * into the lists, shows its map and notifies the settingsChanged_ callback; Tick writes the lists
 * back under currentScenario_. ReadControls gathers the controls for ReadOptions and
 * ReadSettingsInto, and ShowRecord goes the other way. On the AI page the units, turn limit,
 * weeks, chess clock and rating controls are not created, so their pointers stay null and code
 * touching them must check.
 */
#include "lobby/challenges/send/base_send_challenge_dialog.h"

#include <algorithm>
#include <array>

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/settings.h"
#include "core/base/user_data/user_folders.h"
#include "frontend/scenarios/net_map_icon.h"
#include "frontend/scenarios/race_logo_ctrl.h"
#include "frontend/scenarios/scenario_list2.h"
#include "lobby/challenges/send/map_preview.h"
#include "lobby/challenges/send/scenario_settings.h"
#include "net/rules/lobby_helpers.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_info.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/menus/select_ctrl.h"
#include "ui/controls/pictures/border_with_bg.h"
#include "ui/controls/pictures/small_map_icon.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_align.h"
#include "ui/drop_child.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"

namespace {

constexpr uint32_t kOptionLabelColour = 0xFF67A3D4;
constexpr int32_t kListWidth = 125;
constexpr int32_t kListSkin = 0;
constexpr int32_t kScenarioRowHeight = 29;
constexpr int32_t kScenarioListHeight = 145;
constexpr int32_t kScenarioListWidth = 251;
// The height OnScreenResize sets aside for everything but the scenario list; the rest is divided
// into scenario rows.
constexpr int32_t kPageHeightBesideScenarios = 516;
constexpr int32_t kMapFrameSize = 146;
constexpr int32_t kMapFromRight = 265;
constexpr int32_t kMapTop = 60;
constexpr int32_t kMapInset = 9;
constexpr int32_t kOptionGap = 10;

// These numbers serve both as the entries' ids and as the number inside their text keys, so a new
// value also needs a matching text, such as units_set_08 for 8.
constexpr std::array<int32_t, 4> kUnitSets = {2, 8, 32, 64};
constexpr std::array<int32_t, 5> kRevenueRounds = {5, 10, 15, 20, 25};
constexpr std::array<int32_t, 5> kDensities = {0, 1, 2, 3, 4};
constexpr std::array<int32_t, 4> kWeeks = {1, 2, 3, 4};
constexpr std::array<int32_t, 6> kTurnDays = {1, 2, 3, 5, 7, 14};
constexpr std::array<int32_t, 6> kIngameMinutes = {5, 10, 15, 30, 60, 120};

std::wstring KeyText(const char* format, int32_t value) {
    char key[64];
    std::snprintf(key, sizeof key, format, value);
    return GetText(key);
}

// The selected entry's id; the fallback while nothing is selected (the field shows no text).
int32_t Value(const XSelectCtrl* list, int32_t fallback) {
    if (!list) return fallback;
    // Whether something is selected is decided by the field's text, not by its value.
    std::wstring shown;
    list->Field()->GetText(shown);
    return shown.empty() ? fallback : list->Field()->value;
}

void SelectValue(XSelectCtrl* list, int32_t value) {
    // A missing list is skipped, which lets callers pass the lists that the AI page lacks.
    if (list) list->SelectById(value);
}

}  // namespace

XBaseSendChallengeDialog::XBaseSendChallengeDialog(int32_t kind, int32_t width, int32_t height, const char* infoKey)
    : XMultiplayerBgWin(0, width, height, infoKey), pageKind_(kind) {
    const bool ai = kind == kChallengePageAI;
    // Records each control at creation, attached or not, so that Destroy also reaches the limit
    // controls that are detached at that moment.
    auto own = [this](auto* control) {
        owned_.push_back(control);
        return control;
    };
    side_ = own(new XRaceLogoCtrl());
    side_->flag = 1;
    side_->SetSide(kSideFirst);
    mapFrame_ = own(new XTiledWin(kMapFrameSize, kMapFrameSize, 4));
    if (!ai) {
        chessFrame_ = own(new XBorderWithBg(136, 107, 0));
        ratingFrame_ = own(new XBorderWithBg(136, 40, 0));
        rating_ = own(new XCheckBox(GetText("rating_game_txt"), false, XCallback<>([] { return 0; }),
                                    gUIFonts[kSystemFont13], true));
        const std::wstring ratingHelp = FormatText(GetText("rating_game_tt"), GetText("prefer_rating_glicko"));
        rating_->SetHelpText(ratingHelp.c_str());
        chessClock_ = own(new XCheckBox(GetText("chess_clock_txt"), false,
                                        XCallback<>(&XBaseSendChallengeDialog::OnChessClockToggled, this),
                                        gUIFonts[kSystemFont13], true));
        changeSide_ = own(new XTiledLocalCtrlItem(GetText("ca_change"), -1, -1, -1, 7));
        changeSide_->SetClickHandler(XCallback<>(&XBaseSendChallengeDialog::OnChangeSideClicked, this));
        // The two limit pairs are created here but left out of the Attach calls below;
        // OnChessClockToggled attaches the one that fits the checkbox.
        limitPerPlayerLabel_ = own(MakeLabel("limit_per_player_txt"));
        turnLimitLabel_ = own(MakeLabel("ni_051"));
        turnLimit_ = own(MakeList(3));
        units_ = own(MakeList(4));
        unitsLabel_ = own(MakeLabel("unit_set_txt"));
        limitPerPlayer_ = own(MakeList(3));
    }
    ingameLabel_ = own(MakeLabel("net_ingame_limit"));
    ingame_ = own(MakeList(5));
    densityLabel_ = own(MakeLabel("net_allies_density"));
    density_ = own(MakeList(5));
    revenueLabel_ = own(MakeLabel("net_revenue_rounds"));
    revenue_ = own(MakeList(5));
    // Has to run before a units set or a scenario is selected, since both select list entries by
    // id.
    FillLists();
    scenarios_ = own(new XScenarioList2(
        kNetScenarioFolder, XCallback<XCtrlItem*>(&XBaseSendChallengeDialog::OnScenarioSelected, this),
        XCallback<XCtrlItem*>(&XBaseSendChallengeDialog::OnScenarioSelected, this), kScenarioListHeight, false,
        true, kScenarioListWidth));
    if (units_) units_->SelectById(kUnitSetDefault);

    for (XWin* control : std::initializer_list<XWin*>{side_, mapFrame_}) Attach(control);
    if (!ai) {
        for (XWin* control : std::initializer_list<XWin*>{changeSide_, chessFrame_, chessClock_, unitsLabel_})
            Attach(control);
    }
    for (XWin* control : std::initializer_list<XWin*>{revenueLabel_, densityLabel_, ingameLabel_}) Attach(control);
    if (!ai) {
        for (XWin* control : std::initializer_list<XWin*>{units_, ratingFrame_, rating_}) Attach(control);
    }
    for (XWin* control : std::initializer_list<XWin*>{revenue_, density_, ingame_, scenarios_}) Attach(control);

    // constructed_ is still false here, so UpdateUnitSetChoice stores nothing while the page is
    // being built.
    SelectScenario(std::string(DefaultScenarioName()) + ".scl");
    OnChessClockToggled();
    // During construction virtual calls stop at this class: a derived page's SetSize or
    // OnScreenResize does not run here, so that page has to lay out its own controls afterwards.
    SetSize(width, height);
    constructed_ = true;
}

XBaseSendChallengeDialog::~XBaseSendChallengeDialog() = default;

void XBaseSendChallengeDialog::Destroy() {
    // The map preview is replaced with the scenario and therefore kept out of owned_ until now.
    if (mapIcon_) owned_.push_back(mapIcon_);
    mapIcon_ = nullptr;
    std::vector<XWin*> owned;
    // Emptying the member first means a repeated call finds no controls to destroy twice.
    owned.swap(owned_);
    for (XWin* control : owned) RemoveAndDestroy(control);
    XMultiplayerBgWin::Destroy();
}

XSelectCtrl* XBaseSendChallengeDialog::MakeList(int32_t rows) {
    return new XSelectCtrl(kListWidth, kListSkin, false, rows);
}

XTextCtrl* XBaseSendChallengeDialog::MakeLabel(const char* key) {
    return new XTextCtrl(GetText(key), kOptionLabelColour, gUIFonts[kSystemFont13], 0);
}

void XBaseSendChallengeDialog::FillLists() {
    if (units_) {
        for (int32_t value : kUnitSets) {
            const std::wstring tip = KeyText("units_set_tt_%02d", value);
            units_->AddItem(KeyText("units_set_%02d", value), value, tip.c_str());
        }
    }
    for (int32_t value : kRevenueRounds) revenue_->AddItem(KeyText("revenue_%02d", value), value, nullptr);
    for (int32_t value : kDensities) density_->AddItem(KeyText("density_0%d", value), value, nullptr);
    if (limitPerPlayer_) {
        for (int32_t value : kWeeks) limitPerPlayer_->AddItem(KeyText("limit_per_player_%d", value), value, nullptr);
    }
    if (turnLimit_) {
        for (int32_t value : kTurnDays) turnLimit_->AddItem(KeyText("turn_limit_%02d", value), value, nullptr);
    }
    for (int32_t value : kIngameMinutes) ingame_->AddItem(KeyText("ingame_limit_%02d", value), value, nullptr);
    // The entry without a limit has an id like the timed ones, so it is stored and selected in the
    // same way.
    ingame_->AddItem(GetText("ingame_limit_infinite"), kIngameNoLimitMinutes, nullptr);
}

void XBaseSendChallengeDialog::Attach(XWin* control) {
    // Attaching an attached control does nothing, so callers need not track the state; the
    // control's parent pointer is the record of it.
    if (control && !IsAttached(control)) AddChild(control, true);
}

void XBaseSendChallengeDialog::Detach(XWin* control) {
    if (control && IsAttached(control)) control->RemoveFromParent();
}

bool XBaseSendChallengeDialog::IsAttached(const XWin* control) const {
    return control && control->parent == this;
}

void XBaseSendChallengeDialog::NotifySettingsChanged() {
    // Calls a copy, so a handler that replaces settingsChanged_ does not destroy the callback that
    // is running.
    const XCallback<> callback = settingsChanged_;
    callback();
}

int XBaseSendChallengeDialog::OnChangeSideClicked() {
    const int32_t side = side_->GetSide();
    // Goes from first to second to random and back to first; a value outside these three also
    // becomes first.
    side_->SetSide(side == kSideFirst ? kSideSecond : side == kSideSecond ? kSideRandom : kSideFirst);
    OnScreenResize();
    return 1;
}

// Swaps the turn limit and the weeks per player, of which one pair is attached at a time. The
// in-game list, which stands above them in the same column, is taken out and attached again after
// them, then put back in its place. The callback is notified even when the checkbox did not
// change.
int XBaseSendChallengeDialog::OnChessClockToggled() {
    if (pageKind_ == kChallengePageAI || !chessClock_) return 0;
    const XPoint ingameAt{ingame_->rect.left, ingame_->rect.top};
    Detach(ingame_);
    if (chessClock_->checked) {
        Detach(turnLimitLabel_);
        Detach(turnLimit_);
        // Read before Attach, which would make it false every time. One week is preselected only
        // when the list newly appears; a repeated call keeps the player's choice.
        const bool added = !IsAttached(limitPerPlayer_);
        Attach(limitPerPlayerLabel_);
        Attach(limitPerPlayer_);
        if (added) limitPerPlayer_->SelectByText(GetText("limit_per_player_1"));
    } else {
        Detach(limitPerPlayerLabel_);
        Detach(limitPerPlayer_);
        Attach(turnLimitLabel_);
        Attach(turnLimit_);
    }
    Attach(ingame_);
    ingame_->MoveTo(ingameAt.x, ingameAt.y);
    OnScreenResize();
    NotifySettingsChanged();
    return 0;
}

int XBaseSendChallengeDialog::OnScenarioSelected(XCtrlItem* item) {
    auto* scenario = dynamic_cast<XScenarioItem2*>(item);
    // Selecting the current scenario again must not reload its options over what the lists show.
    if (!scenario || scenario->GetFileName() == currentScenario_) return 0;
    LoadScenarioSettings(scenario->GetFileName());
    ShowMapIcon(scenario->GetFileName());
    // Has to follow ShowMapIcon, which sets currentScenario_; earlier, the options just loaded
    // would be stored under the previous scenario.
    if (pageKind_ == kChallengePageAI) UpdateUnitSetChoice();
    NotifySettingsChanged();
    return 1;
}

void XBaseSendChallengeDialog::UpdateUnitSetChoice() {
    if (!constructed_) return;
    if (pageKind_ != kChallengePageAI) {
        if (rating_) rating_->Enable();
        if (units_) {
            units_->Enable();
            // A units set that is not offered falls back to the default; other choices stay.
            if (Value(units_, kUnitSetDefault) == kUnitSetNotOffered) units_->SelectById(kUnitSetDefault);
        }
    }
    StoreScenarioSettings();
}

// Reads the scenario's info under its name up to the first dot. The result is 0 when the info
// cannot be read, and LoadScenarioSettings passes that on as the map size.
int32_t XBaseSendChallengeDialog::MapSizeOf(const std::string& fileName) const {
    XLuaScriptParser parser(0);
    char path[600];
    const std::string cut = fileName.substr(0, fileName.find('.'));
    if (!GetScenarioInfo(parser, cut.c_str(), path, sizeof path)) return 0;
    return parser.GetMapSize();
}

void XBaseSendChallengeDialog::LoadScenarioSettings(const std::string& fileName) {
    if (!ingame_ || !density_ || !revenue_) return;
    const XScenarioOptionValues values = LoadScenarioOptionValues(fileName, MapSizeOf(fileName));
    SelectValue(turnLimit_, values.turnLimitDays);
    // With turnLimitOnly set, the other lists keep their present selection.
    if (values.turnLimitOnly) return;
    SelectValue(ingame_, values.ingameMinutes);
    SelectValue(density_, values.alliesDensity);
    SelectValue(revenue_, values.revenueRounds);
    SelectValue(limitPerPlayer_, values.weeksPerPlayer);
}

// Collects the lists' values for currentScenario_. kNoOptionList stands both for a list the page
// lacks and for one with nothing selected.
void XBaseSendChallengeDialog::StoreScenarioSettings() {
    XScenarioOptionValues values;
    values.alliesDensity = density_ ? Value(density_, kNoOptionList) : kNoOptionList;
    values.turnLimitDays = turnLimit_ ? Value(turnLimit_, kNoOptionList) : kNoOptionList;
    values.ingameMinutes = ingame_ ? Value(ingame_, kNoOptionList) : kNoOptionList;
    values.revenueRounds = revenue_ ? Value(revenue_, kNoOptionList) : kNoOptionList;
    values.weeksPerPlayer = limitPerPlayer_ ? Value(limitPerPlayer_, kNoOptionList) : kNoOptionList;
    StoreScenarioOptionValues(currentScenario_, values, pageKind_ == kChallengePageAI);
}

void XBaseSendChallengeDialog::ShowMapIcon(const std::string& fileName) {
    DropChild(mapIcon_);
    // Set before the icon is made, so a scenario without an icon still becomes the current one and
    // its options are stored under its own name.
    currentScenario_ = fileName;
    XSmallMapIcon* icon = MakeNetMapIcon(fileName.c_str());
    if (!icon) return;
    // The preview fills the frame inside its inset on both sides: 146 - 2 * 9 = 128.
    mapIcon_ = new XChallengeMapPreview(icon, kMapFrameSize - 2 * kMapInset);
    AddChild(mapIcon_, true);
    mapIcon_->MoveTo(mapFrame_->rect.left + kMapInset, mapFrame_->rect.top + kMapInset);
}

bool XBaseSendChallengeDialog::SelectScenario(const std::string& fileName) {
    return scenarios_ && scenarios_->SelectByName(fileName.c_str());
}

void XBaseSendChallengeDialog::SetSide(int32_t side) {
    side_->SetSide(side);
    OnScreenResize();
}

int32_t XBaseSendChallengeDialog::GetSide() const {
    return side_ ? side_->GetSide() : kSideRandom;
}

XScenarioItem2* XBaseSendChallengeDialog::GetSelectedScenario() const {
    if (!scenarios_ || scenarios_->selection.empty()) return nullptr;
    // Gives null too when the first selected item is not an XScenarioItem2.
    return dynamic_cast<XScenarioItem2*>(scenarios_->selection.front());
}

// Reads the page into plain values, with fallbacks for lists that are missing or have nothing
// selected. The AI page thus reports a turn limit of 7, the default units set and no chess clock.
XChallengeControls XBaseSendChallengeDialog::ReadControls() const {
    XChallengeControls c;
    c.kind = pageKind_;
    if (const XScenarioItem2* item = GetSelectedScenario()) c.scenarioFile = item->GetFileName();
    c.chessClock = pageKind_ != kChallengePageAI && chessClock_ && chessClock_->checked;
    c.turnLimitDays = Value(turnLimit_, 7);
    // A missing list gives 0, a list without a selection 1.
    c.weeksPerPlayer = limitPerPlayer_ ? Value(limitPerPlayer_, 1) : 0;
    c.ingameMinutes = Value(ingame_, 15);
    c.revenueRounds = Value(revenue_, 10);
    c.alliesDensity = Value(density_, 1);
    c.unitSet = Value(units_, kUnitSetDefault);
    c.side = GetSide();
    c.qa = GetSettingInt("misc", "QA", 0) != 0;
    c.aiExtendedSet = GetSettingInt("Misc", "AIPlayExtendedSet", 0) != 0;
    return c;
}

bool XBaseSendChallengeDialog::ReadOptions(XChallengeOptions& options) const {
    options = ReadChallengeOptions(ReadControls());
    // The options are filled in either way; the result tells whether the page has the full set of
    // controls, which is false on the AI page.
    return scenarios_ && turnLimit_ && density_ && ingame_ && revenue_ && units_ && chessClock_ && limitPerPlayer_;
}

// The leading :: in the call picks the free function; without it the name would find this
// one-argument member and not compile.
bool XBaseSendChallengeDialog::ReadSettingsInto(XChallengeRecord& record) const {
    ::ReadSettingsInto(ReadControls(), record);
    return true;
}

void XBaseSendChallengeDialog::ShowRecord(const XChallengeRecord& record) {
    // The scenario comes first: selecting a new one loads its stored options, which the record's
    // own values must then replace.
    SelectScenario(record.Scenario() + ".scl");
    if (turnLimit_ && IsAttached(turnLimit_) && pageKind_ != kChallengePageAI)
        turnLimit_->SelectById(record.turnLimit.day);
    SelectValue(density_, record.alliesDensity);
    // The record's limit is divided by 60 to match the list's ids: 900 selects 15.
    SelectValue(ingame_, record.ingameLimit / 60);
    SelectValue(revenue_, record.revenueRounds);
    if (units_) units_->SelectById(static_cast<int32_t>(record.kindFlags & kChallengeUnitSetMask));
    // Both sides are reduced to bool, so only a real difference toggles. Setting checked does not
    // swap the limit lists, hence the direct call of the handler.
    if (chessClock_ && (chessClock_->checked != 0) != ((record.kindFlags & kChallengeChessClock) != 0)) {
        chessClock_->checked = (record.kindFlags & kChallengeChessClock) ? 1 : 0;
        OnChessClockToggled();
    }
    // A sideOption of 1 shows random. Otherwise kSideFirst remains only when Alias2 alone is the
    // player's own alias; own as Alias1, or in neither place, shows kSideSecond.
    int32_t side = kSideFirst;
    if (record.sideOption == 1) side = kSideRandom;
    else if (IsOwnAlias(record.Alias1()) || !IsOwnAlias(record.Alias2())) side = kSideSecond;
    SetSide(side);
}

void XBaseSendChallengeDialog::SetSize(int32_t width, int32_t height) {
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    OnScreenResize();
}

void XBaseSendChallengeDialog::Tick() {
    // Stores on every tick, so a changed option is kept without a handler of its own.
    // currentScenario_ must therefore match what the lists show whenever a tick can come.
    StoreScenarioSettings();
    XMultiplayerBgWin::Tick();
}

// Places the controls from the top down, each from the edges of those already placed: map,
// scenarios, density, revenue, units, then the right column. Moving a step up would use old
// positions.
int XBaseSendChallengeDialog::OnScreenResize() {
    const bool ai = pageKind_ == kChallengePageAI;
    // A height of 661 leaves 145, which is 5 rows of 29. A page lower than 516 still gets one row.
    const int32_t rows = std::max(1, (GetHeight() - kPageHeightBesideScenarios) / kScenarioRowHeight);
    scenarios_->SetSize(scenarios_->GetWidth(), rows * kScenarioRowHeight);
    const int32_t mapX = rect.right - kMapFromRight;
    const int32_t mapY = rect.top + kMapTop;
    mapFrame_->MoveTo(mapX, mapY);
    if (mapIcon_) mapIcon_->MoveTo(mapX + kMapInset, mapY + kMapInset);
    side_->MoveTo(mapFrame_->rect.right, mapY);
    scenarios_->MoveTo(mapX, mapFrame_->rect.bottom + kOptionGap);
    if (changeSide_) changeSide_->MoveTo(mapFrame_->rect.right + 15, mapFrame_->rect.bottom - changeSide_->GetHeight());

    const int32_t left = scenarios_->rect.left;
    densityLabel_->MoveTo(left, scenarios_->rect.bottom + 20);
    density_->MoveTo(left, densityLabel_->rect.bottom + kOptionGap);
    // The next row is measured from the height of the list's field, not from the bottom of the
    // list's own rectangle.
    revenueLabel_->MoveTo(left, density_->rect.top + density_->Field()->GetHeight() + kOptionGap);
    revenue_->MoveTo(left, revenueLabel_->rect.bottom + kOptionGap);
    const int32_t revenueBottom = revenue_->rect.top + revenue_->Field()->GetHeight();
    if (!ai) {
        unitsLabel_->MoveTo(left, revenueBottom + kOptionGap);
        units_->MoveTo(left, unitsLabel_->rect.bottom + kOptionGap);
    }
    // Leaves room for the field and its arrow up to the page's right edge.
    const int32_t rightX = rect.right - ingame_->Field()->GetWidth() - XSelectCtrl::kArrowRoom;
    ingameLabel_->MoveTo(rightX, densityLabel_->rect.top);
    ingame_->MoveTo(rightX, density_->rect.top);
    if (!ai) {
        chessFrame_->MoveTo(rightX - 5, revenue_->rect.top - 5);
        chessClock_->MoveTo(rightX, revenue_->rect.top - 4);
        // Both limit pairs get the same place, as only one of them is attached; the detached pair
        // is already in position when it is swapped in.
        for (XTextCtrl* label : {turnLimitLabel_, limitPerPlayerLabel_}) label->MoveTo(rightX, unitsLabel_->rect.top);
        for (XSelectCtrl* list : {turnLimit_, limitPerPlayer_}) list->MoveTo(rightX, units_->rect.top);
        const int32_t unitsBottom = units_->rect.top + units_->Field()->GetHeight();
        ratingFrame_->MoveTo(chessFrame_->rect.left, unitsBottom + 31);
        rating_->MoveTo(ratingFrame_->rect.left + 5, unitsBottom + 36);
    }
    if (caption_) {
        caption_->SetSize(GetWidth() - 10, 50);
        caption_->MoveTo(rect.left + 5, rect.top);
    }
    return 0;
}
