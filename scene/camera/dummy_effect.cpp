/*
 * Queues its render item with zero primitives; without a renderer draw does nothing and still
 * returns 0.
 */
#include "scene/camera/dummy_effect.h"

#include "core/render/renderer.h"

enDummyEffect::enDummyEffect() {
    typeCode = kClassDummy;
}

int32_t enDummyEffect::draw() {
    item.primitiveCount = 0;
    if (gRenderer) gRenderer->addToDrawList(&item, false, true);
    return 0;
}
