/*
 * Plays a whole match between two computer players and records it. Two game objects hold the same
 * match from opposite sides, red being the local player in one and green in the other, and each
 * has its own computer player. Half turns alternate between them, and the shared turn stream,
 * emptied before the first, carries the commands across. After each half turn the balance, the
 * living units and a callback decide whether to stop. The root folder, the callbacks and the
 * running count are process-wide, so the setters belong before a run.
 */
#include "model/games/ai_vs_ai.h"

#include <array>
#include <atomic>
#include <cstring>
#include <memory>

#include "core/base/user_data/log.h"
#include "core/base/streams/memory_stream.h"
#include "core/base/streams/packet.h"
#include "core/base/user_data/settings.h"
#include "model/links/computer_player.h"
#include "model/countries/country_list.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/links/local_game_link.h"
#include "model/player.h"
#include "model/history/replay.h"
#include "model/history/shared_command_streams.h"
#include "model/history/turn_files.h"
#include "model/history/turn_handover.h"
#include "platform/sys/files.h"

namespace {

std::string gRoot = ".";
// A count rather than a flag, so that marks may overlap: when a run ends inside a longer-lived
// mark, the game still counts as running.
std::atomic<int32_t> gRunning{0};

std::function<void(int32_t, int32_t)> gAiVsAiProgress;
std::function<bool()> gDecided;

// Calling an empty std::function throws, so an unset callback is tested first and counts as "not
// decided".
bool Decided() {
    return gDecided && gDecided();
}

constexpr size_t kTitleColumn = 45;

std::unique_ptr<XPlayer> ComputerPlayer(int32_t faction) {
    auto player = std::make_unique<XPlayer>();
    player->SetFaction(faction);
    player->computer = 1;
    return player;
}

// Living units of the side that fight (capital objects and other markers do not count).
int32_t CountLivingUnits(const XGameData& game, int32_t side) {
    int32_t count = 0;
    for (const auto& [id, unit] : game.GetUnitStore().Units()) {
        if (unit->side == side && unit->hitPoints > 0 && unit->type.type < 43) ++count;
    }
    return count;
}

// Collects the whole packet in memory first, so a failed Send returns before the target path is
// touched. The stream stands at its end after the writing and must be rewound, or the Read would
// find nothing.
bool PacketToFile(XPacket& packet, const std::string& path) {
    XMemoryStream serial(kDefaultMemoryBlockSize);
    if (!packet.Send(serial)) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(serial.Size()));
    serial.Seek(0, 0);
    if (!bytes.empty()) serial.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return plat::WriteFileAtomically(path, bytes.data(), bytes.size());
}

// Pushes what the callback writes as one field. A callback that writes nothing still pushes its
// empty stream, so the fields after it keep their place.
bool PushWritten(XPacket& packet, const std::function<void(XMemoryStream&)>& write) {
    XMemoryStream stream(kDefaultMemoryBlockSize);
    write(stream);
    stream.Seek(0, 0);
    return packet.PushStream(stream, false);
}

// Turn stream normalised between two computer players, as the other copy reads it.
void PlayHalfTurn(XAITemplate& computer, XGameData& game) {
    computer.PlayTurn();
    NormaliseLocalTurnStream(game);
}

// The balance stops of both sides, read on the red game.
bool BalanceStops(const XGameData& red) {
    const int32_t redBalance = red.GetBalance(1);
    // The limit itself does not stop the run: 99 plays on, while 100 or -100 ends it. Red is
    // tested first, so only red is logged when both are past it.
    if (redBalance > 99 || redBalance < -99) {
        LogNotice("Red Balance: %d", redBalance);
        return true;
    }
    const int32_t greenBalance = red.GetBalance(2);
    if (greenBalance > 99 || greenBalance < -99) {
        LogNotice("Green Balance: %d", greenBalance);
        return true;
    }
    return false;
}

// A side must have ended at least two turns before its lack of units counts, so a side that has
// nothing on the map in the opening is not stopped at once.
bool EndedMoreThanOneTurn(const XGameData& game, int32_t side) {
    return game.GetPreviousHistory().CountEndTurns(side, false) > 1;
}

bool NoUnitsStops(const XGameData& game, int32_t side1Count, int32_t side2Count) {
    if (side1Count == 0 && EndedMoreThanOneTurn(game, 1)) {
        LogNotice("Balance: no RED units");
        return true;
    }
    if (side2Count == 0 && EndedMoreThanOneTurn(game, 2)) {
        LogNotice("Balance: no GREEN units");
        return true;
    }
    return false;
}

}  // namespace

// An empty folder has to become ".", because the paths are built as root plus "/savegame" and
// would otherwise start at the root of the file system.
void SetAiVsAiRoot(const std::string& folder) {
    gRoot = folder.empty() ? std::string(".") : folder;
}

void SetAiVsAiProgress(std::function<void(int32_t turn, int32_t total)> progress) {
    gAiVsAiProgress = std::move(progress);
}

void SetAiVsAiDecided(std::function<bool()> decided) {
    gDecided = std::move(decided);
}

// The fields are pushed in a fixed order that a reader has to follow. Once a push fails, "ok"
// skips all later ones and no file is written.
bool WriteSavedGamePacket(const std::string& path, XGameData& game, XAITemplate* computer) {
    XPacket packet;
    std::array<uint8_t, 64> camera{};
    const float noCamera = XGameData::kNoSavedCamera;
    // Only the first float of the 64-byte camera block is set, to the mark for "no saved camera";
    // the rest stays zero.
    std::memcpy(camera.data(), &noCamera, sizeof noCamera);
    uint8_t mode[4];
    const auto flags = static_cast<uint32_t>(game.GetModeFlags());
    // Lowest byte first, whatever the machine's own byte order: flags 0x0102 become 02 01 00 00.
    for (int i = 0; i < 4; ++i) mode[i] = static_cast<uint8_t>(flags >> (8 * i));
    bool ok = packet.PushBuffer(camera.data(), static_cast<int32_t>(camera.size()), false);
    ok = ok && packet.PushText(game.GetScenarioFile().c_str());
    ok = ok && packet.PushInt(game.GetLocalPlayer().GetFaction());
    ok = ok && packet.PushBuffer(mode, 4, false);
    ok = ok && PushWritten(packet, [&](XMemoryStream& s) { game.GetStartCountries().Write(s); });
    ok = ok && PushWritten(packet, [&](XMemoryStream& s) { game.GetPreviousHistory().Write(s); });
    ok = ok && PushWritten(packet, [&](XMemoryStream& s) { game.GetMainHistory().Write(s); });
    ok = ok && PushWritten(packet, [&](XMemoryStream& s) {
             if (computer) computer->Save(s);
         });
    ok = ok && packet.PushInt(4) && packet.PushInt(6) && packet.PushText("") && packet.PushInt(0);
    if (!ok || !PacketToFile(packet, path)) {
        LogError("WriteSavedGamePacket: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

std::string AiVsAiResultLine(const std::string& replayPath, const std::string& title, bool stoppedEarly,
                             int32_t redVictory, int32_t turnNumber, int32_t redBalance) {
    std::string line = replayPath + " " + title;
    // Only short text is padded: a path of 20 characters and a title of 10 make 31 with the blank
    // and get 14 more. Longer text is not cut, so its result simply starts further right.
    if (line.size() < kTitleColumn) line.append(kTitleColumn - line.size(), ' ');
    if (!stoppedEarly) {
        line += "DRAW!";
    } else if (redVictory == 1) {
        line += "RED   ";
    } else if (redVictory != 0) {
        line += "GREEN ";
    } else {
        // A stop by the balance or by a side left without units that the victory check does not
        // decide: the line must not name a winner no check found.
        line += "no winner (balance " + std::to_string(redBalance) + ") ";
    }
    return line + std::to_string(turnNumber) + "\n";
}

bool IsAiVsAiRunning() {
    return gRunning.load() > 0;
}

XAiVsAiRunMark::XAiVsAiRunMark() {
    ++gRunning;
}

XAiVsAiRunMark::~XAiVsAiRunMark() {
    --gRunning;
}

// The faction argument is unnamed because both sides are played by the computer. False is returned
// only before the first turn; a saved game, replay or result line that cannot be written later is
// logged, and the run still returns true.
bool RunAiVsAiGames(int32_t modeFlags, const std::string& scenarioPath, int32_t,
                    const std::string& replayPath, int32_t run) {
    // Held from the first line so that the computer players are created with the mark already set,
    // and so that every return releases it.
    const XAiVsAiRunMark running;
    XLocalGameLink* link = GetLocalGameLink();
    std::unique_ptr<XLocalScenario> scenario = link ? link->CreateScenario() : nullptr;
    if (!scenario || !scenario->Load(scenarioPath)) {
        LogError("RunAiVsAiGames: scenario %s cannot be loaded", scenarioPath.c_str());
        return false;
    }
    XCountryList countries;
    if (!countries.LoadFromMap(scenario->GetMapName())) {
        LogError("RunAiVsAiGames: the countries of map %s cannot be read", scenario->GetMapName().c_str());
        return false;
    }
    // The random deal is made once and both games get this same table; a deal for each would give
    // them different secret allies.
    scenario->AssignRandomCountries(countries, 1, 2, nullptr, nullptr, 2, 10);
    scenario.reset();

    XComputerPlayerFactory* factory = GetComputerPlayerFactory();
    if (!factory) {
        LogError("RunAiVsAiGames: no computer player");
        return false;
    }
    // The same match with the roles swapped: faction 1 is local in red and the opponent in green.
    XGameData red(scenarioPath, modeFlags, 0, ComputerPlayer(1), ComputerPlayer(0), &countries, true);
    XGameData green(scenarioPath, modeFlags, 0, ComputerPlayer(0), ComputerPlayer(1), &countries, true);
    if (!red.IsReady() || !green.IsReady()) {
        LogError("RunAiVsAiGames: the games of %s cannot be built", scenarioPath.c_str());
        return false;
    }
    // Declared after the games, so the computer players are destroyed before the games they were
    // created for.
    std::unique_ptr<XAITemplate> redAI = factory->Create(red);
    std::unique_ptr<XAITemplate> greenAI = factory->Create(green);
    if (!redAI || !greenAI) {
        LogError("RunAiVsAiGames: no computer player");
        return false;
    }

    const std::string folder = gRoot + "/savegame/AIvsAI_" + std::to_string(run);
    plat::MakeDirectory(gRoot + "/savegame");
    plat::MakeDirectory(folder);
    const int32_t turns = GetSettingInt("misc", "AIvsAI_MaxTurns", 100);
    // A turn left in the shared stream by an earlier game must not reach this one's first turn.
    EnsureSharedCommandStreams();
    gLocalTurnStream->Reset();

    int32_t redTotal = 0;
    int32_t greenTotal = 0;
    // Declared outside the loop because the result line needs it afterwards: a stop while t is 4
    // is reported as turn 5.
    int32_t t = 0;
    bool stopped = false;
    for (; t < turns; ++t) {
        if (gAiVsAiProgress) gAiVsAiProgress(t, turns);
        LogDebug("turn number = %d", t);
        // Taken before red moves, and from the waiting side's view: the green game goes with the
        // state of red's computer player, which is about to play. The "g" file below swaps the
        // two. Turn 3 thus leaves "3r.svg" and "3g.svg".
        WriteSavedGamePacket(folder + "/" + std::to_string(t) + "r.svg", green, redAI.get());
        PlayHalfTurn(*redAI, red);
        const int32_t redUnits = CountLivingUnits(red, 1);
        // A sum over the turns, not a strength: 12 units and then 11 give 23.
        redTotal += redUnits;
        LogNotice("Red Units: +%d = %d", redUnits, redTotal);
        // The counts go in as side 1, then side 2, both from the game that has just played. The
        // callback is asked last, only if neither other check has stopped the run.
        if (BalanceStops(red) || NoUnitsStops(red, redUnits, CountLivingUnits(red, 2)) || Decided()) {
            stopped = true;
            break;
        }
        WriteSavedGamePacket(folder + "/" + std::to_string(t) + "g.svg", red, greenAI.get());
        PlayHalfTurn(*greenAI, green);
        const int32_t greenUnits = CountLivingUnits(green, 2);
        greenTotal += greenUnits;
        LogNotice("Green Units: +%d = %d", greenUnits, greenTotal);
        // The balance is still read on the red game, but the unit counts now come from green.
        if (BalanceStops(red) || NoUnitsStops(green, CountLivingUnits(green, 1), greenUnits) || Decided()) {
            stopped = true;
            break;
        }
    }
    LogNotice("Red/Green Units: %d/%d", redTotal, greenTotal);

    const std::string replay = ReplayPathWithExtension(replayPath);
    XPacket packet;
    bool ok = packet.PushInt(red.GetScenarioType()) && packet.PushText("deathmatch") &&
              packet.PushText(red.GetMapName().c_str()) && packet.PushInt(1) &&
              packet.PushInt(red.GetLocalPlayer().computer) && packet.PushInt(red.GetOpponent().computer) &&
              packet.PushInt(red.GetLocalPlayer().GetFaction());
    // The replay takes the countries as they stood at the start and the previous history, both
    // from the red game; unlike a saved game, it holds neither the main history nor a computer
    // player's state.
    ok = ok && PushWritten(packet, [&](XMemoryStream& s) { red.GetStartCountries().Write(s); });
    ok = ok && PushWritten(packet, [&](XMemoryStream& s) { red.GetPreviousHistory().Write(s); });
    if (!ok || !PacketToFile(packet, replay))
        LogError("RunAiVsAiGames: cannot write the replay %s", replay.c_str());

    // The victory check is asked only after an early stop; a run that reaches the turn limit
    // passes 0 and is written as a draw.
    const int32_t redVictory = stopped && link ? link->CheckForVictory(red) : 0;
    const std::string line =
        AiVsAiResultLine(replay, red.GetScenarioTitle(), stopped, redVictory, t + 1, red.GetBalance(1));
    if (!AppendFileAtomically(
            gRoot + "/aires.txt",
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(line.data()), line.size())))
        LogError("RunAiVsAiGames: cannot append the result of run %d", run);
    return true;
}
