#pragma once
// What the decoration editor asks of the 3D view and the game around it, beyond the scene view
// (scene/links/scene_view.h: the world's add and remove, the terrain point under the mouse): the input
// state, the world's lookups and pick, the camera, the running game's hex grid and the terrain map,
// the script function createWorldEffect, the geometry builders of rivers and surfaces, and the
// editor's text line. The view implements it and registers it when it makes the editor; tests
// register a recording fake.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/gfx_math.h"

class enTransform;
class enKeyboard;
class enMouse;
class enMap;
class XHexGrid;

// The editor's one text line ("Polygons:%d"), an enString in the system font.
class enEditorText {
public:
    virtual ~enEditorText() = default;
    virtual void setText(const std::string& text) = 0;
    virtual float textWidth() = 0;
    virtual void setScreenPosition(float x, float y, float depth) = 0;
    virtual void draw() = 0;
};

class enEditorHost {
public:
    virtual ~enEditorHost() = default;

    // ---- Input: this frame's and the previous frame's states; null without a device.
    virtual const enKeyboard* keyboard() = 0;
    virtual const enMouse* mouse() = 0;

    // ---- The world --------------------------------------------------------------------------
    // Every object of that effect kind (no references taken).
    virtual void collectEffectsOfKind(std::vector<enTransform*>& out, int32_t kind) = 0;
    // Every object of the world's patch tree (collectEffectsOfUsage with usage 3 on the root;
    // loose objects are not included), in the tree's order; no references taken.
    virtual void collectPatchTreeEffects(std::vector<enTransform*>& out) = 0;
    // The nearest object along the segment (every class, not exact), or null.
    virtual enTransform* pickByRay(const plat::gfx::Vec3& from, const plat::gfx::Vec3& to) = 0;
    // Takes every object of the kind out of the world.
    virtual void removeEffectsOfKind(int32_t kind) = 0;
    // The engine camera's world position.
    virtual plat::gfx::Vec3 cameraPosition() = 0;

    // ---- The running game's hex grid and the terrain map; null when there is none.
    virtual const XHexGrid* hexGrid() = 0;
    virtual const enMap* terrainMap() = 0;

    // ---- Placement --------------------------------------------------------------------------
    // The script function createWorldEffect(kind, x, z): made by the bank, set on the terrain,
    // added to the world, which holds it; null when the kind makes nothing.
    virtual enTransform* createWorldEffect(int32_t kind, float x, float z) = 0;
    // A particle system is anchored, a dynamic geometry takes its position as its anchor: true
    // when the object was one of those; false leaves the editor to set it on the terrain.
    virtual bool anchorPlacedObject(enTransform* object) = 0;

    // ---- Geometry builders (a new geometry effect with the creator's reference, or null) -----
    // A river between two banks (kind 820), textured "river.txs".
    virtual enTransform* buildRiver(const std::vector<plat::gfx::Vec3>& left,
                                    const std::vector<plat::gfx::Vec3>& right, const char* texture) = 0;
    // A strip along one line: inner offset 0, width 0, the texture, laid on the terrain 1.0 above.
    virtual enTransform* buildSurface(const std::vector<plat::gfx::Vec3>& points, const char* texture) = 0;
    // The point lists a built surface (first) or river (left, right) was made from.
    virtual void geometryPointLists(enTransform* geometry, std::vector<plat::gfx::Vec3>* first,
                                    std::vector<plat::gfx::Vec3>* second) = 0;
    // Writes the geometry's mesh to the file (the mesh file writer); false when it could not.
    virtual bool writeGeometryMesh(enTransform* geometry, const std::string& path) = 0;

    // ---- The text line and the preview's step --------------------------------------------------
    // A new text object in "systemfont10.fnt", or null.
    virtual std::unique_ptr<enEditorText> createSystemText() = 0;
    // The timer's frame-step cap (the largest step per-frame updates take).
    virtual float frameStepCap() = 0;
};

void SetEditorHost(enEditorHost* host);
// Null while no view has registered one: the editor then does nothing.
enEditorHost* GetEditorHost();
