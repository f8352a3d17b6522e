#pragma once
// Fakes for the toolkit's drawing: fonts of fixed advance, a sprite loader that hands out
// sprites of known sizes by texture name without a device, and a draw target that records what
// windows draw (sprite name and rectangle, text and position) instead of drawing it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/render/bitmap_font.h"
#include "core/render/complex_sprite.h"
#include "core/render/screen_text.h"
#include "ui/draw_target.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/ui_fonts.h"

namespace uitest {

// A font whose every character from 1 to 0x4FF is `advance` pixels wide and `height` high.
inline enFont* FixedFont(int32_t advance, int32_t height = 12, int32_t spacing = 0) {
    enFontFile file;
    file.text = true;
    file.lineHeight = height;
    for (int32_t code = 1; code < 0x500; ++code) file.cells.push_back({code, advance, height, 0, 0});
    auto* font = new enFont();
    font->fill(file, 256, 256);
    font->spacing = spacing;
    return font;
}

// The four interface fonts as fixed-advance fonts while it lives: systemfont10 6 pixels wide
// with a letter spacing of 1 (as the start-up sets it), systemfont13 7, menufont 9,
// systemfont24 16.
class FixedUIFonts {
public:
    FixedUIFonts() {
        const int32_t advances[kUIFontCount] = {6, 7, 9, 16};
        for (int i = 0; i < kUIFontCount; ++i) {
            enFont* font = FixedFont(advances[i], 12, i == kSystemFont10 ? 1 : 0);
            SetUIFont(i, font);
            font->Release();
        }
    }
    ~FixedUIFonts() { ReleaseUIFonts(); }
    FixedUIFonts(const FixedUIFonts&) = delete;
    FixedUIFonts& operator=(const FixedUIFonts&) = delete;
};

// Sprites by texture name, sized from a table (other names: `fallback`), no texture behind them.
class FakeSprites {
public:
    FakeSprites() {
        SetSpriteLoader([this](const std::string& name) {
            auto* sprite = new enComplexSprite();
            const auto it = sizes.find(name);
            const XSpriteSize size = it != sizes.end() ? it->second : fallback;
            sprite->width = static_cast<float>(size.width);
            sprite->height = static_cast<float>(size.height);
            sprite->setMaterial(kInterfaceSpriteMaterial);
            names[sprite] = name;
            loaded.push_back(name);
            return sprite;
        });
    }
    ~FakeSprites() { SetSpriteLoader({}); }
    FakeSprites(const FakeSprites&) = delete;
    FakeSprites& operator=(const FakeSprites&) = delete;

    std::string NameOf(const enComplexSprite* sprite) const {
        const auto it = names.find(sprite);
        return it == names.end() ? "?" : it->second;
    }
    int LoadCount(const std::string& name) const {
        int n = 0;
        for (const std::string& l : loaded) n += l == name ? 1 : 0;
        return n;
    }

    std::map<std::string, XSpriteSize> sizes;
    XSpriteSize fallback{32, 32};
    std::map<const enComplexSprite*, std::string> names;
    std::vector<std::string> loaded;
};

// One recorded draw: "sprite NAME at X,Y", "stretch NAME L,T-R,B", "part NAME L,T-R,B from
// L,T-R,B" or "text \"TEXT\" at X,Y #AARRGGBB".
class RecordingDrawTarget : public XDrawTarget {
public:
    explicit RecordingDrawTarget(const FakeSprites& sprites) : sprites_(sprites) { SetDrawTarget(this); }
    ~RecordingDrawTarget() override { SetDrawTarget(nullptr); }

    void drawSprite(enComplexSprite* sprite, float x, float y) override {
        draws.push_back("sprite " + sprites_.NameOf(sprite) + " at " + Num(x) + "," + Num(y));
    }
    void stretchSprite(enComplexSprite* sprite, const XDrawRect& r) override {
        draws.push_back("stretch " + sprites_.NameOf(sprite) + " " + Rect(r));
    }
    void drawSpritePart(enComplexSprite* sprite, const XDrawRect& source, const XDrawRect& target) override {
        draws.push_back("part " + sprites_.NameOf(sprite) + " " + Rect(target) + " from " + Rect(source));
    }
    void drawText(enScreenText* text, float x, float y, uint32_t argb) override {
        std::string narrow;
        for (wchar_t c : text->text()) narrow.push_back(c < 128 ? static_cast<char>(c) : '?');
        char color[16];
        std::snprintf(color, sizeof color, "#%08X", argb);
        draws.push_back("text \"" + narrow + "\" at " + Num(x) + "," + Num(y) + " " + color);
    }

    // The draws whose text begins with the prefix.
    std::vector<std::string> Starting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& d : draws)
            if (d.compare(0, prefix.size(), prefix) == 0) out.push_back(d);
        return out;
    }

    std::vector<std::string> draws;

private:
    static std::string Num(float v) {
        std::ostringstream out;
        out << v;
        return out.str();
    }
    static std::string Rect(const XDrawRect& r) {
        return Num(r.left) + "," + Num(r.top) + "-" + Num(r.right) + "," + Num(r.bottom);
    }
    const FakeSprites& sprites_;
};

}  // namespace uitest
