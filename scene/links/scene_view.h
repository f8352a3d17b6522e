#pragma once
// The 3D view of the in-game screen as the scene sees it: the view owns the world partition, the
// terrain map, the light list and the decoration editor, and the scene's nodes reach them through
// it. The view sits above the scene and registers itself when it is made; without one a node is in
// no world, the terrain is flat at height 0 and there are no lights or editor.
#include "platform/gfx/gfx_math.h"

class enTransform;
class enEditor;
class enMap;

class enSceneView {
public:
    virtual ~enSceneView() = default;

    // The world partition; false when the view has no world yet (before the first map).
    virtual bool hasWorld() = 0;
    // Files the node in its cell (or the loose table); the world takes its own reference.
    virtual void addTransform(enTransform* node) = 0;
    // Takes the node out of the cell tree and the loose table, releasing the world's references.
    virtual void removeTransform(enTransform* node) = 0;
    // Takes the node out of the cell that holds it (the node's world cell), releasing that reference.
    virtual void removeFromCell(enTransform* node) = 0;
    // After an unowned node moved: the world files it in the cell it now belongs to.
    virtual void reinsertTransform(enTransform* node) = 0;

    // The terrain map: the surface height (ground or water) at a point; 0 without a map.
    virtual float surfaceHeight(float x, float z) = 0;

    // The light list: a new light joins it.
    virtual void addLight(enTransform* light) = 0;
    // A light that goes leaves it (every entry equal to it).
    virtual void removeLight(enTransform* light) {}
    // The terrain map (its sun light, its list of light maps), or null before the first map.
    virtual enMap* terrainMap() { return nullptr; }
    // The decoration editor, or null.
    virtual enEditor* editor() = 0;
    // The world point of the terrain under the mouse, refreshed every frame.
    virtual plat::gfx::Vec3 pickedTerrainPoint() = 0;
};

void SetSceneView(enSceneView* view);
// Null while no 3D view exists.
enSceneView* GetSceneView();
