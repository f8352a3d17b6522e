#pragma once
// What the engine's script functions ask of the program around the scene: the 3D view's console,
// its world lookups, its editor, its camera and light, the pointer's test against the view and
// the engine's activity. The 3D view implements it and registers it; without one these functions
// find nothing and do nothing (each such case is a plain answer: nil, 0, false).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/gfx_math.h"

class enCamera;
class enTransform;

class enScriptEngineLink {
public:
    virtual ~enScriptEngineLink() = default;

    // consoleWrite: a line of the message console, when the view has one.
    virtual void consoleWrite(const std::string& text) {}
    // The node with that UID in the world (patch tree, loose table, all children), or null.
    virtual enTransform* getTransformByUID(int32_t uid) { return nullptr; }
    // Every node of the world of that effect kind (no references taken).
    virtual void collectEffectsOfKind(std::vector<enTransform*>& out, int32_t kind) {}
    // The engine's camera node, or null.
    virtual enCamera* camera() { return nullptr; }
    // The map's light into the engine's light (after a script changed it).
    virtual void applyMapLight() {}
    // Whether the point lies in the current camera's view box.
    virtual bool isPointVisible(const plat::gfx::Vec3& point) { return false; }
    // The engine timer paused, the camera shaking, or a node of the world other than a bone
    // running a scene command.
    virtual bool isAnimating() { return false; }
    // A one-shot sound of that kind playing or queued.
    virtual bool isSoundQueued(int32_t kind) { return false; }
    // The editor of the view: made when there is none; deleted.
    virtual void createEditor() {}
    virtual void destroyEditor() {}
    // The engine's statistics display.
    virtual void showStatistics(bool on) {}
};

void SetScriptEngineLink(enScriptEngineLink* link);
// Never null: without a registered link, one that answers nothing.
enScriptEngineLink& ScriptEngineLink();
