/*
 * Routes scene nodes between a quadtree of patches and a loose table, and drives both once per
 * frame. Adding tries the tree first and falls back to the loose table when there is no tree or no
 * cell accepts the node; removals and most queries look in both. A frame compacts the tables and
 * clears the update flags, then updates loose nodes, updates and draws the tree, and draws loose
 * effects last. The tree exists only after setMap() has accepted a map, so each use of it is
 * guarded.
 */
#include "scene/world/world.h"

#include "core/base/engine_time.h"
#include "core/base/user_data/log.h"
#include "core/engine/engine.h"
#include "core/engine/frame_timer.h"
#include "core/render/profiler.h"
#include "scene/effect.h"
#include "scene/terrain/map.h"
#include "scene/terrain/terrain_links.h"
#include "scene/transform.h"

namespace gfx = plat::gfx;

namespace {
enWorldStepSource gWorldStepSource = nullptr;
enWorldPauseSource gWorldPauseSource = nullptr;
}  // namespace

void SetWorldFrameSources(enWorldStepSource step, enWorldPauseSource paused) {
    gWorldStepSource = step;
    gWorldPauseSource = paused;
}

// Takes the smaller of the last frame's time and the scaled smoothed time. With a last frame of
// 0.05, gFrameTime 0.02 and scale 1 the step is 0.02, so one long frame does not make the scene
// jump. Without timer history gFrameTime stands in for the last frame, and a scale of 0 gives a
// step of 0.
float WorldFrameStep() {
    if (gWorldStepSource) return gWorldStepSource();
    float last = gFrameTime;
    if (gEngine && gEngine->timer && !gEngine->timer->history.empty()) last = gEngine->timer->history.front();
    const float cap = gFrameTime * gTimeScale;
    return last < cap ? last : cap;
}

bool WorldTimerPaused() {
    if (gWorldPauseSource) return gWorldPauseSource();
    return gEngine && gEngine->isTimerPaused();
}

enWorld::enWorld() : loose_(std::make_unique<enObjectTable>()) {}

enWorld::~enWorld() {
    clear();
    // The map may have been given to another world since, so its back pointer is cleared only
    // while it still names this one.
    if (map && map->world == this) map->world = nullptr;
}

bool enWorld::setMap(enMap* newMap) {
    // The old tree is stopped and destroyed while the old map is still linked, before any early
    // return below. A null map therefore leaves a world with no tree, where new nodes go to the
    // loose table.
    if (root_) {
        root_->stopAll();
        root_.reset();
    }
    if (map && map->world == this) map->world = nullptr;
    map = newMap;
    if (!map) return false;
    // The link is made before the grid is checked, so a map with a refused grid is still attached
    // to this world.
    map->world = this;
    if (!IsPatchGridSide(map->patchColumns, map->patchRows)) {
        LogError("World: patch grid %d x %d refused (square with a power-of-two side)", map->patchColumns,
                 map->patchRows);
        return false;
    }
    root_ = std::make_unique<enWorldPatch>();
    root_->subdivide(map, nullptr, 0, 0, map->patchColumns, map->patchRows);
    return true;
}

// There is no check for a node already present: adding it twice files it twice with two
// references. removeTransform() takes out every such entry.
void enWorld::addTransform(enTransform* node) {
    if (!node) return;
    if (!root_ || !root_->insert(node)) loose_->add(node);
}

void enWorld::addLooseTransform(enTransform* node) {
    if (node) loose_->add(node);
}

void enWorld::addEffect(enTransform* node) {
    if (!node) return;
    if (!root_ || !root_->insertEffect(node)) loose_->add(node);
}

void enWorld::removeTransform(enTransform* node) {
    if (root_) root_->remove(node);
    removeLooseTransform(node);
}

void enWorld::removeLooseTransform(enTransform* node) {
    if (node) loose_->removeNode(node);
}

void enWorld::releaseLooseTransforms() {
    for (int32_t i = loose_->count() - 1; i >= 0; --i) loose_->removeAt(i);
}

void enWorld::removeByUID(int32_t uid) {
    for (int32_t i = loose_->count() - 1; i >= 0; --i) {
        if (!loose_->isHole(i) && loose_->at(i)->uid == uid) loose_->removeAt(i);
    }
    if (root_) root_->removeByUID(uid);
}

// The target is looked up by UID in the tree, so this has to run while the target is still filed
// there. Loose nodes are neither searched for the target nor removed.
void enWorld::removeEffectsTargetingUID(int32_t uid) {
    if (!root_) return;
    if (enTransform* node = root_->findByUID(uid)) root_->removeTargeting(node);
}

void enWorld::removeEffectsOfKind(int32_t kind) {
    if (root_) root_->removeEffectsOfKind(kind);
    for (int32_t i = loose_->count() - 1; i >= 0; --i) {
        if (!loose_->isHole(i) && loose_->at(i)->getEffectType() == kind) loose_->removeAt(i);
    }
}

void enWorld::removeTransformsOfClass(int32_t classType) {
    std::vector<enTransform*> list;
    collectTransformsOfClass(list, classType);
    for (enTransform* node : list) {
        // Keeps the node alive while removeTransform() goes through the tree and then the loose
        // table, since the world may hold the last reference.
        node->AddRef();
        removeTransform(node);
        node->Release();
    }
}

void enWorld::removeAllFromTree(enTransform* node, int32_t kind) {
    if (root_) root_->removeAll(node, kind);
}

// The tree is searched first, so it wins if a UID occurs in both places. Each node is asked
// through its own findByUID() instead of having its uid compared directly.
enTransform* enWorld::getTransformByUID(int32_t uid) {
    if (root_) {
        if (enTransform* found = root_->findByUID(uid)) return found;
    }
    for (int32_t i = loose_->count() - 1; i >= 0; --i) {
        if (loose_->isHole(i)) continue;
        if (enTransform* found = loose_->at(i)->findByUID(uid)) return found;
    }
    return nullptr;
}

bool enWorld::isAnyOtherBusy(int32_t classType) {
    if (root_ && root_->isAnyOtherBusy(classType)) return true;
    for (int32_t i = loose_->count() - 1; i >= 0; --i) {
        if (loose_->isHole(i)) continue;
        enTransform* node = loose_->at(i);
        if (node->typeCode != classType && node->isBusy()) return true;
    }
    return false;
}

void enWorld::collectTransformsOfClass(std::vector<enTransform*>& out, int32_t classType) {
    if (root_) root_->collectTransformsOfClass(out, classType);
    for (int32_t i = loose_->count() - 1; i >= 0; --i) {
        if (!loose_->isHole(i) && loose_->at(i)->typeCode == classType) out.push_back(loose_->at(i));
    }
}

void enWorld::collectEffectsOfKind(std::vector<enTransform*>& out, int32_t kind) {
    if (root_) root_->collectEffectsOfKind(out, kind);
    for (int32_t i = loose_->count() - 1; i >= 0; --i) {
        if (!loose_->isHole(i) && loose_->at(i)->getEffectType() == kind) out.push_back(loose_->at(i));
    }
}

void enWorld::pickByRay(enTransform** out, const gfx::Vec3& from, const gfx::Vec3& to, int32_t classFilter,
                        bool exact) {
    *out = nullptr;
    if (root_) root_->pickByRay(out, from, to, classFilter, exact);
}

// Unlike pickByRay(), this does not clear *out: a node already there sets the distance to beat.
// Callers wanting a fresh pick must set it to null first, and it also stays as it was when there
// is no tree.
void enWorld::pickSurface(enTransform* excluded, enTransform** out, const gfx::Vec3& from, const gfx::Vec3& to,
                          gfx::Vec3* hit) {
    if (root_) root_->pickSurface(excluded, out, from, to, hit);
}

void enWorld::pickGround(enTransform* excluded, enTransform** out, const gfx::Vec3& from, const gfx::Vec3& to,
                         gfx::Vec3* hit) {
    if (root_) root_->pickGround(excluded, out, from, to, hit);
}

void enWorld::beginFrame() {
    loose_->compact();
    loose_->clearUpdateFlags();
    if (root_) root_->beginFrame();
}

void enWorld::updateAndDraw(bool beginFrameFlag) {
    enProfilerScope profile("enWorld::updateAndDraw");
    for (int32_t& counter : gDrawCounters) counter = 0;
    // While the timer is paused the flags from the last frame stay set, so tree nodes already
    // updated are not updated again. The loose loop below does not look at the flags.
    if (beginFrameFlag && !WorldTimerPaused()) beginFrame();
    const float dt = WorldFrameStep();
    for (int32_t i = loose_->count() - 1; i >= 0; --i) {
        // An update may remove nodes or shrink the table, so the index is checked again on each
        // turn. The reference taken below lets a node remove itself during its own update.
        if (i >= loose_->count() || loose_->isHole(i)) continue;
        enTransform* node = loose_->at(i);
        node->AddRef();
        node->update(dt);
        node->Release();
    }
    if (root_) {
        root_->update(dt, true);
        root_->draw();
    }
    for (int32_t i = loose_->count() - 1; i >= 0; --i) {
        if (i >= loose_->count() || loose_->isHole(i)) continue;
        if (enEffect* effect = loose_->at(i)->asEffect()) effect->draw();
    }
}

void enWorld::clear() {
    releaseLooseTransforms();
    if (loose_) loose_->stopAll();
    if (root_) {
        root_->stopAll();
        root_.reset();
    }
}
