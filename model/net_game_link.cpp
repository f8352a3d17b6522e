/*
 * Holds one global link pointer, swapped atomically, without owning its target.
 */
#include "model/net_game_link.h"

#include <atomic>

namespace {
std::atomic<XNetGameLink*> gLink{nullptr};
}

void SetNetGameLink(XNetGameLink* link) {
    gLink.store(link);
}

XNetGameLink* GetNetGameLink() {
    return gLink.load();
}
