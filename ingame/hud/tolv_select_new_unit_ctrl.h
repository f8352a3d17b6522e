#pragma once
// XTolvSelectNewUnitCtrl: the new-unit chooser at the left edge of the in-game screen, through
// which the player picks the unit type to buy and set up in the guerrilla, disclose and
// deployment phases. It works on one country at a time (none while it is closed) and lists, on
// three tabs (ground, naval, misc), the types the local player may buy there and that can stand
// on one of its hexes, in the types' own order; an item is greyed while the country's money of
// the phase does not cover the price or no hex can take the type now. A rebuilt tab slides its
// items in from above; once all have arrived the scrolling list holds them.
//
// The chosen type is kept here and in gChosenUnitType; every choice is reported to the screen
// through the chooser host, which counts, marks or places.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "ui/win.h"

class XLocalButton;
class XSimpleListCtrl;
class XTolvUnitInfoCtrlItem;
class enComplexSprite;
struct UNIT;

class XTolvSelectNewUnitCtrl : public XWin {
public:
    static constexpr int32_t kWidth = 117;
    static constexpr XPoint kListPlace{11, 50};
    static constexpr int32_t kListWidth = 102;
    // Every item of a rebuild takes this long to slide in, so lower items move faster.
    static constexpr float kSlideSeconds = 0.4f;
    static constexpr int32_t kTabCount = 3;
    // The buyable types are 0 to kBuyableTypes - 1; the item table has a slot per unit type.
    static constexpr int32_t kBuyableTypes = 43;
    static constexpr int32_t kItemSlots = 100;
    // The tab buttons' places, drawn over the items.
    static constexpr XPoint kTabPlaces[kTabCount] = {{0, 0}, {38, -1}, {76, -1}};
    static constexpr const char* kTabButtonNames[kTabCount] = {"units_ground", "units_naval", "units_misc"};
    static constexpr const char* kTabToolTips[kTabCount] = {"tt_Ground_Units", "tt_Naval_Units", "tt_Misc_Units"};
    static constexpr XPoint kButtonsBackgroundPlace{20, 5};
    static constexpr XPoint kUpperTilePlace{0, 44};
    // The left tile runs down the chooser's left edge from this height.
    static constexpr int32_t kLeftTileTop = 66;
    static constexpr int32_t kLeftTileWidth = 15;
    static constexpr int32_t kAircraftMoveClass = 4;

    // (type, group x 100 + order) in the tab's order.
    using TabOrder = std::vector<std::pair<int32_t, int32_t>>;

    // At the screen's top-left, tab 0, no country, no items.
    XTolvSelectNewUnitCtrl();
    ~XTolvSelectNewUnitCtrl() override;

    // Rebuilds the chooser for a tab (below 0 becomes 2, above 2 becomes 0); whether a type is
    // chosen afterwards. Without a country nothing changes (false).
    bool ShowTab(int32_t tab);
    // The tab buttons' and the keys' rebuilds of tab 0, 1 and 2.
    int ShowGroundTab();
    int ShowNavalTab();
    int ShowMiscTab();
    // Gives the chooser a country (0 closes it) and shows the first tab, of the current one and
    // the two after it, that ends with a chosen type. The phase is not used.
    void SetCountry(int32_t phase, int32_t countryId);
    // Chooses the type, or the lowest type whose item passes the placement test; an aircraft is
    // placed only when chosen by a click.
    void SelectUnitType(int32_t type, bool byClick);
    // An item's click.
    int OnItemClicked(int32_t type);
    // The country's money of the current phase and every item's disabled flag. The phase is not
    // used; nothing happens for a country that does not exist.
    void RefreshItemStates(int32_t phase, int32_t countryId);
    // The current tab's types in their order; resetItems empties every type's item slot.
    void CollectTabTypes(TabOrder& list, bool resetItems);
    // An item's arrival: once none slides any more, the list takes them all in the tab's order.
    int OnItemArrived(int32_t displayIndex);

    void Destroy() override;
    void Draw() override;
    int OnLButtonDown(XPoint point) override;
    int OnMouseEnter() override;
    int OnChar(uint32_t character) override;
    int OnMouseWheel(XPoint point) override;
    int OnScreenResize() override;

    int32_t GetCountry() const { return country_; }
    int32_t GetMoney() const { return money_; }
    int32_t GetTab() const { return tab_; }
    const UNIT* GetChosenType() const { return chosenType_; }
    // The item of a type, null when it has none (or the type is outside the table).
    XTolvUnitInfoCtrlItem* GetItem(int32_t type) const;
    XSimpleListCtrl* GetTypeList() const { return typeList_; }
    XLocalButton* GetTabButton(int32_t tab) const;

private:
    // Whether the local side may buy the type in the chooser's country and one of its hexes can
    // take the type's movement class.
    bool IsOffered(const UNIT& type);
    // The item exists and, with a country, the screen counts a hex where it can be set up now.
    bool PassesPlacement(int32_t type);
    // Takes every item still sliding off the chooser and destroys it.
    void DestroySlidingItems();

    XSimpleListCtrl* typeList_ = nullptr;
    enComplexSprite* upperTile_ = nullptr;
    enComplexSprite* leftTile_ = nullptr;
    enComplexSprite* buttonsBackground_ = nullptr;
    std::array<XLocalButton*, kTabCount> tabButtons_{};
    std::array<XTolvUnitInfoCtrlItem*, kItemSlots> items_{};
    int32_t country_ = 0;
    int32_t money_ = 0;
    int32_t tab_ = 0;
    const UNIT* chosenType_ = nullptr;
};
