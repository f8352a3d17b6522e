#include "ui/looks/text_fitting.h"

#include "core/render/bitmap_font.h"
#include "core/render/screen_text.h"

namespace {

const wchar_t kEllipsis[] = L"...";

// How many characters fit in a width; a width of 0 or less fits none (the measure would answer
// the text's pixel width instead of a count there).
size_t CharactersThatFit(const std::wstring& text, const enFont* font, int32_t width) {
    if (width <= 0) return 0;
    return static_cast<size_t>(measureTextWidth(text, font, width));
}

}  // namespace

int32_t TextObjectWidth(const enScreenText* text) {
    return text ? measureTextWidth(text->text(), text->font(), 0) : 0;
}

void EllipsizeText(std::wstring& out, const wchar_t* text, int32_t maxWidth, const enFont* font) {
    if (!text) {
        out.clear();
        return;
    }
    std::wstring whole(text);
    if (maxWidth <= 0 || CharactersThatFit(whole, font, maxWidth - 2) == whole.size()) {
        out = std::move(whole);
        return;
    }
    const int32_t ellipsisWidth = measureTextWidth(kEllipsis, font, 0);
    const size_t fit = CharactersThatFit(whole, font, maxWidth - ellipsisWidth - 2);
    whole.resize(fit);
    if (fit > 0) whole += kEllipsis;
    out = std::move(whole);
}

std::wstring EllipsizeText(const std::wstring& text, int32_t maxWidth, const enFont* font) {
    std::wstring out;
    EllipsizeText(out, text.c_str(), maxWidth, font);
    return out;
}
