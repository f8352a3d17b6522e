// The camera functions of scripts against a recording camera: stored and restored keys, flights
// by key, by hex and by points with their durations, and the pending key of a skipped scene.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "script/host/script_hosts.h"
#include "script/presentation/camera_functions.h"
#include "script/presentation/camera_speed.h"
#include "script/presentation/mob_state.h"
#include "script/scenario/scenario_properties.h"
#include "script/tests/lua_runner.h"
#include "script/tests/scene_fakes.h"

namespace {

using scenefake::RecordingCamera;

// A key whose values are base, base + 1, ... base + 15.
std::array<float, 16> KeyFrom(float base) {
    // Element i is base + i, so a number in a check names its own index: with base 20, element 12
    // is 32. Small whole bases keep every sum exact in float, which lets the tests compare with
    // ==.
    std::array<float, 16> key{};
    for (int i = 0; i < 16; ++i) key[static_cast<size_t>(i)] = base + static_cast<float>(i);
    return key;
}

// The same key as the 16 arguments of a script call.
std::string KeyArguments(float base) {
    std::string out;
    // The base is cut to a whole number, so only whole bases give the same key here as in KeyFrom.
    for (int i = 0; i < 16; ++i) out += (i ? ", " : "") + std::to_string(static_cast<int>(base) + i);
    return out;
}

// The skip flag, speed, pending flag and point list are globals that outlive a test, so they are
// put back both before and after each one. gCameraKey is not reset: a test that reads it must
// first make a call that sets it.
class CameraFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gMobSkip = 0;
        gCameraSpeed = 1.0f;
        gPendingCameraKeySet = 0;
        gCameraPoints.clear();
    }
    void TearDown() override {
        gMobSkip = 0;
        gCameraSpeed = 1.0f;
        gPendingCameraKeySet = 0;
        gCameraPoints.clear();
    }
    RecordingCamera camera;
};

TEST_F(CameraFunctionsTest, RestoreFliesByDefaultAndJumpsWithZero) {
    enLuaVM* host = EnsureGameLuaVM();
    ASSERT_NE(host, nullptr);
    camera.matrix = KeyFrom(1);
    EXPECT_EQ(Eval(*host, "StoreCamera()"), "nil");
    // The camera moves away after the store, so the flight's target can only come from the stored
    // key: 1 + 12 = 13 at index 12, where the camera's own matrix now holds 512.
    camera.matrix = KeyFrom(500);

    EXPECT_EQ(Eval(*host, "RestoreCamera()"), "nil");
    ASSERT_EQ(camera.flights.size(), 1u);
    const enFlightParams& flight = camera.flights[0];
    EXPECT_EQ(flight.command, enFlightParams::kFlyToKey);
    EXPECT_EQ(flight.target[0], 13.0f);
    EXPECT_EQ(flight.target[1], 14.0f);
    EXPECT_EQ(flight.target[2], 15.0f);
    // Speed 1 times 600.
    EXPECT_EQ(flight.duration, 600.0f);
    EXPECT_EQ(flight.angles[2], 0.0f);
    EXPECT_EQ(gCameraKey, KeyFrom(1));
    // A flight is only handed to the camera; the matrix is not written by the call.
    EXPECT_EQ(camera.matrixSets, 0);

    // Lua itself counts 0 as true, but this argument is read as false: the matrix becomes the
    // stored key at once and no second flight is added.
    EXPECT_EQ(Eval(*host, "RestoreCamera(0)"), "nil");
    EXPECT_EQ(camera.flights.size(), 1u);
    EXPECT_EQ(camera.matrix, KeyFrom(1));
}

TEST_F(CameraFunctionsTest, KeyFlightsLastTheSpeedTimesSixHundred) {
    enLuaVM* host = EnsureGameLuaVM();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(Eval(*host, "SetCameraSpeed(2) _FlyCamera(" + KeyArguments(20) + ")"), "nil");
    ASSERT_EQ(camera.flights.size(), 1u);
    // Speed 2 times 600 gives 1200.
    EXPECT_EQ(camera.flights[0].duration, 1200.0f);
    EXPECT_EQ(camera.flights[0].target[0], 32.0f);
    EXPECT_EQ(gCameraKey, KeyFrom(20));
}

TEST_F(CameraFunctionsTest, OnePointFlightIgnoresItsTime) {
    enLuaVM* host = EnsureGameLuaVM();
    ASSERT_NE(host, nullptr);
    // A list of one key takes the same path as a flight to a key: the command is kFlyToKey and the
    // duration is the speed 1 times 600, so the 9 has no part in it. The target's third value is
    // 40 + 14 = 54.
    EXPECT_EQ(
        Eval(*host, "InitCameraPointsList() AddCameraPoint(" + KeyArguments(40) + ") FlyCameraByPoints(9)"),
        "nil");
    ASSERT_EQ(camera.flights.size(), 1u);
    EXPECT_EQ(camera.flights[0].command, enFlightParams::kFlyToKey);
    EXPECT_EQ(camera.flights[0].duration, 600.0f);
    EXPECT_EQ(camera.flights[0].target[2], 54.0f);
}

TEST_F(CameraFunctionsTest, FlightAlongPointsCarriesPositionsAndDirections) {
    InitCameraPointsList();
    for (float base : {0.0f, 100.0f, 200.0f}) AddCameraPoint(KeyFrom(base).data());
    FlyCameraByPoints(2.5f);
    ASSERT_EQ(camera.flights.size(), 1u);
    const enFlightParams& flight = camera.flights[0];
    EXPECT_EQ(flight.command, enFlightParams::kFlyByPoints);
    EXPECT_EQ(flight.pointCount, 3);
    EXPECT_EQ(flight.duration, 1000.0f);
    // Target and start both come from the first key, whose base is 0: 0 + 12 and 0 + 14. The last
    // key would give 212 and 214.
    EXPECT_EQ(flight.target[0], 12.0f);
    EXPECT_EQ(flight.start[2], 14.0f);
    // Elements 12 to 14 of each key are its position and 8 to 10 its direction, laid end to end in
    // the order the points were added. The key with base 100 gives 112, 113, 114 and 108, 109,
    // 110.
    EXPECT_EQ(flight.positions, (std::vector<float>{12, 13, 14, 112, 113, 114, 212, 213, 214}));
    EXPECT_EQ(flight.directions, (std::vector<float>{8, 9, 10, 108, 109, 110, 208, 209, 210}));

    // An empty list flies nothing; the list keeps its keys until it is emptied.
    InitCameraPointsList();
    FlyCameraByPoints(1.0f);
    EXPECT_EQ(camera.flights.size(), 1u);
}

TEST_F(CameraFunctionsTest, MoveCameraLooksAtTheHex) {
    MoveCamera(4, 6);
    ASSERT_EQ(camera.flights.size(), 1u);
    EXPECT_EQ(camera.flights[0].command, enFlightParams::kLookAt);
    // Column 4 gives 40 and row 6 gives 30, that is 10 per column and 5 per row; hex 3, 8 in the
    // skipped scene below fits the same steps with 30 and 40.
    EXPECT_EQ(camera.flights[0].target[0], 40.0f);
    EXPECT_EQ(camera.flights[0].target[2], 30.0f);
}

TEST_F(CameraFunctionsTest, SkippedSceneKeepsTheLastKeyPendingInsteadOfMoving) {
    gMobSkip = 1;
    _FlyCamera(KeyFrom(10).data());
    EXPECT_TRUE(camera.flights.empty());
    EXPECT_EQ(gPendingCameraKeySet, 1);
    EXPECT_EQ(gPendingCameraKey, KeyFrom(10));

    // MoveCamera takes the camera's matrix with the centre point at its height as position; the
    // flag stays as it was.
    camera.matrix = KeyFrom(700);
    MoveCamera(3, 8);
    EXPECT_EQ(gPendingCameraKeySet, 1);
    std::array<float, 16> expected = KeyFrom(700);
    // Only the three position elements differ from the matrix; the other thirteen keep 700 + i.
    expected[12] = 30.0f;
    expected[13] = 300.0f;
    expected[14] = 40.0f;
    EXPECT_EQ(gPendingCameraKey, expected);

    // Store, restore and flights along points move nothing either.
    StoreCamera();
    // Neither form may touch the pending key. The check after ApplyPendingCameraKey would show it,
    // as it still expects the key that MoveCamera left.
    RestoreCamera(false);
    RestoreCamera(true);
    AddCameraPoint(KeyFrom(900).data());
    EXPECT_TRUE(camera.flights.empty());
    EXPECT_EQ(camera.matrixSets, 0);

    // The end of the skipped scene puts the camera at the pending key and clears the flag.
    ApplyPendingCameraKey();
    EXPECT_EQ(camera.matrix, expected);
    EXPECT_EQ(gPendingCameraKeySet, 0);
}

TEST_F(CameraFunctionsTest, SkippedSetCameraAndPointsBecomePending) {
    gMobSkip = 1;
    SetCamera(KeyFrom(5).data());
    EXPECT_EQ(camera.matrixSets, 0);
    EXPECT_EQ(gPendingCameraKey, KeyFrom(5));
    AddCameraPoint(KeyFrom(60).data());
    AddCameraPoint(KeyFrom(80).data());
    FlyCameraByPoints(3.0f);
    // The last point added is where the flight would have ended, so it replaces the key with base
    // 5 that SetCamera left pending.
    EXPECT_EQ(gPendingCameraKey, KeyFrom(80));
    EXPECT_TRUE(camera.flights.empty());
}

TEST_F(CameraFunctionsTest, UnskippedEndLeavesTheCameraAlone) {
    _FlyCamera(KeyFrom(10).data());
    gPendingCameraKeySet = 1;  // left over: an unskipped end only clears it
    ApplyPendingCameraKey();
    EXPECT_EQ(camera.matrixSets, 0);
    EXPECT_EQ(gPendingCameraKeySet, 0);
}

TEST_F(CameraFunctionsTest, SetCameraAndInitialCameraFromScripts) {
    enLuaVM* host = EnsureGameLuaVM();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(Eval(*host, "SetCamera(" + KeyArguments(3) + ")"), "nil");
    EXPECT_EQ(camera.matrix, KeyFrom(3));
    EXPECT_EQ(Eval(*host, "SetInitialCamera(" + KeyArguments(30) + ")"), "nil");
    EXPECT_EQ(gScriptProperties.InitialCamera[0], 30.0f);
    EXPECT_EQ(gScriptProperties.InitialCamera[15], 45.0f);
    // A key needs its 16 numbers.
    EXPECT_NE(Eval(*host, "SetCamera(1, 2, 3)").find("ERROR"), std::string::npos);
}

// Uses no fixture, so no RecordingCamera is alive and the script camera is null. The calls must
// get through without one, and _FlyCamera still has to record its key.
TEST(CameraFunctionsWithoutCamera, NothingMovesAndKeysAreKept) {
    ASSERT_EQ(GetScriptCamera(), nullptr);
    RestoreCamera(true);
    MoveCamera(1, 1);
    _FlyCamera(KeyFrom(1).data());
    EXPECT_EQ(gCameraKey, KeyFrom(1));
}

}  // namespace
