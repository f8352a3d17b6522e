/*
 * Passes a plan's command on to the sink only if it can be made, and otherwise logs it, counts it
 * under the caller's error code and returns 0.
 */
#include "ai/tactics/command_sink.h"

#include <atomic>
#include <string>

#include "ai/base/ai_utilities.h"
#include "core/base/user_data/log.h"
#include "model/commands/command_types.h"
#include "model/commands/units/move_cmd.h"
#include "model/game_data.h"

namespace {

// Shared by all games in the process; atomic, so that increments from several threads are not
// lost.
std::array<std::atomic<int64_t>, kAiIssueErrorCodes> gIssueErrors{};

}  // namespace

ai2IssueErrorCounts GetAiIssueErrors() {
    ai2IssueErrorCounts counts{};
    for (size_t i = 0; i < counts.size(); ++i) counts[i] = gIssueErrors[i].load();
    return counts;
}

int ai2OfferCommand(XGameData& game, const ai2CommandSink& sink, XBasicCmdPtr command, ai2IssueError code) {
    if (!command) return 0;
    // The owner is set first so that CanBeMade is asked of a command that already belongs to this
    // game.
    command->SetOwner(&game);
    if (command->CanBeMade() == 0) {
        const auto index = static_cast<size_t>(code);
        // A code outside the table is logged but not counted.
        if (index < gIssueErrors.size()) ++gIssueErrors[index];
        const XUnit* unit = game.GetUnit(command->GetActiveUnit());
        XPOS to = kNoPos;
        if (command->GetTypeId() == cmdtype::kMove) to = static_cast<const XMoveCmd&>(*command).To();
        // A refused command is a fault of the plan that built it: an error line at every log level.
        LogError(
            "ai2OfferCommand: error %d, command %d of unit %d at (%d, %d) to (%d, %d) cannot be made: not "
            "issued",
            static_cast<int32_t>(code), command->GetTypeId(), command->GetActiveUnit(),
            unit ? unit->pos.x : -1, unit ? unit->pos.y : -1, to.x, to.y);
        return 0;
    }
    // An empty sink drops the command and returns 0, as a refusal does, but without a log line.
    return sink ? sink(std::move(command)) : 0;
}
