#pragma once
// The lower libraries' services bound to the online data store: the front end's account store
// over the store's account record, and the store's play check over the queue, the session and
// the scenario cache.
#include "frontend/profiles/account_store.h"
#include "net/records/net_account_record.h"
#include "net/store/net_store_hooks.h"

// The two layouts of the one 776-byte record: the front end's and the network services'.
XNetAccountRecord ToNetAccountRecord(const XAccountRecord& record);
XAccountRecord ToFrontEndAccountRecord(const XNetAccountRecord& record);

class XNetAccountStore : public XAccountStore {
public:
    bool ReadPlayerInfoFileOf(XAccountRecord* record, const std::string& alias) override;
    bool SetAccountRecord(const XAccountRecord& record) override;
    void ReleaseNetDataStore() override;
};

// The store's answers that the network services give: the action queue, the background session
// and the scenario cache. The chat's view of a player is the chat's to give.
class XServiceStoreHooks : public XNetStoreHooks {
public:
    bool IsGameSyncRunning() override;
    bool HasBackgroundConnection() override;
    int32_t GetScenarioStatus(const std::string& scenario) override;
};

// Registered until the chat is installed (and in a program without chat): the services' answers,
// and nobody the chat could see.
class XChatlessStoreHooks final : public XServiceStoreHooks {
public:
    bool HasChat() override { return false; }
    int32_t GetPlayerPresence(const std::string&, int32_t) override { return kPresenceUnknown; }
};
