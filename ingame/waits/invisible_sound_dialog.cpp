/*
 * Tick polls the sound state and closes with 1 once nothing holds it.
 */
#include "ingame/waits/invisible_sound_dialog.h"

#include "ingame/ingame_sounds.h"

void XInvisibleSoundDialog::Tick() {
    XIngameSounds& sounds = GetIngameSounds();
    if (!sounds.HasController() || !sounds.IsQueued(soundKind)) Close(1);
}
