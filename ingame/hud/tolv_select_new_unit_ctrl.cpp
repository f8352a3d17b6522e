/*
 * Offers the unit types a country may place, one tab at a time, and keeps the chosen type in
 * chosenType_ and gChosenUnitType together. SetCountry or a tab button leads to ShowTab, which
 * clears the old items, filters and sorts the types, and sends new items sliding in as children of
 * the chooser. When the last one stops, OnItemArrived hands them all to the list. The host answers
 * what may be bought, where it may stand and how much money there is. items_ finds an item by type
 * in both stages, so it must be reset whenever the items are destroyed.
 */
#include "ingame/hud/tolv_select_new_unit_ctrl.h"

#include <algorithm>

#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/render/complex_sprite.h"
#include "ingame/hud/chosen_unit_type.h"
#include "ingame/hud/new_unit_chooser_host.h"
#include "ingame/hud/tolv_unit_info_ctrl_item.h"
#include "model/units/unit_desc.h"
#include "ui/controls/buttons/local_button.h"
#include "ui/controls/lists/simple_list_ctrl.h"
#include "ui/draw_target.h"
#include "ui/drop_child.h"
#include "ui/focus.h"
#include "ui/looks/load_sprite.h"
#include "ui/window_tree.h"

namespace {

// Money is only known in the phases that place new units.
constexpr int32_t kChooserGuerrillaPhase = 1;
constexpr int32_t kChooserDisclosePhase = 4;
constexpr int32_t kChooserDeploymentPhase = 5;

void ReleaseChooserSprite(enComplexSprite*& sprite) {
    if (sprite) sprite->Release();
    sprite = nullptr;
}

bool IsChooserBuyableType(int32_t type) {
    return type >= 0 && type < XTolvSelectNewUnitCtrl::kBuyableTypes;
}

}  // namespace

XTolvSelectNewUnitCtrl::XTolvSelectNewUnitCtrl() {
    upperTile_ = LoadSprite("Upper_tile.dds");
    leftTile_ = LoadSprite("Left_tile.dds");
    buttonsBackground_ = LoadSprite("Unit_buttons_background.dds");
    // Same order as the tab numbers: the entry at i must open tab i.
    int (XTolvSelectNewUnitCtrl::*const shows[kTabCount])() = {
        &XTolvSelectNewUnitCtrl::ShowGroundTab, &XTolvSelectNewUnitCtrl::ShowNavalTab,
        &XTolvSelectNewUnitCtrl::ShowMiscTab};
    for (int32_t i = 0; i < kTabCount; ++i) {
        tabButtons_[i] = new XLocalButton(XCallback<>(shows[i], this), kTabButtonNames[i]);
        tabButtons_[i]->SetHelpText(GetText(kTabToolTips[i]).c_str());
        // Attached as kept alive, since ShowTab takes the buttons out and puts them back; the
        // destructor therefore has to drop them itself. The list below is attached without that
        // and goes with the chooser.
        AddChild(tabButtons_[i], true);
    }
    const XScreenSize screen = GetScreenSize();
    typeList_ = new XSimpleListCtrl(kListWidth, screen.height, false, 0, false);
    AddChild(typeList_, false);
    SetSize(kWidth, screen.height);
    MoveTo(0, 0);
    typeList_->MoveToInParent(kListPlace.x, kListPlace.y);
    for (int32_t i = 0; i < kTabCount; ++i) tabButtons_[i]->MoveToInParent(kTabPlaces[i].x, kTabPlaces[i].y);
}

XTolvSelectNewUnitCtrl::~XTolvSelectNewUnitCtrl() {
    ReleaseChooserSprite(upperTile_);
    ReleaseChooserSprite(leftTile_);
    ReleaseChooserSprite(buttonsBackground_);
    for (XLocalButton*& button : tabButtons_) DropChild(button);
}

XTolvUnitInfoCtrlItem* XTolvSelectNewUnitCtrl::GetItem(int32_t type) const {
    return IsChooserBuyableType(type) ? items_[static_cast<size_t>(type)] : nullptr;
}

XLocalButton* XTolvSelectNewUnitCtrl::GetTabButton(int32_t tab) const {
    return tab >= 0 && tab < kTabCount ? tabButtons_[static_cast<size_t>(tab)] : nullptr;
}

// Fills list with the current tab's types in display order. resetItems also forgets every item
// pointer, which suits a rebuild; OnItemArrived passes false because it still needs them.
void XTolvSelectNewUnitCtrl::CollectTabTypes(TabOrder& list, bool resetItems) {
    list.clear();
    XNewUnitChooserHost& host = GetNewUnitChooserHost();
    const int32_t faction = host.LocalFaction();
    const bool bothSides = host.IsBothSidesMode();
    for (int32_t type = 0; type < kBuyableTypes; ++type) {
        if (resetItems) items_[static_cast<size_t>(type)] = nullptr;
        const UNIT* desc = GetUnitDesc(type);
        if (!desc) continue;
        // In both-sides mode the race is ignored. The key puts order within group, so group 1 with
        // order 7 gives 107; types with equal keys stay in type order.
        if ((desc->race == faction || bothSides) && desc->group == tab_)
            list.emplace_back(type, desc->group * 100 + desc->order);
    }
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
}

bool XTolvSelectNewUnitCtrl::IsOffered(const UNIT& type) {
    XNewUnitChooserHost& host = GetNewUnitChooserHost();
    return host.IsPurchaseAllowed(type.type, country_) && host.HasEnterableHex(country_, type.ability);
}

void XTolvSelectNewUnitCtrl::DestroySlidingItems() {
    // Gathered first, because removing a child while walking children would upset the loop. Items
    // already handed to the list are not children of the chooser and are left to it.
    std::vector<XWin*> sliding;
    for (XWin* child : children)
        if (dynamic_cast<XTolvUnitInfoCtrlItem*>(child)) sliding.push_back(child);
    for (XWin* item : sliding) RemoveAndDestroy(item);
}

// Rebuilds the chooser for a tab and returns whether a type is chosen afterwards. Numbers wrap
// round at the ends: -1 opens tab 2 and 3 opens tab 0. Without a country nothing changes.
bool XTolvSelectNewUnitCtrl::ShowTab(int32_t tab) {
    if (country_ == 0) return false;
    XWinRef self(this);
    if (tab < 0) tab = 2;
    if (tab > 2) tab = 0;
    for (int32_t i = 0; i < kTabCount; ++i) tabButtons_[i]->SetLocked(i == tab);

    DestroySlidingItems();
    for (XLocalButton* button : tabButtons_)
        if (button->parent == this) button->RemoveFromParent();
    typeList_->Clear();

    // Must be set before the types are collected, as CollectTabTypes filters by tab_. That call
    // also clears the pointers to the items just destroyed.
    tab_ = tab;
    TabOrder order;
    CollectTabTypes(order, true);

    XNewUnitChooserHost& host = GetNewUnitChooserHost();
    if (chosenType_) {
        // The earlier choice survives only if it belongs to this tab and the current country may
        // still buy and place it.
        const bool keep = host.HasEnterableHex(country_, chosenType_->ability) && chosenType_->group == tab_ &&
                          host.IsPurchaseAllowed(chosenType_->type, country_);
        if (!keep) chosenType_ = nullptr;
    }
    if (!chosenType_) gChosenUnitType = kNoChosenUnitType;

    const int32_t listLeft = typeList_->rect.left;
    const int32_t listTop = typeList_->rect.top;
    int32_t displayIndex = 0;
    for (const auto& [type, key] : order) {
        const UNIT* desc = GetUnitDesc(type);
        if (!desc || !IsOffered(*desc)) continue;
        auto* item = new XTolvUnitInfoCtrlItem(type, XCallback<int32_t>(&XTolvSelectNewUnitCtrl::OnItemClicked, this));
        item->SetArrivalHandler(XCallback<int32_t>(&XTolvSelectNewUnitCtrl::OnItemArrived, this));
        // Registered before the selection below, because PassesPlacement rejects a type that has
        // no item.
        items_[static_cast<size_t>(type)] = item;
        AddChild(item, true);
        const int32_t height = XTolvUnitInfoCtrlItem::kHeight;
        // Each item starts one item height above the top edge and ends in its slot: index 2 stops
        // at listTop + 2 * height + 1. Types not offered take no slot.
        item->StartSlide(XPoint{listLeft, -height}, XPoint{listLeft, listTop + height * displayIndex + 1},
                         kSlideSeconds, displayIndex);
        // The first item that can be placed becomes the choice. If this one fails, chosenType_
        // stays null and the next item tries again.
        if (!chosenType_) SelectUnitType(type, false);
        ++displayIndex;
    }

    OnScreenResize();
    for (int32_t i = 0; i < kTabCount; ++i) {
        AddChild(tabButtons_[i], true);
        tabButtons_[i]->MoveToInParent(kTabPlaces[i].x, kTabPlaces[i].y);
    }
    // Comes after the loop since it enables or disables the items that now exist.
    RefreshItemStates(0, country_);
    if (!chosenType_) host.ClearMoveRange();
    return chosenType_ != nullptr;
}

int XTolvSelectNewUnitCtrl::ShowGroundTab() {
    ShowTab(0);
    return 0;
}

int XTolvSelectNewUnitCtrl::ShowNavalTab() {
    ShowTab(1);
    return 0;
}

int XTolvSelectNewUnitCtrl::ShowMiscTab() {
    ShowTab(2);
    return 0;
}

// Opens the current tab for a new country and, while nothing can be chosen, tries the other two:
// from tab 1 it goes on to 2, then 0. If all fail, the last one tried stays open.
void XTolvSelectNewUnitCtrl::SetCountry(int32_t, int32_t countryId) {
    if (countryId == country_) return;
    country_ = countryId;
    ShowTab(tab_);
    for (int32_t tries = 0; tries < 2 && !chosenType_; ++tries) {
        tab_ = (tab_ + 1) % kTabCount;
        ShowTab(tab_);
    }
}

// True if the type has an item on this tab and the host gives a nonzero answer for it. With no
// country, having an item is enough.
bool XTolvSelectNewUnitCtrl::PassesPlacement(int32_t type) {
    if (!GetItem(type)) return false;
    if (country_ == 0) return true;
    const UNIT* desc = GetUnitDesc(type);
    return desc && GetNewUnitChooserHost().OnNewUnitTypeChosen(country_, *desc, false) != 0;
}

void XTolvSelectNewUnitCtrl::SelectUnitType(int32_t type, bool byClick) {
    int32_t candidate = -1;
    if (PassesPlacement(type)) {
        candidate = type;
    } else {
        // The wanted type can't be placed, so the lowest-numbered one that can takes over. If
        // there is none, the previous choice stands.
        for (int32_t t = 0; t < kBuyableTypes && candidate < 0; ++t)
            if (PassesPlacement(t)) candidate = t;
    }
    if (candidate < 0) return;
    // Done before gChosenUnitType is overwritten, while it still names the old item. GetItem gives
    // null if that type isn't on this tab.
    if (XTolvUnitInfoCtrlItem* previous = GetItem(gChosenUnitType))
        previous->look = XTolvUnitInfoCtrlItem::kLookNormal;
    chosenType_ = GetUnitDesc(candidate);
    gChosenUnitType = candidate;
    if (country_ != 0)
        GetNewUnitChooserHost().OnNewUnitTypeChosen(country_, *chosenType_,
                                                    byClick || chosenType_->ability != kAircraftMoveClass);
}

int XTolvSelectNewUnitCtrl::OnItemClicked(int32_t type) {
    // Placing an aircraft may rebuild the chooser under the click.
    XWinRef self(this);
    SelectUnitType(type, true);
    LogDebug("new-unit chooser: type %d chosen", gChosenUnitType);
    // Receives the clicked type, even where SelectUnitType settled on another.
    GetNewUnitChooserHost().ShowUnitTypeInfo(type);
    return 0;
}

// Brings money_ up to date for the phase, then disables the items that cost too much or that the
// host refuses. In other phases money_ keeps its last figure.
void XTolvSelectNewUnitCtrl::RefreshItemStates(int32_t, int32_t countryId) {
    XNewUnitChooserHost& host = GetNewUnitChooserHost();
    if (countryId == 0 || !host.CountryExists(countryId)) return;
    switch (host.CurrentPhase()) {
        case kChooserGuerrillaPhase:
            money_ = host.GuerrillaMoney(countryId);
            break;
        case kChooserDisclosePhase:
        case kChooserDeploymentPhase:
            money_ = host.AvailableMoney(countryId);
            break;
        default:
            break;
    }
    const bool bothSides = host.IsBothSidesMode();
    for (int32_t type = 0; type < kBuyableTypes; ++type) {
        XTolvUnitInfoCtrlItem* item = items_[static_cast<size_t>(type)];
        const UNIT* desc = GetUnitDesc(type);
        if (!item || !desc) continue;
        // A price equal to the money is affordable: with 50, a unit at 50 stays enabled and one at
        // 51 does not. Both-sides mode ignores prices.
        const bool tooDear = money_ < desc->value && !bothSides;
        item->SetDisabled(tooDear || host.OnNewUnitTypeChosen(country_, *desc, false) == 0);
    }
}

int XTolvSelectNewUnitCtrl::OnItemArrived(int32_t) {
    std::vector<XTolvUnitInfoCtrlItem*> arrived;
    for (XWin* child : children) {
        auto* item = dynamic_cast<XTolvUnitInfoCtrlItem*>(child);
        if (!item) continue;
        // Every item reports its own arrival, but nothing moves until none is sliding; the last
        // report transfers them all at once.
        if (item->IsSliding()) return 0;
        arrived.push_back(item);
    }
    if (arrived.empty()) return 0;
    XWinRef self(this);
    for (XTolvUnitInfoCtrlItem* item : arrived) item->RemoveFromParent();
    TabOrder order;
    // Collected again so that the list gets the items in display order, whatever the order of the
    // children.
    CollectTabTypes(order, false);
    for (const auto& entry : order)
        if (XTolvUnitInfoCtrlItem* item = GetItem(entry.first)) typeList_->AddItem(item);
    typeList_->Relayout();
    LogDebug("new-unit chooser: its items stand");
    return 0;
}

void XTolvSelectNewUnitCtrl::Destroy() {
    XWinRef self(this);
    // Items in flight were attached as kept alive, so they are destroyed explicitly before the
    // base class takes the window down.
    DestroySlidingItems();
    // The list destroys the arrived items with itself.
    items_.fill(nullptr);
    XWin::Destroy();
}

void XTolvSelectNewUnitCtrl::Draw() {
    DrawSpriteAt(kButtonsBackgroundPlace.x, kButtonsBackgroundPlace.y, buttonsBackground_);
    StretchSprite(leftTile_, static_cast<float>(rect.left), static_cast<float>(rect.top + kLeftTileTop),
                  static_cast<float>(rect.left + kLeftTileWidth), static_cast<float>(rect.bottom));
    XWin::Draw();
    // Drawn after the children, so that items sliding in from above pass beneath it.
    DrawSpriteAt(kUpperTilePlace.x, kUpperTilePlace.y, upperTile_);
}

int XTolvSelectNewUnitCtrl::OnLButtonDown(XPoint) {
    // The press stops here: nothing reaches the screen below the chooser.
    return 1;
}

int XTolvSelectNewUnitCtrl::OnMouseEnter() {
    // The tab keys work while the pointer is over the chooser.
    SetFocus(this);
    return XWin::OnMouseEnter();
}

int XTolvSelectNewUnitCtrl::OnChar(uint32_t character) {
    const int32_t tab = character == '1' ? 0 : character == '2' ? 1 : character == '3' ? 2 : -1;
    // A digit for the tab already open goes to the base class like any other character, so the
    // items don't slide in again.
    if (tab < 0 || tab == tab_) return XWin::OnChar(character);
    ShowTab(tab);
    return 1;
}

int XTolvSelectNewUnitCtrl::OnMouseWheel(XPoint point) {
    return typeList_->OnMouseWheel(point);
}

int XTolvSelectNewUnitCtrl::OnScreenResize() {
    const XScreenSize screen = GetScreenSize();
    SetSize(kWidth, screen.height);
    // The list reaches from its own top to the bottom of the screen: with its top at 100, a screen
    // 768 high leaves it 668.
    typeList_->SetSize(typeList_->GetWidth(), screen.height - typeList_->rect.top);
    typeList_->Relayout();
    return 0;
}
