/*
 * Lets a test drive the editor one frame at a time, without a window or a real world. The test
 * scripts the keys and buttons held, the host turns them into current and previous states, and the
 * editor's update then runs against that host. Effects made for the world land in the fake view,
 * while rays, texts, textures and mesh paths land in the host's lists for the test to compare. The
 * fixture points global hooks at its own members, so it must undo them before those members die.
 */
#pragma once
// Shared by the editor tests: a recording host (keyboard and mouse states the test scripts, the
// world of the fake view, builders that record their point lists, a text line that records what
// it shows) and a fixture that installs it with the editor folder in the test's folder.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/user_data/user_folders.h"
#include "core/engine/input.h"
#include "platform/sys/files.h"
#include "scene/editor/editor.h"
#include "scene/editor/editor_host.h"
#include "scene/links/terrain_alignment.h"
#include "scene/tests/scene_test_support.h"

namespace editortest {

namespace gfx = plat::gfx;
using scenetest::TestEffect;

class RecordingText : public enEditorText {
public:
    // The journal is borrowed from the host, so a text line must not outlive the host that made
    // it.
    explicit RecordingText(std::vector<std::string>* journal) : journal_(journal) {}
    void setText(const std::string& text) override { journal_->push_back("text " + text); }
    float textWidth() override { return 75.0f; }
    void setScreenPosition(float x, float y, float depth) override {
        // Coordinates are cut toward zero: (12.7, 40.2, 1) is logged as "at 12 40 1", so a test
        // cannot see fractions.
        journal_->push_back("at " + std::to_string(int(x)) + " " + std::to_string(int(y)) + " " +
                            std::to_string(int(depth)));
    }
    void draw() override { journal_->push_back("draw"); }

private:
    std::vector<std::string>* journal_;
};

class RecordingHost : public enEditorHost {
public:
    explicit RecordingHost(scenetest::FakeView& view, scenetest::FakeFactory& factory)
        : view_(view), factory_(factory) {}

    const enKeyboard* keyboard() override { return &keys; }
    const enMouse* mouse() override { return &buttons; }
    void collectEffectsOfKind(std::vector<enTransform*>& out, int32_t kind) override {
        for (enTransform* node : view_.world)
            if (node->getEffectType() == kind) out.push_back(node);
    }
    void collectPatchTreeEffects(std::vector<enTransform*>& out) override {
        out.insert(out.end(), view_.world.begin(), view_.world.end());
    }
    enTransform* pickByRay(const gfx::Vec3& from, const gfx::Vec3& to) override {
        // The ray is logged but not tested against the world: the answer is whatever the test put
        // in picked.
        rays.push_back({from, to});
        return picked;
    }
    void removeEffectsOfKind(int32_t kind) override {
        // Gathers the nodes first, because removing one while walking the world list would disturb
        // the walk.
        std::vector<enTransform*> found;
        collectEffectsOfKind(found, kind);
        for (enTransform* node : found) view_.removeTransform(node);
    }
    gfx::Vec3 cameraPosition() override { return camera; }
    const XHexGrid* hexGrid() override { return grid; }
    const enMap* terrainMap() override { return map; }
    enTransform* createWorldEffect(int32_t kind, float x, float z) override {
        // The new effect arrives with one reference for its creator. The view takes its own, so
        // after the release below the world alone holds the effect and the returned pointer is
        // borrowed.
        enTransform* effect = factory_.createEffect(kind, nullptr, nullptr);
        effect->setLocalPosition(x, 7.0f, z);  // the terrain stands at 7
        view_.addTransform(effect);
        effect->Release();
        return effect;
    }
    bool anchorPlacedObject(enTransform* object) override { return object->getEffectType() == anchoredKind; }
    enTransform* buildRiver(const std::vector<gfx::Vec3>& left, const std::vector<gfx::Vec3>& right,
                            const char* texture) override {
        // Unlike createWorldEffect, this leaves the river out of the world and hands it over with
        // the reference it was born with.
        auto* river = new TestEffect(enEditor::kRiverKind);
        lists[river] = {left, right};
        textures.push_back(texture);
        return river;
    }
    enTransform* buildSurface(const std::vector<gfx::Vec3>& points, const char* texture) override {
        auto* surface = new TestEffect(0);
        lists[surface] = {points, {}};
        textures.push_back(texture);
        return surface;
    }
    void geometryPointLists(enTransform* geometry, std::vector<gfx::Vec3>* first,
                            std::vector<gfx::Vec3>* second) override {
        // Indexing the map adds an empty entry for a geometry it does not know, so such a geometry
        // yields empty lists rather than an error.
        if (first) *first = lists[geometry].first;
        if (second) *second = lists[geometry].second;
    }
    bool writeGeometryMesh(enTransform*, const std::string& path) override {
        meshes.push_back(path);
        return plat::WriteFileAtomically(path, "mesh", 4);
    }
    std::unique_ptr<enEditorText> createSystemText() override {
        return std::make_unique<RecordingText>(&textJournal);
    }
    float frameStepCap() override { return cap; }

    // Scripts one frame: the keys and buttons held now (the previous frame's become the old ones).
    void frame(std::initializer_list<uint8_t> held, std::initializer_list<int> heldButtons = {}) {
        // The old states must be saved before the fill wipes them. After frame({k}) and then
        // frame({}), prevState[k] is 0x80 and state[k] is 0, which is how a release looks.
        keys.prevState = keys.state;
        keys.state.fill(0);
        for (uint8_t code : held) keys.state[code] = 0x80;
        buttons.prevButtons = buttons.buttons;
        buttons.buttons.fill(0);
        for (int b : heldButtons) buttons.buttons[static_cast<size_t>(b)] = 0x80;
    }

    enKeyboard keys;
    enMouse buttons;
    enTransform* picked = nullptr;
    gfx::Vec3 camera{0, 500, -100};
    std::vector<std::pair<gfx::Vec3, gfx::Vec3>> rays;
    const XHexGrid* grid = nullptr;
    const enMap* map = nullptr;
    int32_t anchoredKind = -1;
    std::map<enTransform*, std::pair<std::vector<gfx::Vec3>, std::vector<gfx::Vec3>>> lists;
    std::vector<std::string> textures;
    std::vector<std::string> meshes;
    std::vector<std::string> textJournal;
    float cap = 0.2f;

private:
    scenetest::FakeView& view_;
    scenetest::FakeFactory& factory_;
};

// The view with a settable terrain point under the mouse and the fixture's editor.
class EditorView : public scenetest::FakeView {
public:
    gfx::Vec3 pickedTerrainPoint() override { return mousePoint; }
    enEditor* editor() override { return editorInstance; }
    gfx::Vec3 mousePoint;
    enEditor* editorInstance = nullptr;
};

inline std::vector<std::pair<enTransform*, gfx::Vec3>>& AlignedNodes() {
    // The list outlives a single test, so the fixture's constructor empties it.
    static std::vector<std::pair<enTransform*, gfx::Vec3>> nodes;
    return nodes;
}
inline void RecordEditorAlignment(enTransform& node, const gfx::Vec3* lookAt) {
    // A null look-at is stored as (-1, -1, -1), which lets a test tell "no heading given" from a
    // real point.
    AlignedNodes().push_back({&node, lookAt ? *lookAt : gfx::Vec3{-1, -1, -1}});
}

class EditorTest : public scenetest::SceneTest {
protected:
    EditorTest() : host(editorView, factory) {
        SetSceneView(&editorView);
        SetEditorHost(&host);
        // The hooks and the user folder are in place before the editor is constructed, so its
        // constructor already meets the test's versions.
        savedUserDir = gUserDataDir;
        gUserDataDir = dir.str();
        AlignedNodes().clear();
        SetTerrainAligner(RecordEditorAlignment);
        editor = std::make_unique<enEditor>();
        editorView.editorInstance = editor.get();
    }
    ~EditorTest() override {
        // The view stops handing out the editor before it is destroyed, and the editor goes while
        // the host and the view are still installed, so its destructor can still reach them.
        editorView.editorInstance = nullptr;
        editor.reset();
        editorView.clear();
        SetTerrainAligner(nullptr);
        SetEditorHost(nullptr);
        SetSceneView(nullptr);
        gUserDataDir = savedUserDir;
    }

    // A frame with those keys and buttons held, then the editor's update.
    void Frame(std::initializer_list<uint8_t> held, std::initializer_list<int> heldButtons = {}) {
        host.frame(held, heldButtons);
        editor->update();
    }
    // A press and a release.
    void Press(uint8_t key) {
        Frame({key});
        Frame({});
    }
    void Click(int button, const gfx::Vec3& at) {
        editorView.mousePoint = at;
        Frame({}, {button});
        Frame({});
    }
    std::string ReadEditorFile(const std::string& name) {
        const auto bytes = plat::ReadWholeFile(EditorFolder() + "/" + name);
        // An absent file reads as "<missing>", which keeps it apart from an empty file, read as
        // "".
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
    }
    size_t WorldCount(int32_t kind) {
        size_t n = 0;
        for (enTransform* node : editorView.world) n += node->getEffectType() == kind ? 1 : 0;
        return n;
    }

    // Must stay declared before the host, which keeps a reference to it: members are built in this
    // order and destroyed in reverse.
    EditorView editorView;
    RecordingHost host;
    std::unique_ptr<enEditor> editor;
    std::string savedUserDir;
};

}  // namespace editortest
