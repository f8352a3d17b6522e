#pragma once
// Field selectors: the names of the float fields of a scene node that an interpolator can drive.
// A selector names a member, never a memory offset: the node resolves it to the member's address
// (enTransform::fieldOfSelector), and a class without that member resolves it to nothing. Scripts
// obtain selectors from their field numbers through getFieldOffset; templates store the same
// selectors in their interpolator lists.
#include <cstdint>

enum enFieldSelector : int32_t {
    kFieldNone = 0,
    kFieldScaleX = 1,         // number 0: the render item's scale x
    kFieldScaleY = 2,         // 1
    kFieldScaleZ = 3,         // 2
    kFieldEmissiveAlpha = 4,  // 3: alpha of the Emissive colour (transparency of text and overlays)
    kFieldPositionX = 5,      // 4: local position x
    kFieldPositionY = 6,      // 5
    kFieldPositionZ = 7,      // 6
    kFieldDiffuseRed = 8,     // 7: the Diffuse colour
    kFieldDiffuseGreen = 9,   // 8
    kFieldDiffuseBlue = 10,   // 9
    kFieldLightRange = 11,    // 10: range of a light source
    kFieldMoverSpeed = 12,    // 11: speed (linear) or gravity (parabolic) of a point mover
    // Selectors only the effects bank's templates use (no field number reaches them).
    kFieldAmbientAlpha = 13,  // alpha of the Ambient colour (fade of track prints)
    kFieldShaderParameter1 = 14,  // the render item's shader parameters 1 to 3 (the surf's curves)
    kFieldShaderParameter2 = 15,
    kFieldShaderParameter3 = 16,
    // Selectors only the 3D view uses: the Emissive colour (a pulsing border's glow).
    kFieldEmissiveRed = 17,
    kFieldEmissiveGreen = 18,
    kFieldEmissiveBlue = 19,
};

constexpr int32_t kFieldNumberCount = 12;

// The selector of a field number 0..11; any other number is refused with a log line and gives
// kFieldNone.
int32_t getFieldOffset(int32_t number);
// Whether the value is one of the selectors above (kFieldNone excluded).
bool IsFieldSelector(int32_t selector);
