/*
 * The two fakes put themselves into the model's global slots when built and empty them when
 * destroyed, so a test only has to keep them alive while the game runs. The link hands out
 * scenarios that answer from its public fields and note each deal, and the factory makes computers
 * that answer a turn with PlaySimpleTurn. SampleWorld sets up the global map, settings and text
 * state that a game reads, and must likewise outlive its use. TypesOf and FramesOf turn a history
 * into plain values that a test can compare.
 */
#pragma once
// Fakes and fixtures of the turn hand-over, local game and computer-against-computer tests: the
// scripting layer's scenario parser, a computer player that plays a simple legal turn, and the
// sample planet's map written into the test's own folder.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_system.h"
#include "core/base/memory_stream.h"
#include "core/base/settings.h"
#include "core/base/text_table.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/computer_player.h"
#include "model/local_game_link.h"
#include "model/map_description.h"
#include "model/map_file.h"
#include "model/history/persona.h"
#include "model/serial_io.h"
#include "model/tests/game_test_support.h"
#include "model/history/turn_handover.h"
#include "platform/sys/files.h"
#include "platform/tests/source_tree.h"

namespace handovertest {

// The arguments of one AssignRandomCountries call. It is filled by position there, so the order of
// the fields must match that list.
struct DealCall {
    int32_t ownSide = 0;
    int32_t level = 0;
    int32_t factionA = -9;  // faction of the first player handed over, -9 for none
    int32_t factionB = -9;
    int32_t density = 0;
    int32_t revenue = 0;
};

// The scripting layer's part: records what the game model asks.
class FakeLocalGameLink : public XLocalGameLink {
public:
    // The slot holds one link, and the destructor sets it to null rather than to an earlier link,
    // so keep one alive at a time.
    FakeLocalGameLink() { SetLocalGameLink(this); }
    ~FakeLocalGameLink() override { SetLocalGameLink(nullptr); }

    // The answer of every scenario's Load, whatever file is asked for.
    bool loads = true;
    int32_t playerFaction = 1;
    std::string mapName = "sample_planet.map";
    std::vector<int32_t> side1Allies = {1};  // countries a deal gives each side
    std::vector<int32_t> side2Allies = {3};
    std::vector<DealCall> deals;
    std::vector<std::pair<int32_t, int32_t>> events;
    int32_t victory = 0;

    // The scenario keeps a reference to this link, so the link must outlive it. Fields changed
    // after this call still show in the scenario's answers.
    std::unique_ptr<XLocalScenario> CreateScenario() override { return std::make_unique<Scenario>(*this); }
    bool FireEvent(XGameData&, int32_t number, int32_t argument) override {
        events.emplace_back(number, argument);
        return true;
    }
    int32_t CheckForVictory(XGameData&) override { return victory; }

private:
    struct Scenario : XLocalScenario {
        explicit Scenario(FakeLocalGameLink& l) : link(l) {}
        bool Load(const std::string&) override { return link.loads; }
        int32_t GetPlayerFaction() const override { return link.playerFaction; }
        std::string GetMapName() const override { return link.mapName; }
        int32_t AssignRandomCountries(XCountryList& countries, int32_t ownSide, int32_t level,
                                      const XPlayer* a, const XPlayer* b, int32_t density,
                                      int32_t revenue) override {
            // Recorded before any country is changed, so a call counts even when no listed country
            // exists.
            link.deals.push_back(
                {ownSide, level, a ? a->GetFaction() : -9, b ? b->GetFaction() : -9, density, revenue});
            // Ids without a country are skipped, and countries in neither list keep their side.
            // Side 2 is written last, so an id in both lists ends there. By default country 1 goes
            // to side 1 and country 3 to side 2.
            for (int32_t id : link.side1Allies)
                if (XCountry* c = countries.Get(id)) c->allianceSide = 1;
            for (int32_t id : link.side2Allies)
                if (XCountry* c = countries.Get(id)) c->allianceSide = 2;
            return 1;
        }
        FakeLocalGameLink& link;
    };
};

// One side's whole turn as phase changes and an end of turn.
inline void PlaySimpleTurn(XGameData& game, bool throughAddToHistory) {
    // Read once before any command is applied, so all six commands carry the same side.
    const int32_t side = game.GetLocalSide();
    // Each pair starts with the number the pair before ended on, giving 7, 1, 2, 5, 4, 6; dropping
    // or moving a pair breaks the chain.
    const int32_t phases[][2] = {{7, 1}, {1, 2}, {2, 5}, {5, 4}, {4, 6}};
    for (const auto& p : phases) {
        XBasicCmdPtr command = std::make_unique<XEndPhaseCmd>(p[0], p[1], side);
        // Both routes get the same commands in the same order, so a test can compare what
        // AddToHistory does with adding to the main history directly. A new command is made on
        // each pass because the direct route moves it away.
        if (throughAddToHistory) {
            AddToHistory(game, command, false);
        } else {
            game.GetMainHistory().AddAndApply(std::move(command), false);
        }
    }
    XBasicCmdPtr end = std::make_unique<XEndTurnCmd>(side);
    if (throughAddToHistory) {
        AddToHistory(game, end, false);
    } else {
        game.GetMainHistory().AddAndApply(std::move(end), false);
    }
}

// A computer player that takes the opponent's turn, plays it on its copy and plays a simple turn.
class FakeComputer : public XAITemplate {
public:
    explicit FakeComputer(XGameData& game) : game_(game) {}
    void PlayTurn() override {
        // The order matters: the shared commands are pulled first, then the main history is
        // appended to the previous one and replayed there. The computer's own commands come after
        // that, so this replay does not contain them, and the turn is sent once it is complete.
        PullSharedCommands(game_);
        game_.GetMainHistory().AppendTo(game_.GetPreviousHistory(), true, false);
        game_.GetPreviousHistory().RedoToEnd(false);
        PlaySimpleTurn(game_, true);
        SendTurn(game_);
        // Counted last, so the number stands for turns that were played and sent.
        ++turns;
    }
    // The turn count is the whole saved state, which lets a test see whether a computer came back
    // from a save.
    bool Load(XStream& stream) override { return serial::ReadI32(stream, turns); }
    bool Save(XStream& stream) override { return serial::WriteI32(stream, turns); }
    int32_t turns = 0;

private:
    XGameData& game_;
};

// Fills the global factory slot for its lifetime and leaves it null afterwards. The made counter
// tells a test how many computers the game asked for.
class FakeComputerFactory : public XComputerPlayerFactory {
public:
    FakeComputerFactory() { SetComputerPlayerFactory(this); }
    ~FakeComputerFactory() override { SetComputerPlayerFactory(nullptr); }
    std::unique_ptr<XAITemplate> Create(XGameData& game) override {
        ++made;
        return std::make_unique<FakeComputer>(game);
    }
    int made = 0;
};

// A file that cannot be read gives an empty string and no error of its own.
inline std::string SampleMapDescription() {
    const auto path = qrvtest::SourcePath("content/maps/sample_planet.txt");
    const auto bytes = plat::ReadWholeFile(path.string());
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The sample planet in the folder's "maps", the maps folder pointing there, settings in the
// folder's own file; undone at the end.
class SampleWorld {
public:
    // The old settings path is saved in the initialiser list, before the body replaces it; read
    // any later, it would be the test's own path.
    explicit SampleWorld(const qrvtest::TempDir& dir)
        : fileSystem_(dir / "data/*.dat", dir / "data"), savedSettings_(GetSettingsPath()) {
        // The folder must exist before the map file is written into it below.
        std::filesystem::create_directories(dir.path() / "maps");
        std::filesystem::create_directories(dir.path() / "data");
        SetMapFileSystem(&fileSystem_);
        SetMapsFolder(dir / "maps/");
        SetSettingsPath(dir / "settings.ini");
        XMapDescription map;
        std::string error;
        // The map is written only when the description parses. A failure is not thrown and its
        // text is dropped, so a test has to check ready before it relies on the map.
        ready = ParseMapDescription(SampleMapDescription(), map, error) &&
                WritePlainMapFile(map, dir / "maps/sample_planet.map");
        gTextTable["ai"] = L"Computer";
        gTextTable["default_pl1name"] = L"Red player";
        gTextTable["default_pl2name"] = L"Green player";
        gametest::InstallUnitTypes();
    }
    ~SampleWorld() {
        // This body runs before the members are destroyed, so the global pointer to fileSystem_ is
        // cleared while that object still exists.
        CloseMapArchive();
        SetMapFileSystem(nullptr);
        SetMapsFolder("./maps/");
        SetSettingsPath(savedSettings_);
        gTextTable.erase("ai");
        gTextTable.erase("default_pl1name");
        gTextTable.erase("default_pl2name");
    }
    // A copy would reset the global state a second time when destroyed, and the global pointer
    // refers to this object's own member.
    SampleWorld(const SampleWorld&) = delete;
    SampleWorld& operator=(const SampleWorld&) = delete;
    bool ready = false;

private:
    enFileSystemManager fileSystem_;
    std::string savedSettings_;
};

// The type ids in history order, repeats included; enough to check which commands came and when,
// but not what they hold.
inline std::vector<int32_t> TypesOf(const XHistory& history) {
    std::vector<int32_t> types;
    for (const auto& c : history.Commands()) types.push_back(c->GetTypeId());
    return types;
}

// The history as the bytes it writes, so two histories with equal type ids still differ here when
// their written contents do.
inline std::vector<uint8_t> FramesOf(const XHistory& history) {
    XMemoryStream stream(4096);
    history.Write(stream);
    return gametest::StreamBytes(stream);
}

}  // namespace handovertest
