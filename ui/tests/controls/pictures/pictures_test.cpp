/*
 * Builds the picture controls on fake sprites and a recording draw target, then checks their
 * sizes, children, colours and draw calls. A control asks for its picture by file name, the fake
 * answers with the size registered in SetUp, and Draw leaves one line of text for each call in the
 * target's list. Sizes therefore have to be registered before a control is built. Controls put
 * under root are left to the window tree, while the others are destroyed by hand. The frame time,
 * the text table and the clock are global, so whatever changes them also puts them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/engine_time.h"
#include "core/base/texts/text_table.h"
#include "core/render/complex_sprite.h"
#include "platform/sys/clock.h"
#include "ui/controls/pictures/animate_sprite.h"
#include "ui/controls/pictures/border_with_bg.h"
#include "ui/controls/pictures/icon.h"
#include "ui/controls/pictures/layered_pie_win.h"
#include "ui/controls/pictures/pressable_sprite.h"
#include "ui/controls/pictures/small_map_icon.h"
#include "ui/controls/pictures/tiled_sprite.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/tiled_win.h"
#include "ui/tests/toolkit_test_support.h"
#include "ui/tests/ui_test_support.h"

namespace {

using uitest::UiFixture;

class PicturesTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        sprites.sizes["map.dds"] = {128, 96};
        sprites.sizes["icon.dds"] = {40, 20};
        sprites.sizes["swatch.dds"] = {8, 8};
        for (int i = 1; i <= 3; ++i) sprites.sizes["anim" + std::to_string(i) + ".dds"] = {64, 32};
        sprites.sizes["sheet1.dds"] = {128, 64};
    }
    void TearDown() override {
        gFrameTime = savedFrameTime;
        UiFixture::TearDown();
    }

    uitest::FixedUIFonts fonts;
    uitest::FakeSprites sprites;
    // Holds a reference to the fake sprites, so it must be declared after them.
    uitest::RecordingDrawTarget target{sprites};
    // Read when the fixture is constructed, before a test can change the global; TearDown writes
    // it back.
    float savedFrameTime = gFrameTime;
};

TEST_F(PicturesTest, IconsTakeTheirPictureSize) {
    auto* icon = new XIcon("icon.dds", L"an icon");
    root->AddChildAt(5, 6, icon, false);
    EXPECT_EQ(icon->GetWidth(), 40);
    EXPECT_EQ(icon->GetHeight(), 20);
    // True for a picture the icon loaded by name, false further down for a sprite that was handed
    // in.
    EXPECT_TRUE(icon->LoadedItself());
    EXPECT_EQ(std::wstring(icon->GetHelpText()), L"an icon");
    icon->Draw();
    EXPECT_EQ(target.draws, (std::vector<std::string>{"sprite icon.dds at 5,6"}));

    // The cast picks the constructor that takes a ready sprite rather than a file name.
    auto* empty = new XIcon(static_cast<enComplexSprite*>(nullptr), L"none");
    EXPECT_EQ(empty->GetWidth(), 0) << "a null sprite keeps the size zero";
    auto* given = new XIcon(LoadSprite("map.dds"), nullptr);
    EXPECT_EQ(given->GetWidth(), 128);
    EXPECT_FALSE(given->LoadedItself());
    empty->Destroy();
    given->Destroy();
}

TEST_F(PicturesTest, AnIconWithoutPictureDrawsOnlyItsChildrenAndStillShowsItsTooltip) {
    plat::ManualClock clock(5000);
    plat::SetClock(&clock);
    auto* holder = new XIcon(50, 30, L"help");
    root->AddChildAt(200, 200, holder, false);
    holder->AddChildAt(2, 2, new XIcon("icon.dds", nullptr), false);
    target.draws.clear();
    holder->Draw();
    EXPECT_EQ(target.draws, (std::vector<std::string>{"sprite icon.dds at 202,202"}));
    // The holder covers 200,200 to 250,230 and the child 202,202 to 242,222, so this point lies
    // only in the holder.
    Mouse(245, 225);  // over the holder, beside its child
    clock.Advance(600);
    holder->Tick();
    EXPECT_NE(holder->toolTipWin, nullptr);
    // The clock is a local of this test, so the global pointer has to be dropped before it goes
    // out of scope.
    plat::SetClock(nullptr);

    holder->SetHelpTextAll(L"for both");
    XWin* child = holder->children.front();
    EXPECT_EQ(std::wstring(child->GetHelpText()), L"for both");
    // The child was 20 high from its picture; only its height follows the holder, its width stays
    // 40.
    EXPECT_EQ(child->GetHeight(), 30) << "the single child takes the holder's height";
    EXPECT_EQ(child->GetWidth(), 40);
}

TEST_F(PicturesTest, SmallMapIconGreyedWithANotice) {
    // The notice takes its text from this table, so the entry is there before the icon is built.
    // It is erased at the end because the table outlives the test.
    gTextTable["net_map_no_access"] = L"No access";
    // The first flag alone greys the picture and brings the notice from the text table. The second
    // flag, used further down, greys it too but shows only the text passed with it.
    auto* blocked = new XSmallMapIcon(LoadSprite("map.dds"), L"the map", true, false, nullptr);
    root->AddChildAt(10, 10, blocked, false);
    EXPECT_EQ(blocked->Picture()->material, kTintedSpriteMaterial);
    EXPECT_FLOAT_EQ(blocked->Picture()->color[0], 0.5f);
    ASSERT_EQ(blocked->children.size(), 1u);
    auto* notice = dynamic_cast<XTextCtrlEx*>(blocked->children.front());
    ASSERT_NE(notice, nullptr);
    ASSERT_EQ(notice->Lines().size(), 1u);
    XTextCtrl* line = notice->Lines().front().label;
    EXPECT_EQ(line->GetText(), L"No access");
    EXPECT_EQ(line->GetColor(), XSmallMapIcon::kNoticeColor);
    // The offsets are whole numbers: 65 / 2 gives 32 across and 113 / 2 gives 56 down. The picture
    // is only 96 high, so the notice is centred in a square of 128 and not on the picture.
    EXPECT_EQ(line->rect.left - blocked->rect.left, (128 - 63) / 2) << "centred across 128";
    EXPECT_EQ(line->rect.top - blocked->rect.top, (128 - 15) / 2) << "and down 128";
    EXPECT_EQ(std::wstring(notice->GetHelpText()), L"the map");

    auto* greyed = new XSmallMapIcon(LoadSprite("map.dds"), nullptr, false, true, L"Soon");
    EXPECT_EQ(greyed->children.size(), 1u);
    auto* greyedSilent = new XSmallMapIcon(LoadSprite("map.dds"), nullptr, false, true, nullptr);
    EXPECT_TRUE(greyedSilent->children.empty());
    EXPECT_EQ(greyedSilent->Picture()->material, kTintedSpriteMaterial);
    // With neither flag set, the text is dropped and the picture keeps the ordinary material.
    auto* plain = new XSmallMapIcon(LoadSprite("map.dds"), nullptr, false, false, L"ignored");
    EXPECT_TRUE(plain->children.empty());
    EXPECT_EQ(plain->Picture()->material, kInterfaceSpriteMaterial);
    for (XWin* w : std::vector<XWin*>{greyed, greyedSilent, plain}) w->Destroy();
    gTextTable.erase("net_map_no_access");
}

TEST_F(PicturesTest, TiledAndPressableSprites) {
    auto* tiled = new XTiledSprite("swatch.dds", 100, 40);
    root->AddChildAt(10, 20, tiled, false);
    tiled->Draw();
    // One stretched call covers the whole area, from 10,20 to 10 + 100, 20 + 40, however small the
    // texture is.
    EXPECT_EQ(target.draws, (std::vector<std::string>{"stretch swatch.dds 10,20-110,60"}));

    // The colour is packed as red, green, blue from the high byte down: FF becomes 1.0, 80 becomes
    // 128 / 255 and 00 becomes 0.
    auto* swatch = new XPressableSprite("swatch.dds", 16, 16, 0xFF8000);
    root->AddChildAt(0, 0, swatch, false);
    EXPECT_EQ(swatch->Picture()->material, kTintedSpriteMaterial);
    EXPECT_FLOAT_EQ(swatch->Picture()->color[0], 1.0f);
    EXPECT_NEAR(swatch->Picture()->color[1], 128.0f / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(swatch->Picture()->color[2], 0.0f);
    int clicks = 0;
    swatch->SetClickHandler(
        XCallback<XPressableSprite*>(std::function<int(XPressableSprite*)>([&](XPressableSprite* s) {
            EXPECT_EQ(s, swatch);
            // The handler returns 1 here while the button release still answers 0, so the
            // handler's result is not passed on.
            return ++clicks;
        })));
    EXPECT_FALSE(swatch->WasPressed());
    EXPECT_EQ(swatch->OnLButtonUp(XPoint{3, 3}), 0) << "the release goes no further";
    EXPECT_TRUE(swatch->WasPressed());
    EXPECT_EQ(clicks, 1);
    swatch->SetColor(0x0000FF);
    EXPECT_FLOAT_EQ(swatch->Picture()->color[2], 1.0f);
}

TEST_F(PicturesTest, BorderWithBackgroundFramesItsTiles) {
    // Counting live windows shows leaks: a styled panel adds three, itself, its background and its
    // frame.
    const size_t before = gWindowRegistry.size();
    auto* panel = new XBorderWithBg(120, 80, 3);
    root->AddChildAt(30, 40, panel, false);
    ASSERT_NE(panel->Background(), nullptr);
    ASSERT_NE(panel->Frame(), nullptr);
    EXPECT_EQ(sprites.LoadCount("Style_3_back_tile.dds"), 1);
    EXPECT_EQ(panel->Frame()->GetStyle(), XBorderWithBg::kFrameStyle);
    EXPECT_EQ(panel->GetWidth(), 120);
    EXPECT_EQ(panel->GetHeight(), 80);
    ASSERT_EQ(panel->children.size(), 2u);
    EXPECT_EQ(panel->children[0], panel->Background()) << "the background under the frame";
    EXPECT_EQ(panel->children[1], panel->Frame());
    EXPECT_EQ(panel->Background()->rect.left, 30);
    EXPECT_EQ(panel->Frame()->rect.top, 40);

    // A new size builds both anew; the old ones are gone.
    panel->SetSize(200, 150);
    EXPECT_EQ(panel->GetWidth(), 200);
    EXPECT_EQ(panel->Frame()->GetWidth(), 200);
    EXPECT_EQ(panel->Background()->GetHeight(), 150);
    EXPECT_EQ(gWindowRegistry.size(), before + 3u);

    auto* bare = new XBorderWithBg(50, 10, 0);
    EXPECT_EQ(bare->Background(), nullptr) << "style 0: the frame alone";
    EXPECT_EQ(bare->children.size(), 1u);
    // The bare panel is compared with its frame and not with the requested 50 by 10, since its
    // size follows the frame.
    EXPECT_EQ(bare->GetWidth(), bare->Frame()->GetWidth());
    EXPECT_EQ(bare->GetHeight(), bare->Frame()->GetHeight());
    bare->Destroy();
    // Removal destroys the panel together with both children, which brings the registry back to
    // its first count.
    panel->RemoveFromParent();
    EXPECT_EQ(gWindowRegistry.size(), before);
}

TEST_F(PicturesTest, AnimationOrderReverseAndRestart) {
    // A size of 0 by 0 asks for that of the first frame. The numbers in the file names start at 1,
    // while CurrentFrame counts from 0.
    auto* forward = new XAnimateSprite(0, 0, "anim%d.dds", 125, 3, false);
    EXPECT_EQ(sprites.loaded, (std::vector<std::string>{"anim1.dds", "anim2.dds", "anim3.dds"}));
    EXPECT_EQ(forward->GetWidth(), 64) << "sized to the first frame";
    EXPECT_EQ(forward->GetHeight(), 32);
    sprites.loaded.clear();
    // Reverse play comes from loading the files in the opposite order.
    auto* backward = new XAnimateSprite(64, 32, "anim%d.dds", 125, 3, true);
    EXPECT_EQ(sprites.loaded, (std::vector<std::string>{"anim3.dds", "anim2.dds", "anim1.dds"}));

    // Two steps of 0.0625 add up to exactly the 0.125 seconds of a frame, without rounding, so the
    // changes fall on fixed ticks.
    gFrameTime = 0.0625f;  // two ticks a frame
    std::vector<int32_t> shown;
    forward->Tick();
    EXPECT_EQ(forward->CurrentFrame(), 0) << "stopped: nothing moves";
    forward->Play();
    for (int tick = 0; tick < 9; ++tick) {
        forward->Tick();
        shown.push_back(forward->CurrentFrame());
    }
    // The first tick after Play only starts the time, so frame 1 appears on the third tick. After
    // frame 2 the sequence wraps to 0.
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 0, 1, 1, 2, 2, 0, 0, 1})) << "the first tick keeps the frame";

    // Called in the middle of a frame while playing. The animation goes on from frame 0, again
    // with a first tick that only starts the time.
    forward->Rewind();
    EXPECT_EQ(forward->CurrentFrame(), 0);
    forward->Tick();
    forward->Tick();
    EXPECT_EQ(forward->CurrentFrame(), 0) << "a rewind restarts the frame's whole time";
    forward->Tick();
    EXPECT_EQ(forward->CurrentFrame(), 1);
    // Unlike Rewind, Stop also ends the playing, so later ticks leave frame 0 in place.
    forward->Stop();
    EXPECT_FALSE(forward->IsPlaying());
    EXPECT_EQ(forward->CurrentFrame(), 0);
    forward->Tick();
    EXPECT_EQ(forward->CurrentFrame(), 0);

    root->AddChildAt(100, 50, forward, false);
    target.draws.clear();
    forward->Draw();
    EXPECT_EQ(target.draws, (std::vector<std::string>{"part anim1.dds 100,50-164,82 from 0,0-64,32"}));
    backward->Destroy();
}

TEST_F(PicturesTest, AnimationPartsOfASheetAndHostileFormats) {
    auto* cell = new XAnimateSprite(32, 32, "sheet%d.dds", 100, 1, false);
    cell->sourceGridWidth = 64;  // the texture holds a grid twice as wide as the window's unit
    cell->sourceGridHeight = 32;
    cell->sourceX = 32;
    cell->MoveTo(10, 10);
    cell->Draw();
    // The texture is 128 by 64 for a grid of 64 by 32, so grid units are doubled: x 32 becomes 64,
    // and the cell of 32 by 32 becomes 64 by 64.
    EXPECT_EQ(target.draws, (std::vector<std::string>{"part sheet1.dds 10,10-42,42 from 64,0-128,64"}));
    cell->Destroy();

    sprites.loaded.clear();
    // A count above the limit is cut to kMaxFrames, not refused.
    auto* many = new XAnimateSprite(8, 8, "anim%d.dds", 10, 300, false);
    EXPECT_EQ(many->FrameCount(), XAnimateSprite::kMaxFrames);
    many->Destroy();
    // A printf-style call with one number would misread most of these: they ask for a string, a
    // second number or a pointer to write through. Even "%.dds", which parses as a number with a
    // precision, is refused. A refused format leaves no frames, and Draw has to cope with that.
    for (const char* format : {"%s.dds", "%d%d.dds", "%n", "%.dds"}) {
        auto* broken = new XAnimateSprite(8, 8, format, 10, 3, false);
        EXPECT_EQ(broken->FrameCount(), 0) << format;
        broken->Draw();
        broken->Destroy();
    }
    auto* fixed = new XAnimateSprite(8, 8, "still.dds", 10, 2, false);
    EXPECT_EQ(fixed->FrameCount(), 2) << "a name without a number names every frame";
    fixed->Destroy();
}

TEST_F(PicturesTest, LayeredPieChildrenTakeItsSize) {
    auto* pie = new XLayeredPieWin();
    root->AddChild(pie, false);
    pie->AddChild(new XIcon(10, 10, nullptr), false);
    pie->AddChild(new XIcon(20, 5, nullptr), false);
    // The layers start as 10 by 10 and 20 by 5; setting the size of the parent overwrites both.
    pie->SetSize(64, 48);
    for (XWin* layer : pie->children) {
        EXPECT_EQ(layer->GetWidth(), 64);
        EXPECT_EQ(layer->GetHeight(), 48);
    }
    EXPECT_EQ(pie->GetWidth(), 64);
}

}  // namespace
