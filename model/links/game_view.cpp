/*
 * Holds the registered view in an atomic pointer without owning it.
 */
#include "model/links/game_view.h"

#include <atomic>

namespace {
std::atomic<XGameView*> gView{nullptr};
}

void SetGameView(XGameView* view) {
    gView.store(view);
}

XGameView* GetGameView() {
    return gView.load();
}
