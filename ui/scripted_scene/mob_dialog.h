#pragma once
// XLuaMOBDialog: the modal dialog over the whole screen that plays a scripted scene (a "MOB"
// sequence). The in-game screen opens it for the instance that announced a scene (gMobInstance)
// and keeps resuming that instance; the dialog turns the player's clicks and keys into the end
// of the instance's delay waits, shows the balloons the script asks for and offers skipping,
// which makes the rest of the scene run without waits and without camera flights.
//
// Modes: 0 shows a skip button while playing and repeat / play buttons at the end; 1 makes
// Escape not skip; any other value plays without buttons and closes at the end.
#include <cstdint>
#include <vector>

#include "script/presentation/scripted_scene_dialog.h"
#include "ui/controls/dialogs/dialog.h"

class XBallonBox;
class XButtonsBlock;

// Scene objects with these ids are the scene's temporary objects in the 3D view's world.
constexpr int32_t kFirstSceneObjectId = 70000;
constexpr int32_t kSceneObjectIdCount = 100;

class XLuaMOBDialog : public XDialog, public XScriptedSceneDialog {
public:
    struct XBalloonEntry {
        XBallonBox* balloon;  // a child of the dialog; the tree holds its only reference
        int32_t key;
    };

    // Becomes gMobDialog and the script layer's scene dialog, then Begin(mode).
    explicit XLuaMOBDialog(int32_t mode);
    ~XLuaMOBDialog() override;

    // Prepares the dialog for a scene; 1.
    int32_t Begin(int32_t mode);
    int Skip();
    // The script reached _FinishMOB.
    void End();
    int Repeat();
    int Play();

    // XScriptedSceneDialog.
    void ShowBalloonAtHex(int32_t key, int32_t unitType, int32_t style, int32_t column, int32_t row,
                          const char* textKey) override;
    void ShowBalloonAtScreen(int32_t key, int32_t unitType, int32_t style, int32_t x, int32_t y,
                             const char* textKey) override;
    void AdjustBalloon(int32_t key) override;
    void HideBalloon(int32_t key) override;
    // Logs the scene that ended without _FinishMOB, re-reads the HUD flags and ends it.
    void EndUnfinishedScene() override;

    void Draw() override;
    int OnLButtonDown(XPoint point) override;
    int OnChar(uint32_t character) override;
    void Tick() override;
    int OnScreenResize() override;
    int32_t DoModal(bool destroyAfter) override;

    const std::vector<XBalloonEntry>& Balloons() const { return balloons; }
    XButtonsBlock* GetButtons() const { return buttons; }
    bool IsReadyForInput() const { return readyForInput != 0; }
    int32_t GetMode() const { return mode; }
    bool WasSkipped() const { return skipped != 0; }
    // The in-game screen clears it once the modal run has returned.
    void ClearSkipped() { skipped = 0; }

    uint8_t readyForInput = 0;
    XButtonsBlock* buttons = nullptr;  // owned; on the dialog only while it has buttons to show
    std::vector<XBalloonEntry> balloons;
    int32_t mode = 0;
    uint8_t skipped = 0;

private:
    // Adds the balloon, moves it 20 pixels above the anchor and lists it.
    void PlaceBalloon(int32_t key, int32_t unitType, int32_t style, int32_t anchorX, int32_t anchorY,
                      const char* textKey);
    void ClearBalloons();
    void RemoveSceneObjects();
    void RemoveAllButtons();
    bool ButtonsOnTree() const;
    void PutButtonsOnDialog();
    // Continues the scene: the instance back to run.
    void Continue();
};

// The one scripted-scene dialog (made for the first scene and reused); null when none.
extern XLuaMOBDialog* gMobDialog;
// Set by the repeat button; the root window restarts the scenario two ticks later.
extern uint8_t gRestartScenarioRequested;
