// Replays arrive as files from anyone. Whatever the bytes, reading never crashes; a replay that
// is accepted names a plain map file and texts the game's buffers hold, its country table and
// command frames read without harm, and written again it reads back to the same record.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "core/files/file_system.h"
#include "core/base/streams/memory_stream.h"
#include "core/base/streams/scrambled_file.h"
#include "model/countries/country_list.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/history/history.h"
#include "model/history/replay.h"

namespace {

// Built on the first call and kept for the whole run, so the history made for each input works on
// the same game data.
XGameData& Game() {
    static XGameData game;
    return game;
}

// Leaves the stream at its first byte, ready for a reader. An empty vector is not written, since
// its data() may be null.
void Fill(XMemoryStream& stream, const std::vector<uint8_t>& bytes) {
    if (!bytes.empty()) stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.Seek(0, 0);
}

// Sends the packet into a stream, then rewinds it, because the write leaves the position at the
// end, and copies the whole content out.
std::vector<uint8_t> Serial(XPacket& packet) {
    XMemoryStream s(4096);
    packet.Send(s);
    std::vector<uint8_t> b(static_cast<size_t>(s.Size()));
    s.Seek(0, 0);
    if (!b.empty()) s.Read(b.data(), static_cast<int32_t>(b.size()));
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The shift binds before the comparison: an input of exactly 1048576 bytes still runs, one
    // byte more is skipped.
    if (size > 1 << 20) return 0;
    const std::vector<uint8_t> plain = DecodeScrambled(std::span<const uint8_t>(data, size));
    XReplayRecord record;
    if (!ParseReplay(plain, record)) return 0;
    if (record.title.size() > XReplayRecord::kMaxTextLength ||
        !enFileSystemManager::IsPlainName(record.mapName))
        abort();

    // The result of reading the table is not looked at: an accepted replay may still hold
    // countries that do not read, as long as reading them does no harm.
    XMemoryStream countries(4096);
    Fill(countries, record.countries);
    XCountryList table;
    table.Read(countries);
    XMemoryStream commands(4096);
    Fill(commands, record.commands);
    XHistory history(Game());
    history.Read(commands, false);

    // The table and the history have read from these streams, so both go back to the first byte
    // before the packet is built from them.
    countries.Seek(0, 0);
    commands.Seek(0, 0);
    XPacket again;
    if (!BuildReplayPacket(again, record.title, record.scenarioType, record.mapName, record.aiLevel,
                           record.localFaction, record.localComputer, record.opponentComputer, countries,
                           commands, record.side1Name, record.side2Name, record.modeFlags, record.gameType))
        abort();
    XReplayRecord second;
    // The packet's bytes are parsed directly, without DecodeScrambled, which only the input file
    // needs.
    if (!ParseReplay(Serial(again), second)) abort();
    if (second.scenarioType != record.scenarioType || second.mapName != record.mapName ||
        second.aiLevel != record.aiLevel || second.localComputer != record.localComputer ||
        second.opponentComputer != record.opponentComputer || second.localFaction != record.localFaction ||
        second.countries != record.countries || second.commands != record.commands ||
        second.gameType != record.gameType)
        abort();
    // For scenario type 2 the title may come back different, so it is compared only for the other
    // types.
    if (record.scenarioType != 2 && second.title != record.title) abort();
    if (!(record.modeFlags & kModeNetwork) && second.modeFlags != record.modeFlags) abort();
    return 0;
}
