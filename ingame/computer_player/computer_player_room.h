#pragma once
// The computer player's room: the screen's one hold on the computer player that plays the second
// copy of the game (the computer's side of a game against it, or a built-in persona's side of a
// network game), whether it plays on once the game is decided, and the locks its worker (the
// network room's, in a game against a persona) shares with the screen. The screen makes it before
// the network room and lets it go after, so the worker never outlives the player it runs.
#include <memory>

#include "core/base/critical_section.h"

class XAITemplate;

class XComputerPlayerRoom {
public:
    XComputerPlayerRoom();
    ~XComputerPlayerRoom();
    XComputerPlayerRoom(const XComputerPlayerRoom&) = delete;
    XComputerPlayerRoom& operator=(const XComputerPlayerRoom&) = delete;

    // The player of the second copy; null when the game has none.
    XAITemplate* Player() const { return player_.get(); }
    // Takes the player made for the second copy, in place of the one held (null: none).
    void SetPlayer(std::unique_ptr<XAITemplate> player);
    // The player goes with its copy: a new game, a replay, a restart, the screen's end.
    void ForgetPlayer();

    // In a game against a persona, the computer plays its turns on after the game is decided
    // (misc "AIPlayUntilTheEnd", read at each end of the player's turn).
    bool PlaysToEnd() const { return playsToEnd_; }
    void SetPlaysToEnd(bool playsToEnd) { playsToEnd_ = playsToEnd; }

    // The worker holds the screen's lock while it changes what the display shows; both the worker
    // and the screen hold the synchronizer's lock while they ask the server for the opponent's turn.
    XCriticalSection& ScreenLock() { return screenLock_; }
    XCriticalSection& SynchronizerLock() { return synchronizerLock_; }

private:
    // Declared before the player, so that they outlive it.
    XCriticalSection screenLock_;
    XCriticalSection synchronizerLock_;
    bool playsToEnd_ = false;
    std::unique_ptr<XAITemplate> player_;
};
