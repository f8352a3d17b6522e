#pragma once
// What script instances need of the scene, which sits above the script layer: a scene node as a
// reference-counted object, whether it is dead, and the scene command it is playing. The scene
// registers its implementation at start-up; without one, nodes are never awaited and instances
// start with empty command fields.
#include <cstdint>

class RefCounted;
class enTransform;

// The fields an instance started for a node copies from the node's current scene command.
struct enScriptCommandContext {
    enTransform* target = nullptr;
    int32_t commandNumber = 0;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float secondPosition[3] = {0.0f, 0.0f, 0.0f};
    float life = 0.0f;
    int32_t maxLife = 0;
};

class enScriptSceneLink {
public:
    virtual ~enScriptSceneLink() = default;
    // The node as the reference-counted object it is (null for null).
    virtual RefCounted* nodeObject(enTransform* node) = 0;
    // The node's dead flag.
    virtual bool isNodeDead(RefCounted* node) = 0;
    // The node's current scene command; false when it has none.
    virtual bool readCommand(enTransform* node, enScriptCommandContext& out) = 0;
};

void SetScriptSceneLink(enScriptSceneLink* link);
enScriptSceneLink* GetScriptSceneLink();
