/*
 * Stores the local game link atomically; readers get null before registration.
 */
#include "model/local_game_link.h"

#include <atomic>

namespace {
std::atomic<XLocalGameLink*> gLink{nullptr};
}

void SetLocalGameLink(XLocalGameLink* link) {
    gLink.store(link);
}

XLocalGameLink* GetLocalGameLink() {
    return gLink.load();
}
