#pragma once
// One unit on the map: its own copy of its type, its current values, position, side and id, the
// units it carries and the base it rides in. The game's unit store owns it; the hex grid links it
// (as an XHexUnit) to the hexes it stands on.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/base/streams/stream.h"
#include "model/grid/hex_unit.h"
#include "model/units/unit_desc.h"
#include "model/units/unit_roles.h"
#include "model/grid/xpos.h"

class XGameData;
class XHexGrid;
class XPlayer;

// Unit ids: side 1 uses 1..4095, side 2 4097..8191.
inline constexpr int32_t kSide2FirstUnitId = 4096;
inline constexpr int32_t kMaxUnitTextLength = 255;

class XUnit : public XHexUnit {
public:
    // A new unit of the game's local player's side with the next free id of that side.
    XUnit(const UNIT& desc, XGameData* game);
    // A new unit with the given id; the id range gives the side.
    XUnit(const UNIT& desc, int32_t id, XGameData* game);
    // A unit from a unit record; null (with a log line) when the record cannot be read.
    static std::unique_ptr<XUnit> ReadNew(XStream& stream, XGameData* game);
    // Unlinks the unit from every hex that links it (unless it is carried or of type 99).
    virtual ~XUnit();
    XUnit(const XUnit&) = delete;
    XUnit& operator=(const XUnit&) = delete;

    // --- XHexUnit ---
    int32_t HexUnitType() const override { return type.type; }
    int32_t HexUnitHitPoints() const override { return hitPoints; }
    int32_t HexUnitSide() const override { return side; }
    const XHexUnit* HexCarriedUnit(int slot) const override;
    int32_t HexUnitMoveClass() const override { return type.ability; }
    int32_t HexUnitTurnPoints() const override { return type.MP; }
    XPOS HexUnitPos() const override { return pos; }

    int32_t GetType() const { return type.type; }
    int32_t GetMoveClass() const { return type.ability; }
    bool IsOwnedBy(const XPlayer& player) const;
    bool IsNotOwnedBy(const XPlayer& player) const { return !IsOwnedBy(player); }
    // n further turns: n x MP + movesLeft; 0 for n below 0; 100 in a developer-mode game.
    int32_t GetMovePoints(int32_t turns) const;
    bool CanEnterHex(int32_t x, int32_t y) const;
    // min_WR <= distance <= range.
    bool IsTargetInRange(XPOS target) const;
    // The same for a unit; a type-88 target is in range when any of its hexes is.
    bool IsUnitInRange(const XUnit& target) const;
    int32_t GetWR() const { return range; }
    bool IsSpecialCarrier() const;
    // Movement class not 3 and carrying nothing.
    bool CanBeCarried() const;
    bool HasFreeCargoSlot() const { return GetCargoCount() < type.transport; }

    // Cargo: slots 0..7, occupied slots always first.
    int32_t GetCargo(int slot) const;
    int32_t GetCargoCount() const;
    // Removes and returns the id in the slot; later slots move up. 0 for an empty or bad slot.
    int32_t RemoveCargo(int slot);
    // Removes the id from the first `limit` slots; false when it is not there.
    bool RemoveCargoId(int32_t id, int limit = kCargoSlots);
    // Puts the id into the first empty of the first `limit` slots; returns that slot, or `limit`
    // when none was empty.
    int AddCargo(int32_t id, int limit = kCargoSlots);
    bool HasCargo(int32_t id) const;

    // The unit with that id in the unit's own game; null for 0 or without a game.
    XUnit* FindUnit(int32_t id) const;
    // Moves the unit and, first, everything it carries (recursively).
    void SetPosition(int32_t x, int32_t y);
    // Unlinks from the old hex (when the grid holds this unit there), links on the new hex unless
    // it holds a unit, then SetPosition.
    bool MoveTo(int32_t x, int32_t y);
    // Links the unit on a hex (the grid's PlaceUnit), remembering it for the destructor.
    void LinkAt(int32_t x, int32_t y);
    // Clears a hex when the grid holds this unit there.
    void UnlinkAt(int32_t x, int32_t y);
    // Loading: returns the slot taken, type.transport when the carrier was full.
    int Board(XUnit& carrier);
    // Transfer between carriers: returns the slot taken in the new one, 8 when it was full.
    int ChangeCarrier(XUnit& oldCarrier, XUnit& newCarrier);
    // Unloading: returns the movement cost charged.
    int32_t Unload(XUnit& carrier, XPOS target);

    void SetName(const std::string& text);
    void SetIcon(const std::string& text);
    std::wstring GetDisplayName() const;
    const std::string& GetIconName() const;
    // Hands a message to the in-game screen when its show-AI option is on.
    void ShowMessage(const std::string& text, int32_t flag) const;
    // The facing hex from a direction in radians.
    void SetFacingAngle(float angle);

    // The unit record; Read stops at the first failed read and reports it.
    bool Write(XStream& stream) const;
    bool Read(XStream& stream);

    XGameData* GetGame() const { return game; }
    XHexGrid* GetGrid() const { return grid; }

    // --- Fields ---
    std::array<int32_t, kCargoSlots> cargo{};
    int32_t named = 0;
    int32_t strip = -1;
    XHexGrid* grid = nullptr;
    XGameData* game = nullptr;
    UNIT type;
    int32_t movesLeft = 0;
    int32_t hitPoints = 0;
    int32_t range = 0;
    int32_t damage = 0;
    int32_t range2 = 0;
    int32_t damage2 = 0;
    XPOS pos{-1, -1};
    int32_t side = 1;
    int32_t id = 0;
    int32_t baseId = 0;
    uint8_t carried = 0;
    XPOS facing{-1, -1};
    std::string name;
    std::string icon;
    std::array<uint8_t, 4> stripState{};
    std::array<uint8_t, 4> stripTaken{};

private:
    explicit XUnit(XGameData* game);
    void InitFrom(const UNIT& desc);
    void PackCargo();

    // Hexes this unit linked itself on, so that none keeps pointing at it after it is gone.
    std::vector<XPOS> linked_;
};

using XUnitPtrList = std::vector<XUnit*>;
