/*
 * Connects the engine and script layers to the scene by storing hooks: the command script
 * initialiser, the scene link and the package opener, followed by the camera and node motion
 * installers.
 */
#include "scene/scene_install.h"

#include "core/engine/engine_slots.h"
#include "scene/binding/scene_api_functions.h"
#include "scene/camera/camera_slot.h"
#include "scene/camera/scripted_camera.h"
#include "scene/commands/command_scripts.h"
#include "scene/commands/scene_script_link.h"
#include "scene/motion/node_motion.h"
#include "script/host/packages/added_packages.h"

void InstallScene() {
    gEngineFactories.initCommandScripts = initCommandScripts;
    SetScriptSceneLink(&SceneScriptLink());
    AddScriptPackage(OpenScenePackage);
    InstallCameras();
    InstallScriptedCamera();
    InstallNodeMotion();
}
