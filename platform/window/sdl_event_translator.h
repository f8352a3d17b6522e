#pragma once
// SDL's events as the engine receives them: window events become main-window messages, key,
// button and motion events go to the input devices, typed text becomes character messages (as
// UTF-16 code units), and the keys that type control codes (Backspace 8, Tab 9, Enter 13,
// Escape 27, Ctrl+A..Z 1..26 with Ctrl+V 22) give those characters too.
#include <deque>

#include "platform/window/main_window.h"

union SDL_Event;

namespace plat {

class InputSystem;

class SdlEventTranslator {
public:
    explicit SdlEventTranslator(InputSystem& input) : input_(input) {}
    void translate(const SDL_Event& event, std::deque<WindowMessage>& out);

private:
    InputSystem& input_;
};

}  // namespace plat
