/*
 * Keeps one replaceable, unowned link pointer; null falls back to a shared do-nothing link.
 */
#include "frontend/game_end/game_end_link.h"

namespace {

XNoGameEndLink gNoGameEndLink;
XGameEndLink* gGameEndLink = nullptr;

}  // namespace

XGameEndLink& GetGameEndLink() {
    return gGameEndLink ? *gGameEndLink : gNoGameEndLink;
}

void SetGameEndLink(XGameEndLink* link) {
    gGameEndLink = link;
}
