#pragma once
// The engine's software cursor: one sprite with the picture of the current cursor kind, drawn at
// the mouse position in every frame while the device's software cursor is on (the engine's
// setting, which hides the hardware cursor; off while the intro's pictures show). The device
// hands it the picture of every new cursor kind.
#include <cstdint>

class enComplexSprite;
class enTexture;

// Material 4: the last draw list, over the window tree, its transparent pixels cut by the alpha
// test.
constexpr int32_t kCursorSpriteMaterial = 4;
// The picture the sprite starts with.
constexpr const char* kCursorSpriteStartTexture = "cursor_pointer.dds";

// Made at start-up with the start picture from the engine's resource manager; released first at
// shut-down.
void CreateCursorSprite();
void ReleaseCursorSprite();
// The sprite while the engine has one.
enComplexSprite* CursorSprite();
// The picture of the current cursor kind (nothing without a sprite).
void SetCursorSpriteTexture(enTexture* texture);
// The frame's cursor, when the device's software cursor is on.
void DrawCursorSprite();
