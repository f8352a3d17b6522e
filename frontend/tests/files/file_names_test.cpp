// Typed names of the file browser: only plain names of the folder on show; and the writability
// test that leaves the old file whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/tests/support/log_capture.h"
#include "frontend/files/file_names.h"
#include "platform/tests/hostile_files.h"

namespace {

// The name is a wstring and not a pointer to characters, because one case has a zero in the middle
// and would be cut to "a" by a pointer.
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
        {L"\u4e2d\u6587", true, "any letter: names are stored as UTF-8"},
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
        {std::wstring(1, wchar_t(0xD800)), false, "a lone surrogate has no stored form"},
        {std::wstring(255, L'n'), true, "255 bytes"},
        {std::wstring(256, L'n'), false, "256 bytes"},
        {std::wstring(127, L'\u00e9'), true, "254 bytes of two-byte letters"},
        {std::wstring(128, L'\u00e9'), false, "256 bytes of two-byte letters"},
        {L"...", true, "three dots is a name"},
    };
    for (const NameCase& c : cases) EXPECT_EQ(IsAcceptableFileName(c.name), c.acceptable) << c.why;
}

// Each pair is converted both ways, so a name shown in the list and typed again leads back to the
// same file.
TEST(FileNames, StoredAsUtf8AndOlderEightBitNamesStillShow) {
    // "\xc3\xa9" "a" is written in two pieces because a hexadecimal escape takes every hexadecimal
    // digit that follows, and the letter a is one.
    const struct {
        std::wstring shown;
        std::string stored;
    } cases[] = {
        {L"game", "game"},
        {L"\u00e9a", "\xc3\xa9" "a"},
        {L"Zo\u00eb.svg", "Zo\xc3\xab.svg"},
        {L"\u4e2d.svg", "\xe4\xb8\xad.svg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NarrowFileName(c.shown), c.stored);
        EXPECT_EQ(WidenFileName(c.stored), c.shown);
    }
    // 0xE9 would start a three-byte sequence in UTF-8, but a t follows, so the bytes are not valid
    // UTF-8 and are read one by one as Latin-1. This works in one direction only: narrowing the
    // result gives the UTF-8 bytes, not these.
    EXPECT_EQ(WidenFileName("\xe9t\xe9"), L"\u00e9t\u00e9") << "a Latin-1 name written by an older program";
}

TEST(FileNames, WritabilityLeavesTheFileWhole) {
    qrvtest::TempDir dir;
    const std::filesystem::path file = dir.path() / "game.svg";
    // The temporary stream is closed at the end of the statement, so the 9 bytes are on disk
    // before the size is asked for.
    std::ofstream(file, std::ios::binary) << "old bytes";
    EXPECT_TRUE(IsFileWritable(file.string()));
    EXPECT_EQ(std::filesystem::file_size(file), 9u) << "asking must not empty the old save";
    EXPECT_TRUE(IsFileReadable(file.string()));
    // Asked for writing first and for reading after it: the second answer would be true if the
    // first check had created the file.
    EXPECT_FALSE(IsFileWritable((dir.path() / "missing.svg").string()));
    EXPECT_FALSE(IsFileReadable((dir.path() / "missing.svg").string()));
    for (const qrvtest::HostileKind kind : qrvtest::kHostileKinds) {
        // A sparse file is a regular file that opens without waiting, so the refusals below are
        // not expected of it. The browser turns it down when the player accepts it.
        if (kind == qrvtest::HostileKind::kSparse) continue;
        const std::string odd = (dir.path() / "odd.svg").string();
        ASSERT_TRUE(qrvtest::MakeHostileFile(odd, kind));
        EXPECT_FALSE(IsFileReadable(odd)) << qrvtest::HostileKindName(kind) << " is no saved game, nor waited for";
        EXPECT_FALSE(IsFileWritable(odd)) << qrvtest::HostileKindName(kind);
    }
    EXPECT_FALSE(IsFileWritable(dir.str())) << "a folder is no file";
    EXPECT_FALSE(IsFileReadable(dir.str())) << "a folder is no file to read either";
    // A name found only by its case is the file both the check and the open find.
    EXPECT_TRUE(IsFileReadable((dir.path() / "GAME.SVG").string()));
    EXPECT_TRUE(IsFileWritable((dir.path() / "Game.Svg").string()));
    // Asked once more, as the check under another spelling has since opened this same file for
    // writing.
    EXPECT_EQ(std::filesystem::file_size(file), 9u);
}

}  // namespace
