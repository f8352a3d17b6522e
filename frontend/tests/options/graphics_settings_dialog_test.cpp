// The graphics options: every group's stored -> shown -> written values (hostile ones included),
// the display modes on offer, the size read back from the combo, shadow level 4, tree shadows,
// "Back" and Esc writing nothing while the gamma they do not undo, and the refresh-rate test that
// goes back by itself on the interface clock.
#include "frontend/options/graphics_settings_dialog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/base/user_data/settings.h"
#include "core/engine/engine.h"
#include "frontend/options/gamma_slider.h"
#include "frontend/options/refresh_rate_dialog.h"
#include "frontend/tests/options/clan_war_only_link.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/simple_check_box.h"
#include "ui/controls/buttons/simple_select_box.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/menus/select_ctrl.h"
#include "ui/focus.h"
#include "ui/tests/controls/modal_script.h"

namespace {

// Drives the graphics dialog and the refresh-rate dialog against an engine whose window offers a
// fixed list of modes. Store writes the file and makes the engine load it, so it has to run before
// the dialog is built. Choices are then made by option index, combo text or slider value, and
// checked in ChosenRecord without storing, or in the file and the engine's record after Apply or a
// modal run. Scripted keys, clicks and steps are queued before the call that consumes them, and
// `link` decides whether the launch counts as a clan war.
class GraphicsSettingsTest : public uitest::ModalScriptFixture {
protected:
    void SetUp() override {
        ModalScriptFixture::SetUp();
        SetPreferencesLink(&link);
        // 800 x 600 is listed but never offered, and the two modes 1280 wide differ in height, so
        // that the clan-war case can drop one and keep the other.
        nullWindow->setDisplayModes({{800, 600, 60}, {1024, 768, 60}, {1280, 720, 60}, {1280, 1024, 75}});
    }
    // The link is a member of this fixture, so the program's pointer to it is cleared while it
    // still exists.
    void TearDown() override {
        SetPreferencesLink(nullptr);
        ModalScriptFixture::TearDown();
    }
    // The file as the engine reads it at start.
    void Store(const std::string& text) {
        // The caller's lines land in the same section, so a table row only needs its key and
        // value. FullScreen=0 gives the full-screen cases a known start.
        std::ofstream(GetSettingsPath(), std::ios::binary | std::ios::trunc)
            << "[Graphix]\nAutoDetectSettings=0\nFullScreen=0\n" << text;
        // The cache goes before the engine loads; in the other order the engine could take up
        // values from the previous file.
        ClearSettingsCache();
        gEngine->loadSettings();
    }
    // Comparing raw bytes also catches a rewrite that keeps the values but changes their order or
    // format.
    std::string SettingsBytes() const {
        std::ifstream in(GetSettingsPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Gives the text in the combo's field, which is empty when the engine's size matches no
    // offered mode.
    std::wstring ModeText(const XGraphicsSettingsDialog* dialog) const {
        std::wstring text;
        dialog->GetModes()->Field()->GetText(text);
        return text;
    }
    ClanWarOnlyLink link;
};

TEST_F(GraphicsSettingsTest, Layout) {
    Store("");
    auto* dialog = new XGraphicsSettingsDialog();
    EXPECT_EQ(dialog->GetWidth(), 510);
    EXPECT_EQ(dialog->GetHeight(), 485);
    EXPECT_EQ(dialog->rect.left, (800 - 510) / 2);
    // Places are offsets from the dialog's corner. The option counts also bound the indices used
    // in the other tests: textures has 3, so 0 to 2 can be checked.
    const struct {
        int32_t group;
        int32_t x;
        int32_t y;
        size_t options;
    } places[] = {{XGraphicsSettingsDialog::kFullScreen, 50, 37, 2},   {XGraphicsSettingsDialog::kTextures, 215, 37, 3},
                  {XGraphicsSettingsDialog::kParticles, 215, 120, 4},  {XGraphicsSettingsDialog::kVSync, 215, 230, 2},
                  {XGraphicsSettingsDialog::kCursor, 215, 290, 2},     {XGraphicsSettingsDialog::kShadows, 350, 37, 5},
                  {XGraphicsSettingsDialog::kTreeShadows, 350, 150, 2}, {XGraphicsSettingsDialog::kCamera, 350, 205, 2},
                  {XGraphicsSettingsDialog::kHitPoints, 350, 265, 2},  {XGraphicsSettingsDialog::kWater, 350, 325, 2}};
    for (const auto& p : places) {
        EXPECT_EQ(dialog->GetGroup(p.group)->rect.left - dialog->rect.left, p.x) << p.group;
        EXPECT_EQ(dialog->GetGroup(p.group)->rect.top - dialog->rect.top, p.y) << p.group;
        EXPECT_EQ(dialog->GetGroup(p.group)->Options().size(), p.options) << p.group;
    }
    EXPECT_EQ(dialog->GetModes()->rect.left - dialog->rect.left, 35);
    EXPECT_EQ(dialog->GetModes()->rect.top - dialog->rect.top, 130);
    EXPECT_EQ(dialog->GetGamma()->rect.left - dialog->rect.left, 10);
    EXPECT_EQ(dialog->GetGamma()->rect.top - dialog->rect.top, 305);
    EXPECT_EQ(dialog->GetButtons()->rect.top - dialog->rect.top, 420);
    EXPECT_EQ(dialog->GetButtons()->GetButtonCount(), 3);
    dialog->Destroy();
}

// The record field a group writes, as a whole number (the particle cap in percent).
using RecordField = int32_t (*)(const enEngineSettings&);
// These functions share one signature so that a table row can name the field it checks and a
// single loop can serve all groups.
int32_t TexturesField(const enEngineSettings& s) { return s.texturesResolution; }
// Adding 0.5 before the cut rounds to the nearest percent; a product just under 75 would otherwise
// become 74.
int32_t CapField(const enEngineSettings& s) { return static_cast<int32_t>(s.psCap * 100.0f + 0.5f); }
int32_t VSyncField(const enEngineSettings& s) { return s.vSync; }
int32_t CursorField(const enEngineSettings& s) { return s.softwareCursor; }
int32_t LevelField(const enEngineSettings& s) { return s.shadowsLevel; }
// The shadows group sets this flag as well as the level, so its rows need both readers.
int32_t DrawShadowsField(const enEngineSettings& s) { return s.drawShadows; }
int32_t CameraField(const enEngineSettings& s) { return s.fixedCamera; }
// Packs two flags into one number, tens and units: 11 means both are on and 0 both off, which
// shows that the group switches them together.
int32_t NumbersField(const enEngineSettings& s) { return s.hitPointsByNumbers * 10 + s.threeDHitPoints; }
int32_t WaterField(const enEngineSettings& s) { return s.waterShading; }
int32_t FullScreenField(const enEngineSettings& s) { return s.fullScreen ? 1 : 0; }

TEST_F(GraphicsSettingsTest, StoredShownWritten) {
    // Rows with pick -1 show what an untouched dialog makes of odd input: TexturesResolution=3
    // fits no option, shows option 0 and is written as 1, while ShadowsLevel=7 and -1 both show
    // option 4. An index isn't the stored value either: texture options 0, 1 and 2 write 1, 2 and
    // 4.
    const struct {
        int32_t group;
        const char* stored;
        // In the plain on/off groups option 0 is on and option 1 is off, so vSync=0 shows index 1.
        // Hit points run the other way: HitPointsByNumbers=1 shows index 1.
        int32_t shown;  // index of the checked option
        int32_t pick;   // -1: leave it
        // Level 4 is expected to clear drawShadows and level 3 to set it again, even when the file
        // had it at 0.
        RecordField field;
        int32_t written;
    } table[] = {
        {XGraphicsSettingsDialog::kTextures, "TexturesResolution=2", 1, -1, TexturesField, 2},
        {XGraphicsSettingsDialog::kTextures, "TexturesResolution=3", 0, -1, TexturesField, 1},
        {XGraphicsSettingsDialog::kTextures, "TexturesResolution=1", 0, 2, TexturesField, 4},
        {XGraphicsSettingsDialog::kParticles, "PSCap=0.75", 1, -1, CapField, 75},
        {XGraphicsSettingsDialog::kParticles, "PSCap=0.1", 3, -1, CapField, 10},
        {XGraphicsSettingsDialog::kParticles, "PSCap=nan", 0, -1, CapField, 100},
        {XGraphicsSettingsDialog::kParticles, "PSCap=0.3", 0, 2, CapField, 50},
        {XGraphicsSettingsDialog::kVSync, "vSync=0", 1, -1, VSyncField, 0},
        {XGraphicsSettingsDialog::kVSync, "vSync=0", 1, 0, VSyncField, 1},
        {XGraphicsSettingsDialog::kCursor, "SoftwareCursor=0", 1, -1, CursorField, 0},
        {XGraphicsSettingsDialog::kCursor, "SoftwareCursor=5", 0, -1, CursorField, 1},
        {XGraphicsSettingsDialog::kShadows, "ShadowsLevel=2", 2, -1, LevelField, 2},
        {XGraphicsSettingsDialog::kShadows, "ShadowsLevel=7", 4, -1, LevelField, 4},
        {XGraphicsSettingsDialog::kShadows, "ShadowsLevel=-1", 4, 1, LevelField, 1},
        {XGraphicsSettingsDialog::kShadows, "ShadowsLevel=0", 0, 4, DrawShadowsField, 0},
        {XGraphicsSettingsDialog::kShadows, "ShadowsLevel=4\nDrawShadows=0", 4, 3, DrawShadowsField, 1},
        {XGraphicsSettingsDialog::kCamera, "FixedCamera=1", 0, -1, CameraField, 1},
        {XGraphicsSettingsDialog::kCamera, "FixedCamera=0", 1, -1, CameraField, 0},
        {XGraphicsSettingsDialog::kCamera, "FixedCamera=1", 0, 1, CameraField, 0},
        {XGraphicsSettingsDialog::kHitPoints, "HitPointsByNumbers=1", 1, -1, NumbersField, 11},
        {XGraphicsSettingsDialog::kHitPoints, "HitPointsByNumbers=1", 1, 0, NumbersField, 0},
        {XGraphicsSettingsDialog::kWater, "WaterShading=0", 1, -1, WaterField, 0},
        {XGraphicsSettingsDialog::kWater, "WaterShading=0", 1, 0, WaterField, 1},
        {XGraphicsSettingsDialog::kFullScreen, "", 1, -1, FullScreenField, 0},
        {XGraphicsSettingsDialog::kFullScreen, "", 1, 0, FullScreenField, 1},
    };
    for (const auto& c : table) {
        Store(std::string(c.stored) + "\n");
        auto* dialog = new XGraphicsSettingsDialog();
        EXPECT_EQ(dialog->GetGroup(c.group)->GetCheckedIndex(), c.shown) << c.stored;
        if (c.pick >= 0) dialog->GetGroup(c.group)->CheckIndex(c.pick);
        // The record is asked for without Apply, so a row tests only how the checked option turns
        // into a field.
        EXPECT_EQ(c.field(dialog->ChosenRecord()), c.written) << c.stored << " pick " << c.pick;
        dialog->Destroy();
    }
}

TEST_F(GraphicsSettingsTest, ApplyStoresThroughTheEngine) {
    // Each start value differs from the choice made below, so every expected value has to come
    // from Apply.
    Store("ShadowsLevel=1\nTexturesResolution=1\nPSCap=1.0\n");
    auto* dialog = new XGraphicsSettingsDialog();
    dialog->GetGroup(XGraphicsSettingsDialog::kShadows)->CheckIndex(4);
    dialog->GetGroup(XGraphicsSettingsDialog::kTextures)->CheckIndex(1);
    dialog->GetGroup(XGraphicsSettingsDialog::kParticles)->CheckIndex(2);
    dialog->GetGroup(XGraphicsSettingsDialog::kFullScreen)->CheckIndex(0);
    dialog->Apply();
    EXPECT_TRUE(dialog->IsShown(true) || dialog->parent == nullptr) << "Apply leaves the dialog open";
    dialog->Destroy();
    // From here the values come from the file, which shows that Apply stored them.
    ClearSettingsCache();
    EXPECT_EQ(GetSettingInt("Graphix", "ShadowsLevel", -1), 4);
    EXPECT_EQ(GetSettingInt("Graphix", "DrawShadows", -1), 0) << "shadow level 4 draws none";
    EXPECT_EQ(GetSettingInt("Graphix", "TexturesResolution", -1), 2);
    EXPECT_FLOAT_EQ(GetSettingFloat("Graphix", "PSCap", -1.0f), 0.5f);
    EXPECT_EQ(GetSettingInt("Graphix", "FullScreen", -1), 1);
    // The running engine takes the level over at once, unlike the tree shadows.
    EXPECT_EQ(gEngine->settings.shadowsLevel, 4);
    EXPECT_EQ(unanswered, 0);
}

TEST_F(GraphicsSettingsTest, GammaShownFromTheRecord) {
    // The slider runs against the value: 1.5 is position 0, 1.0 is 50 and 0.5 is 100. Values
    // outside that range stop at the nearer end, so -7 shows 100, and a value that is no number
    // shows the middle.
    const struct {
        const char* stored;
        int32_t shown;
    } table[] = {{"Gamma=1.0", 50}, {"Gamma=1.5", 0}, {"Gamma=0.5", 100}, {"Gamma=nan", 50}, {"Gamma=-7", 100},
                 {"Gamma=9e99", 0}};
    for (const auto& c : table) {
        Store(std::string(c.stored) + "\n");
        auto* dialog = new XGraphicsSettingsDialog();
        EXPECT_EQ(dialog->GetGamma()->GetValue(), c.shown) << c.stored;
        dialog->Destroy();
    }
}

TEST_F(GraphicsSettingsTest, ModesOnOfferAndTheSizeReadBack) {
    Store("Width=1024\nHeight=768\n");
    auto* dialog = new XGraphicsSettingsDialog();
    ASSERT_EQ(dialog->OfferedModes().size(), 3u) << "800 x 600 is not offered";
    EXPECT_EQ(ModeText(dialog), L"1024x768");
    dialog->GetModes()->SetText(L"1280x720", nullptr);  // as a pick in the list does
    // The size is taken from the combo's text, so setting the text is enough and no list entry has
    // to be selected.
    dialog->Apply();
    dialog->Destroy();
    ClearSettingsCache();
    EXPECT_EQ(GetSettingInt("Graphix", "Width", 0), 1280);
    EXPECT_EQ(GetSettingInt("Graphix", "Height", 0), 720);
    EXPECT_EQ(gEngine->settings.width, 1280);

    // A field that holds no size keeps the size.
    dialog = new XGraphicsSettingsDialog();
    dialog->GetModes()->SetText(L"big", nullptr);
    dialog->Apply();
    dialog->Destroy();
    ClearSettingsCache();
    // 1280 is what the Apply before this one stored, so the unreadable text must not have replaced
    // it.
    EXPECT_EQ(GetSettingInt("Graphix", "Width", 0), 1280);

    // Set before the dialog is built, because the list of modes is checked straight after
    // construction.
    link.clanWar = true;
    dialog = new XGraphicsSettingsDialog();
    // Guards the two index accesses below.
    ASSERT_EQ(dialog->OfferedModes().size(), 2u);
    EXPECT_EQ(dialog->OfferedModes()[0].width, 1024);
    EXPECT_EQ(dialog->OfferedModes()[1].height, 1024) << "1280 x 720 is not offered in clan-war mode";
    dialog->Destroy();

    nullWindow->setDisplayModes({{800, 600, 60}, {1024, 768, 60}});
    // Switched off again so that the single offered mode results from the window's shorter list
    // alone.
    link.clanWar = false;
    dialog = new XGraphicsSettingsDialog();
    ASSERT_EQ(dialog->OfferedModes().size(), 1u);
    dialog->Destroy();
}

// A size the file asks for that no listed mode has: no entry is current (none is indexed past the
// list), and applying the other choices keeps the size the engine runs at.
TEST_F(GraphicsSettingsTest, AStoredSizeOfNoListedModeIsKept) {
    // The first size matches no mode at all, the second only in its width, which shows that both
    // parts must fit, and the third is negative and too large for an int32_t.
    for (const char* stored :
         {"Width=1000\nHeight=700\n", "Width=1024\nHeight=700\n", "Width=-5\nHeight=99999999999\n"}) {
        Store(stored);
        // Taken from the engine after loading, since it needn't run at the size the file asks for.
        const int32_t width = gEngine->settings.width;
        const int32_t height = gEngine->settings.height;
        auto* dialog = new XGraphicsSettingsDialog();
        EXPECT_EQ(ModeText(dialog), L"") << stored;
        const enEngineSettings chosen = dialog->ChosenRecord();
        EXPECT_EQ(chosen.width, width) << stored;
        EXPECT_EQ(chosen.height, height) << stored;
        dialog->Destroy();
    }
}

TEST_F(GraphicsSettingsTest, TreeShadowsWaitForTheNextStart) {
    Text("opt_rest_app", L"next start");
    Store("treesShadows=0\n");
    auto* dialog = new XGraphicsSettingsDialog();
    EXPECT_EQ(dialog->GetGroup(XGraphicsSettingsDialog::kTreeShadows)->GetCheckedIndex(), 1);
    dialog->GetGroup(XGraphicsSettingsDialog::kTreeShadows)->CheckIndex(0);
    // Queued before Apply, because the tip opens during that call and needs its answer there.
    Type('\r');  // the tip
    dialog->Apply();
    dialog->Destroy();
    ClearSettingsCache();
    EXPECT_EQ(GetSettingInt("Graphix", "treesShadows", -1), 1);
    EXPECT_FALSE(gEngine->settings.treesShadows) << "the running engine keeps its trees";
    EXPECT_EQ(unanswered, 0);
}

TEST_F(GraphicsSettingsTest, BackAndEscWriteNothingButGammaStays) {
    for (int way = 0; way < 2; ++way) {
        Store("ShadowsLevel=1\nPSCap=0.5\n");
        // Taken after the engine has loaded the file, so a change made by the load isn't blamed on
        // the dialog.
        const std::string before = SettingsBytes();
        auto* dialog = new XGraphicsSettingsDialog();
        // Moves every group to another option: 0 becomes 1 and anything else becomes 0, both of
        // which exist even in groups of two.
        for (int32_t group = 0; group < XGraphicsSettingsDialog::kGroupCount; ++group)
            dialog->GetGroup(group)->CheckIndex(dialog->GetGroup(group)->GetCheckedIndex() == 0 ? 1 : 0);
        dialog->GetModes()->SetText(L"1280x720", nullptr);
        if (way == 0)
            Click(dialog->GetButtons()->GetButton(1)->button);
        else
            Type(27);
        dialog->DoModal(true);
        EXPECT_EQ(SettingsBytes(), before) << way;
    }
    // The gamma follows the slider at once and "Back" leaves it so.
    Store("Gamma=1.0\n");
    auto* dialog = new XGraphicsSettingsDialog();
    // Position 0 is the 1.5 end of the slider, hence the value expected in the file and in the
    // engine although the dialog is left by "Back".
    dialog->GetGamma()->SetValue(0);
    Click(dialog->GetButtons()->GetButton(1)->button);
    dialog->DoModal(true);
    ClearSettingsCache();
    EXPECT_FLOAT_EQ(GetSettingFloat("Graphix", "Gamma", 0.0f), 1.5f);
    EXPECT_FLOAT_EQ(gEngine->settings.gamma, 1.5f);
    EXPECT_EQ(unanswered, 0);
}

TEST_F(GraphicsSettingsTest, RefreshRateCancelAndEscWriteNothing) {
    for (int way = 0; way < 2; ++way) {
        Store("RefreshRate=60\n");
        const std::string before = SettingsBytes();
        auto* dialog = new XRefreshRateDialog(60);
        // Checking a rate changes nothing yet; the trial starts with Enter, which this test never
        // sends.
        dialog->GetRates()->CheckIndex(4);  // 85, never tried
        if (way == 0)
            Click(dialog->GetButtons()->GetButton(1)->button);
        else
            Type(27);
        dialog->DoModal(true);
        EXPECT_EQ(SettingsBytes(), before) << way;
        EXPECT_EQ(gEngine->settings.refreshRate, 60) << way;
    }
    EXPECT_EQ(unanswered, 0);
}

// The resolution combo keeps its caption to recolour it when it loses the focus; closing the
// dialog while the combo has the focus takes the focus away after the caption left the tree.
TEST_F(GraphicsSettingsTest, ClosingWithTheModesFocusedKeepsTheirCaption) {
    Store("");
    auto* dialog = new XGraphicsSettingsDialog();
    // Runs as a step inside the modal loop, so the combo already has the focus when the queued
    // click closes the dialog.
    Then([dialog] { SetFocus(dialog->GetModes()); });
    Click(dialog->GetButtons()->GetButton(1)->button);
    dialog->DoModal(true);
    EXPECT_EQ(unanswered, 0);
}

TEST_F(GraphicsSettingsTest, RefreshRateTestGoesBackUnlessConfirmed) {
    Text("g_031", L"Default");
    Store("RefreshRate=60\n");
    auto* dialog = new XRefreshRateDialog(60);
    // Rates are picked by index below, where 1 is 60, 3 is 75 and 4 is 85, so the length of the
    // list is fixed first.
    ASSERT_EQ(dialog->GetRates()->Options().size(), 7u);
    EXPECT_EQ(dialog->GetRates()->GetCheckedIndex(), 1) << "60";
    dialog->GetRates()->CheckIndex(4);  // 85
    // The clock moves only when the test sets it. The trial starts at 100 and has 15 seconds, so
    // the question is still open at 114.9 and gone by 115.1.
    clock.now = 100.0f;
    bool seen = false;
    Type('\r');
    // Runs while the question is open and notes that 85 is already in use before moving the clock.
    Then([&] {
        seen = dialog->GetConfirmation() != nullptr && gEngine->settings.refreshRate == 85;
        clock.now = 114.9f;
    });
    // A step of its own, so that the dialog gets a turn at the new time before the check.
    Then([&] { EXPECT_NE(dialog->GetConfirmation(), nullptr) << "still asking at 14.9 s"; });
    Then([&] { clock.now = 115.1f; });
    // An empty step gives the dialog a turn to notice that time is up and drop its question; the
    // Esc after it is meant for the refresh-rate dialog itself.
    Then([] {});
    Type(27);
    dialog->DoModal(true);
    EXPECT_TRUE(seen);
    EXPECT_EQ(gEngine->settings.refreshRate, 60);
    ClearSettingsCache();
    EXPECT_EQ(GetSettingInt("Graphix", "RefreshRate", 0), 60);

    // Confirmed in time: the rate stays and the dialog closes.
    dialog = new XRefreshRateDialog(60);
    dialog->GetRates()->CheckIndex(3);  // 75
    Type('\r');
    Then([&] {
        XDialog* box = dialog->GetConfirmation();
        // Inside a lambda this leaves only the step, not the test, but it keeps a null box from
        // being used.
        ASSERT_NE(box, nullptr);
        // Result 0 is the answer that keeps the new rate, and it is set before Close so that it is
        // in place when the box ends.
        box->result = 0;
        box->Close(1);
    });
    // No Esc is queued this time: the run ends only because the confirmed trial closes the dialog.
    dialog->DoModal(true);
    EXPECT_EQ(gEngine->settings.refreshRate, 75);
    EXPECT_EQ(unanswered, 0);
}

}  // namespace
