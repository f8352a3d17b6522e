/*
 * Decodes an Ogg file held in memory to PCM and writes PCM out as a WAV file. A successful open
 * must come first, since the other two steps take length, rate and format from the source it
 * leaves; a failed open removes that source, and they then fail too.
 */
#include "core/sound/unit_sound_decoder.h"

#include "core/base/user_data/user_folders.h"
#include "core/sound/wave_file_io.h"

bool enUnitSoundDecoder::open(const std::vector<uint8_t>& ogg) {
    source_ = std::make_unique<enOggFile>();
    bytes_ = ogg;
    // The size is tested before it is narrowed to 32 bits, and the source is opened only if it
    // fits.
    if (bytes_.empty() || bytes_.size() > 0xFFFFFFFFu ||
        source_->open(bytes_.data(), static_cast<uint32_t>(bytes_.size())) != 0 || !source_->format) {
        source_.reset();
        return false;
    }
    return true;
}

bool enUnitSoundDecoder::decodeAll(std::vector<uint8_t>& pcm) {
    if (!source_) return false;
    pcm.assign(source_->dataLength, 0);
    // A file without samples counts as decoded, with no read attempted.
    if (pcm.empty()) return true;
    uint32_t got = 0;
    // Reading at the file's own rate matches dataLength, which is counted at that rate.
    if (source_->read(pcm.data(), source_->dataLength, &got, source_->format->samplesPerSec) != 0)
        return false;
    return true;
}

XUnitSoundDecoder::WriteResult enUnitSoundDecoder::writeWave(const std::string& path,
                                                             const std::vector<uint8_t>& pcm) {
    if (!source_) return kCannotCreate;
    enWaveFileIO file;
    if (file.open(path, source_->format.get(), enWaveFileIO::kWrite) != 0) return kCannotCreate;
    uint32_t written = 0;
    const int32_t result = file.write(static_cast<uint32_t>(pcm.size()), pcm.data(), &written);
    // A short write is a failure even when the call itself reports success.
    if (result != 0 || written != pcm.size()) return kWriteFailed;
    if (file.close() != 0) return kWriteFailed;
    return kWritten;
}

std::string UserUnitSoundFolder() {
    // Without a user data folder the result is empty, not a path starting at the root.
    return gUserDataDir.empty() ? std::string() : gUserDataDir + "/unit_sounds";
}

bool CheckGameUnitSounds(std::string* failure) {
    enUnitSoundDecoder decoder;
    return CheckUnitSounds(decoder, kUnitSoundFolder, UserUnitSoundFolder(), failure);
}
