/*
 * Presents the engine's video settings as choice groups, a list of screen sizes and a gamma
 * slider, and applies them on request. The constructor builds the controls and ShowStoredValues
 * sets them from the running engine, or from defaults without one. Nothing but gamma takes effect
 * while the player chooses: Apply has ChosenRecord merge the controls into a copy of the engine's
 * record and passes that to setVideoMode in one call. Tree shadows go to the settings instead, and
 * the refresh rate has its own modal dialog.
 */
#include "frontend/options/graphics_settings_dialog.h"

#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "core/engine/engine.h"
#include "frontend/options/gamma_slider.h"
#include "frontend/options/option_values.h"
#include "frontend/options/preferences_link.h"
#include "frontend/options/refresh_rate_dialog.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/simple_check_box.h"
#include "ui/controls/buttons/simple_select_box.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/dialogs/message_box.h"
#include "ui/controls/dialogs/std_dialog.h"
#include "ui/controls/menus/select_ctrl.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/focus.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"
#include "ui/looks/wait_cursor.h"
#include "ui/window_tree.h"

namespace {

constexpr uint32_t kGraphicsEscape = 27;
constexpr int32_t kModesComboWidth = 164;
constexpr int32_t kModesComboRows = 8;
constexpr int32_t kModesComboSkin = 8;
constexpr int32_t kGraphicsBoxSound = 714;
constexpr uint32_t kModeLabelColor = 0xFFD4D5F5;

// The engine's record, or the defaults while there is no engine.
const enEngineSettings& EngineRecord() {
    static const enEngineSettings defaults;
    return gEngine ? gEngine->settings : defaults;
}

}  // namespace

// Stores the box under its group number, which is how AddOption, ShowGroupChoice and GroupValue
// find it later; a group must therefore be added before its options.
XSimpleSelectBox* XGraphicsSettingsDialog::AddGroup(int32_t group, const char* captionKey, int32_t x, int32_t y) {
    auto* box = new XSimpleSelectBox(GetText(captionKey), false);
    AddChild(box, false);
    box->MoveToInParent(x, y);
    groups_[group] = box;
    return box;
}

// The value is what GroupValue returns when this option is checked, whereas ShowGroupChoice works
// with the option's position. The two often differ, as in groups that list 1 before 0.
void XGraphicsSettingsDialog::AddOption(int32_t group, const char* captionKey, int32_t value) {
    groups_[group]->AddOption(GetText(captionKey), value, false, kOptionColor, kCheckedOptionColor);
}

XGraphicsSettingsDialog::XGraphicsSettingsDialog() {
    result = 0;
    cancelKey = 0;
    SetName("Graphics Settings Dialog");
    SetSize(kWidth, kHeight);
    background_ = new XTiledWin(kWidth, kSkinHeight, 1);
    AddChild(background_, false);
    background_->SetSize(kWidth, kSkinHeight);
    background_->MoveToInParent(0, 0);

    const enEngineSettings& s = EngineRecord();
    AddGroup(kFullScreen, "g_001", 50, 37);
    AddOption(kFullScreen, "g_002", 1);
    AddOption(kFullScreen, "g_003", 0);

    modesLabel_ = new XTextCtrl(GetText("g_004"), kModeLabelColor, gUIFonts[kSystemFont13], -1);
    // Ours as well as the tree's: the combo recolours its caption when it loses the focus, which
    // closing the dialog may take from it after the tree let go of the caption.
    modesLabel_->AddRef();
    AddChild(modesLabel_, false);
    modesLabel_->MoveToInParent(50, 110);
    modes_ = new XSelectCtrl(kModesComboWidth, kModesComboSkin, false, kModesComboRows);
    AddChild(modes_, false);
    modes_->MoveToInParent(35, 130);
    modes_->SetLabel(modesLabel_);
    // Without an engine the list of modes stays empty, and only what OfferedDisplayModes makes of
    // it is offered.
    std::vector<plat::DisplayMode> all;
    if (gEngine) gEngine->enumModes(all);
    XPreferencesLink* link = GetPreferencesLink();
    // The link may not be registered, in which case the launch counts as an ordinary one.
    offered_ = OfferedDisplayModes(all, link && link->IsClanWarLaunch());
    for (size_t i = 0; i < offered_.size(); ++i)
        modes_->AddItem(DisplayModeText(offered_[i].width, offered_[i].height), static_cast<int32_t>(i), nullptr);

    gamma_ = new XGammaSlider(GetText("g_063"), GammaSliderValue(s.gamma));
    // The extra reference keeps the slider valid for the destructor even when the window tree has
    // already let go of it.
    gamma_->AddRef();  // destroyed with the dialog
    AddChild(gamma_, false);
    gamma_->MoveToInParent(10, 305);

    AddGroup(kTextures, "g_017", 215, 37);
    AddOption(kTextures, "g_018", 1);
    AddOption(kTextures, "g_019", 2);
    AddOption(kTextures, "g_020", 4);

    AddGroup(kParticles, "g_021", 215, 120);
    const char* particleKeys[] = {"g_022", "g_023", "g_024", "g_025"};
    // Captions and cap values are paired by index, so both arrays must have the same order and
    // kParticleCapOptions at least four entries.
    for (size_t i = 0; i < std::size(particleKeys); ++i) AddOption(kParticles, particleKeys[i], kParticleCapOptions[i]);

    AddGroup(kVSync, "g_041", 215, 230);
    AddOption(kVSync, "g_042", 1);
    AddOption(kVSync, "g_043", 0);

    AddGroup(kCursor, "g_065", 215, 290);
    AddOption(kCursor, "g_067", 1);
    AddOption(kCursor, "g_068", 0);

    AddGroup(kShadows, "g_005", 350, 37);
    const char* shadowKeys[] = {"g_006", "g_007", "g_008", "g_009", "g_010"};
    // Here position and value are the same, 0 to 4; ChosenRecord relies on 4 being the last
    // option.
    for (int32_t i = 0; i < 5; ++i) AddOption(kShadows, shadowKeys[i], i);

    AddGroup(kTreeShadows, "opt_tree_shadow", 350, 150);
    AddOption(kTreeShadows, "opt_on", 1);
    AddOption(kTreeShadows, "opt_off", 0);

    AddGroup(kCamera, "g_011", 350, 205);
    AddOption(kCamera, "g_012", 0);
    AddOption(kCamera, "g_013", 1);

    AddGroup(kHitPoints, "g_014", 350, 265);
    AddOption(kHitPoints, "g_015", 0);
    AddOption(kHitPoints, "g_016", 1);

    AddGroup(kWater, "g_060", 350, 325);
    AddOption(kWater, "g_061", 1);
    AddOption(kWater, "g_062", 0);
    // Comes after the last group, since it sets all of them as well as the size field and the
    // gamma slider, and it needs offered_ to be filled.
    ShowStoredValues();

    buttons_ = new XButtonsBlock(3);
    buttons_->AddButton(GetText("refresh_rate"), XCallback<>(&XGraphicsSettingsDialog::RunRefreshRate, this));
    buttons_->AddButton(GetText("opt_back"), XCallback<>(&XGraphicsSettingsDialog::Back, this));
    buttons_->AddButton(GetText("opt_apply"), XCallback<>(&XGraphicsSettingsDialog::Apply, this));
    AddChild(buttons_, false);
    buttons_->OnScreenResize();
    buttons_->MoveToInParent((kWidth - buttons_->GetWidth()) / 2, kButtonsY);
    OnScreenResize();
}

void XGraphicsSettingsDialog::ShowGroupChoice(int32_t group, int32_t index) {
    // As a new group shows it: an index out of its options leaves the first option checked.
    groups_[group]->CheckIndex(0);
    groups_[group]->CheckIndex(index);
}

void XGraphicsSettingsDialog::ShowStoredValues() {
    const enEngineSettings& s = EngineRecord();
    // Asks the engine for its actual state rather than the record; the record decides only when
    // there is no engine. Full screen is the first option, hence index 0.
    const bool fullScreen = gEngine ? gEngine->isFullScreen() : s.fullScreen;
    ShowGroupChoice(kFullScreen, fullScreen ? 0 : 1);

    const plat::DisplayMode current =
        gEngine ? gEngine->currentMode() : plat::DisplayMode{s.width, s.height, s.refreshRate};
    const int32_t currentIndex = CurrentDisplayModeIndex(offered_, current);
    // A negative index means that no offered mode matches the current one.
    if (currentIndex >= 0) {
        const plat::DisplayMode& mode = offered_[static_cast<size_t>(currentIndex)];
        modes_->SelectByText(DisplayModeText(mode.width, mode.height));
        modes_->SetText(DisplayModeText(mode.width, mode.height), nullptr);
    } else {
        // No offered size is the current one: the field names none, and Apply keeps the size.
        modes_->SetText(std::wstring(), nullptr);
    }

    // ShowValue rather than SetValue, so that the next draw doesn't send the stored gamma back to
    // the engine as a change.
    gamma_->ShowValue(GammaSliderValue(s.gamma));
    ShowGroupChoice(kTextures, TexturesResolutionIndex(s.texturesResolution));
    ShowGroupChoice(kParticles, ParticleCapIndex(s.psCap));
    // Groups that list 1 first need the index turned round: vSync 0 is the second option, index 1.
    ShowGroupChoice(kVSync, s.vSync == 0 ? 1 : 0);
    ShowGroupChoice(kCursor, s.softwareCursor != 0 ? 0 : 1);
    ShowGroupChoice(kShadows, ShadowsLevelIndex(s.shadowsLevel));
    ShowGroupChoice(kTreeShadows, GetSettingBool("Graphix", "treesShadows", false) ? 0 : 1);
    // The camera group lists 0 first and that option stands for the fixed camera, so a set flag
    // gives index 0; ChosenRecord reverses this with its test for 0.
    ShowGroupChoice(kCamera, s.fixedCamera != 0 ? 0 : 1);
    ShowGroupChoice(kHitPoints, s.hitPointsByNumbers != 0 ? 1 : 0);
    ShowGroupChoice(kWater, s.waterShading != 0 ? 0 : 1);
}

XGraphicsSettingsDialog::~XGraphicsSettingsDialog() {
    if (modesLabel_) modesLabel_->Release();
    if (gamma_) {
        // The slider is taken down as a window first and its reference dropped last, because the
        // release may free it.
        gamma_->Destroy();
        gamma_->Release();
    }
}

int32_t XGraphicsSettingsDialog::GroupValue(int32_t group) const {
    const XSimpleCheckBox* checked = groups_[group]->GetChecked();
    // Falls back to 0 when no option is checked, so ChosenRecord always has a number to store.
    return checked ? checked->value : 0;
}

int XGraphicsSettingsDialog::OnShow() {
    LogDebug("graphics options shown");
    SetFocus(groups_[kFullScreen]);
    return XDialog::OnShow();
}

int XGraphicsSettingsDialog::OnSetFocus() {
    SetFocus(groups_[kFullScreen]);
    XWin::OnSetFocus();
    return 0;
}

int XGraphicsSettingsDialog::OnChar(uint32_t character) {
    if (character == kGraphicsEscape) return Back();
    return XDialog::OnChar(character);
}

int XGraphicsSettingsDialog::OnScreenResize() {
    const XScreenSize screen = GetScreenSize();
    MoveTo((screen.width - kWidth) / 2, (screen.height - kHeight) / 2);
    return 0;
}

void XGraphicsSettingsDialog::Draw() {
    buttons_->PlaceConnector();
    XWin::Draw();
}

int XGraphicsSettingsDialog::Back() {
    LogDebug("graphics options left");
    Close(1);
    return 0;
}

int XGraphicsSettingsDialog::RunRefreshRate() {
    // Holds a reference to this dialog while the modal one runs, so that it outlives whatever
    // happens in the meantime.
    XWinRef self(this);
    // Passes the rate in use now, which need not be the one in the record.
    const int32_t rate = gEngine ? gEngine->currentMode().refreshRate : EngineRecord().refreshRate;
    auto* dialog = new XRefreshRateDialog(rate);
    dialog->DoModal(true);
    return 0;
}

enEngineSettings XGraphicsSettingsDialog::ChosenRecord() const {
    // Fields without a control here, the refresh rate among them, keep the engine's current
    // values.
    enEngineSettings copy = EngineRecord();
    copy.fullScreen = GroupValue(kFullScreen) != 0;
    int32_t width = copy.width;
    int32_t height = copy.height;
    // A text that is no size (none was offered) keeps the current one.
    std::wstring modeText;
    if (modes_->Field()) modes_->Field()->GetText(modeText);
    // Width and height are parsed into locals and copied only on success, so a text that doesn't
    // parse leaves the record's size alone.
    if (ParseDisplayModeText(modeText, &width, &height)) {
        copy.width = width;
        copy.height = height;
    }
    copy.shadowsLevel = GroupValue(kShadows);
    // Level 4 is the one choice that switches shadow drawing off; levels 0 to 3 keep it on.
    copy.drawShadows = copy.shadowsLevel == 4 ? 0 : 1;
    copy.waterShading = GroupValue(kWater);
    copy.vSync = GroupValue(kVSync);
    copy.texturesResolution = GroupValue(kTextures);
    copy.softwareCursor = GroupValue(kCursor);
    // One choice drives two fields of the record, which thus stay equal.
    copy.hitPointsByNumbers = copy.threeDHitPoints = GroupValue(kHitPoints) != 0 ? 1 : 0;
    copy.fixedCamera = GroupValue(kCamera) == 0 ? 1 : 0;
    // The options hold hundredths, so a checked value of 50 would be stored as 0.5;
    // ParticleCapIndex has to turn the stored fraction back into a position.
    copy.psCap = static_cast<float>(GroupValue(kParticles)) / 100.0f;
    return copy;
}

int XGraphicsSettingsDialog::Apply() {
    XWinRef self(this);
    // The choices are read before any message appears, so what is applied is what the controls
    // showed when the button was pressed.
    const enEngineSettings copy = ChosenRecord();
    const bool treeShadows = GroupValue(kTreeShadows) != 0;
    if (treeShadows != EngineRecord().treesShadows) {
        // The running engine keeps its trees as they are: the choice waits for the next start.
        ShowTipDialog(1, GetText("opt_rest_app").c_str(), nullptr);
        SetSettingInt("Graphix", "treesShadows", treeShadows ? 1 : 0);
    }

    // Makes a wait cursor only if none is up, and later destroys only its own, leaving one that
    // somebody else put up in place.
    XWaitCursor* cursor = gWaitCursor ? nullptr : new XWaitCursor();
    auto* notice = new XMessageBox(GetText("g_033"), 0, nullptr, kGraphicsBoxSound);
    AddChild(notice, false);
    // Draws one frame by hand, because the notice would otherwise not be seen before the mode
    // change holds up the program. It can leave the tree straight afterwards, as the frame is
    // already drawn.
    if (gEngine) gEngine->renderFrame();
    notice->RemoveFromParent();
    // The whole record goes over in one call, so size, full screen and the other choices change
    // together.
    if (gEngine) gEngine->setVideoMode(copy);
    if (cursor) cursor->Destroy();
    LogDebug("graphics options applied");
    return 0;
}
