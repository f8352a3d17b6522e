/*
 * Runs a short timed introduction in a fixed-size panel centred on the screen. The constructor
 * loads the sprites, builds the controls with an empty text area and a disabled button, and starts
 * the timing. From then on Tick drives the panel: stepStart_ holds the moment the last text
 * appeared, step_ counts the texts shown so far, and ShowStep swaps in the next text when its
 * delay has passed. The last step enables the button, whose handler opens the lobby window.
 */
#include "lobby/profile/meet_mentor_ctrl.h"

#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/render/complex_sprite.h"
#include "lobby/window/internet_game_win.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/text/text_ctrl_align.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/draw_target.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/ui_fonts.h"
#include "ui/ui_clock.h"
#include "ui/window_tree.h"

namespace {

// Indexes both kSpriteNames and sprites_, so a sprite added or moved here must be added or moved
// in the names as well, and the array size of 11 must follow.
enum Sprite {
    kLeftUpper, kLeftFrame, kLeftLower, kLeftPortrait,
    kRightUpper, kRightFrame, kRightLower, kRightPortrait,
    kMessageWindow, kLeftBadge, kRightBadge,
};
constexpr const char* kSpriteNames[] = {
    "Scenarios_upper_tile.dds", "Picture_general_frame2.dds", "Scenarios_lower_tile.dds", "portrait_fnu.dds",
    "Scenarios_upper_tile.dds", "Picture_general_frame2.dds", "Scenarios_lower_tile.dds", "portrait_pl.dds",
    "messages_window.dds",      "fnu_big_badge.dds",          "league_big_badge.dds",
};
// Where each sprite is drawn, from the panel's corner, in the order of the drawing.
struct XSpritePlace {
    Sprite sprite;
    XPoint at;
};
// Later entries land over earlier ones: the left portrait at {24, 61} lies on its frame at {4,
// 54}, so the frame has to come first.
constexpr XSpritePlace kSidePlaces[] = {
    {kLeftUpper, {0, 0}},       {kLeftFrame, {4, 54}},     {kLeftLower, {0, 327}},     {kLeftBadge, {45, 342}},
    {kLeftPortrait, {24, 61}},  {kRightUpper, {550, 0}},   {kRightFrame, {554, 54}},   {kRightLower, {550, 327}},
    {kRightBadge, {599, 342}},  {kRightPortrait, {574, 61}},
};
constexpr XPoint kMessageWindowAt{254, 25};

// The steps: their delays after the one before, and their texts.
constexpr uint32_t kStepDelays[XMeetMentorCtrl::kStepCount] = {2000, 5000, 11000};
constexpr const char* kStepTexts[XMeetMentorCtrl::kStepCount] = {"meet_mentor_text1", "meet_mentor_text2",
                                                                  "meet_mentor_text3"};

constexpr uint32_t kWhite = 0xFFFFFFFF;
// Opaque: the orange of the front end's titles.
constexpr uint32_t kNameColour = 0xFFFF6901;
constexpr XPoint kCaptionAt{295, 55};
constexpr XPoint kTextAt{280, 110};
constexpr int32_t kTextWidth = 240;
constexpr int32_t kTextHeight = 250;
constexpr XPoint kButtonAt{248, 415};
constexpr int32_t kButtonWidth = 280;
constexpr uint32_t kCentred = 1;

void AddName(XWin* panel, const std::wstring& text, XPoint at) {
    auto* label = new XTextCtrlEx(text, kNameColour, 220, 36, gUIFonts[kSystemFont13], kCentred);
    panel->AddChild(label, false);
    label->MoveToInParent(at.x, at.y);
}

}  // namespace

XMeetMentorCtrl::XMeetMentorCtrl() {
    SetName("XMeetMentorCtrl");
    for (size_t i = 0; i < sprites_.size(); ++i) sprites_[i] = LoadSprite(kSpriteNames[i]);
    SetSize(kWidth, kHeight);

    auto* caption = new XTextCtrlEx(GetText("meet_mentor_caption_txt"), kWhite, 210, 50, gUIFonts[kSystemFont13],
                                    kCentred);
    AddChild(caption, false);
    caption->MoveToInParent(kCaptionAt.x, kCaptionAt.y);
    // Creates the empty text area, so text_ points to a control before the first step is due.
    ShowStep(-1);
    // The two sides' names over their portraits.
    AddName(this, GetText("ni_020d"), XPoint{20, 18});
    AddName(this, GetText("PL"), XPoint{565, 18});

    buttons_ = new XButtonsBlock(1);
    buttons_->AddButton(GetText("meet_mentor_button"), XCallback<>(&XMeetMentorCtrl::OnButton, this),
                        XButtonsBlock::kAutomatic, -1, kButtonWidth);
    AddChild(buttons_, false);
    buttons_->MoveToInParent(kButtonAt.x, kButtonAt.y);
    buttons_->EnableButton(0, false);

    // The first delay counts from here, after the sprites and controls are built, so slow loading
    // does not eat into it.
    stepStart_ = NowMs();
    step_ = 0;
    OnScreenResize();
    LogDebug("mentor meeting shown");
}

XMeetMentorCtrl::~XMeetMentorCtrl() {
    for (enComplexSprite*& sprite : sprites_) {
        if (sprite) sprite->Release();
        sprite = nullptr;
    }
}

// Goes through a 64-bit integer because converting a floating-point value beyond the 32-bit range
// straight to uint32_t is undefined; this way the count wraps to 0 after about 49.7 days.
uint32_t XMeetMentorCtrl::NowMs() {
    return static_cast<uint32_t>(static_cast<int64_t>(UIClock().AppTime() * 1000.0f));
}

// Replaces the whole text control instead of changing its text. A negative step gives an empty
// area; any other value indexes kStepTexts and must stay below kStepCount.
void XMeetMentorCtrl::ShowStep(int32_t step) {
    if (text_) text_->RemoveFromParent();
    const std::wstring text = step >= 0 ? GetText(kStepTexts[step]) : std::wstring();
    text_ = new XTextCtrlAlign(text, kTextWidth, kTextHeight, kWhite, gUIFonts[kSystemFont13], 0);
    AddChild(text_, false);
    text_->MoveToInParent(kTextAt.x, kTextAt.y);
}

bool XMeetMentorCtrl::IsButtonEnabled() const {
    XButtonsBlockEntry* entry = buttons_->GetButton(0);
    return entry && entry->button && entry->button->state != XCtrlItem::kDisabled;
}

// The sprites go first, so that whatever XWin::Draw paints lands on top of them.
void XMeetMentorCtrl::Draw() {
    const auto draw = [this](Sprite sprite, XPoint at) {
        DrawSprite(sprites_[sprite], static_cast<float>(rect.left + at.x), static_cast<float>(rect.top + at.y));
    };
    for (const XSpritePlace& place : kSidePlaces) draw(place.sprite, place.at);
    draw(kMessageWindow, kMessageWindowAt);
    XWin::Draw();
}

void XMeetMentorCtrl::Tick() {
    // At most one step a frame; the unsigned difference survives the clock's wrap.
    if (step_ < kStepCount && NowMs() - stepStart_ >= kStepDelays[step_]) {
        // The next delay runs from the frame that showed this text, not from the planned time: if
        // the first text comes at 2016 ms, the second is due at 7016 ms.
        stepStart_ = NowMs();
        ShowStep(step_);
        // Once this reaches kStepCount the test above fails before it can index past the end of
        // kStepDelays.
        ++step_;
        LogDebug("mentor meeting step %d", step_);
        if (step_ == kStepCount) {
            buttons_->EnableButton(0, true);
            if (XButtonsBlockEntry* entry = buttons_->GetButton(0); entry && entry->button)
                entry->button->SetChecked();
        }
    }
    XWin::Tick();
}

// On a 1024 x 768 screen the panel goes to (112, 131); on a screen smaller than the panel the
// position turns negative and both sides are cut evenly.
int XMeetMentorCtrl::OnScreenResize() {
    const XScreenSize screen = GetScreenSize();
    MoveTo((screen.width - GetWidth()) / 2, (screen.height - GetHeight()) / 2);
    return 0;
}

int XMeetMentorCtrl::OnButton() {
    XWinRef self(this);  // taken off the tree below
    LogDebug("mentor meeting left for the lobby");
    OpenLobbyWindow(this);
    return 0;
}
