#pragma once
// XSelectDesantButton: one slot of the passengers panel: a unit's picture (lit under the mouse)
// with a mark when it cannot act, or an empty slot. Clicks report the unit id (a right click with
// bit 31 set); entering reports the unit for the unit panel, or the leave callback for an empty
// slot; leaving reports the leave.
#include <cstdint>

#include "ui/callback.h"
#include "ui/win.h"

struct UNIT;

class XSelectDesantButton : public XWin {
public:
    // The marks: cannot move, fired, cannot move any more.
    static constexpr const char* kNoMoveMarkName = "8126.dds";
    static constexpr const char* kFiredMarkName = "8127.dds";
    static constexpr const char* kStuckMarkName = "8128.dds";
    static constexpr uint32_t kRightClickBit = 0x80000000u;
    // The mark's bottom-right corner this far left of and above the picture's.
    static constexpr int32_t kMarkInsetX = 10;
    static constexpr int32_t kMarkInsetY = 12;
    // A slot without a picture (an empty one) still takes clicks over this square.
    static constexpr int32_t kBareSlotSize = 56;
    enum State : int32_t { kNormal = 0, kLeftHeld = 1, kHover = 2, kRightHeld = 3 };
    enum Mark : int32_t { kNoMark = 0, kMarkFired = 1, kMarkCannotMove = 2 };

    struct Callbacks {
        XCallback<int32_t> click;
        XCallback<int32_t> hover;
        XCallback<int32_t> leave;
    };

    // Pictures from the type's record (null: none); value the unit id, 0 for an empty slot.
    XSelectDesantButton(const UNIT* pictures, int32_t value, bool canMove, int32_t mark, Callbacks callbacks);
    ~XSelectDesantButton() override;

    void Destroy() override;
    void Draw() override;
    int OnLButtonDown(XPoint point) override;
    int OnLButtonUp(XPoint point) override;
    int OnRButtonDown(XPoint point) override;
    int OnRButtonUp(XPoint point) override;
    int OnMouseEnter() override;
    int OnMouseLeave() override;

    int32_t GetValue() const { return value_; }
    bool IsEmpty() const { return value_ == 0; }
    bool CanMove() const { return canMove_; }
    int32_t GetMark() const { return mark_; }
    int32_t GetState() const { return state_; }
    // The mark drawn, null for none.
    const char* MarkName() const;

private:
    int32_t value_ = 0;
    bool canMove_ = false;
    int32_t mark_ = kNoMark;
    int32_t state_ = kNormal;
    Callbacks callbacks_;
    enComplexSprite* icon_ = nullptr;
    enComplexSprite* active_ = nullptr;
    enComplexSprite* marks_[3] = {nullptr, nullptr, nullptr};
    int32_t iconWidth_ = 0;
    int32_t iconHeight_ = 0;
};
