#include "lobby/links/net_store_services.h"

#include "net/actions/action_queue.h"
#include "net/connection/transparent_connection.h"
#include "net/files/account_file.h"
#include "net/store/net_data_store.h"
#include "script/scenario/scenario_info.h"

XNetAccountRecord ToNetAccountRecord(const XAccountRecord& record) {
    const auto bytes = SerializeAccountRecord(record);
    XNetAccountRecord out;
    ParseAccountRecord(std::span<const uint8_t>(bytes.data(), bytes.size()), out);
    return out;
}

XAccountRecord ToFrontEndAccountRecord(const XNetAccountRecord& record) {
    const auto bytes = SerializeAccountRecord(record);
    // Both layouts are the same 776 bytes: a whole record always reads back.
    XAccountRecord out;
    ParseAccountRecord(std::span<const uint8_t>(bytes.data(), bytes.size()), &out);
    return out;
}

bool XNetAccountStore::ReadPlayerInfoFileOf(XAccountRecord* record, const std::string& alias) {
    XNetAccountRecord stored;
    const bool ok = ReadPlayerInfoFileFor(stored, alias);
    *record = ToFrontEndAccountRecord(stored);
    return ok;
}

bool XNetAccountStore::SetAccountRecord(const XAccountRecord& record) {
    // A local profile may have a longer name than the server's account record holds; such a
    // profile is offline only and keeps its record the way the front end writes it.
    if (AccountFieldText(record.alias).size() >= sizeof(XNetAccountRecord::alias)) {
        XPlainAccountStore plain;
        return plain.SetAccountRecord(record);
    }
    XNetDataStore* store = GetNetDataStore();
    return store && store->SetAccountRecord(ToNetAccountRecord(record));
}

void XNetAccountStore::ReleaseNetDataStore() {
    ::ReleaseNetDataStore();
}

bool XServiceStoreHooks::IsGameSyncRunning() {
    const XActionQueue* queue = PeekActionQueue();
    const XAction* running = queue ? queue->Running() : nullptr;
    return running && running->kind == kActionSyncGames;
}

bool XServiceStoreHooks::HasBackgroundConnection() {
    return gTransparentConnection != nullptr;
}

int32_t XServiceStoreHooks::GetScenarioStatus(const std::string& scenario) {
    return ::GetScenarioStatus(scenario.c_str(), false);
}
