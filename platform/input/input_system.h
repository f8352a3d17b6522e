#pragma once
// The keyboard and the mouse as buffered devices in foreground, non-exclusive mode: the window
// layer feeds them with the system's key, button and motion events, and the engine reads them
// the way it always read its input devices. A device collects events only while it is acquired,
// and it can be acquired only while the main window is in the foreground; losing the foreground
// unacquires both devices, so that their next read reports the input as lost.
//
// Tests feed the same object with scripted events, so the engine's input code runs unchanged
// without a display.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

namespace plat {

// One buffered event: the key's scan code or the mouse button's offset, and the state byte
// (0x80 down, 0 up).
struct InputEvent {
    uint32_t offset = 0;
    uint32_t data = 0;
};

enum class InputRead {
    kEvent,  // one event was taken
    kEmpty,  // nothing buffered
    kLost,   // the device is not acquired: nothing is read
};

constexpr uint8_t kKeyDownBit = 0x80;

// Offsets of the mouse's buffered events, as the mouse state record lays out its fields.
constexpr uint32_t kMouseOffsetX = 0;
constexpr uint32_t kMouseOffsetY = 4;
constexpr uint32_t kMouseOffsetWheel = 8;
constexpr uint32_t kMouseOffsetButton0 = 12;  // left; 13 right, 14 middle, 15 fourth
constexpr int kMouseButtons = 4;
// One notch of the wheel.
constexpr int32_t kWheelDelta = 120;

class BufferedInputDevice {
public:
    explicit BufferedInputDevice(const bool& foreground) : foreground_(foreground) {}

    // Succeeds only while the main window is in the foreground; acquiring an acquired device
    // does nothing.
    bool acquire();
    // Stops collecting; the buffer is emptied.
    void unacquire();
    bool isAcquired() const { return acquired_; }

    // How many events the buffer holds (0 until set: no buffering). When it is full the oldest
    // event is dropped, so the state read from the buffer ends with the newest events.
    void setBufferSize(size_t events);
    size_t bufferSize() const { return capacity_; }
    size_t buffered() const { return buffer_.size(); }
    // Events dropped because the buffer was full.
    size_t overflowCount() const { return overflows_; }
    // How many events have entered the buffer so far; the buffer gives them up oldest first, so
    // once `passed(mark)` holds, every event that had entered when `mark` was taken has been read
    // (or dropped). Lets input that travels another way keep its order behind these events.
    uint64_t mark() const { return entered_; }
    bool passed(uint64_t mark) const { return entered_ - buffer_.size() >= mark; }

    // Takes the oldest buffered event.
    InputRead read(InputEvent* out);
    // Empties the buffer.
    InputRead drain();

    // From the system: buffered only while acquired.
    void post(uint32_t offset, uint32_t data);

private:
    const bool& foreground_;
    bool acquired_ = false;
    size_t capacity_ = 0;
    size_t overflows_ = 0;
    uint64_t entered_ = 0;
    std::deque<InputEvent> buffer_;
};

// The immediate state of the mouse: relative motion and wheel since the previous state read,
// and the four buttons (bit 7 down).
struct MouseState {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    std::array<uint8_t, kMouseButtons> buttons{};
};

class MouseDevice : public BufferedInputDevice {
public:
    using BufferedInputDevice::BufferedInputDevice;

    // The motion gathered since the previous call (which it clears) and the buttons now.
    // kLost, with the state untouched, when the device is not acquired.
    InputRead getState(MouseState* out);

    // From the system; motion is gathered only while acquired. Only button events enter the
    // buffer: the engine's reader skips axis events anyway, and keeping them out means a burst
    // of motion cannot push a button release out of a full buffer.
    void addMotion(int32_t dx, int32_t dy, int32_t dz);
    void setButton(int button, bool down);

private:
    MouseState pending_;
};

class InputSystem {
public:
    InputSystem() : keyboard_(foreground_), mouse_(foreground_) {}
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    BufferedInputDevice& keyboard() { return keyboard_; }
    MouseDevice& mouse() { return mouse_; }

    // The main window gained or lost the keyboard focus. Losing it unacquires both devices.
    void setForeground(bool foreground);
    bool foreground() const { return foreground_; }

    // System events. Key and button events also keep the asynchronous state, which follows the
    // physical keys whether or not a device is acquired.
    void keyEvent(uint8_t scanCode, bool down);
    // Button 0 left, 1 right, 2 middle, 3 fourth; others are ignored.
    void mouseButtonEvent(int button, bool down);
    void mouseMotion(int32_t dx, int32_t dy);
    // Wheel units, 120 a notch; positive away from the user.
    void mouseWheel(int32_t delta);
    // The cursor in the main window's client coordinates.
    void cursorMoved(int32_t x, int32_t y);
    void cursorPosition(int32_t* x, int32_t* y) const;

    // Whether the key is down right now (the role of the asynchronous key state).
    bool asyncKeyDown(uint8_t scanCode) const { return asyncKeys_[scanCode] != 0; }
    // Forgets every held key (the system reports no releases for keys let go elsewhere).
    void clearAsyncKeys() { asyncKeys_.fill(0); }

private:
    bool foreground_ = false;
    BufferedInputDevice keyboard_;
    MouseDevice mouse_;
    std::array<uint8_t, 256> asyncKeys_{};
    int32_t cursorX_ = 0;
    int32_t cursorY_ = 0;
};

}  // namespace plat
