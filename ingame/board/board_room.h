#pragma once
// The board room: the game's pieces in the 3D view. It places and removes unit models, capitals
// and their flags, the border strips' owners, the purchase phases' money markers and the combat
// phase's fire arrows. Corrections of the view are collected over several operations (an undo
// collects, then flushes once) and carried out together, each object once; a shot whose ids do
// not fit an arrow key is logged once per screen. It reaches the screen only through
// XBoardScreen.
#include <cstdint>
#include <vector>

#include "model/grid/xpos.h"

class XBoardScreen;
class XCountry;
class XUnit;
struct XFireRecord;

// A deferred view correction: re-place or remove a unit's model, re-create or remove a fire
// arrow (the id is then the arrow's key).
struct XViewRefreshEntry {
    int32_t id = 0;
    int32_t kind = 0;
    int32_t extra = 0;
};

class XBoardRoom {
public:
    // The kinds of a deferred correction.
    static constexpr int32_t kRefreshPlaceUnit = 0;
    static constexpr int32_t kRefreshRemoveUnit = 1;
    static constexpr int32_t kRefreshPlaceArrow = 2;
    static constexpr int32_t kRefreshRemoveArrow = 3;
    // A unit's place as the undo recorded it: its hex, its base or carrier and that base's type
    // (-1 without one).
    struct XRecordedBase {
        XPOS hex{-1, -1};
        int32_t baseId = 0;
        int32_t baseType = -1;
    };

    explicit XBoardRoom(XBoardScreen& screen) : screen_(screen) {}
    XBoardRoom(const XBoardRoom&) = delete;
    XBoardRoom& operator=(const XBoardRoom&) = delete;

    // ---- Unit models (unit_views.cpp) -------------------------------------------------------------
    // With now, the unit's model is re-placed at once; without, the unit and what depends on it
    // (its base, the units carried, their targets and fire arrows) are queued. Null units, bases
    // and aircraft without hit points are passed over.
    void RefreshUnitView(XUnit* unit, bool now);
    void RefreshAllUnitViews();
    void RemoveUnitModel(int32_t objectId);
    // Country UIDs are passed over.
    void RemoveUnitView(int32_t id, bool now);
    // Removes every capital model (unit models go with the history's models).
    void ClearAllUnitModels();

    // ---- Capitals and their flags (capital_views.cpp) ---------------------------------------------
    void RefreshCapital(int32_t countryUid, bool withMoney);
    void RefreshAllCapitals();
    // Every capital's model and the models of the units it holds, made again (a skipped scene).
    void RebuildCapitalViews();
    // Rebuilds the capital's flag by flag bits; returns the new flags.
    int32_t SetCapitalFlag(int32_t countryUid, int32_t oldFlags, int32_t newFlags);

    // ---- Countries: border owners and markers (country_views.cpp) ---------------------------------
    void RefreshCountryOwner(int32_t countryId, bool withColour);
    void RefreshCountryOwners(bool withColour);
    // The purchase phases' money markers (nothing in the combat phase and the movement display).
    int32_t ShowCountryMoney(XCountry* country);
    void RefreshMoneyMarkers();
    // Countries with money are appended to the list (a list of its own when none is given), which
    // becomes the minimap's marks.
    void MarkPurchaseCountries(std::vector<int32_t>* countries);
    void MarkSpentCountries(const std::vector<int32_t>& countryIds);
    // Every country's money marker and territory marker go, and the minimap's marks (not in the
    // movement display).
    void ClearCountryMarkers();

    // ---- Fire arrows (fire_arrows.cpp) ------------------------------------------------------------
    void ShowFireArrowsOfUnit(int32_t unitId);
    void RemoveAllFireArrows();
    // The end of combat: the markers of the phase's shots leave the battlefield.
    void RemoveFireMarkers();
    // Drops the shots both lists hold; the arrows of shots only the first one holds are queued
    // for removal. Whether either list still holds shots.
    int32_t DiffFireArrows(int32_t unitId, std::vector<XFireRecord>& before, std::vector<XFireRecord>& after);
    // 0 same base (arrows re-created when the unit left the hex); after a base change 1 into a
    // carrier, -1 out of one, else 0.
    int32_t CompareBasePosition(const XRecordedBase& recorded, const XUnit& unit);
    // The arrow key of a shot; false (logged once per screen) when the ids do not fit the key.
    bool FireArrowKeyOf(const XFireRecord& shot, int32_t* key);

    // ---- The deferred corrections (view_refresh.cpp) ----------------------------------------------
    // Queues the correction, and for a transport the re-placing of what it carries; country UIDs
    // and a screen without a game queue nothing.
    void QueueViewRefresh(const XViewRefreshEntry& entry);
    // Plays the collected corrections at once, each object once; the queue is empty afterwards.
    void FlushViewRefreshes();
    void ClearViewRefreshQueue() { queue_.clear(); }
    // The collected corrections, in the order queued.
    const std::vector<XViewRefreshEntry>& Queued() const { return queue_; }
    // The next phase change of the main history leads into combat.
    bool IsCombatPhaseRecorded() const;

private:
    XBoardScreen& screen_;
    std::vector<XViewRefreshEntry> queue_;
    bool arrowKeyWarned_ = false;
};
