#pragma once
// The computer player as the game model sees it: it plays whole turns on its own game copy and
// keeps a state that saved games carry. The computer player's library registers a factory at
// start-up; tests register fakes that play a simple legal turn.
#include <memory>

#include "core/base/stream.h"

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
};

class XComputerPlayerFactory {
public:
    virtual ~XComputerPlayerFactory() = default;
    // A computer player of the game's local player; the game outlives it.
    virtual std::unique_ptr<XAITemplate> Create(XGameData& game) = 0;
};

void SetComputerPlayerFactory(XComputerPlayerFactory* factory);
XComputerPlayerFactory* GetComputerPlayerFactory();
