#include "ui/controls/buttons/local_button.h"

#include "core/base/user_data/log.h"
#include "core/engine/engine.h"
#include "core/render/complex_sprite.h"
#include "ui/controls/buttons/button_looks.h"
#include "ui/controls/pictures/animate_sprite.h"
#include "ui/modal_stack.h"
#include "ui/ui_clock.h"

namespace {

// The left button went up during this frame (down at the previous poll, up now).
bool LeftButtonReleasedThisFrame() {
    return gEngine && gEngine->input && gEngine->input->mouse.isReleased(kMouseLeft);
}

}  // namespace

XLocalButton::XLocalButton(XCallback<> click, const std::string& buttonName) : click_(std::move(click)) {
    const XButtonRecord* record = FindButtonRecord(buttonName);
    if (!record) {
        // Logged here once; the button keeps no size and no looks, so it draws nothing of its own.
        LogError("Record for '%s' key not found!", buttonName.c_str());
        return;
    }
    hasRecord_ = true;
    normal_ = LoadButtonLook(*record, XButtonRecord::kNormal);
    hover_ = LoadButtonLook(*record, XButtonRecord::kHover);
    pressed_ = LoadButtonLook(*record, XButtonRecord::kPressed);
    disabled_ = LoadButtonLook(*record, XButtonRecord::kDisabled);
    focused_ = LoadButtonLook(*record, XButtonRecord::kFocused);
    SetSize(record->width, record->height);
    recordX = record->x;
    recordY = record->y;
}

XLocalButton::~XLocalButton() {
    ReleaseLook(normal_);
    ReleaseLook(pressed_);
    ReleaseLook(hover_);
    ReleaseLook(disabled_);
    ReleaseLook(focused_);
}

XLocalButton* CreateLocalButton(XCallback<> click, const std::string& buttonName, XWin* parent,
                                bool keepAlive) {
    auto* button = new XLocalButton(std::move(click), buttonName);
    if (parent) {
        parent->AddChild(button, keepAlive);
        button->MoveTo(parent->rect.left + button->recordX, parent->rect.top + button->recordY);
    }
    return button;
}

void XLocalButton::Draw() {
    enComplexSprite* look = nullptr;
    if (locked_)
        look = pressed_;
    else if (HasFocus() && focused_)
        look = focused_;  // a button without a focused look keeps the look of its state
    else if (state == kNormal)
        look = normal_;
    else if (state == kHover)
        look = hover_;
    else if (state == kPressed)
        look = pressed_;
    else if (state == kDisabled)
        look = disabled_;
    if (look) DrawSpriteAt(0, 0, look);
    UpdateBlink();
    XWin::Draw();
}

void XLocalButton::UpdateBlink() {
    if (!blinking_) return;
    blinkTimer_ += UIClock().FrameStep();
    if (blinkTimer_ < kBlinkInterval) return;
    blinkPhase_ = blinkPhase_ ? 0 : 1;
    blinkTimer_ = 0.0f;
    if (locked_) return;
    if (blinkPhase_ == 0) {
        if (state == kPressed) clickPending_ = 1;
        if (state != kDisabled) state = kNormal;
    } else {
        clickPending_ = 0;
        if (state != kDisabled) state = kHover;
    }
}

int XLocalButton::OnLButtonDown(XPoint) {
    if (locked_ || state == kDisabled) return 0;
    // A press seen while the button goes up belongs to a release in progress.
    if (LeftButtonReleasedThisFrame()) return 0;
    state = kPressed;
    pressTime_ = UIClock().AppTime();
    clickPending_ = 1;
    return 0;
}

int XLocalButton::OnLButtonUp(XPoint) {
    if (locked_) return 0;
    // The callback may remove and free this button (or its dialog); the state below is written
    // on a button that is still alive.
    XWinRef self(this);
    if (state == kPressed) {
        clickPending_ = 0;
        const XCallback<> click = click_;  // the callback may replace the stored one
        click();
    }
    if (state != kDisabled) state = kHover;
    return 0;
}

int XLocalButton::OnMouseEnter() {
    if (!locked_) {
        clickPending_ = 0;
        if (state != kDisabled) state = kHover;
    }
    return XWin::OnMouseEnter();
}

int XLocalButton::OnMouseLeave() {
    if (!locked_) {
        if (state == kPressed) clickPending_ = 1;
        if (state != kDisabled) state = kNormal;
    }
    return XWin::OnMouseLeave();
}

void XLocalButton::Tick() {
    XWinRef self(this);
    if (!locked_ && clickPending_) {
        if (UIClock().FrameTime() - pressTime_ >= kClickTimeout) {
            clickPending_ = 0;
        } else if (LeftButtonReleasedThisFrame() && state != kDisabled) {
            clickPending_ = 0;
            state = kNormal;
            // A modal window opened since the press takes the click, unless it is this button.
            if (gModalStack.empty() || IsInModalStack(this)) {
                const XCallback<> click = click_;
                click();
            }
        }
    }
    XWin::Tick();
}

void XLocalButton::SetLocked(bool locked) {
    locked_ = locked ? 1 : 0;
    clickPending_ = 0;
    if (!locked) state = kNormal;
}

void XLocalButton::SetWindowStateDisabled() {
    state = kDisabled;
}

void XLocalButton::SetWindowStateEnabled() {
    if (state == kDisabled) state = kNormal;
}

void XLocalButton::StartBlink() {
    blinking_ = 1;
    blinkTimer_ = 0.0f;
}

void XLocalButton::StopBlink() {
    blinking_ = 0;
    OnMouseLeave();
}

XLocalAnimatedButton::XLocalAnimatedButton(XCallback<> click, const std::string& buttonName,
                                           const char* frameNameFormat, int32_t frameCount)
    : XLocalButton(std::move(click), buttonName) {
    overlay_ = new XAnimateSprite(0, 0, frameNameFormat, 100, frameCount, false);
    overlay_->SetSize(GetWidth(), GetHeight());
}

XLocalAnimatedButton::~XLocalAnimatedButton() {
    // The overlay was attached with keep-alive: it is ours to end. Destroy has detached it.
    if (overlay_) overlay_->Destroy();
    overlay_ = nullptr;
}

void XLocalAnimatedButton::SetAnimating(bool on) {
    if (on)
        state = kAnimating;
    else if (state == kAnimating || state == kDisabled)
        state = kNormal;
}

void XLocalAnimatedButton::SetHelpText(const wchar_t* text) {
    if (state == kAnimating && overlay_) overlay_->SetHelpText(text);
    XWin::SetHelpText(text);
}

void XLocalAnimatedButton::Tick() {
    XWinRef self(this);
    if (overlay_) {
        if (state == kAnimating) {
            if (!overlay_->parent) {
                AddChild(overlay_, true);
                overlay_->MoveTo(rect.left, rect.top);
                overlay_->Play();
            }
        } else {
            overlay_->Rewind();
            overlay_->Stop();
            if (overlay_->parent) overlay_->RemoveFromParent();
        }
    }
    XLocalButton::Tick();
}
