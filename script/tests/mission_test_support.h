#pragma once
// Shared pieces of the game-script-function tests: a recording in-game screen with a running game
// and an optional computer copy, a script instance that serves a chosen scenario event while it
// lives, and the frame of a command as numbers.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "core/base/streams/memory_stream.h"
#include "model/commands/basic_cmd.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "script/host/instances/lua_script_instance.h"
#include "script/mission/mission_screen.h"
#include "script/presentation/mob_state.h"

namespace missiontest {

class FakeMissionScreen : public XMissionScreen {
public:
    FakeMissionScreen() { SetMissionScreen(this); }
    ~FakeMissionScreen() override { SetMissionScreen(nullptr); }
    FakeMissionScreen(const FakeMissionScreen&) = delete;
    FakeMissionScreen& operator=(const FakeMissionScreen&) = delete;

    XGameData* GetRunningGame() override { return running; }
    XGameData* GetComputerGame() override { return computer; }
    bool IsUnitOnScreen(int32_t unitId) override { return onScreen.count(unitId) != 0; }
    // A flat terrain: x = column x 10, height 0, z = row x 5.
    bool HexToWorld(XPOS hex, float out[3]) override {
        out[0] = static_cast<float>(hex.x) * 10.0f;
        out[1] = 0.0f;
        out[2] = static_cast<float>(hex.y) * 5.0f;
        return true;
    }
    void FlyCameraTo(const float target[3]) override { flights.push_back({target[0], target[1], target[2]}); }
    void SetScriptedOutcome(int32_t value) override { outcome = value; }
    int32_t GetSelectedUnit() override { return selectedUnit; }
    int32_t GetSelectedCountry() override { return selectedCountry; }
    bool IsDesantInfoDisplaying() override { return desantInfo; }
    bool AllUnitsActed() override { return allActed; }
    void ReadHudFlags() override { ++hudReads; }
    bool EndScriptedScenePlayback() override {
        ++playbackEnds;
        return hasSceneDialog;
    }

    XGameData* running = nullptr;
    XGameData* computer = nullptr;
    std::set<int32_t> onScreen;
    std::vector<std::vector<float>> flights;
    int32_t outcome = 0;
    int32_t selectedUnit = 0;
    int32_t selectedCountry = 0;
    bool desantInfo = false;
    bool allActed = false;
    int32_t hudReads = 0;
    int32_t playbackEnds = 0;
    bool hasSceneDialog = false;
};

// While it lives, the running script instance serves the event (and the scene state is set).
class ServingEvent {
public:
    explicit ServingEvent(int32_t event, bool inScene = false, bool skipping = false)
        : instance_(event),
          savedInstance_(gCurrentScriptInstance),
          savedMob_(gMobInstance),
          savedSkip_(gMobSkip) {
        gCurrentScriptInstance = &instance_;
        gMobInstance = inScene ? &instance_ : nullptr;
        gMobSkip = skipping ? 1 : 0;
    }
    ~ServingEvent() {
        gCurrentScriptInstance = savedInstance_;
        gMobInstance = savedMob_;
        gMobSkip = savedSkip_;
    }
    ServingEvent(const ServingEvent&) = delete;
    ServingEvent& operator=(const ServingEvent&) = delete;

private:
    enLuaScriptInstance instance_;
    enLuaScriptInstance* savedInstance_;
    enLuaScriptInstance* savedMob_;
    uint8_t savedSkip_;
};

// type, version, then the body as int32 values (trailing bytes one value each).
inline std::vector<int32_t> Frame(const XBasicCmd& command) {
    XMemoryStream stream;
    command.Write(stream);
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
    stream.Seek(0, 0);
    if (!bytes.empty()) stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    std::vector<int32_t> values;
    size_t at = 0;
    for (; at + 4 <= bytes.size(); at += 4) {
        if (at == 8) continue;  // the body size
        values.push_back(static_cast<int32_t>(static_cast<uint32_t>(bytes[at]) | bytes[at + 1] << 8 |
                                              bytes[at + 2] << 16 |
                                              static_cast<uint32_t>(bytes[at + 3]) << 24));
    }
    for (; at < bytes.size(); ++at) values.push_back(bytes[at]);
    return values;
}

inline std::vector<std::vector<int32_t>> Frames(const XHistory& history) {
    std::vector<std::vector<int32_t>> frames;
    for (const auto& command : history.Commands()) frames.push_back(Frame(*command));
    return frames;
}

}  // namespace missiontest
