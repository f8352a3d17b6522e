/*
 * Reduces what a reflection would draw to two hashes, so that equal prints can stand for an
 * unchanged picture. One covers the camera and the lighting, the other the items of the lists that
 * count, each with its buffers, textures, drawing state and nearest light. The patch shadows use
 * the same item hash for their casters. Addresses go into the hashes, so prints compare only
 * within one run.
 */
#include "core/render/reflection_fingerprint.h"

#include "core/gfx/buffers/index_buffer.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "core/gfx/render_item.h"
#include "core/gfx/shaders/vertex_shader.h"
#include "core/gfx/textures/texture.h"
#include "core/render/draw_list.h"

namespace gfx = plat::gfx;

// Each byte is mixed in before the multiplication, so the order of the values matters as well as
// the values: whatever is compared must be added in the same sequence. A size of 0 leaves the hash
// as it was.
void enFingerprint::add(const void* bytes, uint64_t size) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (uint64_t i = 0; i < size; ++i) {
        hash_ ^= p[i];
        hash_ *= 1099511628211ull;
    }
}

namespace {

// The address alone would miss a buffer refilled in place, so its contents' hash goes in too; a
// null buffer adds just the null pointer.
template <class Buffer>
void AddBuffer(enFingerprint& print, const Buffer* buffer) {
    print.addValue(buffer);
    if (buffer) print.addValue(buffer->contentsHash());
}

}  // namespace

bool ReflectionSkipsList(int list) {
    return list == 3 || list == 4 || list == 13 || list == kTopDrawList;
}

void AddItemShape(enFingerprint& print, const enRenderItem& item) {
    AddBuffer(print, item.vertexBuffer);
    AddBuffer(print, item.secondVertexBuffer);
    AddBuffer(print, item.indexBuffer);
    print.addValue(item.material);
    print.addValue(item.vertexShader);
    print.addValue(item.primitiveType);
    print.addValue(item.firstVertex);
    print.addValue(item.vertexCount);
    print.addValue(item.firstIndex);
    print.addValue(item.primitiveCount);
    print.addValue(item.matrix);
    print.addValue(item.transforms);
}

// Without bones the print still holds the bone count and the placing, so a figure moving only its
// limbs keeps its print; casterPrint uses this to tell such motion from a real change.
void AddReflectedItem(enFingerprint& print, const enRenderItem& item, enShaderEnvironment& environment,
                      bool withBones) {
    for (const enTexture* texture : item.textures) {
        print.addValue(texture);
        // A texture loaded again (another resolution) keeps its slot but not its device texture.
        if (texture) print.addValue(texture->texture.get());
    }
    AddItemShape(print, item);
    print.addValue(item.pixelShader);
    print.addValue(item.position);
    print.addValue(item.sortDistance);
    print.addValue(item.shadowGrey);
    print.addValue(item.patchColumn);
    print.addValue(item.patchRow);
    print.addValue(item.d3dMaterial);
    print.addValue(item.boneCount);
    if (withBones && item.bones && item.boneCount)
        print.add(item.bones, sizeof(gfx::Matrix) * item.boneCount);
    print.addValue(item.textureTransform);
    print.addValue(item.extraCount);
    // The count was added before, so a null array with a count still differs from an item with
    // none.
    if (item.extra && item.extraCount) print.add(item.extra, sizeof(float) * item.extraCount);
    print.addValue(item.textureOffsets);
    print.addValue(item.textureScales);
    print.addValue(item.textureMatrix);
    print.addValue(item.blendFactor);
    print.addValue(item.secondBlendWeight);
    print.addValue(item.shaderParameters);
    print.addValue(item.scale);
    // The point light nearest to the item lights it (a moving light changes the reflection).
    float distance = 0.0f, attenuation[3] = {0, 0, 0}, colour[4] = {0, 0, 0, 0};
    gfx::Vec3 lightPosition;
    const bool lit = environment.nearestObject(item.position, &distance, &lightPosition, attenuation, colour);
    print.addValue(lit);
    // Unlit, the flag alone is added.
    if (lit) {
        print.addValue(distance);
        print.addValue(lightPosition);
        print.addValue(attenuation);
        print.addValue(colour);
    }
}

enReflectionPrint FingerprintReflection(const enDrawList* lists, int listCount, const gfx::Matrix& view,
                                        const gfx::Matrix& projection, const float light[4],
                                        enShaderEnvironment& environment) {
    enFingerprint looks;
    looks.addValue(view);
    looks.addValue(projection);
    // An array parameter is a pointer, so the size of the four floats is spelt out.
    looks.add(light, 4 * sizeof(float));
    float colour[4], ambient[4], secondAmbient[4];
    environment.lightColors(colour, ambient, secondAmbient);
    looks.addValue(colour);
    looks.addValue(ambient);
    looks.addValue(secondAmbient);
    looks.addValue(environment.cameraPosition());
    enFingerprint shows;
    for (int l = 0; l < listCount; ++l) {
        if (ReflectionSkipsList(l)) continue;
        // Index and size mark where a list begins: an item moved from list 1 to list 2 changes the
        // sizes from 1, 0 to 0, 1 and so the print.
        shows.addValue(l);
        shows.addValue(lists[l].size());
        for (const enRenderItem* item : lists[l]) AddReflectedItem(shows, *item, environment);
    }
    return {looks.value(), shows.value()};
}
