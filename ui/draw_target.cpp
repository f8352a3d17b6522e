/*
 * Sends the pictures and texts that windows draw through one replaceable target. The free
 * functions drop null sprites and texts and pass the rest to gTarget, which starts as the built-in
 * engine target and never becomes null. The engine target turns each request into calls on the
 * sprite or text object itself.
 */
#include "ui/draw_target.h"

#include "core/render/complex_sprite.h"
#include "core/render/screen_text.h"

namespace {

constexpr float kInterfaceTextDepth = 10.0f;

XEngineDrawTarget gEngineTarget;
XDrawTarget* gTarget = &gEngineTarget;

// Cuts one byte out of the colour and scales it to 0..1: 0x80FF0000 with shift 24 gives 128 / 255,
// about 0.5.
float Channel(uint32_t argb, int shift) {
    return static_cast<float>((argb >> shift) & 0xFF) / 255.0f;
}

}  // namespace

void XEngineDrawTarget::drawSprite(enComplexSprite* sprite, float x, float y) {
    sprite->draw(x, y);
}

void XEngineDrawTarget::stretchSprite(enComplexSprite* sprite, const XDrawRect& rect) {
    enSpriteRect r{rect.left, rect.top, rect.right, rect.bottom};
    sprite->setRect(r);
}

void XEngineDrawTarget::drawSpritePart(enComplexSprite* sprite, const XDrawRect& s, const XDrawRect& t) {
    // The sprite takes a corner and a size, so a span of 10 to 42 goes in as 10 and 32.
    sprite->drawPart(s.left, s.top, s.right - s.left, s.bottom - s.top, t.left, t.top, t.right - t.left,
                     t.bottom - t.top);
}

void XEngineDrawTarget::drawText(enScreenText* text, float x, float y, uint32_t argb) {
    text->setPosition(x, y, kInterfaceTextDepth);
    text->setColor(Channel(argb, 16), Channel(argb, 8), Channel(argb, 0), Channel(argb, 24));
    text->draw();
}

XDrawTarget& DrawTarget() {
    return *gTarget;
}

void SetDrawTarget(XDrawTarget* target) {
    // The target is not owned: whoever installs one must keep it alive until another replaces it.
    gTarget = target ? target : &gEngineTarget;
}

void DrawSprite(enComplexSprite* sprite, float x, float y) {
    if (sprite) gTarget->drawSprite(sprite, x, y);
}

void StretchSprite(enComplexSprite* sprite, float left, float top, float right, float bottom) {
    if (sprite) gTarget->stretchSprite(sprite, XDrawRect{left, top, right, bottom});
}

void DrawTextAt(float x, float y, enScreenText* text, uint32_t argb) {
    if (text) gTarget->drawText(text, x, y, argb);
}
