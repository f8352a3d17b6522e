/*
 * Builds playable games from the sample content and turns them into plain values, so that two
 * states of a game can be compared. The fixture registers its fakes by address, Start puts a game
 * on a screen, and PlayIntoCombat followed by EndTurnOfSide1 fills the histories with commands.
 * PictureOf copies the state into strings and bytes that stay valid after the game is gone, and
 * ExpectSamePicture compares two such copies. The packet helpers work on bytes alone and need no
 * game.
 */
#pragma once
// The sample games on the screen for the saved-game and replay tests: the scenarios, units and
// map of the sample content in a temporary game folder, a computer player that keeps a state the
// saves carry, the front end's file browser answering with a chosen path, and the loading steps
// of other parts of the screen recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/base/streams/memory_stream.h"
#include "ingame/saves/saved_game_screen_steps.h"
#include "ingame/saves/saves_screen.h"
#include "ingame/tests/ingame_test_support.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/game_data.h"
#include "model/games/local_game.h"
#include "model/links/computer_player.h"
#include "platform/sys/byte_order.h"
#include "platform/tests/source_tree.h"
#include "script/tests/sample_planet_game.h"

namespace savestest {

// A computer player whose state is a few bytes; it records what it is given back.
class StateComputer : public XAITemplate {
public:
    // The list is borrowed, not owned: it belongs to the factory below, which must outlive the
    // players it makes.
    StateComputer(std::vector<uint8_t> state, std::vector<std::vector<uint8_t>>* loaded)
        : state_(std::move(state)), loaded_(loaded) {}
    void PlayTurn() override {}
    // Takes as many bytes as the whole stream holds, so the stream must stand at its start. An
    // empty stream still adds an empty entry, which lets a test tell "loaded nothing" from "never
    // loaded".
    bool Load(XStream& stream) override {
        std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
        if (!bytes.empty()) stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
        loaded_->push_back(bytes);
        return true;
    }
    // An empty state writes nothing and counts as success; otherwise a write that returns 0 is
    // reported as a failed save.
    bool Save(XStream& stream) override {
        return state_.empty() || stream.Write(state_.data(), static_cast<int32_t>(state_.size())) != 0;
    }

private:
    std::vector<uint8_t> state_;
    std::vector<std::vector<uint8_t>>* loaded_;
};

class StateComputerFactory : public XComputerPlayerFactory {
public:
    // Each player gets its own copy of the state, so a change to the factory's state reaches only
    // players made afterwards.
    std::unique_ptr<XAITemplate> Create(XGameData&) override {
        ++made;
        return std::make_unique<StateComputer>(state, &loaded);
    }
    std::vector<uint8_t> state{0x9C, 0xFF, 0xFF, 0xFF, 'a', 'i'};
    // One entry for each Load, in call order, shared by all players of this factory.
    std::vector<std::vector<uint8_t>> loaded;
    int made = 0;
};

// The file browser answers with the path (result 0), or cancels (result 1).
class BrowsingFrontEnd : public ingametest::FakeFrontEnd {
public:
    // The call is recorded before the answer is chosen, so cancelled dialogs are listed too. On a
    // cancel the caller's path is left as it was.
    int32_t RunFileDialog(uint32_t mode, const std::string& folder, const std::string& extension,
                          const std::string& proposedName, std::string* path) override {
        dialogs.push_back({mode, folder, extension, proposedName});
        if (answer != 0) return answer;
        *path = chosen;
        return 0;
    }
    struct Call {
        uint32_t mode;
        std::string folder, extension, proposed;
    };
    std::vector<Call> dialogs;
    int32_t answer = 0;
    std::string chosen;
};

class RecordingSteps : public XSavedGameScreenSteps {
public:
    void CloseChooser(XSavesPanels&) override { calls.push_back("close chooser"); }
    void ClearSelection(XSavesPanels&) override { calls.push_back("clear selection"); }
    // The one step that is also carried out: the phase is passed on to the panels, while the other
    // steps leave just their entry in the list.
    void SetPhase(XSavesPanels& panels, int32_t phase) override {
        calls.push_back("phase " + std::to_string(phase));
        panels.SetPhase(phase);
    }
    void ShowHotSeatTurn(XSavesPanels&) override { calls.push_back("hot seat turn"); }
    void SetChooserPhase(XSavesPanels&, int32_t phase) override { calls.push_back("chooser " + std::to_string(phase)); }
    std::vector<std::string> calls;
};

// What a loaded game must equal: units, current countries, both histories, phase and names.
struct GamePicture {
    // Units and countries are kept as text so that a failed comparison prints readable values.
    std::vector<std::string> units;
    std::vector<std::string> countries;
    std::vector<uint8_t> previous, current;
    int32_t phase = 0;
    std::wstring side1, side2;
    friend bool operator==(const GamePicture&, const GamePicture&) = default;
};

inline std::vector<uint8_t> StreamBytes(XMemoryStream& stream) {
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
    // Writing leaves the stream at its end, so it is rewound before the bytes are read back.
    stream.Seek(0, 0);
    if (!bytes.empty()) stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

inline GamePicture PictureOf(const XGameData& game) {
    GamePicture p;
    // A unit 3 of type 2 at (4, 5) with 10 hit points, side 1 and 6 moves left becomes "3 t2 @4,5
    // hp10 s1 mv6". The lines keep the order of the unit store, so two pictures are equal only if
    // both stores list their units alike.
    for (const auto& [id, unit] : game.GetUnitStore().Units())
        p.units.push_back(std::to_string(id) + " t" + std::to_string(unit->GetType()) + " @" +
                          std::to_string(unit->pos.x) + "," + std::to_string(unit->pos.y) + " hp" +
                          std::to_string(unit->hitPoints) + " s" + std::to_string(unit->side) + " mv" +
                          std::to_string(unit->movesLeft));
    // The game's state of each country (what the screen writes for its display left out).
    game.GetCountries().ForEachCountry([&](XCountry& c) {
        p.countries.push_back(std::to_string(c.id) + " a" + std::to_string(c.allianceSide) + " d" +
                              std::to_string(c.disclosed) + " i" + std::to_string(c.invaderSide) + " c" +
                              std::to_string(c.conquerorSide) + " o" + std::to_string(c.capitalOwnerSide) + " b" +
                              std::to_string(c.bank) + " r" + std::to_string(c.resources) + " g" +
                              std::to_string(c.guerillaMoney) + " x" + std::to_string(c.disabled));
    });
    // The histories are compared in their written form, which covers whatever a command writes of
    // itself. Each has its own stream because StreamBytes takes a stream's whole content.
    XMemoryStream previous(kDefaultMemoryBlockSize);
    game.GetPreviousHistory().Write(previous);
    p.previous = StreamBytes(previous);
    XMemoryStream current(kDefaultMemoryBlockSize);
    game.GetMainHistory().Write(current);
    p.current = StreamBytes(current);
    p.phase = game.GetPhase();
    p.side1 = game.GetPlayerBySide(1).GetName();
    p.side2 = game.GetPlayerBySide(2).GetName();
    return p;
}

// A serial packet taken apart item by item, changed, and put back together.
struct SavedPacketItem {
    int32_t type = 0;
    std::vector<uint8_t> bytes;
};

// Expects a complete packet: a 32-bit little-endian count, then for each item its type, its length
// and its bytes. What follows the last item is not returned.
inline std::vector<SavedPacketItem> SplitSavedPacket(const std::vector<uint8_t>& file) {
    std::vector<SavedPacketItem> items;
    size_t at = 4;
    const uint32_t count = plat::LoadLe32(file.data());
    for (uint32_t i = 0; i < count; ++i) {
        SavedPacketItem item;
        item.type = static_cast<int32_t>(plat::LoadLe32(file.data() + at));
        const uint32_t length = plat::LoadLe32(file.data() + at + 4);
        item.bytes.assign(file.begin() + static_cast<long>(at + 8), file.begin() + static_cast<long>(at + 8 + length));
        // Steps over the 8-byte item header and the content. With a first item of 3 bytes, the
        // header starts at 4, the content at 12, and the next item at 15.
        at += 8 + length;
        items.push_back(item);
    }
    return items;
}

// Recomputes the count and lengths from the items, so a test may add, drop or resize items freely.
// Two items of 3 and 0 bytes give 4 + 11 + 8 + 4 = 27 bytes.
inline std::vector<uint8_t> JoinSavedPacket(const std::vector<SavedPacketItem>& items) {
    std::vector<uint8_t> out(4);
    plat::StoreLe32(out.data(), static_cast<uint32_t>(items.size()));
    for (const SavedPacketItem& item : items) {
        uint8_t head[8];
        plat::StoreLe32(head, static_cast<uint32_t>(item.type));
        plat::StoreLe32(head + 4, static_cast<uint32_t>(item.bytes.size()));
        out.insert(out.end(), head, head + 8);
        out.insert(out.end(), item.bytes.begin(), item.bytes.end());
    }
    // Four zero bytes close the packet; SplitSavedPacket leaves them out of its items, so they are
    // added anew here.
    out.insert(out.end(), 4, 0);
    return out;
}

inline void ExpectSamePicture(const GamePicture& got, const GamePicture& want) {
    EXPECT_EQ(got.units, want.units);
    EXPECT_EQ(got.countries, want.countries);
    // Compared as a bool so that a mismatch prints the label instead of two long byte lists.
    EXPECT_EQ(got.previous == want.previous, true) << "previous turns";
    EXPECT_EQ(got.current == want.current, true) << "current turn";
    EXPECT_EQ(got.phase, want.phase);
    EXPECT_EQ(got.side1, want.side1);
    EXPECT_EQ(got.side2, want.side2);
}

class SampleGameFixture : public ingametest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        SetFrontEndLink(&browser);
        SetSavedGameScreenSteps(&steps);
        planet = std::make_unique<qrvtest::SamplePlanetGame>(qrvtest::SourcePath("content"), dir.path());
        // A failure here ends SetUp early and skips the test body, but TearDown still runs.
        ASSERT_TRUE(planet->Ready()) << planet->Error();
        SetComputerPlayerFactory(&computers);
    }
    void TearDown() override {
        // Leaving an observer's game waits a moment: time runs meanwhile.
        script = [this](int) { clock.Advance(100); };
        // The screen goes first, while the factory, the steps and the sample content it may use
        // are still in place.
        XGameMain::CloseCurrent();
        SetComputerPlayerFactory(nullptr);
        planet.reset();
        SetSavedGameScreenSteps(nullptr);
        ScreenFixture::TearDown();
    }

    // A started local game of the scenario on a fresh screen.
    ingametest::RecordingScreen* Start(const std::string& scenario, int32_t flags, int32_t faction) {
        std::unique_ptr<XGameData> game;
        std::unique_ptr<XGameData> second;
        XLocalGameOptions options;
        options.modeFlags = flags;
        options.localFaction = faction;
        EXPECT_TRUE(StartLocalGame(game, second, scenario, options));
        EXPECT_TRUE(game && game->IsReady());
        // The expectations above do not stop the test, so callers must check for null before using
        // the screen.
        if (!game || !game->IsReady()) return nullptr;
        auto* screen = NewScreen();
        screen->StartGame(std::move(game), std::move(second));
        return screen;
    }

    // Side 1's turn on the screen's game: into combat, one unit moved.
    static void PlayIntoCombat(XGameData& game) {
        XHistory& history = game.GetMainHistory();
        // The phase numbers form a chain: 7 to 1, 1 to 2, and 2 to 6 in EndTurnOfSide1. A failed
        // assertion leaves only this helper, not the calling test.
        ASSERT_EQ(history.AddAndApply(std::make_unique<XEndPhaseCmd>(7, 1, 1), false), 1);
        ASSERT_EQ(history.AddAndApply(std::make_unique<XEndPhaseCmd>(1, 2, 1), false), 1);
        game.SetPhase(kPhaseCombat);
        for (const auto& [id, unit] : game.GetUnitStore().Units()) {
            if (unit->side != game.GetLocalSide() || unit->GetType() == 99) continue;
            XPosList reach;
            game.FindReachableHexes(reach, *unit, nullptr, 1, false);
            const XPOS from = unit->pos;
            for (const XPOS& p : reach) {
                // The target must differ from the start, hold no unit and pass the game's own move
                // check.
                if (p == from || game.GetUnitAt(p) || !game.IsMoveValid(p, *unit)) continue;
                ASSERT_EQ(history.AddAndApply(std::make_unique<XMoveCmd>(id, from, p), false), 1);
                // Stops after one move, so neither loop goes on over units and positions the
                // command has changed.
                return;
            }
        }
        FAIL() << "no side-1 unit can move";
    }

    // The turn's commands become the previous turns' (as the end of a turn leaves them).
    static void EndTurnOfSide1(XGameData& game) {
        XHistory& history = game.GetMainHistory();
        ASSERT_EQ(history.AddAndApply(std::make_unique<XEndPhaseCmd>(2, 6, 1), false), 1);
        ASSERT_EQ(history.AddAndApply(std::make_unique<XEndTurnCmd>(1), false), 1);
        // Comes after both commands, so that the previous turns receive this turn complete with
        // its end.
        history.AppendTo(game.GetPreviousHistory(), false, false);
        game.SetPhase(kPhaseShowMovement);
    }

    // Only builds the name; neither the folder nor the file is created here.
    std::string SavePath(const std::string& name) const { return dir.str() + "/savegame/" + name; }

    std::unique_ptr<qrvtest::SamplePlanetGame> planet;
    // These fakes are members because the game code holds their addresses until the test is torn
    // down.
    StateComputerFactory computers;
    BrowsingFrontEnd browser;
    RecordingSteps steps;
};

}  // namespace savestest
