// Typed names of the file browser: only plain names of the folder on show; and the writability
// test that leaves the old file whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/tests/support/log_capture.h"
#include "frontend/files/file_names.h"

namespace {

struct NameCase {
    std::wstring name;
    bool acceptable;
    const char* why;
};

TEST(FileNames, OnlyPlainNamesOfTheFolder) {
    const NameCase cases[] = {
        {L"game", true, "a plain name"},
        {L"game.svg", true, "with its extension"},
        {L"My save 2", true, "blanks"},
        {L"\u00e9t\u00e9", true, "8-bit letters"},
        {L"", false, "empty"},
        {L".", false, "the folder itself"},
        {L"..", false, "the parent"},
        {L"../x.svg", false, "climbs out"},
        {L"sub/x.svg", false, "a separator"},
        {L"..\\..\\x.svg", false, "a backslash"},
        {L"/etc/passwd", false, "an absolute path"},
        {L"a\nb", false, "a control character"},
        {L"a\tb", false, "a tab"},
        {std::wstring(L"a") + L'\0' + L"b", false, "a zero byte"},
        {L"a\x7f", false, "delete"},
        {L"\u4e2d", false, "no 8-bit form"},
        {std::wstring(255, L'n'), true, "255 characters"},
        {std::wstring(256, L'n'), false, "256 characters"},
        {L"...", true, "three dots is a name"},
    };
    for (const NameCase& c : cases) EXPECT_EQ(IsAcceptableFileName(c.name), c.acceptable) << c.why;
    EXPECT_EQ(NarrowFileName(L"\u00e9a"), std::string("\xe9") + "a");
}

TEST(FileNames, WritabilityLeavesTheFileWhole) {
    qrvtest::TempDir dir;
    const std::filesystem::path file = dir.path() / "game.svg";
    std::ofstream(file, std::ios::binary) << "old bytes";
    EXPECT_TRUE(IsFileWritable(file.string()));
    EXPECT_EQ(std::filesystem::file_size(file), 9u) << "asking must not empty the old save";
    EXPECT_TRUE(IsFileReadable(file.string()));
    EXPECT_FALSE(IsFileWritable((dir.path() / "missing.svg").string()));
    EXPECT_FALSE(IsFileReadable((dir.path() / "missing.svg").string()));
    EXPECT_FALSE(IsFileWritable(dir.str())) << "a folder is no file";
}

}  // namespace
