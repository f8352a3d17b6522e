#include "platform/window/sdl_message_queue.h"

#include <SDL.h>

#include <algorithm>

#include "platform/input/input_system.h"

namespace plat {

void SdlMessageQueue::fill() {
    SDL_Event e;
    std::deque<WindowMessage> made;
    while (SDL_PollEvent(&e)) {
        made.clear();
        translator_.translate(e, made);
        const uint64_t mark = input_.mouse().mark();
        for (const WindowMessage& message : made) pending_.push_back({message, mark});
        if (!made.empty() && made.back().type == WindowMessageType::kActivate) return;
    }
}

bool SdlMessageQueue::waitsForMouse(const Queued& queued) const {
    return queued.message.type == WindowMessageType::kChar && queued.mouseMark > releasedMark_ &&
           !input_.mouse().passed(queued.mouseMark);
}

bool SdlMessageQueue::next(WindowMessage* out) {
    if (pending_.empty()) fill();
    if (pending_.empty()) return false;
    const Queued& front = pending_.front();
    if (waitsForMouse(front)) {
        if (++heldPumps_ <= kMostHeldPumps) return false;
        // Nobody reads the mouse: what was typed so far goes without waiting any longer.
        releasedMark_ = std::max_element(pending_.begin(), pending_.end(), [](const Queued& a, const Queued& b) {
                            return a.mouseMark < b.mouseMark;
                        })->mouseMark;
    }
    heldPumps_ = 0;
    if (out) *out = front.message;
    pending_.pop_front();
    return true;
}

void SdlMessageQueue::dropCharacters() {
    fill();
    std::erase_if(pending_, [](const Queued& q) { return q.message.type == WindowMessageType::kChar; });
    heldPumps_ = 0;
}

void SdlMessageQueue::clear() {
    pending_.clear();
    heldPumps_ = 0;
}

}  // namespace plat
