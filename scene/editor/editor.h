#pragma once
// enEditor: the decoration editor with which a map maker dresses a loaded map: a palette of
// effects to place with the mouse, deletion of what the mouse points at, river bank markers from
// which rivers, surf surfaces and rows of lights are built, vegetation scattered over hills and
// mountains, and the whole decoration saved as a Lua script. There is at most one; the 3D view
// owns it, runs its update each frame before its own camera keys, and draws its preview.
//
// Files go to the editor folder of the user data folder ("editor"), and only plain file names are
// accepted there: the names come from scenario scripts.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/gfx_math.h"

class enTransform;
class enEditorText;

class enEditor {
public:
    // Effect kinds with a meaning of their own to the editor.
    static constexpr int32_t kSurfaceKind = 303;
    static constexpr int32_t kSingleObjectKind = 816;
    static constexpr int32_t kUnplacedKind = 817;
    static constexpr int32_t kLeftMarkerKind = 818;
    static constexpr int32_t kRightMarkerKind = 819;
    static constexpr int32_t kRiverKind = 820;
    static constexpr int32_t kPreviewChildKind = 217;
    static constexpr int32_t kSurfaceMaterial = 21;
    static constexpr const char* kRiverMeshFile = "river_edited.smd";
    static constexpr const char* kFolder = "editor";
    // The largest decoration script read back: a line of about 40 bytes for each of far more
    // objects than a map holds.
    static constexpr size_t kMaxScriptBytes = size_t(16) << 20;

    struct PaletteEntry {
        enTransform* preview = nullptr;  // counted
        int32_t placedKind = 0;
    };

    // Empty palette and light list; lights 20 apart, no time shift, kind 1286. Makes the text line.
    enEditor();
    // releasePalette, then the lights and the markers are let go.
    virtual ~enEditor();
    enEditor(const enEditor&) = delete;
    enEditor& operator=(const enEditor&) = delete;

    // Releases every preview and the text line.
    void releasePalette();
    // A preview of previewKind floating before the camera, placed as placedKind; the first entry
    // becomes the current one.
    void registerEffect(int32_t placedKind, int32_t previewKind);
    // The per-frame input handler.
    void update();
    // The current entry's preview, updated and drawn, with its polygon count line.
    void drawPreview();
    // Writes the placed objects, surfaces, rivers and fogs as a Lua script into the editor folder;
    // false (logged) for a name that is not a plain file name or a file that cannot be written.
    bool save(const std::string& fileName);
    // The file editorLoadVegetation runs: the saved script of that plain name in the editor folder
    // (where save wrote it); empty for a name save would refuse.
    static std::string loadScriptPath(const std::string& fileName);
    // Removes every object of a placed kind from the world's patch tree.
    void clearVegetation();
    void deletePicked();
    void clearRiverMarkers();
    std::vector<plat::gfx::Vec3> resampleMarkers(const std::vector<enTransform*>& markers, float step);
    void generateVegetation(int32_t set);

    // The steps of update, each on its own.
    void leftClick();
    void buildRiver();
    void buildSurface();
    // Places lights along the left bank and writes their script; the file's path, or empty.
    std::string placeLights();
    void removeLights();

    // ---- State ---------------------------------------------------------------------------------
    std::vector<PaletteEntry> palette;
    int32_t current = -1;              // index of the current entry, -1 for none
    std::vector<enTransform*> lights;  // counted
    float lightsDistance = 20.0f;
    float lightsTimeShift = 0.0f;
    int32_t lightsType = 1286;
    // The bank markers in placement order; each held with a reference of the list, so that a
    // marker the world lets go of cannot be left dangling here.
    std::vector<enTransform*> leftMarkers;
    std::vector<enTransform*> rightMarkers;
    std::unique_ptr<enEditorText> text;

private:
    bool isPlacedKind(int32_t kind) const;
    // Takes the object out of both marker lists (releasing their references).
    void forgetMarker(enTransform* object);
};

// The editor folder (the user data folder's "editor"), and the path of a plain file name in it;
// empty for a name with a folder part, a parent step, or characters outside letters, digits,
// '_', '-', '.', or for an empty or over-long name.
std::string EditorFolder();
std::string EditorFilePath(const std::string& fileName);
