#pragma once
// XMeetMentorCtrl: the panel that introduces mentoring after the first account on this computer
// has been registered: two portraits with their badges and a message window whose three texts
// appear 2, 7 and 18 seconds after it opens; then its button leads to the lobby, which asks for a
// mentor.
#include <array>
#include <cstdint>

#include "ui/win.h"

class XButtonsBlock;
class XTextCtrlAlign;
class enComplexSprite;

class XMeetMentorCtrl : public XWin {
public:
    static constexpr int32_t kWidth = 800;
    static constexpr int32_t kHeight = 505;
    static constexpr int32_t kStepCount = 3;

    XMeetMentorCtrl();
    ~XMeetMentorCtrl() override;

    void Draw() override;
    void Tick() override;
    int OnScreenResize() override;

    int OnButton();

    int32_t Step() const { return step_; }
    bool IsButtonEnabled() const;
    XTextCtrlAlign* TextArea() const { return text_; }

private:
    // Milliseconds of the interface clock.
    static uint32_t NowMs();
    void ShowStep(int32_t step);

    // Left: upper tile, frame, lower tile, portrait; right: the same; the message window; the badges.
    std::array<enComplexSprite*, 11> sprites_{};
    XButtonsBlock* buttons_ = nullptr;
    XTextCtrlAlign* text_ = nullptr;
    uint32_t stepStart_ = 0;
    int32_t step_ = 0;
};
