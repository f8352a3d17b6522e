/*
 * Finds maps by name in the maps folder and hands out streams over their contents, whether the map
 * is a plain file or an archive. Open decides the kind from the name, records the path in state
 * shared by all XMapFile objects, and either mounts the archive or reads and checks the header.
 * The stream methods then open that shared path, or read the mounted archive, so they belong after
 * a successful Open of the same object. One mutex guards the shared state.
 */
#include "model/maps/map_file.h"

#include <mutex>
#include <vector>

#include "core/files/file_system.h"
#include "core/base/user_data/log.h"
#include "core/base/streams/memory_stream.h"
#include "core/base/texts/name_compare.h"
#include "model/serial_io.h"

namespace {

// What every XMapFile shares: the path of the map last opened and the one mounted map archive.
struct XMapFileState {
    // Not recursive: a function holding it must not call another one here that takes it.
    std::mutex lock;
    // Borrowed, never deleted here; it must stay alive for as long as it is set.
    enFileSystemManager* fileSystem = nullptr;
    std::string folder = "./maps/";
    // Set by Open before the file is tried, so it also names a map that failed to open.
    std::string currentPath;
    // Handles above 0 are mounted archives; -1 means none.
    int32_t archiveHandle = -1;
};

// Created on first use, so it is ready even for callers that run during static initialisation.
XMapFileState& State() {
    static XMapFileState state;
    return state;
}

// The length test comes first because size() - 4 would wrap round for a shorter name. The case is
// ignored, so "MAP.DAT" is an archive too.
bool EndsWithDat(const std::string& name) {
    return name.size() >= 4 && EqualNoCase(std::string_view(name).substr(name.size() - 4), ".dat");
}

// The caller must already hold the lock. Calling it with nothing mounted is harmless, and
// currentPath is left as it was.
void UnmountLocked(XMapFileState& state) {
    if (state.archiveHandle > 0 && state.fileSystem) state.fileSystem->closeArchive(state.archiveHandle);
    state.archiveHandle = -1;
}

}  // namespace

// Setting the same file system again keeps the mounted archive and the current path.
void SetMapFileSystem(enFileSystemManager* fileSystem) {
    XMapFileState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (fileSystem != state.fileSystem) {
        // A handle belongs to the file system that gave it.
        state.archiveHandle = -1;
        state.currentPath.clear();
    }
    state.fileSystem = fileSystem;
}

// "maps" becomes "maps/", and a folder ending in either kind of slash is kept. An empty folder
// stays empty, so names are then taken relative to the working directory.
void SetMapsFolder(const std::string& folder) {
    XMapFileState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.folder = folder;
    if (!state.folder.empty() && state.folder.back() != '/' && state.folder.back() != '\\')
        state.folder += '/';
}

std::string GetCurrentMapPath() {
    XMapFileState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.currentPath;
}

// Applies the same name rules as Open. The lock is held just long enough to build the path, not
// while the disk is touched.
bool MapFileExists(const std::string& name) {
    if (!enFileSystemManager::IsPlainName(name) || name.size() > XMapFile::kMaxNameLength) return false;
    std::string path;
    {
        XMapFileState& state = State();
        std::lock_guard<std::mutex> guard(state.lock);
        path = state.folder + name;
    }
    XFileStream file;
    return file.Open(path, kFileOpenRead);
}

void CloseMapArchive() {
    XMapFileState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    UnmountLocked(state);
}

// The name is checked before anything else, so a refused one changes neither this object nor the
// shared state.
bool XMapFile::Open(const std::string& name) {
    if (!enFileSystemManager::IsPlainName(name) || name.size() > kMaxNameLength) {
        LogError("XMapFile::Open: refused map name \"%.255s\": not a plain file name", name.c_str());
        return false;
    }
    archive_ = EndsWithDat(name);
    XMapFileState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    const std::string path = state.folder + name;

    if (archive_) {
        // The handle is tested as well as the path, because currentPath keeps its value after a
        // failed mount or an unmount.
        if (state.archiveHandle > 0 && EqualNoCase(state.currentPath, path)) return true;
        UnmountLocked(state);
        state.currentPath = path;
        if (!state.fileSystem) {
            LogError("XMapFile::Open: no file system to mount map archive %s", path.c_str());
            return false;
        }
        const int32_t handle = state.fileSystem->mountArchive(path);
        state.archiveHandle = handle > 0 ? handle : -1;
        if (handle <= 0) LogError("XMapFile::Open: map archive %s cannot be mounted", path.c_str());
        return handle > 0;
    }

    // Opening a plain map leaves a mounted archive in place but changes the path, so opening
    // a.dat, then b, then a.dat mounts a.dat a second time.
    state.currentPath = path;
    XFileStream file;
    if (!file.Open(path, kFileOpenRead)) {
        LogError("XMapFile::Open: map file %s cannot be opened", path.c_str());
        return false;
    }
    const int32_t size = file.Size();
    uint8_t header[kHeaderBytes];
    if (!file.Read(header, kHeaderBytes)) {
        LogError("XMapFile::Open: map file %s is shorter than its header", path.c_str());
        return false;
    }
    const int32_t words[4] = {serial::GetI32(header), serial::GetI32(header + 4), serial::GetI32(header + 8),
                              serial::GetI32(header + 12)};
    // The offsets decide where streams start reading: both must lie inside the file.
    if (words[2] < kHeaderBytes || words[2] > size || words[3] < kHeaderBytes || words[3] > size) {
        // Offsets from 16 up to the file size pass: in a file of 100 bytes, 100 is accepted and
        // means an empty section, 101 is not.
        LogError("XMapFile::Open: map file %s has section offsets %d and %d outside its %d bytes",
                 path.c_str(), words[2], words[3], size);
        return false;
    }
    // The fields change only once every check has passed, so a failed Open leaves the earlier
    // values.
    headerWord0 = words[0];
    headerWord1 = words[1];
    gridOffset = words[2];
    terrainOffset = words[3];
    return true;
}

// Uses the path last opened by any XMapFile together with this object's own offset, so call it
// before another map is opened.
std::unique_ptr<XStream> XMapFile::OpenMapStream() const {
    XMapFileState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (archive_) {
        if (!state.fileSystem || state.archiveHandle <= 0) return nullptr;
        std::vector<uint8_t> bytes;
        // A result other than 0 means that the entry was not read.
        if (state.fileSystem->openPlainFile(kMapStreamEntry, &bytes) != 0) {
            LogError("XMapFile::OpenMapStream: %s holds no %s", state.currentPath.c_str(), kMapStreamEntry);
            return nullptr;
        }
        auto stream = std::make_unique<XMemoryStream>(kDefaultMemoryBlockSize);
        // An empty entry gives an empty stream, not null.
        if (!bytes.empty() && !stream->Write(bytes.data(), static_cast<int32_t>(bytes.size())))
            return nullptr;
        stream->Seek(0, 0);
        return stream;
    }
    auto file = std::make_unique<XFileStream>();
    if (!file->Open(state.currentPath, kFileOpenRead) || file->Seek(gridOffset, SEEK_SET) != 0) {
        LogError("XMapFile::OpenMapStream: map file %s cannot be read", state.currentPath.c_str());
        return nullptr;
    }
    return file;
}

std::unique_ptr<XFileStream> XMapFile::OpenTerrainStream() const {
    if (archive_) return nullptr;
    // Takes a copy of the path through the locking getter; holding the lock here as well would
    // deadlock.
    const std::string path = GetCurrentMapPath();
    auto file = std::make_unique<XFileStream>();
    if (!file->Open(path, kFileOpenRead) || file->Seek(terrainOffset, SEEK_SET) != 0) {
        LogError("XMapFile::OpenTerrainStream: map file %s cannot be read", path.c_str());
        return nullptr;
    }
    return file;
}

// Gives 0 when no stream can be opened, which a real map's sum can also be. OpenMapStream takes
// the lock itself, so none is held here.
int32_t XMapFile::Checksum() const {
    std::unique_ptr<XStream> stream = OpenMapStream();
    if (!stream) return 0;
    uint8_t bytes[kChecksumBytes] = {};
    // A stream shorter than 1000 bytes: the bytes it lacks count as 0.
    for (int32_t i = 0; i < kChecksumBytes; ++i) {
        // Reads byte by byte so that a short stream still delivers everything before its end.
        if (!stream->Read(&bytes[i], 1)) break;
    }
    int32_t lanes[4] = {0, 0, 0, 0};
    // Bytes count as signed: 1, 255 and 2 add up to 1 - 1 + 2 = 2. The four lanes do not alter the
    // total, which stays within -128000 to 127000 and cannot overflow.
    for (int32_t i = 0; i < kChecksumBytes; ++i) lanes[i & 3] += static_cast<int8_t>(bytes[i]);
    return lanes[0] + lanes[1] + lanes[2] + lanes[3];
}
