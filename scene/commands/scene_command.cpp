/*
 * Implements deep copying and resetting of command records. The copy constructor, operator= and
 * clearKeepingOwner all go through assign, so a new field must be added there or it is silently
 * lost.
 */
#include "scene/commands/scene_command.h"

void enSceneCommand::assign(const enSceneCommand& other) {
    if (this == &other) return;
    uid = other.uid;
    command = other.command;
    position = other.position;
    target = other.target;
    secondNode = other.secondNode;
    time = other.time;
    life = other.life;
    path = other.path;
    secondPoints = other.secondPoints;
    secondPosition = other.secondPosition;
    hitPoints = other.hitPoints;
    ownerLink = other.ownerLink;
    otherNode = other.otherNode;
    heldTarget = other.heldTarget;
    movementEndType = other.movementEndType;
    number = other.number;
    fireLink = other.fireLink;
    internalCommand = other.internalCommand;
    // A unique_ptr cannot be copied, so the block is duplicated; null stays null.
    parameters = other.parameters ? std::make_unique<enEffectParameters>(*other.parameters) : nullptr;
    name = other.name;
}

void enSceneCommand::clearKeepingOwner() {
    enTransform* owner = ownerLink;
    assign(enSceneCommand{});
    ownerLink = owner;
}

void enSceneCommand::setPath(const std::vector<plat::gfx::Vec3>& points) {
    path = points;
    // Three old second points are dropped for a path of four, but kept for another path of three.
    if (secondPoints.size() != path.size()) secondPoints.clear();
}
