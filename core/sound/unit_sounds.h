#pragma once
// Every unit sound must exist as a WAV file under the unit-sound folder before the game starts:
// the content ships them as Ogg Vorbis, and a missing (or empty) WAV is decoded from its OGG once
// and kept. A game folder that takes no new files (an installed game) keeps its WAVs in a folder
// of the user's instead.
#include <cstdint>
#include <string>
#include <vector>

// The unit-sound names, in order, ending with an empty name.
extern const char* const kUnitSoundNames[];
constexpr int kUnitSoundCount = 124;

// Ogg decoding and WAV writing, supplied by the sound library.
class XUnitSoundDecoder {
public:
    virtual ~XUnitSoundDecoder() = default;
    // Prepares the whole file held in memory for decoding; false when it is no stream the
    // decoder reads.
    virtual bool open(const std::vector<uint8_t>& ogg) = 0;
    // Decodes the prepared stream whole into PCM samples; false on failure.
    virtual bool decodeAll(std::vector<uint8_t>& pcm) = 0;
    enum WriteResult { kWritten = 0, kCannotCreate = 1, kWriteFailed = 2 };
    // Writes a WAV file with the stream's format and the samples.
    virtual WriteResult writeWave(const std::string& path, const std::vector<uint8_t>& pcm) = 0;
};

// The game folder's unit sounds.
inline constexpr const char* kUnitSoundFolder = "./data/unit_sounds";

// True when every unit sound exists as a non-empty WAV in the folder or in the fallback folder,
// decoding the missing ones from the folder's OGG files into the folder, or into the fallback
// folder (when one is given) where the folder cannot take a new file. Decoding is logged as one
// notice with the count. The first sound that can be neither found nor made ends the check with
// false after one error line, whose text also goes to *failure; names after it are not looked at.
bool CheckUnitSounds(XUnitSoundDecoder& decoder, const std::string& folder = kUnitSoundFolder,
                     const std::string& fallbackFolder = std::string(), std::string* failure = nullptr);

// The path of the unit sound's WAV: in the folder, else in the fallback folder; empty when
// neither holds it (non-empty).
std::string FindUnitSoundWave(const std::string& name, const std::string& folder = kUnitSoundFolder,
                              const std::string& fallbackFolder = std::string());
