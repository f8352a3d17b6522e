#pragma once
// enGeometryEffect: the effect that draws one static mesh; the base of the terrain patch, the fog
// and the dynamic geometry. Only what its derived classes already rely on is declared here: its
// class type and the node's own update. The mesh it draws, its builders and its own drawing are
// added with the geometry effects themselves; until then every derived class draws by itself.
#include "scene/effect.h"

class enGeometryEffect : public enEffect {
public:
    enGeometryEffect() { typeCode = kClassGeometry; }
    ~enGeometryEffect() override = default;

    int32_t prepareRender() override { return 0; }
    // The node's own update (children, interpolators, command script, life).
    uint32_t update(float dt) override { return enEffect::update(dt); }
};
