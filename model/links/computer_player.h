#pragma once
// The computer player as the game model sees it: it plays whole turns on its own game copy and
// keeps a state that saved games carry. The computer player's library registers a factory at
// start-up; tests register fakes that play a simple legal turn.
#include <cstdint>
#include <memory>

#include "core/base/streams/stream.h"

class XGameData;

class XAITemplate {
public:
    virtual ~XAITemplate() = default;
    // Plays the side's whole turn on its game: takes the opponent's turn from the shared stream,
    // adds its own commands and hands the turn over (turn_handover.h).
    virtual void PlayTurn() = 0;
    virtual void DumpPlans() {}
    virtual bool Load(XStream& stream) = 0;
    virtual bool Save(XStream& stream) = 0;
    // A network game against a built-in computer opponent leaves the computer's turn open after
    // PlayTurn (its copy stops before the end of the turn); its worker ends and sends the turn
    // with this once the opponent's turn is in. Local players end their turns in PlayTurn.
    virtual void FinishTurn() {}
};

// What the computer player shows of its progress while it plays a turn: the in-game screen
// registers its loading screen; without one nothing is shown.
class XComputerPlayerProgress {
public:
    virtual ~XComputerPlayerProgress() = default;
    // kind 2 while side 1 plays, 3 while side 2 plays.
    virtual void Show(int32_t kind) = 0;
    virtual void Set(int32_t percent) = 0;
    virtual void Hide() = 0;
};

void SetComputerPlayerProgress(XComputerPlayerProgress* progress);
XComputerPlayerProgress* GetComputerPlayerProgress();

class XComputerPlayerFactory {
public:
    virtual ~XComputerPlayerFactory() = default;
    // A computer player of the game's local player; the game outlives it.
    virtual std::unique_ptr<XAITemplate> Create(XGameData& game) = 0;
};

void SetComputerPlayerFactory(XComputerPlayerFactory* factory);
XComputerPlayerFactory* GetComputerPlayerFactory();
