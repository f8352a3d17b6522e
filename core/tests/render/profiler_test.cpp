// The profiler's sections with nesting, their lines and dump, and the statistics overlay's
// frame rate and counter lines.
#include <gtest/gtest.h>

#include "core/render/profiler.h"
#include "core/gfx/state_cache.h"
#include "core/render/stats_overlay.h"
#include "core/tests/support/log_capture.h"

namespace {

// Time is the plain variable now, which the profiler reads through the callback, so a test sets
// exact durations by assigning to it. It is declared before the profiler so that it is initialised
// first and destroyed last.
class ProfilerTest : public ::testing::Test {
protected:
    float now = 0.0f;
    std::unique_ptr<enProfiler> profiler = std::make_unique<enProfiler>([this] { return now; });
};

// The fixture leaves enabled untouched, so this also pins down that a new profiler starts switched
// off.
TEST_F(ProfilerTest, DisabledProfilerRecordsNothing) {
    profiler->begin("a");
    now = 1.0f;
    profiler->end("a");
    profiler->draw(10, 270);
    EXPECT_TRUE(profiler->sections().empty());
    EXPECT_TRUE(profiler->lastLines.empty());
}

// Outer runs from 0 to 2 and inner from 1 to 1.5. Closing inner adds its 0.5 to the nested time of
// the section still open around it, while outer's own total stays the full 2.0.
TEST_F(ProfilerTest, NestedSectionsAddToTheOuterSectionsChildTime) {
    profiler->enabled = true;
    profiler->begin("Outer");
    now = 1.0f;
    profiler->begin("inner");
    now = 1.5f;
    profiler->end("INNER");  // names compare without case
    now = 2.0f;
    profiler->end("outer");
    ASSERT_EQ(profiler->sections().size(), 2u);
    const enProfilerSection& outer = profiler->sections()[0];
    const enProfilerSection& inner = profiler->sections()[1];
    EXPECT_FLOAT_EQ(outer.total, 2.0f);  // includes the inner section
    EXPECT_FLOAT_EQ(outer.nested, 0.5f);
    EXPECT_FLOAT_EQ(inner.nested, 0.0f);
    EXPECT_EQ(outer.calls, 1);

    // The second run lasts 0.25 and goes into the existing section, so the references taken above
    // show the new values.
    profiler->begin("inner");
    now = 2.25f;
    profiler->end("inner");
    EXPECT_FLOAT_EQ(inner.minimum, 0.25f);
    EXPECT_FLOAT_EQ(inner.maximum, 0.5f);
    EXPECT_FLOAT_EQ(inner.current, 0.25f);
    EXPECT_FLOAT_EQ(outer.nested, 0.5f);  // outer was closed

    // Each section takes six lines, from its name to an empty separator, so inner starts at index
    // 6 and its average is at index 9: (0.5 + 0.25) / 2 = 0.375, printed as 0.38.
    const std::vector<std::string> dump = profiler->dumpLines();
    ASSERT_EQ(dump.size(), 12u);
    EXPECT_EQ(dump[0], "Outer");
    EXPECT_EQ(dump[1], "Maximum time:2.00");
    EXPECT_EQ(dump[4], "Average childrens time:0.50");
    EXPECT_EQ(dump[9], "Average time:0.38");
    EXPECT_EQ(dump[11], "");
}

// The first begin and end pair supplies the 0.500 times. The section is then left open across both
// draws, yet the warning appears in the first one alone, so drawing clears the mark.
TEST_F(ProfilerTest, ASectionOpenWhileDrawingIsMarkedOnce) {
    profiler->enabled = true;
    profiler->begin("Render()");
    now = 0.5f;
    profiler->end("Render()");
    profiler->begin("Render()");
    profiler->draw(10, 270);
    ASSERT_EQ(profiler->lastLines.size(), 1u);
    EXPECT_EQ(profiler->lastLines[0], "0.500(max); 0.500(curr) - Render() warning");
    profiler->draw(10, 270);
    EXPECT_EQ(profiler->lastLines[0], "0.500(max); 0.500(curr) - Render()");
}

// Names beyond the hundredth are dropped without disturbing the stored sections. Destroying the
// profiler writes the dump, with one maximum line per section even though none was ended, so the
// log capture has to be in place before the reset.
TEST_F(ProfilerTest, SectionsAreBoundedAndTheDumpIsLogged) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str());
    profiler->enabled = true;
    for (int i = 0; i < 120; ++i) profiler->begin(("s" + std::to_string(i)).c_str());
    EXPECT_EQ(profiler->sections().size(), 100u);
    profiler.reset();
    EXPECT_EQ(log.Count("Maximum time:"), 100);
}

TEST_F(ProfilerTest, AScopeTimesItsSectionOnEveryWayOut) {
    profiler->enabled = true;
    // The scope finds its profiler through the global, which is put back before the assertions so
    // that it never points at the fixture's destroyed profiler.
    enProfiler* saved = gProfiler;
    gProfiler = profiler.get();
    auto work = [this](bool early) {
        enProfilerScope scope("work");
        now += 0.25f;
        if (early) return;
        now += 0.5f;
    };
    // The full run takes 0.75 and the early return 0.25, which makes the total of 1.0. An open
    // depth of 0 shows that the scope's destructor closed the section on both paths.
    work(false);
    work(true);
    gProfiler = saved;
    ASSERT_EQ(profiler->sections().size(), 1u);
    const enProfilerSection& section = profiler->sections()[0];
    EXPECT_EQ(section.calls, 2);
    EXPECT_EQ(section.openDepth, 0);
    EXPECT_FLOAT_EQ(section.total, 1.0f);
    EXPECT_FLOAT_EQ(section.minimum, 0.25f);
}

TEST(StatsOverlay, FrameRateShowsZeroForTheFirstSecondThenTheLastSecondsRate) {
    enStatsOverlay overlay;
    uint32_t now = 100000;
    EXPECT_EQ(overlay.fpsLine(now).text, "0");
    // These calls end at 100000 + 29 * 33 = 100957, still inside the first second. With the call
    // before the loop they make thirty frames, which the call at 101000 reports.
    for (int i = 0; i < 29; ++i) EXPECT_EQ(overlay.fpsLine(now += 33).text, "0");
    now = 101000;
    const enStatLine line = overlay.fpsLine(now);
    EXPECT_EQ(line.text, "30");
    EXPECT_EQ(line.x, 10.0f);
    EXPECT_EQ(line.y, 10.0f);
}

TEST(StatsOverlay, CounterLinesAndTheirReset) {
    enStatsOverlay overlay;
    enDeviceStats stats;
    stats.primitives = 1234;
    stats.drawCalls = 56;
    stats.textureSwitches = 3;
    stats.textureSwitchesAvoided = 4;
    enOverlayCounters counters;
    counters.sharedCacheSize = 9;
    // The switch is global, so it is turned off again right after the draw to keep it from
    // reaching other tests.
    gShowStats = true;
    overlay.draw(false, &stats, counters, 0);
    gShowStats = false;
    const std::vector<enStatLine>& lines = overlay.lastDrawn;
    ASSERT_EQ(lines.size(), 24u);  // no game screen: no "Max polys per patch"
    EXPECT_EQ(lines[0].text, "Polygons:1234");
    EXPECT_EQ(lines[1].text, "DPs:56");
    EXPECT_EQ(lines[1].x, 250.0f);
    // Attempts are the switches made plus those avoided, 3 + 4.
    EXPECT_EQ(lines[3].text, "TexSwAtt:7");
    EXPECT_EQ(lines[10].text, "RL[Shared] size:9");
    EXPECT_EQ(lines[14].text, "MeshInstances:0");
    EXPECT_EQ(lines[14].y, 160.0f);
    EXPECT_EQ(lines[23].text, "unknown pointers deleted:0");
    // Drawing zeroes the device's counters once their text is built, so each frame counts from 0.
    EXPECT_EQ(stats.primitives, 0);
    EXPECT_EQ(stats.drawCalls, 0);

    counters.gameScreen = true;
    stats.maxPolysPerPatch = 77;
    // On the game screen the extra line is inserted at index 14, where the mesh instances stood
    // before, and the total grows from 24 to 25.
    const std::vector<enStatLine> game = overlay.statLines(stats, counters);
    ASSERT_EQ(game.size(), 25u);
    EXPECT_EQ(game[14].text, "Max polys per patch:77");
}

}  // namespace
