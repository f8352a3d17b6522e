// Markup texts come from help files in the game folder and from servers (lobby panels). Renders
// arbitrary bytes, one character per byte as the file loader reads them, as markup: every token
// must take at least one character, tags stay within their bound, and every picture asked for
// must carry a plain resource name.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/render/bitmap_font.h"
#include "core/render/complex_sprite.h"
#include "ui/controls/buttons/ctrl_item.h"
#include "ui/controls/text/markup_text.h"
#include "ui/looks/load_sprite.h"

namespace {

enFont* FuzzMarkupFont() {
    static enFont* font = [] {
        enFontFile file;
        file.text = true;
        file.lineHeight = 12;
        for (int32_t code = 1; code < 0x100; ++code) file.cells.push_back({code, 3 + code % 7, 12, 0, 0});
        auto* f = new enFont();
        f->fill(file, 256, 256);
        f->spacing = 1;
        return f;
    }();
    return font;
}

class FuzzWordLines : public XMarkupWordLines {
public:
    explicit FuzzWordLines(int32_t width) : width_(width) {}
    int32_t MarkupWidth() override { return width_; }
    enFont* MarkupFont() override { return FuzzMarkupFont(); }
    void NewLine() override {}
    int AddWord(XCtrlItem* item) override {
        item->Destroy();
        return 1;
    }

private:
    int32_t width_;
};

class FuzzTextLines : public XMarkupTextLines {
public:
    bool CurrentLineEmpty() override { return empty_; }
    void NewLine() override { empty_ = true; }
    int AddText(const std::wstring& text, uint32_t) override {
        if (text.size() < 2 || text.back() != L' ') std::abort();
        empty_ = false;
        return 1;
    }
    uint32_t TextColour() override { return 0xFFFFFF; }

private:
    bool empty_ = true;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool loaderSet = [] {
        SetSpriteLoader([](const std::string& name) {
            if (!IsPlainResourceName(std::wstring(name.begin(), name.end()))) std::abort();
            return new enComplexSprite();
        });
        return true;
    }();
    (void)loaderSet;
    std::wstring text;
    text.reserve(size);
    for (size_t i = 0; i < size; ++i) text.push_back(static_cast<wchar_t>(data[i]));
    XMarkupText markup(text, true);
    for (const int32_t limit : {0, 1, 35, -7}) {
        std::wstring token;
        int32_t position = 0;
        for (;;) {
            const int32_t next = markup.NextToken(position, token, limit, FuzzMarkupFont());
            if (next < 0) break;
            if (next <= position || token.empty() || next > markup.GetLength()) std::abort();
            if (token[0] == L'[' && static_cast<int32_t>(token.size()) > kMaxMarkupTagSpan + 1) std::abort();
            position = next;
        }
    }
    // The chapter named by the first chapter tag, if any, and one that is not there.
    std::wstring chapter = L"A";
    const size_t tag = text.find(L"[chapter ");
    if (tag != std::wstring::npos) XMarkupText::TagWord(text.substr(tag, 260), 1, chapter);
    for (const int32_t width : {400, 21, 0}) {
        FuzzWordLines lines(width);
        markup.RenderChapter(chapter, lines);
    }
    FuzzTextLines textLines;
    markup.AppendWords(textLines, 0xFF00, false);
    return 0;
}
