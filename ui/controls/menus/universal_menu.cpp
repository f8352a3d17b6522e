/*
 * Runs a vertical menu over a background made of an upper piece, middle tiles and a lower piece,
 * and can slide it into place. The methods that add entries end in AddEntry, which positions the
 * entry and adds tiles when the column outgrows the background. Clicks, Enter and Space meet in
 * OnItemClicked, which looks for a callback by entry id and otherwise uses menuCallback.
 * StartSlide sets up the motion and Draw advances it, with character input suppressed until
 * EndSlide.
 */
#include "ui/controls/menus/universal_menu.h"

#include <cmath>
#include <cstdlib>

#include "core/base/texts/text_table.h"
#include "core/engine/engine.h"
#include "core/render/complex_sprite.h"
#include "platform/input/scan_codes.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/draw_target.h"
#include "ui/input_routing.h"
#include "ui/looks/load_sprite.h"
#include "ui/ui_clock.h"

// Time counted towards the next repeat of a held arrow key, shared by all menus.
float gMenuKeyRepeat = 0.0f;

// The first skin names no sprites, so its menus have no background and never gain tiles. It also
// serves any kind outside the table.
const XUniversalMenuSkin gUniversalMenuSkins[kUniversalMenuSkinCount] = {
    {192, 0, nullptr, 0, nullptr, nullptr, 0, 0},
    {227, 93, "Menu_background_upper_tile.dds", 99, "Menu_background_lower_tile.dds",
     "Menu_background_middle_tile.dds", 79, 27},
    {227, 93, "Menu_background_upper_tile.dds", 99, "Menu_background_lower_tile.dds",
     "Menu_background_middle_tile.dds", 79, 27},
};

namespace {

// Room below the last entry that the lower piece gives before a tile is needed.
constexpr int32_t kMenuLowerRoom = 35;

// Takes the pointer by reference to null it, so a second call does nothing.
void ReleaseMenuSprite(enComplexSprite*& sprite) {
    if (sprite) sprite->Release();
    sprite = nullptr;
}

}  // namespace

XUniversalMenu::XUniversalMenu(int32_t kind, bool withLogo, bool keysOffFlag)
    : XSimpleContainer(0, 0, false),
      skinKind(kind >= 0 && kind < kUniversalMenuSkinCount ? kind : 0),
      keysOff(keysOffFlag ? 1 : 0) {
    const XUniversalMenuSkin& skin = Skin();
    if (skin.upperPiece) upper = LoadSprite(skin.upperPiece);
    if (skin.lowerPiece) lower = LoadSprite(skin.lowerPiece);
    SetFlags(kWinFocusable);
    if (withLogo) logo = LoadSprite(kLogoName);
}

XUniversalMenu::~XUniversalMenu() {
    EndSlide();
    ReleaseMenuSprite(upper);
    ReleaseMenuSprite(lower);
    ReleaseMenuSprite(logo);
    for (enComplexSprite* tile : tiles) tile->Release();
    tiles.clear();
}

void XUniversalMenu::Destroy() {
    // References may keep the object alive after Destroy, so input is given back here and not left
    // to the destructor.
    EndSlide();
    XSimpleContainer::Destroy();
}

void XUniversalMenu::EndSlide() {
    // Only a running slide gives input back, so the repeated calls from Destroy, Draw, Tick and
    // the destructor have no further effect.
    if (!sliding) return;
    sliding = 0;
    slideTimeLeft = 0.0f;
    if (gEngine) gEngine->suppressCharInput(false);
}

XTiledLocalCtrlItem* XUniversalMenu::AddItem(XCallback<> callback, const char* textKey, int32_t textX,
                                             int32_t textY, int32_t gap) {
    auto* entry = new XTiledLocalCtrlItem(GetText(textKey ? textKey : ""), kEntryWidth, textX, textY, 0);
    records.push_back({entry->id, std::move(callback)});
    return AddEntry(entry, gap);
}

XTiledLocalCtrlItem* XUniversalMenu::AddTextItem(const std::wstring& text, XCallback<XCtrlItem*> callback,
                                                 int32_t textX, int32_t textY, int32_t gap) {
    auto* entry = new XTiledLocalCtrlItem(text, kEntryWidth, textX, textY, 0);
    // One callback serves the whole menu: the latest AddTextItem or AddItemWithArg sets it for all
    // entries without a record in records.
    menuCallback = std::move(callback);
    return AddEntry(entry, gap);
}

XTiledLocalCtrlItem* XUniversalMenu::AddItemWithArg(XCallback<XCtrlItem*> callback, const std::wstring& text,
                                                    int32_t textX, int32_t textY, int32_t gap) {
    auto* entry = new XTiledLocalCtrlItem(text, kEntryWidth, textX, textY, 0);
    argRecords.push_back({entry->id, std::move(callback)});
    menuCallback = XCallback<XCtrlItem*>(&XUniversalMenu::DispatchArgEntry, this);
    return AddEntry(entry, gap);
}

XTiledLocalCtrlItem* XUniversalMenu::AddEntry(XTiledLocalCtrlItem* entry, int32_t gap) {
    const XUniversalMenuSkin& skin = Skin();
    int32_t y = rect.top + skin.firstEntryY;
    int32_t spanStart = y;
    // Read before the new entry joins items, so back() is the previous entry and the new one goes
    // below it.
    if (!items.empty()) {
        y = items.back()->rect.bottom;
        spanStart = items.front()->rect.top;
    }
    XSimpleContainer::AddItem(entry);
    if (items.size() == 1) entry->Select();
    AddChild(entry, true);
    entry->MoveTo(rect.left + skin.entryX, y + gap);
    const int32_t span = entry->rect.bottom - spanStart;
    // The height the entries may fill with the present tiles, measured from the first entry's top.
    const int32_t room = skin.upperHeight - skin.firstEntryY +
                         kTileHeight * static_cast<int32_t>(tiles.size()) + kMenuLowerRoom;
    if (span > room && skin.middleTile) {
        // The division rounds down, so 1 is added to cover the remainder. If kTileHeight were 40,
        // a shortfall of 90 would give 90 / 40 + 1 = 3 tiles.
        const int32_t more = (span - room) / kTileHeight + 1;
        for (int32_t i = 0; i < more; ++i) tiles.push_back(LoadSprite(skin.middleTile));
    }
    int32_t height = skin.upperHeight + skin.lowerHeight;
    // Draw stacks the tiles by these same texture heights, so the window ends where the lower
    // piece does.
    for (enComplexSprite* tile : tiles) height += SpriteTextureSize(tile).height;
    SetSize(skin.width, height);
    return entry;
}

int XUniversalMenu::Clear() {
    XSimpleContainer::Clear();
    for (enComplexSprite* tile : tiles) tile->Release();
    tiles.clear();
    return 0;
}

void XUniversalMenu::SetEnterHandler(XCallback<> handler) {
    enterHandler = std::move(handler);
    enterHandlerSet = 1;
}

void XUniversalMenu::SetLogo(const std::string& textureName) {
    // An existing logo stays, so ReleaseLogo must be called before setting another.
    if (!logo) logo = LoadSprite(textureName);
}

void XUniversalMenu::ReleaseLogo() {
    ReleaseMenuSprite(logo);
}

int XUniversalMenu::OnItemClicked(XCtrlItem* item) {
    if (!item) return 0;
    // The callback may drop the menu or the entry, or change the records, so both are held and the
    // callback is copied before it is called.
    XWinRef self(this);
    XWinRef keep(item);
    for (size_t position = 0; position < records.size(); ++position) {
        if (records[position].id != item->id) continue;
        DeselectAll();
        item->Select();
        currentIndex = static_cast<int32_t>(position);
        const XCallback<> callback = records[position].callback;
        return callback();
    }
    // Reached by entries from AddTextItem, and by those from AddItemWithArg, whose callback here
    // is DispatchArgEntry.
    const XCallback<XCtrlItem*> callback = menuCallback;
    callback(item);
    return 0;
}

int XUniversalMenu::DispatchArgEntry(XCtrlItem* item) {
    if (!item) return 0;
    XWinRef self(this);
    XWinRef keep(item);
    for (size_t position = 0; position < argRecords.size(); ++position) {
        if (argRecords[position].id != item->id) continue;
        DeselectAll();
        item->Select();
        currentIndex = static_cast<int32_t>(position);
        const XCallback<XCtrlItem*> callback = argRecords[position].callback;
        return callback(item);
    }
    return 0;
}

int XUniversalMenu::NotifySelect(XCtrlItem* item) {
    return XSimpleContainer::NotifySelect(item);
}

int XUniversalMenu::OnLButtonDown(XPoint) {
    return 0;
}
int XUniversalMenu::OnLButtonUp(XPoint) {
    return 0;
}

int XUniversalMenu::OnKeyDown() {
    // This turns off the arrow keys only; OnChar still takes Enter and Space.
    if (keysOff) return XWin::OnKeyDown();
    if (IsKeyDown(plat::kScanDown, false)) {
        SelectIfEnabled(currentIndex + 1);
        // Sets the wait before a held key repeats: Tick acts once the count passes kRepeatStep.
        gMenuKeyRepeat = kFirstRepeatDelay;
        return 0;
    }
    if (IsKeyDown(plat::kScanUp, false)) {
        SelectIfEnabled(currentIndex - 1);
        gMenuKeyRepeat = kFirstRepeatDelay;
        return 0;
    }
    if (gEngine && gEngine->specialKeys != 0) return XWin::OnKeyDown();
    return 0;
}

void XUniversalMenu::Tick() {
    // A menu taken out of the tree mid-slide is never drawn again to finish it.
    if (sliding && !parent) EndSlide();
    gMenuKeyRepeat += UIClock().FrameStep();
    // Without the focus the count keeps growing but moves nothing.
    if (gMenuKeyRepeat > kRepeatStep && HasFocus() && !keysOff) {
        gMenuKeyRepeat = 0.0f;
        XWinRef self(this);
        if (IsKeyDown(plat::kScanDown, false)) SelectIfEnabled(currentIndex + 1);
        if (IsKeyDown(plat::kScanUp, false)) SelectIfEnabled(currentIndex - 1);
    }
}

int XUniversalMenu::OnChar(uint32_t character) {
    if ((character == 13 || character == 32) && currentItem) {
        XWinRef self(this);
        XWinRef keep(currentItem);
        // The enter handler runs first and may change currentItem, so the entry chosen at the key
        // press is remembered and held.
        XCtrlItem* entry = currentItem;
        if (enterHandlerSet) {
            const XCallback<> handler = enterHandler;
            handler();
        }
        OnItemClicked(entry);
        return 0;
    }
    return XWin::OnChar(character);
}

int XUniversalMenu::OnSetFocus() {
    if (currentIndex != -1) {
        // OnKillFocus cleared the highlight, and this restores it. It relies on DeselectAll
        // leaving currentIndex unchanged.
        DeselectAll();
        SelectIndex(currentIndex);
    }
    return XWin::OnSetFocus();
}

int XUniversalMenu::OnKillFocus(XWin* newFocus) {
    DeselectAll();
    return XWin::OnKillFocus(newFocus);
}

void XUniversalMenu::StartSlide(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    sliding = 1;
    if (gEngine) gEngine->suppressCharInput(true);
    slideEndX = rect.left;
    slideEndY = toY;
    slideSpeedX = static_cast<float>(std::abs(fromX - toX)) / kSlideSeconds;
    // The sign is kept, so the menu can come from above or below. From 300 to 100 the offset
    // starts at 200, is 100 at half time and ends at 0.
    slideSpeedY = static_cast<float>(fromY - toY) / kSlideSeconds;
    slideTimeLeft = kSlideSeconds;
}

void XUniversalMenu::Draw() {
    if (sliding) {
        slideTimeLeft -= UIClock().FrameStep();
        // EndSlide sets the time left to 0, so the last step lands exactly on the end position
        // even when the frame ran past it.
        if (slideTimeLeft <= 0.0f) EndSlide();
        MoveTo(slideEndX + static_cast<int32_t>(std::trunc(slideSpeedX * slideTimeLeft)),
               slideEndY + static_cast<int32_t>(std::trunc(slideSpeedY * slideTimeLeft)));
    }
    const float left = static_cast<float>(rect.left);
    if (upper) DrawSprite(upper, left, static_cast<float>(rect.top));
    int32_t y = Skin().upperHeight;
    for (enComplexSprite* tile : tiles) {
        DrawSprite(tile, left, static_cast<float>(rect.top + y));
        y += SpriteTextureSize(tile).height;
    }
    if (lower) DrawSprite(lower, left, static_cast<float>(rect.top + y));
    XWin::Draw();
    // Drawn last, over the entries. Its bottom edge lies 55 below the menu's top: a logo 120 high
    // starts 65 above it.
    if (logo)
        DrawSprite(logo, static_cast<float>(rect.left - 5),
                   static_cast<float>(rect.top - SpriteTextureSize(logo).height + 55));
}
