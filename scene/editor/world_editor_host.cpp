/*
 * Forwards the editor's lookups, ray pick and removal to the world it holds by reference; it keeps
 * no other state, so the world must outlive it.
 */
#include "scene/editor/world_editor_host.h"

#include "scene/world/world.h"
#include "scene/world/world_patch.h"

void enWorldEditorHost::collectEffectsOfKind(std::vector<enTransform*>& out, int32_t kind) {
    world_.collectEffectsOfKind(out, kind);
}

void enWorldEditorHost::collectPatchTreeEffects(std::vector<enTransform*>& out) {
    // Usage 3 takes every object; loose objects are not in the tree.
    if (enWorldPatch* root = world_.root()) root->collectEffectsOfUsage(out, 3);
}

enTransform* enWorldEditorHost::pickByRay(const plat::gfx::Vec3& from, const plat::gfx::Vec3& to) {
    // Starts as null so that a pick which writes nothing reports no object.
    enTransform* found = nullptr;
    world_.pickByRay(&found, from, to, enWorldPatch::kAnyClass, false);
    return found;
}

void enWorldEditorHost::removeEffectsOfKind(int32_t kind) {
    world_.removeEffectsOfKind(kind);
}
