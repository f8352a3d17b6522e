#pragma once
// Which resource class a file becomes, told by its three-letter extension, and the type codes
// that passes over the caches select resources by.
#include <cstdint>
#include <string_view>

enum enResourceKind : int32_t {
    kResourceNone = 0,                   // no three-letter extension: nothing is built
    kResourceTexture = 3,                // tga, jpg, bmp, dds
    kResourceStaticMesh = 4,             // smd
    kResourceFrameAnimatedMesh = 5,      // fmd
    kResourceFont = 7,                   // fnt
    kResourceTextureSkin = 8,            // txs
    kResourceRigidSkinnedMesh = 9,       // rmd
    kResourceDescription = 10,           // ini
    kResourceSound = 11,                 // ogg, wav
    kResourceFileContainer = 12,         // any other three characters
    kResourceFrameAnimatedTexture = 13,  // fat
};

// Type codes of the resource classes; every other class keeps 0.
constexpr int32_t kTypeCodeTextObject = 9;
constexpr int32_t kTypeCodeTexture = 10;
constexpr int32_t kTypeCodeSoundBuffer = 16;
constexpr int32_t kTypeCodeDescription = 18;
constexpr int32_t kTypeCodeFrameAnimatedTexture = 20;
constexpr int32_t kTypeCodeVertexBuffer = 22;
constexpr int32_t kTypeCodeIndexBuffer = 23;

// The extension is the three characters after the first '.' that is followed by exactly three
// characters and the end of the name; letter case is ignored. "a.b.dds" is a texture and
// "tank.smd.ini" a description, while "x.fnt2" and a name without such a dot have no kind.
enResourceKind resourceTypeByExtension(std::string_view name);
