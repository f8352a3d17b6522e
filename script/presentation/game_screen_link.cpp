#include "script/presentation/game_screen_link.h"

namespace {
enScriptGameScreenLink* gGameScreenLink = nullptr;
}

void SetScriptGameScreenLink(enScriptGameScreenLink* link) {
    gGameScreenLink = link;
}
enScriptGameScreenLink* GetScriptGameScreenLink() {
    return gGameScreenLink;
}
