/*
 * Keeps the registered network side, which it never deletes, or answers locally.
 */
#include "ingame/network/net_play.h"

namespace {
XLocalNetPlay gLocalNetPlay;
XNetPlay* gNetPlay = nullptr;
}  // namespace

void SetNetPlay(XNetPlay* net) {
    gNetPlay = net;
}

XNetPlay& GetNetPlay() {
    return gNetPlay ? *gNetPlay : gLocalNetPlay;
}
