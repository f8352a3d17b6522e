#pragma once
// One WAV file on disk, read or written chunk by chunk. A written file appears under its name
// only when it is closed complete: the bytes go to a temporary file in the same folder that is
// renamed over the name, so a crash never leaves a half-written sound that later looks whole.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/sound/sound_source.h"

class enWaveFileIO {
public:
    static constexpr int32_t kRead = 1;
    static constexpr int32_t kWrite = 2;

    enWaveFileIO() = default;
    ~enWaveFileIO();
    enWaveFileIO(const enWaveFileIO&) = delete;
    enWaveFileIO& operator=(const enWaveFileIO&) = delete;

    // Write mode: writes the header ("RIFF"/"WAVE", "fmt " of 16 bytes for PCM or 18 + extra
    // otherwise, "fact" holding -1) and opens the "data" chunk. Read mode: reads the file and
    // finds its "fmt " and "data" chunks (E_INVALIDARG without a path). 0 or an error code.
    int32_t open(const std::string& path, const enWaveFormat* format, int32_t mode);
    // Appends size bytes to the "data" chunk; *written counts the bytes taken.
    int32_t write(uint32_t size, const uint8_t* bytes, uint32_t* written);
    // Reads up to size bytes of what is left of the "data" chunk.
    int32_t read(uint8_t* buffer, uint32_t size, uint32_t* got);
    // Write mode: writes the chunk sizes, sets "fact" to 0 and puts the file in place; read mode:
    // frees the file's bytes. 0, or E_FAIL when the written file could not be completed.
    int32_t close();

    int32_t mode() const { return mode_; }
    const enWaveFormat& format() const { return format_; }
    uint32_t dataSize() const { return dataSize_; }

private:
    int32_t mode_ = 0;
    enWaveFormat format_;
    // Write mode.
    std::string path_;
    std::string tempPath_;
    FILE* file_ = nullptr;
    uint32_t dataSizeOffset_ = 0;
    uint32_t factOffset_ = 0;
    bool writeFailed_ = false;
    // Read mode: the whole file and the read position in its "data" chunk.
    std::vector<uint8_t> bytes_;
    uint32_t dataOffset_ = 0;
    uint32_t dataSize_ = 0;
    uint32_t readPosition_ = 0;
};
