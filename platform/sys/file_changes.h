#pragma once
// The paths of the last changes made through the platform layer (FilesChangedCount in files.h
// counts them), so that an index of a folder can look at the changed paths alone instead of
// listing the folder again.
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Notes one changed path (FilesChangedCount grows by one).
void NoteFileChanged(const std::string& path);

// The paths (absolute, lexically normal, in their real letter case) of the changes after change
// number since, up to the number written to *upTo, oldest first. False when they are not all
// known (a change noted without its path, or more changes than the layer remembers): the index
// then looks again at everything.
bool ChangedPathsSince(uint64_t since, std::vector<std::string>* paths, uint64_t* upTo);

}  // namespace plat
