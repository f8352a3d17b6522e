#pragma once
// enWorldPatch: one cell of the world's quadtree over the terrain's patch grid. A leaf covers one
// terrain patch (and draws it); every cell keeps four object tables, one per world layer, an area
// box around the terrain it covers (widened at the map's edges) and a content box that only grows,
// covering whatever was filed in it and below it. Updates, draws and picks skip a cell whose
// content box the camera (or the ray) misses, with its whole subtree.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/gfx_math.h"
#include "scene/world/object_table.h"

class enBoundingBox;
class enEffect;
class enMap;
class enTransform;

class enWorldPatch {
public:
    static constexpr int kLayers = 4;
    // Cells at the map's edges reach this far beyond it.
    static constexpr float kEdgeMargin = 150.0f;
    // The pick filter that takes every class.
    static constexpr int32_t kAnyClass = 24;

    enWorldPatch();
    // The tables stop and release what they hold; the children go first.
    virtual ~enWorldPatch();
    enWorldPatch(const enWorldPatch&) = delete;
    enWorldPatch& operator=(const enWorldPatch&) = delete;

    // Builds the cell over columns c0..c1-1 and rows r0..r1-1 of the map's patch grid. A span
    // that cannot be halved (a side of 1 against a longer one) is not split further: the cell
    // becomes a leaf without a terrain patch.
    void subdivide(enMap* map, enWorldPatch* parent, int32_t c0, int32_t r0, int32_t c1, int32_t r1);

    int32_t insert(enTransform* node);
    int32_t insertEffect(enTransform* node);
    void remove(enTransform* node);
    void removeByUID(int32_t uid);
    enTransform* findByUID(int32_t uid);
    void removeTargeting(enTransform* node);
    void removeEffectsOfKind(int32_t kind);
    // Given no node: every object (of the kind unless it is 0) is taken out and marked dead. Given
    // a node: nothing (callers pass the node itself and rely on that).
    void removeAll(enTransform* node, int32_t kind);
    bool isAnyOtherBusy(int32_t classType);
    void collectBusy(std::vector<enTransform*>& out);
    void collectTransformsOfClass(std::vector<enTransform*>& out, int32_t classType);
    void collectEffectsOfUsage(std::vector<enTransform*>& out, int32_t usage);
    void collectEffectsOfKind(std::vector<enTransform*>& out, int32_t kind);
    void stopAll();
    void beginFrame();
    void update(float dt, bool inView);
    void draw();
    void pickByRay(enTransform** out, const plat::gfx::Vec3& from, const plat::gfx::Vec3& to, int32_t classFilter,
                   bool exact);
    void pickSurface(enTransform* excluded, enTransform** out, const plat::gfx::Vec3& from,
                     const plat::gfx::Vec3& to, plat::gfx::Vec3* hit);
    void pickGround(enTransform* excluded, enTransform** out, const plat::gfx::Vec3& from,
                    const plat::gfx::Vec3& to, plat::gfx::Vec3* hit);
    // Grows every ancestor's content box by its child's, up to the root.
    void growAncestors();

    bool isLeaf() const { return !children[0]; }
    enObjectTable& table(int layer) { return tables[layer]; }

    enEffect* terrainPatch = nullptr;  // a leaf's, one reference
    enMap* map = nullptr;
    std::unique_ptr<enWorldPatch> children[4];
    enWorldPatch* parent = nullptr;
    enObjectTable tables[kLayers];
    enBoundingBox* areaBox;     // owned, world space
    enBoundingBox* contentBox;  // owned, world space

private:
    // Takes out the object of a slot: world cell cleared, slot emptied.
    void takeOut(enObjectTable& t, int32_t slot);
    // The segment picks; ground: non-solid objects stand in with their first solid child.
    void pickAlong(enTransform* excluded, enTransform** out, const plat::gfx::Vec3& from, const plat::gfx::Vec3& to,
                   plat::gfx::Vec3* hit, bool ground);
};
