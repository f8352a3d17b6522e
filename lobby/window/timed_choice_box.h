#pragma once
// A question of the lobby that answers itself: once the given milliseconds of the program's clock
// (platform/sys/clock.h) have passed unanswered, it closes with the answer given, as a question
// that says "in N seconds the program goes on" must.
#include <cstdint>
#include <string>

#include "ui/controls/dialogs/message_box.h"

class XTimedChoiceBox : public XMessageBox {
public:
    // limitMs 0: the box waits for the player.
    XTimedChoiceBox(const std::wstring& text, uint32_t limitMs, int32_t answerAtLimit);
    void Tick() override;

private:
    uint32_t limitMs_;
    int32_t answer_;
    uint32_t since_;
    bool closing_ = false;
};
