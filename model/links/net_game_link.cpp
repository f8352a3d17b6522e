/*
 * Holds the network link as an atomic pointer, null until one is registered.
 */
#include "model/links/net_game_link.h"

#include <atomic>

namespace {
std::atomic<XNetGameLink*> gNetGameLink{nullptr};
}

void SetNetGameLink(XNetGameLink* link) {
    gNetGameLink.store(link);
}

XNetGameLink* GetNetGameLink() {
    return gNetGameLink.load();
}
