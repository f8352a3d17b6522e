/*
 * Holds the registered hooks in an atomic pointer and answers with the default hooks while it is
 * null.
 */
#include "net/store/net_store_hooks.h"

#include <atomic>

namespace {
XNoNetStoreHooks gNoHooks;
std::atomic<XNetStoreHooks*> gHooks{nullptr};
}  // namespace

void SetNetStoreHooks(XNetStoreHooks* hooks) {
    gHooks.store(hooks);
}

XNetStoreHooks& GetNetStoreHooks() {
    XNetStoreHooks* hooks = gHooks.load();
    return hooks ? *hooks : gNoHooks;
}
