/*
 * Runs the engine on a null window and checks its start, its end, its main loop, input, timer,
 * captures and mode changes by what the fakes record. The factories in gEngineFactories decide
 * which components an engine gets, so a test sets them and the settings file before MakeEngine.
 * The fakes write into one shared journal, and tests clear it after the start when only later
 * events count. Loop tests are steered by numbered pumps or ticks: a hook queues messages or
 * presses keys at a given number, and a close message or exitLoop ends the loop.
 */
#include "core/engine/engine.h"

#include <gtest/gtest.h>

#include "core/base/engine_time.h"
#include "core/files/resource_manager.h"
#include "core/tests/engine/engine_test_support.h"
#include "platform/input/scan_codes.h"
#include "platform/sys/clock.h"

namespace {

using qrvtest::EngineFixture;
using qrvtest::FakeComponent;
using qrvtest::FakeDevice;

// Turns the fixture's stepping counter into one that stands still, so that times can be compared
// exactly, and adds the full set of fakes and the key helpers.
class EngineTest : public EngineFixture {
protected:
    // The clocks stand unless a test moves them: the counter of the frame timer and the
    // millisecond clock.
    void SetUp() override {
        // The fixture goes first: it installs the counter and resets the factories. The engine is
        // made later, so its timer sees only the step of 0.
        EngineFixture::SetUp();
        counter.stepMicroseconds = 0;
        plat::SetClock(&milliseconds);
    }
    void TearDown() override {
        // The fixture destroys the engine while the millisecond clock is still installed. The
        // clock is a member of this test, so the global pointer has to be cleared before the test
        // object goes.
        EngineFixture::TearDown();
        plat::SetClock(nullptr);
    }

    plat::ManualClock milliseconds;

    // Every slot filled with a recording fake.
    void FillAllSlots() {
        // The lambdas below hold this, which is sound because the fixture puts empty factories
        // back in TearDown. Call this before MakeEngine, and before a test replaces single slots,
        // since it overwrites them.
        enEngineFactories& f = gEngineFactories;
        // Replaces the fixture's factory, which returns no file system. This one makes a real
        // manager, so its destruction leaves no entry in the journal.
        f.fileSystem = [this] {
            journal.Add("file system");
            return std::make_unique<enFileSystemManager>(dir / "data/*.dat", dir / "data");
        };
        f.initCommandScripts = [this] { journal.Add("command scripts"); };
        // A FakeComponent enters its own name when constructed, so these factories add nothing.
        // FakeDevice records only its destruction, which is why the device factory writes the
        // entry itself.
        f.scriptHost = [this] { return std::make_unique<FakeComponent>(journal, "lua"); };
        f.device = [this](plat::MainWindow&) {
            journal.Add("device");
            return std::make_unique<FakeDevice>(journal);
        };
        // Cursor, viewport and overlay are pairs of functions without an object. Their release
        // writes the name with a tilde, the same form the fakes' destructors use.
        f.createCursor = [this] { journal.Add("cursor"); };
        f.releaseCursor = [this] { journal.Add("~cursor"); };
        f.renderer = [this] { return std::make_unique<FakeComponent>(journal, "renderer"); };
        f.createViewport = [this] { journal.Add("viewport"); };
        f.destroyViewport = [this] { journal.Add("~viewport"); };
        f.effectsFactory = [this] { return std::make_unique<FakeComponent>(journal, "effects"); };
        f.camera = [this] { return std::make_unique<FakeComponent>(journal, "camera"); };
        f.soundDevice = [this] { return std::make_unique<FakeComponent>(journal, "sound"); };
        f.secondCamera = [this] { return std::make_unique<FakeComponent>(journal, "camera 2"); };
        f.music = [this] { return std::make_unique<FakeComponent>(journal, "music"); };
        f.createOverlay = [this] { journal.Add("overlay"); };
        f.releaseOverlay = [this] { journal.Add("~overlay"); };
    }

    void PressKey(uint8_t code) { engine->inputSystem().keyEvent(code, true); }
    void ReleaseKey(uint8_t code) { engine->inputSystem().keyEvent(code, false); }
};

TEST_F(EngineTest, CreatesItsComponentsInOrderAndDestroysThemInReverse) {
    FillAllSlots();
    // Has to stand before MakeEngine to catch the lines logged during the start.
    qrvtest::LogCapture log(dir.str());
    MakeEngine();
    ASSERT_EQ(initResult, kInitOk);

    // Only the relative order of first occurrences is checked, so other entries may lie between
    // these. In "camera limits 96 450" the first number is the lowest pitch times 100, cut to a
    // whole number, and the second the greatest height.
    const std::vector<std::string> created = {
        "command scripts", "file system", "lua",      "device", "screen 1024x768",      "cursor",
        "renderer",        "viewport",    "effects",  "camera", "camera limits 96 450", "lua start",
        "release hover",   "sound",       "camera 2", "music",  "device windowed",      "overlay"};
    int last = -1;
    for (const std::string& step : created) {
        const int at = journal.IndexOf(step);
        // An absent step gives -1. Stopping here keeps that -1 out of last, where it would let the
        // steps after it pass in a wrong order.
        ASSERT_GE(at, 0) << step;
        EXPECT_GT(at, last) << step << " out of order";
        last = at;
    }
    EXPECT_NE(engine->fileSystem, nullptr);
    EXPECT_NE(engine->resourceManager, nullptr);

    // rfind with position 0 matches only at the start of a line, so this drops lines that begin
    // with ERROR or WARNING and keeps those that merely contain the word.
    std::vector<std::string> notices;
    for (const std::string& line : log.Lines())
        if (line.rfind("ERROR", 0) != 0 && line.rfind("WARNING", 0) != 0) notices.push_back(line);
    const std::vector<std::string> expectedLines = {"Timer initialized",
                                                    "FileSystemManager created",
                                                    "ResourceManager created",
                                                    "Renderer initialized",
                                                    "X3D",
                                                    "Effects",
                                                    "Camera",
                                                    "setLock",
                                                    "Script engine initialized"};
    EXPECT_EQ(notices, expectedLines);

    journal.events.clear();
    engine.reset();
    // Here the whole journal must match, so an extra event fails too. The order is no exact mirror
    // of the creation: the overlay is made last but goes second, after the cursor, and the device
    // goes before music and sound. The sound device is shut down before it is destroyed.
    const std::vector<std::string> destroyed = {"~cursor", "~overlay",       "~effects",  "~renderer",
                                                "~camera", "~camera 2",      "~viewport", "~device",
                                                "~music",  "sound shutdown", "~sound",    "~lua"};
    EXPECT_EQ(journal.events, destroyed);
    EXPECT_EQ(gEngine, nullptr);
}

// A detecting start measures before the window exists and fits the preset to the drawing device
// once that is made, before the mode is applied and written back; a start that reads the keys
// asks nothing; a later detecting load (a profile's first start) fits at once.
TEST_F(EngineTest, ADetectedPresetIsFittedToTheDrawingDeviceOnceItExists) {
    FillAllSlots();
    // With no AutoDetectSettings key in the file the start is a detecting one. The two hooks set
    // different texture resolutions, 1 and then 4, so the value written back tells which of them
    // had the last word.
    WriteSettings("[Graphix]\nFullScreen=0\n");
    gEngineFactories.autoDetectQuality = [this](enEngineSettings& record) {
        journal.Add("detect");
        record.fullScreen = false;
        record.width = 1024;
        record.height = 768;
        record.texturesResolution = 1;
    };
    gEngineFactories.fitQualityToDevice = [this](enEngineSettings& record) {
        journal.Add("fit");
        record.texturesResolution = 4;
    };
    MakeEngine();
    ASSERT_EQ(initResult, kInitOk);
    const std::vector<std::string> order = {"detect", "device", "fit", "device windowed"};
    int last = -1;
    for (const std::string& step : order) {
        const int at = journal.IndexOf(step);
        ASSERT_GE(at, 0) << step;
        EXPECT_GT(at, last) << step << " out of order";
        last = at;
    }
    EXPECT_EQ(journal.Count("fit"), 1);
    EXPECT_EQ(GetSettingInt("Graphix", "TexturesResolution", 0), 4) << "the fitted preset is written back";

    // The first start leaves detection switched off, so this load reads the stored 4 and calls
    // neither hook.
    engine->loadSettings();
    EXPECT_EQ(journal.Count("fit"), 1) << "the keys were read: nothing to fit";
    EXPECT_EQ(engine->settings.texturesResolution, 4);

    SetSettingInt("Graphix", "AutoDetectSettings", 1);
    engine->loadSettings();
    // Three loads and two detections: the count also proves that the load in the middle did not
    // detect.
    EXPECT_EQ(journal.Count("detect"), 2);
    EXPECT_EQ(journal.Count("fit"), 2);
}

TEST_F(EngineTest, RunsWithoutTheComponentsOfLaterLibraries) {
    // The slots stay as the fixture left them: only the window and the sleep do anything, and the
    // file system factory returns null.
    MakeEngine();
    ASSERT_EQ(initResult, kInitOk);
    EXPECT_EQ(engine->renderer, nullptr);
    engine->setClearColor(0xFF102030);
    RunUntilPump(3);
    // The frame whose pump queues the close still counts in full, and none follows it: closing at
    // pump 3 gives three ticks.
    EXPECT_EQ(host.ticks, 3);
    ASSERT_FALSE(window->presents.empty()) << "without a renderer the window shows its clear colour";
    EXPECT_EQ(window->presents.back(), 0xFF102030u);
    EXPECT_EQ(window->title, "Quorvath");
}

TEST_F(EngineTest, MusicControllerOnlyWithSound) {
    FillAllSlots();
    // WriteSettings replaces the whole file, so the fixture's FullScreen=0 has to be repeated
    // here.
    WriteSettings("[Graphix]\nFullScreen=0\n[Sound]\nUseSound=0\n");
    MakeEngine();
    EXPECT_EQ(engine->musicController, nullptr);
    // The fake music enters its name on construction, so a count of 0 shows that its factory was
    // not called at all, not just that its result was dropped.
    EXPECT_EQ(journal.Count("music"), 0);
    EXPECT_NE(engine->soundDevice, nullptr);
}

TEST_F(EngineTest, FullScreenNeedsADisplayModeOfAtLeast1024By720) {
    // In the first list 1280x700 is wide enough but 20 lines too low, so nothing fits and the
    // sizes are not looked at. In the second, 1280x1024 is taken first and 1024x768 replaces it;
    // 1152x864 is larger, and 1024x720 is lower but equally wide, so neither replaces it.
    struct Case {
        std::vector<plat::DisplayMode> modes;
        int result;
        int32_t width;
        int32_t height;
    } cases[] = {
        {{{640, 480, 60}, {800, 600, 60}, {1280, 700, 60}}, kInitWrongResolution, 0, 0},
        // The first big enough, replaced only by a later one smaller in both directions.
        {{{800, 600, 60}, {1280, 1024, 60}, {1024, 768, 60}, {1152, 864, 60}, {1024, 720, 60}},
         kInitOk,
         1024,
         768},
        {{{1600, 1200, 60}, {1280, 720, 60}}, kInitOk, 1280, 720},
    };
    for (const Case& c : cases) {
        WriteSettings("[Graphix]\nFullScreen=1\nWidth=800\nHeight=600\n");
        // Runs in the window factory, before the engine gets the window, so the mode list is
        // already there when init chooses from it.
        onWindow = [&c](plat::NullMainWindow& w) { w.setDisplayModes(c.modes); };
        MakeEngine();
        EXPECT_EQ(initResult, c.result);
        if (c.result == kInitOk) {
            EXPECT_EQ(engine->settings.width, c.width);
            EXPECT_EQ(engine->settings.height, c.height);
            EXPECT_TRUE(engine->isFullScreen());
        }
        // MakeEngine constructs the new engine before the assignment destroys the old one. Without
        // this reset two engines would exist at once, and the old one's teardown would run after
        // the new one's construction.
        engine.reset();
    }
}

// A first start without a window (a display no server answers) has measured the machine but
// never fitted the preset to a drawing device: the next start measures again.
TEST_F(EngineTest, NoWindowIsReportedNotCrashed) {
    struct Case {
        bool detecting;
        int autoDetectAfter;
    };
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        // Leaving the key out makes the start detect, and a 0 makes it read the stored settings.
        WriteSettings(c.detecting ? "[Graphix]\nFullScreen=0\n" : "[Graphix]\nAutoDetectSettings=0\n");
        gEngineFactories.autoDetectQuality = [](enEngineSettings&) {};
        onWindow = [](plat::NullMainWindow& w) { w.failCreate = true; };
        qrvtest::LogCapture log(dir.str());
        MakeEngine();
        EXPECT_EQ(initResult, kInitNoWindow);
        EXPECT_EQ(log.Count("Main window"), 1);
        // The default of -1 tells a missing key from a stored 0. In the detecting case the file
        // had no such key, so the 1 was put there by the failed start.
        EXPECT_EQ(GetSettingInt("Graphix", "AutoDetectSettings", -1), c.autoDetectAfter) << c.detecting;
        engine.reset();
    }
}

TEST_F(EngineTest, InactiveFramesSleepAndDoNotRenderButStillTick) {
    FillAllSlots();
    MakeEngine();
    // MakeEngine has set the pump count back to 0, so these numbers count the frames of run from
    // 1. A message queued in a pump shows from the next frame on: deactivation at 2 changes frame
    // 3, activation at 4 changes frame 5.
    window->onPump = [this](int pump) {
        if (pump == 2) window->queue(plat::WindowMessageType::kActivate, 0);
        if (pump == 4) window->queue(plat::WindowMessageType::kActivate, 1);
        if (pump == 5) window->queue(plat::WindowMessageType::kClose);
    };
    journal.events.clear();
    engine->run();
    // Frames 3 and 4 ran inactive.
    EXPECT_EQ(host.ticks, 5);
    // Of the five frames, 3 and 4 sleep 100 ms each while 1, 2 and 5 render and update the
    // effects. The script host is updated in all five, as the window tick is.
    EXPECT_EQ(journal.Count("sleep 100"), 2);
    EXPECT_EQ(journal.Count("render"), 3);
    EXPECT_EQ(journal.Count("effects update"), 3);
    EXPECT_EQ(journal.Count("lua update"), 5);
    EXPECT_EQ(journal.Count("music refresh"), 1) << "sound buffers refresh when the window comes back";
    EXPECT_TRUE(engine->closeRequested());
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(EngineTest, FrameStepsRunInOrder) {
    FillAllSlots();
    MakeEngine();
    journal.events.clear();
    RunUntilPump(1);
    // The journal is compared as a whole, so a step added, dropped or moved fails, and so does a
    // sleep in an active frame.
    const std::vector<std::string> frame = {"mouse",          "tick",   "posted",      "lua update",
                                            "effects update", "render", "music update"};
    EXPECT_EQ(journal.events, frame);
}

TEST_F(EngineTest, CpuSharingSleepsEveryFrame) {
    WriteSettings("[Graphix]\nFullScreen=0\nCPUSharing=7\n");
    MakeEngine();
    RunUntilPump(4);
    // The setting is the length of the sleep in milliseconds, once per frame. The value -1 in the
    // second half switches it off.
    EXPECT_EQ(sleeps, (std::vector<uint32_t>{7, 7, 7, 7}));
    sleeps.clear();
    engine.reset();
    WriteSettings("[Graphix]\nFullScreen=0\nCPUSharing=-1\n");
    MakeEngine();
    RunUntilPump(4);
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(EngineTest, AltEnterTogglesFullScreenOncePerPress) {
    WriteSettings("[Graphix]\nFullScreen=0\nWidth=1024\nHeight=768\n");
    MakeEngine();
    window->onPump = [this](int pump) {
        // Alt goes down at pump 1 and stays down. Return at pump 2 switches to full screen, its
        // release at 3 arms the next press, and the press at 4 switches back.
        switch (pump) {
            case 1:
                PressKey(plat::kScanLeftAlt);
                break;
            case 2:
                PressKey(plat::kScanReturn);
                break;
            case 3:
                ReleaseKey(plat::kScanReturn);
                break;
            case 4:
                PressKey(plat::kScanReturn);
                break;  // held Alt, a second press
            // Return is still held from pump 4 until here, so a toggle that repeated while the key
            // is down would show up as a third mode change.
            case 8:
                window->queue(plat::WindowMessageType::kClose);
                break;
        }
    };
    // Drops mode changes made by the start, so that the two expected below come from the key
    // presses alone.
    window->modeChanges.clear();
    engine->run();
    ASSERT_EQ(window->modeChanges.size(), 2u);
    EXPECT_TRUE(window->modeChanges[0].fullScreen);
    EXPECT_FALSE(window->modeChanges[1].fullScreen);
    EXPECT_EQ(journal.Count("key"), 1) << "only Alt itself reaches the windows";
    EXPECT_EQ(GetSettingInt("Graphix", "FullScreen", -1), 0) << "the setting follows the mode";
}

TEST_F(EngineTest, AltTabIsIgnoredAndTabHeldKeepsKeysFromTheFocusWindow) {
    MakeEngine();
    window->onPump = [this](int pump) {
        switch (pump) {
            case 1:
                PressKey(plat::kScanRightAlt);
                break;
            case 2:
                PressKey(plat::kScanTab);
                break;
            case 3:
                // With both keys up, the Tab at pump 5 comes without Alt and is treated as a plain
                // Tab.
                ReleaseKey(plat::kScanRightAlt);
                ReleaseKey(plat::kScanTab);
                break;
            case 5:
                PressKey(plat::kScanTab);
                break;
            case 6:
                PressKey(plat::kScanA);
                break;
            case 7:
                window->queue(plat::WindowMessageType::kClose);
                break;
        }
    };
    journal.events.clear();
    engine->run();
    // Count compares whole entries, so "key" does not include the "key with tab" ones.
    EXPECT_EQ(journal.Count("key"), 1) << "right Alt; Tab with Alt reaches nobody";
    // Tab itself is held when it is pressed, so its press stays with the quick tools menu (the
    // focus moves through the Tab character instead), and so does A while Tab is held.
    EXPECT_EQ(journal.Count("key with tab"), 2);
}

TEST_F(EngineTest, CharactersGoToTheTreeUnlessSuppressed) {
    MakeEngine();
    window->queue(plat::WindowMessageType::kChar, 'a');
    // Messages are handled in the state that holds when they are pumped, not when they were
    // queued, so each character is pumped before the switch changes.
    engine->pumpMessages();
    engine->suppressCharInput(true);
    window->queue(plat::WindowMessageType::kChar, 'b');
    engine->pumpMessages();
    // The suppressed 'b' is lost, not kept back: lifting the suppression does not deliver it.
    // Character 27, a control code, passes like a letter.
    engine->suppressCharInput(false);
    window->queue(plat::WindowMessageType::kChar, 27);
    engine->pumpMessages();
    EXPECT_EQ(host.chars, (std::vector<uint32_t>{'a', 27}));
}

TEST_F(EngineTest, ExitLoopEndsOnlyTheInnermostLoop) {
    MakeEngine();
    int innerReturned = 0;
    int outerTicksAfterInner = 0;
    // The tick number runs on across both loops. Ticks 1 and 2 belong to the outer loop, 3 and 4
    // to the one started inside tick 2. After tick 4 ends the inner loop, tick 2 resumes with
    // depth 1, and the outer loop ends at its second further tick, number 6.
    host.onTick = [&](int tick) {
        if (tick == 2) {
            engine->run();  // a modal dialog's loop inside this frame
            ++innerReturned;
            EXPECT_EQ(engine->loopDepth(), 1);
        } else if (tick == 4) {
            EXPECT_EQ(engine->loopDepth(), 2);
            engine->exitLoop(5);  // beyond the levels: nothing
            engine->exitLoop(1);
        } else if (innerReturned) {
            ++outerTicksAfterInner;
            if (outerTicksAfterInner == 2) engine->exitLoop(1);
        }
    };
    engine->run();
    EXPECT_EQ(innerReturned, 1);
    EXPECT_EQ(outerTicksAfterInner, 2) << "the outer loop went on after the inner one ended";
    // Leaving loops by exitLoop does not raise the quit request, unlike a window close, so a later
    // run is not barred by it.
    EXPECT_FALSE(engine->quitRequested());
    EXPECT_EQ(engine->loopDepth(), 0);
}

TEST_F(EngineTest, QuitInsideANestedLoopEndsEveryLoop) {
    MakeEngine();
    int afterInner = 0;
    // Tick 1 is the outer loop's and ticks 2 and 3 are the inner one's. The close queued in tick 3
    // ends the inner loop, and the outer one then finishes its first frame and stops.
    host.onTick = [&](int tick) {
        if (tick == 1) {
            engine->run();
            ++afterInner;
        }
        if (tick == 3) window->queue(plat::WindowMessageType::kClose);
    };
    engine->run();
    EXPECT_EQ(afterInner, 1);
    EXPECT_EQ(host.ticks, 3) << "the outer loop ran no further frame after the quit";
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(EngineTest, ActivationShowsAndMinimisesAFullScreenWindow) {
    WriteSettings("[Graphix]\nFullScreen=1\nWidth=1024\nHeight=768\n");
    FillAllSlots();
    MakeEngine();
    window->shows.clear();
    journal.events.clear();
    // Called directly, so the change is there when the call returns and no frame runs in between.
    // Losing activation minimises the window, and gaining the focus is enough to activate and show
    // it again.
    engine->windowProc({plat::WindowMessageType::kActivate, 0});
    EXPECT_TRUE(engine->isInactive());
    engine->windowProc({plat::WindowMessageType::kSetFocus, 0});
    EXPECT_TRUE(engine->isActive());
    EXPECT_EQ(window->shows,
              (std::vector<plat::ShowCommand>{plat::ShowCommand::kMinimize, plat::ShowCommand::kShow}));
    // Sound settings are committed on leaving and on coming back, but the music refresh belongs to
    // the return alone.
    EXPECT_EQ(journal.Count("sound commit"), 2);
    EXPECT_EQ(journal.Count("music refresh"), 1);
}

TEST_F(EngineTest, TimerPausesNest) {
    MakeEngine();
    EXPECT_FALSE(engine->isTimerPaused());
    // The counter runs at 1,000,000 ticks a second, so this is a quarter of a second. It stands
    // still between such lines, which is what allows exact comparison below.
    counter.ticks += 250000;
    const float running = timerCommand(kTimerAppTime);
    engine->pauseTimer(true);
    engine->pauseTimer(true);
    // Two pauses against one release leave a depth of one, so the timer stays stopped until the
    // second release.
    engine->pauseTimer(false);
    EXPECT_TRUE(engine->isTimerPaused());
    EXPECT_TRUE(timerIsStopped());
    counter.ticks += 1000000;  // a second passes while paused: it is no application time
    EXPECT_FLOAT_EQ(timerCommand(kTimerAppTime), running);
    engine->pauseTimer(false);
    EXPECT_FALSE(engine->isTimerPaused());
    EXPECT_FALSE(timerIsStopped());
    // Resuming goes on from the stopped value: the second that passed meanwhile is dropped, not
    // caught up.
    EXPECT_FLOAT_EQ(timerCommand(kTimerAppTime), running);
    counter.ticks += 500000;
    EXPECT_NEAR(timerCommand(kTimerAppTime), running + 0.5f, 1e-5f);
}

TEST_F(EngineTest, ScreenshotsTakenOnePerRenderedFrameWithTheTimerPaused) {
    FillAllSlots();
    MakeEngine();
    engine->captureCount = 2;
    journal.events.clear();
    RunUntilPump(3);
    // Frames 1 and 2 use up the two captures and frame 3 takes none, with the timer running again
    // afterwards.
    EXPECT_EQ(journal.Count("screenshot"), 2);
    EXPECT_EQ(engine->captureCount, 0);
    EXPECT_FALSE(engine->isTimerPaused());
}

// The panorama's count and picture width follow the view's height and the strip width; strips
// beyond the picture's 8192 columns are left out rather than written past its edge.
TEST_F(EngineTest, PanoramaStripsCoverOneTurnAndStayInsideThePicture) {
    // In these cases the strips of a full turn are six times the height divided by the strip
    // width, and the run takes one frame more. Height 600 with width 2 gives 3600 / 2 = 1800
    // strips and 1801 frames. Height 1400 would need 8400 columns: all 8401 frames still run, but
    // only 8192 strips are copied.
    const struct {
        int32_t height;
        float stripWidth;
        int frames;
        size_t copies;
        int32_t savedWidth;
    } cases[] = {
        {600, 1.0f, 3601, 3600, 3600},
        {600, 2.0f, 1801, 1800, 3600},
        {1400, 1.0f, 8401, 8192, 8192},
        {100, 0.0f, 601, 600, 600},  // a strip width below one pixel counts as one
    };
    FillAllSlots();
    FakeDevice* device = nullptr;
    // Set after FillAllSlots, which would overwrite it. It keeps a plain pointer to the device the
    // engine owns, because the copied strips are recorded in the device and not in the journal.
    gEngineFactories.device = [this, &device](plat::MainWindow&) {
        auto made = std::make_unique<FakeDevice>(journal);
        device = made.get();
        return made;
    };
    for (const auto& c : cases) {
        MakeEngine();
        ASSERT_NE(device, nullptr);
        // The fake reports no viewport while its width is 0. A width of 40 puts the middle at
        // column 20, and that is where wide strips start too, with no shift by half a strip.
        device->viewportWidth = 40;
        device->viewportHeight = c.height;
        engine->stripWidth = c.stripWidth;
        journal.events.clear();
        engine->beginPanorama();
        engine->beginPanorama();  // a second press while it runs changes nothing
        EXPECT_EQ(engine->captureCount, c.frames) << c.height;
        EXPECT_EQ(journal.Count("panorama target 8192x" + std::to_string(c.height)), 1);
        int frames = 0;
        // The second condition stops a capture that never counts down; the longest case needs 8401
        // frames.
        while (engine->captureCount > 0 && frames < 10000) {
            engine->renderFrame();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.height;
        ASSERT_EQ(device->strips.size(), c.copies) << c.height;
        const int32_t strip = c.stripWidth < 1.0f ? 1 : static_cast<int32_t>(c.stripWidth);
        // Strips lie side by side without gaps: with width 2 the last of 1800 starts at column
        // 3598. ASSERT ends the test at the first wrong strip instead of reporting thousands.
        for (size_t i = 0; i < device->strips.size(); ++i) {
            ASSERT_EQ(device->strips[i].column, static_cast<int32_t>(i) * strip);
            ASSERT_EQ(device->strips[i].width, strip);
            ASSERT_EQ(device->strips[i].sourceX, 20) << "the middle of the view";
        }
        EXPECT_EQ(journal.Count("panorama composed.bmp " + std::to_string(c.savedWidth)), 1) << c.height;
        EXPECT_EQ(journal.Count("panorama released"), 1);
        EXPECT_FALSE(engine->panorama);
        EXPECT_FALSE(engine->isTimerPaused());
        // The depth itself is checked because the second beginPanorama could otherwise leave a
        // pause behind.
        EXPECT_EQ(gTimerPauseDepth, 0);
        // Destroys the device along with the engine, so the pointer is cleared next and the check
        // at the top of the loop tests the new device, not a stale address.
        engine.reset();
        device = nullptr;
    }
}

TEST_F(EngineTest, CursorKindOfTheHoveredWindowGoesToTheDevice) {
    FillAllSlots();
    MakeEngine();
    host.cursorKind = 11;
    journal.events.clear();
    RunUntilPump(1);
    EXPECT_EQ(journal.Count("cursor kind 11"), 1);
    host.desktop = false;
    journal.events.clear();
    // The false asks for a full dispatch, which the host would enter as "mouse" if it were
    // reached.
    engine->dispatchMouse(false);
    EXPECT_EQ(journal.Count("mouse"), 0) << "no dispatch without a desktop";
}

TEST_F(EngineTest, RenderedFramesSetEngineTime) {
    MakeEngine();
    // Cleared so that a time left by an earlier test cannot satisfy the check.
    gEngineTime = 0.0f;
    const float start = timerCommand(kTimerAppTime);
    // Each frame takes 20 ms of the test's clock.
    window->onPump = [this](int) { counter.ticks += 20000; };
    RunUntilPump(3);
    // Three frames rendered, the clock read at each: the last one 40 ms after the first.
    EXPECT_NEAR(gEngineTime, start + 0.04f, 1e-5f);
    EXPECT_GT(gFrameTime, 0.001f);
    // The frame time may not exceed the 20 ms step; the 1e-6 leaves room for rounding.
    EXPECT_LE(gFrameTime, 0.02f + 1e-6f);
}

}  // namespace

namespace {

// A video mode is applied as a whole record: it is stored with colour depth 32 and 3D hit points
// 1, a larger size resets the refresh rate to 60, and a change the window does not see (gamma)
// still reaches the device.
TEST_F(EngineTest, VideoModeRecordsAreStoredWholeAndReachTheDevice) {
    FillAllSlots();
    WriteSettings(
        "[Graphix]\nAutoDetectSettings=0\nFullScreen=0\nWidth=800\nHeight=600\nRefreshRate=75\n"
        "TexturesColorDepth=16\n3DHitPoints=0\nSpecialKeys=1\n");
    MakeEngine();
    ASSERT_EQ(initResult, kInitOk);
    EXPECT_EQ(GetSettingInt("Graphix", "TexturesColorDepth", 0), 32);
    EXPECT_EQ(GetSettingInt("Graphix", "3DHitPoints", 0), 1);
    EXPECT_EQ(engine->specialKeys, 1) << "read when the settings are not detected";

    // The start has already sent a mode to the device, so the changes are counted from here.
    const int switches = journal.Count("device windowed");
    enEngineSettings record = engine->settings;
    record.gamma = 1.5f;
    engine->setVideoMode(record);
    EXPECT_EQ(journal.Count("device windowed"), switches + 1);
    engine->setVideoMode(record);
    EXPECT_EQ(journal.Count("device windowed"), switches + 1) << "nothing changed";

    record.width = 1024;
    record.height = 768;
    record.refreshRate = 85;
    // Growing from 800x600 to 1024x768 overrides the 85 asked for. The record itself still holds
    // 85, and that rate is accepted once the size shrinks again.
    engine->setVideoMode(record);
    EXPECT_EQ(engine->settings.refreshRate, 60);
    record.width = 800;
    record.height = 600;
    engine->setVideoMode(record);
    EXPECT_EQ(engine->settings.refreshRate, 85);
    EXPECT_EQ(GetSettingInt("Graphix", "RefreshRate", 0), 85);
}

}  // namespace
