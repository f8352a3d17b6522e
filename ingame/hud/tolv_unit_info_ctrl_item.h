#pragma once
// XTolvUnitInfoCtrlItem: one unit type offered by the new-unit chooser, 80 x 78 pixels: the
// type's icon (its active look under the pointer, its pressed look while it is the chosen type)
// in a frame, greyed while it cannot be chosen. A rebuilt tab first slides its items in from
// above the chooser's list; the arrival handler hears when an item has come to rest.
//
// A destroyed item forgets both handlers at once, and an item calls out last in every handler
// (holding a reference on itself), so nothing of an item taken away during a call runs after it.
#include <cstdint>

#include "ui/callback.h"
#include "ui/controls/buttons/ctrl_item.h"

class enComplexSprite;

class XTolvUnitInfoCtrlItem : public XCtrlItem {
public:
    static constexpr int32_t kWidth = 80;
    static constexpr int32_t kHeight = 78;
    // Where the icon and the disabled overlay go inside the item.
    static constexpr int32_t kIconX = 13;
    static constexpr int32_t kIconY = 10;
    static constexpr const char* kDisabledOverlayName = "Disabled_unit_alpha.dds";
    static constexpr const char* kFrameName = "Unit_frame.dds";

    // The item's own look states (the toolkit's item states stay the base's).
    enum Look : int32_t { kLookNormal = 0, kLookPressed = 1, kLookHover = 2 };

    // The click handler hears the item's unit type. A type outside the unit table gets no
    // pictures of its own.
    XTolvUnitInfoCtrlItem(int32_t unitType, XCallback<int32_t> click);
    ~XTolvUnitInfoCtrlItem() override;

    void Destroy() override;
    void Draw() override;
    int OnLButtonDown(XPoint point) override;
    int OnLButtonUp(XPoint point) override;
    int OnRButtonDown(XPoint point) override;
    int OnMouseMove(XPoint point, XPoint delta) override;
    int OnMouseEnter() override;
    int OnMouseLeave() override;
    // The slide step of a frame.
    void Tick() override;

    // Called with the display index once the slide has ended.
    void SetArrivalHandler(XCallback<int32_t> arrived) { arrived_ = std::move(arrived); }
    // Moves the item to the origin and lets it glide to the destination (screen positions) over
    // the duration.
    void StartSlide(XPoint origin, XPoint destination, float seconds, int32_t index);

    int32_t GetUnitType() const { return data; }
    bool IsSliding() const { return sliding != 0; }
    bool IsDisabled() const { return disabled != 0; }
    void SetDisabled(bool on) { disabled = on ? 1 : 0; }

    enComplexSprite* icon = nullptr;
    enComplexSprite* activeIcon = nullptr;
    enComplexSprite* pressedIcon = nullptr;
    enComplexSprite* disabledOverlay = nullptr;
    enComplexSprite* frame = nullptr;
    int32_t look = kLookNormal;
    uint8_t sliding = 0;
    XPoint destination{0, 0};
    XPoint origin{0, 0};
    float timeLeft = 0.0f;
    float duration = 0.0f;
    int32_t displayIndex = 0;
    int32_t disabled = 0;

private:
    XCallback<int32_t> click_;
    XCallback<int32_t> arrived_;
};
