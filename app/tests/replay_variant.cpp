// Writes a replay for the program's command-line replay test from a built one: the same scenario,
// map and start, with either no command at all (the replay ends at once) or one shot between
// units that do not exist (a command that cannot be made).
// Usage: replay_variant IN.rep OUT.rep empty|broken
#include <cstdio>
#include <memory>
#include <string>

#include "core/base/memory_stream.h"
#include "model/commands/units/fire_cmd.h"
#include "model/game_data.h"
#include "model/history/replay.h"

int main(int argc, char** argv) {
    const std::string kind = argc == 4 ? argv[3] : "";
    if (kind != "empty" && kind != "broken") {
        std::fprintf(stderr, "usage: %s IN.rep OUT.rep empty|broken\n", argv[0]);
        return 2;
    }
    XReplayRecord record;
    if (!ReadReplay(argv[1], record)) {
        std::fprintf(stderr, "replay_variant: cannot read %s\n", argv[1]);
        return 1;
    }
    XMemoryStream countries(kDefaultMemoryBlockSize);
    if (!record.countries.empty() &&
        !countries.Write(record.countries.data(), static_cast<int32_t>(record.countries.size())))
        return 1;
    countries.Seek(0, 0);
    XMemoryStream commands(kDefaultMemoryBlockSize);
    if (kind == "broken") {
        XGameData holder;
        holder.GetMainHistory().Append(std::make_unique<XFireCmd>(9001, 9002));
        holder.GetMainHistory().Write(commands);
    }
    commands.Seek(0, 0);
    const bool written =
        WriteReplay(argv[2], record.title, record.scenarioType, record.mapName, record.aiLevel,
                    record.localFaction, record.localComputer, record.opponentComputer, countries, commands,
                    record.side1Name, record.side2Name, record.modeFlags, record.gameType);
    if (!written) {
        std::fprintf(stderr, "replay_variant: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
