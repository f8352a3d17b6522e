/*
 * Ties a node's reference and its reserved space to the holder's lifetime; a refused kind leaves
 * the node null and the destructor idle.
 */
#include "scene/binding/script_holders.h"

#include "scene/links/scene_view.h"
#include "scene/transform.h"

enHolder::enHolder(enTransform* held, int32_t heldKind) : kind(heldKind) {
    if (!held || kind < 0 || kind > 2) return;
    node = held;
    node->AddRef();
    if (kind == 1) node->addReservedSpace(1.0f);
}

enHolder::~enHolder() {
    if (!node) return;
    if (kind == 1) node->addReservedSpace(-1.0f);
    if (kind == 2) {
        node->setDeadFlag(1);
        enSceneView* view = GetSceneView();
        if (view && view->hasWorld()) view->removeTransform(node);
    }
    // Comes last because the calls above still use the node.
    node->Release();
}
