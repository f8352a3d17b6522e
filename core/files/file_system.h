#pragma once
// The virtual file system every piece of content is read through. A name resolves first to a
// loose file anywhere under the data folder (so one file can be replaced by dropping it there),
// then to the name taken as a path inside the game folder (the folder holding the data folder),
// then to an entry of the mounted "XDAT" archives, where later mounts override earlier entries of
// the same name. Names compare without regard to letter case, and '\' and '/' are one separator.
// A name that is an absolute path or climbs out of the game folder is never read from disk.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/base/texts/name_compare.h"
#include "core/files/xdat_archive.h"

// Hashing and equality of file names as FileNameLess orders them (A-Z folded, '\' and '/' one
// separator), for the look-ups made for every resource: no folded copy is made.
struct FileNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const {
        uint64_t h = 14695981039346656037ull;
        for (const char c : name) h = (h ^ FoldFileNameChar(static_cast<unsigned char>(c))) * 1099511628211ull;
        return static_cast<size_t>(h);
    }
};
struct FileNameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (FoldFileNameChar(static_cast<unsigned char>(a[i])) != FoldFileNameChar(static_cast<unsigned char>(b[i])))
                return false;
        }
        return true;
    }
};

class enFileSystemManager {
public:
    // Mounts every archive matching the pattern (for instance "data\*.dat"; letter case ignored
    // as Windows does) in byte order of their paths, then indexes the loose files under
    // looseRoot.
    explicit enFileSystemManager(const std::string& pattern, const std::string& looseRoot = "./data");
    virtual ~enFileSystemManager();
    enFileSystemManager(const enFileSystemManager&) = delete;
    enFileSystemManager& operator=(const enFileSystemManager&) = delete;

    // The archive's handle (positive), 0 when the file is no readable XDAT archive (a log line
    // says why), -1 when it cannot be opened. Archives are opened read-only and stay open until
    // closed or the file system goes.
    int32_t mountArchive(const std::string& path);
    // Closes the archive and forgets its entries, telling the archive-close listener each name.
    // Entries it had replaced are not restored.
    void closeArchive(int32_t handle);

    // The whole file into *out; 0 or E_FAIL. With a null out the call only tells whether the file
    // would be found, reading nothing. ".dds"/".tga" and ".ogg"/".wav" stand in for each other
    // among archive entries only.
    int32_t openFile(const std::string& name, std::vector<uint8_t>* out);
    // openFile for a name that comes from outside (a replay, a saved game, a peer): only a plain
    // file name is accepted, so it can reach loose files and archive entries but never a path.
    int32_t openPlainFile(const std::string& name, std::vector<uint8_t>* out);
    // A plain name: not empty, no '\' or '/', no ':', not "." or "..", no control characters.
    static bool IsPlainName(const std::string& name);

    // The resource manager's hand-off for the names of a closing archive.
    void setArchiveCloseListener(std::function<void(const std::string&)> listener);

    size_t archiveEntryCount() const;
    size_t looseFileCount() const;
    size_t openArchiveCount() const;

private:
    struct ArchiveEntry {
        XDatEntry entry;
        int32_t handle = 0;
    };
    struct LooseFile {
        std::string folder;
        std::string fileName;
    };
    struct OpenArchive {
        int32_t handle = 0;
        FILE* file = nullptr;
        std::string path;
    };

    void indexLooseFiles(const std::string& root);
    // Where a path inside the game folder is on disk (relative to the game folder, in its real
    // letter case): false when no such file is there. Asks the disk only when the index cannot
    // tell (it was cut short, or two files differ in letter case alone).
    bool findOnDisk(const std::string& inside, std::string& real);
    void indexGameFolder();
    int32_t readEntry(const ArchiveEntry& found, std::vector<uint8_t>* out);
    FILE* archiveFile(int32_t handle) const;

    // Guards the maps and the seek-and-read of archive data: the music thread may read while the
    // main thread mounts a map archive.
    mutable std::recursive_mutex lock_;
    std::unordered_map<std::string, ArchiveEntry, FileNameHash, FileNameEqual> entries_;
    std::unordered_map<std::string, LooseFile, FileNameHash, FileNameEqual> looseFiles_;
    std::vector<OpenArchive> archives_;
    int32_t nextHandle_ = 1;
    std::function<void(const std::string&)> closeListener_;
    // The folder that holds the loose root; names with a folder part are paths inside it.
    std::string gameFolder_;
    // Every file under the game folder by its relative path (compared as names are) to its real
    // one (empty when two files differ in letter case alone), so that a name with a folder part that
    // is not on disk costs a hash look-up instead of a case-insensitive folder search on every
    // call. Built with the file system, built again after files changed through the platform
    // layer; not complete when the folder held more than the index takes.
    std::unordered_map<std::string, std::string, FileNameHash, FileNameEqual> diskIndex_;
    bool diskIndexComplete_ = false;
    uint64_t diskIndexChanges_ = 0;
};

// The file system of a game folder: the archives dataFolder\*.dat, then dataFolder\lang.dat
// mounted last so that its entries win, and the loose files under dataFolder.
std::unique_ptr<enFileSystemManager> CreateGameFileSystem(const std::string& dataFolder = "data");
