#pragma once
// XLocalButton: the picture button drawn from one record of the buttons file, which gives its
// size, its default place in its parent and its five looks (normal, hover, pressed, disabled,
// focused). It calls its click callback once per click: at a release on the button, or, when
// the release happens elsewhere within half a second of the press, on the tick of that frame
// (unless a modal window other than the button is open by then). It can be locked in its pressed
// look, disabled, and made to blink between its hover and normal looks.
//
// XLocalAnimatedButton shows a frame animation over itself instead of its picture while its
// state is "animating".
#include <string>

#include "ui/callback.h"
#include "ui/win.h"

class XAnimateSprite;

class XLocalButton : public XWin {
public:
    enum State : int32_t {
        kNormal = 0,
        kHover = 1,
        kPressed = 2,
        kDisabled = 3,
        kAnimating = 5,
    };
    // A pending click is delivered by the tick only this long after its press.
    static constexpr float kClickTimeout = 0.5f;
    // Blinking alternates the hover and normal looks at this interval.
    static constexpr float kBlinkInterval = 0.4f;

    // A button name missing from the buttons file is logged here, once; such a button has no
    // size and draws nothing of its own.
    XLocalButton(XCallback<> click, const std::string& buttonName);
    ~XLocalButton() override;

    void Draw() override;
    int OnLButtonDown(XPoint point) override;
    int OnLButtonUp(XPoint point) override;
    int OnMouseEnter() override;
    int OnMouseLeave() override;
    void Tick() override;

    void SetClickHandler(XCallback<> click) { click_ = std::move(click); }
    // Locked: the pressed look, deaf to the mouse. Unlocking makes the button normal, also from
    // disabled.
    void SetLocked(bool locked);
    bool IsLocked() const { return locked_ != 0; }
    // Disabled: state 3 and the disabled look; enabling makes a disabled button normal.
    void SetWindowStateDisabled();
    void SetWindowStateEnabled();
    void StartBlink();
    // Ends blinking and shows the normal look, also under the pointer.
    void StopBlink();
    bool IsBlinking() const { return blinking_ != 0; }
    bool HasRecord() const { return hasRecord_; }
    bool IsClickPending() const { return clickPending_ != 0; }

    // The record's place inside the parent.
    int32_t recordX = 0;
    int32_t recordY = 0;
    // 0 normal, 1 hover, 2 pressed, 3 disabled, 5 animating; owners may store 3 directly.
    int32_t state = kNormal;

    // The look sprites (null where the record names none).
    enComplexSprite* NormalLook() const { return normal_; }
    enComplexSprite* HoverLook() const { return hover_; }
    enComplexSprite* PressedLook() const { return pressed_; }
    enComplexSprite* DisabledLook() const { return disabled_; }
    enComplexSprite* FocusedLook() const { return focused_; }

protected:
    // The blink step, run from Draw so that a hidden button does not blink.
    void UpdateBlink();

private:
    enComplexSprite* normal_ = nullptr;
    enComplexSprite* pressed_ = nullptr;
    enComplexSprite* hover_ = nullptr;
    enComplexSprite* disabled_ = nullptr;
    enComplexSprite* focused_ = nullptr;
    float pressTime_ = 0.0f;
    uint8_t clickPending_ = 0;
    uint8_t locked_ = 0;
    uint8_t blinking_ = 0;
    uint8_t blinkPhase_ = 0;
    float blinkTimer_ = 0.0f;
    bool hasRecord_ = false;
    XCallback<> click_;
};

// A record button added to the parent and placed at the record's x and y inside it.
XLocalButton* CreateLocalButton(XCallback<> click, const std::string& buttonName, XWin* parent,
                                bool keepAlive);

class XLocalAnimatedButton : public XLocalButton {
public:
    // The overlay plays frames named by the format (counted from 1), 100 ms each, over the
    // button's whole area.
    XLocalAnimatedButton(XCallback<> click, const std::string& buttonName, const char* frameNameFormat,
                         int32_t frameCount);
    ~XLocalAnimatedButton() override;

    // On: state 5. Off: states 5 and 3 become 0.
    void SetAnimating(bool on);
    // While animating the overlay shows the help text too.
    void SetHelpText(const wchar_t* text);
    void Tick() override;

    XAnimateSprite* Overlay() const { return overlay_; }

private:
    XAnimateSprite* overlay_ = nullptr;
};
