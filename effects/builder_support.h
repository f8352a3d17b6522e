#pragma once
// What the builders and the special kinds share: the resource manager they fetch assets from
// (the scene's: the engine's, or the one a test or tool set), typed fetches that refuse a resource
// of another class than asked (a template names any file a script wrote), a node's box point, and
// the fields of a scene command the special kinds read.
#include <cmath>
#include <cstdint>
#include <string>

#include "core/base/random.h"
#include "core/base/user_data/log.h"
#include "core/files/resource_manager.h"
#include "platform/gfx/gfx_math.h"
#include "scene/commands/scene_command.h"
#include "scene/effects/bounding_box.h"
#include "scene/terrain/terrain_links.h"
#include "scene/transform.h"

namespace effectsbank {

inline enResourceManager* Resources() {
    return TerrainResourceManager();
}

// The named resource as a T with one reference for the caller, or null (logged) when it cannot be
// had or is of another class.
template <typename T>
T* FetchAs(const std::string& name, int32_t loadFlags, const char* what) {
    enResourceManager* resources = Resources();
    if (!resources) {
        LogError("createEffect: no resource manager for %s [%s]", what, name.c_str());
        return nullptr;
    }
    enResource* loaded = nullptr;
    if (resources->getResource(name, &loaded, loadFlags, true) < 0 || !loaded) {
        LogError("createEffect: %s [%s] could not be loaded", what, name.c_str());
        return nullptr;
    }
    T* typed = dynamic_cast<T*>(loaded);
    if (!typed) {
        LogError("createEffect: [%s] is not a %s", name.c_str(), what);
        loaded->Release();
    }
    return typed;
}

// The point of a node's own box for a point code, measured from a world point; the origin for a
// node without a box.
inline plat::gfx::Vec3 BoxPoint(enTransform& node, int32_t code, const plat::gfx::Vec3& from) {
    plat::gfx::Vec3 point;
    if (node.localBox) node.localBox->getLocalPoint(&point, code, from);
    return point;
}

// A uniform random number in [0, 1] from the game's generator.
inline float Random01() {
    return static_cast<float>(XRand()) / static_cast<float>(kRandMax);
}

inline bool IsFinite(const plat::gfx::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// v normalised, or the fallback when v has no usable length (zero, or not a number).
inline plat::gfx::Vec3 NormalizeOr(const plat::gfx::Vec3& v, const plat::gfx::Vec3& fallback) {
    const float length = plat::gfx::Vec3Length(v);
    if (!std::isfinite(length) || length < 1e-6f) return fallback;
    return {v.x / length, v.y / length, v.z / length};
}

// A matrix with the three axis rows and a translation.
inline plat::gfx::Matrix AxesMatrix(const plat::gfx::Vec3& r0, const plat::gfx::Vec3& r1,
                                    const plat::gfx::Vec3& r2, const plat::gfx::Vec3& at) {
    plat::gfx::Matrix m = plat::gfx::MatrixIdentity();
    const plat::gfx::Vec3 rows[4] = {r0, r1, r2, at};
    for (int i = 0; i < 4; ++i) {
        m.m[i][0] = rows[i].x;
        m.m[i][1] = rows[i].y;
        m.m[i][2] = rows[i].z;
    }
    return m;
}

// The scene command's words the special kinds read under the names they give them. The record
// keeps them in these fields: the speed factor of a shot in the life word, the two firing angles
// (pitch, yaw) in the second position's x and y, and the flag word and the count in the number
// word.
inline float CommandSpeedFactor(const enSceneCommand& c) {
    return c.life;
}
inline float CommandPitch(const enSceneCommand& c) {
    return c.secondPosition.x;
}
inline float CommandYaw(const enSceneCommand& c) {
    return c.secondPosition.y;
}
inline int32_t CommandFlagWord(const enSceneCommand& c) {
    return c.number;
}
inline uint32_t CommandCount(const enSceneCommand& c) {
    return static_cast<uint32_t>(c.number);
}

}  // namespace effectsbank
