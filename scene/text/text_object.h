#pragma once
// enString: a line of text in a bitmap font, on the screen (statistics, console lines, screen
// labels, the editor's status line) or in the 3D scene (labels above units, life indicators when
// 3D hit points are chosen). Each character becomes two textured triangles in the object's own
// vertex buffer, drawn as an indexed list over an identity index buffer; both buffers grow by at
// least 30 entries and never shrink, so retexting a label rarely allocates.
//
// A 3D text faces the camera (the camera-facing placement of the scene's oriented effects without
// a target: the node keeps its position, and its rotation is the inverse of the view's). A text
// object is not aged and its dead flag does not end it: owners remove it explicitly.
#include <cstdint>
#include <string>

#include "scene/commands/text_target.h"
#include "scene/effect.h"

class enFont;
class enIndexBuffer;
class enVertexBuffer;

class enString : public enEffect, public enTextTarget {
public:
    static constexpr int32_t kInitialVertices = 60;
    static constexpr int32_t kGrowth = 30;
    static constexpr uint32_t kDefaultColor = 0x0000FF00u;  // green
    static constexpr int32_t kVertexFormat = 10;           // position, one coordinate pair
    static constexpr int32_t kVertexKind = 7;
    // Life indicators keep their screen size nearer than this to the camera.
    static constexpr int32_t kLifeIndicatorKind = 78;
    static constexpr float kNearLabelDistance = 450.0f;
    // Code unit of capital W, whose height centres a line vertically.
    static constexpr int32_t kCentringGlyph = 87;

    enString();
    ~enString() override;

    // Material, alignment (0 centred on the position, 1 starting at it), screen text or 3D text;
    // the font is referenced and its spacing copied. Buffers of 60 vertices and indices; green at
    // the screen position (0, 0), depth 10. Either buffer's creation error is returned.
    int32_t create(enFont* font, int32_t screen, int32_t material, int32_t alignmentValue);

    // E_FAIL when create has not made both buffers (the text is left as it was); else 0.
    int32_t setTextString(const std::wstring& text);
    // Each byte widened to one code unit.
    void setText(const std::string& text) override;
    // The text n times (empty when n < 1).
    void setTextRepeated(const std::string& text, int32_t n);
    // Pixels and a depth, through the main camera's viewport and projection.
    void setScreenPosition(float x, float y, float depth);
    void setColor(uint32_t argb);

    // scale x (advances + spacing x characters), truncated; 0 when negative.
    uint32_t getTextWidth() const;
    // The sum of scale x (spacing + advance) over the characters, truncated; 0 when negative.
    int32_t measureString(const std::string& text) const;
    int32_t measureWideString(const std::wstring& text) const;

    // The glyph quads for the present text, position and camera.
    void buildGlyphs();

    // Camera-facing: the node's position with the view's rotation undone.
    plat::gfx::Matrix getWorldMatrix() override;
    // Not aged, not ended by its dead flag; children and interpolators stay as they are.
    uint32_t update(float dt) override { return 0; }
    void render() override;
    int32_t prepareRender() override { return 0; }
    int32_t draw() override;

    const std::wstring& text() const { return text_; }

    enFont* font = nullptr;
    enVertexBuffer* vertexBuffer = nullptr;
    enIndexBuffer* indexBuffer = nullptr;
    float scale = 1.0f;
    float spacing = 0.0f;
    uint32_t color = kDefaultColor;
    int32_t alignment = 0;

private:
    // Grows a buffer to hold at least `needed` entries; false when it cannot be made.
    bool growBuffers(int32_t needed);

    std::wstring text_;
    int32_t vertexCapacity_ = 0;
    int32_t indexCapacity_ = 0;
};

// Life indicators (kind 78) draw only while the engine's "DrawHitpoints" is on. Below 0: the
// engine's setting (on without an engine).
void SetTextDrawHitpoints(int32_t on);
bool TextDrawHitpoints();

// The decoration editor's status line: "systemfont10.fnt", screen text, material 3, alignment 1.
extern enString* gEditorText;
void createSystemText();
// Releases gEditorText.
void releaseSystemText();
