#pragma once
// The unit-sound check's decoder: an Ogg file in memory decoded whole with enOggFile, and the
// samples written as a WAV file with enWaveFileIO.
#include <memory>
#include <string>

#include "core/sound/ogg_file.h"
#include "core/sound/unit_sounds.h"

class enUnitSoundDecoder : public XUnitSoundDecoder {
public:
    bool open(const std::vector<uint8_t>& ogg) override;
    bool decodeAll(std::vector<uint8_t>& pcm) override;
    WriteResult writeWave(const std::string& path, const std::vector<uint8_t>& pcm) override;

private:
    // The decoder reads the file's bytes in place, so they are kept with it.
    std::vector<uint8_t> bytes_;
    std::unique_ptr<enOggFile> source_;
};

// CheckUnitSounds with this decoder, over the game folder's unit sounds, with the user data
// folder's "unit_sounds" as the fallback of a game folder that takes no new files.
bool CheckGameUnitSounds(std::string* failure = nullptr);
// The user data folder's unit-sound folder.
std::string UserUnitSoundFolder();
