#pragma once
// The other side's copy of the computer player's game, kept beside it to try each turn before it
// leaves. Whatever rewrites a turn after its commands were applied here (the combat history's new
// order above all) could hand over commands the receiver cannot apply, and the two copies would
// part. So before the turn is sent it is written, read back and applied on this copy exactly as
// the receiver takes it; every command refused there is logged and counted.
//
// The copy is built as a replay is (the map, the dealt countries and every command handed over
// so far, seen from the other side) and then kept in step: each turn it takes the opponent's
// commands the game took, then the turn under test. When it does not match the game at the start
// of a turn (a copy that was left behind, a loaded game) it is built again.
#include <cstdint>
#include <memory>

class XGameData;

struct ai2TurnCheckResult {
    bool checked = false;   // false when no copy could be built: nothing was tried
    int32_t commands = 0;   // commands of the turn applied on the copy
    int32_t refused = 0;    // of them, refused there
    bool differs = false;   // the copy's units or countries differ from the game's afterwards
};

class ai2TurnCheck {
public:
    explicit ai2TurnCheck(XGameData& game);
    ~ai2TurnCheck();
    ai2TurnCheck(const ai2TurnCheck&) = delete;
    ai2TurnCheck& operator=(const ai2TurnCheck&) = delete;

    // The game has taken the opponent's turn: the state the own turn starts from.
    void NoteTurnStart();
    // Applies the game's main history (the turn about to be sent) on the copy as the receiver
    // will; logs every refusal as an error. Tried again, the copy is built again first.
    ai2TurnCheckResult Check();

private:
    // A new copy from the game's start and its previous history; false (copy dropped) when it
    // cannot be built or does not take every earlier command.
    bool Rebuild();
    // The previous history's commands the copy has not taken yet; false when one is refused.
    bool CatchUp();

    XGameData& game_;
    std::unique_ptr<XGameData> copy_;
    // How many commands of the game's previous history the copy holds.
    int32_t taken_ = 0;
    uint32_t startDigest_ = 0;
    bool started_ = false;
};
