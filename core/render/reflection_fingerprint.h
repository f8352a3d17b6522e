#pragma once
// What the reflection pass would draw, summed up in one number: the mirrored camera, the scene's
// light, and every listed item's draw (buffers with their contents' hashes, textures, shaders,
// material, matrices, bones, constants and the point light that lights it), in list and
// submission order. Two equal fingerprints draw the same reflection, so the reflection texture
// of the first can stand for the second.
#include <cstdint>

#include "platform/gfx/gfx_math.h"

class enDrawList;
struct enRenderItem;
class enShaderEnvironment;

// FNV-1a over whatever is fed to it.
class enFingerprint {
public:
    void add(const void* bytes, uint64_t size);
    template <typename T>
    void addValue(const T& value) {
        add(&value, sizeof value);
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 14695981039346656037ull;
};

// Adds what decides where an item lies on the screen: its buffers with their contents, their
// ranges, its transforms, material and vertex program.
void AddItemShape(enFingerprint& print, const enRenderItem& item);

// Adds one item as the reflection pass draws it (the environment gives its point light); without
// its bones, what holds while it only moves its limbs in its place.
void AddReflectedItem(enFingerprint& print, const enRenderItem& item, enShaderEnvironment& environment,
                      bool withBones = true);

// The two halves of what a reflection pass would draw: how it looks (the mirrored camera's view
// and projection, the light direction the scene set, the scene's light colours) and what it
// shows (the lists it draws: every list but those the pass skips).
struct enReflectionPrint {
    uint64_t view = 0;
    uint64_t scene = 0;
};
enReflectionPrint FingerprintReflection(const enDrawList* lists, int listCount, const plat::gfx::Matrix& view,
                                        const plat::gfx::Matrix& projection, const float light[4],
                                        enShaderEnvironment& environment);

// The lists the reflection pass leaves out (the water, the screen lists): their items neither
// draw into the reflection nor change it.
bool ReflectionSkipsList(int list);
