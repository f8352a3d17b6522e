#pragma once
// The balloon operations of the scripted-scene dialog as the script functions call them. The
// dialog lives in the interface toolkit above the script layer and registers itself while it
// exists; without it the balloon functions do nothing. Text keys are 8-bit: a key of the text
// table shows its text, anything else shows itself.
#include <cstdint>

class XScriptedSceneDialog {
public:
    virtual ~XScriptedSceneDialog() = default;
    // A balloon standing 20 pixels above the hex's point on the screen.
    virtual void ShowBalloonAtHex(int32_t key, int32_t unitType, int32_t style, int32_t column, int32_t row,
                                  const char* textKey) = 0;
    // The same above (x, y) in thousandths of the in-game screen's size.
    virtual void ShowBalloonAtScreen(int32_t key, int32_t unitType, int32_t style, int32_t x, int32_t y,
                                     const char* textKey) = 0;
    // The first balloon with that key moves to (144, dialog height - 170).
    virtual void AdjustBalloon(int32_t key) = 0;
    // The first balloon with that key goes; an unknown key changes nothing.
    virtual void HideBalloon(int32_t key) = 0;
    // The scene's instance finished (an error, or the end of its function) without reaching
    // _FinishMOB: the scene ends all the same, so the cursor, the input and the camera come back.
    virtual void EndUnfinishedScene() = 0;
};

void SetScriptedSceneDialog(XScriptedSceneDialog* dialog);
XScriptedSceneDialog* GetScriptedSceneDialog();

// Called by the owner of the scene's instance when it finished while still being gMobInstance
// (it never reached _FinishMOB, or failed): the dialog ends the scene, and gMobInstance never
// points at a deleted instance.
void EndUnfinishedScene();
