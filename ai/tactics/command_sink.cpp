#include "ai/tactics/command_sink.h"

#include "ai/base/ai_utilities.h"

int ai2OfferCommand(XGameData& game, const ai2CommandSink& sink, XBasicCmdPtr command) {
    if (!command) return 0;
    command->SetOwner(&game);
    if (command->CanBeMade() == 0) {
        aiLog("command " + std::to_string(command->GetTypeId()) + " cannot be made: not issued");
        return 0;
    }
    return sink ? sink(std::move(command)) : 0;
}
