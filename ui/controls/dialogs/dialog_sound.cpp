/*
 * Picks one sound number from an ended list and hands it to the replacement sink if one is set,
 * otherwise to the engine's sound controller.
 */
#include "ui/controls/dialogs/dialog_sound.h"

#include "core/base/random.h"
#include "core/sound/sound_controller.h"
#include "ui/controls/dialogs/tip_table.h"

namespace {

std::function<void(int32_t)> gDialogSoundSink;

}  // namespace

void SetDialogSoundSink(std::function<void(int32_t)> sink) {
    gDialogSoundSink = std::move(sink);
}

void PlayDialogSound(const int32_t* list, int32_t& lastIndex) {
    if (!list || list[0] == kTipSoundsEnd) return;
    // Leaving before the pick keeps lastIndex unchanged when nothing can play.
    if (!gDialogSoundSink && !gSoundController) return;
    int32_t n = 0;
    while (n < kTipListSize && list[n] != kTipSoundsEnd) ++n;
    int32_t r = XRand() % n;
    // With 4 sounds and a last index of 3, a drawn 3 becomes 0; a list of one can only repeat.
    if (r == lastIndex) r = (r + 1) % n;
    lastIndex = r;
    if (gDialogSoundSink)
        gDialogSoundSink(list[r]);
    else
        gSoundController->queueSound(list[r]);
}
