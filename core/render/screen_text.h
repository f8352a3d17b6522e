#pragma once
// A line of text on the screen in a bitmap font: one textured quad per glyph in a vertex buffer
// that is rebuilt only when the text, place or colour changes, handed to the renderer's draw list
// of its material like a sprite.
#include <cstdint>
#include <string>

#include "core/base/ref_counted.h"
#include "core/gfx/render_item.h"

class enFont;
class enResourceManager;
class enVertexBuffer;

class enScreenText : public enResource {
public:
    // Text blended over whatever is below, drawn in the last list.
    static constexpr int32_t kDefaultMaterial = 33;

    enScreenText();
    ~enScreenText() override;

    enResource* clone() override { return nullptr; }
    int32_t deleteDeviceObjects() override { return 0; }
    int32_t createDeviceObjects() override { return 0; }
    int32_t invalidateDeviceObjects() override { return 0; }
    int32_t restoreDeviceObjects() override { return 0; }

    // Holds a reference on the font.
    void setFont(enFont* font);
    void setText(const std::wstring& text);
    void setText(const std::string& text);
    // Top-left corner of the line in pixels, and its depth.
    void setPosition(float x, float y, float depth);
    void setColor(float red, float green, float blue, float alpha);
    // Submits the line (its quads rebuilt first when something changed).
    void draw();
    // Builds the glyph quads again now, changed or not (after a change of the video mode).
    void buildGlyphs();
    // The width of the current text in the font.
    float width() const;

    enRenderItem item;
    const std::wstring& text() const { return text_; }
    enFont* font() const { return font_; }
    uint32_t rebuilds = 0;

private:
    void rebuild();

    enFont* font_ = nullptr;
    enVertexBuffer* vertices_ = nullptr;
    int32_t capacity_ = 0;  // glyph quads the buffer holds
    std::wstring text_;
    float x_ = 0, y_ = 0, depth_ = 0;
    float color_[4] = {1, 1, 1, 1};
    bool dirty_ = true;
};

// A new text object with one reference for the caller, entered in the private cache of the
// device's resource manager when there is one, so that the manager's passes reach it.
enScreenText* CreateScreenText();
// The manager's text pass: after a change of the video mode every text object of its private
// cache builds its glyphs again.
void RegisterScreenTextPass(enResourceManager& manager);
