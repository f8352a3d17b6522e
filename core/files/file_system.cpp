#include "core/files/file_system.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/base/result_codes.h"
#include "core/base/user_data/log.h"
#include "platform/sys/file_changes.h"
#include "platform/sys/files.h"

namespace fs = std::filesystem;

namespace {

// FindFirstFile's wildcards: '*' any run, '?' one character; letter case ignored.
bool MatchesPattern(std::string_view name, std::string_view mask) {
    size_t n = 0, m = 0, starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || FoldNameChar(static_cast<unsigned char>(mask[m])) ==
                                                      FoldNameChar(static_cast<unsigned char>(name[n])))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

std::string BaseName(const std::string& name) {
    const size_t cut = name.find_last_of("\\/");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

bool EndsWithNoCase(const std::string& name, std::string_view tail) {
    return name.size() >= tail.size() &&
           EqualNoCase(std::string_view(name).substr(name.size() - tail.size()), tail);
}

// The archive-only stand-in of a texture or sound name, empty when its extension has none.
std::string SwappedExtension(const std::string& name) {
    static const std::pair<std::string_view, std::string_view> kSwaps[] = {
        {".dds", ".tga"}, {".tga", ".dds"}, {".ogg", ".wav"}, {".wav", ".ogg"}};
    for (const auto& [from, to] : kSwaps) {
        if (EndsWithNoCase(name, from)) return name.substr(0, name.size() - from.size()) + std::string(to);
    }
    return std::string();
}

// The folder that holds the data folder: the game folder, "." for "./data" or "data".
std::string GameFolderOf(const std::string& looseRoot) {
    fs::path root = fs::path(plat::NormalizeSeparators(looseRoot)).lexically_normal();
    if (!root.has_filename()) root = root.parent_path();
    const fs::path parent = root.parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Bounds of the disk index: a game folder holds a few hundred files a few folders deep; a folder
// far larger (a game started from the home folder) is not walked whole on every change.
constexpr size_t kMaxIndexedEntries = 20000;
constexpr int kMaxIndexedDepth = 8;

// The name as a path relative to the game folder, or empty when it names a place outside it:
// an absolute path, a drive, or one that climbs above the folder with "..". Normalized by hand
// ("." and empty parts dropped, ".." taking back the part before it, a trailing separator kept),
// as std::filesystem's lexical normalization would, at a fraction of its cost on every look-up.
std::string PathInsideGameFolder(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return std::string();
    std::vector<std::string_view> parts;
    const std::string_view whole(name);
    size_t pos = 0;
    while (pos <= whole.size()) {
        size_t next = whole.find_first_of("\\/", pos);
        if (next == std::string_view::npos) next = whole.size();
        const std::string_view part = whole.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (parts.empty()) return std::string();
            parts.pop_back();
            continue;
        }
        if (parts.empty() && part.find(':') != std::string_view::npos) return std::string();
        parts.push_back(part);
    }
    // Nothing left: the game folder itself, which is no file.
    if (parts.empty()) return std::string(".");
    std::string inside;
    for (const std::string_view part : parts) {
        if (!inside.empty()) inside += '/';
        inside += part;
    }
    const char last = name.back();
    if (!inside.empty() && (last == '/' || last == '\\')) inside += '/';
    return inside;
}

// The folder as an absolute path without a closing separator; empty when it cannot be told.
std::string AbsoluteFolder(const std::string& folder) {
    std::error_code ec;
    std::string absolute = fs::absolute(plat::ResolvePath(folder), ec).lexically_normal().string();
    while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
    return ec ? std::string() : absolute;
}

// Brings the game folder's index up to one changed path (absolute); false when the index cannot
// tell it without a new walk of the folder.
bool UpdateDiskIndex(std::unordered_map<std::string, std::string, FileNameHash, FileNameEqual>& index,
                     const std::string& gameFolder, const std::string& path) {
    if (gameFolder.empty()) return false;
    const std::string relative = fs::path(path).lexically_relative(gameFolder).generic_string();
    // Outside the game folder (a save in the user's folder): nothing the index holds.
    if (relative.empty() || relative == ".." || relative.rfind("../", 0) == 0) return true;
    if (relative == ".") return false;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A folder made or removed holds no file of its own: files written into it through the
    // platform layer are changes of their own, and other writers tell of theirs without a path.
    if (fs::is_directory(status)) return true;
    const auto found = index.find(relative);
    if (fs::is_regular_file(status)) {
        if (found == index.end()) {
            index.emplace(relative, relative);
        } else if (found->first != relative) {
            // Another spelling of the name is on disk too: letter case alone tells them apart.
            found->second.clear();
        }
        return true;
    }
    // Gone: forgotten, unless the name stood for files of several spellings.
    if (found == index.end()) return true;
    if (found->second != relative) return false;
    index.erase(found);
    return true;
}

}  // namespace

enFileSystemManager::enFileSystemManager(const std::string& pattern, const std::string& looseRoot)
    : gameFolder_(GameFolderOf(looseRoot)) {
    const std::string normalized = plat::NormalizeSeparators(pattern);
    const size_t cut = normalized.rfind('/');
    const std::string folder = cut == std::string::npos ? "." : normalized.substr(0, cut);
    const std::string mask = cut == std::string::npos ? normalized : normalized.substr(cut + 1);

    std::vector<std::string> paths;
    for (const plat::DirEntry& found : plat::ListDirectory(folder)) {
        if (!found.isDirectory && MatchesPattern(found.name, mask))
            paths.push_back(folder + "/" + found.name);
    }
    std::sort(paths.begin(), paths.end());  // byte order, capitals first, as the archives always were
    for (const std::string& path : paths) mountArchive(path);

    indexLooseFiles(looseRoot);
    indexGameFolder();
}

enFileSystemManager::~enFileSystemManager() {
    for (OpenArchive& archive : archives_) std::fclose(archive.file);
}

void enFileSystemManager::indexLooseFiles(const std::string& root) {
    const std::string resolved = plat::ResolvePath(root);
    std::vector<fs::path> files;
    std::error_code ec;
    // Symbolic links to folders are not followed, so a link cycle cannot trap the walk.
    for (fs::recursive_directory_iterator it(resolved, fs::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) files.push_back(it->path());
    }
    // A fixed order, so that of two files with one base name the same one always wins (the last).
    std::sort(files.begin(), files.end());
    std::lock_guard<std::recursive_mutex> guard(lock_);
    for (const fs::path& file : files) {
        const std::string fileName = file.filename().string();
        looseFiles_[fileName] = LooseFile{file.parent_path().string(), fileName};
    }
}

void enFileSystemManager::indexGameFolder() {
    // Taken first: a change made while the walk runs makes the next look-up walk again.
    diskIndexChanges_ = plat::FilesChangedCount();
    diskIndex_.clear();
    diskIndexComplete_ = true;
    size_t entries = 0;
    // Folders still to list, relative to the game folder, with their depth.
    std::vector<std::pair<std::string, int>> folders{{std::string(), 0}};
    while (!folders.empty()) {
        auto [folder, depth] = std::move(folders.back());
        folders.pop_back();
        const std::string path = folder.empty() ? gameFolder_ : gameFolder_ + "/" + folder;
        for (const plat::DirEntry& found : plat::ListDirectory(path)) {
            if (++entries > kMaxIndexedEntries) {
                diskIndexComplete_ = false;
                return;
            }
            const std::string relative = folder.empty() ? found.name : folder + "/" + found.name;
            if (found.isDirectory) {
                if (depth + 1 < kMaxIndexedDepth) {
                    folders.emplace_back(relative, depth + 1);
                } else {
                    diskIndexComplete_ = false;
                }
                continue;
            }
            auto [slot, added] = diskIndex_.try_emplace(relative, relative);
            if (!added) slot->second.clear();
        }
    }
}

bool enFileSystemManager::findOnDisk(const std::string& inside, std::string& real) {
    if (diskIndexChanges_ != plat::FilesChangedCount()) {
        // The changed paths alone where the platform layer knows them all, else a new walk.
        std::vector<std::string> paths;
        uint64_t upTo = 0;
        bool known = plat::ChangedPathsSince(diskIndexChanges_, &paths, &upTo);
        const std::string game = AbsoluteFolder(gameFolder_);
        for (size_t i = 0; known && i < paths.size(); ++i) known = UpdateDiskIndex(diskIndex_, game, paths[i]);
        if (known)
            diskIndexChanges_ = upTo;
        else
            indexGameFolder();
    }
    const auto found = diskIndex_.find(inside);
    if (found != diskIndex_.end() && !found->second.empty()) {
        real = found->second;
        return true;
    }
    if (found == diskIndex_.end() && diskIndexComplete_) return false;
    // Letter case alone tells the files apart, or the index was cut short: the disk decides.
    real = inside;
    return true;
}

int32_t enFileSystemManager::mountArchive(const std::string& path) {
    // Read-only: the game never writes into its archives, and a damaged or hostile one must not
    // be able to make it try.
    FILE* file = plat::OpenFile(path, "rb");
    if (!file) return -1;
    int64_t fileSize = -1;
    if (fseeko(file, 0, SEEK_END) == 0) fileSize = ftello(file);
    std::vector<uint8_t> header(static_cast<size_t>(std::clamp<int64_t>(fileSize, 0, kXDatHeaderSize)));
    if (fileSize < 0 || fseeko(file, 0, SEEK_SET) != 0 ||
        std::fread(header.data(), 1, header.size(), file) != header.size()) {
        LogError("Archive %s cannot be read, ignored", path.c_str());
        std::fclose(file);
        return 0;
    }
    std::vector<XDatEntry> used;
    if (ReadXDatDirectory(header.data(), header.size(), fileSize, path, used) != XDatDirectoryResult::kOk) {
        std::fclose(file);
        return 0;
    }
    std::lock_guard<std::recursive_mutex> guard(lock_);
    const int32_t handle = nextHandle_++;
    archives_.push_back(OpenArchive{handle, file, path});
    for (XDatEntry& entry : used) {
        std::string name = entry.name;
        entries_.insert_or_assign(std::move(name), ArchiveEntry{std::move(entry), handle});
    }
    return handle;
}

void enFileSystemManager::closeArchive(int32_t handle) {
    std::vector<std::string> names;
    {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        auto archive = std::find_if(archives_.begin(), archives_.end(),
                                    [handle](const OpenArchive& a) { return a.handle == handle; });
        if (archive == archives_.end()) return;
        std::fclose(archive->file);
        archives_.erase(archive);
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second.handle != handle) {
                ++it;
                continue;
            }
            names.push_back(it->second.entry.name);
            it = entries_.erase(it);
        }
    }
    // Told in name order, whatever order the index keeps.
    std::sort(names.begin(), names.end(), FileNameLess{});
    // Outside the lock: the resource manager may read other files while it lets go.
    if (closeListener_) {
        for (const std::string& name : names) closeListener_(name);
    }
}

void enFileSystemManager::setArchiveCloseListener(std::function<void(const std::string&)> listener) {
    closeListener_ = std::move(listener);
}

FILE* enFileSystemManager::archiveFile(int32_t handle) const {
    for (const OpenArchive& archive : archives_) {
        if (archive.handle == handle) return archive.file;
    }
    return nullptr;
}

int32_t enFileSystemManager::readEntry(const ArchiveEntry& found, std::vector<uint8_t>* out) {
    if (!out) return 0;
    FILE* file = archiveFile(found.handle);
    if (!file) return E_FAIL;
    out->assign(static_cast<size_t>(found.entry.size), 0);
    // Positioned reads on the descriptor: no stream buffer can serve bytes that changed on disk,
    // and no shared file position is moved.
    const int fd = fileno(file);
    size_t done = 0;
    while (done < out->size()) {
        const ssize_t got = ::pread(fd, out->data() + done, out->size() - done,
                                    static_cast<off_t>(found.entry.offset) + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            out->clear();
            return E_FAIL;
        }
        done += static_cast<size_t>(got);
    }
    return 0;
}

int32_t enFileSystemManager::openFile(const std::string& name, std::vector<uint8_t>* out) {
    if (out) out->clear();
    std::lock_guard<std::recursive_mutex> guard(lock_);

    auto loose = looseFiles_.find(BaseName(name));
    if (loose != looseFiles_.end()) {
        const std::string path = loose->second.folder + "/" + loose->second.fileName;
        if (!out) {
            if (plat::FileExists(path)) return 0;
        } else if (auto bytes = plat::ReadWholeFile(path)) {
            *out = std::move(*bytes);
            return 0;
        }
    }

    // A name with a folder part is read from disk only as a path inside the game folder, never
    // as it stands: names come from content files, which must not reach the rest of the machine.
    bool refused = false;
    if (name.find_first_of("\\/") != std::string::npos) {
        const std::string inside = PathInsideGameFolder(name);
        refused = inside.empty();
        std::string real;
        if (!refused && findOnDisk(inside, real)) {
            const std::string path = gameFolder_ + "/" + real;
            if (!out) {
                if (plat::FileExists(path)) return 0;
            } else if (auto bytes = plat::ReadWholeFile(path)) {
                *out = std::move(*bytes);
                return 0;
            }
        }
    }

    auto entry = entries_.find(name);
    if (entry == entries_.end()) {
        const std::string swapped = SwappedExtension(name);
        if (!swapped.empty()) entry = entries_.find(swapped);
    }
    if (entry != entries_.end()) return readEntry(entry->second, out);
    if (refused) LogError("Refused to read \"%s\": outside the game folder", name.c_str());
    return E_FAIL;
}

bool enFileSystemManager::IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 32) return false;
    }
    return true;
}

int32_t enFileSystemManager::openPlainFile(const std::string& name, std::vector<uint8_t>* out) {
    if (!IsPlainName(name)) {
        if (out) out->clear();
        LogError("Refused to open \"%s\": not a plain file name", name.c_str());
        return E_INVALIDARG;
    }
    return openFile(name, out);
}

size_t enFileSystemManager::archiveEntryCount() const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return entries_.size();
}

size_t enFileSystemManager::looseFileCount() const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return looseFiles_.size();
}

size_t enFileSystemManager::openArchiveCount() const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return archives_.size();
}

std::unique_ptr<enFileSystemManager> CreateGameFileSystem(const std::string& dataFolder) {
    auto fileSystem = std::make_unique<enFileSystemManager>(dataFolder + "\\*.dat", dataFolder);
    // The language archive overrides everything else, whatever its name sorts as.
    fileSystem->mountArchive(dataFolder + "\\lang.dat");
    return fileSystem;
}
