#pragma once
// XUniversalMenu: the vertical skinned menu of the main, profile, options, quick, help and chat
// menus: a column of caption entries on a background of an upper piece, as many 16-pixel middle
// tiles as the entries need and a lower piece, with an optional logo above it. An entry runs by
// a click, or by Enter or Space on the current entry; Down and Up move the selection, repeating
// while held; the menu can slide into place.
//
// A menu ends the character-input suppression of its slide itself when it is destroyed or taken
// out of the tree in the middle of one, so the keyboard never stays dead.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/callback.h"
#include "ui/controls/lists/simple_container.h"

class enComplexSprite;
class XTiledLocalCtrlItem;

// The key-repeat accumulator in seconds, shared by every universal menu.
extern float gMenuKeyRepeat;

struct XUniversalMenuSkin {
    int32_t width;
    int32_t upperHeight;
    const char* upperPiece;  // null: none
    int32_t lowerHeight;
    const char* lowerPiece;
    const char* middleTile;
    int32_t firstEntryY;
    int32_t entryX;
};
constexpr int32_t kUniversalMenuSkinCount = 3;
extern const XUniversalMenuSkin gUniversalMenuSkins[kUniversalMenuSkinCount];

class XUniversalMenu : public XSimpleContainer {
public:
    static constexpr int32_t kEntryWidth = 184;
    static constexpr int32_t kTileHeight = 16;
    static constexpr float kSlideSeconds = 0.4f;
    // After an arrow key's press the next move waits this long more than the repeat step.
    static constexpr float kFirstRepeatDelay = -0.3f;
    static constexpr float kRepeatStep = 0.1f;
    static constexpr const char* kLogoName = "menu_logo.dds";

    // A kind outside the skin table takes kind 0 (no background).
    XUniversalMenu(int32_t kind, bool withLogo, bool keysOff);
    ~XUniversalMenu() override;

    void Destroy() override;
    void Draw() override;
    int OnLButtonDown(XPoint point) override;
    int OnLButtonUp(XPoint point) override;
    int OnChar(uint32_t character) override;
    int OnKeyDown() override;
    int OnSetFocus() override;
    int OnKillFocus(XWin* newFocus) override;
    void Tick() override;
    int OnItemClicked(XCtrlItem* item) override;
    int NotifySelect(XCtrlItem* item) override;

    // The container's own AddItem stays reachable beside the captioned one.
    using XSimpleContainer::AddItem;
    // Entries captioned GetText(key) and running the callback.
    XTiledLocalCtrlItem* AddItem(XCallback<> callback, const char* textKey, int32_t textX, int32_t textY,
                                 int32_t gap);
    // An entry captioned with the text; the menu callback becomes the given one.
    XTiledLocalCtrlItem* AddTextItem(const std::wstring& text, XCallback<XCtrlItem*> menuCallback,
                                     int32_t textX, int32_t textY, int32_t gap);
    // An entry whose callback receives the entry.
    XTiledLocalCtrlItem* AddItemWithArg(XCallback<XCtrlItem*> callback, const std::wstring& text,
                                        int32_t textX, int32_t textY, int32_t gap);
    // Every entry destroyed and every tile released; the records and the menu's size stay.
    int Clear() override;
    void SetEnterHandler(XCallback<> handler);
    void SetLogo(const std::string& textureName);
    void ReleaseLogo();
    // The menu enters from |fromX - toX| pixels right of where it stands and from fromY to toY,
    // linearly over 0.4 s; characters are not delivered meanwhile.
    void StartSlide(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
    int DispatchArgEntry(XCtrlItem* item);

    bool IsSliding() const { return sliding != 0; }
    int32_t GetTileCount() const { return static_cast<int32_t>(tiles.size()); }
    const XUniversalMenuSkin& Skin() const { return gUniversalMenuSkins[skinKind]; }

    struct EntryRecord {
        int32_t id;
        XCallback<> callback;
    };
    struct ArgEntryRecord {
        int32_t id;
        XCallback<XCtrlItem*> callback;
    };

    enComplexSprite* upper = nullptr;
    enComplexSprite* lower = nullptr;
    enComplexSprite* logo = nullptr;
    std::vector<enComplexSprite*> tiles;
    std::vector<EntryRecord> records;
    std::vector<ArgEntryRecord> argRecords;
    int32_t skinKind = 0;
    XCallback<XCtrlItem*> menuCallback;
    XCallback<> enterHandler;
    uint8_t enterHandlerSet = 0;
    uint8_t sliding = 0;
    float slideSpeedX = 0.0f;
    float slideSpeedY = 0.0f;
    float slideTimeLeft = 0.0f;
    int32_t slideEndX = 0;
    int32_t slideEndY = 0;
    uint8_t keysOff = 0;

private:
    XTiledLocalCtrlItem* AddEntry(XTiledLocalCtrlItem* entry, int32_t gap);
    // Stops a running slide and gives the characters back.
    void EndSlide();
};
