/*
 * Reads or writes one WAV file at a time, with mode_ deciding which calls are accepted. For
 * writing, open puts a header with placeholder sizes into a temporary file, write appends samples
 * and counts them, and close fills in the sizes and renames the file. For reading, open loads the
 * whole file and read copies from memory. An object can be used again, since open first closes
 * whatever was open.
 */
#include "core/sound/wave_file_io.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>

#include "core/base/result_codes.h"
#include "core/base/user_data/log.h"
#include "core/sound/wave_file.h"
#include "platform/sys/files.h"

namespace {

bool Put(FILE* f, const void* data, size_t size) {
    return std::fwrite(data, 1, size, f) == size;
}
// Shifting the bytes out gives little-endian order on any host: 0x1234 is stored as 34 12.
bool Put16(FILE* f, uint16_t v) {
    const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    return Put(f, b, 2);
}
bool Put32(FILE* f, uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                          static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    return Put(f, b, 4);
}

}  // namespace

enWaveFileIO::~enWaveFileIO() {
    // A file still being written is completed here, but the result is lost; a caller that must
    // know whether it was saved has to call close itself.
    close();
}

int32_t enWaveFileIO::open(const std::string& path, const enWaveFormat* format, int32_t mode) {
    close();
    if (mode == kRead) {
        if (path.empty()) return E_INVALIDARG;
        std::optional<std::vector<uint8_t>> bytes = plat::ReadWholeFile(path);
        if (!bytes) return E_FAIL;
        enWaveChunks chunks;
        std::string why;
        if (!FindWaveChunks(bytes->data(), bytes->size(), false, &chunks, &why)) {
            LogError("WAV read %s: %s", path.c_str(), why.c_str());
            return E_FAIL;
        }
        // The members change only once the chunks are found. These are kept as offsets, not
        // pointers, so moving the vector leaves them valid.
        bytes_ = std::move(*bytes);
        format_ = chunks.format;
        dataOffset_ = chunks.dataOffset;
        dataSize_ = chunks.dataSize;
        readPosition_ = 0;
        mode_ = kRead;
        return 0;
    }
    if (mode != kWrite || path.empty() || !format) return E_INVALIDARG;

    path_ = plat::ResolvePath(path);
    // The process id keeps two processes writing the same sound out of each other's temporary
    // file.
    tempPath_ = path_ + ".tmp" + std::to_string(::getpid());
    file_ = plat::OpenFile(tempPath_, "w+b");
    if (!file_) return E_FAIL;
    format_ = *format;
    const bool pcm = format_.formatTag == 1;
    // A format other than PCM adds a two-byte extra size field and the extra bytes: 32 extra bytes
    // make a chunk of 50.
    const uint32_t fmtSize = pcm ? 16u : 18u + format_.extraSize;
    bool ok = Put(file_, "RIFF", 4) && Put32(file_, 0) && Put(file_, "WAVE", 4) && Put(file_, "fmt ", 4) &&
              Put32(file_, fmtSize) && Put16(file_, format_.formatTag) && Put16(file_, format_.channels) &&
              Put32(file_, format_.samplesPerSec) && Put32(file_, format_.avgBytesPerSec) &&
              Put16(file_, format_.blockAlign) && Put16(file_, format_.bitsPerSample);
    if (ok && !pcm) {
        // The extra format bytes are not kept in the record; they are written as zeros.
        ok = Put16(file_, format_.extraSize);
        // The empty literal supplies its terminating zero as the one byte written.
        for (uint16_t i = 0; ok && i < format_.extraSize; ++i) ok = Put(file_, "", 1);
    }
    // For PCM this is 12 + 8 + 16 = 36; the data size field then lies at 36 + 12 + 4 = 52 and the
    // samples begin at 56. close seeks to these offsets, so they must follow any change in the
    // header.
    factOffset_ = 12 + 8 + fmtSize;
    ok = ok && Put(file_, "fact", 4) && Put32(file_, 4) && Put32(file_, 0xFFFFFFFFu) && Put(file_, "data", 4);
    dataSizeOffset_ = factOffset_ + 12 + 4;
    ok = ok && Put32(file_, 0);
    if (!ok) {
        std::fclose(file_);
        file_ = nullptr;
        plat::RemoveFile(tempPath_);
        return E_FAIL;
    }
    dataSize_ = 0;
    writeFailed_ = false;
    mode_ = kWrite;
    return 0;
}

int32_t enWaveFileIO::write(uint32_t size, const uint8_t* bytes, uint32_t* written) {
    if (mode_ == kRead) return E_NOTIMPL;
    if (mode_ != kWrite || !file_) return CO_E_NOTINITIALIZED;
    if (!bytes || !written) return E_INVALIDARG;
    *written = 0;
    // The limit is formed by subtraction because the sum could wrap. A PCM header takes 56 of the
    // 64 reserved bytes, so the file size in close still fits 32 bits.
    if (size > 0xFFFFFFFFu - 64u - dataSize_) return E_FAIL;  // a RIFF file cannot hold more
    const size_t n = std::fwrite(bytes, 1, size, file_);
    *written = static_cast<uint32_t>(n);
    dataSize_ += static_cast<uint32_t>(n);
    if (n != size) {
        // The flag stays set even if later writes succeed, and close then discards the file.
        writeFailed_ = true;
        return E_FAIL;
    }
    return 0;
}

int32_t enWaveFileIO::read(uint8_t* buffer, uint32_t size, uint32_t* got) {
    if (got) *got = 0;
    if (mode_ != kRead) return CO_E_NOTINITIALIZED;
    if (!buffer) return E_INVALIDARG;
    // The position never passes the data size, so this cannot wrap. At the end the call still
    // returns 0, and only a count of 0 in *got shows that nothing is left.
    const uint32_t left = dataSize_ - readPosition_;
    const uint32_t n = size < left ? size : left;
    std::memcpy(buffer, bytes_.data() + dataOffset_ + readPosition_, n);
    readPosition_ += n;
    if (got) *got = n;
    return 0;
}

int32_t enWaveFileIO::close() {
    int32_t result = 0;
    if (mode_ == kWrite && file_) {
        // The RIFF size leaves out the first 8 bytes: 100 bytes of PCM data make a 156-byte file
        // and a field of 148.
        const uint32_t fileSize = dataSizeOffset_ + 4 + dataSize_;
        bool ok = !writeFailed_ && std::fflush(file_) == 0;
        ok = ok && std::fseek(file_, 4, SEEK_SET) == 0 && Put32(file_, fileSize - 8);
        ok = ok && std::fseek(file_, static_cast<long>(dataSizeOffset_), SEEK_SET) == 0 &&
             Put32(file_, dataSize_);
        // The "fact" chunk's -1 marks a file still being written; 0 marks it complete.
        ok = ok && std::fseek(file_, static_cast<long>(factOffset_ + 8), SEEK_SET) == 0 && Put32(file_, 0);
        // The contents must reach the disk before the rename, or a crash could leave the final
        // name on incomplete data.
        ok = ok && std::fflush(file_) == 0 && ::fsync(fileno(file_)) == 0;
        // fclose comes first in the expression so the file is closed even after an earlier
        // failure.
        ok = (std::fclose(file_) == 0) && ok;
        file_ = nullptr;
        std::error_code ec;
        if (ok) std::filesystem::rename(tempPath_, path_, ec);
        if (ok && !ec) plat::SyncFolderOf(path_);
        plat::NoteFilesChanged();  // an index of the folder must see the new name
        if (!ok || ec) {
            plat::RemoveFile(tempPath_);
            result = E_FAIL;
        }
    }
    bytes_.clear();
    bytes_.shrink_to_fit();
    mode_ = 0;
    dataSize_ = 0;
    readPosition_ = 0;
    return result;
}
