#include "frontend/credits/credits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/base/engine_time.h"
#include "core/base/random.h"
#include "core/base/streams/memory_stream.h"
#include "core/base/streams/scrambled_file.h"
#include "core/base/user_data/log.h"
#include "core/engine/engine.h"
#include "core/render/complex_sprite.h"
#include "core/render/screen_text.h"
#include "core/sound/sound_controller.h"
#include "frontend/credits/credit_text.h"
#include "frontend/credits/credits_layout.h"
#include "frontend/root/front_screens.h"
#include "frontend/root/game_screen_link.h"
#include "ui/draw_target.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"
#include "ui/window_tree.h"

namespace {

// A step small enough that the controller only starts the new track.
constexpr float kCreditsMusicStartStep = 0.00001f;
// The largest text file read: far beyond any credits, small enough to refuse a stray file.
constexpr size_t kMaxCreditsBytes = 1u << 20;

// The frame's time: the timer's last frame, but never more than the smoothed frame time, so that
// one slow frame does not make the text jump.
float CreditsScrollStep() {
    float step = gFrameTime;
    if (gEngine && gEngine->timer && !gEngine->timer->history.empty())
        step = std::min(gEngine->timer->history.front(), gFrameTime);
    return step;
}

}  // namespace

std::string XCredits::PictureName(int32_t randomNumber) {
    char name[16];
    std::snprintf(name, sizeof(name), "%x.dds",
                  static_cast<unsigned>(kCreditsFirstPicture + randomNumber % kCreditsPictureCount));
    return name;
}

XCredits::XCredits() {
    SetName("XCredits");
    MoveTo(0, 0);
    if (XWin* view = GetGameScreenLink()->Viewport(); view && view->parent) {
        viewport_ = view;
        viewportParent_ = view->parent;
        viewport_->AddRef();
        viewportParent_->AddRef();
        viewport_->RemoveFromParent();
    }
    CoverDesktop();
    if (gEngine) {
        enEngineSettings copy = gEngine->settings;
        savedEffectsVolume_ = copy.effectsVolume;
        copy.effectsVolume = 0.0f;
        gEngine->setSoundSettings(copy);
    }

    const XScreenSize screen = GetScreenSize();
    // The frame fits the screen, and the text runs inside it: on a screen larger than the frame
    // the lines would otherwise rise over the border and beyond it.
    const int32_t frameWidth = std::min(kCreditsFrameWidth, screen.width);
    const int32_t frameHeight = std::min(kCreditsFrameHeight, screen.height);
    const int32_t frameTop = (screen.height - frameHeight) / 2;
    frame_ = new XTiledWin(frameWidth, frameHeight, 0);
    frame_->MoveTo((screen.width - frameWidth) / 2, frameTop);
    pictureName_ = PictureName(XRand());
    picture_ = LoadSprite(pictureName_);
    backdrop_ = LoadSprite(kCreditsBackdrop);
    topLimit_ = std::max(kCreditsTopLimit, frameTop + kCreditsFrameMargin);
    bottomLimit_ = std::min(screen.height - kCreditsBottomMargin, frameTop + frameHeight - kCreditsFrameMargin);
    ReadText();
    SwitchMusic(kMusicTrack, kMusicRepeats);

    scrollTime_ = 0.0f;
    scrollPosition_ = bottomLimit_;
    scrolling_ = lines_.empty() ? 0 : 1;
    SetSize(screen.width, screen.height);
    OnScreenResize();
    LogDebug("credits shown (%zu lines, picture %s)", lines_.size(), pictureName_.c_str());
}

XCredits::~XCredits() {
    if (picture_) picture_->Release();
    if (backdrop_) backdrop_->Release();
    for (CreditLine& line : lines_)
        if (line.text) line.text->Release();
    lines_.clear();
    if (viewport_) {
        // Back as the first child of the window it was taken from (the root window), kept alive
        // by it as before.
        if (!viewport_->parent) viewportParent_->AddChildFirst(viewport_, true);
        viewportParent_->Release();
        viewport_->Release();
    }
    UncoverDesktop();
    if (gEngine) {
        enEngineSettings copy = gEngine->settings;
        copy.effectsVolume = savedEffectsVolume_;
        gEngine->setSoundSettings(copy);
    }
    if (frame_) frame_->Destroy();
}

void XCredits::CoverDesktop() {
    if (!gDesktop) return;
    // Unlinked from the list only: their parent, focus and state stay as they are, and they come
    // back in their order, as if they had never left.
    covered_ = gDesktop->children;
    gDesktop->children.clear();
}

void XCredits::UncoverDesktop() {
    if (!gDesktop) {
        covered_.clear();
        return;
    }
    std::vector<XWin*> back;
    for (XWin* win : covered_) {
        // One removed meanwhile was not found in the list: the list's reference is let go here.
        if (win->parent == gDesktop) back.push_back(win);
        else win->Release();
    }
    back.insert(back.end(), gDesktop->children.begin(), gDesktop->children.end());
    gDesktop->children = std::move(back);
    covered_.clear();
}

void XCredits::ReadText() {
    XMemoryStream stream(kDefaultMemoryBlockSize);
    std::vector<uint8_t> bytes;
    // A missing file leaves the text empty: one empty line scrolls, as with an empty file.
    if (LoadFile(stream, kTextFileName, kMaxCreditsBytes) && stream.Seek(0, 0) == 1) {
        bytes.resize(static_cast<size_t>(stream.Size()));
        if (!bytes.empty() && !stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()))) bytes.clear();
    }
    for (const std::wstring& line : ParseCreditsText(bytes)) AddLine(line);
}

void XCredits::AddLine(const std::wstring& line) {
    enFont* font = gUIFonts[kSystemFont24];
    const XCreditLineText split = SplitCreditLine(line);
    CreditLine credit;
    credit.centred = split.centred;
    if (!split.centred) {
        enScreenText* role = CreateTextSprite(split.role, font);
        credit.splitWidth = static_cast<int32_t>(role->width());
        role->Release();
    }
    credit.text = CreateTextSprite(split.shown, font);
    // Blended, so that the fade at both ends of the band shows.
    credit.text->item.material = enScreenText::kDefaultMaterial;
    lines_.push_back(credit);
}

void XCredits::SwitchMusic(const char* track, int32_t repeats) {
    if (!gSoundController) return;
    gSoundController->fadeOnClear = false;
    gSoundController->clearPlaylist();
    gSoundController->appendEntry(track, repeats, 0.0f, 0.0f);
    gSoundController->update(kCreditsMusicStartStep);
    gSoundController->fadeOnClear = true;
}

int XCredits::OnScreenResize() {
    const XScreenSize screen = GetScreenSize();
    MoveTo((screen.width - GetWidth()) / 2, (screen.height - GetHeight()) / 2);
    return 0;
}

void XCredits::Draw() {
    const XScreenSize screen = GetScreenSize();
    const XSpriteSize size = SpriteTextureSize(picture_);
    // The stock pictures are smaller than the screen: the screens below are covered first, so the
    // yellow lines never run over the main menu.
    if (backdrop_)
        StretchSprite(backdrop_, 0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height));
    DrawSprite(picture_, static_cast<float>((screen.width - size.width) / 2),
               static_cast<float>((screen.height - size.height + kCreditsPictureDrop) / 2));
    frame_->Draw();
    if (scrolling_) {
        AdvanceScroll(CreditsScrollStep());
        DrawLines();
    }
    XWin::Draw();
}

void XCredits::AdvanceScroll(float frameSeconds) {
    const int32_t count = static_cast<int32_t>(lines_.size());
    if (scrollPosition_ + kCreditsLineHeight * count > topLimit_) {
        scrollTime_ += frameSeconds;
        scrollPosition_ = bottomLimit_ - static_cast<int32_t>(std::floor(scrollTime_ * kCreditsScrollSpeed));
        // Whoever drives the screen from outside may look once the text stands fully opaque.
        if (!reachedMiddle_ && scrollPosition_ <= (bottomLimit_ + topLimit_) / 2) {
            reachedMiddle_ = true;
            LogDebug("credits: the text has reached the middle");
        }
        return;
    }
    // The line after the last has passed the top: the text starts again from the bottom at once.
    scrollTime_ = 0.0f;
    scrollPosition_ = bottomLimit_;
    scrolling_ = count > 0 ? 1 : 0;
}

int32_t XCredits::LineX(const CreditLine& line) const {
    const XScreenSize screen = GetScreenSize();
    if (line.centred) return (screen.width - static_cast<int32_t>(line.text->width())) / 2;
    return (screen.width - 2 * line.splitWidth) / 2;
}

void XCredits::DrawLines() {
    for (size_t i = 0; i < lines_.size(); ++i) {
        const int32_t y = scrollPosition_ + kCreditsLineHeight * static_cast<int32_t>(i);
        if (y < topLimit_ || y > bottomLimit_) continue;
        const uint32_t alpha = static_cast<uint32_t>(std::clamp(CreditLineAlpha(y, topLimit_, bottomLimit_), 0, 255));
        DrawTextAt(static_cast<float>(LineX(lines_[i])), static_cast<float>(y), lines_[i].text,
                   (alpha << 24) | kCreditsTextColour);
    }
}

int XCredits::OnKeyDown() {
    if (closing_) return 0;
    closing_ = true;
    SwitchMusic(kMenuTrack, kMenuMusicRepeats);
    LogDebug("credits closed");
    Close(1);
    return 0;
}

int XCredits::OnChar(uint32_t) { return OnKeyDown(); }
int XCredits::OnLButtonDown(XPoint) { return OnKeyDown(); }
int XCredits::OnRButtonDown(XPoint) { return OnKeyDown(); }
int XCredits::OnMButtonDown(XPoint) { return OnKeyDown(); }

void RunCredits() {
    (new XCredits())->DoModal(true);
}

void InstallCredits() {
    gFrontScreens.runCredits = &RunCredits;
}
