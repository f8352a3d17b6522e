/*
 * Drives an action queue by hand, without a server: Start runs the first action, and each
 * OnActionFinished call plays the reply that ends it and lets the next one start. The handlers
 * write to a journal and the done handler to a result list, so the tests read order and outcome
 * from these two. The queue takes over an action it accepts, while a refused one stays with the
 * caller.
 */
#include "net/actions/action_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Actions whose handlers write what happened to a shared journal.
class ActionQueueTest : public ::testing::Test {
protected:
    std::unique_ptr<XAction> Make(int32_t kind) {
        auto action = std::make_unique<XAction>(kind, nullptr, L"");
        action->start = [this](XAction* a, int32_t) {
            journal.push_back("start " + std::to_string(a->kind));
            return 0;
        };
        action->finish = [this](XAction* a, int32_t result) {
            journal.push_back("finish " + std::to_string(a->kind) + " " + std::to_string(result));
            return 0;
        };
        return action;
    }
    // The returned pointer is a plain view of an action the queue now owns, so it is good only
    // while the queue keeps that action.
    XAction* Add(int32_t kind) {
        auto action = Make(kind);
        XAction* raw = action.get();
        EXPECT_TRUE(queue.AddAction(action, kActionNoAnchor, true));
        return raw;
    }
    void InstallDone() {
        queue.SetDoneHandler([this](int32_t result, XPacket*) { done.push_back(result); });
    }

    XActionQueue queue;
    std::vector<std::string> journal;
    std::vector<int32_t> done;
};

TEST_F(ActionQueueTest, AnchorsPlaceActions) {
    auto reserved = Make(kActionNoAnchor);
    EXPECT_FALSE(queue.AddAction(reserved, kActionNoAnchor, true));
    EXPECT_TRUE(reserved);
    EXPECT_EQ(queue.Count(), 0u);

    Add(36);
    Add(32);
    auto front = Make(2);
    // Without an anchor, false puts the action at the front and true at the end; with an anchor,
    // false puts it right before the action of that kind. So 36, 32 becomes 2, 36, 32 and then 2,
    // 36, 5, 32.
    EXPECT_TRUE(queue.AddAction(front, kActionNoAnchor, false));
    auto before = Make(5);
    EXPECT_TRUE(queue.AddAction(before, 32, false));
    auto missing = Make(4);
    EXPECT_FALSE(queue.AddAction(missing, 99, true));
    EXPECT_TRUE(missing);
    queue.Start(false);
    // Order now 2, 36, 5, 32: run them all and read the starts.
    for (int i = 0; i < 4; ++i) queue.OnActionFinished(1, nullptr);
    const std::vector<std::string> expected = {"start 2", "finish 2 1", "start 36", "finish 36 1",
                                               "start 5", "finish 5 1", "start 32", "finish 32 1"};
    EXPECT_EQ(journal, expected);
}

TEST_F(ActionQueueTest, FindsAndRelatesActions) {
    XAction* first = Add(36);
    XAction* later = Add(36);
    EXPECT_EQ(queue.FindAction(36), later);
    EXPECT_NE(queue.FindAction(36), first);
    Add(32);
    queue.Start(false);
    queue.OnActionFinished(1, nullptr);  // 36 done, the second 36 runs
    // The finished 36 stands right before the running one, yet the expected answer is false: it
    // turns true only when an action of another kind runs after the last 36.
    EXPECT_TRUE(queue.IsDirectlyBeforeRunning(36) == false);
    queue.OnActionFinished(1, nullptr);  // the 32 runs, the last 36 directly before it
    EXPECT_TRUE(queue.IsDirectlyBeforeRunning(36));
}

TEST_F(ActionQueueTest, TheLastActionsResultReachesTheDoneHandler) {
    InstallDone();
    Add(3);
    queue.Start(false);
    queue.OnActionFinished(1, nullptr);
    EXPECT_EQ(done, std::vector<int32_t>{1});
    EXPECT_EQ(queue.Count(), 0u);
    EXPECT_EQ(queue.Running(), nullptr);
}

// The handler's stop replaces the result 0 given to OnActionFinished: the done handler hears one
// failure, and action 5 never starts. The journal has no finish line because the journaling
// handler was replaced.
TEST_F(ActionQueueTest, AStopInAFinishHandlerEndsTheRunOnce) {
    InstallDone();
    XAction* first = Add(3);
    first->finish = [this](XAction*, int32_t) {
        queue.StopExecute(kActionExchangeFailed, nullptr);
        return 0;
    };
    Add(5);
    queue.Start(false);
    queue.OnActionFinished(0, nullptr);
    EXPECT_EQ(done, std::vector<int32_t>{kActionExchangeFailed});
    EXPECT_EQ(journal, std::vector<std::string>{"start 3"});
    EXPECT_EQ(queue.Count(), 0u);
}

TEST_F(ActionQueueTest, RestartingARunningQueueReportsZeroAndStartsNothing) {
    InstallDone();
    Add(3);
    Add(5);
    queue.Start(false);
    EXPECT_EQ(queue.Start(true), nullptr);
    EXPECT_EQ(done, std::vector<int32_t>{0});
    EXPECT_EQ(queue.Count(), 0u);
    EXPECT_EQ(journal, std::vector<std::string>{"start 3"});
}

// A skip from inside a start handler still calls the finish handler, with -7, before the next
// action starts.
TEST_F(ActionQueueTest, SkipGoesOnWithTheNextAction) {
    XAction* first = Add(13);
    first->start = [this](XAction*, int32_t) {
        queue.Skip();
        return 0;
    };
    Add(26);
    queue.Start(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"finish 13 -7", "start 26"}));
}

TEST_F(ActionQueueTest, TheReplyIsKeptOnlyForAResult) {
    XAction* action = Add(3);
    // The second action keeps the queue from emptying, so the first one can still be looked at
    // after it has finished.
    Add(5);
    queue.Start(false);
    XPacket reply;
    reply.PushInt(42);
    queue.OnActionFinished(1, &reply);
    int32_t value = 0;
    // Popping from the copy leaves the kept reply with its one item.
    EXPECT_TRUE(action->ReplyCopy().PopInt(&value));
    EXPECT_EQ(value, 42);
    EXPECT_EQ(action->reply.ItemCount(), 1u);
}

}  // namespace
