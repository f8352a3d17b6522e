#pragma once
// The engine's keyboard and mouse. The main loop polls both once per frame; the rest of the
// program reads the resulting state: the 256 key bytes by scan code with the previous frame's,
// the mouse's relative motion, wheel and buttons with their previous frame, and the cursor in
// client coordinates. Edges (newly pressed, released) come from comparing the two frames.
//
// The keyboard takes at most one buffered event per poll, so keys pressed within one frame
// arrive on successive frames: fast typing is delayed, never lost.
#include <array>
#include <cstdint>

#include "platform/input/input_system.h"
#include "platform/input/scan_codes.h"

class enInputDevice {
public:
    virtual ~enInputDevice();
    virtual void resetState() = 0;
    virtual void poll() = 0;

    // The system device, null until created.
    plat::BufferedInputDevice* device = nullptr;

protected:
    void reacquire();
};

class enKeyboard : public enInputDevice {
public:
    static constexpr size_t kBufferEvents = 200;

    // Clears both states, buffers 200 events, acquires.
    void create(plat::InputSystem& system);
    void resetState() override;
    void poll() override;
    // Clears both states and drains the buffer (the role of a flush after modal input).
    void flush();
    // Takes every buffered event into the state and makes the previous state the same: keys
    // pressed and let go meanwhile leave no press behind, keys still held stay down.
    void settle();

    bool isDown(uint8_t code) const { return (state[code] & plat::kKeyDownBit) != 0; }
    bool wasDown(uint8_t code) const { return (prevState[code] & plat::kKeyDownBit) != 0; }
    bool isPressed(uint8_t code) const { return isDown(code) && !wasDown(code); }
    // The first scan code newly pressed in this frame, -1 when none.
    int firstPressed() const;

    std::array<uint8_t, 256> state{};
    std::array<uint8_t, 256> prevState{};
};

enum enMouseButton { kMouseLeft = 0, kMouseRight = 1, kMouseMiddle = 2, kMouseFourth = 3 };

class enMouse : public enInputDevice {
public:
    static constexpr size_t kBufferEvents = 200;

    void create(plat::InputSystem& system);
    // Clears motion, wheel and buttons.
    void resetState() override;
    void poll() override;
    // Drains the buffer.
    void flush();

    bool isDown(int button) const { return (buttons[button] & plat::kKeyDownBit) != 0; }
    bool wasDown(int button) const { return (prevButtons[button] & plat::kKeyDownBit) != 0; }
    bool isPressed(int button) const { return isDown(button) && !wasDown(button); }
    bool isReleased(int button) const { return !isDown(button) && wasDown(button); }
    bool wheelMoved() const { return z != 0; }

    // Relative motion and wheel of this frame, then the buttons (bit 7 down).
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    std::array<uint8_t, plat::kMouseButtons> buttons{};
    // Cursor in client coordinates and the previous frame's.
    int32_t posX = 0;
    int32_t posY = 0;
    int32_t prevPosX = 0;
    int32_t prevPosY = 0;
    std::array<uint8_t, plat::kMouseButtons> prevButtons{};

    // In full screen the accumulated position is kept on the screen.
    bool clampToScreen = false;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;

private:
    plat::MouseDevice* mouse_ = nullptr;
};

class enInput {
public:
    enInput() = default;
    ~enInput();
    enInput(const enInput&) = delete;
    enInput& operator=(const enInput&) = delete;

    // Creates both devices on the system's input; false without one.
    bool init(plat::InputSystem* system);
    // Unacquires and forgets the devices.
    void shutdown();
    // Flush: the mouse buffer drained, the keyboard's states cleared and its buffer drained.
    void reset();
    // Active: states reset and devices acquired; inactive: devices unacquired. In windowed mode
    // the mouse position is then refreshed from the system cursor.
    void setActive(bool active, bool windowed);
    // The cursor as the system has it now; the previous position keeps the old one.
    void refreshCursor();
    // Whether the key is physically down right now, whatever the buffered state says.
    bool asyncKeyDown(uint8_t code) const { return system_ && system_->asyncKeyDown(code); }

    plat::InputSystem* system() const { return system_; }

    // Whether the player acts in this frame: a key or button held, the mouse moved or its wheel
    // turned. The main loop then draws at the full rate.
    bool playerActing() const;

    enKeyboard keyboard;
    enMouse mouse;

private:
    plat::InputSystem* system_ = nullptr;
};
