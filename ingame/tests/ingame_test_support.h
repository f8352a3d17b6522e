#pragma once
// The in-game screen on the toolkit's display-less engine, with recording fakes of everything it
// reaches through interfaces: the 3D view, the front end, network play, the sound controller and
// the dialogs of scripted scenes. Modal loops run on the null window; each pump (once a frame) is
// where a test scripts the next frame.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/engine_time.h"
#include "core/base/user_data/settings.h"
#include "core/tests/support/log_capture.h"
#include "ingame/front_end_link.h"
#include "ingame/game_main.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/ingame_install.h"
#include "ingame/network/net_play.h"
#include "ingame/ingame_sounds.h"
#include "ingame/view/battlefield_overlays.h"
#include "ingame/view/battlefield_view.h"
#include "ingame/waits/scene_dialogs.h"
#include "model/game_data.h"
#include "platform/sys/clock.h"
#include "ui/tests/ui_test_support.h"

namespace ingametest {

// The plain panels a test screen holds, whose kept states the tests read back.
inline XPlainHudPanels& PlainHud(XGameMain& screen) {
    return dynamic_cast<XPlainHudPanels&>(screen.Hud());
}

class FakeView : public XBattlefieldView {
public:
    void PlayEvent(const XViewEvent& e) override { events.push_back(e); }
    void UpdateHover() override { ++hovers; }
    bool IsAnimating(int32_t excluded) override {
        animatingAsked.push_back(excluded);
        return animating;
    }
    void ResetCountryView(int32_t) override { ++countryResets; }
    bool IsCameraFlying() override { return flying; }
    void StopCameraFlight() override {
        ++flightStops;
        flying = false;
    }
    void GetCameraState(float out[16]) override {
        for (int i = 0; i < 16; ++i) out[i] = camera[i];
    }
    void SetCameraState(const float s[16]) override {
        for (int i = 0; i < 16; ++i) camera[i] = s[i];
        ++cameraSets;
    }
    void FlyCamera(const float s[16], float speed) override {
        flights.push_back(std::vector<float>(s, s + 16));
        flightSpeeds.push_back(speed);
    }
    void MoveCameraTo(const float p[3], const float d[3]) override {
        movedTo = {p[0], p[1], p[2], d[0], d[1], d[2]};
    }
    void SetFreeCameraLimits(bool free) override { freeLimits = free; }
    // The number of hexes of each movement highlight shown; 0 is the highlight taken away.
    void ShowMovementHighlight(const std::vector<XHighlightMark>& marks) override { highlights.push_back(marks.size()); }
    // With hexCentres on, a hex's centre is (10 col, 5, -10 row); off, the view knows no hex.
    bool HexCentre(XPOS hex, float point[3]) override {
        if (!hexCentres) return false;
        point[0] = 10.0f * static_cast<float>(hex.x);
        point[1] = 5.0f;
        point[2] = -10.0f * static_cast<float>(hex.y);
        return true;
    }
    float WorldWidth() override { return 1000.0f; }
    float WorldDepth() override { return 800.0f; }
    bool PickHex(XPoint, XPOS* hex) override {
        *hex = XPOS(3, 4);
        return true;
    }
    void SetDrawSwitches(bool hp, bool arrows) override {
        hitPoints = hp;
        fireArrows = arrows;
    }
    bool FireArrowsOn() override { return fireArrows; }
    void SetSolidTrees(bool solid) override { solidTrees = solid; }
    void SetCapitalsTransparent(bool t) override { capitalsTransparent = t; }
    void SetScreenSize(int32_t, int32_t) override {}
    int OnLButtonDown(XPoint) override { return Note("lclick"); }
    int OnRButtonDown(XPoint) override { return Note("rclick"); }
    int OnMouseMove(XPoint, XPoint) override { return 1; }
    int OnMouseWheel(XPoint) override { return Note("wheel"); }
    int OnKeyDown() override { return Note("key"); }
    int OnChar(uint32_t c) override { return Note("char " + std::to_string(c)); }

    int Note(const std::string& what) {
        input.push_back(what);
        return 1;
    }

    std::vector<XViewEvent> events;
    std::vector<std::string> input;
    std::vector<int32_t> animatingAsked;
    std::vector<std::vector<float>> flights;
    std::vector<float> flightSpeeds;
    std::vector<float> movedTo;
    std::vector<size_t> highlights;
    float camera[16] = {};
    int hovers = 0, countryResets = 0, flightStops = 0, cameraSets = 0;
    bool animating = false, flying = false, freeLimits = false, hexCentres = false;
    bool hitPoints = true, fireArrows = true, solidTrees = false, capitalsTransparent = false;
};

class FakeFrontEnd : public XFrontEndLink {
public:
    void OpenMenuAfterGame(XWin* parent, bool firstMenu) override {
        calls.push_back(std::string(firstMenu ? "first menu" : "training menu") + (parent ? "" : " without parent"));
    }
    void OpenLobbyAfterGame(XWin*) override { calls.push_back("lobby"); }
    void RequestLobbyRefresh() override { calls.push_back("lobby refresh"); }
    bool HasQuickMenu() override { return true; }
    void ApplyQuickMenuLayout() override { calls.push_back("quick tools layout"); }
    void OpenQuickMenu() override { calls.push_back("quick menu"); }
    void ShowHelp() override { calls.push_back("help"); }
    bool IsGridShown() override { return grid; }
    bool IsDistanceToolOn() override { return distanceTool; }
    void SetDistanceTool(bool on) override { distanceTool = on; }
    void SetQuickToolsHidden(bool hidden) override { calls.push_back(hidden ? "tools hidden" : "tools back"); }
    int32_t QuickMenuBottom() override { return quickMenuBottom; }
    int32_t VersionTextWidth() override { return versionTextWidth; }
    void TakeScreenshot() override { calls.push_back("screenshot"); }
    bool IsGodMode() override { return god; }
    void ShowConnectionPanel() override { calls.push_back("connection panel"); }
    std::string OwnAccountAddress() override { return address; }
    // The front end's dialogs and screens answer as cancelled, left or absent.
    int32_t RunFileDialog(uint32_t, const std::string&, const std::string&, const std::string&, std::string*) override {
        return 1;
    }
    uint32_t RunVictoryDialog(uint32_t, const std::wstring&, bool, std::string*,
                              const std::function<void()>& behind) override {
        if (behind) behind();
        return 0x004;
    }
    bool StartScenario(const std::string&, int32_t, int32_t) override { return false; }
    void ListScenarioCatalogue(const std::string&, std::vector<XScenarioMark>*) override {}
    void MarkScenarioCompleted(const std::string&) override {}
    bool IsClanWarMode() override { return false; }

    std::vector<std::string> calls;
    std::string address;
    int32_t quickMenuBottom = 0;
    int32_t versionTextWidth = 0;
    bool grid = false, distanceTool = false, god = false;
};

class FakeNet : public XLocalNetPlay {
public:
    bool HasChat() override { return chat; }
    bool IsPlayerInGame(const std::string& name, int32_t) override {
        for (const std::string& n : present)
            if (n == name) return true;
        return false;
    }
    bool IsUserInGame(int32_t) override { return observer; }
    void SendHistoryChunk(const std::string& id, const std::vector<uint8_t>& frames, const std::string& user) override {
        chunks.push_back({id, frames, user});
    }
    void StopObserving(const std::string& id) override { calls.push_back("stop observing " + id); }
    void LeaveGame(const std::string& id) override { calls.push_back("leave " + id); }
    void OnUserLeftGame(const std::string& user, const std::string& id) override {
        calls.push_back("left " + user + " " + id);
    }
    bool HasGameServer() override { return server; }
    bool IsServerSessionOn() override { return session; }
    void SetServerSessionOn(bool on) override { session = on; }
    void UpdateTurns(bool force, int32_t id, const std::string& name) override {
        calls.push_back("update " + std::to_string(force) + " " + std::to_string(id) + " " + name);
    }
    bool GetGameStates(int32_t, XNetGameStates* out) override {
        *out = states;
        return known;
    }
    bool IsGameIdle(int32_t) override { return idle; }
    bool GetGameTurns(int32_t, XNetGameTurns* out) override {
        if (!storedRecord) return false;
        *out = *storedRecord;
        return true;
    }
    void ClearPersonaStream() override { calls.push_back("clear persona stream"); }
    std::string GameCameraPath(int32_t) override { return cameraPath; }
    int32_t GetPlayerGender(const std::string& name) override {
        const auto it = genders.find(name);
        return it == genders.end() ? -1 : it->second;
    }

    struct Chunk {
        std::string id;
        std::vector<uint8_t> frames;
        std::string user;
    };
    std::vector<Chunk> chunks;
    std::vector<std::string> calls;
    std::vector<std::string> present;
    XNetGameStates states;
    std::map<std::string, int32_t> genders;
    // The stored game record's turns, when the store knows the game.
    std::optional<XNetGameTurns> storedRecord;
    // The per-game camera file (none: an empty path).
    std::string cameraPath;
    bool chat = false, observer = false, server = false, session = false, known = true, idle = false;
};

class FakeSounds : public XIngameSounds {
public:
    bool HasController() override { return controller; }
    void QueueSound(int32_t kind) override { queued.push_back(kind); }
    bool IsQueued(int32_t kind) override {
        for (int32_t k : playing)
            if (k == kind) return true;
        return false;
    }
    void SetPlaylist(const std::vector<std::string>& names, bool shuffle) override {
        playlist = names;
        shuffled = shuffle;
        repeats = 1;
    }
    void PlayFile(const std::string& path) override { files.push_back(path); }
    void PlayRepeatedTrack(const std::string& name, int32_t repeatCount) override {
        playlist = {name};
        shuffled = false;
        repeats = repeatCount;
    }

    bool controller = true, shuffled = false;
    // The repeat count of the one track PlayRepeatedTrack left; 1 for a playlist's tracks.
    int32_t repeats = 1;
    std::vector<int32_t> queued, playing;
    std::vector<std::string> playlist, files;
};

class FakeSceneDialogs : public XNoSceneDialogs {
public:
    void BeginScene(enLuaScriptInstance* i) override {
        calls.push_back("begin");
        instance = i;
    }
    void RunScene() override {
        calls.push_back("run");
        if (onRun) onRun();
    }
    bool IsSceneCameraRunning() override { return sceneCamera; }
    std::vector<std::string> CollectObjectives() override {
        calls.push_back("objectives");
        return objectives;
    }
    bool IsBriefingShown() override { return briefingShown; }
    void ClearBriefing() override { briefing.clear(); }
    void AddBriefingText(const std::string& t) override { briefing.push_back(t); }
    void ShowBriefingModal() override { calls.push_back("briefing shown"); }
    void CloseBriefing() override { calls.push_back("briefing closed"); }
    void ShowBalloon(const std::wstring& text) override { balloons.push_back(text); }
    void RemoveBalloon() override { calls.push_back("balloon removed"); }

    std::vector<std::string> calls, objectives, briefing;
    std::vector<std::wstring> balloons;
    enLuaScriptInstance* instance = nullptr;
    std::function<void()> onRun;
    bool sceneCamera = false, briefingShown = false;
};

// The screen's handlers of later parts, recorded.
class RecordingScreen : public XGameMain {
public:
    void SaveGameDialog() override { log.push_back("save dialog"); }
    void LoadGameDialog() override { log.push_back("load dialog"); }

    std::vector<std::string> log;
};

// Closes the front modal window (a script's answer to a box or tip).
inline void CloseFront() {
    if (XWin* front = FrontModal()) front->Close(1);
}

class ScreenFixture : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        savedSettings = GetSettingsPath();
        SetSettingsPath(dir.str() + "/settings.ini");
        ClearSettingsCache();
        // The screen's own registrations first; the fakes below take the place of its defaults.
        InstallInGame();
        // The screen's rules are read back from the plain panel set; the real panels have tests of
        // their own.
        SetHudPanelsFactory(nullptr);
        SetBattlefieldView(&view);
        SetFrontEndLink(&front);
        SetNetPlay(&net);
        SetIngameSounds(&sounds);
        SetSceneDialogs(&dialogs);
        plat::SetClock(&clock);
        // A pass-through top-layer window stands in for the quick tools menu, which lets typed
        // characters on to the focused window.
        menu = new uitest::TestWin(journal, "menu", XRect{0, 0, 0, 0});
        menu->charResult = 1;
        menu->keyResult = 1;
        gInstantMenu = menu;
        nullWindow->onPump = [this](int) {
            ++frames;
            if (frames > 2000) {  // a loop the test failed to end
                failedToEnd = true;
                engine->exitLoop(1);
                return;
            }
            if (script) script(frames);
        };
        savedFrameTime = gFrameTime;
    }
    void TearDown() override {
        // Leaving the last screen may wait (LAN and observer games): time runs, dialogs close.
        script = [this](int) {
            clock.Advance(100);
            if (XWin* front = FrontModal()) front->Close(1);
        };
        XGameMain::CloseCurrent();
        nullWindow->onPump = nullptr;
        script = nullptr;
        gInstantMenu = nullptr;
        menu->Destroy();
        UninstallInGame();
        plat::SetClock(nullptr);
        SetSceneDialogs(nullptr);
        SetIngameSounds(nullptr);
        SetNetPlay(nullptr);
        SetFrontEndLink(nullptr);
        SetBattlefieldView(nullptr);
        gFrameTime = savedFrameTime;
        SetSettingsPath(savedSettings);
        ClearSettingsCache();
        EXPECT_FALSE(failedToEnd);
        UiFixture::TearDown();
    }

    // A screen on the root window, as the game start makes it.
    template <class Screen = RecordingScreen>
    Screen* NewScreen() {
        auto* screen = new Screen();
        root->AddChild(screen, false);
        return screen;
    }

public:
    // A game of members only, in the given phase and mode.
    static std::unique_ptr<XGameData> BareGame(int32_t modeFlags, int32_t phase) {
        auto game = std::make_unique<XGameData>();
        game->SetModeFlags(modeFlags);
        game->SetPhase(phase);
        return game;
    }

    // The saves written so far, by the saves room's own line for each.
    std::vector<std::string> SavesWritten() const {
        const std::string said = "Game saved in ";
        std::vector<std::string> paths;
        for (const std::string& line : log.Lines())
            if (const auto at = line.find(said); at != std::string::npos) paths.push_back(line.substr(at + said.size()));
        return paths;
    }

    uitest::TestWin* menu = nullptr;
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    std::string savedSettings;
    FakeView view;
    FakeFrontEnd front;
    FakeNet net;
    FakeSounds sounds;
    FakeSceneDialogs dialogs;
    plat::ManualClock clock{1000};
    int frames = 0;
    bool failedToEnd = false;
    std::function<void(int frame)> script;
    float savedFrameTime = 0.0f;
};

}  // namespace ingametest
