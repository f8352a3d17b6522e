/*
 * Lists folders and does the path arithmetic for the file browser. GetFolderLister supplies either
 * the disk lister or a replacement, SelectFolderEntries filters and orders what a lister returned,
 * and the path functions turn folder and name into text joined by '/'. File system failures arrive
 * as error codes, so a folder that cannot be opened yields an empty list.
 */
#include "frontend/files/folder_listing.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace {

XDiskFolderLister gRealFolderLister;
XFolderLister* gFolderLister = nullptr;

// The file clock may have its own epoch, so the time is converted to the system clock, which
// counts from 1970.
int64_t FileTimeNanoseconds(const std::filesystem::file_time_type& when) {
    const auto system = std::chrono::file_clock::to_sys(when);
    return std::chrono::duration_cast<std::chrono::nanoseconds>(system.time_since_epoch()).count();
}

}  // namespace

std::vector<XFolderEntry> XDiskFolderLister::List(const std::string& folder) {
    std::vector<XFolderEntry> entries;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) return entries;
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) break;
        XFolderEntry entry;
        entry.name = it->path().filename().string();
        if (entry.name == "." || entry.name == "..") continue;
        // A separate code keeps a failure on one entry from ending the loop. An entry whose time
        // cannot be read stays in the list with time 0.
        std::error_code entryError;
        entry.isFolder = it->is_directory(entryError);
        const auto when = it->last_write_time(entryError);
        entry.modified = entryError ? 0 : FileTimeNanoseconds(when);
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const XFolderEntry& a, const XFolderEntry& b) { return a.name < b.name; });
    return entries;
}

XFolderLister& GetFolderLister() {
    return gFolderLister ? *gFolderLister : gRealFolderLister;
}

void SetFolderLister(XFolderLister* lister) {
    gFolderLister = lister;
}

bool ExtensionEndsName(const std::string& name, const std::string& extension) {
    if (extension.empty()) return true;
    const size_t at = name.find(extension);
    return at != std::string::npos && at + extension.size() == name.size();
}

std::vector<XFolderEntry> SelectFolderEntries(std::vector<XFolderEntry> entries, const std::string& extension,
                                              bool skipFolders) {
    std::vector<XFolderEntry> kept;
    for (XFolderEntry& entry : entries) {
        if (entry.name.empty() || entry.name == "." || entry.name == "..") continue;
        if (!ExtensionEndsName(entry.name, extension)) continue;
        if (skipFolders && entry.isFolder) continue;
        kept.push_back(std::move(entry));
    }
    // Newest first, with equal times left in the order they came in. From the disk lister that is
    // by name: a and b at time 5 and c at time 9 give c, a, b.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const XFolderEntry& a, const XFolderEntry& b) { return a.modified > b.modified; });
    return kept;
}

std::string FullFolderPath(const std::string& folder) {
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(folder.empty() ? "." : folder, error);
    if (error) full = folder;
    // /games/x/../saves/ becomes /games/saves, while a lone / keeps its slash.
    std::string text = full.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::string ParentFolderPath(const std::string& folder) {
    const std::filesystem::path parent = std::filesystem::path(folder).parent_path();
    // A relative name without a parent returns itself, and the root is its own parent, so going up
    // stops there.
    std::string text = parent.empty() ? folder : parent.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::string JoinBrowserPath(const std::string& folder, const std::string& name) {
    // The root already ends in a slash, so / and a give /a and not //a.
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

bool FolderHasFileEndingWith(const std::string& folder, const std::string& extension) {
    for (const XFolderEntry& entry : GetFolderLister().List(folder))
        if (!entry.isFolder && ExtensionEndsName(entry.name, extension)) return true;
    return false;
}
