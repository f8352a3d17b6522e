/*
 * Reads and writes a game's info record as raw bytes, with one mutex shared by both directions so
 * that a read and a replace in this process do not overlap.
 */
#include "net/clan_war/game_info_file.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "net/files/file_io.h"
#include "net/files/net_folders.h"

namespace {
std::mutex gGameInfoLock;
}  // namespace

bool ReadGameInfoFile(int32_t gameId, XGameInfoRecord& out) {
    const std::string path = NetGameFile(gameId, kGameInfoFile);
    if (path.empty()) return false;
    std::vector<uint8_t> bytes;
    {
        std::lock_guard<std::mutex> hold(gGameInfoLock);
        if (!ReadFileBytes(path, bytes)) return false;
    }
    // A longer file is accepted and its tail ignored; out stays untouched on every false.
    if (bytes.size() < XGameInfoRecord::kSize) return false;
    std::copy_n(bytes.begin(), XGameInfoRecord::kSize, out.bytes.begin());
    return true;
}

bool WriteGameInfoFile(int32_t gameId, const XGameInfoRecord& record) {
    const std::string path = NetGameFile(gameId, kGameInfoFile);
    if (path.empty()) return false;
    std::lock_guard<std::mutex> hold(gGameInfoLock);
    return ReplaceFileBytes(path, record.bytes);
}
