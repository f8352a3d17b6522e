/*
 * Wraps command frames in a checksummed file image, unwraps them again, and puts turns on disk.
 * WriteTurnFileOnce encodes the frames itself, while AppendFileAtomically stores the bytes as
 * given and adds no checksum.
 */
#include "model/history/turn_files.h"

#include <algorithm>

#include "core/base/crc32.h"
#include "core/base/user_data/log.h"
#include "model/serial_io.h"
#include "platform/sys/files.h"

std::vector<uint8_t> EncodeTurnFile(std::span<const uint8_t> frames) {
    // Frames of 100 bytes make a file of 104; an empty turn still makes a valid file of 4 bytes.
    std::vector<uint8_t> file(4 + frames.size());
    serial::PutI32(file.data(), static_cast<int32_t>(Crc32(frames.data(), frames.size())));
    if (!frames.empty()) std::copy(frames.begin(), frames.end(), file.begin() + 4);
    return file;
}

bool DecodeTurnFile(std::span<const uint8_t> file, std::vector<uint8_t>& frames) {
    if (file.size() < 4) {
        LogError("DecodeTurnFile: %zu bytes hold no checksum", file.size());
        return false;
    }
    const auto stored = static_cast<uint32_t>(serial::GetI32(file.data()));
    const std::span<const uint8_t> body = file.subspan(4);
    if (Crc32(body.data(), body.size()) != stored) {
        LogError("DecodeTurnFile: checksum mismatch over %zu bytes", body.size());
        return false;
    }
    // The output is assigned only after the checksum has matched, so a refused file leaves the
    // caller's frames unchanged.
    frames.assign(body.begin(), body.end());
    return true;
}

bool WriteTurnFileOnce(const std::string& path, std::span<const uint8_t> frames) {
    // A file at the path is a turn not yet collected, and writing over it would lose that turn.
    if (plat::FileExists(path)) {
        LogWarning("WriteTurnFileOnce: %s is still waiting", path.c_str());
        return false;
    }
    const std::vector<uint8_t> file = EncodeTurnFile(frames);
    if (!plat::WriteFileAtomically(path, file.data(), file.size())) {
        LogError("WriteTurnFileOnce: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

bool AppendFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
    std::vector<uint8_t> all;
    if (plat::FileExists(path)) {
        // An existing file that cannot be read must stop the append. Going on with an empty buffer
        // would replace the whole archive with just the new bytes.
        auto old = plat::ReadWholeFile(path);
        if (!old) {
            LogError("AppendFileAtomically: cannot read %s", path.c_str());
            return false;
        }
        all = std::move(*old);
    }
    all.insert(all.end(), bytes.begin(), bytes.end());
    if (!plat::WriteFileAtomically(path, all.data(), all.size())) {
        LogError("AppendFileAtomically: cannot write %s", path.c_str());
        return false;
    }
    return true;
}
