/*
 * Turns keyboard and mouse input into changes of the world's decoration, leaving the actual work
 * to the host, the scene view and the effects factory. registerEffect fills the palette, update
 * selects the current entry and runs the other steps, and drawPreview shows that entry. Left
 * clicks can add markers to the two bank lists, which the river, surface and light steps consume.
 * Palette, lights and marker lists hold raw pointers that each stand for one reference, so
 * whatever takes a pointer out must release it.
 */
#include "scene/editor/editor.h"

#include <algorithm>
#include <cmath>

#include "core/base/engine_time.h"
#include "core/base/user_data/log.h"
#include "core/engine/input.h"
#include "core/gfx/buffers/index_buffer.h"
#include "scene/editor/editor_host.h"
#include "scene/editor/resample_polyline.h"
#include "scene/editor/vegetation_generator.h"
#include "scene/effect.h"
#include "scene/effect_parameters.h"
#include "scene/links/effects_factory_link.h"
#include "scene/links/scene_view.h"
#include "scene/links/terrain_alignment.h"
#include "scene/links/view_camera.h"
#include "scene/transform.h"

namespace gfx = plat::gfx;

namespace {

// Scan codes the editor reads.
constexpr uint8_t kKeyLeftShift = 0x2A;
constexpr uint8_t kKeyComma = 0x33;
constexpr uint8_t kKeyPeriod = 0x34;
constexpr uint8_t kKeyR = 0x13;
constexpr uint8_t kKeyX = 0x2D;
constexpr uint8_t kKeyC = 0x2E;
constexpr uint8_t kKeyBackspace = 0x0E;
constexpr float kSurfaceStep = 10.0f;
constexpr float kPlacedFirstStep = 0.0001f;

// The swap empties the list before the first Release, so code reached through a release finds no
// pointer that is about to go.
void ReleaseAll(std::vector<enTransform*>& list) {
    std::vector<enTransform*> held;
    held.swap(list);
    for (enTransform* node : held) node->Release();
}

// Takes out the first match only and releases the one reference that entry held; a node not in the
// list keeps its count.
void DropFrom(std::vector<enTransform*>& list, enTransform* node) {
    const auto it = std::find(list.begin(), list.end(), node);
    if (it == list.end()) return;
    list.erase(it);
    node->Release();
}

}  // namespace

// The host must be registered before the editor is made; otherwise text stays null and drawPreview
// leaves out the polygon line.
enEditor::enEditor() {
    if (enEditorHost* host = GetEditorHost()) text = host->createSystemText();
}

enEditor::~enEditor() {
    releasePalette();
    ReleaseAll(lights);
    ReleaseAll(leftMarkers);
    ReleaseAll(rightMarkers);
}

void enEditor::releasePalette() {
    for (PaletteEntry& entry : palette) entry.preview->Release();
    palette.clear();
    current = -1;
    text.reset();
}

bool enEditor::isPlacedKind(int32_t kind) const {
    return std::any_of(palette.begin(), palette.end(),
                       [kind](const PaletteEntry& e) { return e.placedKind == kind; });
}

void enEditor::forgetMarker(enTransform* object) {
    DropFrom(leftMarkers, object);
    DropFrom(rightMarkers, object);
}

void enEditor::registerEffect(int32_t placedKind, int32_t previewKind) {
    enSceneEffectsFactory* factory = GetSceneEffectsFactory();
    if (!factory) return;
    enTransform* preview = factory->createEffect(previewKind, nullptr, nullptr);
    if (!preview) return;
    preview->setLocalPosition(0, -25, 50);
    preview->setIgnoreCamera(1);
    // Particle systems are small by nature; models are shown at a tenth of their size.
    const float scale = factory->getTemplateClassType(previewKind) == 3 ? 2.0f : 0.1f;
    preview->item.scale[0] = preview->item.scale[1] = preview->item.scale[2] = scale;
    // The entry takes over the creator's reference, which releasePalette gives back.
    palette.push_back({preview, placedKind});
    enEffectParameters block;
    block.setSpeed(1.0f);
    // The editor keeps no pointer to the child, so the creator's reference goes at once.
    if (enTransform* child = factory->createEffect(kPreviewChildKind, preview, &block)) child->Release();
    // Each registration selects the first entry again, not the new one.
    current = 0;
}

void enEditor::update() {
    enEditorHost* host = GetEditorHost();
    if (!host) return;
    const enKeyboard* keys = host->keyboard();
    const enMouse* mouse = host->mouse();
    if (keys && keys->isDown(kKeyLeftShift)) {
        const struct {
            uint8_t key;
            int32_t set;
        } sets[] = {{0x03, 2}, {0x04, 3}, {0x05, 4}};
        for (const auto& s : sets) {
            if (!keys->isPressed(s.key)) continue;
            // Clearing comes before planting, so a new set replaces the old one instead of mixing
            // with it.
            clearVegetation();
            generateVegetation(s.set);
        }
    }
    const auto count = static_cast<int32_t>(palette.size());
    // The count test keeps the modulo from dividing by zero. Adding count keeps the step back from
    // going negative: with 3 entries, 0 goes to (0 - 1 + 3) % 3 = 2.
    if (keys && count > 0) {
        if (keys->isPressed(kKeyComma)) current = (current + 1) % count;
        if (keys->isPressed(kKeyPeriod)) current = (current - 1 + count) % count;
    }
    if (mouse && mouse->isPressed(kMouseLeft)) leftClick();
    if (mouse && mouse->isPressed(kMouseRight)) deletePicked();
    // The mouse steps come before this return, so they work without a keyboard.
    if (!keys) return;
    if (keys->isPressed(kKeyR)) buildRiver();
    if (keys->isPressed(kKeyX)) buildSurface();
    if (keys->isPressed(kKeyC)) placeLights();
    if (keys->isPressed(kKeyBackspace)) removeLights();
}

void enEditor::leftClick() {
    enEditorHost* host = GetEditorHost();
    enSceneView* view = GetSceneView();
    enSceneEffectsFactory* factory = GetSceneEffectsFactory();
    if (!host || !view || !factory || current < 0 || current >= static_cast<int32_t>(palette.size())) return;
    const int32_t kind = palette[current].placedKind;
    const gfx::Vec3 picked = view->pickedTerrainPoint();
    if (kind == kSingleObjectKind) {
        std::vector<enTransform*> existing;
        host->collectEffectsOfKind(existing, kSingleObjectKind);
        // A further click with this kind moves the object already there and creates nothing.
        if (!existing.empty()) {
            existing.front()->setLocalPositionVector(picked);
            return;
        }
    }
    const enEffectParameters zero;
    enTransform* object = factory->createEffect(kind, nullptr, &zero);
    if (!object) return;
    view->addTransform(object);
    if (kind != kUnplacedKind) {
        object->setLocalPositionVector(picked);
        if (!host->anchorPlacedObject(object)) {
            const gfx::Vec3 lookAt{1, 0, 0};
            AlignToTerrain(*object, &lookAt);
        }
        object->update(kPlacedFirstStep);
        // The object joined the world before it had its position, so it is put in again after the
        // move and the tiny first update.
        object->reinsertIntoWorld();
        if (kind == kLeftMarkerKind || kind == kRightMarkerKind) {
            // The marker list needs a reference of its own, since the creator's is released below.
            object->AddRef();
            (kind == kLeftMarkerKind ? leftMarkers : rightMarkers).push_back(object);
        }
    }
    object->Release();
}

void enEditor::deletePicked() {
    enEditorHost* host = GetEditorHost();
    enSceneView* view = GetSceneView();
    if (!host || !view) return;
    enTransform* object = host->pickByRay(host->cameraPosition(), view->pickedTerrainPoint());
    if (!object) return;
    const int32_t kind = object->getEffectType();
    // Only kinds the palette can place, and built surfaces, may be deleted; a click on another
    // kind changes nothing.
    if (!isPlacedKind(kind) && kind != kSurfaceKind) return;
    // forgetMarker and removeTransform may each drop a reference; this one keeps the object alive
    // until both are done.
    object->AddRef();
    forgetMarker(object);
    view->removeTransform(object);
    object->Release();
}

void enEditor::clearVegetation() {
    enEditorHost* host = GetEditorHost();
    enSceneView* view = GetSceneView();
    if (!host || !view) return;
    std::vector<enTransform*> objects;
    host->collectPatchTreeEffects(objects);
    // The host collects without taking references, so all objects are held before the first
    // removal and stay valid through the loop.
    for (enTransform* o : objects) o->AddRef();
    for (enTransform* o : objects) {
        // Goes by kind alone, so objects placed by hand are removed as well as scattered plants.
        if (!isPlacedKind(o->getEffectType())) continue;
        forgetMarker(o);
        view->removeTransform(o);
    }
    for (enTransform* o : objects) o->Release();
}

void enEditor::clearRiverMarkers() {
    ReleaseAll(leftMarkers);
    ReleaseAll(rightMarkers);
    if (enEditorHost* host = GetEditorHost()) {
        // The lists have let go by now; this takes the markers out of the world by kind, including
        // those the lists did not hold.
        host->removeEffectsOfKind(kLeftMarkerKind);
        host->removeEffectsOfKind(kRightMarkerKind);
    }
}

std::vector<gfx::Vec3> enEditor::resampleMarkers(const std::vector<enTransform*>& markers, float step) {
    std::vector<gfx::Vec3> positions;
    for (enTransform* m : markers) positions.push_back(m->getLocalPosition());
    return resamplePolyline(DoubledEnds(positions), step);
}

void enEditor::buildRiver() {
    enEditorHost* host = GetEditorHost();
    enSceneView* view = GetSceneView();
    // Each bank needs at least two markers and both the same number; otherwise nothing is built
    // and the markers stay.
    if (!host || !view || leftMarkers.size() != rightMarkers.size() || leftMarkers.size() < 2) return;
    std::vector<gfx::Vec3> left, right;
    for (enTransform* m : leftMarkers) left.push_back(m->getLocalPosition());
    for (enTransform* m : rightMarkers) right.push_back(m->getLocalPosition());
    if (enTransform* river = host->buildRiver(SampleRiverBank(left), SampleRiverBank(right), "river.txs")) {
        view->addTransform(river);
        river->Release();
    }
    std::vector<enTransform*> markers;
    // The references move to a local list, so both member lists are empty before the world lets go
    // of the first marker.
    markers.swap(leftMarkers);
    markers.insert(markers.end(), rightMarkers.begin(), rightMarkers.end());
    rightMarkers.clear();
    for (enTransform* m : markers) {
        view->removeTransform(m);
        m->Release();
    }
}

void enEditor::buildSurface() {
    enEditorHost* host = GetEditorHost();
    enSceneView* view = GetSceneView();
    if (!host || !view) return;
    const std::vector<gfx::Vec3> points = resampleMarkers(leftMarkers, kSurfaceStep);
    // A single marker resamples to one point, which makes no strip; the markers are cleared all
    // the same.
    if (points.size() >= 2) {
        if (enTransform* surface = host->buildSurface(points, "surf.txs")) {
            if (enEffect* effect = surface->asEffect()) {
                effect->setMaterial(kSurfaceMaterial);
                // deletePicked and save look for surfaces by this kind.
                effect->effectKind = kSurfaceKind;
            }
            view->addTransform(surface);
            surface->Release();
        }
    }
    clearRiverMarkers();
}

void enEditor::removeLights() {
    enSceneView* view = GetSceneView();
    std::vector<enTransform*> held;
    held.swap(lights);
    for (enTransform* light : held) {
        // Without a view the lights stay in the world and just the editor's references go.
        if (view) view->removeTransform(light);
        light->Release();
    }
}

void enEditor::generateVegetation(int32_t set) {
    enEditorHost* host = GetEditorHost();
    if (!host) return;
    const XHexGrid* grid = host->hexGrid();
    const enMap* map = host->terrainMap();
    if (!grid || !map) return;
    PlantVegetation(ThrowVegetation(*grid, *map, set));
}

void enEditor::drawPreview() {
    if (current < 0 || current >= static_cast<int32_t>(palette.size())) return;
    enEditorHost* host = GetEditorHost();
    const float cap = host ? host->frameStepCap() : 0.2f;
    // A slow frame moves the preview by no more than the cap: a scaled frame time of 0.5 with a
    // cap of 0.2 gives 0.2.
    const float step = std::min(gTimeScale * gFrameTime, cap);
    enTransform* preview = palette[current].preview;
    // A preview that reports finished stays and keeps being drawn.
    preview->update(step);
    if (enEffect* effect = preview->asEffect()) effect->draw();
    // Three indices make one triangle, so 300 indices show as 100 polygons; a preview without an
    // index buffer gets no line.
    if (!preview->item.indexBuffer || !text) return;
    char line[32];
    std::snprintf(line, sizeof line, "Polygons:%d",
                  static_cast<int32_t>(preview->item.indexBuffer->getIndexCount() / 3));
    text->setText(line);
    enViewCamera& camera = MainSceneCamera();
    // Centred and rounded down to a whole number: a viewport 800 wide and a text of 101 give 349.
    const float x = std::floor((camera.viewportWidth() - text->textWidth()) / 2.0f);
    text->setScreenPosition(x, camera.viewportHeight() - 20.0f, 10.0f);
    text->draw();
}
