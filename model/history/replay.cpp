/*
 * Turns a game into a packet of typed items and back into a game for playback. Saving runs from
 * SaveReplay through WriteReplay and BuildReplayPacket into a scrambled file; loading runs from
 * ReadReplay through ParseReplay into an XReplayRecord, from which BuildReplayGame makes the game.
 * Items are told apart by their position alone, so the push order in BuildReplayPacket and the pop
 * order in ParseReplay must change together. A new item belongs at the end, behind an ItemCount
 * test, if replays already on disk are to stay readable.
 */
#include "model/history/replay.h"

#include <algorithm>

#include "core/files/file_system.h"
#include "core/base/user_data/log.h"
#include "core/base/streams/memory_stream.h"
#include "core/base/streams/scrambled_file.h"
#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_table.h"
#include "model/countries/country_list.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/history/history.h"
#include "model/player.h"

namespace {

// A name as its 32-character buffer: UTF-16LE units, zero-terminated, zero-filled.
std::vector<uint8_t> NameBuffer(const std::wstring& name) {
    // The zero fill supplies both the terminator and the padding: "Al" becomes 41 00 6C 00
    // followed by sixty zero bytes.
    std::vector<uint8_t> bytes(XReplayRecord::kNameBytes, 0);
    // A name of 31 characters fills 62 of the 64 bytes, which leaves the last unit zero as
    // terminator.
    const size_t n = std::min(name.size(), XPlayer::kMaxNameLength);
    for (size_t i = 0; i < n; ++i) {
        // wchar_t can be wider than 16 bits, so only the low 16 are kept. Writing them byte by
        // byte fixes the order on any host: 0x0416 is stored as 16 04.
        const uint32_t unit = static_cast<uint32_t>(name[i]) & 0xFFFF;
        bytes[2 * i] = static_cast<uint8_t>(unit & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(unit >> 8);
    }
    return bytes;
}

// The inverse of NameBuffer. It stops at the first zero unit or at the end of the buffer, so a
// name without a terminator cannot run past its bytes.
std::wstring NameFromBuffer(const std::vector<uint8_t>& bytes) {
    std::wstring name;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const wchar_t unit = static_cast<wchar_t>(bytes[i] | bytes[i + 1] << 8);
        if (unit == 0) break;
        name.push_back(unit);
    }
    return name;
}

// A packet that has run out of items is accepted and yields the default text, as does a stored
// name that is empty. An item that is there but cannot be popped as raw bytes of the fixed size is
// a failure.
bool PopName(XPacket& packet, std::wstring& name, const char* defaultKey) {
    if (packet.ItemCount() == 0) {
        name = GetText(defaultKey);
        return true;
    }
    std::vector<uint8_t> bytes(XReplayRecord::kNameBytes, 0);
    if (!packet.PopRaw(bytes.data(), XReplayRecord::kNameBytes)) return false;
    name = NameFromBuffer(bytes);
    if (name.empty()) name = GetText(defaultKey);
    return true;
}

// Holds a text to the length that BuildReplayPacket cuts it to: 255 characters pass, 256 are
// refused.
bool PopShortText(XPacket& packet, std::string& text, const char* what) {
    if (!packet.PopText(&text)) return false;
    if (text.size() > XReplayRecord::kMaxTextLength) {
        LogError("ReadReplay: %s of %zu characters is too long", what, text.size());
        return false;
    }
    return true;
}

}  // namespace

std::string ReplayPathWithExtension(const std::string& path) {
    if (path.find(".rep") != std::string::npos) return path;
    return path + ".rep";
}

bool BuildReplayPacket(XPacket& packet, const std::string& title, int32_t scenarioType,
                       const std::string& mapName, int32_t aiLevel, int32_t localFaction,
                       int32_t localComputer, int32_t opponentComputer, XStream& countries, XStream& commands,
                       const std::wstring& side1Name, const std::wstring& side2Name, int32_t modeFlags,
                       int32_t gameType) {
    const std::string storedTitle = scenarioType == 2 ? std::string("deathmatch") : title;
    const std::vector<uint8_t> name1 = NameBuffer(side1Name);
    const std::vector<uint8_t> name2 = NameBuffer(side2Name);
    // SaveReplay hands over streams it has just written, so their position is at the end. Both go
    // back to their first byte before they are pushed.
    countries.Seek(0, 0);
    commands.Seek(0, 0);
    // After the first failed push ok stays false and the remaining pushes are skipped, so no later
    // item can slip into the place of a missing one.
    bool ok = packet.PushInt(scenarioType);
    ok = ok && packet.PushText(storedTitle.substr(0, XReplayRecord::kMaxTextLength).c_str());
    ok = ok && packet.PushText(mapName.substr(0, XReplayRecord::kMaxTextLength).c_str());
    ok = ok && packet.PushInt(aiLevel);
    // The order here differs from the parameter list: both computer flags come before the faction.
    // ParseReplay pops them the same way, and as all three are ints, a swap on one side would pass
    // the type check unnoticed.
    ok = ok && packet.PushInt(localComputer);
    ok = ok && packet.PushInt(opponentComputer);
    ok = ok && packet.PushInt(localFaction);
    ok = ok && packet.PushStream(countries, false);
    ok = ok && packet.PushStream(commands, false);
    ok = ok && packet.PushBuffer(name1.data(), XReplayRecord::kNameBytes, false);
    ok = ok && packet.PushBuffer(name2.data(), XReplayRecord::kNameBytes, false);
    // The network bit replaces the whole value instead of being masked out: 0x104 is stored as 16,
    // while 0x04 is stored as 4.
    ok = ok && packet.PushInt((modeFlags & kModeNetwork) ? kModeReplay : modeFlags);
    ok = ok && packet.PushInt(gameType);
    if (!ok) LogError("WriteReplay: the replay items cannot be built");
    return ok;
}

bool WriteReplay(const std::string& path, const std::string& title, int32_t scenarioType,
                 const std::string& mapName, int32_t aiLevel, int32_t localFaction, int32_t localComputer,
                 int32_t opponentComputer, XStream& countries, XStream& commands,
                 const std::wstring& side1Name, const std::wstring& side2Name, int32_t modeFlags,
                 int32_t gameType) {
    XPacket packet;
    if (!BuildReplayPacket(packet, title, scenarioType, mapName, aiLevel, localFaction, localComputer,
                           opponentComputer, countries, commands, side1Name, side2Name, modeFlags, gameType))
        return false;
    // The packet is serialised in memory first, so a failure at this step leaves a file already at
    // the path untouched.
    XMemoryStream serial(kDefaultMemoryBlockSize);
    if (!packet.Send(serial)) {
        LogError("WriteReplay: the replay of %s cannot be serialised", path.c_str());
        return false;
    }
    serial.Seek(0, 0);
    return SaveScrambledFile(serial, path);
}

bool SaveReplay(XGameData& game, const std::string& path) {
    XMemoryStream countries(kDefaultMemoryBlockSize);
    game.GetStartCountries().Write(countries);
    XMemoryStream commands(kDefaultMemoryBlockSize);
    // SendTurn moves finished turns into the previous history, so writing that one first and the
    // main history second gives a single run of commands in the order they were played.
    game.GetPreviousHistory().Write(commands);
    game.GetMainHistory().Write(commands);
    const XPlayer& local = game.GetLocalPlayer();
    const XPlayer& opponent = game.GetOpponent();
    // Names are stored by side but computer flags by local player and opponent, so the faction
    // value is what ties them together on loading. With the local player on side 2, faction 0 is
    // stored and the local name goes second.
    const bool localIsSide1 = local.GetSide() == 1;
    const std::wstring& side1 = localIsSide1 ? local.GetName() : opponent.GetName();
    const std::wstring& side2 = localIsSide1 ? opponent.GetName() : local.GetName();
    return WriteReplay(path, game.GetScenarioTitle(), game.GetScenarioType(), game.GetMapName(),
                       game.GetAILevel(), localIsSide1 ? 1 : 0, local.computer, opponent.computer, countries,
                       commands, side1, side2, game.GetModeFlags(), game.GetGameType());
}

bool ParseReplay(std::span<const uint8_t> bytes, XReplayRecord& out) {
    XMemoryStream serial(kDefaultMemoryBlockSize);
    if (!bytes.empty() && !serial.Write(bytes.data(), static_cast<int32_t>(bytes.size()))) {
        LogError("ReadReplay: %zu bytes cannot be held", bytes.size());
        return false;
    }
    serial.Seek(0, 0);
    XPacket packet;
    if (!packet.Receive(serial)) {
        LogError("ReadReplay: the replay packet cannot be read (%d)", packet.GetStatus());
        return false;
    }
    // Items are popped into a local record that is moved to out only after the last check, so a
    // refused replay leaves the caller's record as it was.
    XReplayRecord record;
    bool ok = packet.PopInt(&record.scenarioType);
    ok = ok && PopShortText(packet, record.title, "the scenario title");
    ok = ok && PopShortText(packet, record.mapName, "the map name");
    ok = ok && packet.PopInt(&record.aiLevel);
    ok = ok && packet.PopInt(&record.localComputer);
    ok = ok && packet.PopInt(&record.opponentComputer);
    ok = ok && packet.PopInt(&record.localFaction);
    ok = ok && packet.PopBuffer(&record.countries);
    ok = ok && packet.PopBuffer(&record.commands);
    ok = ok && PopName(packet, record.side1Name, "default_pl1name");
    ok = ok && PopName(packet, record.side2Name, "default_pl2name");
    // When no items are left the record keeps its defaults, 16 and 32. An item that is present but
    // is not an int still fails the read.
    if (ok && packet.ItemCount() > 0) ok = packet.PopInt(&record.modeFlags);
    if (ok && packet.ItemCount() > 0) ok = packet.PopInt(&record.gameType);
    if (!ok) {
        LogError("ReadReplay: an item of the replay is missing or of the wrong kind");
        return false;
    }
    // This has to happen before the record is handed out, because BuildReplayGame passes the map
    // name on to XGameData unchecked.
    if (!enFileSystemManager::IsPlainName(record.mapName)) {
        LogError("ReadReplay: map name \"%s\" is not a plain file name", record.mapName.c_str());
        return false;
    }
    out = std::move(record);
    return true;
}

bool ReadReplay(const std::string& path, XReplayRecord& out) {
    XMemoryStream plain(kDefaultMemoryBlockSize);
    if (!LoadFile(plain, path)) {
        LogError("ReadReplay: %s cannot be read", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(plain.Size()));
    plain.Seek(0, 0);
    if (!bytes.empty()) plain.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return ParseReplay(bytes, out);
}

// Puts the two stored byte blocks back into streams, builds the game from them, then sets what the
// constructor is not given: mode flags, game type, scenario type, AI level, computer flags and
// names.
std::unique_ptr<XGameData> BuildReplayGame(const XReplayRecord& record) {
    XCountryList countries;
    XMemoryStream table(kDefaultMemoryBlockSize);
    if (!record.countries.empty())
        table.Write(record.countries.data(), static_cast<int32_t>(record.countries.size()));
    // Writing left the position at the end; the table has to be read from its first byte. The
    // commands are rewound below for the same reason.
    table.Seek(0, 0);
    if (!countries.Read(table)) {
        LogError("BuildReplayGame: the country table of the replay cannot be read");
        return nullptr;
    }
    XMemoryStream commands(kDefaultMemoryBlockSize);
    if (!record.commands.empty())
        commands.Write(record.commands.data(), static_cast<int32_t>(record.commands.size()));
    commands.Seek(0, 0);
    auto game = std::make_unique<XGameData>(record.mapName, &countries, &commands, record.localFaction, false,
                                            nullptr);
    // A constructor returns no result, so IsReady is the only sign that the build failed. It is
    // asked before anything is set on the game.
    if (!game->IsReady()) {
        LogError("BuildReplayGame: the game of the replay on map %s cannot be built", record.mapName.c_str());
        return nullptr;
    }
    // Or-ing keeps the flags the constructor has set; a plain assignment would lose them.
    game->SetModeFlags(game->GetModeFlags() | record.modeFlags);
    game->SetGameType(record.gameType);
    game->SetScenarioType(record.scenarioType);
    game->SetAILevel(record.aiLevel);
    XPlayer& local = game->GetLocalPlayer();
    XPlayer& opponent = game->GetOpponent();
    local.computer = record.localComputer;
    opponent.computer = record.opponentComputer;
    // Undoes the ordering of SaveReplay. Any faction other than 1 counts as side 2, so with
    // faction 0 the local player gets side2Name.
    const bool localIsSide1 = record.localFaction == 1;
    local.SetName(localIsSide1 ? record.side1Name : record.side2Name);
    opponent.SetName(localIsSide1 ? record.side2Name : record.side1Name);
    return game;
}
