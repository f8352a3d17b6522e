// Saved games are files in a folder anyone may write to, and loading one writes the campaign's
// state file: takes arbitrary bytes as a save, and checks that an accepted one names only a plain
// campaign file and writes back to the same bytes' meaning.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "ingame/saves/saved_game_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    XSavedGameRecord record;
    if (!ReadSavedGame(std::span<const uint8_t>(data, size), &record)) return 0;
    if (!record.campaignState.empty() && record.CampaignStateName().empty()) std::abort();
    std::vector<uint8_t> bytes;
    if (!WriteSavedGameBytes(record, &bytes)) std::abort();
    XSavedGameRecord again;
    if (!ReadSavedGame(bytes, &again) || again.phase != record.phase || again.countries != record.countries)
        std::abort();
    return 0;
}
