/*
 * Keeps one unowned pointer to the front end, null until set.
 */
#include "ingame/front_end_link.h"

namespace {
XFrontEndLink* gFrontEndLink = nullptr;
}

void SetFrontEndLink(XFrontEndLink* link) {
    gFrontEndLink = link;
}

XFrontEndLink* GetFrontEndLink() {
    return gFrontEndLink;
}
