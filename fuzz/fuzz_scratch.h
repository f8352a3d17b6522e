#pragma once
// A scratch folder of the fuzzing process for the files a target writes on every input. The game
// syncs every file it replaces (and the folder after the rename); on a disk each input would wait
// for those syncs, so the folder goes to /dev/shm, memory where a sync costs nothing, when the
// machine has it, else to the temporary folder. The folders go when the process ends normally.
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzzsupport {

struct ScratchFolders {
    ~ScratchFolders() {
        std::error_code ec;
        for (const std::string& path : paths) std::filesystem::remove_all(path, ec);
    }
    std::vector<std::string> paths;
};

inline ScratchFolders& MadeScratchFolders() {
    static ScratchFolders folders;
    return folders;
}

inline std::string MakeScratchFolder(const std::string& name) {
    std::error_code ec;
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path base = std::filesystem::is_directory(memory, ec) && ::access(memory.c_str(), W_OK) == 0
                                           ? memory
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / ("qrv_fuzz_" + name + "_XXXXXX")).string();
    if (!mkdtemp(pattern.data())) std::abort();
    MadeScratchFolders().paths.push_back(pattern);
    return pattern;
}

}  // namespace fuzzsupport
