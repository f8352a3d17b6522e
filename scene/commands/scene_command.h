#pragma once
// enSceneCommand: a request to a node to play something (move along a path, fire, show a label,
// die), played by the command script of its number in the node's script set. Every record owns its
// path, second points, parameter block and name: copies are deep. The node pointers are plain;
// only the held target (commands 2 and 3) stands for a reference, which the node that ends the
// command releases; a copy takes no reference of its own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/gfx_math.h"
#include "scene/effect_parameters.h"

class enTransform;

struct enSceneCommand {
    // The command UID of a node whose last command finished.
    static constexpr int32_t kNoCommandUID = 0x7FFFFFFF;

    enSceneCommand() = default;
    enSceneCommand(const enSceneCommand& other) { assign(other); }
    enSceneCommand& operator=(const enSceneCommand& other) {
        assign(other);
        return *this;
    }
    ~enSceneCommand() = default;

    // This record becomes a deep copy of the source (its own arrays, block and name freed first).
    void assign(const enSceneCommand& other);
    // Every field back to zero with no arrays, block or name; the owner link is kept.
    void clearKeepingOwner();
    // The path and its count; the second points are dropped unless they match the new count.
    void setPath(const std::vector<plat::gfx::Vec3>& points);
    uint32_t pointCount() const { return static_cast<uint32_t>(path.size()); }

    int32_t uid = 0;
    int32_t command = 0;  // 0: no command
    plat::gfx::Vec3 position;
    enTransform* target = nullptr;
    enTransform* secondNode = nullptr;
    float time = 0.0f;
    float life = 0.0f;
    // The path of a movement; the second points are empty or as many as the path's.
    std::vector<plat::gfx::Vec3> path;
    std::vector<plat::gfx::Vec3> secondPoints;
    plat::gfx::Vec3 secondPosition;
    int32_t hitPoints = 0;
    enTransform* ownerLink = nullptr;
    enTransform* otherNode = nullptr;
    enTransform* heldTarget = nullptr;
    int32_t movementEndType = 0;
    int32_t number = 0;  // the value internal command 280 shows
    int32_t fireLink = 0;
    int32_t internalCommand = 0;
    std::unique_ptr<enEffectParameters> parameters;
    std::string name;
};
