/*
 * Polls one game's send state on each tick to decide when the modal box ends.
 */
#include "ingame/network/turn_send_wait_box.h"

#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "ingame/network/net_play.h"

XTurnSendWaitBox::XTurnSendWaitBox(int32_t gameId)
    : XMessageBox(GetText("turn_sending"), kStdLeftAligned, nullptr, 0), gameId_(gameId) {
    LogNotice("turn of game %d: waiting for the server", gameId);
}

void XTurnSendWaitBox::Tick() {
    XMessageBox::Tick();
    // Closing does not mean sent: HandTurnToServer reads the state again afterwards to tell the
    // two apart.
    if (GetNetPlay().TurnSendState(gameId_) != XTurnSendState::kSending) Close(1);
}
