#pragma once
// The fitting of a text into a width, with the widths of the bitmap fonts (measureTextWidth and
// measureTextWidthNarrow, which sit beside the font in the engine).
#include <cstdint>
#include <string>

#include "core/render/text_measure.h"

class enFont;
class enScreenText;

// The width in pixels of what a text object shows.
int32_t TextObjectWidth(const enScreenText* text);

// The text cut to fit maxWidth - 2 pixels and ended with "..." when it is wider; with "..." the
// result is never wider than maxWidth - 2. A width below that of "..." plus 2 gives the empty
// text; maxWidth <= 0 leaves the text whole. Texts of any length are handled.
void EllipsizeText(std::wstring& out, const wchar_t* text, int32_t maxWidth, const enFont* font);
std::wstring EllipsizeText(const std::wstring& text, int32_t maxWidth, const enFont* font);
