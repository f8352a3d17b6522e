#pragma once
// XEventPlayback: turns the game events the in-game screen hands its 3D view into scene work.
// Each event finds the scene objects it names by UID in the view's world, places, removes or
// re-skins unit models, makes fire arrows and capital links, moves the camera, and above all
// fills one scene command and starts it on an object, whose command script (chosen by the
// object's script set) animates it. Playing returns at once; whoever must wait asks the world
// whether anything still animates.
//
// The view keeps no state for it but the copy of the last command started through the common
// path (the scene's last command). Main thread only.
#include <cstdint>

#include "platform/gfx/gfx_math.h"

class XViewHooks;
class enTransform;
struct XViewEvent;
struct XViewScene;
struct enSceneCommand;

// Event kinds the view plays.
namespace viewevent {
inline constexpr int32_t kMove = 1;
inline constexpr int32_t kSetup = 3;
inline constexpr int32_t kRemove = 4;
inline constexpr int32_t kCapitalColour = 9;
inline constexpr int32_t kRegionEntered = 13;
inline constexpr int32_t kLoad = 16;
inline constexpr int32_t kUnload = 17;
inline constexpr int32_t kReload = 21;
inline constexpr int32_t kSelect = 128;
inline constexpr int32_t kDeselect = 129;
inline constexpr int32_t kFire = 149;
inline constexpr int32_t kFireSecond = 150;
inline constexpr int32_t kUnitLabel = 183;
inline constexpr int32_t kCameraToObject = 184;
inline constexpr int32_t kMoneyMarker = 185;
inline constexpr int32_t kMarkerCleared = 186;
inline constexpr int32_t kMoneyLabel = 187;
}  // namespace viewevent

// Models a set-up event names by effect kind rather than by unit type.
inline constexpr int32_t kFireArrowModel = 106;
inline constexpr int32_t kCapitalLinkModel = 458;
inline constexpr int32_t kFirstCapitalFlagKind = 841;
inline constexpr int32_t kSecondCapitalFlagKind = 842;
// The shaded look of unit models: material 40 with these vertex and pixel programs.
inline constexpr int32_t kUnitShadingMaterial = 40;
inline constexpr int32_t kUnitShadingVertexProgram = 15;
inline constexpr int32_t kUnitShadingPixelProgram = 18;
// Above this (absolute) a set-up's altitude replaces the ground height.
inline constexpr float kSetupAltitudeThreshold = 0.1f;

class XEventPlayback {
public:
    // Null hooks: the defaults (globals).
    explicit XEventPlayback(XViewHooks* hooks = nullptr);

    // Plays one event; always 0. Needs a terrain and a world: without them nothing happens.
    int PlayEvent(XViewScene& scene, const XViewEvent& event);

private:
    // What the kind's step leaves for the common part: whether it goes on to copy and start the
    // command, and on which node.
    struct Outcome {
        bool goOn = true;
        enTransform* startOn = nullptr;
    };
    Outcome PlayKind(XViewScene& scene, const XViewEvent& event, enSceneCommand& command, enTransform* executor,
                     enTransform* target);
    Outcome PlaySetup(XViewScene& scene, const XViewEvent& event, enSceneCommand& command, enTransform* executor,
                      enTransform* target);
    // A model with an object id that is already in the world is placed again or revived.
    Outcome ReplaceModel(XViewScene& scene, const XViewEvent& event, enSceneCommand& command,
                         enTransform& model, enTransform* target, const plat::gfx::Vec3& at,
                         const plat::gfx::Vec3& facing, bool lifted);
    // A new unit or capital model, filed in the world.
    Outcome CreateModel(XViewScene& scene, const XViewEvent& event, enSceneCommand& command,
                        const plat::gfx::Vec3& at, const plat::gfx::Vec3& facing, bool lifted);
    void CreateArrow(XViewScene& scene, int32_t key);
    void CreateCapitalLink(XViewScene& scene, int32_t key);
    void LogEvent(XViewScene& scene, const XViewEvent& event, enTransform* executor, enTransform* target);

    XViewHooks* hooks_;
};

// The effect kind a set-up's model field names: a unit type's model kind for 0..99 (0 when the
// type has none), the value itself from 100 on.
int32_t SetupModelKind(int32_t model);
