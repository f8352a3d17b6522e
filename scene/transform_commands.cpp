// Scene commands on a node: starting, queueing, finishing and stopping them, node scripts, and
// the internal commands that the simple command's script runs.
//
// Busy accounting: a node counts 1 for its own running script (command or node script) from the
// moment the script starts until it finishes or is stopped, and every owner up the chain counts
// it too. A queued command counts nothing until it starts.
#include <cstdio>

#include "core/base/engine_time.h"
#include "core/base/user_data/log.h"
#include "scene/commands/command_scripts.h"
#include "scene/commands/script_instance_retirement.h"
#include "scene/commands/text_target.h"
#include "scene/links/effects_factory_link.h"
#include "scene/links/scene_clock.h"
#include "scene/transform.h"
#include "script/host/instances/lua_script_instance.h"

int32_t gSceneCommandUIDCounter = 1;

namespace {

// Commands whose target is held by reference while they live.
bool HoldsTarget(int32_t command) {
    return command == 2 || command == 3;
}

void ReleaseHeldTarget(enSceneCommand& record) {
    if (!record.heldTarget) return;
    enTransform* target = record.heldTarget;
    record.heldTarget = nullptr;
    target->Release();
}

}  // namespace

int32_t enTransform::startCommand(enSceneCommand& record, bool restart, bool toFront) {
    const int32_t command = record.command;
    if (command == 0) return 1;
    const char* script = scriptForCommand(scriptSet, command);
    if (!script) {
        // A model hands each of its commands to its parts as well, and a part's set holds only
        // what a part plays on its own (its throw when the model explodes): a part without a
        // script for the model's move or re-placing is the normal case, not news to a reader.
        if (typeCode == kClassBone) {
            LogDebug("??trying to execute internal script on %d command = %d", getEffectType(), command);
        } else {
            LogNotice("??trying to execute internal script on %d command = %d", getEffectType(), command);
        }
        return 1;
    }
    if (!restart) {
        if (HoldsTarget(command) && record.target) {
            record.target->AddRef();
            record.heldTarget = record.target;
        }
        record.uid = gSceneCommandUIDCounter++;
    }
    if (commandScript) {
        if (toFront) {
            commandQueue.push_front(record);
        } else {
            commandQueue.push_back(record);
        }
        return 1;
    }
    if (&record != &currentCommand) currentCommand.assign(record);
    currentCommand.time = gEngineTime;
    currentCommand.ownerLink = this;
    startNodeScript(script);
    return 1;
}

void enTransform::startNodeScript(const char* name) {
    addBusy(1);
    commandScript = new enLuaScriptInstance(-1);
    commandScript->start(name, this);
}

void enTransform::retireCommandScript() {
    enLuaScriptInstance* script = commandScript;
    commandScript = nullptr;
    RetireSceneScript(script);
}

void enTransform::checkScript() {
    if (!commandScript) return;
    enLuaScriptInstance* script = commandScript;
    // The script may end this node's command, or drop the last reference to the node.
    AddRef();
    bool retired = false;
    const int32_t done = StepSceneScript(script, &retired);
    if (done == 1 && !retired && commandScript == script) finishCommand();
    Release();
}

void enTransform::finishCommand() {
    if (!commandScript) return;
    retireCommandScript();
    removeBusySingle(1);
    if (owner) owner->removeBusy(1);
    ReleaseHeldTarget(currentCommand);
    // Idle, unless a queued command or node script starts now (a command overwrites the record).
    currentCommand.command = 0;
    currentCommand.uid = enSceneCommand::kNoCommandUID;
    currentCommand.time = SceneRunningTime();
    startNextQueued();
}

void enTransform::startNextQueued() {
    // A queued record that cannot start (no script for its number) is dropped with its target
    // reference, and the next one is tried, so that the queue never stalls behind it.
    while (!commandScript && !commandQueue.empty()) {
        enSceneCommand next = std::move(commandQueue.front());
        commandQueue.pop_front();
        if (next.command == 0) {
            // A node script queued while a command ran.
            if (!next.name.empty()) startNodeScript(next.name.c_str());
            continue;
        }
        startCommand(next, true, false);
        if (!commandScript) ReleaseHeldTarget(next);
        // Once started, the held target belongs to the current command.
    }
}

void enTransform::terminateCommand() {
    if (!commandScript) return;
    finishCommand();
}

void enTransform::stopCommand() {
    currentCommand.command = 0;
    currentCommand.target = nullptr;
    ReleaseHeldTarget(currentCommand);
    const bool running = commandScript != nullptr;
    if (running) {
        removeBusySingle(1);
        if (owner) owner->removeBusy(1);
    }
    std::deque<enSceneCommand> queue;
    queue.swap(commandQueue);
    for (enSceneCommand& record : queue) ReleaseHeldTarget(record);
    if (running) retireCommandScript();
}

void enTransform::executeCommandRecord(const enSceneCommand& record) {
    AddRef();
    stopCommand();
    removeAllEffects();
    // The record may live in this node (its queue, its current command): copy it out first.
    enSceneCommand copy(record);
    enTransform* self = currentCommand.ownerLink;
    currentCommand.assign(copy);
    currentCommand.ownerLink = self;
    currentCommand.time = SceneRunningTime();
    startCommand(currentCommand, false, false);
    Release();
}

void enTransform::setCommandRecord(const enSceneCommand& record) {
    enTransform* self = currentCommand.ownerLink;
    currentCommand.assign(record);
    currentCommand.ownerLink = self;
}

void enTransform::resetCommandData() {
    // The held target stays: the running command's end gives that reference back.
    enTransform* held = currentCommand.heldTarget;
    currentCommand.clearKeepingOwner();
    currentCommand.heldTarget = held;
}

void enTransform::runScript(const char* name) {
    if (!name || !*name) return;
    if (commandScript) {
        enSceneCommand record;
        record.name = name;
        commandQueue.push_back(std::move(record));
        return;
    }
    startNodeScript(name);
}

enTransform* enTransform::executeInternalCommand() {
    return runInternalCommand(currentCommand.internalCommand, currentCommand.parameters.get());
}

enTransform* enTransform::runInternalCommand(int32_t command, const enEffectParameters* block) {
    const int32_t kind = block ? block->kind() : 0;
    switch (command) {
        case 30: {
            enTransform* child = findEffect(kind, 0);
            if (child) child->deadFlag = 1;
            return child;
        }
        case 38:
            // Only models keep hit points; every other class ignores them.
            setLifeParams(static_cast<float>(currentCommand.hitPoints), currentCommand.life);
            return nullptr;
        case 280: {
            int32_t counter = 0;
            enTransform* found = findEffectRecursive(kind, counter);
            if (auto* text = dynamic_cast<enTextTarget*>(found)) {
                char line[24];
                std::snprintf(line, sizeof(line), "$%d", currentCommand.number);
                text->setText(line);
            }
            return found;
        }
        default: {
            enSceneEffectsFactory* factory = GetSceneEffectsFactory();
            if (!factory) return nullptr;
            enTransform* effect = factory->createEffect(command, this, block);
            // The child list holds the effect; the creation reference is not kept.
            if (effect && effect->refCount > 1) {
                effect->Release();
            } else if (effect) {
                // Not appended anywhere: the node keeps it as a child.
                effect->setOwnerLink(this);
                children.push_back(effect);
            }
            return effect;
        }
    }
}
