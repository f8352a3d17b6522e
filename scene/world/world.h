#pragma once
// enWorld: the container of every free-standing scene node of the 3D battlefield view (unit
// models, markers, fog, water, border lines, decorations). It files them in a quadtree of
// enWorldPatch laid over the terrain's patch grid, so that the per-frame update and draw only
// visit what the camera sees, and in a loose table for nodes that fit nowhere in the tree. It
// holds one reference on every node it keeps, and answers the scene's questions: a node by UID,
// the nearest node along a ray, the nearest surface along a segment, lists by class, kind or busy
// state. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/gfx_math.h"
#include "scene/world/object_table.h"
#include "scene/world/world_patch.h"

class enMap;
class enTransform;

// The frame step the world takes (the timer's last frame, capped at the smoothed frame time
// times the time scale) and whether the engine timer is paused; tests install their own.
using enWorldStepSource = float (*)();
using enWorldPauseSource = bool (*)();
void SetWorldFrameSources(enWorldStepSource step, enWorldPauseSource paused);
float WorldFrameStep();
bool WorldTimerPaused();

class enWorld {
public:
    enWorld();
    ~enWorld();
    enWorld(const enWorld&) = delete;
    enWorld& operator=(const enWorld&) = delete;

    // Rebuilds the tree over the map's whole patch grid (the old tree's objects are stopped and
    // released); loose nodes stay. A grid that is not square with a power-of-two side is refused
    // with a log line and leaves the world without a tree.
    bool setMap(enMap* map);

    void addTransform(enTransform* node);
    void addLooseTransform(enTransform* node);
    // Water surfaces: the leaf whose area holds the node, else the loose table.
    void addEffect(enTransform* node);
    void removeTransform(enTransform* node);
    void removeLooseTransform(enTransform* node);
    void releaseLooseTransforms();
    void removeByUID(int32_t uid);
    void removeEffectsTargetingUID(int32_t uid);
    void removeEffectsOfKind(int32_t kind);
    void removeTransformsOfClass(int32_t classType);
    // Given a node this changes nothing; given none, every tree object (of the kind unless 0) goes.
    void removeAllFromTree(enTransform* node, int32_t kind);
    enTransform* getTransformByUID(int32_t uid);
    bool isAnyOtherBusy(int32_t classType);
    void collectTransformsOfClass(std::vector<enTransform*>& out, int32_t classType);
    void collectEffectsOfKind(std::vector<enTransform*>& out, int32_t kind);
    void pickByRay(enTransform** out, const plat::gfx::Vec3& from, const plat::gfx::Vec3& to, int32_t classFilter,
                   bool exact);
    void pickSurface(enTransform* excluded, enTransform** out, const plat::gfx::Vec3& from,
                     const plat::gfx::Vec3& to, plat::gfx::Vec3* hit);
    void pickGround(enTransform* excluded, enTransform** out, const plat::gfx::Vec3& from,
                    const plat::gfx::Vec3& to, plat::gfx::Vec3* hit);
    void beginFrame();
    // The per-frame step: counters cleared, frame start (unless paused), loose nodes updated, the
    // tree updated and drawn, loose nodes drawn.
    void updateAndDraw(bool beginFrameFlag);
    void clear();

    enObjectTable& looseTable() { return *loose_; }
    enWorldPatch* root() const { return root_.get(); }

    enMap* map = nullptr;

private:
    std::unique_ptr<enWorldPatch> root_;
    std::unique_ptr<enObjectTable> loose_;
};
