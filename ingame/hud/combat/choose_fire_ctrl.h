#pragma once
// XChooseFireCtrl: the weapon choice that pops up beside the mouse before a unit with two weapons
// fires. It shows both weapons (a used mark on one already fired this phase); a click on one
// reports it to the screen (the owner callback) and closes the panel, a press of a mouse button
// outside closes it with nothing chosen (-1). The screen runs it modally.
#include <cstdint>
#include <string>

#include "ingame/hud/combat/transport_frame.h"
#include "ui/callback.h"
#include "ui/controls/dialogs/dialog.h"

class XFireButton;
class XUnit;

class XChooseFireCtrl : public XDialog {
public:
    static constexpr int32_t kWidth = 168;
    static constexpr int32_t kHeight = 89;
    static constexpr int32_t kSlots = 2;
    static constexpr int32_t kFirstButtonX = 17;
    static constexpr int32_t kSecondButtonX = 87;
    static constexpr int32_t kButtonY = 11;

    explicit XChooseFireCtrl(XCallback<int32_t> owner);
    ~XChooseFireCtrl() override;

    void Destroy() override;
    void Draw() override;
    void Tick() override;

    // Builds the two weapon buttons for the unit and places the panel beside the mouse.
    void Open(XUnit* unit);
    // The buttons' click: the weapon (its low byte) goes to the owner and the panel closes.
    int OnWeaponChosen(int32_t value);

    // The pictures of the first and second weapon of a unit type.
    static std::string WeaponPicture(int32_t unitType, int32_t weapon);

    int32_t GetChosen() const { return chosen_; }
    XUnit* GetUnit() const { return unit_; }
    XFireButton* GetButton(int32_t weapon) const { return buttons_[weapon == 0 ? 0 : 1]; }
    bool IsCloseRequested() const { return closeRequest_; }

private:
    void DropButtons();
    // Ends the modal loop and takes the panel off the screen.
    void CloseAndDetach();

    XTransportFrame frame_;
    XCallback<int32_t> owner_;
    XUnit* unit_ = nullptr;
    int32_t chosen_ = -1;
    XFireButton* buttons_[2] = {nullptr, nullptr};
    bool closeRequest_ = false;
};
