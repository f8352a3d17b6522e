#pragma once
// The dialogs of scripted scenes as the interface toolkit makes them: the scene dialog
// (gMobDialog), the brief panel the screen keeps (500 x 200) and the balloon of a replayed
// message. InstallInGame registers this set. The windows go with the game screen
// (DestroySceneDialog), never at the end of the process, when the window tree is gone.
#include "ingame/waits/scene_dialogs.h"

class XBallonBox;
class XScenarioBriefDescription;

class XToolkitSceneDialogs : public XSceneDialogs {
public:
    static constexpr int32_t kBriefingWidth = 500;
    static constexpr int32_t kBriefingHeight = 200;

    void BeginScene(enLuaScriptInstance* instance) override;
    void RunScene() override;
    bool IsSceneCameraRunning() override;
    void DestroySceneDialog() override;
    std::vector<std::string> CollectObjectives() override;
    bool IsBriefingShown() override;
    void ClearBriefing() override;
    void AddBriefingText(const std::string& textOrKey) override;
    void ShowBriefingModal() override;
    void CloseBriefing() override;
    void ShowBalloon(const std::wstring& text) override;
    void RemoveBalloon() override;
    // The brief panel goes with the game screen.
    void ReleaseBriefing();

private:
    XScenarioBriefDescription* Briefing();

    XScenarioBriefDescription* briefing_ = nullptr;  // the creator's reference
    XBallonBox* balloon_ = nullptr;                  // the tree's while it is shown, and one of ours
};
