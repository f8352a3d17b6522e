#pragma once
// The scene's answers to the script instances: a node is the reference-counted object they await,
// its dead flag ends a wait for its death, and its current scene command is the context a command
// script starts with.
#include "script/presentation/scene_node_link.h"

class enSceneScriptLink : public enScriptSceneLink {
public:
    RefCounted* nodeObject(enTransform* node) override;
    bool isNodeDead(RefCounted* node) override;
    bool readCommand(enTransform* node, enScriptCommandContext& out) override;
};

// The link the scene registers at start-up.
enSceneScriptLink& SceneScriptLink();
