// Saving and loading the sample games through the screen: each kind of game (hot seat, against
// the computer with its state and level, a campaign with its state file, one without a camera)
// comes back in the same phase with the same units, countries, histories and names; broken and
// hostile saves are refused with the running game kept; the dialogs use the folders and modes of
// the game's kind, and a failed save keeps the old file and the saved flag.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/base/streams/packet.h"
#include "core/base/user_data/settings.h"
#include "core/base/user_data/user_folders.h"
#include "ingame/clicks/click_panels.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/computer_player/computer_player_room.h"
#include "ingame/game_main.h"
#include "ingame/saves/saves_room.h"
#include "ingame/saves/saved_game_folders.h"
#include "ingame/saves/saved_game_record.h"
#include "ingame/tests/clicks/pass_through_panels.h"
#include "ingame/tests/saves/saves_test_support.h"
#include "ingame/undo/undo_room.h"
#include "lua.hpp"
#include "platform/sys/byte_order.h"
#include "script/host/lua_vm.h"

namespace {

using savestest::PictureOf;
using savestest::SavedPacketItem;
using savestest::SplitSavedPacket;
using savestest::JoinSavedPacket;

// An unreadable file gives an empty vector, just as an empty file does, so a caller that must tell
// the two apart has to check for itself, as the traced scenario below does with its assertion.
std::vector<uint8_t> ReadSavedFile(const std::string& path) {
    auto bytes = plat::ReadWholeFile(path);
    return bytes ? *bytes : std::vector<uint8_t>{};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are on disk
// before the next line loads them. An existing file is replaced whole. A failure is not reported:
// into a folder that does not exist nothing is written, so the folder has to be made first.
void WriteSavedFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

class SavedGameScreenTest : public savestest::SampleGameFixture {};

// The picture of the game taken just before the save is the yardstick. The game then moves on, so
// the loaded game can match it only if the state really came out of the file.
TEST_F(SavedGameScreenTest, AHotSeatGameComesBackInTheSamePhaseWithItsUnitsHistoriesAndNames) {
    auto* screen = Start("hotseat.scl", kModeHotSeat, 1);
    ASSERT_NE(screen, nullptr);
    XGameData& game = *screen->GetGame();
    game.GetPlayerBySide(1).SetName(L"Ada");
    game.GetPlayerBySide(2).SetName(L"Brun");
    PlayIntoCombat(game);
    EndTurnOfSide1(game);
    PlayIntoCombat(game);
    const savestest::GamePicture saved = PictureOf(game);
    // Both histories must hold something, or the comparisons after the load would pass on two
    // empty ones.
    ASSERT_FALSE(saved.previous.empty());
    ASSERT_FALSE(saved.current.empty());

    const std::string path = SavePath("hot.svg");
    ASSERT_TRUE(screen->WriteSaveGameFile(path));
    EXPECT_TRUE(screen->Saves().IsSaved());
    XSavedGameRecord record;
    ASSERT_TRUE(ReadSavedGameFile(path, &record));
    EXPECT_EQ(record.playerNames[0], L"Ada");
    EXPECT_FALSE(record.hasComputerPlayer);

    // The game goes on and changes; loading brings the saved state back.
    EndTurnOfSide1(game);
    // What playing so far recorded is dropped, so the list checked below holds just the calls made
    // by the load.
    steps.calls.clear();
    // The setting and the undo snapshot are put into the state the load must change: 0 instead of
    // the hot seat mode, and no snapshot. Without this the checks below could pass on leftovers
    // from the start of the game.
    SetSettingInt("misc", "menu", 0);
    screen->Undo().DropSnapshot();
    ASSERT_TRUE(screen->LoadSavedGame(path));
    ASSERT_NE(screen->GetGame(), nullptr);
    // From here on the reference made at the top belongs to the game from before the load. Its
    // address may still be compared, but nothing may be read through it.
    EXPECT_NE(screen->GetGame(), &game) << "the game is rebuilt";
    savestest::ExpectSamePicture(PictureOf(*screen->GetGame()), saved);
    // The load has to rebuild two games. The second is checked on its own for a name and for the
    // previous history, since a right first game says nothing about it.
    ASSERT_NE(screen->GetAIGame(), nullptr) << "the other side's copy";
    EXPECT_EQ(screen->GetAIGame()->GetPlayerBySide(2).GetName(), L"Brun");
    EXPECT_EQ(PictureOf(*screen->GetAIGame()).previous, saved.previous) << "the copy has the previous turns";
    EXPECT_EQ(GetSettingInt("misc", "menu", 0), kModeHotSeat);
    EXPECT_EQ(steps.calls, (std::vector<std::string>{"close chooser", "clear selection", "phase 2", "hot seat turn"}))
        << "in combat the fire marks are drawn again instead of the chooser";
    EXPECT_TRUE(screen->Undo().HasSnapshot());
    EXPECT_EQ(log.Count("Player old history has been redone"), 1);
    EXPECT_EQ(log.Count("AI old history has been redone"), 1);
    EXPECT_EQ(log.Count("Player new history has been redone"), 1);

    // It plays on: the next move of the same turn applies.
    EXPECT_EQ(screen->GetGame()->GetMainHistory().AddAndApply(std::make_unique<XEndPhaseCmd>(2, 5, 1), false), 1);
}

// The country panel's showings, each with the bank of the country in the screen's game then.
class CountryShowings : public clicktest::PassThroughPanels {
public:
    // The bank is read from the screen's current game at the moment of the call and not from a
    // stored pointer, so each entry tells which game was in place when the panel was shown. A
    // missing game or country gives -1.
    void ShowCountry(int32_t id) override {
        const XGameData* game = gGameMain ? gGameMain->GetGame() : nullptr;
        const XCountry* country = game ? game->GetCountry(id) : nullptr;
        shown.emplace_back(id, country ? country->bank : -1);
    }
    // Pairs of country id and bank in the order of the calls, so the front is the showing before
    // the load and the back is the last one.
    std::vector<std::pair<int32_t, int32_t>> shown;
};

TEST_F(SavedGameScreenTest, TheCountryPanelShowsTheLoadedGamesRecordOfItsCountry) {
    auto* screen = Start("hotseat.scl", kModeHotSeat, 1);
    ASSERT_NE(screen, nullptr);
    XGameData& game = *screen->GetGame();
    PlayIntoCombat(game);
    XCountry* country = nullptr;
    // Takes the first country that is disclosed and whose disabled value is not 1; once the
    // pointer is set, later ones are passed over.
    game.GetCountries().ForEachCountry([&](XCountry& c) {
        if (!country && c.IsDisclosed() && c.disabled != 1) country = &c;
    });
    ASSERT_NE(country, nullptr);
    // The id is copied because the pointer leads into the game that the load replaces. After the
    // load the country is looked up again by this id.
    const int32_t id = country->id;
    const std::string path = SavePath("bank.svg");
    ASSERT_TRUE(screen->WriteSaveGameFile(path));
    // The game goes on: the country's bank changes while the panel shows it.
    country->bank = 99;
    CountryShowings panels;
    // The panels are a local object, so the pointer to them has to be taken back before the test
    // ends. That is why the result of the load is kept in a variable and asserted after the reset:
    // a failing ASSERT returns at once and would leave a dangling pointer behind.
    SetClickPanels(&panels);
    screen->Clicks().Selection().ShowCountryPanel(id, true);
    const bool loaded = screen->LoadSavedGame(path);
    SetClickPanels(nullptr);
    ASSERT_TRUE(loaded);
    ASSERT_FALSE(panels.shown.empty());
    EXPECT_EQ(panels.shown.front(), std::make_pair(id, 99));
    const int32_t loadedBank = screen->GetGame()->GetCountry(id)->bank;
    // If the saved bank happened to be 99 as well, the last check could not tell the loaded record
    // from the old one.
    ASSERT_NE(loadedBank, 99);
    EXPECT_EQ(panels.shown.back(), std::make_pair(id, loadedBank)) << "the loaded game's record, not the old one's";
}

// The level and the camera are both set to other values around the save, so each value found after
// the load can be traced to the file or to the default camera.
TEST_F(SavedGameScreenTest, AGameAgainstTheComputerCarriesItsStateAndLevelAndLoadsWithoutACamera) {
    auto* screen = Start("versus_ai.scl", kModeSingle, 1);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->ComputerPlayer().Player(), nullptr);
    PlayIntoCombat(*screen->GetGame());
    SetSettingInt("misc", "AILevel", 3);
    const savestest::GamePicture saved = PictureOf(*screen->GetGame());
    // A value that fits no default: were the camera left untouched by the load, the checks at the
    // end would find 7 in place of 0.707 or 100.
    for (float& f : view.camera) f = 7.0f;

    const std::string path = SavePath("ai.svg");
    ASSERT_TRUE(screen->WriteSaveGameFile(path));
    XSavedGameRecord record;
    ASSERT_TRUE(ReadSavedGameFile(path, &record));
    EXPECT_TRUE(record.hasComputerPlayer);
    EXPECT_EQ(record.computerState, computers.state);
    EXPECT_EQ(record.computerLevel, 3);
    EXPECT_FALSE(record.HasCamera()) << "no end of turn yet: the marker";

    // The level is moved away from the saved 3, so reading 3 after the load shows that it came
    // from the save.
    SetSettingInt("misc", "AILevel", 1);
    ASSERT_TRUE(screen->LoadSavedGame(path));
    savestest::ExpectSamePicture(PictureOf(*screen->GetGame()), saved);
    EXPECT_EQ(GetSettingInt("misc", "AILevel", 0), 3);
    ASSERT_FALSE(computers.loaded.empty());
    EXPECT_EQ(computers.loaded.back(), computers.state) << "the new computer player has its state back";
    // The default camera: 0.785 radians about x, at (100, -100, 100).
    EXPECT_NEAR(view.camera[5], std::cos(0.785f), 1e-5);
    EXPECT_NEAR(view.camera[6], std::sin(0.785f), 1e-5);
    EXPECT_EQ(view.camera[12], 100.0f);
    EXPECT_EQ(view.camera[13], -100.0f);
    EXPECT_EQ(view.camera[14], 100.0f);
}

// The campaign script is a copy of an ordinary scenario under another ending. Its state lies in
// the campaign folder under the script's name with the ending .st, so tour.msl goes with tour.st,
// and the save carries both the name and the bytes.
TEST_F(SavedGameScreenTest, ACampaignSaveCarriesItsStateFileAndRestoresIt) {
    const std::filesystem::path scenarios = dir.path() / "scenarios";
    std::filesystem::copy_file(scenarios / "versus_ai.scl", scenarios / "tour.msl");
    std::filesystem::create_directories(scenarios / "campaign");
    WriteSavedFile((scenarios / "campaign" / "tour.st").string(), {1, 2, 3, 4});

    auto* screen = Start("tour.msl", kModeCampaign, 1);
    ASSERT_NE(screen, nullptr);
    const std::string path = SavePath("campaign.svg");
    ASSERT_TRUE(screen->WriteSaveGameFile(path));
    XSavedGameRecord record;
    ASSERT_TRUE(ReadSavedGameFile(path, &record));
    EXPECT_EQ(record.campaignName, "tour.msl") << "named when the campaign game started";
    EXPECT_EQ(record.campaignState, (std::vector<uint8_t>{1, 2, 3, 4}));

    // The state on disk is changed after the save, so finding the four old bytes again shows that
    // the load wrote them back over the single 9.
    WriteSavedFile((scenarios / "campaign" / "tour.st").string(), {9});
    ASSERT_TRUE(screen->LoadSavedGame(path));
    EXPECT_EQ(ReadSavedFile((scenarios / "campaign" / "tour.st").string()), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(screen->Saves().CampaignScript(), "tour.msl");

    // Without its state file a campaign save names no campaign, so nothing empty is written back.
    std::filesystem::remove(scenarios / "campaign" / "tour.st");
    ASSERT_TRUE(screen->WriteSaveGameFile(path));
    // The record still holds the name and state of the first reading, so this also checks that
    // reading replaces them with empty ones when the save has none.
    ASSERT_TRUE(ReadSavedGameFile(path, &record));
    EXPECT_TRUE(record.campaignName.empty());
    EXPECT_TRUE(record.campaignState.empty());
}

// The campaign's script name is kept by the saves room across games on one screen, so it has to
// follow each new start. The test goes from a loaded campaign to another campaign and then to a
// game of no campaign, and checks the name after each step.
TEST_F(SavedGameScreenTest, AGameStartedAfterALoadedCampaignSaveCarriesItsOwnCampaignsState) {
    const std::filesystem::path scenarios = dir.path() / "scenarios";
    std::filesystem::create_directories(scenarios / "campaign");
    // Both campaigns are copies of the same scenario, so they differ in their names and state
    // files alone, and a mix-up shows in those.
    for (const char* name : {"tour.msl", "other.msl"})
        std::filesystem::copy_file(scenarios / "versus_ai.scl", scenarios / name);
    WriteSavedFile((scenarios / "campaign" / "tour.st").string(), {1, 2, 3, 4});
    WriteSavedFile((scenarios / "campaign" / "other.st").string(), {5, 6});

    auto* screen = Start("tour.msl", kModeCampaign, 1);
    ASSERT_NE(screen, nullptr);
    const std::string tour = SavePath("tour.svg");
    ASSERT_TRUE(screen->WriteSaveGameFile(tour));
    ASSERT_TRUE(screen->LoadSavedGame(tour));
    EXPECT_EQ(screen->Saves().CampaignScript(), "tour.msl");

    // The other campaign starts on the same screen: its saves carry its own state, and loading
    // one leaves the first campaign's state file alone.
    std::unique_ptr<XGameData> game;
    // StartLocalGame fills both pointers and StartGame takes them over by move. They are empty
    // again afterwards, which lets the hot seat start at the end use them once more.
    std::unique_ptr<XGameData> second;
    XLocalGameOptions options;
    options.modeFlags = kModeCampaign;
    options.localFaction = 1;
    ASSERT_TRUE(StartLocalGame(game, second, "other.msl", options));
    screen->StartGame(std::move(game), std::move(second));
    EXPECT_EQ(screen->Saves().CampaignScript(), "other.msl");
    const std::string other = SavePath("other.svg");
    ASSERT_TRUE(screen->WriteSaveGameFile(other));
    XSavedGameRecord record;
    ASSERT_TRUE(ReadSavedGameFile(other, &record));
    EXPECT_EQ(record.campaignName, "other.msl");
    EXPECT_EQ(record.campaignState, (std::vector<uint8_t>{5, 6}));
    // A marker that is in neither save. If loading the other campaign still wrote the first one's
    // state, the file would hold 1, 2, 3, 4 afterwards and not 7.
    WriteSavedFile((scenarios / "campaign" / "tour.st").string(), {7});
    ASSERT_TRUE(screen->LoadSavedGame(other));
    EXPECT_EQ(ReadSavedFile((scenarios / "campaign" / "tour.st").string()), (std::vector<uint8_t>{7}));

    // A game of no campaign names none.
    options.modeFlags = kModeHotSeat;
    ASSERT_TRUE(StartLocalGame(game, second, "hotseat.scl", options));
    screen->StartGame(std::move(game), std::move(second));
    EXPECT_TRUE(screen->Saves().CampaignScript().empty());
}

// The handlers append a letter to one Lua global, c for OnCommonInit and m for InitialMOB, so the
// text tells which of them ran, how often and in what order.
TEST_F(SavedGameScreenTest, AGameSavedOutsideCombatSetsTheChooserToItsPhaseAndTheScenarioHearsOnCommonInit) {
    // The hot-seat scenario with start handlers that leave a trace.
    const std::filesystem::path scenarios = dir.path() / "scenarios";
    const std::vector<uint8_t> hotSeat = ReadSavedFile((scenarios / "hotseat.scl").string());
    ASSERT_FALSE(hotSeat.empty());
    // The appended text begins with a line break so that the first function does not run into the
    // scenario's last line. The temporary stream closes with the statement, before the scenario is
    // started.
    std::ofstream(scenarios / "traced.scl", std::ios::binary)
        << std::string(hotSeat.begin(), hotSeat.end())
        << "\nfunction OnCommonInit() startEvents = (startEvents or '') .. 'c' end\n"
           "function InitialMOB() startEvents = (startEvents or '') .. 'm' end\n";
    // Reading the trace also empties it, so each call returns what was added since the one before.
    // A global that was never set reads as nil, for which lua_tostring gives null, and that
    // becomes an empty text.
    const auto takeTrace = [] {
        lua_State* state = EnsureGameLuaVM()->state();
        lua_getglobal(state, "startEvents");
        const char* text = lua_tostring(state, -1);
        // The text is copied before the pop, because Lua keeps the pointer valid only while the
        // value is on the stack.
        std::string trace = text ? text : "";
        lua_pop(state, 1);
        EnsureGameLuaVM()->doString("startEvents = ''");
        return trace;
    };

    auto* screen = Start("traced.scl", kModeHotSeat, 1);
    ASSERT_NE(screen, nullptr);
    XGameData& game = *screen->GetGame();
    PlayIntoCombat(game);
    ASSERT_EQ(
        game.GetMainHistory().AddAndApply(std::make_unique<XEndPhaseCmd>(2, kPhaseDeployment, 1), false), 1);
    // The phase is set to the one the command just added ends in, so that history and phase agree
    // in the picture and in the save.
    game.SetPhase(kPhaseDeployment);
    const savestest::GamePicture saved = PictureOf(game);
    const std::string path = SavePath("deployment.svg");
    ASSERT_TRUE(screen->WriteSaveGameFile(path));

    // Called to empty the trace: the letters left by starting the scenario must not count towards
    // those of the load.
    takeTrace();
    steps.calls.clear();
    ASSERT_TRUE(screen->LoadSavedGame(path));
    savestest::ExpectSamePicture(PictureOf(*screen->GetGame()), saved);
    // The first four calls are those of a load in combat, here with phase 5. The two after them
    // take the place of drawing the fire marks.
    EXPECT_EQ(steps.calls, (std::vector<std::string>{"close chooser", "clear selection", "phase 5",
                                                     "hot seat turn", "close chooser", "chooser 5"}))
        << "outside combat the chooser is closed and set to the loaded phase";
    EXPECT_EQ(takeTrace(), "c") << "OnCommonInit once; the scenario's set-up does not run again";
    EXPECT_EQ(log.Count("traced.scl, phase 5"), 1);
}

// One good save is split into its items, and each case spoils a fresh copy in its own way. A
// refusal has to leave the same game object with the same content, and has to log at least one
// error.
TEST_F(SavedGameScreenTest, BrokenAndHostileSavesAreRefusedAndTheRunningGameGoesOn) {
    auto* screen = Start("hotseat.scl", kModeHotSeat, 1);
    ASSERT_NE(screen, nullptr);
    PlayIntoCombat(*screen->GetGame());
    const std::string good = SavePath("good.svg");
    ASSERT_TRUE(screen->WriteSaveGameFile(good));
    const std::vector<uint8_t> bytes = ReadSavedFile(good);
    const std::vector<SavedPacketItem> items = SplitSavedPacket(bytes);
    // The cases address items by position: 0 camera, 1 map name, 2 scenario, 3 side, 4 flags, 5
    // countries, 6 previous history, 7 current history, 8 and 9 the player names, 10 phase, 11
    // campaign name, 12 reserved. If the format gains or loses an item, this count fails first and
    // the positions below have to be worked out again.
    ASSERT_EQ(items.size(), 13u) << "hot seat: names, no computer, no campaign";

    using Change = std::function<void(std::vector<SavedPacketItem>&)>;
    // Builds a change that removes one item, which moves all later ones down by one; the reader
    // then meets the next item where the missing one should be.
    const auto drop = [](size_t i) -> Change { return [i](auto& v) { v.erase(v.begin() + static_cast<long>(i)); }; };
    // Keeps the bytes and changes just the type, so a refusal has to come from checking the type.
    const auto retype = [](size_t i, int32_t type) -> Change { return [i, type](auto& v) { v[i].type = type; }; };
    // A campaign game (no names) whose campaign item names the file loading would write.
    const auto campaign = [](std::string name, std::vector<uint8_t> state) -> Change {
        // Name and state are captured by value, since the change runs long after the arguments of
        // this call are gone.
        return [name, state](auto& v) {
            v[4].bytes = {0x08, 0, 0, 0};
            // Taking out the two names moves the campaign name from position 11 to 9, which is why
            // the next lines write there. The state then goes behind the reserved item: 13 items
            // less 2 plus 1 makes 12.
            v.erase(v.begin() + 8, v.begin() + 10);
            v[9].bytes.assign(name.begin(), name.end());
            // Texts are stored with a closing zero byte, so the spoiled name has to end in one
            // too, or it could be refused for that and not for its content.
            v[9].bytes.push_back(0);
            v.push_back({kPacketRaw, state});
        };
    };
    // Each entry pairs a label for the failure message with one change. The changes are
    // independent of each other, so entries can be added or reordered freely.
    const struct {
        const char* what;
        Change change;
    } cases[] = {
        {"camera missing", drop(0)},
        {"map name missing (a computer-against-computer save)", drop(1)},
        {"scenario missing", drop(2)},
        {"side missing", drop(3)},
        {"flags missing", drop(4)},
        {"countries missing", drop(5)},
        {"previous history missing", drop(6)},
        {"current history missing", drop(7)},
        {"a name missing", drop(8)},
        {"phase missing", drop(10)},
        {"campaign name missing", drop(11)},
        {"reserved item missing", drop(12)},
        {"camera of the wrong type", retype(0, kPacketText)},
        {"side of the wrong type", retype(3, kPacketRaw)},
        {"phase of the wrong type", retype(10, kPacketRaw)},
        {"camera block cut short", [](auto& v) { v[0].bytes.resize(60); }},
        {"a name block cut short", [](auto& v) { v[9].bytes.resize(62); }},
        {"flags 0x21 with the names", [](auto& v) { v[4].bytes = {0x21, 0, 0, 0}; }},
        {"phase 0", [](auto& v) { v[10].bytes = {0, 0, 0, 0}; }},
        {"an unknown scenario", [](auto& v) { v[2].bytes.assign({'n', 'o', 'n', 'e', '.', 's', 'c', 'l', 0}); }},
        {"a scenario outside the scenario folders", [](auto& v) {
             // The path climbs out of the folders yet keeps the ending of a scenario, so the
             // ending alone does not give it away.
             const std::string name = "../../etc/passwd.scl";
             v[2].bytes.assign(name.begin(), name.end());
             v[2].bytes.push_back(0);
         }},
        {"a cut command frame", [](auto& v) { v[6].bytes.resize(v[6].bytes.size() - 3); }},
        {"a command frame of impossible size", [](auto& v) { plat::StoreLe32(v[7].bytes.data() + 8, 0x7FFFFFF0u); }},
        {"countries that do not read", [](auto& v) { v[5].bytes.resize(7); }},
        {"a campaign state behind a path", campaign("../../x.msl", {1})},
        {"a campaign state behind a separator", campaign("sub/x.msl", {1})},
        {"a campaign name with a colon", campaign("c:x.msl", {1})},
        {"an empty campaign state", campaign("x.msl", {})},
        {"a campaign without its state", [](auto& v) {
             // The same edit as the campaign helper makes, but without adding a state, which
             // leaves 11 items. The name itself is a plain one, so the missing state is what is
             // wrong here.
             v[4].bytes = {0x08, 0, 0, 0};
             v.erase(v.begin() + 8, v.begin() + 10);
             v[9].bytes = {'x', '.', 'm', 's', 'l', 0};
         }},
        {"an item after the last", [](auto& v) { v.push_back({kPacketInt, {1, 0, 0, 0}}); }},
    };
    // The pointer shows that the game was not replaced, the picture that it was not altered in
    // place. Both are needed, since either could hold without the other.
    XGameData* running = screen->GetGame();
    const savestest::GamePicture before = PictureOf(*running);
    const std::string bad = SavePath("bad.svg");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy for each case keeps the damage of one from carrying over into the next, where it
        // could hide a change that is wrongly accepted.
        std::vector<SavedPacketItem> changed = items;
        c.change(changed);
        WriteSavedFile(bad, JoinSavedPacket(changed));
        // The log grows over all cases, so the count is taken before each load and has to be
        // higher after it.
        const int errors = log.Count("ERROR: ");
        EXPECT_FALSE(screen->LoadSavedGame(bad));
        EXPECT_EQ(screen->GetGame(), running);
        EXPECT_TRUE(PictureOf(*running) == before);
        EXPECT_GT(log.Count("ERROR: "), errors) << "a line tells why";
    }
    // Refusing the load is not enough: the campaign cases must not have left a file on disk before
    // they were turned down.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.msl"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "scenarios" / "campaign" / "x.st"));
    EXPECT_FALSE(screen->LoadSavedGame(SavePath("missing.svg"))) << "a file that cannot be opened";
    WriteSavedFile(bad, {});
    EXPECT_FALSE(screen->LoadSavedGame(bad));
    // The first half of the good file's bytes: here the packet itself ends early, whereas the
    // cases above are joined into whole packets again.
    WriteSavedFile(bad, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)));
    EXPECT_FALSE(screen->LoadSavedGame(bad)) << "a truncated file";
    EXPECT_EQ(screen->GetGame(), running);
    // Loading the unspoiled file shows that the refusals came from the changes and not from a
    // screen that could load nothing. It comes last because it replaces the running game the
    // checks above compare with.
    EXPECT_TRUE(screen->LoadSavedGame(good)) << "the good save still loads";
}

TEST_F(SavedGameScreenTest, SavesGoToTheUserFolderAndTheLoadBrowserAdoptsOldOnes) {
    namespace fs = std::filesystem;
    // The game folder is the working folder; the user data folder lies elsewhere.
    const fs::path gameFolder = dir.path() / "game";
    const fs::path userFolder = dir.path() / "user";
    const fs::path userSaves = userFolder / "savegame";
    // One call makes both the old save folder and the career folder inside it.
    fs::create_directories(gameFolder / "savegame" / "career");
    std::ofstream(gameFolder / "savegame" / "old.svg", std::ios::binary) << "old save";
    std::ofstream(gameFolder / "savegame" / "kept.svg", std::ios::binary) << "older copy";
    std::ofstream(gameFolder / "savegame" / "notes.txt") << "not a save";
    std::ofstream(gameFolder / "savegame" / "career" / "c.svg", std::ios::binary) << "career save";
    fs::create_directories(userSaves);
    // The same name exists in both places with different content, so a copy that overwrote it
    // would show as the older text.
    std::ofstream(userSaves / "kept.svg", std::ios::binary) << "newer";
    // The working folder and the user data folder belong to the whole process, so both are
    // remembered here and put back at the end for the tests that follow.
    const fs::path savedCwd = fs::current_path();
    const std::string savedUserFolder = gUserDataDir;
    fs::current_path(gameFolder);
    gUserDataDir = userFolder.string();

    EXPECT_EQ(SavedGameFolder(kModeHotSeat), userSaves.string());
    EXPECT_EQ(SavedGameFolder(kModeRandomOrder), (userSaves / "career").string());
    EXPECT_EQ(AutoSavePath(kModeSingle), (userSaves / "autosave.svg").string());

    auto* screen = Start("hotseat.scl", kModeHotSeat, 1);
    ASSERT_NE(screen, nullptr);
    // The answer 1 cancels the browser. Opening it is enough to bring the old saves over, and
    // since nothing is chosen, the made-up files are not loaded.
    browser.answer = 1;
    // The qualified name calls XGameMain's own dialog without virtual dispatch, whatever the class
    // of the screen overrides.
    screen->XGameMain::LoadGameDialog();
    ASSERT_FALSE(browser.dialogs.empty());
    EXPECT_EQ(browser.dialogs.back().folder, userSaves.string());
    const std::vector<uint8_t> adopted = ReadSavedFile((userSaves / "old.svg").string());
    EXPECT_EQ(std::string(adopted.begin(), adopted.end()), "old save") << "the old save is found where the browser looks";
    EXPECT_TRUE(fs::exists(gameFolder / "savegame" / "old.svg")) << "the old file stays";
    EXPECT_FALSE(fs::exists(userSaves / "notes.txt"));
    EXPECT_FALSE(fs::exists(userSaves / "career" / "c.svg")) << "a career save belongs to career games";
    const std::vector<uint8_t> newer = ReadSavedFile((userSaves / "kept.svg").string());
    EXPECT_EQ(std::string(newer.begin(), newer.end()), "newer") << "a save of the user folder is never overwritten";

    // A save made now goes to the user folder.
    browser.answer = 0;
    browser.chosen = (userSaves / "made.svg").string();
    screen->XGameMain::SaveGameDialog();
    EXPECT_EQ(browser.dialogs.back().folder, userSaves.string());
    EXPECT_TRUE(fs::exists(userSaves / "made.svg"));

    // The screen is closed while the test's folders are still in force; the process gets its own
    // back after that.
    XGameMain::CloseCurrent();
    gUserDataDir = savedUserFolder;
    fs::current_path(savedCwd);
}

TEST_F(SavedGameScreenTest, TheDialogsUseTheFoldersAndModesOfTheGamesKind) {
    // For each kind of game, the subfolder and the two browser modes. The career modes 70 and 69
    // are the plain 38 and 37 plus 32, and in both pairs saving is one above loading.
    const struct {
        int32_t flags;
        const char* folder;  // under the user data folder's "savegame"
        uint32_t save, load;
    } kinds[] = {
        {kModeHotSeat, "", 38, 37},
        {kModeSingle, "", 38, 37},
        {kModeRandomOrder, "/career", 70, 69},
        {kModeHotSeatNoCopy, "/lan", 38, 37},
        {kModeHotSeatDealt, "/lan", 38, 37},
    };
    const std::string saves = gUserDataDir + "/savegame";
    // With an empty user data folder the expected paths would start at the root of the disk, and
    // the table would check the wrong thing.
    ASSERT_FALSE(gUserDataDir.empty());
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.flags);
        EXPECT_EQ(SavedGameFolder(k.flags), saves + k.folder);
        // The old folder is relative to the working folder, while the new one hangs under the user
        // data folder; the subfolder is the same for both.
        EXPECT_EQ(OldSavedGameFolder(k.flags), std::string("./savegame") + k.folder);
        EXPECT_EQ(SavedGameDialogMode(k.flags, true), k.save);
        EXPECT_EQ(SavedGameDialogMode(k.flags, false), k.load);
        EXPECT_EQ(AutoSavePath(k.flags), saves + k.folder + "/autosave.svg");
    }

    auto* screen = Start("hotseat.scl", kModeHotSeat, 1);
    ASSERT_NE(screen, nullptr);
    browser.chosen = SavePath("dialog.svg");
    screen->XGameMain::SaveGameDialog();
    ASSERT_EQ(browser.dialogs.size(), 1u);
    EXPECT_EQ(browser.dialogs[0].mode, 38u);
    EXPECT_EQ(browser.dialogs[0].folder, saves);
    EXPECT_EQ(browser.dialogs[0].extension, ".svg");
    EXPECT_TRUE(std::filesystem::exists(browser.chosen));
    EXPECT_TRUE(screen->Saves().IsSaved());

    // Cancelled: nothing written. A write that fails: the old file and the flag stay.
    screen->Saves().MarkChanged();
    browser.answer = 1;
    browser.chosen = SavePath("cancelled.svg");
    screen->XGameMain::SaveGameDialog();
    EXPECT_FALSE(std::filesystem::exists(browser.chosen));
    // The content is read before the failing save, to compare it with what is on disk afterwards.
    const std::vector<uint8_t> old = ReadSavedFile(SavePath("dialog.svg"));
    browser.answer = 0;
    // The path treats the existing save as if it were a folder, so no file can be created there
    // and the write has to fail.
    browser.chosen = SavePath("dialog.svg/inside.svg");
    screen->XGameMain::SaveGameDialog();
    EXPECT_FALSE(screen->Saves().IsSaved());
    EXPECT_EQ(ReadSavedFile(SavePath("dialog.svg")), old);

    // Loading through the browser; a network game neither saves nor loads here.
    PlayIntoCombat(*screen->GetGame());
    browser.chosen = SavePath("dialog.svg");
    screen->XGameMain::LoadGameDialog();
    EXPECT_EQ(browser.dialogs.back().mode, 37u);
    EXPECT_EQ(screen->GetGame()->GetPhase(), kPhaseShowMovement) << "the save was made at the start";
    // The number of dialogs so far. Neither call below may raise it, which shows that a network
    // game is turned away before a browser opens.
    const size_t asked = browser.dialogs.size();
    screen->GetGame()->SetModeFlags(kModeNetwork);
    screen->XGameMain::SaveGameDialog();
    screen->XGameMain::LoadGameDialog();
    EXPECT_EQ(browser.dialogs.size(), asked);
}

}  // namespace
