/*
 * Keeps the interface fonts in gUIFonts with one counted reference each, answers their line
 * offsets and makes text objects. LoadUIFonts fills the table through SetUIFont, which does the
 * counting for loaded and replaced fonts alike, and ReleaseUIFonts empties it. A font that fails
 * to load is logged and leaves its entry unchanged, so code that reads the table must expect null.
 */
#include "ui/looks/ui_fonts.h"

#include "core/base/user_data/log.h"
#include "core/engine/engine.h"
#include "core/files/resource_manager.h"
#include "core/render/bitmap_font.h"
#include "core/render/screen_text.h"
#include "ui/looks/load_sprite.h"

enFont* gUIFonts[kUIFontCount] = {};

namespace {

const char* const kFontFiles[kUIFontCount] = {"systemfont10.fnt", "systemfont13.fnt", "menufont.fnt",
                                              "systemfont24.fnt"};
const int32_t kFontHeights[kUIFontCount] = {6, 9, 11, 21};

// The load order of the start-up: the two system fonts, the menu font, the large font.
const int kLoadOrder[kUIFontCount] = {kSystemFont10, kSystemFont13, kMenuFont, kSystemFont24};

}  // namespace

const char* UIFontFileName(int index) {
    return index >= 0 && index < kUIFontCount ? kFontFiles[index] : "";
}

void LoadUIFonts() {
    enResourceManager* resources = gEngine ? gEngine->resourceManager.get() : nullptr;
    for (int index : kLoadOrder) {
        enFont* font = nullptr;
        if (resources && resources->getResourceAs<enFont>(kFontFiles[index], &font, 0, true) >= 0 && font) {
            SetUIFont(index, font);
            font->Release();  // gUIFonts and the cache hold it
        } else {
            LogError("LoadUIFonts: %s not loaded", kFontFiles[index]);
        }
    }
    if (gUIFonts[kSystemFont10]) gUIFonts[kSystemFont10]->spacing = 1;
}

void ReleaseUIFonts() {
    for (enFont*& font : gUIFonts) {
        if (font) font->Release();
        font = nullptr;
    }
}

void SetUIFont(int index, enFont* font) {
    // Setting the font already held changes no counts. A null font is allowed and empties the
    // entry.
    if (index < 0 || index >= kUIFontCount || gUIFonts[index] == font) return;
    if (font) font->AddRef();
    if (gUIFonts[index]) gUIFonts[index]->Release();
    gUIFonts[index] = font;
}

int32_t GetUIFontHeight(const enFont* font) {
    // Null must be answered before the search: an empty entry is null too and would match, giving
    // 6 if systemfont10 were missing.
    if (!font) return 0;
    for (int i = 0; i < kUIFontCount; ++i)
        if (gUIFonts[i] == font) return kFontHeights[i];
    return 0;
}

enScreenText* CreateTextSprite(const std::wstring& text, enFont* font) {
    auto* object = new enScreenText();
    object->item.material = kInterfaceTextMaterial;
    object->setFont(font);
    object->setText(text);
    return object;
}
