/*
 * Passes calls from scripts on to the terrain map and the decoration editor. The map functions
 * forward to the map they are given and need it non-null, except that the final build prefers the
 * map returned by ScriptGetMap. The editor functions look the editor up through the scene view on
 * each call and drop the request when there is none, while making and deleting it go through the
 * script engine link.
 */
#include "scene/binding/terrain_editor.h"

#include <string>
#include <vector>

#include "core/base/user_data/log.h"
#include "platform/sys/files.h"
#include "scene/binding/engine_functions.h"
#include "scene/binding/script_engine_link.h"
#include "scene/editor/editor.h"
#include "scene/links/scene_view.h"
#include "scene/terrain/map.h"
#include "script/host/lua_vm.h"

namespace {

enEditor* ViewEditor() {
    enSceneView* view = GetSceneView();
    return view ? view->editor() : nullptr;
}

}  // namespace

void lua_setDimensions(enMap* self, int32_t gridWidth, int32_t gridHeight, int32_t hexColumns, int32_t hexRows,
                       float waterLevel) {
    self->setDimensions(gridWidth, gridHeight, hexColumns, hexRows, waterLevel);
}

void lua_setPatchCount(enMap* self, int32_t n) {
    self->setPatchCount(n);
}

void lua_loadPatch(enMap* self, const char* name, int32_t column, int32_t row) {
    // A null name from the script goes on as an empty string; the other loaders here do the same.
    self->loadPatch(name ? name : "", column, row);
}

void lua_loadHeightmap(enMap* self, const char* name) {
    self->loadHeightmap(name ? name : "");
}

void lua_loadEnvironment(enMap* self, const char* a, const char* b, const char* c, const char* d) {
    self->loadEnvironment(a ? a : "", b ? b : "", c ? c : "", d ? d : "");
}

void lua_finalizeLand(enMap* self) {
    // The given map is only the fallback for when ScriptGetMap has none to offer.
    enMap* own = ScriptGetMap();
    (own ? own : self)->finalizeLand();
}

void lua_setIsFullHexes(enMap* self, bool on) {
    self->setFullHexes(on ? 1 : 0);
}

void lua_setBackgroundColor(enMap* self, const D3DCOLORVALUE& colour) {
    self->setBackgroundColor(colour);
}

void lua_setWaterColor(enMap* self, const D3DCOLORVALUE& colour1, const D3DCOLORVALUE& colour2) {
    self->setWaterColor(colour1, colour2);
}

void lua_disableWater(enMap* self) {
    self->disableWater();
}

void ScriptCreateEditor() {
    // An existing editor is kept, so a repeated call does not ask the link for a second one.
    if (!ViewEditor()) ScriptEngineLink().createEditor();
}

void ScriptDestroyEditor() {
    ScriptEngineLink().destroyEditor();
}

void ScriptEditorRegisterEffect(int32_t kind, int32_t value) {
    // The script gives the kind first and the editor takes it second, so the two arguments change
    // places here.
    if (enEditor* editor = ViewEditor()) editor->registerEffect(value, kind);
}

void ScriptEditorClearVegetation() {
    if (enEditor* editor = ViewEditor()) editor->clearVegetation();
}

void ScriptEditorSaveVegetation(const char* name) {
    if (enEditor* editor = ViewEditor()) editor->save(name ? name : "");
}

void ScriptEditorLoadVegetation(const char* name) {
    // Checked before the file is touched: without an editor the script is neither read nor run.
    if (!ViewEditor()) return;
    // An empty path is the refusal of the name, and it has to be caught before anything is opened.
    const std::string path = enEditor::loadScriptPath(name ? name : "");
    if (path.empty()) {
        LogError("editorLoadVegetation: '%s' is not a plain file name", name ? name : "");
        return;
    }
    // Only a regular file of a decoration script's size: a FIFO or a device there must not hang
    // or fill the game.
    plat::ReadRefusal why = plat::ReadRefusal::kNone;
    // On failure the result is empty and the reason lands in why, which picks the log line below.
    const auto bytes = plat::ReadRegularFile(path, enEditor::kMaxScriptBytes, &why);
    if (!bytes) {
        if (why == plat::ReadRefusal::kMissing) {
            LogError("editorLoadVegetation: '%s' not found", name);
        } else {
            LogError("editorLoadVegetation: '%s' is %s", name, plat::ReadRefusalText(why));
        }
        return;
    }
    // The loaded bytes run as a script in the engine's own Lua VM, under the name the caller gave;
    // without a VM they are dropped.
    if (gEngineLuaVM) gEngineLuaVM->executeScript(name, bytes->data(), bytes->size());
}

void ScriptEditorSetLightsDistance(float distance) {
    if (enEditor* editor = ViewEditor()) editor->lightsDistance = distance;
}

void ScriptEditorSetLightsTimeShift(float shift) {
    if (enEditor* editor = ViewEditor()) editor->lightsTimeShift = shift;
}

void ScriptEditorSetLightsType(int32_t kind) {
    if (enEditor* editor = ViewEditor()) editor->lightsType = kind;
}
