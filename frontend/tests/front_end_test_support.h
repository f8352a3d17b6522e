/*
 * Isolates front end tests from the real user folder and replaces the services the front end
 * calls. The scratch folder redirects the environment and the global paths for its lifetime, while
 * each fake registers itself as the current link when built and sets that link to null when
 * destroyed. A test creates the fakes it needs, sets their public fields as answers, runs front
 * end code and then reads the recorded calls in the order they came. Since the links are global
 * and are reset to null, not to an earlier one, fakes of one kind must not overlap.
 */
#pragma once
// Support of the front end's tests: a scratch user data folder with its base settings file, and
// recording fakes of what the front end asks of the game screen, the online side and the engine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/base/user_data/settings.h"
#include "core/base/user_data/user_folders.h"
#include "core/tests/support/log_capture.h"
#include "frontend/profiles/profiles.h"
#include "frontend/root/game_screen_link.h"
#include "frontend/root/instant_menu_host.h"
#include "frontend/root/online_links.h"
#include "model/games/local_game.h"
#include "ui/looks/progress_bar.h"

namespace fetest {

// The user data folder inside a scratch folder (XDG_DATA_HOME/Quorvath), the settings store on
// its base file and the current-player texts empty; everything is put back at the end.
class ScratchUserFolder {
public:
    // The old values are taken before anything is changed. XDG_DATA_HOME must be set before
    // SetupUserFolders for the folders to land in the scratch folder, and the cache is cleared
    // after the path changes so that no setting read earlier survives.
    ScratchUserFolder() {
        // An unset variable leaves the optional empty, which lets the destructor tell unset from
        // set but empty. The text is copied because setenv may invalidate the pointer.
        if (const char* old = std::getenv("XDG_DATA_HOME")) savedXdg_ = old;
        savedDir_ = gUserDataDir;
        savedPaths_ = gUserPaths;
        savedSettings_ = GetSettingsPath();
        ::setenv("XDG_DATA_HOME", (dir.str() + "/xdg").c_str(), 1);
        SetupUserFolders();
        InitSettingsPath();
        ClearSettingsCache();
        ClearPlayer();
    }
    // This body runs before the member dir is destroyed, so the globals and the environment have
    // stopped pointing into the scratch folder by the time it goes.
    ~ScratchUserFolder() {
        ClearPlayer();
        SetSettingsPath(savedSettings_);
        ClearSettingsCache();
        gUserDataDir = savedDir_;
        gUserPaths = savedPaths_;
        if (savedXdg_) ::setenv("XDG_DATA_HOME", savedXdg_->c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
    }
    // A copy would restore the same globals a second time.
    ScratchUserFolder(const ScratchUserFolder&) = delete;
    ScratchUserFolder& operator=(const ScratchUserFolder&) = delete;

    static void ClearPlayer() {
        gOwnAlias.clear();
        gOwnPassword.clear();
        gOwnEmail.clear();
        gLastProfileAlias.clear();
        gPreviousAlias.clear();
        gProfileList.clear();
    }
    std::string Base() const { return FillUserPath(gUserPaths.settingsFile); }

    qrvtest::TempDir dir;

private:
    std::optional<std::string> savedXdg_;
    std::string savedDir_;
    XUserPaths savedPaths_;
    std::string savedSettings_;
};

// A game screen whose answers the test sets; it counts what it is asked to do.
class RecordingGameScreen : public XGameScreenLink {
public:
    RecordingGameScreen() { SetGameScreenLink(this); }
    ~RecordingGameScreen() override { SetGameScreenLink(nullptr); }
    bool IsGameOnScreen() override { return gameOnScreen; }
    int32_t CurrentPhase() override { return phase; }
    // The state really flips, so a following IsThreatViewOn agrees with it. Plain queries like
    // that one leave no entry in calls.
    void ToggleThreatView() override {
        threatOn = !threatOn;
        calls.push_back("threat");
    }
    bool IsThreatViewOn() override { return threatOn; }
    void UpdateHover() override { calls.push_back("hover"); }
    void ExitToMenu() override { calls.push_back("exit"); }
    void RestartScenario() override { calls.push_back("restart"); }
    XWin* Viewport() override { return viewport; }
    bool ScreenHasGame() override { return screenHasGame; }
    // The attempt is noted even when replayPlays is false, so a test can check both the path and
    // the reaction to a failure.
    bool PlayReplay(XWin*, const std::string& path) override {
        calls.push_back("replay " + path);
        return replayPlays;
    }
    void CloseCurrentGame() override { calls.push_back("close"); }
    void ShowMenuBackground(bool noReplay) override {
        calls.push_back(noReplay ? "background without replay" : "background");
    }
    void NewGameScreen() override { calls.push_back("new screen"); }
    // One start adds an entry to calls, started and progressAtStart, so the last two share an
    // index. The progress value is copied at the moment of the call because later steps may change
    // it. With gameBuilds false the start is still recorded, then reported as failed.
    bool StartLocalGame(const std::string& path, const XLocalGameOptions& options) override {
        calls.push_back("start " + path);
        started.push_back(options);
        progressAtStart.push_back(gProgressValue);
        return gameBuilds;
    }
    void ShowStartedGame(XWin* parent) override {
        calls.push_back("show");
        shownUnder = parent;
    }

    bool gameOnScreen = false;
    int32_t phase = 2;
    bool threatOn = false;
    XWin* viewport = nullptr;
    bool screenHasGame = false;
    bool replayPlays = true;
    bool gameBuilds = true;
    std::vector<XLocalGameOptions> started;
    std::vector<int32_t> progressAtStart;
    XWin* shownUnder = nullptr;
    std::vector<std::string> calls;
};

// The online side as the test sets it; it notes what it is asked.
class RecordingOnlineLinks : public XOfflineLinks {
public:
    // Questions not overridden here keep the answers of XOfflineLinks.
    RecordingOnlineLinks() { SetOnlineLinks(this); }
    ~RecordingOnlineLinks() override { SetOnlineLinks(nullptr); }
    bool LobbyExists() override { return lobby; }
    int32_t LobbyTab() override { return tab; }
    void RequestLobbyRefresh() override { calls.push_back("refresh"); }
    void ReconnectChat() override { calls.push_back("chat"); }
    void PumpConnection() override { calls.push_back("pump"); }
    void ShowConnectionPanel() override { calls.push_back("connection panel"); }

    bool lobby = false;
    int32_t tab = 0;
    std::vector<std::string> calls;
};

// The engine and the dialogs as the strip sees them, recorded.
class RecordingMenuHost : public XInstantMenuHost {
public:
    RecordingMenuHost() { SetInstantMenuHost(this); }
    ~RecordingMenuHost() override { SetInstantMenuHost(nullptr); }
    bool IsFullScreen() override { return fullScreen; }
    // Full screen is the default state, so a test of the switch must first set fullScreen to
    // false.
    void SwitchToFullScreen() override {
        calls.push_back("full screen");
        fullScreen = true;
    }
    int32_t CaptureCount() override { return capture; }
    void SetCaptureCount(int32_t count) override { capture = count; }
    // The name is written just when a screenshot is reported and the caller passed a place for it.
    // The report stays until ClearScreenshotReport, so asking again gives the same answer.
    bool ScreenshotReported(std::string* fileName) override {
        if (reported && fileName) *fileName = "shot.jpg";
        return reported;
    }
    void ClearScreenshotReport() override { reported = false; }
    float FrameDelta() override { return delta; }
    bool AltDown() override { return alt; }
    void SettleKeyboard() override { calls.push_back("settle"); }
    // The wide text goes to its own list because calls holds narrow strings. A null name is noted
    // as empty: flags 1 without a name give "box 1 " with the space at the end.
    int32_t RunMessageBox(const std::wstring& text, uint32_t flags, const char* name) override {
        calls.push_back("box " + std::to_string(flags) + " " + (name ? name : ""));
        texts.push_back(text);
        return answer;
    }
    // The bool is written as a number, so RunHelp(true, 3) is noted as "help 1 3".
    void RunHelp(bool outside, int32_t chapter) override {
        calls.push_back("help " + std::to_string(outside) + " " + std::to_string(chapter));
    }
    int32_t RunQuickMenu() override {
        calls.push_back("quick menu");
        return quickMenuResult;
    }
    void RunOptionsMenu() override { calls.push_back("options"); }
    void CloseMainWindow() override { calls.push_back("close"); }

    bool fullScreen = true;
    int32_t capture = 0;
    bool reported = false;
    float delta = 0.0f;
    bool alt = false;
    int32_t answer = 0;
    int32_t quickMenuResult = 0;
    std::vector<std::string> calls;
    std::vector<std::wstring> texts;
};

}  // namespace fetest
