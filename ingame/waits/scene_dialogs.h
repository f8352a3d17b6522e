#pragma once
// The dialogs of scripted scenes that the in-game screen opens: the scene dialog that plays a
// scripted scene, the brief panel with the scenario's objectives and the balloon of a replayed
// message. They are made by the interface toolkit's scripted-scene room; the screen reaches them
// through this small set so that its own rules can be driven by a recording set in tests.
#include <string>
#include <vector>

class enLuaScriptInstance;

class XSceneDialogs {
public:
    virtual ~XSceneDialogs() = default;

    // Makes the scene dialog for the instance's scene, or restarts the existing one with it.
    virtual void BeginScene(enLuaScriptInstance* instance) = 0;
    // Runs the scene dialog modally until the scene ends, then clears its running byte.
    virtual void RunScene() = 0;
    // Whether the scene dialog exists and its camera runs (its state 3).
    virtual bool IsSceneCameraRunning() = 0;
    // The scene dialog is destroyed and forgotten (the game screen goes).
    virtual void DestroySceneDialog() = 0;

    // Runs "OnShowObjectives()" in the game's script host and hands over the texts it gave.
    virtual std::vector<std::string> CollectObjectives() = 0;
    virtual bool IsBriefingShown() = 0;
    virtual void ClearBriefing() = 0;
    // A text key's text, or the text itself.
    virtual void AddBriefingText(const std::string& textOrKey) = 0;
    virtual void ShowBriefingModal() = 0;
    virtual void CloseBriefing() = 0;

    // A balloon (32, 43) centred on the screen, until RemoveBalloon.
    virtual void ShowBalloon(const std::wstring& text) = 0;
    virtual void RemoveBalloon() = 0;
};

// The plain set used until the toolkit's dialogs register theirs: no scene plays, no briefing
// shows, objectives come from nowhere.
class XNoSceneDialogs : public XSceneDialogs {
public:
    void BeginScene(enLuaScriptInstance*) override {}
    void RunScene() override {}
    bool IsSceneCameraRunning() override { return false; }
    void DestroySceneDialog() override {}
    std::vector<std::string> CollectObjectives() override { return {}; }
    bool IsBriefingShown() override { return false; }
    void ClearBriefing() override {}
    void AddBriefingText(const std::string&) override {}
    void ShowBriefingModal() override {}
    void CloseBriefing() override {}
    void ShowBalloon(const std::wstring&) override {}
    void RemoveBalloon() override {}
};

void SetSceneDialogs(XSceneDialogs* dialogs);
// Never null.
XSceneDialogs& GetSceneDialogs();
