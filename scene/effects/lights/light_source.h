#pragma once
// enLightSource: a point light of the battlefield. Its range and the three channels of its Diffuse
// colour follow curves of its template; its fall-off is fixed (constant 1, linear 0, quadratic
// 8 / range²), so that at half its range it gives a third of its colour; an optional life limit
// ends it. It sizes and tints its glow child (kind 361) to its range and colour and keeps a
// light-map child (kind 36) in step. The 3D view keeps every light in its light list, updates
// them, and the renderer lights an item by the nearest light whose range reaches it.
#include <cstdint>

#include "platform/gfx/gfx_device.h"
#include "scene/effect.h"

class enInterpolator;

class enLightSource : public enEffect {
public:
    static constexpr int32_t kGlowKind = 361;
    static constexpr int32_t kLightMapKind = 36;
    static constexpr int32_t kCurveCount = 4;  // range, red, green, blue
    // Half width of the box of a light without a range curve.
    static constexpr float kDefaultHalfWidth = 150.0f;

    enLightSource();
    // Leaves the 3D view's light list.
    ~enLightSource() override;

    // The bank's light builder after construction: set-up from the template's curves and life
    // limit, kind, owner link (with its ignore-camera flag), the glow child made on the light, and
    // the light's entry in the view's light list. The template's own interpolator list is bound
    // by the bank.
    static enLightSource* create(const enInterpolator* curves, float lifeLimit, int32_t kind,
                                 enTransform* owner);

    // Colours black (alpha 1), range 1, attenuations 0; binds the curves that have keys (the
    // first to the range, the others to the Diffuse channels) and sizes the local box by the
    // range curve's largest value (half of it each side), else to 150 each side.
    void setupFromTemplate(const enInterpolator* curves, float lifeLimit);

    uint32_t update(float dt) override;
    void render() override;
    int32_t prepareRender() override { return 0; }
    int32_t draw() override {
        render();
        return 0;
    }
    float* fieldOfSelector(int32_t selector) override;

    // The light falling on a point at that distance: Diffuse / (constant + linear d + quadratic d²),
    // black at or beyond the range, and black from a light whose range is not above 0.
    plat::gfx::ColorValue lightAt(float distance) const;
    // The Diffuse colour packed as ARGB, each channel times 255 truncated.
    uint32_t packedColour() const;

    float lifeLimit = 0.0f;
    float lightAge = 0.0f;
    float constantAttenuation = 0.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
    float range = 0.0f;
};
