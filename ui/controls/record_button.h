#pragma once
// XRecordButton: a picture button drawn from one record of the buttons file, in the look of its
// state (0 normal, 1 hover, 2 pressed, 3 disabled), sized from the record. A release over the
// pressed button calls its click handler. It serves the arrow buttons and knobs of the scroll
// bar and the select control.
#include <array>
#include <string>

#include "ui/callback.h"
#include "ui/win.h"

class XRecordButton : public XWin {
public:
    XRecordButton(const std::string& recordName, XCallback<> click);
    ~XRecordButton() override;

    void Draw() override;
    int OnLButtonDown(XPoint point) override;
    int OnLButtonUp(XPoint point) override;
    int OnMouseEnter() override;
    int OnMouseLeave() override;

    void SetClickHandler(XCallback<> click) { click_ = std::move(click); }
    int32_t GetState() const { return state_; }
    void SetState(int32_t state) { state_ = state; }
    bool HasRecord() const { return hasRecord_; }

private:
    std::array<enComplexSprite*, 4> looks_{};
    XCallback<> click_;
    int32_t state_ = 0;
    bool hasRecord_ = false;
};
