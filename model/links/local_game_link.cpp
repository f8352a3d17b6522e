/*
 * Keeps one registered link in an atomic pointer; registering again replaces it without deletion.
 */
#include "model/links/local_game_link.h"

#include <atomic>

namespace {
std::atomic<XLocalGameLink*> gLocalGameLink{nullptr};
}

void SetLocalGameLink(XLocalGameLink* link) {
    gLocalGameLink.store(link);
}

XLocalGameLink* GetLocalGameLink() {
    return gLocalGameLink.load();
}
