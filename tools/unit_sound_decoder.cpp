// Decodes the game folder's unit sounds from Ogg Vorbis into the WAV files that the game would
// otherwise make at its first start, with the game's own check and decoder, so that a first start
// of the built game is as quick as any later one. A game folder without them (a test's scratch
// copy) still has them made by the game itself.
#include <cstdio>
#include <string>

#include "core/sound/unit_sound_decoder.h"
#include "core/sound/unit_sounds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: unit_sound_decoder <unit-sound folder>\n");
        return 2;
    }
    enUnitSoundDecoder decoder;
    std::string failure;
    if (!CheckUnitSounds(decoder, argv[1], std::string(), &failure)) {
        std::fprintf(stderr, "unit_sound_decoder: %s\n", failure.c_str());
        return 1;
    }
    return 0;
}
