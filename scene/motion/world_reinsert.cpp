/*
 * Keeps a node without an owner filed under the cell its box centre lies in, and leaves the world
 * untouched while the centre stays inside that cell's area.
 */
#include "scene/motion/world_reinsert.h"

#include "scene/effects/bounding_box.h"
#include "scene/transform.h"
#include "scene/world/world.h"
#include "scene/world/world_patch.h"

namespace gfx = plat::gfx;

void ReinsertIntoWorld(enWorld& world, enTransform& node) {
    if (node.getTransformOwner()) return;
    // The world's references may be the last: the node stays while it is filed again.
    node.AddRef();
    enWorldPatch* cell = node.worldCell;
    if (!cell) {
        world.removeLooseTransform(&node);
        world.addTransform(&node);
    } else {
        // Without a box the zero centre transforms to the node's own world position.
        gfx::Vec3 centre = node.localBox ? node.localBox->centre : gfx::Vec3{};
        centre = gfx::Vec3TransformCoord(centre, node.getWorldMatrix());
        if (!cell->areaBox || !cell->areaBox->containsXZ(centre)) {
            cell->remove(&node);
            world.addTransform(&node);
        }
    }
    node.Release();
}
