// "info.bin" of a game's folder: one game record. Parses any bytes, evaluates the record's
// predicates and the lobby's texts of its times, and checks the copy the store makes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "net/records/game_record.h"
#include "net/rules/lobby_texts.h"
#include "net/store/server_time.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    XNetGameRecord record;
    if (!ParseGameRecord(std::span<const uint8_t>(data, size), record)) {
        if (size == XNetGameRecord::kSize) std::abort();
        return 0;
    }
    const auto written = SerializeGameRecord(record);
    if (std::memcmp(written.data(), data, written.size()) != 0) std::abort();
    // A text that fills its field has no terminator: it is read up to the field's end, never beyond.
    if (record.GetOpponentAlias().size() > 32 || record.Scenario().size() > 32) std::abort();
    record.IsOwnTurn();
    record.IsIngameLimitUnlimited();
    MoveLimitDays(record.turnLimit);
    SecondsSinceAt(record.lastMove1, 1700000000);
    // The store's copy ends each text inside its field.
    XNetGameRecord copy;
    copy = record;
    if (copy.Alias1().size() > 31 || copy.Alias2().size() > 31 || copy.Scenario().size() > 31) std::abort();
    if (copy.Alias1() != record.Alias1().substr(0, 31) || copy.flags != record.flags) std::abort();
    return 0;
}
