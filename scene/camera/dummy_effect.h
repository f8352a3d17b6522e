#pragma once
// enDummyEffect: the effect that draws nothing itself, only its children. It is the base of the
// camera and the marker the world partition leaves in the slots of objects it took out.
#include "scene/effect.h"

class enDummyEffect : public enEffect {
public:
    enDummyEffect();
    ~enDummyEffect() override = default;

    int32_t prepareRender() override { return 0; }
    // Primitive count 0, and the item goes to the renderer with its children only.
    int32_t draw() override;
};
