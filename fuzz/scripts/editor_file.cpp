// The terrain editor's decoration file lies in the user data folder, where anyone may have put
// anything, and is read back as a script of the engine's host. Each input is written as such a
// file and loaded as the script function editorLoadVegetation does, in the engine host (with a
// limit on instructions and memory) over a 3D view with a terrain map and an editor; the world it
// builds is updated for a few frames, released, and the host closed.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/base/user_data/user_folders.h"
#include "effects/effects_factory.h"
#include "fuzz/fuzz_scratch.h"
#include "fuzz/scripts/command_script_table.h"
#include "fuzz/scripts/fuzz_scene_view.h"
#include "platform/sys/files.h"
#include "scene/binding/scene_api_functions.h"
#include "scene/binding/terrain_editor.h"
#include "scene/commands/command_scripts.h"
#include "scene/commands/scene_script_link.h"
#include "scene/editor/editor.h"
#include "scene/links/effects_factory_link.h"
#include "script/host/lua_vm.h"
#include "script/host/packages/added_packages.h"

namespace {

constexpr const char* kFileName = "fuzz.lua";

// A user data folder of its own, with its editor folder.
struct EditorFolderScratch {
    EditorFolderScratch() {
        const std::string folder = fuzzsupport::MakeScratchFolder("editor");
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
        SetupUserFolders();
        if (plat::MakeDirectory(EditorFolder()) != 0) std::abort();
        path = EditorFilePath(kFileName);
        if (path.empty()) std::abort();
    }
    std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static EditorFolderScratch scratch;
    static enLuaVM host(true);
    static enEffectsFactory* factory = new enEffectsFactory();
    static const bool configured = [] {
        AddScriptPackage(OpenScenePackage);
        SetScriptSceneLink(&SceneScriptLink());
        host.setInstructionLimit(400000);
        host.setMemoryLimit(size_t(32) << 20);
        return true;
    }();
    (void)configured;
    if (!plat::WriteFileAtomically(scratch.path, data, size)) return 0;
    fuzzsupport::FuzzView view;
    view.editorInstance = std::make_unique<enEditor>();
    SetSceneView(&view);
    SetSceneEffectsFactory(factory);
    if (!host.start()) return 0;
    fuzzsupport::RestoreCommandScripts();
    gSceneCommandUIDCounter = 1;
    ScriptEditorLoadVegetation(kFileName);
    for (int frame = 0; frame < 3; ++frame) {
        std::vector<enTransform*> nodes = view.world;
        for (enTransform* n : nodes) n->AddRef();
        for (enTransform* n : nodes) {
            n->update(0.05f);
            n->Release();
        }
    }
    view.editorInstance.reset();
    view.clear();
    host.doString("collectgarbage('collect')");
    host.update();
    host.close();
    SetSceneView(nullptr);
    return 0;
}
