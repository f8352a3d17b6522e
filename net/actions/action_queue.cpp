/*
 * Runs the queued actions as a chain of callbacks. Start calls the front action's start handler;
 * OnActionFinished, reached from the connection or from Skip, calls the finish handler and then
 * starts the next in the list. Finished actions stay in the list until Clear, which is why
 * searches by kind can still find them. running_ points into the list without owning, and handlers
 * may change or empty the list, so it is looked up anew after a finish handler returns.
 */
#include "net/actions/action_queue.h"

#include <algorithm>

#include "core/base/user_data/log.h"

namespace {

std::unique_ptr<XActionQueue> gActionQueue;

// What the done handler gets in place of a reply when the last action ran to its end.
XPacket gQueueEndMarker;

}  // namespace

XActionQueue* GetActionQueue() {
    if (!gActionQueue) gActionQueue = std::make_unique<XActionQueue>();
    return gActionQueue.get();
}

XActionQueue* PeekActionQueue() {
    return gActionQueue.get();
}

void ReleaseActionQueue() {
    gActionQueue.reset();
}

XActionQueue::XActionQueue() {
    done_ = [this](int32_t result, XPacket* reply) { OnQueueDone(result, reply); };
}

XActionQueue::~XActionQueue() = default;

std::list<std::unique_ptr<XAction>>::iterator XActionQueue::Locate(XAction* action) {
    return std::find_if(actions_.begin(), actions_.end(),
                        [action](const auto& a) { return a.get() == action; });
}

// The anchor is the first action of its kind from the front, whereas FindAction looks from the
// back. With kinds 2 and 32 queued, adding 36 after anchor 2 gives 2, 36, 32.
bool XActionQueue::AddAction(std::unique_ptr<XAction>& action, int32_t anchorKind, bool after) {
    if (!action || action->kind == kActionNoAnchor) return false;
    LogNotice("AddAction %d/%d", action->kind, anchorKind);
    if (anchorKind == kActionNoAnchor) {
        if (after) {
            actions_.push_back(std::move(action));
        } else {
            actions_.push_front(std::move(action));
        }
        return true;
    }
    auto anchor = std::find_if(actions_.begin(), actions_.end(),
                               [anchorKind](const auto& a) { return a->kind == anchorKind; });
    if (anchor == actions_.end()) return false;
    if (after) ++anchor;
    actions_.insert(anchor, std::move(action));
    return true;
}

// Placing by pointer picks one exact action even when its kind is queued twice. A finish handler
// that passes its own action and true makes the new one run next.
bool XActionQueue::AddActionAfter(std::unique_ptr<XAction>& action, XAction* anchor, bool after) {
    if (!action || action->kind == kActionNoAnchor) return false;
    LogNotice("AddAction %d/%d", action->kind, anchor ? anchor->kind : 0);
    if (anchor == nullptr) {
        if (after) {
            actions_.push_back(std::move(action));
        } else {
            actions_.push_front(std::move(action));
        }
        return true;
    }
    auto at = Locate(anchor);
    if (at == actions_.end()) return false;
    if (after) ++at;
    actions_.insert(at, std::move(action));
    return true;
}

void XActionQueue::CallDone(int32_t result, XPacket* reply) {
    if (hasDoneHandler_ && done_) {
        // The handler may replace itself; call a copy.
        const XQueueDoneHandler handler = done_;
        handler(result, reply);
    }
}

XAction* XActionQueue::Start(bool restart) {
    if (actions_.empty()) return nullptr;
    // A restart during a run just ends that run as failed and returns none; the caller has to fill
    // the queue and start again.
    if (restart && running_ != nullptr) {
        LogNotice("StopExecute");
        CallDone(kActionFailed, nullptr);
        Clear(true);
        return nullptr;
    }
    running_ = actions_.front().get();
    XAction* action = running_;
    if (action->start) action->start(action, 0);
    return action;
}

void XActionQueue::OnActionFinished(int32_t result, XPacket* reply) {
    // A result that arrives after the queue was cleared is dropped here.
    if (running_ == nullptr) return;
    XAction* action = running_;
    LogDebug("Action finish, %d", action->kind);
    action->reply.Clear();
    action->reply.SetStatus(kPacketOk);
    // A result of 0 leaves the reply empty, so the finish handler does not meet items of an
    // earlier exchange.
    if (result != 0 && reply != nullptr) CopyPacket(*reply, action->reply);
    if (action->finish) action->finish(action, result);
    // The finish handler emptied the queue, so action is destroyed; from here on its pointer may
    // be compared but not followed.
    if (actions_.empty()) {
        running_ = nullptr;
        return;
    }
    if (running_ != action) return;  // the finish handler cleared the queue or started another run
    // The next action starts whatever the result was. A finish handler that wants the run to end
    // has to stop the queue itself.
    auto at = Locate(action);
    if (at == actions_.end()) {
        running_ = nullptr;
        return;
    }
    ++at;
    if (at == actions_.end()) {
        // Reset before the done handler is called, so that a SetDoneHandler inside it does not
        // take the run as still going and report a failure. Actions it adds are lost in the Clear
        // below.
        running_ = nullptr;
        // A run whose last action had nothing to send still ran to its end.
        CallDone(result == kActionSkipped ? kActionGood : result, &gQueueEndMarker);
        Clear(true);
        return;
    }
    running_ = at->get();
    XAction* next = running_;
    if (next->start) next->start(next, 0);
}

void XActionQueue::Skip() {
    if (running_) LogDebug("Action %d skipped", running_->kind);
    OnActionFinished(kActionSkipped, nullptr);
}

void XActionQueue::StopExecute(int32_t result, XPacket* reply) {
    LogNotice("StopExecute");
    CallDone(result, reply);
    Clear(true);
}

void XActionQueue::Clear(bool keepDoneHandler) {
    LogNotice("Clear");
    // The handler stays in done_ but is no longer called until SetDoneHandler raises the flag
    // again.
    if (!keepDoneHandler) hasDoneHandler_ = false;
    actions_.clear();
    running_ = nullptr;
}

void XActionQueue::SetDoneHandler(XQueueDoneHandler handler) {
    if (running_ != nullptr) {
        LogNotice("StopExecute");
        // The old handler learns that its run failed before it is replaced. Actions queued but not
        // yet started stay when no run is on.
        CallDone(kActionFailed, nullptr);
        Clear(true);
    }
    done_ = std::move(handler);
    hasDoneHandler_ = true;
}

XAction* XActionQueue::FindAction(int32_t kind) {
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        if ((*it)->kind == kind) return it->get();
    }
    return nullptr;
}

bool XActionQueue::IsDirectlyBeforeRunning(int32_t kind) {
    if (running_ == nullptr || actions_.empty()) return false;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        if ((*it)->kind != kind) continue;
        // The base of a reverse iterator lies one element further on, so std::next(it).base() is
        // the found action itself and the step below gives its follower. With 2, 36, 32 queued and
        // 32 running, kind 36 gives true and kind 2 false.
        auto forward = std::next(it).base();
        ++forward;
        return forward != actions_.end() && forward->get() == running_;
    }
    return false;
}

void XActionQueue::Destroy() {
    Clear(true);
}

void XActionQueue::OnQueueDone(int32_t, XPacket*) {
    Clear(true);
}
