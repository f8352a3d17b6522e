/*
 * Builds the loading screen, keeps one current through gProgressBar and turns reported progress
 * into rendered frames. ShowProgressBar installs a screen; SetProgress then scales each value by
 * gProgressTotal and passes it to SetPercent, which has the engine render a frame; HideProgressBar
 * ends the screen. The value and the total are globals that outlive a screen, and showing a new
 * one resets neither.
 */
#include "ui/looks/progress_bar.h"

#include <cstdio>

#include "core/base/random.h"
#include "core/base/texts/text_table.h"
#include "core/engine/engine.h"
#include "core/render/complex_sprite.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/draw_target.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"
#include "ui/looks/wait_cursor.h"
#include "ui/window_tree.h"

int32_t gProgressValue = 0;
int32_t gProgressTotal = 100;

namespace {

constexpr int32_t kFrameWidth = 1065;
constexpr int32_t kFrameHeight = 810;
// Offsets from the window's top left corner. A full bar ends at 116 + 174 = 290, 6 pixels inside
// the 296 wide window.
constexpr int32_t kBarLeft = 116;
constexpr int32_t kBarTop = 61;
constexpr int32_t kBarLength = 174;
// The stock backgrounds of the game-loading screen: 8100.dds to 810a.dds.
constexpr int32_t kFirstStockPicture = 0x8100;
constexpr int32_t kStockPictureCount = 11;

// Any kind other than league and computer, game loading included, falls to the default, so an
// unknown kind still has a badge.
const char* BadgeName(int32_t kind) {
    switch (kind) {
        case kProgressLeague:
            return "League_badge.dds";
        case kProgressComputer:
            return "FNU_badge.dds";
        default:
            return "Loadgame_badge.dds";
    }
}

// Takes the pointer by reference so that the member itself becomes null. Null is accepted, which
// background_ needs: only the game-loading kind loads it.
void ReleaseSprite(enComplexSprite*& sprite) {
    if (sprite) sprite->Release();
    sprite = nullptr;
}

}  // namespace

XProgressBar::XProgressBar(int32_t kind, const char* picture) : kind_(kind) {
    const XScreenSize screen = GetScreenSize();
    if (kind_ == kProgressGameLoading)
        frame_ = new XTiledWin(kFrameWidth, kFrameHeight, 0);  // the tree's once added
    bar_ = LoadSprite("Loadbar_middle_tile.dds");
    badge_ = LoadSprite(BadgeName(kind_));
    panel_ = LoadSprite("8003.dds");
    backdrop_ = LoadSprite("8004.dds");
    if (kind_ == kProgressGameLoading) {
        if (picture && *picture) {
            backgroundName_ = picture;
        } else {
            char name[16];
            // The number is printed in hexadecimal: an offset of 10 gives 0x810a and so
            // "810a.dds".
            std::snprintf(name, sizeof name, "%x.dds", kFirstStockPicture + XRand() % kStockPictureCount);
            backgroundName_ = name;
        }
        background_ = LoadSprite(backgroundName_);
    }
    logo_ = LoadSprite("qrv2_ingame_logo.dds");
    footer_ = LoadSprite("8031.dds");

    const char* captionKey = kind_ == kProgressGameLoading ? "progressbar_loading" : "progressbar_aithinking";
    auto* caption = new XTextCtrlEx(GetText(captionKey), 0xFFFFFFFF, 162, 19, gUIFonts[kMenuFont],
                                    kTextCentreLines | kTextCentreBlock);
    AddChildAt(128, 32, caption, false);
    SetSize(kWidth, kHeight);
    // Centred at the foot of the screen: at 1024 x 768 the window's corner is at 364, 640.
    MoveTo((screen.width - kWidth) / 2, screen.height - kHeight);
    if (frame_) {
        AddChild(frame_, false);
        // At 1024 x 768 this gives -22, -22, so the 1065 x 810 frame reaches past the screen on
        // all four sides.
        frame_->MoveTo((screen.width - 1068) / 2, (screen.height - 812) / 2);
    }
    // Ending any busy cursor restores the cursors of all windows, so a second one made here would
    // cut short one that is already running.
    if (!gWaitCursor) {
        ownWaitCursor_ = new XWaitCursor();
        // The reference keeps the object readable for the destructor, which looks at its alive
        // flag even if the cursor was ended in the meantime.
        ownWaitCursor_->AddRef();
    }
}

XProgressBar::~XProgressBar() {
    for (enComplexSprite** sprite : {&bar_, &badge_, &panel_, &backdrop_, &background_, &logo_, &footer_})
        ReleaseSprite(*sprite);
    if (ownWaitCursor_) {
        XWaitCursor* cursor = ownWaitCursor_;
        ownWaitCursor_ = nullptr;
        // Destroyed only if it still lives; the reference taken in the constructor is given back
        // either way.
        if (cursor->alive) cursor->Destroy();
        cursor->Release();
    }
}

// Only the upper end is capped. A negative value is stored as it is, and Draw shows no bar for it.
void XProgressBar::SetPercent(int32_t percent) {
    percent_ = percent > 100 ? 100 : percent;
    if (gEngine) gEngine->renderFrame();
}

void XProgressBar::Draw() {
    const XScreenSize screen = GetScreenSize();
    const float sw = static_cast<float>(screen.width), sh = static_cast<float>(screen.height);
    if (kind_ == kProgressGameLoading) {
        StretchSprite(backdrop_, 0, 0, sw, sh);
        // Centred at its own size, then moved down by 128 pixels. A 1024 x 1024 texture on a 1024
        // x 768 screen lands at 0, 0, with its lowest 256 rows below the screen.
        const XSpriteSize size = SpriteTextureSize(background_);
        DrawSprite(background_, (sw - static_cast<float>(size.width)) * 0.5f,
                   (sh - static_cast<float>(size.height) + 256.0f) * 0.5f);
    }
    XWin::Draw();
    const float left = static_cast<float>(rect.left), top = static_cast<float>(rect.top);
    DrawSprite(panel_, left, top);
    DrawSprite(badge_, left + 11, top + 14);
    if (percent_ > 0) {
        const float barHeight = static_cast<float>(SpriteTextureSize(bar_).height);
        // Whole-number arithmetic: 50 per cent gives 50 * 174 / 100 = 87 pixels, so the bar runs
        // from 116 to 203 within the window.
        StretchSprite(bar_, left + kBarLeft, top + kBarTop,
                      left + static_cast<float>(kBarLeft + percent_ * kBarLength / 100),
                      top + kBarTop + barHeight);
    }
    if (kind_ == kProgressGameLoading) {
        const int32_t w = screen.width, h = screen.height;
        // Each axis chooses its own rule: up to 1024 x 768 the logo keeps its distance from the
        // right or bottom edge, above that from the screen's centre. A width of 1024 gives x =
        // 893, a width of 1280 gives 1020.
        DrawSprite(logo_, static_cast<float>(w > 1024 ? w / 2 + 380 : w - 131),
                   static_cast<float>(h > 768 ? h / 2 + 268 : h - 138));
        DrawSprite(footer_, static_cast<float>(w > 1024 ? w / 2 - 512 : 0),
                   static_cast<float>(h > 768 ? h / 2 + 307 : h - 100));
    }
    // Loading frames are long; the smoothed frame time must not learn from them.
    if (gEngine && gEngine->timer) gEngine->timer->resetRequest = true;
}

// Null also when gProgressBar holds a window of another type; SetProgress then just stores its
// value.
XProgressBar* CurrentProgressBar() {
    return dynamic_cast<XProgressBar*>(gProgressBar);
}

XProgressBar* ShowProgressBar(int32_t kind, const char* picture) {
    if (gEngine) gEngine->suppressCharInput(true);
    if (XWin* old = gProgressBar) {
        gProgressBar = nullptr;
        old->Destroy();
    }
    auto* bar = new XProgressBar(kind, picture);  // ended by the next Show or Hide
    // Set after construction, so the new screen becomes current only once it is fully built.
    gProgressBar = bar;
    return bar;
}

void HideProgressBar() {
    if (gEngine) gEngine->suppressCharInput(false);
    if (XWin* old = gProgressBar) {
        gProgressBar = nullptr;
        old->Destroy();
    }
}

void SetProgress(int32_t value) {
    gProgressValue = value;
    XProgressBar* bar = CurrentProgressBar();
    if (!bar) return;
    if (gEngine) gEngine->pumpMessages();
    // Widened, so that a large value cannot overflow on its way to a percentage.
    const int64_t percent = gProgressTotal > 0 ? static_cast<int64_t>(value) * 100 / gProgressTotal : 0;
    // Clamped before the cast so that the result fits 32 bits: with a total of 1, a value of
    // 30000000 comes to 3000000000 and is cut to 100. A value of 50 out of 200 gives 25.
    bar->SetPercent(static_cast<int32_t>(percent > 100 ? 100 : percent < INT32_MIN ? INT32_MIN : percent));
}

// Adds to the stored value, which SetProgress keeps even without a screen, so steps made before
// one is shown still count.
void AdvanceProgress(int32_t delta) {
    SetProgress(gProgressValue + delta);
}
