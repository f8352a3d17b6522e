// The browser's folder listing: which names end with the extension, newest first with equal times
// in listing order, and the real listing's order by name.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/tests/support/log_capture.h"
#include "frontend/files/folder_listing.h"

namespace {

struct EndsCase {
    const char* name;
    const char* extension;
    bool listed;
};

// The match is made at the extension's first occurrence and must reach the end of the name. In
// "game.svg" it starts at 4 and 4 + 4 is the length 8, so it counts; in "x.svg.svg" it starts at 1
// and stops at 5 of 9, so the name is refused. Case matters, and an empty extension accepts the
// name.
TEST(FolderListing, ExtensionMustEndTheNameAtItsFirstOccurrence) {
    const EndsCase cases[] = {
        {"game.svg", ".svg", true},      {"x.svg.svg", ".svg", false}, {"X.SVG", ".svg", false},
        {"game.svg.bak", ".svg", false}, {".svg", ".svg", true},       {"game", ".svg", false},
        {"run.rep", ".rep", true},       {"anything", "", true},       {"sv", ".svg", false},
    };
    for (const EndsCase& c : cases)
        EXPECT_EQ(ExtensionEndsName(c.name, c.extension), c.listed) << c.name << " for " << c.extension;
}

// "c.svg" and "d.svg" share the time 200 and must come out in input order, so the sort has to be
// stable. "x.svg.svg" has the newest time but fails the extension rule, and the folder "sub.svg"
// is listed unless folders are skipped.
TEST(FolderListing, NewestFirstAndEqualTimesKeepTheirOrder) {
    std::vector<XFolderEntry> entries = {
        {"b.svg", false, 100}, {"a.svg", false, 300},     {"c.svg", false, 200}, {"notes.txt", false, 900},
        {"d.svg", false, 200}, {"x.svg.svg", false, 999}, {"old", true, 50},     {"sub.svg", true, 250},
    };
    std::vector<std::string> names;
    for (const XFolderEntry& e : SelectFolderEntries(entries, ".svg", false)) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"a.svg", "sub.svg", "c.svg", "d.svg", "b.svg"}));

    names.clear();
    for (const XFolderEntry& e : SelectFolderEntries(entries, ".svg", true)) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"a.svg", "c.svg", "d.svg", "b.svg"})) << "folders skipped";

    names.clear();
    for (const XFolderEntry& e : SelectFolderEntries(entries, "", true)) names.push_back(e.name);
    EXPECT_EQ(names.front(), "x.svg.svg") << "no extension: every file, newest first";
}

TEST(FolderListing, RealListingIsSortedByNameWithTimes) {
    qrvtest::TempDir dir;
    // The files are made out of name order and b.rep is then aged by 48 hours, so neither creation
    // order nor time order could pass for the order by name.
    for (const char* name : {"c.rep", "a.rep", "b.rep"}) std::ofstream(dir.path() / name) << name;
    std::filesystem::create_directory(dir.path() / "sub");
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    std::filesystem::last_write_time(dir.path() / "b.rep", old);

    XDiskFolderLister real;
    const std::vector<XFolderEntry> entries = real.List(dir.str());
    // The size is asserted because the next lines index four entries.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, "a.rep");
    EXPECT_EQ(entries[1].name, "b.rep");
    EXPECT_EQ(entries[2].name, "c.rep");
    EXPECT_EQ(entries[3].name, "sub");
    EXPECT_TRUE(entries[3].isFolder);
    EXPECT_LT(entries[1].modified, entries[0].modified) << "b.rep was written two days earlier";
    EXPECT_TRUE(real.List(dir.str() + "/missing").empty());
    EXPECT_TRUE(FolderHasFileEndingWith(dir.str(), ".rep"));
    EXPECT_FALSE(FolderHasFileEndingWith(dir.str(), ".svg"));
}

TEST(FolderListing, PathsJoinWithSlashesAndTheRootIsItsOwnParent) {
    EXPECT_EQ(ParentFolderPath("/home/p/savegame"), "/home/p");
    EXPECT_EQ(ParentFolderPath("/home"), "/");
    EXPECT_EQ(ParentFolderPath("/"), "/");
    EXPECT_EQ(JoinBrowserPath("/home/p", "a.svg"), "/home/p/a.svg");
    EXPECT_EQ(JoinBrowserPath("/", "a.svg"), "/a.svg");
    EXPECT_EQ(FullFolderPath("/tmp/x/../y/"), "/tmp/y");
    EXPECT_EQ(FullFolderPath("/"), "/");
    // An absolute form of "rel" depends on the folder the test runs in, so just its first
    // character is checked.
    EXPECT_EQ(FullFolderPath("rel").front(), '/');
}

}  // namespace
