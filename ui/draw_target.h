#pragma once
// Where the toolkit's pictures and texts go when windows draw: the engine's sprites and text
// objects, handed to the renderer's draw lists. Tests install a recorder to see what a window
// drew, where, without a device.
#include <cstdint>

class enComplexSprite;
class enScreenText;

// A screen rectangle in pixels.
struct XDrawRect {
    float left = 0, top = 0, right = 0, bottom = 0;
};

class XDrawTarget {
public:
    virtual ~XDrawTarget() = default;
    // The picture at its texture's size with its top-left corner at (x, y).
    virtual void drawSprite(enComplexSprite* sprite, float x, float y) = 0;
    // The picture stretched over the rectangle; a rectangle larger than the texture repeats it.
    virtual void stretchSprite(enComplexSprite* sprite, const XDrawRect& rect) = 0;
    // A part of the texture (source pixels) onto a screen rectangle.
    virtual void drawSpritePart(enComplexSprite* sprite, const XDrawRect& source,
                                const XDrawRect& target) = 0;
    // The text object at (x, y) in the colour (ARGB), at the depth of interface text.
    virtual void drawText(enScreenText* text, float x, float y, uint32_t argb) = 0;
};

// The engine's target: the sprites and texts go to the renderer's draw lists.
class XEngineDrawTarget final : public XDrawTarget {
public:
    void drawSprite(enComplexSprite* sprite, float x, float y) override;
    void stretchSprite(enComplexSprite* sprite, const XDrawRect& rect) override;
    void drawSpritePart(enComplexSprite* sprite, const XDrawRect& source, const XDrawRect& target) override;
    void drawText(enScreenText* text, float x, float y, uint32_t argb) override;
};

// The target in use; SetDrawTarget(null) restores the engine's.
XDrawTarget& DrawTarget();
void SetDrawTarget(XDrawTarget* target);

// Shorthands through the target; null sprites and texts draw nothing.
void DrawSprite(enComplexSprite* sprite, float x, float y);
void StretchSprite(enComplexSprite* sprite, float left, float top, float right, float bottom);
// The text object at screen pixel (x, y), depth 10.
void DrawTextAt(float x, float y, enScreenText* text, uint32_t argb);
