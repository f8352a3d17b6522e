/*
 * Moves system input into the two devices and hands it out to their reader. Keys and mouse buttons
 * queue up as events, while mouse motion adds up in one pending state. Both devices refer to the
 * foreground flag of InputSystem, which therefore decides whether they can be acquired. After the
 * foreground returns, each device stays lost until acquire is called again.
 */
#include "platform/input/input_system.h"

namespace plat {

bool BufferedInputDevice::acquire() {
    if (!foreground_) return false;
    acquired_ = true;
    return true;
}

void BufferedInputDevice::unacquire() {
    acquired_ = false;
    buffer_.clear();
}

void BufferedInputDevice::setBufferSize(size_t events) {
    capacity_ = events;
    while (buffer_.size() > capacity_) buffer_.pop_front();
}

InputRead BufferedInputDevice::read(InputEvent* out) {
    if (!acquired_) return InputRead::kLost;
    if (buffer_.empty()) return InputRead::kEmpty;
    if (out) *out = buffer_.front();
    buffer_.pop_front();
    return InputRead::kEvent;
}

InputRead BufferedInputDevice::drain() {
    if (!acquired_) return InputRead::kLost;
    buffer_.clear();
    return InputRead::kEmpty;
}

void BufferedInputDevice::post(uint32_t offset, uint32_t data) {
    if (!acquired_ || capacity_ == 0) return;
    // Dropping one event and adding another keeps the size but raises entered_, so passed() counts
    // the dropped one as gone. With capacity 2 and 2 events entered, passed(1) is false; a third
    // event makes it 3 - 2 = 1, and true.
    if (buffer_.size() >= capacity_) {
        buffer_.pop_front();
        ++overflows_;
    }
    buffer_.push_back(InputEvent{offset, data});
    ++entered_;
}

InputRead MouseDevice::getState(MouseState* out) {
    if (!isAcquired()) return InputRead::kLost;
    if (out) *out = pending_;
    // Only the motion is relative and starts again from zero; the buttons keep their state for the
    // next call.
    pending_.x = pending_.y = pending_.z = 0;
    return InputRead::kEvent;
}

void MouseDevice::addMotion(int32_t dx, int32_t dy, int32_t dz) {
    if (!isAcquired()) return;
    pending_.x += dx;
    pending_.y += dy;
    pending_.z += dz;
}

void MouseDevice::setButton(int button, bool down) {
    if (button < 0 || button >= kMouseButtons || !isAcquired()) return;
    const uint8_t data = down ? kKeyDownBit : 0;
    pending_.buttons[button] = data;
    post(kMouseOffsetButton0 + static_cast<uint32_t>(button), data);
}

void InputSystem::setForeground(bool foreground) {
    foreground_ = foreground;
    if (!foreground) {
        keyboard_.unacquire();
        mouse_.unacquire();
    }
}

void InputSystem::keyEvent(uint8_t scanCode, bool down) {
    if (scanCode == 0) return;  // a key without a code of ours
    // Set before the post and without asking whether the keyboard is acquired; post itself
    // discards the event if it is not.
    asyncKeys_[scanCode] = down ? kKeyDownBit : 0;
    keyboard_.post(scanCode, down ? kKeyDownBit : 0);
}

void InputSystem::mouseButtonEvent(int button, bool down) {
    mouse_.setButton(button, down);
}

void InputSystem::mouseMotion(int32_t dx, int32_t dy) {
    mouse_.addMotion(dx, dy, 0);
}

void InputSystem::mouseWheel(int32_t delta) {
    mouse_.addMotion(0, 0, delta);
}

void InputSystem::cursorMoved(int32_t x, int32_t y) {
    cursorX_ = x;
    cursorY_ = y;
}

void InputSystem::cursorPosition(int32_t* x, int32_t* y) const {
    if (x) *x = cursorX_;
    if (y) *y = cursorY_;
}

}  // namespace plat
