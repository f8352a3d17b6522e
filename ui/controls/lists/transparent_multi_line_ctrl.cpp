/*
 * Text flows through AddText into physical lines, with NewLine starting another whenever one is
 * full, and the labels in rows display the lines from firstVisible on. Resize collects the text as
 * pieces, clears the list and adds them back, relying on softWrapped to tell wrapped lines from
 * ended ones. Code that adds lines must keep itemCount, the current index and currentPhysical in
 * step, since AddText works on the last line through them.
 */
#include "ui/controls/lists/transparent_multi_line_ctrl.h"

#include <algorithm>

#include "ui/controls/lists/physical_line.h"
#include "ui/controls/text/text_ctrl.h"

XTransparentMultiLineCtrl::XTransparentMultiLineCtrl(int32_t width, int32_t height, enFont* listFont,
                                                     int32_t wrap, uint32_t scrollBarStyle)
    : XMultiLineCtrl(wrap, height, listFont, scrollBarStyle) {
    wrapWidth = wrap > 0 ? wrap : width;
    XMultiLineCtrl::Clear();
    lineColour = defaultColour;
    currentPhysical = nullptr;
    // The rectangle is collapsed so that Resize sees a change and builds the rows; for a size of 0
    // by 0 it returns at once and currentPhysical stays null.
    rect.right = rect.left;
    rect.bottom = rect.top;
    Resize(width, height);
    SetScrollBarOffset(width - wrapWidth, 0);
}

XTransparentMultiLineCtrl::~XTransparentMultiLineCtrl() = default;

// The three mouse handlers go straight to XWin, bypassing any handling in the list classes
// between.
int XTransparentMultiLineCtrl::OnLButtonDown(XPoint point) {
    return XWin::OnLButtonDown(point);
}
int XTransparentMultiLineCtrl::OnLButtonUp(XPoint point) {
    return XWin::OnLButtonUp(point);
}
int XTransparentMultiLineCtrl::OnMouseMove(XPoint point, XPoint delta) {
    return XWin::OnMouseMove(point, delta);
}

XPhysicalLine* XTransparentMultiLineCtrl::GetPhysicalLine(int32_t index) {
    return dynamic_cast<XPhysicalLine*>(GetItem(index));
}

bool XTransparentMultiLineCtrl::CurrentLineEmpty() {
    // Without a current line the answer is false, not true.
    return currentPhysical && currentPhysical->GetLineText().empty();
}

void XTransparentMultiLineCtrl::NewLine() {
    auto* line = new XPhysicalLine(wrapWidth, kRowHeight, lineColour, font);
    currentPhysical = line;
    currentLine = nullptr;
    XSimpleContainer::AddItem(line);
    // The scroll range counts the lines: the count follows every line added.
    ++itemCount;
    // Selecting the new line sets currentIndex, from which AddText works out the label to refresh.
    SelectIndex(GetItemCount() - 1);
    ScrollToEnd();
}

int XTransparentMultiLineCtrl::AddText(const std::wstring& text, uint32_t argb) {
    // A list made without a size has no line to write to.
    if (!currentPhysical) return 1;
    XWinRef self(this);
    std::wstring buffer = text;
    // An empty line always takes a character, so this ends even when no glyph fits the width.
    while (currentPhysical->Append(buffer, argb, buffer) == 0) {
        currentPhysical->softWrapped = 1;
        NewLine();
    }
    // With firstVisible 10 and currentIndex 12 the text belongs to label 2; a line outside the
    // visible rows needs no label update.
    const int32_t row = currentIndex - firstVisible;
    if (currentIndex >= firstVisible && row < static_cast<int32_t>(rows.size())) {
        rows[static_cast<size_t>(row)]->SetColor(currentPhysical->GetColour());
        rows[static_cast<size_t>(row)]->SetText(currentPhysical->GetLineText());
    }
    return 1;
}

void XTransparentMultiLineCtrl::Relayout() {
    XSimpleListCtrl::Relayout();
    // The layout gives shown items the item width; a physical line measures its text against its
    // own width, which must stay the wrap width or lines would wrap differently once shown.
    for (XCtrlItem* item : shown) item->SetSize(wrapWidth, item->GetHeight());
    // Blanked first, so labels below the last line do not keep old text.
    for (XTextCtrl* row : rows) row->SetText(L"");
    const int32_t count = GetItemCount();
    int32_t line = firstVisible <= 0 ? 0 : std::min(firstVisible, count);
    for (size_t r = 0; r < rows.size() && line < count; ++r, ++line) {
        XPhysicalLine* physical = GetPhysicalLine(line);
        if (!physical) continue;
        rows[r]->SetText(physical->GetLineText());
        rows[r]->SetColor(physical->GetColour());
    }
}

int XTransparentMultiLineCtrl::CollectText(std::vector<XTextPiece>& pieces) {
    for (XCtrlItem* item : items) {
        const auto* line = dynamic_cast<XPhysicalLine*>(item);
        if (!line) continue;
        for (const std::wstring& segment : line->Segments()) pieces.push_back({line->GetColour(), segment});
        // Lines "ab" (soft-wrapped) and "cd" give "ab", "cd", "\n", so the two can join when
        // wrapped again. Empty lines add nothing.
        if (!line->Segments().empty() && !line->softWrapped) pieces.push_back({0, L"\n"});
    }
    return 1;
}

int XTransparentMultiLineCtrl::AddSegments(const std::vector<XTextPiece>& pieces) {
    Clear();
    for (const XTextPiece& piece : pieces) {
        if (piece.text == L"\n" && currentPhysical && !currentPhysical->Segments().empty())
            NewLine();
        else
            AddText(piece.text, piece.colour);
    }
    return 1;
}

void XTransparentMultiLineCtrl::Resize(int32_t width, int32_t height) {
    if (GetWidth() == width && GetHeight() == height) return;
    XWinRef self(this);
    // Partial rows are dropped: a height of 50 gives 3 labels.
    const size_t wanted = height > 0 ? static_cast<size_t>(height / kRowHeight) : 0;
    while (rows.size() < wanted) {
        auto* row = new XTextCtrl(L"", 0, font, -1);
        const int32_t index = static_cast<int32_t>(rows.size());
        rows.push_back(row);
        AddChild(row, false);
        row->MoveTo(rect.left, rect.top + kRowHeight * index);
    }
    while (rows.size() > wanted) {
        XTextCtrl* row = rows.back();
        // The pointer leaves rows before the label leaves the window, since a child added without
        // being kept alive may be destroyed on removal.
        rows.pop_back();
        row->RemoveFromParent();
    }
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    SetSize(width, height);
    std::vector<XTextPiece> pieces;
    // The text must be collected before Clear discards the lines. The rows already have their new
    // number here, as AddText writes into them.
    CollectText(pieces);
    Clear();
    AddSegments(pieces);
    Relayout();
}
