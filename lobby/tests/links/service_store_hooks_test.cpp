// The store's play check asks the network services whether games are being synchronised and
// whether a background session exists; these are the answers the running program registers.
#include <gtest/gtest.h>

#include <memory>

#include "lobby/links/net_store_services.h"
#include "net/actions/action.h"
#include "net/actions/action_queue.h"
#include "net/connection/transparent_connection.h"
#include "net/tests/net_test_support.h"

namespace {

// Puts an action of the kind into the real queue and, when asked, starts the run with it.
void QueueAction(int32_t kind, bool run) {
    auto action = std::make_unique<XAction>(kind, nullptr, L"");
    ASSERT_TRUE(GetActionQueue()->AddAction(action, kActionNoAnchor, true));
    if (run) GetActionQueue()->Start(false);
}

}  // namespace

TEST(ServiceStoreHooksTest, AGameSyncCountsOnlyWhileItRuns) {
    struct Case {
        const char* name;
        int32_t kind;
        bool run;
        bool syncRunning;
    };
    const Case cases[] = {
        {"no queue", 0, false, false},
        {"a sync action waits behind nothing that runs", kActionSyncGames, false, false},
        {"a sync action runs", kActionSyncGames, true, true},
        {"another action runs", kActionSyncChallenges, true, false},
    };
    for (const Case& c : cases) {
        nettest::NetScratch scratch;
        ReleaseActionQueue();
        if (c.kind != 0) QueueAction(c.kind, c.run);
        XChatlessStoreHooks hooks;
        EXPECT_EQ(hooks.IsGameSyncRunning(), c.syncRunning) << c.name;
        ReleaseActionQueue();
    }
}

TEST(ServiceStoreHooksTest, ABackgroundSessionIsSeenWhileItExists) {
    nettest::NetScratch scratch;
    XChatlessStoreHooks hooks;
    DestroyTransparentConnection();
    EXPECT_FALSE(hooks.HasBackgroundConnection());
    // Never pumped, so its worker never starts and nothing is sent.
    InstallTransparentConnection(std::make_unique<XTransparentConnection>(nullptr, false, nullptr, nullptr));
    EXPECT_TRUE(hooks.HasBackgroundConnection());
    DestroyTransparentConnection();
    EXPECT_FALSE(hooks.HasBackgroundConnection());
}
