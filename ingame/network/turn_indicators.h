#pragma once
// Which of the header's turn indicators a frame shows: "your turn" while the local side may act,
// "opponent's turn" otherwise. Developer mode never gets "your turn" added (it plays both sides),
// but an indicator already shown is left as it is.
#include <cstdint>

enum class XIndicatorChange : uint8_t { kLeave, kShow, kHide };

struct XTurnIndicatorChanges {
    XIndicatorChange yourTurn = XIndicatorChange::kLeave;
    XIndicatorChange opponentTurn = XIndicatorChange::kLeave;
};

// A network game: the local side acts when it is to move and its opponent's finished turn is not
// being shown.
XTurnIndicatorChanges NetworkTurnIndicators(bool localToMove, bool showMovement, bool godMode);
// A replay: the indicators follow side 1 of the recording.
XTurnIndicatorChanges ReplayTurnIndicators(bool side1ToMove, bool godMode);
