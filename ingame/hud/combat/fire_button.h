#pragma once
// XFireButton: one weapon of the weapon choice: the weapon's picture, with the used mark when the
// unit has already fired it this phase. A left click reports the weapon index (with 0x100 added
// for a weapon that has fired; receivers keep the low byte); a right click does nothing.
#include <cstdint>
#include <string>

#include "ui/callback.h"
#include "ui/win.h"

class XFireButton : public XWin {
public:
    static constexpr const char* kUsedMarkName = "8126.dds";
    static constexpr int32_t kFiredBit = 0x100;
    enum State : int32_t { kNormal = 0, kLeftHeld = 1, kHover = 2, kRightHeld = 3 };

    XFireButton(int32_t weapon, bool fired, const std::string& picture, XCallback<int32_t> click);
    ~XFireButton() override;

    void Destroy() override;
    void Draw() override;
    int OnLButtonDown(XPoint point) override;
    int OnLButtonUp(XPoint point) override;
    int OnRButtonDown(XPoint point) override;
    int OnRButtonUp(XPoint point) override;
    int OnMouseEnter() override;
    int OnMouseLeave() override;

    int32_t GetWeapon() const { return weapon_; }
    bool IsFired() const { return fired_; }
    int32_t GetState() const { return state_; }

private:
    int32_t weapon_ = 0;
    bool fired_ = false;
    int32_t state_ = kNormal;
    enComplexSprite* picture_ = nullptr;
    enComplexSprite* usedMark_ = nullptr;
    int32_t pictureWidth_ = 0;
    int32_t pictureHeight_ = 0;
    XCallback<int32_t> click_;
};
