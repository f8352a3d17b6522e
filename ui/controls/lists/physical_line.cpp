/*
 * Fills one line with text pieces, measuring the text already there together with the new piece so
 * that the break falls where the joined text stops fitting, and hands back what is left over.
 */
#include "ui/controls/lists/physical_line.h"

#include <algorithm>

#include "ui/looks/text_fitting.h"

XPhysicalLine::XPhysicalLine(int32_t width, int32_t height, uint32_t argb, enFont* lineFont)
    : colour(argb), font(lineFont) {
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
}

int XPhysicalLine::OnLButtonDown(XPoint point) { return XWin::OnLButtonDown(point); }

int XPhysicalLine::Append(const std::wstring& piece, uint32_t argb, std::wstring& rest) {
    colour = argb;
    const std::wstring added = piece;  // `rest` may be the caller's text itself
    const std::wstring candidate = text + added;
    const int32_t width = GetWidth();
    // The measure answers a pixel width, not a count, for a width of 0 or less: nothing fits.
    const size_t fitting = width > 0 ? static_cast<size_t>(std::max(0, measureTextWidth(candidate, font, width))) : 0;
    if (fitting >= candidate.size()) {
        segments.push_back(added);
        text = candidate;
        return 1;
    }
    // With 5 characters in place and 12 fitting, a piece of 10 gives 7 to this line and leaves 3
    // in rest.
    size_t taken = fitting > text.size() ? fitting - text.size() : 0;
    if (taken == 0 && text.empty()) taken = 1;
    // Reached when the single character forced onto an empty line is the whole piece; rest then
    // stays untouched.
    if (taken >= added.size()) {
        segments.push_back(added);
        text = candidate;
        return 1;
    }
    segments.push_back(added.substr(0, taken));
    text += added.substr(0, taken);
    rest = added.substr(taken);
    return 0;
}
