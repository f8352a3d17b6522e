#pragma once
// The queue of server actions: runs its actions one at a time in list order over the background
// connection, calls each finish handler with the delivered result, and tells its owner through
// the done handler when the last action finished or one of them stopped the run. Used on the UI
// thread only.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>

#include "core/base/streams/packet.h"
#include "net/actions/action.h"

// Result codes of actions and of the queue's done handler.
inline constexpr int32_t kActionGood = 1;
inline constexpr int32_t kActionFailed = 0;
// The connection to the server was lost (or could not be made): what the done handler passes on
// for a failed exchange whose session could not reach the server.
inline constexpr int32_t kActionConnectionLost = -1;
inline constexpr int32_t kActionNoFolder = -2;
inline constexpr int32_t kActionMalformed = -3;
inline constexpr int32_t kActionExchangeFailed = -4;
inline constexpr int32_t kActionObservedMissing = -5;
inline constexpr int32_t kActionObservedUnwritable = -6;
inline constexpr int32_t kActionSkipped = -7;
inline constexpr int32_t kActionAITurnRefused = -100;

// (result, reply or a marker that is never read as a packet)
using XQueueDoneHandler = std::function<void(int32_t, XPacket*)>;

class XActionQueue {
public:
    XActionQueue();
    ~XActionQueue();
    XActionQueue(const XActionQueue&) = delete;
    XActionQueue& operator=(const XActionQueue&) = delete;

    // Takes the action when it returns true; on false the caller keeps it (see the anchor rules).
    bool AddAction(std::unique_ptr<XAction>& action, int32_t anchorKind, bool after);
    bool AddActionAfter(std::unique_ptr<XAction>& action, XAction* anchor, bool after);
    XAction* Start(bool restart);
    // The background connection's completion callback.
    void OnActionFinished(int32_t result, XPacket* reply);
    void Skip();
    void StopExecute(int32_t result, XPacket* reply);
    void Clear(bool keepDoneHandler);
    void SetDoneHandler(XQueueDoneHandler handler);
    XAction* FindAction(int32_t kind);
    bool IsDirectlyBeforeRunning(int32_t kind);
    size_t Count() const { return actions_.size(); }
    // The queued actions in run order (the running one among them until it finished).
    const std::list<std::unique_ptr<XAction>>& Actions() const { return actions_; }
    void Destroy();
    // The default done handler: clears the queue, keeping the handler.
    void OnQueueDone(int32_t result, XPacket* reply);

    XAction* Running() const { return running_; }
    bool HasDoneHandler() const { return hasDoneHandler_; }

private:
    std::list<std::unique_ptr<XAction>>::iterator Locate(XAction* action);
    void CallDone(int32_t result, XPacket* reply);

    XQueueDoneHandler done_;
    std::list<std::unique_ptr<XAction>> actions_;
    bool hasDoneHandler_ = false;
    XAction* running_ = nullptr;
};

// gActionQueue, made on first use.
XActionQueue* GetActionQueue();
// gActionQueue when it exists, without making it.
XActionQueue* PeekActionQueue();
// Frees the queue (program exit and tests).
void ReleaseActionQueue();
