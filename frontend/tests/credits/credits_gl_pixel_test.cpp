// The credits screen drawn by the renderer on the OpenGL drawing layer (SDL's offscreen driver,
// Mesa llvmpipe) at 1024 x 768 and 1280 x 1024 and checked by its pixels: the picture the game's
// generator chose, centred and 128 pixels below the middle, the frame around it, a centred line
// and a split line whose role ends on the centre line, in yellow over the picture; then left with
// a mouse button: the menu music back, the effects volume as before, the 3D view back in its
// place. The frames are written to credits_gl_pixel_test_<width>.png in the test's folder; the
// larger screen's suite runs under a virtual display (SDL_VIDEODRIVER=x11).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/base/engine_time.h"
#include "core/base/random.h"
#include "core/render/screen_text.h"
#include "core/sound/sound_controller.h"
#include "core/tests/gfx/device_test_support.h"
#include "frontend/credits/credit_text.h"
#include "frontend/credits/credits.h"
#include "frontend/credits/credits_layout.h"
#include "frontend/root/front_screens.h"
#include "frontend/tests/front_end_test_support.h"
#include "ui/looks/tiled_win.h"
#include "ui/window_tree.h"
#include "ui/tests/support/ui_gl_fixture.h"

namespace credits_gl {

using devtest::SolidDds;

// The frame is cleared to red: the backdrop must cover all of it.
constexpr uint32_t kClear = 0xFF900000u;
constexpr uint32_t kBackdrop = 0xFF000000u;
constexpr uint32_t kPicture = 0xFF203060u;
constexpr uint32_t kOtherPicture = 0xFF00FF00u;
constexpr uint32_t kFrame = 0xFF806040u;
constexpr int32_t kSeed = 77;

// Records the tracks the music controller asks for; makes no sound.
class TrackLog : public enSoundEffectFactory {
public:
    explicit TrackLog(std::vector<std::string>& tracks) : tracks_(tracks) {}
    std::unique_ptr<enSoundEffectLink> createFromTemplate(int32_t, const std::string& fileName) override {
        tracks_.push_back(fileName);
        return nullptr;
    }
    std::unique_ptr<enSoundEffectLink> createEffect(int32_t) override { return nullptr; }

private:
    std::vector<std::string>& tracks_;
};

// The music thread's waits end at once: it stops on its first pass.
class EndingWaiter : public enMusicWaiter {
public:
    bool wait(uint32_t) override { return false; }
    void interrupt() override {}
};

// The screen reads "credits.txt" from the working directory: the test's own while it runs.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::filesystem::path& dir) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~WorkingDirectory() { std::filesystem::current_path(old_); }
    // The test's own folder, where the frames are kept.
    const std::filesystem::path& Old() const { return old_; }

private:
    std::filesystem::path old_;
};

// A colour drawn at the alpha over another.
uint32_t Blend(uint32_t top, uint32_t alpha, uint32_t below) {
    uint32_t out = 0xFF000000u;
    for (int shift : {0, 8, 16}) {
        const uint32_t a = (top >> shift) & 0xFF, b = (below >> shift) & 0xFF;
        out |= ((a * alpha + b * (255 - alpha)) / 255) << shift;
    }
    return out;
}

class CreditsGlPixelTest : public uitest::UiGlPixelTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        XSrand(kSeed);
        chosen_ = XCredits::PictureName(XRand());
        XSrand(kSeed);
        for (int i = 0; i < kCreditsPictureCount; ++i) {
            const std::string name = XCredits::PictureName(i);
            WriteData(name, SolidDds(640, 400, name == chosen_ ? kPicture : kOtherPicture));
        }
        for (int piece = 0; piece < 9; ++piece)
            WriteData(TiledPieceName(0, piece),
                      SolidDds(static_cast<uint32_t>(kTiledSkins[0].w[piece]),
                               static_cast<uint32_t>(kTiledSkins[0].h[piece]), kFrame));
        WriteData(kCreditsBackdrop, SolidDds(8, 8, kBackdrop));
        WriteBlockFonts();
        const std::string text = "Centre\r\nRole@Name\r\n\r\nLast\r\n";
        const std::filesystem::path work = std::filesystem::path(dir.str()) / "work";
        std::filesystem::create_directories(work);
        {
            std::ofstream out(work / "credits.txt", std::ios::binary);
            out << text;
        }
        cwd_ = std::make_unique<WorkingDirectory>(work);
        const auto [width, height] = GetParam();
        StartGl(width, height);
        engine->settings.effectsVolume = 0.6f;
        enSoundController::Hooks hooks;
        hooks.waiter = std::make_unique<EndingWaiter>();
        sound_ = std::make_unique<enSoundController>(std::make_unique<TrackLog>(tracks_), std::move(hooks));
        viewportParent_ = new XWin(XRect{0, 0, width, height});
        viewport_ = new XWin(XRect{0, 0, width, height});
        viewportParent_->AddChild(new XWin(XRect{0, 0, 10, 10}), false);
        viewportParent_->AddChild(viewport_, true);
        // The desktop with the root window and a menu beside it, which the credits cover.
        savedDesktop_ = gDesktop;
        gDesktop = new XWin(XRect{0, 0, width, height});
        menu_ = new XWin(XRect{0, 0, 50, 50});
        gDesktop->AddChild(viewportParent_, true);
        gDesktop->AddChild(menu_, true);
        screen_.viewport = viewport_;
        savedFrameTime_ = gFrameTime;
    }
    void TearDown() override {
        gFrameTime = savedFrameTime_;
        sound_.reset();
        viewport_->RemoveFromParent();
        viewport_->Destroy();
        viewportParent_->RemoveFromParent();
        viewportParent_->Destroy();
        menu_->RemoveFromParent();
        menu_->Destroy();
        gDesktop->Destroy();
        gDesktop = savedDesktop_;
        UiGlPixelTest::TearDown();
        cwd_.reset();
    }

    fetest::ScratchUserFolder user_;
    fetest::RecordingGameScreen screen_;
    std::vector<std::string> tracks_;
    std::unique_ptr<enSoundController> sound_;
    std::unique_ptr<WorkingDirectory> cwd_;
    XWin* viewportParent_ = nullptr;
    XWin* viewport_ = nullptr;
    XWin* menu_ = nullptr;
    XWin* savedDesktop_ = nullptr;
    std::string chosen_;
    float savedFrameTime_ = 0.0f;

    void DrawAndLeave();
};

// The larger screen: SDL's offscreen display clips to 1024 x 768, so this suite runs in a window
// of a virtual display.
class CreditsLargeScreenOnVirtualDisplay : public CreditsGlPixelTest {};

void CreditsGlPixelTest::DrawAndLeave() {
    const auto [width, height] = GetParam();
    auto* credits = new XCredits();

    // Opening: the 3D view off the tree, the effects muted, the credits music, the chosen picture.
    EXPECT_EQ(viewport_->parent, nullptr);
    EXPECT_TRUE(gDesktop->children.empty()) << "the root window and the menu are not drawn under the credits";
    EXPECT_EQ(engine->settings.effectsVolume, 0.0f);
    ASSERT_EQ(sound_->playlist().size(), 1u);
    EXPECT_EQ(sound_->playlist()[0].name, "credits.ogg");
    EXPECT_EQ(sound_->playlist()[0].repeatCount, 10000000);
    EXPECT_EQ(tracks_, std::vector<std::string>{"credits.ogg"});
    EXPECT_EQ(credits->Picture(), chosen_);
    ASSERT_EQ(credits->Lines().size(), 4u);
    // The frame fits the screen; the band keeps 40 pixels inside it and the screen.
    const int32_t frameHeight = std::min(816, height);
    const int32_t frameTop = (height - frameHeight) / 2;
    const int32_t bottom = std::min(height - 40, frameTop + frameHeight - 40);
    const int32_t top = std::max(40, frameTop + 40);
    EXPECT_EQ(credits->BottomLimit(), bottom);
    EXPECT_EQ(credits->TopLimit(), top);
    EXPECT_EQ(credits->ScrollPosition(), bottom);
    EXPECT_EQ(credits->Frame()->GetWidth(), std::min(1072, width));
    EXPECT_EQ(credits->Frame()->GetHeight(), frameHeight);
    EXPECT_EQ(credits->Frame()->rect.top, frameTop);
    EXPECT_TRUE(credits->IsScrolling());
    EXPECT_EQ(credits->rect.left, 0);
    EXPECT_EQ(credits->rect.top, 0);
    EXPECT_EQ(credits->GetWidth(), width);
    EXPECT_EQ(credits->GetHeight(), height);

    // Six seconds of scrolling: 360 pixels up; the frames drawn add nothing.
    credits->AdvanceScroll(6.0f);
    gFrameTime = 0.0f;
    const int32_t y0 = bottom - 360;
    ASSERT_EQ(credits->ScrollPosition(), y0);
    const XCredits::CreditLine& centred = credits->Lines()[0];
    const XCredits::CreditLine& split = credits->Lines()[1];
    EXPECT_TRUE(centred.centred);
    EXPECT_FALSE(split.centred);
    enScreenText* role = CreateTextSprite(L"Role", gUIFonts[kSystemFont24]);
    EXPECT_EQ(split.splitWidth, static_cast<int32_t>(role->width()));
    role->Release();
    ASSERT_GT(split.splitWidth, 0);
    EXPECT_EQ(split.text->text(), L"Role  Name");
    EXPECT_EQ(credits->LineX(split) + split.splitWidth, width / 2) << "the role ends on the centre line";
    EXPECT_EQ(credits->LineX(centred), (width - static_cast<int32_t>(centred.text->width())) / 2);

    const std::string png = (cwd_->Old() / ("credits_gl_pixel_test_" + std::to_string(width) + ".png")).string();
    const std::vector<uint32_t> pixels = DrawFrame(*credits, kClear, png.c_str());
    const int32_t pictureLeft = (width - 640) / 2;
    const int32_t pictureTop = (height - 400 + 256) / 2;
    const uint32_t yellow0 = Blend(0xFFFFFF00u, static_cast<uint32_t>(CreditLineAlpha(y0, top, bottom)), kPicture);
    const int32_t y1 = y0 + 30;
    const uint32_t yellow1 = Blend(0xFFFFFF00u, static_cast<uint32_t>(CreditLineAlpha(y1, top, bottom)), kPicture);
    const int32_t frameLeft = (width - std::min(1072, width)) / 2;
    const uitest::PixelProbe probes[] = {
        {pictureLeft + 3, pictureTop + 3, kPicture, "the chosen picture's top-left corner"},
        {pictureLeft + 636, pictureTop + 380, kPicture, "the chosen picture's right edge above the frame"},
        {pictureLeft - 3, pictureTop + 200, kBackdrop, "left of the picture"},
        {pictureLeft + 320, pictureTop - 3, kBackdrop, "above the picture"},
        {width / 2, frameTop + 5, kFrame, "the frame's top edge"},
        {width / 2, frameTop + frameHeight - 5, kFrame, "the frame's bottom edge"},
        {frameLeft + 5, height / 2, kFrame, "the frame's left edge"},
        {3, 3, frameTop > 3 ? kBackdrop : kFrame, "the screen's corner"},
        {credits->LineX(centred) + 2, y0 + 2, yellow0, "the centred line in yellow"},
        {credits->LineX(centred) - 3, y0 + 2, kPicture, "left of the centred line"},
        {width / 2 - 3, y1 + 2, yellow1, "the role's last letter left of the centre line"},
        {width / 2 + 3, y1 + 2, kPicture, "the blanks right of the centre line"},
        {width / 2 + 13, y1 + 2, yellow1, "the name after the two blanks"},
        {width / 2, y1 + 30 + 2, kPicture, "the empty line"},
    };
    ExpectPixels(pixels, probes);

    // Any mouse button leaves: the menu music back at once.
    credits->OnRButtonDown(XPoint{5, 5});
    ASSERT_EQ(sound_->playlist().size(), 1u);
    EXPECT_EQ(sound_->playlist()[0].name, "intro.ogg");
    EXPECT_EQ(sound_->playlist()[0].repeatCount, 1000000);
    EXPECT_TRUE(sound_->fadeOnClear);
    credits->Destroy();

    // Gone: the effects volume as it was, the 3D view back as the first child of its parent.
    EXPECT_FLOAT_EQ(engine->settings.effectsVolume, 0.6f);
    ASSERT_EQ(viewport_->parent, viewportParent_);
    EXPECT_EQ(viewportParent_->children.front(), viewport_);
    EXPECT_EQ(gDesktop->children, (std::vector<XWin*>{viewportParent_, menu_})) << "back in their order";
    EXPECT_EQ(menu_->parent, gDesktop);
}

TEST_P(CreditsGlPixelTest, DrawnAndLeft) {
    DrawAndLeave();
}
TEST_P(CreditsLargeScreenOnVirtualDisplay, DrawnAndLeft) {
    DrawAndLeave();
}

INSTANTIATE_TEST_SUITE_P(Window, CreditsGlPixelTest, ::testing::Values(std::make_pair(1024, 768)),
                         [](const auto& info) { return std::to_string(info.param.first); });
INSTANTIATE_TEST_SUITE_P(Window, CreditsLargeScreenOnVirtualDisplay, ::testing::Values(std::make_pair(1280, 1024)),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace credits_gl
