#pragma once
// The sounds of tip dialogs: one of a list, picked at random but never the one played last.
#include <cstdint>
#include <functional>

// list: sound numbers ended by 775. Nothing for an empty list or without a sound controller.
void PlayDialogSound(const int32_t* list, int32_t& lastIndex);

// Where the sounds go: the engine's sound controller unless replaced (tests record them; null
// restores the controller).
void SetDialogSoundSink(std::function<void(int32_t)> sink);
