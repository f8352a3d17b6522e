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
#include <vector>

#include "core/base/name_compare.h"
#include "core/files/xdat_archive.h"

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
    int32_t readEntry(const ArchiveEntry& found, std::vector<uint8_t>* out);
    FILE* archiveFile(int32_t handle) const;

    // Guards the maps and the seek-and-read of archive data: the music thread may read while the
    // main thread mounts a map archive.
    mutable std::recursive_mutex lock_;
    std::map<std::string, ArchiveEntry, FileNameLess> entries_;
    std::map<std::string, LooseFile, FileNameLess> looseFiles_;
    std::vector<OpenArchive> archives_;
    int32_t nextHandle_ = 1;
    std::function<void(const std::string&)> closeListener_;
    // The folder that holds the loose root; names with a folder part are paths inside it.
    std::string gameFolder_;
};

// The file system of a game folder: the archives dataFolder\*.dat, then dataFolder\lang.dat
// mounted last so that its entries win, and the loose files under dataFolder.
std::unique_ptr<enFileSystemManager> CreateGameFileSystem(const std::string& dataFolder = "data");
