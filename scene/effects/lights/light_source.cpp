/*
 * Runs a point light from template curves: create assembles it, update refreshes it each step, and
 * lightAt answers from what the last update left. The curves are bound to range and Diffuse, and
 * update derives the attenuation, the ambient colour and the look of both children from those two.
 * A value set directly on a child's size or colour, or on an attenuation term, is therefore
 * overwritten at the next step.
 */
#include "scene/effects/lights/light_source.h"

#include <algorithm>

#include "core/render/renderer.h"
#include "scene/curves/field_selectors.h"
#include "scene/curves/interpolator.h"
#include "scene/effects/bounding_box.h"
#include "scene/effects/lights/light_map_effect.h"
#include "scene/links/effects_factory_link.h"
#include "scene/links/scene_view.h"

namespace gfx = plat::gfx;

namespace {

uint32_t PackLightChannel(float value, int shift) {
    // Curves may overshoot: the channel is kept to its eight bits.
    const float scaled = std::clamp(value, 0.0f, 1.0f) * 255.0f;
    // The fraction is dropped: 0.5 scales to 127.5 and packs as 127.
    return (static_cast<uint32_t>(scaled) & 0xFFu) << shift;
}

}  // namespace

enLightSource::enLightSource() {
    typeCode = kClassLight;
}

enLightSource::~enLightSource() {
    if (enSceneView* view = GetSceneView()) view->removeLight(this);
}

enLightSource* enLightSource::create(const enInterpolator* curves, float lifeLimit, int32_t kind,
                                     enTransform* owner) {
    auto* light = new enLightSource();
    light->setupFromTemplate(curves, lifeLimit);
    light->effectKind = kind;
    light->setOwnerLink(owner);
    // Without a factory the light simply has no glow, and update copes with that because it looks
    // the child up each time.
    if (enSceneEffectsFactory* factory = GetSceneEffectsFactory()) {
        // The light's child list holds the glow; the creator's reference is not kept.
        if (enTransform* glow = factory->createEffect(kGlowKind, light, nullptr)) glow->Release();
    }
    if (enSceneView* view = GetSceneView()) view->addLight(light);
    return light;
}

void enLightSource::setupFromTemplate(const enInterpolator* curves, float limit) {
    item.d3dMaterial.diffuse = {0, 0, 0, 1};
    item.d3dMaterial.ambient = {0, 0, 0, 1};
    range = 1.0f;
    constantAttenuation = linearAttenuation = quadraticAttenuation = 0.0f;
    lifeLimit = limit;
    bool ranged = false;
    // The box is sized once from the highest key, not from the current range: keys of 100, 300 and
    // 200 give c = 150. The key count is capped at kMaxKeys so that the scan stays within the key
    // array.
    if (curves && curves[0].keyCount > 0) {
        attachInterpolator(curves[0], kFieldLightRange, 0.0f);
        float largest = curves[0].keys[0].value;
        for (int32_t i = 1; i < std::min(curves[0].keyCount, enInterpolator::kMaxKeys); ++i)
            largest = std::max(largest, curves[0].keys[i].value);
        const float c = largest / 2.0f;
        localBox->setBox({-c, -10, -c}, {c, 10, c});
        ranged = true;
    }
    if (curves) {
        const int32_t channels[3] = {kFieldDiffuseRed, kFieldDiffuseGreen, kFieldDiffuseBlue};
        // A channel whose curve has no keys is not bound and stays at the black set above.
        for (int i = 0; i < 3; ++i)
            if (curves[i + 1].keyCount > 0) attachInterpolator(curves[i + 1], channels[i], 0.0f);
    }
    if (!ranged)
        localBox->setBox({-kDefaultHalfWidth, -10, -kDefaultHalfWidth},
                         {kDefaultHalfWidth, 10, kDefaultHalfWidth});
}

uint32_t enLightSource::update(float dt) {
    // The base update comes first because it advances the curves, and everything below is computed
    // from the range and Diffuse they produce.
    if (enEffect::update(dt) == kFinished) return kFinished;
    lightAge += dt;
    // A limit of 0 means no limit. The comparison is strict, so a light whose age equals its limit
    // lives one more step.
    if (lifeLimit != 0.0f && lifeLimit < lightAge) return kFinished;

    // For a range of 100 the quadratic term is 1 / 1250 = 0.0008, so the divisor is 3 at distance
    // 50 and nears 9 at the edge.
    constantAttenuation = 1.0f;
    linearAttenuation = 0.0f;
    // A range of 0 would make the term infinite (and the light NaN at its own centre): such a
    // light has no fall-off, and lightAt gives it no light at all.
    quadraticAttenuation = range > 0.0f ? 1.0f / (range * range * 0.125f) : 0.0f;
    item.d3dMaterial.ambient = item.d3dMaterial.diffuse;

    if (enTransform* child = findEffect(kLightMapKind, 0)) {
        if (auto* lightMap = dynamic_cast<enLigtMapEffect*>(child)) {
            lightMap->radius = range;
            lightMap->colour = packedColour();
        }
    }
    if (enTransform* glow = findEffect(kGlowKind, 0)) {
        // The same scale on all three axes keeps the glow's proportions while it follows the
        // range.
        glow->item.scale[0] = glow->item.scale[1] = glow->item.scale[2] = range;
        if (enEffect* effect = glow->asEffect()) {
            gfx::Material material;
            material.ambient = {0, 0, 0, 1};
            material.diffuse = {0, 0, 0, 1};
            material.specular = {0, 0, 0, 1};
            const gfx::ColorValue& d = item.d3dMaterial.diffuse;
            // With the other colours black, the glow's tint comes from emissive alone, at twice
            // the light's colour: a red of 0.4 becomes 0.8.
            material.emissive = {2 * d.r, 2 * d.g, 2 * d.b, 1};
            effect->setMaterialColors(material);
        }
    }
    return 0;
}

void enLightSource::render() {
    // The light itself is not drawn; its children (the glow) are.
    if (gRenderer) gRenderer->addToDrawList(&item, false, true);
}

float* enLightSource::fieldOfSelector(int32_t selector) {
    if (selector == kFieldLightRange) return &range;
    return enEffect::fieldOfSelector(selector);
}

gfx::ColorValue enLightSource::lightAt(float distance) const {
    // The negated comparisons also reject a range or distance that is not a number. Brightness
    // does not fade to zero at the edge: it drops from about a ninth to black.
    if (!(range > 0.0f) || !(distance < range)) return {0, 0, 0, item.d3dMaterial.diffuse.a};
    const float divisor =
        constantAttenuation + linearAttenuation * distance + quadraticAttenuation * distance * distance;
    // Until the first update the attenuation terms are all 0, so the divisor is 0 and the light
    // counts as black instead of dividing by it.
    if (!(divisor > 0.0f)) return {0, 0, 0, item.d3dMaterial.diffuse.a};
    const gfx::ColorValue& d = item.d3dMaterial.diffuse;
    return {d.r / divisor, d.g / divisor, d.b / divisor, d.a};
}

uint32_t enLightSource::packedColour() const {
    const gfx::ColorValue& d = item.d3dMaterial.diffuse;
    return PackLightChannel(d.a, 24) | PackLightChannel(d.r, 16) | PackLightChannel(d.g, 8) |
           PackLightChannel(d.b, 0);
}
