#pragma once
// Recording fakes of what scripted scenes drive above the script layer: the engine camera, the
// in-game screen's presentation side and the scripted-scene dialog's balloons. Each registers
// itself while it lives.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/links/view_event.h"
#include "script/presentation/presentation_screen.h"
#include "script/presentation/script_camera.h"
#include "script/presentation/scripted_scene_dialog.h"

namespace scenefake {

// A camera over a flat terrain: hex (c, r) lies at (c x 10, 0, r x 5); a point projects to
// (x + 100, z + 200); the centre point at the camera's height is the point lifted to y 300.
class RecordingCamera : public enScriptCamera {
public:
    // The matrix starts as 100 to 115, sixteen different values, so a lost or swapped element
    // shows up in a comparison.
    RecordingCamera() {
        for (int i = 0; i < 16; ++i) matrix[static_cast<size_t>(i)] = static_cast<float>(100 + i);
        SetScriptCamera(this);
    }
    ~RecordingCamera() override { SetScriptCamera(nullptr); }
    // A copy would not be registered, but its destructor would still unregister the original.
    RecordingCamera(const RecordingCamera&) = delete;
    RecordingCamera& operator=(const RecordingCamera&) = delete;

    // The size is spelled out because key is really a pointer here, and sizeof(key) would give the
    // size of that pointer.
    void getWorldMatrix(float key[16]) override { std::memcpy(key, matrix.data(), sizeof(float) * 16); }
    void setMatrix(const float key[16]) override {
        std::memcpy(matrix.data(), key, sizeof(float) * 16);
        ++matrixSets;
    }
    // A flight does not end by itself: isExecutingCommand stays true until stopCommand runs or the
    // test clears flying.
    void startFlight(const enFlightParams& flight) override {
        flights.push_back(flight);
        flying = true;
    }
    // Counts each call, even when no flight is under way.
    void stopCommand() override {
        ++stops;
        flying = false;
    }
    bool isExecutingCommand() override { return flying; }
    void getCenterPointAtHeight(const float point[3], float out[3]) override {
        out[0] = point[0];
        out[1] = 300.0f;
        out[2] = point[2];
    }
    // Succeeds for any column and row, negative ones included, so a caller's failure path is not
    // reached with this fake. Hex (3, 4) gives (30, 0, 20).
    bool hexToWorld(int32_t column, int32_t row, float out[3]) override {
        out[0] = static_cast<float>(column) * 10.0f;
        out[1] = 0.0f;
        out[2] = static_cast<float>(row) * 5.0f;
        return true;
    }
    // World z becomes screen y and the point's height is ignored: hex (3, 4) at (30, 0, 20) lands
    // on (130, 220), and so does the same point lifted to 300.
    void projectToScreen(const float point[3], float out[3]) override {
        out[0] = point[0] + 100.0f;
        out[1] = point[2] + 200.0f;
        out[2] = 0.5f;
    }

    std::array<float, 16> matrix{};
    int matrixSets = 0;
    std::vector<enFlightParams> flights;
    int stops = 0;
    bool flying = false;
};

// The in-game screen's presentation side: every call recorded as one line.
class RecordingPresentation : public XPresentationScreen {
public:
    RecordingPresentation() { SetPresentationScreen(this); }
    ~RecordingPresentation() override { SetPresentationScreen(nullptr); }
    RecordingPresentation(const RecordingPresentation&) = delete;
    RecordingPresentation& operator=(const RecordingPresentation&) = delete;

    // Only these three fields reach the line, so kind 3, executor 1 and unit type 42 read "event 3
    // 1 42".
    void PlayViewEvent(const XViewEvent& event) override {
        calls.push_back("event " + std::to_string(event.kind) + " " + std::to_string(event.executor) + " " +
                        std::to_string(event.unitType));
    }
    void ShowMarker(int32_t country, bool on) override {
        calls.push_back("marker " + std::to_string(country) + (on ? " on" : " off"));
    }
    void RefreshCountryOwner(int32_t country) override {
        calls.push_back("owner " + std::to_string(country));
    }
    // objects mirrors the effects now in the scene. An id added twice is held twice and needs two
    // removals.
    void AddSceneEffect(int32_t objectId, int32_t effectTemplate, const float from[3], const float to[3],
                        int32_t alpha, float size) override {
        calls.push_back("effect " + std::to_string(objectId) + " " + std::to_string(effectTemplate) + " " +
                        Point(from) + " " + Point(to) + " " + std::to_string(alpha) + " " + Num(size));
        objects.push_back(objectId);
    }
    // Takes out the first match only and returns at once, as erase shifts the later elements. An
    // unknown id adds no line to calls and is seen only in absentRemovals.
    void RemoveSceneObject(int32_t objectId) override {
        for (size_t i = 0; i < objects.size(); ++i) {
            if (objects[i] != objectId) continue;
            objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
            calls.push_back("remove " + std::to_string(objectId));
            return;
        }
        ++absentRemovals;
    }
    // The recorded line narrows each wide character to one char, which keeps plain ASCII intact;
    // compare prompt for other text. prompts is set to 1, not counted up, so a second prompt
    // replaces the first and one HidePrompt clears it.
    void ShowPrompt(const std::wstring& text) override {
        calls.push_back("prompt " + std::string(text.begin(), text.end()));
        prompt = text;
        prompts = 1;
    }
    // Leaves the last text in prompt, so HasPrompt, not an empty string, tells whether one is
    // showing.
    void HidePrompt() override {
        calls.push_back("hide prompt");
        prompts = 0;
    }
    bool HasPrompt() override { return prompts != 0; }

    std::vector<std::string> calls;
    std::vector<int32_t> objects;
    int absentRemovals = 0;
    std::wstring prompt;
    int prompts = 0;

private:
    // Whole values print without decimals and others with six: 30.0f gives "30", 1.5f gives
    // "1.500000". Expected lines in tests must follow this. The value has to fit an int32_t for
    // the cast to be defined.
    static std::string Num(float v) {
        const int32_t whole = static_cast<int32_t>(v);
        return static_cast<float>(whole) == v ? std::to_string(whole) : std::to_string(v);
    }
    static std::string Point(const float p[3]) { return Num(p[0]) + "," + Num(p[1]) + "," + Num(p[2]); }
};

// The dialog's balloon operations, recorded.
class RecordingSceneDialog : public XScriptedSceneDialog {
public:
    RecordingSceneDialog() { SetScriptedSceneDialog(this); }
    ~RecordingSceneDialog() override { SetScriptedSceneDialog(nullptr); }
    RecordingSceneDialog(const RecordingSceneDialog&) = delete;
    RecordingSceneDialog& operator=(const RecordingSceneDialog&) = delete;

    // textKey goes into the line as passed, without a text lookup, and must not be null because it
    // is appended to a string.
    void ShowBalloonAtHex(int32_t key, int32_t unitType, int32_t style, int32_t column, int32_t row,
                          const char* textKey) override {
        calls.push_back("hex balloon " + std::to_string(key) + " " + std::to_string(unitType) + " " +
                        std::to_string(style) + " " + std::to_string(column) + "," + std::to_string(row) +
                        " " + textKey);
    }
    // The numbers are laid out as in the hex form, so only the leading word tells pixels from
    // hexes.
    void ShowBalloonAtScreen(int32_t key, int32_t unitType, int32_t style, int32_t x, int32_t y,
                             const char* textKey) override {
        calls.push_back("screen balloon " + std::to_string(key) + " " + std::to_string(unitType) + " " +
                        std::to_string(style) + " " + std::to_string(x) + "," + std::to_string(y) + " " +
                        textKey);
    }
    // No balloon state is kept: adjusting or hiding a key that was not shown is recorded like any
    // other call.
    void AdjustBalloon(int32_t key) override { calls.push_back("adjust " + std::to_string(key)); }
    void HideBalloon(int32_t key) override { calls.push_back("hide " + std::to_string(key)); }
    void EndUnfinishedScene() override { calls.push_back("end unfinished"); }

    std::vector<std::string> calls;
};

}  // namespace scenefake
