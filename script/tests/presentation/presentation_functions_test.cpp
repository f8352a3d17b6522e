// The presentation functions of scripts against recording fakes of the in-game screen, the scene
// dialog, the camera and the music controller: which functions do nothing while a scene is
// skipped, the prompt, highlights, scene objects, the HUD flags, sounds and the file test.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/engine/engine.h"
#include "core/files/file_system.h"
#include "core/sound/sound_controller.h"
#include "core/tests/support/log_capture.h"
#include "model/game_data.h"
#include "model/tests/game_test_support.h"
#include "script/host/script_hosts.h"
#include "script/presentation/mob_state.h"
#include "script/presentation/presentation_functions.h"
#include "script/tests/lua_runner.h"
#include "script/tests/mission_test_support.h"
#include "script/tests/scene_fakes.h"
#include "script/tests/script_test_support.h"

namespace {

using scenefake::RecordingCamera;
using scenefake::RecordingPresentation;
using scenefake::RecordingSceneDialog;

// Sound links that record their fades; the factory names what it made.
class FadeLink : public enSoundEffectLink {
public:
    // The log is held by reference and belongs to the fixture, so it must outlive every link.
    explicit FadeLink(std::vector<std::string>& log) : log_(log) {}
    void fadeVolume(float target, float seconds) override {
        // std::to_string writes six decimals and substr cuts them without rounding: 0.14 becomes
        // 0.140 and 0.3 seconds becomes 0.3. A time of 10 seconds or more would lose its decimals.
        log_.push_back("fade " + std::to_string(target).substr(0, 5) + " " +
                       std::to_string(seconds).substr(0, 3));
    }
    // Playing for as long as the link exists, so a started track never looks finished in the
    // middle of a test.
    bool isPlaying() override { return true; }
    void refillStream() override {}
    float secondsQueued() override { return 0.0f; }
    bool hasVoices() override { return true; }
    float duration() override { return 100.0f; }
    int32_t kind() override { return kind_; }
    void setKind(int32_t kind) override { kind_ = kind; }

private:
    std::vector<std::string>& log_;
    int32_t kind_ = 0;
};

class RecordingSoundFactory : public enSoundEffectFactory {
public:
    explicit RecordingSoundFactory(std::vector<std::string>& log) : log_(log) {}
    // The new link gets the same log, so plays and fades stand in one list in the order they
    // happened.
    std::unique_ptr<enSoundEffectLink> createFromTemplate(int32_t kind,
                                                          const std::string& fileName) override {
        log_.push_back("play " + std::to_string(kind) + " " + fileName);
        return std::make_unique<FadeLink>(log_);
    }
    // Writes no line: a link made this way shows in the log only through its fades.
    std::unique_ptr<enSoundEffectLink> createEffect(int32_t kind) override {
        return std::make_unique<FadeLink>(log_);
    }

private:
    std::vector<std::string>& log_;
};

// The music thread's waits end at once: the thread stops on its first pass.
class EndingWaiter : public enMusicWaiter {
public:
    bool wait(uint32_t) override { return false; }
    // Nothing to wake, since wait returns without blocking.
    void interrupt() override {}
};

// Puts a small game, an engine and a sound controller behind the script functions and gathers what
// the fakes record. A test runs a line of script through Eval and then reads the fakes' call lists
// or the state the call changed.
class PresentationFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::InstallUnitTypes();
        gametest::SetUpBoard(game, 20, 20, 2);
        // Unit 7 is the one the scripts highlight; no unit 99 is added, which the log test relies
        // on.
        gametest::AddUnit(game, 13, 7, XPOS{4, 4});
        mission.running = &game;
        host = EnsureGameLuaVM();
        ASSERT_NE(host, nullptr);
        engine = std::make_unique<enEngine>();
        enSoundController::Hooks hooks;
        hooks.waiter = std::make_unique<EndingWaiter>();
        sound = std::make_unique<enSoundController>(std::make_unique<RecordingSoundFactory>(soundLog),
                                                    std::move(hooks));
        gMobSkip = 0;
        gCapitalsTransparent = 0;
    }
    void TearDown() override {
        gMobSkip = 0;
        // The reverse of SetUp: the sound controller goes while the engine still exists. soundLog
        // is a member declared before it, so links destroyed here still have their log.
        sound.reset();
        engine.reset();
    }

    // Everything the fakes saw, as one line per call.
    std::vector<std::string> Seen() const {
        // Lines are grouped by fake and not by time: screen, dialog, sounds, then three lines of
        // state. The state lines are needed for calls that reach no fake, such as DrawHitPoints,
        // which turns "hud 11" into "hud 01".
        std::vector<std::string> all = screen.calls;
        all.insert(all.end(), dialog.calls.begin(), dialog.calls.end());
        all.insert(all.end(), soundLog.begin(), soundLog.end());
        all.push_back("hud " + std::to_string(engine->settings.drawHitpoints) +
                      std::to_string(engine->settings.drawFireArrows));
        all.push_back("capitals " + std::to_string(gCapitalsTransparent));
        all.push_back("playlist " + std::to_string(sound->playlist().size()));
        return all;
    }
    // The HUD flags on, the capitals opaque, no playlist, nothing seen.
    void Reset() {
        // The flags must start at 1: the table switches them off, and from 0 such a call would
        // change nothing and look as if it had been skipped.
        engine->settings.drawHitpoints = 1;
        engine->settings.drawFireArrows = 1;
        gCapitalsTransparent = 0;
        sound->clearPlaylist();
        gMobSkip = 0;
    }
    // Empties the call lists and leaves the state alone. It runs after Reset, so that a line
    // caused by Reset itself is dropped too.
    void Forget() {
        screen.calls.clear();
        dialog.calls.clear();
        soundLog.clear();
    }

    XGameData game;
    missiontest::FakeMissionScreen mission;
    RecordingCamera camera;
    RecordingPresentation screen;
    RecordingSceneDialog dialog;
    std::vector<std::string> soundLog;
    std::unique_ptr<enEngine> engine;
    std::unique_ptr<enSoundController> sound;
    enLuaVM* host = nullptr;
};

// Runs each call twice, without and with a skipped scene, and judges whether it acted by comparing
// Seen before and after. A new function in the table therefore needs an effect that Seen can show
// from the state Reset leaves.
TEST_F(PresentationFunctionsTest, SkippedScenesSilenceTheListedFunctionsOnly) {
    struct Case {
        const char* call;
        bool skipped;  // does nothing while a scene is skipped
    };
    const Case cases[] = {
        {"_ShowBallon(1, 13, 1, 4, 4, 'mob_text')", true},
        {"_ShowXBallon(1, 50, 0, 500, 500, 'mob_text')", true},
        {"HideBallon(1)", false},
        {"AdjustBallon(1, 0, 0, 0)", false},
        {"_ShowPrompting('prompt_text')", false},
        {"HidePrompting()", false},
        {"SelectUnit(7)", true},
        {"SelectUnit2(7)", true},
        {"UnselectUnit(7)", false},
        {"UnselectUnit2(7)", false},
        {"SelectCountry(3)", true},
        {"UnselectCountry(3)", false},
        {"ShowObject(0, 2, 128, 5, 1.5, 1, 1, 3, 3)", true},
        {"HideObject(-3)", false},
        {"DrawHitPoints(false)", false},
        {"DrawArrows(false)", false},
        {"PlaySound('voice.wav')", true},
        {"PlayMusic('track.ogg 1 0 0')", true},
        {"SetTransparencyOfCapitals(true)", false},
    };
    for (const Case& c : cases) {
        for (const uint8_t skip : {uint8_t{0}, uint8_t{1}}) {
            Reset();
            Forget();
            const std::vector<std::string> before = Seen();
            // Set after Reset, which puts the flag back to 0.
            gMobSkip = skip;
            EXPECT_EQ(Eval(*host, c.call), "nil") << c.call;
            const bool acted = Seen() != before;
            // SelectUnit, marked true, must act with skip 0 and stay still with skip 1;
            // UnselectUnit, marked false, must act both times. The result is nil either way, so a
            // script cannot tell that its call was dropped.
            EXPECT_EQ(acted, !(skip && c.skipped)) << c.call << (skip ? " while skipping" : "");
        }
    }
}

TEST_F(PresentationFunctionsTest, BalloonsReachTheDialogWithTheirPictureType) {
    EXPECT_EQ(Eval(*host, "_ShowBallon(5, 50, 2, 3, 4, 'mob_a') _ShowXBallon(6, 13, 0, 500, 250, 'mob_b')"),
              "nil");
    EXPECT_EQ(Eval(*host, "AdjustBallon(6) HideBallon(9)"), "nil");
    // The hex balloon's 50 arrives as 43, while the 13 of the screen balloon arrives unchanged.
    // AdjustBallon is called with the number alone here and with four arguments in the skip table;
    // both forms are accepted.
    EXPECT_EQ(dialog.calls,
              (std::vector<std::string>{"hex balloon 5 43 2 3,4 mob_a", "screen balloon 6 13 0 500,250 mob_b",
                                        "adjust 6", "hide 9"}));
}

TEST_F(PresentationFunctionsTest, PromptShownTwiceLeavesTheSecond) {
    EXPECT_EQ(Eval(*host, "return HasPrompting()"), "false");
    EXPECT_EQ(Eval(*host, "_ShowPrompting('first') _ShowPrompting('second') return HasPrompting()"), "true");
    // The second prompt takes the place of the first: the count stays 1, so a single HidePrompting
    // is enough to leave none.
    EXPECT_EQ(screen.prompts, 1);
    EXPECT_EQ(screen.prompt, L"second");
    EXPECT_EQ(Eval(*host, "HidePrompting() return HasPrompting()"), "false");
}

TEST_F(PresentationFunctionsTest, HighlightsOfUnitsThatExistAndLogOfOnesThatDoNot) {
    // The folder is declared before the log, so it is removed only after the log is gone.
    qrvtest::TempDir dir;
    ScriptLog log(dir);
    EXPECT_EQ(Eval(*host, "SelectUnit(7) SelectUnit2(7) UnselectUnit(7) UnselectUnit2(7) SelectUnit(99)"),
              "nil");
    // Event 128 selects and 129 unselects, with the unit next. The last number tells the forms
    // apart and is not the same for both halves of the second pair: 2 for SelectUnit2 but 1 for
    // UnselectUnit2. Unit 99 sends no event, only the log line.
    EXPECT_EQ(screen.calls,
              (std::vector<std::string>{"event 128 7 0", "event 128 7 2", "event 129 7 0", "event 129 7 1"}));
    EXPECT_TRUE(log.contains("Executing LuaMOBScript. Unit 99 not found."));
}

TEST_F(PresentationFunctionsTest, SceneObjectsArePlacedAndRemoved) {
    // With 1 as the first argument nothing is placed; the next call passes 0 and is.
    EXPECT_EQ(Eval(*host, "ShowObject(1, 3, 128, 5, 1, 1, 1, 2, 2)"), "nil");
    EXPECT_TRUE(screen.calls.empty());
    EXPECT_EQ(Eval(*host, "ShowObject(0, 3, 128, 5, 2, 1, 2, 3, 4)"), "nil");
    ASSERT_EQ(screen.calls.size(), 1u);
    // Object 3 becomes effect 70000 + 3. Hexes 1,2 and 3,4 become points at 10 per column and 5
    // per row: 10 and 10, then 30 and 20.
    EXPECT_EQ(screen.calls[0], "effect 70003 383 10,5,10 30,5,20 128 2");
    // n of 0 or above goes at once; below 0 it leaves through a removal event of 70000 + n.
    EXPECT_EQ(Eval(*host, "HideObject(3) HideObject(-3)"), "nil");
    EXPECT_EQ(screen.calls[1], "remove 70003");
    EXPECT_EQ(screen.calls[2], "event 4 69997 0");
    EXPECT_TRUE(screen.objects.empty());
}

TEST_F(PresentationFunctionsTest, MarkersAndHudFlags) {
    EXPECT_EQ(Eval(*host, "SelectCountry(4) UnselectCountry(4) DrawHitPoints(false) DrawArrows(true)"),
              "nil");
    // UnselectCountry makes two calls, the marker off and then the owner, where SelectCountry
    // makes one.
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"marker 4 on", "marker 4 off", "owner 4"}));
    EXPECT_EQ(engine->settings.drawHitpoints, 0);
    EXPECT_EQ(engine->settings.drawFireArrows, 1);
    EXPECT_EQ(Eval(*host, "SetTransparencyOfCapitals(true) return GetTransparencyOfCapitals()"), "true");
}

TEST_F(PresentationFunctionsTest, SoundsMusicAndItsVolume) {
    EXPECT_EQ(Eval(*host, "PlaySound('hello.wav')"), "nil");
    EXPECT_EQ(soundLog, (std::vector<std::string>{"play 797 hello.wav"}));
    // A sound's name reaches the data folders only.
    EXPECT_EQ(Eval(*host, "PlaySound('../../etc/passwd') PlaySound('/tmp/x.wav') PlaySound('')"), "nil");
    EXPECT_EQ(soundLog.size(), 1u);
    // Without a playing track the volume calls do nothing.
    EXPECT_EQ(Eval(*host, "ReduceMusicVolume() RestoreMusicVolume()"), "nil");
    EXPECT_EQ(soundLog.size(), 1u);
    engine->settings.musicVolume = 0.4f;
    sound->playTrack("theme.ogg", 1);
    // Starting the track may write lines of its own; only the fades are compared below.
    soundLog.clear();
    EXPECT_EQ(Eval(*host, "ReduceMusicVolume() RestoreMusicVolume()"), "nil");
    // The reduced volume follows the setting: 0.14 is 0.35 of 0.4. Restoring goes back to the full
    // 0.4, and takes 0.5 seconds against 0.3 on the way down.
    EXPECT_EQ(soundLog, (std::vector<std::string>{"fade 0.140 0.3", "fade 0.400 0.5"}));
    // The text is read in groups of four words, a name and three numbers, so these eight words
    // make two entries.
    EXPECT_EQ(Eval(*host, "PlayMusic('a.ogg 1 0 0 b.ogg 2 0 0')"), "nil");
    EXPECT_EQ(sound->playlist().size(), 2u);
    EXPECT_EQ(Eval(*host, "StopMusic()"), "nil");
    EXPECT_TRUE(sound->playlist().empty());
}

TEST_F(PresentationFunctionsTest, LogErrorWritesTheTextNeverAsAFormat) {
    qrvtest::TempDir dir;
    ScriptLog log(dir);
    // Used as a format, this text would ask for arguments nobody passed; it has to reach the log
    // letter for letter.
    EXPECT_EQ(Eval(*host, "LogError('100%s %d %n done')"), "nil");
    EXPECT_TRUE(log.contains("100%s %d %n done"));
}

TEST_F(PresentationFunctionsTest, FileTestReachesOnlyTheDataFolders) {
    qrvtest::TempDir dir;
    WriteTextFile(dir.path() / "data" / "present.txt", "x");
    WriteTextFile(dir.path() / "data" / "sub" / "inner.txt", "x");
    // Lies beside the data folder, so a name can reach it only by leaving that folder. It exists,
    // so a false answer for it cannot come from a missing file.
    WriteTextFile(dir.path() / "secret.txt", "x");
    engine->fileSystem =
        std::make_unique<enFileSystemManager>(dir.str() + "/data/*.dat", dir.str() + "/data");
    ScriptLog log(dir);
    const std::string longName(101, 'a');
    struct Case {
        std::string name;
        const char* answer;
    };
    // The four backslashes are two in the C++ string and one once Lua has read it, so the name
    // tested is sub\inner.txt. PRESENT.TXT shows that case does not matter.
    const Case cases[] = {
        {"present.txt", "true"},
        {"PRESENT.TXT", "true"},
        {"sub/inner.txt", "true"},
        {"sub\\\\inner.txt", "true"},
        {"missing.txt", "false"},
        {"../secret.txt", "false"},
        {"sub/../../secret.txt", "false"},
        {"/etc/passwd", "false"},
        {"c:secret.txt", "false"},
        {"", "false"},
        {longName, "false"},
        {std::string(100, 'b'), "false"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(*host, "return DoesFileExist('" + c.name + "')"), c.answer) << c.name;
    // Eight names answer false but only five lines are logged, so the answer alone does not tell a
    // refused name from a missing file.
    EXPECT_EQ(log.count("is not a name under the data folders"), 5);
}

}  // namespace
