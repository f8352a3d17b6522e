#pragma once
// The main window's message queue over SDL's events, in the order the person gave them.
//
// Mouse buttons reach the engine through the buffered mouse, one change a frame, while typed
// characters come as messages handled at once. A click on a text field and the typing right
// after it arrive together when frames are slow: the characters would reach the field that had
// the focus before the click. So a character waits until every button change that came before
// it has been read from the mouse's buffer (or dropped by it, or flushed with it), however many
// pumps that takes: the order the person gave is kept. What waits is bounded by a count instead:
// while that many messages are queued, no more are taken from SDL, whose own queue holds them.
#include <cstdint>
#include <deque>

#include "platform/window/main_window.h"
#include "platform/window/sdl_event_translator.h"

namespace plat {

class InputSystem;

class SdlMessageQueue {
public:
    // Messages translated and waiting here at most; thousands of clicks and keys, far more
    // than a person gives while the engine reads the mouse.
    static constexpr size_t kMostQueued = 4096;

    explicit SdlMessageQueue(InputSystem& input) : input_(input), translator_(input) {}

    // The next message, translating SDL's queue when nothing is waiting; false when there is none
    // or the next one is a character that waits for the mouse's buffer to be read.
    bool next(WindowMessage* out);
    // A message of the window's own, that never waits (and is never refused for the count).
    void push(const WindowMessage& message) { pending_.push_back({message, 0}); }
    size_t queued() const { return pending_.size(); }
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
};

}  // namespace plat
