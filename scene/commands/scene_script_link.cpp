/*
 * Answers the script layer's questions about scene nodes straight from the node's own fields,
 * keeping no state.
 */
#include "scene/commands/scene_script_link.h"

#include <algorithm>

#include "scene/transform.h"

RefCounted* enSceneScriptLink::nodeObject(enTransform* node) {
    return node;
}

bool enSceneScriptLink::isNodeDead(RefCounted* object) {
    // Only nodes are awaited; anything else counts as gone.
    auto* node = dynamic_cast<enTransform*>(object);
    // An object that is null or no node counts as dead, so a wait on it ends instead of lasting
    // forever.
    return !node || node->deadFlag != 0;
}

bool enSceneScriptLink::readCommand(enTransform* node, enScriptCommandContext& out) {
    // out stays untouched here. A node without a command still succeeds, giving command number 0.
    if (!node) return false;
    const enSceneCommand& c = node->currentCommand;
    out.target = c.target;
    out.commandNumber = c.command;
    out.position[0] = c.position.x;
    out.position[1] = c.position.y;
    out.position[2] = c.position.z;
    out.secondPosition[0] = c.secondPosition.x;
    out.secondPosition[1] = c.secondPosition.y;
    out.secondPosition[2] = c.secondPosition.z;
    out.life = c.life;
    out.maxLife = c.hitPoints;
    return true;
}

enSceneScriptLink& SceneScriptLink() {
    static enSceneScriptLink link;
    return link;
}
