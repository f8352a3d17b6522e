#pragma once
// What the engine's script functions ask of the program around the scene: the 3D view's console,
// its world lookups, its editor, its camera and light, the pointer's test against the view and
// the engine's activity. The 3D view implements it and registers it; every method is one the view
// must supply. Without a view the link is enNoScriptEngineLink, whose functions find nothing and
// do nothing (each such case is a plain answer: nil, 0, false).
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
    virtual void consoleWrite(const std::string& text) = 0;
    // The node with that UID in the world (patch tree, loose table, all children), or null.
    virtual enTransform* getTransformByUID(int32_t uid) = 0;
    // Every node of the world of that effect kind (no references taken).
    virtual void collectEffectsOfKind(std::vector<enTransform*>& out, int32_t kind) = 0;
    // The engine's camera node, or null.
    virtual enCamera* camera() = 0;
    // The map's light into the engine's light (after a script changed it).
    virtual void applyMapLight() = 0;
    // Whether the point lies in the current camera's view box.
    virtual bool isPointVisible(const plat::gfx::Vec3& point) = 0;
    // The engine timer paused, the camera shaking, or a node of the world other than a bone
    // running a scene command.
    virtual bool isAnimating() = 0;
    // A one-shot sound of that kind playing or queued.
    virtual bool isSoundQueued(int32_t kind) = 0;
    // The editor of the view: made when there is none; deleted.
    virtual void createEditor() = 0;
    virtual void destroyEditor() = 0;
    // The engine's statistics display.
    virtual void showStatistics(bool on) = 0;
};

// Without a 3D view (the menus, a run without a screen) there is no world, camera or console for
// the scripts: every lookup finds nothing and every change is dropped.
class enNoScriptEngineLink : public enScriptEngineLink {
public:
    void consoleWrite(const std::string&) override {}
    enTransform* getTransformByUID(int32_t) override { return nullptr; }
    void collectEffectsOfKind(std::vector<enTransform*>&, int32_t) override {}
    enCamera* camera() override { return nullptr; }
    void applyMapLight() override {}
    bool isPointVisible(const plat::gfx::Vec3&) override { return false; }
    bool isAnimating() override { return false; }
    bool isSoundQueued(int32_t) override { return false; }
    void createEditor() override {}
    void destroyEditor() override {}
    void showStatistics(bool) override {}
};

void SetScriptEngineLink(enScriptEngineLink* link);
// Never null: without a registered link, the null link.
enScriptEngineLink& ScriptEngineLink();
