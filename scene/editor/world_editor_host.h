#pragma once
// The world's share of the editor's host, over the world partition of the 3D view: the lookups by
// kind, the patch tree's objects, the pick along a ray and the removal of a kind. The view derives
// its host from this and supplies the rest (input, camera, game grid, builders, text).
#include "scene/editor/editor_host.h"

class enWorld;

class enWorldEditorHost : public enEditorHost {
public:
    explicit enWorldEditorHost(enWorld& world) : world_(world) {}

    void collectEffectsOfKind(std::vector<enTransform*>& out, int32_t kind) override;
    void collectPatchTreeEffects(std::vector<enTransform*>& out) override;
    enTransform* pickByRay(const plat::gfx::Vec3& from, const plat::gfx::Vec3& to) override;
    void removeEffectsOfKind(int32_t kind) override;

private:
    enWorld& world_;
};
