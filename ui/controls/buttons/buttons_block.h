#pragma once
// XButtonsBlock: the row of joined text buttons at the foot of dialogs and screens, on a tiled
// strip 60 pixels high whose width follows its buttons. A button acts at the press of the mouse
// button: the block notes which one (GetClickedIndex) and calls its entry's callback.
//
// Button kinds are the skins of the tiled items: 1 the first of a row (round left end), 2 the
// last (round right end), 3 a middle one, 4 a single button (round on both ends).
#include <cstdint>
#include <string>
#include <vector>

#include "ui/callback.h"
#include "ui/win.h"

class XCtrlItem;
class XTiledLocalCtrlItem;

struct XButtonsBlockEntry {
    XTiledLocalCtrlItem* button = nullptr;  // a child of the block; the entry holds a reference
    XCallback<> callback;
    // A free word for the owner (a dialog result, a flag); 0 until the owner sets one.
    int32_t data = 0;
};

class XButtonsBlock : public XWin {
public:
    static constexpr const char* kLeftTileName = "Start-back_background_left_tile.dds";
    static constexpr const char* kMiddleTileName = "Start-back_background_middle_tile.dds";
    static constexpr const char* kRightTileName = "Start-back_background_right_tile.dds";
    static constexpr const char* kConnectorName = "Tube_connectors.dds";
    static constexpr const char* kInvertedConnectorName = "Tube_connectors_inverted.dds";
    static constexpr int32_t kHeight = 60;

    enum Kind : int32_t { kAutomatic = -1, kFirst = 1, kLast = 2, kMiddle = 3, kSingle = 4 };

    // style: the number of buttons the owner will add, or 0 when it is open (each addition then
    // re-joins the row).
    explicit XButtonsBlock(int32_t style);
    ~XButtonsBlock() override;

    // Adds a button: kind -1 picks it from the style, index -1 appends, width -1 (or any width
    // of 0 or less) takes the caption's width plus 45. Returns the entry's index, or -1 for an
    // index beyond the end (nothing is added then).
    int32_t AddButton(const std::wstring& caption, XCallback<> callback, int32_t kind = kAutomatic,
                      int32_t index = -1, int32_t width = -1, int32_t reserved = 0);
    // RemoveButton, then AddButton at that index; the data word is not carried over.
    int32_t ReplaceButton(int32_t index, const std::wstring& caption, XCallback<> callback, int32_t kind,
                          int32_t width, int32_t reserved = 0);
    // Takes the button off (it is destroyed) for a valid index; lays the block out in any case.
    void RemoveButton(int32_t index);
    int32_t GetButtonCount() const { return static_cast<int32_t>(entries_.size()); }
    // The entry, or null for an index outside the entries.
    XButtonsBlockEntry* GetButton(int32_t index);
    void EnableButton(int32_t index, bool enable);
    void SetButtonIcon(int32_t index, int32_t word);
    // The entry whose button was pressed last; -1 until one is.
    int32_t GetClickedIndex() const { return clickedIndex_; }
    int32_t GetStyle() const { return style_; }

    // The tube joining the block to the panel above it, or (inverted) below it; owners call
    // these from their own drawing. Nothing without buttons.
    void PlaceConnector();
    void DrawInvertedConnector();

    void Draw() override;
    // The layout: buttons side by side from x 13, y 7, overlapping by one pixel; the block 23
    // wider than its buttons and 60 high.
    int OnScreenResize() override;

private:
    int OnButtonPressed(XCtrlItem* item);

    enComplexSprite* leftTile_ = nullptr;
    enComplexSprite* middleTile_ = nullptr;
    enComplexSprite* rightTile_ = nullptr;
    enComplexSprite* connector_ = nullptr;
    enComplexSprite* invertedConnector_ = nullptr;
    std::vector<XButtonsBlockEntry> entries_;
    int32_t style_ = 0;
    int32_t clickedIndex_ = -1;
};
