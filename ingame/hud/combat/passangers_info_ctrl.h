#pragma once
// XPassangersInfoCtrl: the panel that pops up beside the mouse with a carrier and the units it
// carries, or with the units a country's capital holds and the unit standing on the capital hex.
// Hovering a slot shows its unit in the unit panel; clicking one selects it through the owner
// callback (own units only, unless god mode is on); inside a capital, a loaded carrier opens in
// the panel's place. A right click, a click on an empty slot or a press outside closes it. The
// screen runs it modally.
#include <cstdint>
#include <vector>

#include "ingame/hud/combat/transport_frame.h"
#include "ui/callback.h"
#include "ui/controls/dialogs/dialog.h"

class XCombatControlsHost;
class XSelectDesantButton;
class XUnit;
struct UNIT;

class XPassangersInfoCtrl : public XDialog {
public:
    // A capital shows three slots, and one more for a unit on its hex.
    static constexpr int32_t kCapitalSlots = 3;
    // The unit type of a capital's object.
    static constexpr int32_t kCapitalObjectType = 99;
    // Never more cargo slots than a unit has.
    static constexpr int32_t kMaxCargoSlots = 8;
    // A unit needs this many movement points left to move on.
    static constexpr int32_t kMovePointsToMove = 10;
    // The special carriers' slots show the aircraft of the carrier's side.
    static constexpr int32_t kSide1AircraftType = 24;
    static constexpr int32_t kSide2AircraftType = 11;

    // The host outlives the panel; the owner callback receives the id of a chosen unit.
    XPassangersInfoCtrl(XCombatControlsHost* host, XCallback<int32_t> owner);
    ~XPassangersInfoCtrl() override;

    void Destroy() override;
    void Draw() override;
    void Tick() override;
    int OnRButtonDown(XPoint point) override;

    void ShowTransport(XUnit* carrier);
    void ShowCapital(int32_t countryId);
    // Ends the modal loop, takes the panel off the screen and shows the selected unit again.
    void Dismiss();

    // The slots' callbacks.
    int OnSlotClick(int32_t value);
    int OnSlotHover(int32_t value);
    int OnSlotLeave(int32_t value);

    const std::vector<XSelectDesantButton*>& Buttons() const { return buttons_; }
    int32_t SlotCount() const { return slots_; }
    int32_t OccupiedCount() const { return occupied_; }
    bool IsNesting() const { return nesting_; }
    int32_t CarrierId() const { return carrierId_; }
    int32_t CountryId() const { return countryId_; }

private:
    void DropButtons();
    // A slot of the panel, appended.
    void AddSlot(const UNIT* pictures, int32_t value, bool canMove, int32_t mark);
    // A slot of a capital or a special carrier: the side's aircraft pictures, the marks.
    void AddMarkedSlot(const UNIT* pictures, int32_t unitId, bool empty);
    // Sizes the panel for its slots, places it beside the mouse and attaches its buttons.
    void PlaceAndAttach();
    void CloseAndDetach();

    XCombatControlsHost* host_ = nullptr;
    XCallback<int32_t> owner_;
    XTransportFrame frame_;
    std::vector<XSelectDesantButton*> buttons_;
    int32_t slots_ = 0;
    int32_t occupied_ = 0;
    int32_t carrierId_ = 0;
    int32_t countryId_ = 0;
    bool nesting_ = false;
    bool closeRequest_ = false;
};
