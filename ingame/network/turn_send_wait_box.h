#pragma once
// XTurnSendWaitBox: the box that stands over the battlefield while a finished turn is on its way
// to the game server. It says that the turn is kept and being sent, and closes by itself once the
// turn is no longer being sent (the server accepted it, or no session is left to send it); any
// reconnect question of the lost connection comes up over it. Enter, Space or Escape put it away
// early: the turn goes on its way behind it.
#include <cstdint>

#include "ui/controls/dialogs/message_box.h"

class XTurnSendWaitBox : public XMessageBox {
public:
    explicit XTurnSendWaitBox(int32_t gameId);
    void Tick() override;

private:
    int32_t gameId_;
};
