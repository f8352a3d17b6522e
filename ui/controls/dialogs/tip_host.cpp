/*
 * Keeps one pointer to the registered host, null until set.
 */
#include "ui/controls/dialogs/tip_host.h"

namespace {

XTipHost* gTipHost = nullptr;

}  // namespace

void SetTipHost(XTipHost* host) {
    gTipHost = host;
}

XTipHost* GetTipHost() {
    return gTipHost;
}
