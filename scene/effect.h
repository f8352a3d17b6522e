#pragma once
// enEffect: the scene node that the effects bank builds (models, movers, sprites, particles,
// lights, sounds, text, fog, water, terrain patches, the camera). It adds the effect kind (the
// template it was built from), a local box measured around its own geometry and an aggregate box
// that also covers its drawable children, and the two drawing operations every effect class
// supplies. Its helpers fill the render item: material number and colours, the world layer and
// the render matrix.
#include <cstdint>

#include "platform/gfx/gfx_device.h"
#include "scene/transform.h"

class enEffect : public enTransform {
public:
    // Kind 0; both boxes empty at the origin, the local box owned by (measured in) the effect.
    enEffect();
    ~enEffect() override;

    int32_t getEffectType() const override { return effectKind; }
    enEffect* asEffect() override { return this; }

    // Nearly every class returns 0 (the render modifier sets its device states here).
    virtual int32_t prepareRender() = 0;
    // Called for each visible object by the world's draw and, for the children of a submitted
    // item, by the renderer: the class submits its render item (or renders) here.
    virtual int32_t draw() = 0;

    // The material number of the render item and of the extra items.
    void setMaterial(int32_t number);
    void setMaterialColors(const plat::gfx::Material& material);
    // The table of a world cell the effect lives in (0..3); an effect a cell holds moves into the
    // new layer's table of its cell.
    void setWorldLayer(int32_t layer);
    // identity base, reset rotation, scale, then the main camera's view (unless ignore-camera)
    // and projection; with the second camera, that one pointed at the area (a, b) instead.
    plat::gfx::Matrix computeRenderMatrix(bool identityBase, bool secondCamera, float a, float b,
                                          bool resetRotation);

    // The template index (0..1800) the effect was built from.
    int32_t effectKind = 0;
};

// The render matrix of any node (the effect's computeRenderMatrix; boxes use it for their screen
// placement).
plat::gfx::Matrix ComputeRenderMatrix(enTransform& node, bool identityBase, bool secondCamera, float a,
                                      float b, bool resetRotation);
