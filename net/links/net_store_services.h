#pragma once
// The lower libraries' services bound to the online data store: the front end's account store
// over the store's account record, and the store's scenario check over the scenario cache.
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

// Chat, action queue and background session are not there yet; the scenario cache is.
class XScriptStoreHooks : public XNetStoreHooks {
public:
    int32_t GetScenarioStatus(const std::string& scenario) override;
};
