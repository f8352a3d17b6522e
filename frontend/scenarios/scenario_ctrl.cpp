/*
 * Runs a scenario selection panel: a list, a preview, a description, side and level choosers and a
 * row of buttons, with the kind deciding which of them exist. Selecting a row is the central step:
 * OnScenarioSelected loads the script and refreshes everything that depends on it. The deathmatch
 * dialog is built ahead from the selected scenario and dropped whenever the scenario or level
 * changes; its answer comes back through OnDeathMatchOptions into density_ and revenueTurns_. In
 * both fields -1 means that no choice has been made.
 */
#include "frontend/scenarios/scenario_ctrl.h"

#include <memory>

#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "core/files/file_system.h"
#include "core/render/complex_sprite.h"
#include "frontend/scenarios/death_match_options.h"
#include "frontend/scenarios/scenario_catalogue.h"
#include "frontend/scenarios/scenario_item.h"
#include "frontend/scenarios/scenario_list.h"
#include "frontend/scenarios/tolv_ai_level.h"
#include "frontend/scenarios/tolv_list_win.h"
#include "frontend/scenarios/tolv_race_logo_ctrl.h"
#include "script/scenario/lua_script_parser.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/lists/multi_line_ctrl.h"
#include "ui/controls/lists/scroll_bar.h"
#include "ui/controls/text/markup_text.h"
#include "ui/drop_child.h"
#include "ui/focus.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/ui_fonts.h"

namespace {

constexpr int32_t kSideChangeWidth = 112;
constexpr int32_t kButtonsTop = 538;

// Nulling the pointer lets the same sprite field be released again or refilled later without a
// double release.
void ReleasePanelSprite(enComplexSprite*& sprite) {
    if (sprite) sprite->Release();
    sprite = nullptr;
}

bool KindHasBit(int32_t kind, int32_t bits) {
    return (kind & bits) != 0;
}

}  // namespace

std::string JoinScenarioPath(const std::string& folder, const std::string& name) {
    // "maps" and "a.scl" give "maps/a.scl", while "maps/" gets no second separator and an empty
    // folder leaves the name alone.
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + name;
    return folder + "/" + name;
}

std::string ScenarioPicturePath(const std::string& folder, const std::string& picture) {
    if (picture.empty()) return {};
    // The name comes from the scenario script, so anything but a bare name is refused before it
    // can lead out of the scenario's folder.
    if (!enFileSystemManager::IsPlainName(picture) || picture.find("..") != std::string::npos) {
        LogWarning("Scenario picture refused (not a plain file name): %s", picture.c_str());
        return {};
    }
    return JoinScenarioPath(folder, picture);
}

// The buttons, choosers and description are created before the list because the list's selection
// callback uses them.
XScenarioCtrl::XScenarioCtrl(int32_t kind) : kind_(kind) {
    frame_ = LoadSprite(kFrameName);
    buttons_ = new XButtonsBlock(0);
    AddChild(buttons_, false);

    // Kind 32 gets no side or level chooser, so sideChooser_, sideChange_ and levelChooser_ stay
    // null and later code must test for that.
    if (kind == 32) {
        buttons_->MoveToInParent(395, 410);
    } else {
        const int32_t x = kind == 4 ? 425 : (KindHasBit(kind, 512 | 1024) ? 395 : 475);
        buttons_->MoveToInParent(x, kButtonsTop);
        sideChooser_ = new XTolvRaceLogoCtrl(false);
        // Children added with true are the ones the destructor drops by hand; sideChange_ also
        // relies on this to leave the panel and return.
        AddChild(sideChooser_, true);
        sideChooser_->MoveToInParent(kSideChooserPlace.x, kSideChooserPlace.y);
        // Kind 512 shows the side badge but offers no button to change it.
        if (kind != 512) {
            sideChange_ = new XTiledLocalCtrlItem(GetText("ca_change"), kSideChangeWidth, 33, 5, 0);
            sideChange_->SetClickHandler(XCallback<>(&XScenarioCtrl::OnChangeSide, this));
            AddChild(sideChange_, true);
            sideChange_->MoveToInParent(kSideChangePlace.x, kSideChangePlace.y);
        }
        // Kinds 1, 512 and 1024 have no level chooser; kind 4 has one, but without the two
        // connector sprites.
        if (!KindHasBit(kind, 1 | 512 | 1024)) {
            if (kind != 4) {
                rightConnector_ = LoadSprite(kRightConnectorName);
                upperConnector_ = LoadSprite(kUpperConnectorName);
            }
            levelChooser_ = new XTolvAILevel(XCallback<int32_t>(&XScenarioCtrl::OnLevelChanged, this), kind == 4);
            AddChild(levelChooser_, false);
            levelChooser_->MoveToInParent(kLevelChooserPlace.x, kLevelChooserPlace.y);
        }
    }
    NewDescription(L"");
    SetSettingInt("misc", "menu2", 0);

    listWin_ = new XTolvListWin(GetFolder(), XCallback<XCtrlItem*>(&XScenarioCtrl::OnScenarioSelected, this),
                                XCallback<XCtrlItem*>(&XScenarioCtrl::OnScenarioActivated, this), kListHeight, false,
                                false);
    AddChild(listWin_, false);
    listWin_->MoveToInParent(0, 0);
    list_ = listWin_->GetList();

    char remembered[kMaxScenarioName + 1] = {};
    GetSettingString("misc", "scenario", "", remembered, sizeof(remembered));
    // A remembered name that is no longer listed selects nothing; the first row is clicked only
    // when no name was remembered.
    if (remembered[0]) {
        if (list_->SelectByName(remembered)) list_->ScrollToEnd();
    } else if (list_->GetItemCount() > 0) {
        list_->OnItemClicked(list_->GetItem(0));
    }
    // Set after the selection above, because OnScenarioSelected resets both values to -1. The
    // panel therefore starts with density 2 until another row or level is picked.
    density_ = 2;
    revenueTurns_ = -1;
}

XScenarioCtrl::~XScenarioCtrl() {
    DropPreparedOptions();
    // The change button may be out of the window tree at this point, so it is dropped through its
    // member.
    DropChild(sideChange_);
    DropChild(sideChooser_);
    ReleasePanelSprite(frame_);
    ReleasePanelSprite(preview_);
    ReleasePanelSprite(rightConnector_);
    ReleasePanelSprite(upperConnector_);
}

const char* XScenarioCtrl::GetFolder() const {
    return ScenarioFolderOfKind(kind_);
}

std::string XScenarioCtrl::GetScenarioPath() const {
    return JoinScenarioPath(GetFolder(), chosen_);
}

int32_t XScenarioCtrl::GetSide() const {
    // A panel without a chooser reports side 0.
    return sideChooser_ ? sideChooser_->GetSide() : 0;
}

bool XScenarioCtrl::IsSideChangeShown() const {
    // The button object persists while hidden, so being shown is judged by its parent and not by
    // the pointer alone.
    return sideChange_ && sideChange_->parent == this;
}

int XScenarioCtrl::OnShow() {
    SetFocus(list_);
    return XWin::OnShow();
}

void XScenarioCtrl::Tick() {}

// The order sets what covers what: the frame goes over the preview, and the base class draws after
// all the sprites.
void XScenarioCtrl::Draw() {
    DrawSpriteAt(kPreviewPlace.x, kPreviewPlace.y, preview_);
    DrawSpriteAt(kUpperConnectorPlace.x, kUpperConnectorPlace.y, upperConnector_);
    buttons_->PlaceConnector();
    DrawSpriteAt(kRightConnectorPlace.x, kRightConnectorPlace.y, rightConnector_);
    DrawSpriteAt(kFramePlace.x, kFramePlace.y, frame_);
    XWin::Draw();
}

void XScenarioCtrl::SetButtons(XCallback<> start, XCallback<> back) {
    // Keeps a reference to the panel while its buttons are being replaced.
    XWinRef self(this);
    while (buttons_->GetButtonCount() > 0) buttons_->RemoveButton(0);
    // Back comes first and start last; other code finds the start button as the last one, so a new
    // button must go before it.
    buttons_->AddButton(GetText("stddb_back"), std::move(back));
    if (kind_ == 4 || kind_ == 32 || kind_ == 1024)
        buttons_->AddButton(GetText("dm_options"), XCallback<>(&XScenarioCtrl::ShowDeathMatchOptions, this));
    buttons_->AddButton(GetText("ca_start"), std::move(start));
    // Start stays disabled until a scenario is chosen; OnScenarioSelected enables it later.
    if (chosen_.empty()) buttons_->EnableButton(buttons_->GetButtonCount() - 1, false);
    buttons_->OnScreenResize();
    // Turns the block's absolute top back into a panel offset so that centring changes only x: 638
    // on a panel at 100 gives 538.
    const int32_t top = buttons_->rect.top - rect.top;
    buttons_->MoveToInParent(kButtonsCentreX - buttons_->GetWidth() / 2, top);
}

void XScenarioCtrl::NewDescription(const std::wstring& text) {
    // The control is replaced, not emptied, so each description starts with a fresh layout and
    // scroll position.
    if (description_) description_->RemoveFromParent();
    description_ = new XMultiLineCtrl(kDescriptionWidth, kDescriptionHeight, gUIFonts[kSystemFont13], kScrollCompact);
    AddChild(description_, false);
    description_->MoveToInParent(kDescriptionPlace.x, kDescriptionPlace.y);
    if (text.empty()) return;
    // The text is wrapped in a chapter because RenderChapter picks its content by chapter name;
    // both names must match.
    XMarkupText markup(L"[chapter xxx][color 0x60CEF4]" + text + L"[/color][/chapter]", true);
    markup.RenderChapter(L"xxx", *description_);
    description_->Relayout();
}

void XScenarioCtrl::DropPreparedOptions() {
    if (!prepared_) return;
    XDeathMatchOptions* old = prepared_;
    // Cleared before Destroy so that code reached during the destruction sees no prepared dialog.
    prepared_ = nullptr;
    old->Destroy();
}

// The dialog fixes its list of densities when constructed, so a new scenario or level needs a new
// dialog, not an update.
void XScenarioCtrl::PrepareOptions() {
    DropPreparedOptions();
    prepared_ = new XDeathMatchOptions(XCallback<int32_t, int32_t>(&XScenarioCtrl::OnDeathMatchOptions, this));
}

int XScenarioCtrl::OnScenarioSelected(XCtrlItem* row) {
    if (!row) return 0;
    XWinRef self(this);
    ReleasePanelSprite(preview_);
    DropPreparedOptions();
    const char* name = row->GetName();
    chosen_ = std::string(name ? name : "").substr(0, kMaxScenarioName);
    // Removed first and added back below only for a scenario of faction 2, so a failed load leaves
    // it hidden.
    if (IsSideChangeShown()) sideChange_->RemoveFromParent();
    SetSettingString("misc", "scenario", chosen_.c_str());
    LogDebug("scenario chosen: %s", chosen_.c_str());

    const std::string folder = GetFolder();
    auto parser = std::make_unique<XLuaScriptParser>(0);
    if (parser->Load(JoinScenarioPath(folder, chosen_))) {
        const std::string picture = ScenarioPicturePath(folder, parser->properties.Picture);
        if (!picture.empty()) preview_ = LoadSprite(picture);
        // During construction there are no buttons yet; SetButtons later sets the start button's
        // state from chosen_.
        if (buttons_->GetButtonCount() > 0) buttons_->EnableButton(buttons_->GetButtonCount() - 1, true);
        const int32_t faction = parser->GetPlayerFaction();
        // Faction 2 leaves the side to the player and keeps the current badge; any other value
        // fixes the side.
        if (faction == 2) {
            if (sideChange_ && !IsSideChangeShown()) {
                AddChild(sideChange_, true);
                sideChange_->MoveToInParent(kSideChangePlace.x, kSideChangePlace.y);
            }
        } else if (sideChooser_) {
            sideChooser_->SetSide(faction);
        }
        const std::wstring description = parser->GetDescription();
        // The description was taken into a local first, so the parser can go before the controls
        // are rebuilt.
        parser.reset();
        NewDescription(description);
        // Must follow the load, since the dialog reads the ally table that the scenario's script
        // defines.
        PrepareOptions();
    }
    // Choices made for the previous scenario do not carry over, even when the new script fails to
    // load.
    density_ = -1;
    revenueTurns_ = -1;
    return 0;
}

int XScenarioCtrl::OnScenarioActivated(XCtrlItem*) {
    XWinRef self(this);
    // The copy outlives the member if the handler tears the panel down.
    const XCallback<> start = start_;
    start();
    return 0;
}

int XScenarioCtrl::OnLevelChanged(int32_t) {
    // The offered densities depend on the level, so the old dialog is stale; the next showing
    // builds a new one.
    DropPreparedOptions();
    density_ = -1;
    revenueTurns_ = -1;
    return 0;
}

int XScenarioCtrl::ShowDeathMatchOptions() {
    XWinRef self(this);
    // Builds the dialog only if none is ready. It is kept after closing, so reopening it shows the
    // earlier choices.
    if (!prepared_) PrepareOptions();
    XWinRef dialog(prepared_);
    prepared_->DoModal(false);
    return 0;
}

// Reached only when the dialog is confirmed; density is -1 if its box had nothing checked.
int XScenarioCtrl::OnDeathMatchOptions(int32_t density, int32_t revenueTurns) {
    density_ = density;
    revenueTurns_ = revenueTurns;
    return 0;
}

int XScenarioCtrl::OnChangeSide() {
    if (sideChooser_) sideChooser_->ToggleSide();
    return 0;
}
