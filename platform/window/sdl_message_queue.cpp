/*
 * Stamps each message made from an SDL event with the mouse buffer's current mark, and holds a
 * character at the front until that mark has passed.
 */
#include "platform/window/sdl_message_queue.h"

#include <SDL.h>

#include "platform/input/input_system.h"

namespace plat {

void SdlMessageQueue::fill() {
    SDL_Event e;
    std::deque<WindowMessage> made;
    // The limit is tested between events, so one long text event can go past it.
    while (pending_.size() < kMostQueued && SDL_PollEvent(&e)) {
        made.clear();
        translator_.translate(e, made);
        const uint64_t mark = input_.mouse().mark();
        for (const WindowMessage& message : made) pending_.push_back({message, mark});
        if (!made.empty() && made.back().type == WindowMessageType::kActivate) return;
    }
}

bool SdlMessageQueue::waitsForMouse(const Queued& queued) const {
    return queued.message.type == WindowMessageType::kChar && !input_.mouse().passed(queued.mouseMark);
}

bool SdlMessageQueue::next(WindowMessage* out) {
    if (pending_.empty()) fill();
    // Only the front is tested: everything behind a waiting character waits too, which keeps the
    // order.
    if (pending_.empty() || waitsForMouse(pending_.front())) return false;
    if (out) *out = pending_.front().message;
    pending_.pop_front();
    return true;
}

void SdlMessageQueue::dropCharacters() {
    fill();
    std::erase_if(pending_, [](const Queued& q) { return q.message.type == WindowMessageType::kChar; });
}

void SdlMessageQueue::clear() {
    pending_.clear();
}

}  // namespace plat
