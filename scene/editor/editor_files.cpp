// The editor's files: the decoration script (save) and the lights script (the lights key), both in
// the editor folder of the user data folder, written through a temporary file renamed into place.
#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "core/base/user_data/log.h"
#include "core/base/user_data/user_folders.h"
#include "platform/sys/files.h"
#include "scene/editor/editor.h"
#include "scene/editor/editor_host.h"
#include "scene/effects/fog/fog_effect.h"
#include "scene/transform.h"

namespace gfx = plat::gfx;

namespace {

// The longest file name the editor accepts.
constexpr size_t kMaxEditorFileName = 128;

// Appends one printf-formatted line (formats here are the editor's own constants).
void AppendEditorLine(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// vsnprintf returns the length the text would need, even past the buffer, so the count is capped:
// a result of 300 appends the 255 characters that fit. A negative result appends nothing.
void AppendEditorLine(std::string& out, const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n > 0) out.append(line, std::min(static_cast<size_t>(n), sizeof line - 1));
}

void AppendPointLines(std::string& out, const char* list, const std::vector<gfx::Vec3>& points) {
    for (const gfx::Vec3& p : points) {
        out += list;
        AppendEditorLine(out, ":addPoint(%f,%f,%f)\n", p.x, p.y, p.z);
    }
}

bool WriteEditorFile(const std::string& path, const std::string& text) {
    // With an empty user data folder EditorFolder would give a path at the root, so that is tested
    // before a folder is made.
    if (gUserDataDir.empty() || plat::MakeDirectory(EditorFolder()) != 0) {
        LogError("Editor: cannot make the folder %s", EditorFolder().c_str());
        return false;
    }
    if (!plat::WriteFileAtomically(path, text.data(), text.size())) {
        LogError("Editor: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::string EditorFolder() {
    return gUserDataDir + "/" + enEditor::kFolder;
}

std::string EditorFilePath(const std::string& fileName) {
    // Without a user data folder there is no editor folder to write into.
    if (gUserDataDir.empty()) return {};
    if (fileName.empty() || fileName.size() > kMaxEditorFileName) return {};
    // With no leading dot and no separator let through, the name cannot point outside the editor
    // folder: "hills-1.lua" passes, while "../a.lua" and "maps/a.lua" give an empty path.
    if (fileName == "." || fileName == ".." || fileName.front() == '.') return {};
    for (char c : fileName) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-' || c == '.';
        if (!plain) return {};
    }
    return EditorFolder() + "/" + fileName;
}

// Shares save's name check and folder, so a name that save accepts leads back to the same file.
std::string enEditor::loadScriptPath(const std::string& fileName) {
    return EditorFilePath(fileName);
}

// Checks the name first, then holds the collected objects while it turns them into script lines,
// and writes the whole text at the end. An object that matches none of the tests leaves no line.
bool enEditor::save(const std::string& fileName) {
    const std::string path = EditorFilePath(fileName);
    if (path.empty()) {
        LogError("editorSaveVegetation: '%s' is not a plain file name; nothing saved", fileName.c_str());
        return false;
    }
    enEditorHost* host = GetEditorHost();
    std::vector<enTransform*> objects;
    // Without a host the list stays empty, so the loop can use host unchecked; the file is then
    // written with no lines.
    if (host) host->collectPatchTreeEffects(objects);
    for (enTransform* o : objects) o->AddRef();

    std::string out;
    for (enTransform* o : objects) {
        const gfx::Vec3 at = o->getWorldPosition();
        const int32_t kind = o->getEffectType();
        if (isPlacedKind(kind)) {
            // No height is saved, since createWorldEffect sets the object on the terrain again.
            AppendEditorLine(out, "createWorldEffect(%d,%f,%f)\n", kind, at.x, at.z);
        } else if (kind == kSurfaceKind) {
            std::vector<gfx::Vec3> points;
            host->geometryPointLists(o, &points, nullptr);
            out += "list = enPointsList:new()\n";
            AppendPointLines(out, "list", points);
            out += "createSurf(list)\n";
            out += "list:delete()\n";
        }
        if (kind == kRiverKind) {
            std::vector<gfx::Vec3> left, right;
            // The host fills left first and right second, and createRiver takes them in that
            // order, although the script builds the right list first.
            host->geometryPointLists(o, &left, &right);
            out += "--river\n";
            out += "listRight = enPointsList:new()\n";
            AppendPointLines(out, "listRight", right);
            out += "listLeft = enPointsList:new()\n";
            AppendPointLines(out, "listLeft", left);
            out += "createRiver(listLeft,listRight)\n";
            out += "listRight:delete()\n";
            out += "listLeft:delete()\n";
            // One mesh file: a second river overwrites the first.
            if (plat::MakeDirectory(EditorFolder()) == 0)
                host->writeGeometryMesh(o, EditorFolder() + "/" + kRiverMeshFile);
        }
        // Fog is told by its class and not by its effect kind, so this test runs beside the ones
        // above.
        if (o->typeCode == kClassFog) {
            if (auto* fog = dynamic_cast<engine::enFogEffect*>(o))
                AppendEditorLine(out, "createWorldEffect_fog(%.2f,%.2f,%.2f)\n",
                                 fog->parameters.startingPosVariance.x, at.x, at.z);
        }
    }
    for (enTransform* o : objects) o->Release();
    return WriteEditorFile(path, out);
}

// Does the work twice in step: the lights are created in the world now, and the script text
// repeats the same calls for a later run.
std::string enEditor::placeLights() {
    enEditorHost* host = GetEditorHost();
    if (!host) return {};
    const std::vector<gfx::Vec3> points = resampleMarkers(leftMarkers, lightsDistance);
    // The earlier row stays in the world; the editor lets go of it.
    for (enTransform* light : lights) light->Release();
    lights.clear();

    float t = 0.0f;
    std::string out;
    out += "local current_light = nil\n";
    out += "local system_pause = 0.0\n";
    AppendEditorLine(out, "local light_pause = %f\n", lightsTimeShift);
    AppendEditorLine(out, "local light_type = %i\n", lightsType);
    out += "local light_height = 5\n";
    out += "local wPos = nil\n";
    for (const gfx::Vec3& p : points) {
        if (enTransform* light = host->createWorldEffect(lightsType, p.x, p.z)) {
            // The world holds the light; the list adds a reference of its own.
            light->AddRef();
            lights.push_back(light);
            // Each light gets a time one shift later than the one before: a shift of 0.5 gives 0,
            // 0.5, 1.0. The script counts the same times in system_pause.
            light->setInterpolatorsLifeTime(t);
            gfx::Vec3 raised = light->getWorldPosition();
            // Matches light_height in the script text; change both together.
            raised.y += 5.0f;
            light->setLocalPositionVector(raised);
        }
        // Advances even when no light was made, as the script's counter does.
        t += lightsTimeShift;
        AppendEditorLine(out, "current_light = createWorldEffect(light_type,%f,%f)\n", p.x, p.z);
        out += "wPos = current_light:getWorldPosition()\n";
        out += "current_light:setLocalPosition(wPos.x,wPos.y + light_height,wPos.z)\n";
        out += "current_light:changeInterpolatorsLifeTime(system_pause)\n";
        out += "system_pause = system_pause + light_pause\n";
    }

    // "lights0.lua", else the first free number after it.
    std::string path;
    // Names already taken are skipped, so an earlier row's script is kept: with lights0.lua and
    // lights1.lua present the result is lights2.lua.
    for (int32_t n = 0; n < 100000 && !gUserDataDir.empty(); ++n) {
        const std::string candidate = EditorFolder() + "/lights" + std::to_string(n) + ".lua";
        if (!plat::FileExists(candidate)) {
            path = candidate;
            break;
        }
    }
    if (path.empty() || !WriteEditorFile(path, out)) path.clear();
    // The markers go even when the file could not be written.
    clearRiverMarkers();
    return path;
}
