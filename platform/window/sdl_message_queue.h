#pragma once
// The main window's message queue over SDL's events, in the order the person gave them.
//
// Mouse buttons reach the engine through the buffered mouse, one change a frame, while typed
// characters come as messages handled at once. A click on a text field and the typing right
// after it arrive together when frames are slow: the characters would reach the field that had
// the focus before the click. So a character waits until every button change that came before
// it has been read from the mouse's buffer; a reader that stops reading (a loading screen that
// pumps messages without polling the mouse) holds characters for a bounded number of pumps only.
#include <cstdint>
#include <deque>

#include "platform/window/main_window.h"
#include "platform/window/sdl_event_translator.h"

namespace plat {

class InputSystem;

class SdlMessageQueue {
public:
    // Pumps a character may wait behind unread button changes before it goes anyway.
    static constexpr int kMostHeldPumps = 30;

    explicit SdlMessageQueue(InputSystem& input) : input_(input), translator_(input) {}

    // The next message, translating SDL's queue when nothing is waiting; false when there is none
    // or the next one waits for the mouse's buffer to be read.
    bool next(WindowMessage* out);
    // A message of the window's own, that never waits.
    void push(const WindowMessage& message) { pending_.push_back({message, 0}); }
    // Drops the characters typed so far, also those SDL still holds.
    void dropCharacters();
    void clear();
    bool empty() const { return pending_.empty(); }

private:
    struct Queued {
        WindowMessage message;
        uint64_t mouseMark = 0;  // the mouse buffer's mark when the message was made
    };

    // Translates the events SDL holds, up to and including the first that activates or
    // deactivates the window. The engine acquires and flushes the devices when it handles that
    // message; input that came after it (the click that gave the focus, a tap right after
    // start-up) must reach the devices after that flush, so it waits in SDL's queue until then.
    void fill();
    bool waitsForMouse(const Queued& queued) const;

    InputSystem& input_;
    SdlEventTranslator translator_;
    std::deque<Queued> pending_;
    int heldPumps_ = 0;
    uint64_t releasedMark_ = 0;  // characters made up to this mark wait no more
};

}  // namespace plat
