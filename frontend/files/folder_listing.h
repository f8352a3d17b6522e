#pragma once
// The folder listing of the file browser: the entries of one folder that end with the wanted
// extension, newest first. The listing itself goes through a seam (XFolderLister), so that tests
// give names, times and order; the real one lists the folder sorted by name, so that entries
// with equal times keep one order whatever the file system's own order.
#include <cstdint>
#include <string>
#include <vector>

struct XFolderEntry {
    std::string name;
    bool isFolder = false;
    // Last write, in nanoseconds since 1970 (UTC).
    int64_t modified = 0;
};

class XFolderLister {
public:
    virtual ~XFolderLister() = default;
    // Every entry of the folder but "." and ".."; empty when it does not exist or cannot be read.
    virtual std::vector<XFolderEntry> List(const std::string& folder) = 0;
};

// The file system's own listing.
class XDiskFolderLister final : public XFolderLister {
public:
    std::vector<XFolderEntry> List(const std::string& folder) override;
};

// The registered lister, or the real one when none is. Set null to go back.
XFolderLister& GetFolderLister();
void SetFolderLister(XFolderLister* lister);

// True when the extension occurs in the name and its first occurrence ends it (case counts); an
// empty extension matches every name.
bool ExtensionEndsName(const std::string& name, const std::string& extension);

// The entries of the listing that end with the extension (folders skipped with skipFolders),
// sorted by last write, newest first; entries with equal times keep the listing's order.
std::vector<XFolderEntry> SelectFolderEntries(std::vector<XFolderEntry> entries, const std::string& extension,
                                              bool skipFolders);

// The folder as an absolute path without a trailing '/' (the root stays "/").
std::string FullFolderPath(const std::string& folder);
// The parent folder of a full path; the root is its own parent.
std::string ParentFolderPath(const std::string& folder);
// folder '/' name.
std::string JoinBrowserPath(const std::string& folder, const std::string& name);

// True when the folder holds a file (not a folder) whose name ends with the extension as above.
bool FolderHasFileEndingWith(const std::string& folder, const std::string& extension);
