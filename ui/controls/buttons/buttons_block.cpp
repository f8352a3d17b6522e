#include "ui/controls/buttons/buttons_block.h"

#include "core/render/complex_sprite.h"
#include "ui/controls/buttons/button_looks.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/draw_target.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/text_fitting.h"
#include "ui/looks/ui_fonts.h"

namespace {

// A lone button of an open row is this wide whatever its caption; a lone button of a
// one-button block at least this wide.
constexpr int32_t kOpenSingleWidth = 131;
constexpr int32_t kFixedSingleWidth = 111;
// A button is its caption's width plus this much; the caption sits this far down.
constexpr int32_t kBlockCaptionPadding = 45;
constexpr int32_t kBlockCaptionY = 16;
// Where the first button sits in the block, and how much wider the block is than its buttons.
constexpr int32_t kBlockFirstButtonX = 13;
constexpr int32_t kBlockButtonY = 7;
constexpr int32_t kBlockExtraWidth = 23;
// The connector's place: centred on the block (its middle 83 pixels right of its left edge),
// 23 pixels above the block, or 50 below the block's top when inverted.
constexpr int32_t kConnectorHalfWidth = 83;
constexpr int32_t kConnectorAbove = 23;
constexpr int32_t kInvertedConnectorBelow = 50;
// The middle strip reaches this far under the right tile.
constexpr int32_t kBlockMiddleOverlap = 17;

}  // namespace

XButtonsBlock::XButtonsBlock(int32_t style) : style_(style) {
    connector_ = LoadSprite(kConnectorName);
    invertedConnector_ = LoadSprite(kInvertedConnectorName);
    leftTile_ = LoadSprite(kLeftTileName);
    middleTile_ = LoadSprite(kMiddleTileName);
    rightTile_ = LoadSprite(kRightTileName);
}

XButtonsBlock::~XButtonsBlock() {
    ReleaseLook(leftTile_);
    ReleaseLook(middleTile_);
    ReleaseLook(rightTile_);
    ReleaseLook(connector_);
    ReleaseLook(invertedConnector_);
    for (XButtonsBlockEntry& entry : entries_)
        if (entry.button) entry.button->Release();
    entries_.clear();
}

int32_t XButtonsBlock::AddButton(const std::wstring& caption, XCallback<> callback, int32_t kind, int32_t index,
                                 int32_t width, int32_t) {
    const int32_t count = GetButtonCount();
    if (kind < 0) {
        if (style_ == 0) {
            if (count == 0) {
                kind = kSingle;
                width = kOpenSingleWidth;
            } else {
                // The last button so far becomes a first or middle one, with its callback and
                // data word kept.
                const int32_t last = count - 1;
                std::wstring lastCaption;
                entries_[static_cast<size_t>(last)].button->GetText(lastCaption);
                const XCallback<> lastCallback = entries_[static_cast<size_t>(last)].callback;
                const int32_t lastData = entries_[static_cast<size_t>(last)].data;
                ReplaceButton(last, lastCaption, lastCallback, count == 1 ? kFirst : kMiddle, -1);
                SetButtonIcon(last, lastData);
                kind = kLast;
            }
        } else if (count == 0) {
            if (style_ > 1) {
                kind = kFirst;
            } else if (style_ == 1) {
                kind = kSingle;
                if (width <= 0) width = kFixedSingleWidth;
            } else {
                kind = kMiddle;
            }
        } else {
            kind = count == style_ - 1 ? kLast : kMiddle;
        }
    }

    const int32_t captionWidth = measureTextWidth(caption, gUIFonts[kMenuFont], 0);
    if (width <= 0) width = captionWidth + kBlockCaptionPadding;

    const int32_t entries = GetButtonCount();
    if (index > entries) return -1;  // nothing is made for a place beyond the end
    auto* button = new XTiledLocalCtrlItem(caption, width, (width - captionWidth) / 2, kBlockCaptionY, kind);
    button->SetPressHandler(XCallback<XCtrlItem*>(&XButtonsBlock::OnButtonPressed, this));
    button->AddRef();  // the entry's
    XButtonsBlockEntry entry{button, std::move(callback), 0};
    int32_t result = index;
    if (index < 0 || index == entries) {
        entries_.push_back(std::move(entry));
        result = entries;
    } else {
        entries_.insert(entries_.begin() + index, std::move(entry));
    }
    AddChild(button, false);
    OnScreenResize();
    return result;
}

int32_t XButtonsBlock::ReplaceButton(int32_t index, const std::wstring& caption, XCallback<> callback,
                                     int32_t kind, int32_t width, int32_t reserved) {
    RemoveButton(index);
    return AddButton(caption, std::move(callback), kind, index, width, reserved);
}

void XButtonsBlock::RemoveButton(int32_t index) {
    if (index >= 0 && index < GetButtonCount()) {
        XTiledLocalCtrlItem* button = entries_[static_cast<size_t>(index)].button;
        entries_.erase(entries_.begin() + index);
        button->RemoveFromParent();
        button->Release();
    }
    OnScreenResize();
}

XButtonsBlockEntry* XButtonsBlock::GetButton(int32_t index) {
    if (index < 0 || index >= GetButtonCount()) return nullptr;
    return &entries_[static_cast<size_t>(index)];
}

void XButtonsBlock::EnableButton(int32_t index, bool enable) {
    XButtonsBlockEntry* entry = GetButton(index);
    if (!entry) return;
    if (enable)
        entry->button->Enable();
    else
        entry->button->Disable();
}

void XButtonsBlock::SetButtonIcon(int32_t index, int32_t word) {
    if (XButtonsBlockEntry* entry = GetButton(index)) entry->data = word;
}

int XButtonsBlock::OnScreenResize() {
    int32_t x = 0;
    for (XButtonsBlockEntry& entry : entries_) {
        entry.button->MoveToInParent(x + kBlockFirstButtonX, kBlockButtonY);
        x += entry.button->GetWidth() - 1;
    }
    SetSize(x + kBlockExtraWidth, kHeight);
    return 0;
}

int XButtonsBlock::OnButtonPressed(XCtrlItem* item) {
    item->Select();
    item->Deselect();
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].button->id != item->id) continue;
        clickedIndex_ = static_cast<int32_t>(i);
        // The callback may close the dialog (destroying this block) or replace its own entry:
        // it runs from a copy, with the block held.
        XWinRef self(this);
        const XCallback<> callback = entries_[i].callback;
        callback();
        return 0;
    }
    return 0;
}

void XButtonsBlock::Draw() {
    if (!entries_.empty()) {
        const XSpriteSize left = SpriteTextureSize(leftTile_);
        const XSpriteSize right = SpriteTextureSize(rightTile_);
        const XSpriteSize middle = SpriteTextureSize(middleTile_);
        DrawSpriteAt(0, 0, leftTile_);
        // A tile of no width (a missing texture) or a block narrower than its ends has no
        // middle tiles.
        int32_t tiles = 0;
        if (middle.width > 0) tiles = (GetWidth() - left.width - right.width + kBlockMiddleOverlap) / middle.width;
        if (tiles < 0) tiles = 0;
        const int32_t middleRight = left.width + tiles * middle.width;
        if (tiles > 0)
            StretchSprite(middleTile_, static_cast<float>(rect.left + left.width), static_cast<float>(rect.top),
                          static_cast<float>(rect.left + middleRight), static_cast<float>(rect.top + middle.height));
        DrawSpriteAt(middleRight, 0, rightTile_);
    }
    XWin::Draw();
}

void XButtonsBlock::PlaceConnector() {
    if (entries_.empty()) return;
    DrawSpriteAt(GetWidth() / 2 - kConnectorHalfWidth, -kConnectorAbove, connector_);
}

void XButtonsBlock::DrawInvertedConnector() {
    if (entries_.empty()) return;
    DrawSpriteAt(GetWidth() / 2 - kConnectorHalfWidth, kInvertedConnectorBelow, invertedConnector_);
}
