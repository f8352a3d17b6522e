#pragma once
// Whether a folder holds a file with a suffix: the main menu offers its replay entry and the
// quick menu its load entry only when there is something to open. The busy cursor shows while
// the folder is scanned and ends with the scan.
#include <cstdint>
#include <string>

// Flag: folders do not count.
constexpr uint32_t kDirectoryFilesOnly = 4;
// Longer full paths are refused with a log line (the platform's own path limit).
constexpr size_t kMaxDirectoryPath = 4095;

// True when an entry's name ends with the first occurrence of the suffix in it (case-sensitive):
// "game.svg" counts for ".svg", "game.svg.bak" and "a.svg.svg" do not. A missing or unreadable
// folder has none.
bool DirectoryHasFiles(const std::string& directory, uint32_t flags, const std::string& suffix);
