#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/input_system.h"
#include "platform/input/scan_codes.h"
#include "platform/input/sdl_scan_codes.h"
#include "platform/window/sdl_event_translator.h"
#include "platform/window/sdl_message_queue.h"

namespace {

class SdlEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        input.setForeground(true);
        input.keyboard().setBufferSize(200);
        input.keyboard().acquire();
        input.mouse().setBufferSize(200);
        input.mouse().acquire();
    }
    void Key(SDL_Scancode scancode, SDL_Keycode sym, bool down, uint16_t mods = 0, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mods;
        e.key.repeat = repeat ? 1 : 0;
        translator.translate(e, out);
    }
    void Window(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        translator.translate(e, out);
    }
    std::vector<uint32_t> Chars() {
        std::vector<uint32_t> chars;
        for (const plat::WindowMessage& m : out)
            if (m.type == plat::WindowMessageType::kChar) chars.push_back(m.param);
        return chars;
    }
    std::vector<uint32_t> Keys() {
        std::vector<uint32_t> keys;
        plat::InputEvent event;
        while (input.keyboard().read(&event) == plat::InputRead::kEvent)
            keys.push_back(event.offset | (event.data << 8));
        return keys;
    }

    plat::InputSystem input;
    plat::SdlEventTranslator translator{input};
    std::deque<plat::WindowMessage> out;
};

TEST_F(SdlEventsTest, KeyPositionsBecomeScanCodes) {
    struct Case {
        SDL_Scancode sdl;
        uint8_t code;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01},    {SDL_SCANCODE_A, 0x1E},        {SDL_SCANCODE_Q, 0x10},
        {SDL_SCANCODE_RETURN, 0x1C},    {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_LALT, 0x38},
        {SDL_SCANCODE_RALT, 0xB8},      {SDL_SCANCODE_LCTRL, 0x1D},    {SDL_SCANCODE_RCTRL, 0x9D},
        {SDL_SCANCODE_LSHIFT, 0x2A},    {SDL_SCANCODE_RSHIFT, 0x36},   {SDL_SCANCODE_TAB, 0x0F},
        {SDL_SCANCODE_F1, 0x3B},        {SDL_SCANCODE_F12, 0x58},      {SDL_SCANCODE_UP, 0xC8},
        {SDL_SCANCODE_LEFT, 0xCB},      {SDL_SCANCODE_DELETE, 0xD3},   {SDL_SCANCODE_KP_0, 0x52},
        {SDL_SCANCODE_KP_DIVIDE, 0xB5}, {SDL_SCANCODE_GRAVE, 0x29},    {SDL_SCANCODE_K, 0x25},
        {SDL_SCANCODE_UNKNOWN, 0},      {SDL_SCANCODE_F24, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::ScanCodeFromSdl(c.sdl), c.code) << SDL_GetScancodeName(c.sdl);
    EXPECT_EQ(plat::ScanCodeFromSdl(-1), 0);
    EXPECT_EQ(plat::ScanCodeFromSdl(SDL_NUM_SCANCODES), 0);
}

TEST_F(SdlEventsTest, KeysReachTheKeyboardWithoutRepeats) {
    Key(SDL_SCANCODE_W, SDLK_w, true);
    Key(SDL_SCANCODE_W, SDLK_w, true, 0, true);  // auto-repeat
    Key(SDL_SCANCODE_W, SDLK_w, false);
    EXPECT_EQ(Keys(), (std::vector<uint32_t>{0x11 | 0x8000, 0x11}));
    EXPECT_TRUE(out.empty()) << "a letter's character comes as text, not from the key";
}

TEST_F(SdlEventsTest, ControlKeysTypeTheirCodes) {
    Key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true);
    Key(SDL_SCANCODE_TAB, SDLK_TAB, true);
    Key(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
    Key(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, true);
    Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true);
    Key(SDL_SCANCODE_V, SDLK_v, true, KMOD_LCTRL);
    Key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true, 0, true);  // held: characters repeat
    Key(SDL_SCANCODE_RETURN, SDLK_RETURN, true, KMOD_LALT);      // Alt+Enter types nothing
    Key(SDL_SCANCODE_TAB, SDLK_TAB, false);
    EXPECT_EQ(Chars(), (std::vector<uint32_t>{8, 9, 13, 13, 27, 22, 8}));
}

TEST_F(SdlEventsTest, TextBecomesUtf16Characters) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
    translator.translate(e, out);
    EXPECT_EQ(Chars(), (std::vector<uint32_t>{'a', 0xE9, 0x20AC, 0xD83D, 0xDE00}));
}

TEST_F(SdlEventsTest, MouseEventsReachTheMouse) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 100;
    e.motion.y = 50;
    e.motion.xrel = 4;
    e.motion.yrel = -2;
    translator.translate(e, out);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 101;
    e.button.y = 51;
    translator.translate(e, out);
    e = SDL_Event{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -2;
    translator.translate(e, out);
    e.wheel.y = 1;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    translator.translate(e, out);

    int32_t x = 0, y = 0;
    input.cursorPosition(&x, &y);
    EXPECT_EQ(x, 101);
    EXPECT_EQ(y, 51);
    plat::InputEvent event;
    ASSERT_EQ(input.mouse().read(&event), plat::InputRead::kEvent);
    EXPECT_EQ(event.offset, plat::kMouseOffsetButton0 + 1);
    plat::MouseState state;
    input.mouse().getState(&state);
    EXPECT_EQ(state.x, 4);
    EXPECT_EQ(state.y, -2);
    EXPECT_EQ(state.z, -3 * plat::kWheelDelta) << "120 a notch, flipped wheels turned back";
}

TEST_F(SdlEventsTest, WindowEventsBecomeMessages) {
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(input.foreground());
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(input.foreground());
    Window(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_FALSE(input.foreground());
    Window(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(input.foreground());
    Window(SDL_WINDOWEVENT_HIDDEN);
    EXPECT_FALSE(input.foreground());
    Window(SDL_WINDOWEVENT_SHOWN);
    EXPECT_TRUE(input.foreground());
    Window(SDL_WINDOWEVENT_CLOSE);
    Window(SDL_WINDOWEVENT_SIZE_CHANGED);
    Window(SDL_WINDOWEVENT_MOVED);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    translator.translate(quit, out);
    const std::vector<std::pair<plat::WindowMessageType, uint32_t>> expected = {
        {plat::WindowMessageType::kActivate, 0}, {plat::WindowMessageType::kActivate, 1},
        {plat::WindowMessageType::kActivate, 0}, {plat::WindowMessageType::kActivate, 1},
        {plat::WindowMessageType::kActivate, 0}, {plat::WindowMessageType::kActivate, 1},
        {plat::WindowMessageType::kClose, 0},
        {plat::WindowMessageType::kSize, 0},     {plat::WindowMessageType::kClose, 0}};
    ASSERT_EQ(out.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(out[i].type, expected[i].first) << i;
        EXPECT_EQ(out[i].param, expected[i].second) << i;
    }
}

// A tap right after start-up, or the click that gives the window the focus, comes in the same
// batch of system events as the focus change. The engine acquires and flushes both devices when
// it handles the activation; press and release must still be buffered after that flush.
TEST(SdlQueuedEventsTest, InputAfterTheFocusChangeOutlivesTheActivationFlush) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    plat::InputSystem input;
    input.keyboard().setBufferSize(200);
    input.mouse().setBufferSize(200);
    plat::SdlMessageQueue messages{input};

    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    for (const bool down : {true, false}) {
        e = SDL_Event{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 30;
        e.button.y = 40;
        SDL_PushEvent(&e);
    }
    for (const bool down : {true, false}) {
        e = SDL_Event{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = SDL_SCANCODE_SPACE;
        e.key.keysym.sym = SDLK_SPACE;
        SDL_PushEvent(&e);
    }

    // The engine's message pump: an empty queue asks SDL for more.
    int activations = 0;
    plat::WindowMessage message;
    for (int guard = 0; guard < 100; ++guard) {
        if (!messages.next(&message)) break;
        if (message.type == plat::WindowMessageType::kActivate && message.param != 0) {
            ++activations;
            for (plat::BufferedInputDevice* device : {&input.keyboard(),
                                                      static_cast<plat::BufferedInputDevice*>(&input.mouse())}) {
                device->acquire();
                device->drain();
            }
        }
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);

    EXPECT_EQ(activations, 1);
    const std::vector<std::pair<plat::BufferedInputDevice*, uint32_t>> devices = {
        {&input.mouse(), plat::kMouseOffsetButton0}, {&input.keyboard(), 0x39}};
    for (const auto& [device, offset] : devices) {
        std::vector<uint32_t> states;
        plat::InputEvent event;
        while (device->read(&event) == plat::InputRead::kEvent) {
            EXPECT_EQ(event.offset, offset);
            states.push_back(event.data);
        }
        EXPECT_EQ(states, (std::vector<uint32_t>{plat::kKeyDownBit, 0})) << "device at offset " << offset;
    }
}

// A person clicks a text field and types at once; with slow frames the click and the text come
// in one batch of events. The mouse's buffer gives the engine one button change a frame, so the
// text waits behind the click's two changes, and text typed before a click does not wait for it.
class SdlTypingAfterClickTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        input.setForeground(true);
        input.mouse().setBufferSize(200);
        input.mouse().acquire();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
    void Click() {
        for (const bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            SDL_PushEvent(&e);
        }
    }
    void Type(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
        SDL_PushEvent(&e);
    }
    // One engine frame as the engine runs it: the mouse polled (one buffered change, when
    // `pollMouse`), then the messages pumped until none is ready. What was typed, and the button
    // changes read before it, in order: "v" a press, "^" a release.
    void Frame(bool pollMouse = true) {
        plat::InputEvent event;
        if (pollMouse && input.mouse().read(&event) == plat::InputRead::kEvent)
            seen += event.data ? "v" : "^";
        plat::WindowMessage message;
        for (int guard = 0; guard < 100 && messages.next(&message); ++guard)
            if (message.type == plat::WindowMessageType::kChar) seen += static_cast<char>(message.param);
    }
    plat::InputSystem input;
    plat::SdlMessageQueue messages{input};
    std::string seen;
};

TEST_F(SdlTypingAfterClickTest, TextWaitsUntilTheClickBeforeItWasRead) {
    struct Case {
        const char* name;
        std::function<void(SdlTypingAfterClickTest&)> give;
        const char* seen;
    };
    const std::vector<Case> cases = {
        {"click then text", [](SdlTypingAfterClickTest& t) { t.Click(), t.Type("ab"); }, "v^ab"},
        {"text then click", [](SdlTypingAfterClickTest& t) { t.Type("ab"), t.Click(); }, "abv^"},
        {"text, click, text",
         [](SdlTypingAfterClickTest& t) { t.Type("a"), t.Click(), t.Type("b"); }, "av^b"},
        {"two clicks then text", [](SdlTypingAfterClickTest& t) { t.Click(), t.Click(), t.Type("c"); }, "v^v^c"},
    };
    for (const Case& c : cases) {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        messages.clear();
        seen.clear();
        c.give(*this);
        // The first pump takes the whole batch; the mouse's changes follow one a frame.
        for (int frame = 0; frame < 8; ++frame) Frame(frame > 0);
        EXPECT_EQ(seen, c.seen) << c.name;
    }
}

// Many clicks waiting in the mouse's buffer (it keeps the newest 200 changes) and text typed
// after them: the text comes after every change the buffer still gives, however many frames
// that takes.
TEST_F(SdlTypingAfterClickTest, TextStaysBehindManyClicks) {
    for (int i = 0; i < 150; ++i) Click();
    Type("t");
    for (int frame = 0; frame < 400; ++frame) Frame();
    std::string expected;
    for (int i = 0; i < 100; ++i) expected += "v^";
    EXPECT_EQ(seen, expected + "t");
}

// A loop that pumps messages without reading the mouse (a loading screen) holds the text; it
// comes, in order, once the mouse is read again. What waits meanwhile is bounded by a count:
// the rest stays in SDL's own queue.
TEST_F(SdlTypingAfterClickTest, TextWaitsForAMouseNobodyReadsWithinACount) {
    Click();
    const size_t typed = plat::SdlMessageQueue::kMostQueued + 500;
    for (size_t i = 0; i < typed; ++i) Type("x");
    for (int pump = 0; pump < 100; ++pump) Frame(false);
    EXPECT_EQ(seen, "");
    EXPECT_LE(messages.queued(), plat::SdlMessageQueue::kMostQueued);
    for (int frame = 0; frame < 100; ++frame) Frame();  // a frame pumps up to 100 messages
    EXPECT_EQ(seen, "v^" + std::string(typed, 'x'));
}

}  // namespace
