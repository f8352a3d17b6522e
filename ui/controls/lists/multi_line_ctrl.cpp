/*
 * Flows word items into lines: AddWord offers each word to the current line and, when that is
 * refused, opens another line and offers it once more. NewLine makes the lines, so the current
 * line, the container's items and the scroll count advance together. OnKeyDown and Tick both
 * scroll through ScrollStep, which ends in ClampFirstVisible and so in a new layout. One timestamp
 * shared between lists paces the repeats.
 */
#include "ui/controls/lists/multi_line_ctrl.h"

#include <algorithm>
#include <cstdlib>

#include "core/engine/engine.h"
#include "core/engine/input.h"
#include "core/render/bitmap_font.h"
#include "platform/input/scan_codes.h"
#include "ui/controls/lists/scroll_bar.h"
#include "ui/controls/lists/simple_line_ctrl.h"
#include "ui/input_routing.h"
#include "ui/ui_clock.h"

uint32_t gMultiLineKeyTime = 0;

namespace {

uint32_t MultiLineNowMs() {
    return static_cast<uint32_t>(UIClock().AppTime() * 1000.0f);
}

bool MultiLineLeftHeld() {
    return gEngine && gEngine->input && gEngine->input->mouse.isDown(kMouseLeft);
}

constexpr uint8_t kMultiLineKeys[] = {plat::kScanDown, plat::kScanUp, plat::kScanPageUp, plat::kScanPageDown};

}  // namespace

XMultiLineCtrl::XMultiLineCtrl(int32_t width, int32_t height, enFont* listFont, uint32_t scrollBarStyle)
    : XSimpleListCtrl(width, height, true, scrollBarStyle, false), font(listFont) {
    NewLine();
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
}

XMultiLineCtrl::~XMultiLineCtrl() = default;

void XMultiLineCtrl::NewLine() {
    const int32_t lineWidth = std::abs(GetWidth()) - kLineMargin;
    auto* line = new XSimpleLineCtrl(lineWidth, kLineHeight);
    currentLine = line;
    XSimpleContainer::AddItem(line);
    // The scroll range counts the lines: the count follows every line added.
    ++itemCount;
    line->SetSize(lineWidth, kLineHeight);
}

int XMultiLineCtrl::AddWord(XCtrlItem* item) {
    if (!item) return 0;
    if (currentLine && currentLine->AddWord(item)) return 1;
    NewLine();
    // A list of text lines has no word line: the word is refused as one too wide would be.
    if (currentLine && currentLine->AddWord(item)) return 1;
    item->Destroy();
    return 0;
}

int XMultiLineCtrl::Clear() {
    // The base call empties the list, so the old current line pointer is dropped right after it
    // and replaced by a fresh empty line.
    XSimpleListCtrl::Clear();
    currentLine = nullptr;
    // A list being destroyed is emptied for good.
    if (!closing_) NewLine();
    return 0;
}

void XMultiLineCtrl::Destroy() {
    // Set before the base call: XSimpleContainer::Destroy empties the list through the overridden
    // Clear, which would otherwise open a new line.
    closing_ = true;
    XSimpleListCtrl::Destroy();
}

int32_t XMultiLineCtrl::GetContentHeight() const {
    const float lineHeight = font ? static_cast<float>(font->lineHeight) : 0.0f;
    return static_cast<int32_t>(static_cast<float>(GetLineCount()) * lineHeight);
}

void XMultiLineCtrl::ClampFirstVisible() {
    const int32_t page = scrollBar->GetPage();
    firstVisible = std::max(firstVisible, 0);
    // With 30 lines and a page of 10 the last start is 20, so a step to 25 comes back to 20.
    firstVisible = std::min(firstVisible, GetLineCount() - page);
    Relayout();
}

// Page keys move two lines less than a page: a page of 10 moves 8, and two lines stay in view.
void XMultiLineCtrl::ScrollStep(uint8_t scanCode) {
    const int32_t page = scrollBar->GetPage();
    switch (scanCode) {
        case plat::kScanDown:
            firstVisible += 1;
            break;
        case plat::kScanUp:
            firstVisible -= 1;
            break;
        case plat::kScanPageUp:
            firstVisible += 2 - page;
            break;
        case plat::kScanPageDown:
            firstVisible += page - 2;
            break;
        default:
            return;
    }
    ClampFirstVisible();
}

int XMultiLineCtrl::OnKeyDown() {
    if (!MultiLineLeftHeld()) {
        for (uint8_t key : kMultiLineKeys) {
            if (IsKeyDown(key, false)) {
                XWinRef self(this);
                ScrollStep(key);
                return 0;
            }
        }
    }
    gMultiLineKeyTime = MultiLineNowMs();
    XSimpleListCtrl::OnKeyDown();
    return 0;
}

void XMultiLineCtrl::Tick() {
    const uint32_t now = MultiLineNowMs();
    // A pause of exactly 100 ms still waits. The time is renewed below even when no key was down,
    // so the keys are polled once per pause, not on every tick.
    if (!HasFocus() || now - gMultiLineKeyTime <= kKeyRepeatMs || MultiLineLeftHeld()) return;
    XWinRef self(this);
    for (uint8_t key : kMultiLineKeys)
        if (IsKeyDown(key, false)) ScrollStep(key);
    gMultiLineKeyTime = now;
}
