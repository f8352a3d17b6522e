// The event-region list: matching a unit, the region test that fires a region once, and the
// stream form with its checks on what a saved stream holds.
#include <gtest/gtest.h>

#include <vector>

#include "core/base/streams/memory_stream.h"
#include "core/tests/support/log_capture.h"
#include "model/commands/command_screen.h"
#include "model/game_data.h"
#include "model/scenario/event_regions.h"
#include "model/serial_io.h"

namespace {

// Takes the place of the game's screen: the constructor registers the object and the destructor
// takes it out again, so it must stay alive for as long as a test expects events.
class RecordingScreen : public XCommandScreen {
public:
    explicit RecordingScreen(const XGameData* shown) : shown_(shown) { SetCommandScreen(this); }
    ~RecordingScreen() override { SetCommandScreen(nullptr); }
    // The game is matched by address, so a second XGameData counts as not shown even if its
    // contents are equal.
    bool ShowsGame(const XGameData& game) const override { return &game == shown_; }
    bool IsReplaying() const override { return false; }
    void PostScriptEvent(const XScriptEvent& event) override { posted.push_back(event); }
    void UndoUnit(int32_t, bool, bool) override {}
    void UndoFire(int32_t, int32_t, bool) override {}
    void RewindPhase(int32_t, int32_t, bool) override {}
    void RemoveFireMarkers() override {}
    std::vector<XScriptEvent> posted;

private:
    const XGameData* shown_;
};

class EventRegionTest : public ::testing::Test {
protected:
    void SetUp() override { gEventRegions.clear(); }
    void TearDown() override {
        gEventRegions.clear();
        // The recorder may capture a test's locals by reference, so it must go before a later test
        // enters a region.
        SetRegionEnteredRecorder(nullptr);
    }
    qrvtest::TempDir dir;
    // Built after dir, because it needs the path.
    qrvtest::LogCapture log{dir.str()};
};

TEST_F(EventRegionTest, ARegionWaitsForItsSideOrItsUnitWithinItsRadius) {
    // The fields are id, unit, side, column, row and radius. A positive unit decides alone, so
    // unit 77 matches region 2 although it comes as side 1; with 0 or -5 the side decides. One
    // step changes column and row by one each, or the row by two: (12,10) is two steps from
    // (10,10), just inside radius 2.
    gEventRegions = {{1, 0, 1, 10, 10, 2}, {2, 77, 2, 4, 4, 0}, {3, -5, 2, 10, 10, 3}};
    const struct {
        int32_t unit, side;
        XPOS hex;
        int32_t region;
    } cases[] = {
        {5, 1, {10, 10}, 1}, {5, 1, {12, 12}, 1},  {5, 1, {12, 10}, 1}, {5, 1, {15, 11}, -1},
        {5, 2, {10, 10}, 3}, {77, 1, {4, 4}, 2},   {77, 2, {5, 5}, -1}, {6, 2, {4, 4}, -1},
        {5, 2, {13, 11}, 3}, {5, 2, {17, 11}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindEventRegion(c.unit, c.side, c.hex), c.region)
            << c.unit << " " << c.hex.x << "," << c.hex.y;
}

TEST_F(EventRegionTest, AnEnteredRegionIsRecordedRemovedAndPostedOnce) {
    XGameData game;
    RecordingScreen screen(&game);
    std::vector<int32_t> recorded;
    SetRegionEnteredRecorder([&](int32_t id, int32_t side, int32_t unit, XPOS hex) {
        recorded.insert(recorded.end(), {id, side, unit, hex.x, hex.y});
    });
    gEventRegions = {{4, 0, 1, 10, 10, 1}, {5, 0, 1, 20, 20, 1}};
    EXPECT_EQ(EnterEventRegion(&game, 9, 1, {11, 11}, true), 4);
    // The recorder gets the hex the unit entered, not the centre of the region, which is (10,10).
    EXPECT_EQ(recorded, (std::vector<int32_t>{4, 1, 9, 11, 11}));
    ASSERT_EQ(screen.posted.size(), 1u);
    EXPECT_EQ(screen.posted[0].kind, kScriptEventRegion);
    EXPECT_EQ(screen.posted[0].id, 4);
    EXPECT_EQ(screen.posted[0].firstOption, 1);
    EXPECT_EQ(screen.posted[0].show, 1);
    ASSERT_EQ(gEventRegions.size(), 1u);
    EXPECT_EQ(gEventRegions[0].id, 5);
    // A second unit on the same hex: the region is gone.
    EXPECT_EQ(EnterEventRegion(&game, 10, 1, {11, 11}, true), -1);
    EXPECT_EQ(screen.posted.size(), 1u);
    // Another game than the one shown: recorded, but nothing posted.
    XGameData other;
    EXPECT_EQ(EnterEventRegion(&other, 10, 1, {20, 20}, false), 5);
    EXPECT_EQ(screen.posted.size(), 1u);
    // Two regions were entered, five numbers each; the call that found no region added none.
    EXPECT_EQ(recorded.size(), 10u);
}

std::vector<uint8_t> Bytes(XMemoryStream& stream) {
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
    // Writing leaves the position at the end, so rewind before reading, and once more so that the
    // caller can read the stream from its start.
    stream.Seek(0, 0);
    if (!bytes.empty()) stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.Seek(0, 0);
    return bytes;
}

TEST_F(EventRegionTest, TheStreamHoldsTheCountThenSixFieldsPerRegion) {
    gEventRegions = {{7, 0, 1, 10, 12, 3}, {2, 44, 2, -1, 5, 0}};
    XMemoryStream stream;
    ASSERT_TRUE(WriteEventRegions(stream));
    const std::vector<uint8_t> bytes = Bytes(stream);
    // 4 bytes of count and 2 regions of 6 fields with 4 bytes each: 4 + 48 = 52.
    ASSERT_EQ(bytes.size(), 52u);
    std::vector<int32_t> values;
    for (size_t i = 0; i < bytes.size(); i += 4) values.push_back(serial::GetI32(&bytes[i]));
    // id, unit, side, radius, column, row.
    EXPECT_EQ(values, (std::vector<int32_t>{2, 7, 0, 1, 3, 10, 12, 2, 44, 2, 0, -1, 5}));
    const std::vector<XEventRegion> written = gEventRegions;
    // A different region in the list shows that reading replaces the list and does not add to it.
    gEventRegions = {{99, 0, 1, 0, 0, 1}};
    ASSERT_TRUE(ReadEventRegions(stream));
    EXPECT_EQ(gEventRegions, written);
}

TEST_F(EventRegionTest, CountsTheStreamCannotHoldAreRefused) {
    const struct {
        std::vector<int32_t> values;
        bool ok;
        size_t regions;
    } cases[] = {
        {{0}, true, 0},
        {{1, 1, 0, 1, 2, 4, 4}, true, 1},
        {{2, 1, 0, 1, 2, 4, 4}, false, 0},  // one region short
        {{-1}, false, 0},                   // negative
        {{0x7fffffff, 1, 2, 3}, false, 0},  // far beyond the bytes
        {{1, 1, 0, 1, 2, 4}, false, 0},     // a record cut short
        {{}, false, 0},                     // no count
    };
    for (const auto& c : cases) {
        XMemoryStream stream;
        for (int32_t v : c.values) serial::WriteI32(stream, v);
        stream.Seek(0, 0);
        // The old region must be gone in every case: a refused stream leaves an empty list,
        // neither the former one nor the part that could be read.
        gEventRegions = {{99, 0, 1, 0, 0, 1}};
        EXPECT_EQ(ReadEventRegions(stream), c.ok) << c.values.size();
        EXPECT_EQ(gEventRegions.size(), c.regions);
    }
    // One log line for each of the five refused cases.
    EXPECT_EQ(log.Count("ReadEventRegions"), 5);
}

}  // namespace
