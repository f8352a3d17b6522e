/*
 * Turns the buffered events of the keyboard and mouse into key, button, motion and cursor state.
 * Each poll first saves the previous key or button state, then takes at most one event from its
 * device; a lost device has its state cleared and is acquired again. enInput sets up both devices
 * from one input system, acquires or releases them as the window's activity changes, and reports
 * whether the player is doing anything.
 */
#include "core/engine/input.h"

// The device is borrowed from the input system, which must outlive this object; it is released
// here, not deleted.
enInputDevice::~enInputDevice() {
    if (device) device->unacquire();
}

void enInputDevice::reacquire() {
    if (device) device->acquire();
}

void enKeyboard::create(plat::InputSystem& system) {
    state.fill(0);
    prevState.fill(0);
    device = &system.keyboard();
    device->setBufferSize(kBufferEvents);
    resetState();
    device->acquire();
}

void enKeyboard::resetState() {
    state.fill(0);
}

// One event per call keeps a quick tap visible: with a press and a release both queued, this poll
// shows the key down and the next shows it up.
void enKeyboard::poll() {
    prevState = state;
    if (!device) return;
    plat::InputEvent event;
    switch (device->read(&event)) {
        case plat::InputRead::kEvent:
            state[event.offset & 0xFF] = static_cast<uint8_t>(event.data);
            break;
        case plat::InputRead::kEmpty:
            break;
        case plat::InputRead::kLost:
            // Releases may have been missed while the device was lost, so held keys are dropped
            // rather than left stuck down.
            resetState();
            reacquire();
            break;
    }
}

void enKeyboard::flush() {
    state.fill(0);
    prevState.fill(0);
    if (device && device->drain() == plat::InputRead::kLost) reacquire();
}

// Applies every queued event at once, then copies the result to prevState, so keys still held stay
// down but none counts as a change. flush, in contrast, discards the events and clears all keys.
void enKeyboard::settle() {
    if (!device) return;
    plat::InputEvent event;
    for (;;) {
        const plat::InputRead read = device->read(&event);
        if (read == plat::InputRead::kEmpty) break;
        if (read == plat::InputRead::kLost) {
            resetState();
            reacquire();
            break;
        }
        state[event.offset & 0xFF] = static_cast<uint8_t>(event.data);
    }
    prevState = state;
}

int enKeyboard::firstPressed() const {
    for (int code = 0; code < 256; ++code)
        if (isPressed(static_cast<uint8_t>(code))) return code;
    return -1;
}

void enMouse::create(plat::InputSystem& system) {
    mouse_ = &system.mouse();
    device = mouse_;
    device->setBufferSize(kBufferEvents);
    resetState();
    device->acquire();
}

void enMouse::resetState() {
    x = y = z = 0;
    buttons.fill(0);
}

void enMouse::poll() {
    prevButtons = buttons;
    if (!mouse_) return;
    bool buttonEvent = false;
    plat::InputEvent event;
    // Axis events never enter the buffer (see MouseDevice), so the first event is a button's.
    switch (mouse_->read(&event)) {
        case plat::InputRead::kEvent: {
            const uint32_t button = event.offset - plat::kMouseOffsetButton0;
            // An offset below the first button wraps to a huge unsigned index and fails this check
            // too.
            if (button < buttons.size()) buttons[button] = static_cast<uint8_t>(event.data);
            buttonEvent = true;
            break;
        }
        case plat::InputRead::kEmpty:
            break;
        case plat::InputRead::kLost:
            resetState();
            reacquire();
            return;
    }
    if (buttonEvent) {
        // The motion stays with the device and comes with the next immediate read; repeating the
        // previous frame's values here would scroll a wheel notch twice.
        x = y = z = 0;
    } else {
        plat::MouseState now;
        if (mouse_->getState(&now) == plat::InputRead::kLost) {
            resetState();
            reacquire();
            return;
        }
        x = now.x;
        y = now.y;
        z = now.z;
    }
    posX += x;
    posY += y;
    if (clampToScreen) {
        const int32_t cx = posX < 0 ? 0 : (posX > screenWidth ? screenWidth : posX);
        const int32_t cy = posY < 0 ? 0 : (posY > screenHeight ? screenHeight : posY);
        // The motion shrinks to what the cursor really moved: at 790 on a screen 800 wide, a
        // motion of 30 reaches 820, is clamped to 800, and x becomes 10.
        x -= posX - cx;
        y -= posY - cy;
        posX = cx;
        posY = cy;
    }
}

void enMouse::flush() {
    if (device && device->drain() == plat::InputRead::kLost) reacquire();
}

enInput::~enInput() {
    shutdown();
}

bool enInput::init(plat::InputSystem* system) {
    system_ = system;
    if (!system) return false;
    keyboard.create(*system);
    mouse.create(*system);
    return true;
}

void enInput::shutdown() {
    if (keyboard.device) keyboard.device->unacquire();
    if (mouse.device) mouse.device->unacquire();
}

void enInput::reset() {
    mouse.flush();
    keyboard.flush();
}

void enInput::setActive(bool active, bool windowed) {
    for (enInputDevice* d : {static_cast<enInputDevice*>(&keyboard), static_cast<enInputDevice*>(&mouse)}) {
        if (!d->device) continue;
        if (active) {
            // Keys and buttons released while the window was inactive were not seen here, so both
            // devices restart with nothing held.
            d->resetState();
            d->device->acquire();
        } else {
            d->device->unacquire();
        }
    }
    if (windowed) refreshCursor();
}

// Only this moves prevPosX and prevPosY on, so playerActing keeps seeing an old cursor movement
// until the next call.
void enInput::refreshCursor() {
    if (!system_) return;
    mouse.prevPosX = mouse.posX;
    mouse.prevPosY = mouse.posY;
    system_->cursorPosition(&mouse.posX, &mouse.posY);
}

// Held keys and buttons count on every call, not just when they go down, so holding a key without
// moving the mouse is still acting.
bool enInput::playerActing() const {
    if (mouse.x != 0 || mouse.y != 0 || mouse.z != 0) return true;
    if (mouse.posX != mouse.prevPosX || mouse.posY != mouse.prevPosY) return true;
    for (uint8_t b : mouse.buttons)
        if (b & plat::kKeyDownBit) return true;
    for (uint8_t k : keyboard.state)
        if (k & plat::kKeyDownBit) return true;
    return false;
}
