// Local profiles on a scratch user folder: switching, creating, listing and deleting profiles,
// the remembered last profile, file-name sanitising, the scrambled password field, and aliases
// chosen to leave the user folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "frontend/profiles/account_store.h"
#include "frontend/profiles/avatar_files.h"
#include "frontend/profiles/profiles.h"
#include "frontend/tests/front_end_test_support.h"
#include "platform/sys/files.h"
#include "ui/win.h"
#include "ui/window_tree.h"

namespace {

namespace fs = std::filesystem;

// The password goes in through SetAccountPassword and stays plain in the record: serializing such
// a record gives readable password bytes, and only the file written from it holds them scrambled.
XAccountRecord MakeRecord(const std::string& alias, const std::string& password, const std::string& email = "") {
    XAccountRecord record;
    SetAccountFieldText(record.alias, alias);
    SetAccountFieldText(record.email, email);
    SetAccountPassword(record, password);
    return record;
}

// Each test runs on its own scratch user folder, with gRefreshProfileVideo replaced by a counter,
// so a test can tell whether a switch asked for the video mode again. The hook captures this
// fixture, so TearDown has to clear it before the fixture goes away.
class ProfilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        gRefreshProfileVideo = [this] { ++refreshes; };
    }
    void TearDown() override { gRefreshProfileVideo = nullptr; }

    // A stored profile as the registration leaves it, without making it current.
    void Store(const std::string& alias, const std::string& password = "secret") {
        fs::create_directories(GetProfileSaveFolder(alias));
        ASSERT_TRUE(WriteAccountRecordFile(AccountRecordPath(alias), MakeRecord(alias, password, alias + "@x.org")));
    }

    fetest::ScratchUserFolder user;
    int refreshes = 0;
};

TEST(ProfileFieldTest, ScramblesByPasswordLength) {
    struct Case {
        const char* password;
        // Equals the password length plus one, because the terminator is scrambled along with the
        // text: "abc" fills bytes 0 to 2, its terminator is byte 3, and padding starts at 4. With
        // 13 characters the terminator takes the last byte, and with 14 there is no room for one.
        size_t randomFrom;  // first byte of padding (14: none)
    };
    const Case cases[] = {{"thirteenchars", 14}, {"fourteenchars!", 14}, {"abc", 4}, {"", 1}};
    for (const Case& c : cases) {
        const std::string password = c.password;
        // One byte longer than the field and zeroed, so that a scramble running past the 14 bytes
        // would change the last element.
        std::array<char, kAccountPasswordSize + 1> field{};
        for (size_t i = 0; i < password.size(); ++i) field[i] = password[i];
        ScrambleProfileField(field.data());
        EXPECT_EQ(field[kAccountPasswordSize], 0) << password << ": the byte behind the field is untouched";
        // Unscrambling works in place, so it is done on a copy; the scrambled bytes are still
        // needed for the terminator comparison below.
        std::array<char, kAccountPasswordSize + 1> plain = field;
        UnscrambleProfileField(plain.data());
        for (size_t i = 0; i < password.size(); ++i) EXPECT_EQ(plain[i], password[i]) << password << " at " << i;
        // A password that fills the field has no terminator inside it. Index 14 would then be the
        // spare byte, which is zero in both arrays and would fail the second check.
        if (password.size() < kAccountPasswordSize) {
            EXPECT_EQ(plain[password.size()], 0) << password << ": the terminator is scrambled and comes back";
            EXPECT_NE(field[password.size()], 0) << password << ": the scrambled terminator is not plain";
        }
        // Once unscrambled, padding lies between 0 and 254. The cast matters where char is signed:
        // a byte of 255 would otherwise compare as -1 and pass.
        for (size_t i = c.randomFrom; i < kAccountPasswordSize; ++i)
            EXPECT_LT(static_cast<uint8_t>(plain[i]), 255) << password << ": padding byte " << i;
    }
}

TEST(ProfileFieldTest, RecordRoundTripsFieldByField) {
    XAccountRecord record = MakeRecord("alias", "fourteenchars!", "a@b.c");
    SetAccountFieldText(record.name, "Name");
    SetAccountFieldText(record.country, "Land");
    record.emailNotify = 1;
    record.head = {1, 2, 3, 4};
    record.tail[127] = 9;
    const auto raw = SerializeAccountRecord(record);
    // These offsets pin the file layout, so reordering or resizing a field breaks stored profiles.
    // The alias follows the four head bytes and takes 32, which puts the name at 4 + 32 = 36 and
    // the email at 68. The country starts at 324 and the password at 356, ending before 370. Byte
    // 775 is tail[127], so the tail begins at 648.
    EXPECT_EQ(raw[4], 'a');
    EXPECT_EQ(raw[36], 'N');
    EXPECT_EQ(raw[68], 'a');
    EXPECT_EQ(raw[324], 'L');
    EXPECT_EQ(raw[356], 'f');
    EXPECT_EQ(raw[370], 0) << "a 14-character password's terminator lies just behind the field";
    EXPECT_EQ(raw[644], 1);
    EXPECT_EQ(raw[775], 9);
    XAccountRecord back;
    ASSERT_TRUE(ParseAccountRecord(raw, &back));
    EXPECT_EQ(AccountPassword(back), "fourteenchars!");
    EXPECT_EQ(AccountFieldText(back.country), "Land");
    EXPECT_EQ(back.emailNotify, 1);
    // A short input is refused whole, however little is missing; an unterminated field reads no
    // further than itself: its size less the terminator, as it is written back.
    for (size_t size : {size_t{0}, size_t{40}, raw.size() - 1}) {
        // Starts as a filled record, so that a refused parse has something to leave alone. The
        // sizes cover no input, a cut just behind the alias, and a single missing byte.
        XAccountRecord cut = back;
        EXPECT_FALSE(ParseAccountRecord(std::span<const uint8_t>(raw.data(), size), &cut)) << size;
        EXPECT_EQ(AccountPassword(cut), "fourteenchars!") << "left as it was: " << size;
    }
    // No field has a terminator here. The alias occupies 32 bytes, of which the last is reserved,
    // so 31 letters come back and none from the name that follows.
    std::vector<uint8_t> unterminated(raw.size(), 'z');
    XAccountRecord full;
    ASSERT_TRUE(ParseAccountRecord(unterminated, &full));
    EXPECT_EQ(AccountFieldText(full.alias), std::string(31, 'z'));
}

TEST_F(ProfilesTest, RecordFileIsOwnerOnlyAndKeepsThePasswordScrambled) {
    Store("ann", "hunter2");
    const std::string path = AccountRecordPath("ann");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions: read
    // and write for the owner, nothing for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const auto bytes = plat::ReadWholeFile(path);
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), kAccountRecordSize);
    // The seven bytes from 356 to 362 are where "hunter2" would stand if it were stored plain.
    // Reading the record back below shows that the scrambling can be undone.
    EXPECT_EQ(std::string(bytes->begin() + 356, bytes->begin() + 363).find("hunter2"), std::string::npos);
    XAccountRecord back;
    ASSERT_TRUE(ReadAccountRecordFile(path, &back));
    EXPECT_EQ(AccountPassword(back), "hunter2");
}

TEST_F(ProfilesTest, SanitizesTheWholeName) {
    // Replacement is byte for byte, so the length never changes: the twelve listed punctuation
    // characters become twelve underscores. The equals sign and the bytes of a UTF-8 letter pass
    // through, and an empty name stays empty.
    const std::pair<std::string, std::string> cases[] = {
        {"a.b:c", "a_b_c"},     {"x=y", "x=y"},         {"", ""},
        {"'*,./:;<>?\\|", "____________"},               {"\xC3\xA9.x/y", "\xC3\xA9_x_y"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(SanitizeFileName(in), out) << in;
}

TEST_F(ProfilesTest, SwitchToDefaultKeepsTheBaseFile) {
    SetSettingString("misc", "last_network_alias", "ann");
    // False means that no record was loaded, not that the switch failed. The base settings file
    // stays in use, and the alias remembered in it is not overwritten with "default".
    EXPECT_FALSE(SwitchProfile("default", false));
    EXPECT_EQ(GetSettingsPath(), user.Base());
    EXPECT_EQ(GetSettingString("misc", "last_network_alias", ""), "ann");
    EXPECT_EQ(gOwnAlias, "");
    EXPECT_EQ(refreshes, 0);
}

TEST_F(ProfilesTest, SwitchReadsTheRecordAndRemembersThePreviousAlias) {
    Store("ann", "pw-ann");
    SetSettingString("misc", "last_network_alias", "Bob");
    XWin* desktop = new XWin();
    XWin* savedDesktop = gDesktop;
    // The switch runs with a desktop in place. The old pointer is restored before Destroy, so
    // gDesktop never refers to a destroyed window, and the check in between is an EXPECT so that
    // the restore is always reached.
    gDesktop = desktop;
    EXPECT_TRUE(SwitchProfile("ann", false));
    gDesktop = savedDesktop;
    desktop->Destroy();
    EXPECT_EQ(gOwnAlias, "ann");
    EXPECT_EQ(gOwnPassword, "pw-ann");
    EXPECT_EQ(gOwnEmail, "ann@x.org");
    EXPECT_EQ(gPreviousAlias, "Bob");
    EXPECT_EQ(gLastProfileAlias, "ann");
    EXPECT_EQ(GetSettingsPath(), GetProfileSaveFolder("ann") + "/settings.ini");
    EXPECT_EQ(refreshes, 1) << "the video mode is applied again behind a loading screen";

    // Already current: nothing changes unless forced.
    SetSettingInt("misc", "marker", 5);
    EXPECT_FALSE(SwitchProfile("ann", false));
    EXPECT_EQ(GetSettingInt("misc", "marker", 0), 5);
    EXPECT_TRUE(SwitchProfile("ann", true));

    // The base file remembers the alias.
    ResetSettingsPath();
    ClearSettingsCache();
    EXPECT_EQ(GetSettingString("misc", "last_network_alias", ""), "ann");
}

TEST_F(ProfilesTest, SwitchWithoutRecordSwitchesSettingsAndAnswersFalse) {
    // The result tells only whether a record was read. The settings path moves to the ghost folder
    // all the same, while the own alias and password stay empty.
    EXPECT_FALSE(SwitchProfile("ghost", false));
    EXPECT_EQ(GetSettingsPath(), GetProfileSaveFolder("ghost") + "/settings.ini");
    EXPECT_EQ(gOwnAlias, "");
    EXPECT_EQ(gOwnPassword, "");
}

TEST_F(ProfilesTest, FindLastProfileTakesTheStoredAliasOrTheFirstListed) {
    EXPECT_EQ(FindLastProfile(), "default");
    Store("ann");
    Store("Bob");
    struct Case {
        const char* stored;
        const char* found;
    };
    // "Carl" has no profile, so the first listed one is taken. The list is in byte order, with
    // capitals before small letters, which puts "Bob" ahead of "ann" although ann was stored
    // first.
    for (const Case& c : {Case{"Carl", "Bob"}, Case{"ann", "ann"}, Case{"Bob", "Bob"}}) {
        ResetSettingsPath();
        SetSettingString("misc", "last_network_alias", c.stored);
        EXPECT_EQ(FindLastProfile(), c.found) << c.stored;
        EXPECT_EQ(gLastProfileAlias, c.found);
    }
    EXPECT_EQ(GetProfileList(), (std::vector<std::string>{"Bob", "ann"}));
    EXPECT_EQ(CountProfiles(), 2);
    // A folder without a record is no profile; a record that is empty is counted but not listed.
    fs::create_directories(GetProfileSaveFolder("nobody"));
    fs::create_directories(GetProfileSaveFolder("empty"));
    // Opening the stream creates the file and closing it leaves it at zero bytes. Counting goes by
    // the file being there, giving ann, Bob and empty, while listing needs a record that can be
    // read.
    std::ofstream(AccountRecordPath("empty")).close();
    EXPECT_EQ(CountProfiles(), 3);
    EXPECT_EQ(GetProfileList().size(), 2u);
}

TEST_F(ProfilesTest, CreateRecreatesTheOnlineFolderAndKeepsTheProfileFolder) {
    ASSERT_TRUE(CreateLocalProfile(MakeRecord("ann", "pw")));
    EXPECT_EQ(gOwnAlias, "ann");
    EXPECT_EQ(gOwnPassword, "pw");
    EXPECT_EQ(gProfileList, (std::vector<std::string>{"ann"}));
    std::ofstream(GetProfileSaveFolder("ann") + "/cache.bin") << "x";
    std::ofstream(GetProfileFolder("ann") + "/kept.txt") << "x";
    // Making the same alias again clears the online folder, where cache.bin lies, but not the
    // profile folder one level above it, and the alias is not listed twice.
    ASSERT_TRUE(CreateLocalProfile(MakeRecord("ann", "pw2")));
    EXPECT_FALSE(fs::exists(GetProfileSaveFolder("ann") + "/cache.bin"));
    EXPECT_TRUE(fs::exists(GetProfileFolder("ann") + "/kept.txt"));
    EXPECT_EQ(gProfileList.size(), 1u);
    EXPECT_FALSE(CreateLocalProfile(MakeRecord("bob", ""))) << "no password";
}

// The global settings may hold passwords; the new profile's copy of them is its owner's only,
// from the new profile and from the last one alike, and the copy is never opened through a link
// planted under its name.
TEST_F(ProfilesTest, CopiedSettingsAreReadableByTheirOwnerOnly) {
    ResetSettingsPath();
    SetSettingString("network", "admin_password", "s3cret");
    SetSettingString("network", "ai_account_password", "b0t");
    const std::string global = FillUserPath(gUserPaths.settingsFile);
    // The source is made readable by everyone, so a copy that merely took over its mode would show
    // 0644 and fail.
    fs::permissions(global, fs::perms(0644), fs::perm_options::replace);  // as an older build left it
    auto modeOf = [](const std::string& path) {
        struct stat st {};
        // lstat looks at the entry itself, so a link under this name would report its own mode and
        // not its target's. The -1 for a missing file can't match 0600.
        return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
    };
    for (const char* alias : {"Carol", "Dave"}) {  // Dave's copy comes from Carol's, the last profile
        ASSERT_TRUE(CreateLocalProfile(MakeRecord(alias, "pw"))) << alias;
        const std::string copy = GetProfileSaveFolder(alias) + "/settings.ini";
        std::ifstream in(copy);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("admin_password=s3cret"), std::string::npos) << alias;
        EXPECT_EQ(modeOf(copy), 0600) << alias;
    }
}

TEST_F(ProfilesTest, HostileAliasesStayUnderTheUserFolder) {
    // Paths are normalised as text, without touching the disk, so each ".." left in a name is
    // resolved and shows up as a wrong parent folder.
    const fs::path root = fs::path(gUserDataDir).lexically_normal();
    const fs::path save = (root / "save").lexically_normal();
    const std::string outside = user.dir / "sentinel.txt";
    std::ofstream(outside) << "keep";
    // Lies directly in the save folder, beside the profile folders, so removing one level too much
    // would take it along.
    std::ofstream(FillUserPath(gUserPaths.saveDir) + "/sentinel.txt") << "keep";
    const std::string aliases[] = {"..", "../x", "a/b", "/x", "a\\b", "\x01\n", "\xC3\xA9\xFF", "../../..",
                                   "./.", "%2E%2E", "'", std::string(40, '/')};
    for (const std::string& alias : aliases) {
        const fs::path folder = fs::path(GetProfileFolder(alias)).lexically_normal();
        EXPECT_EQ(folder.parent_path(), save) << "alias " << alias;
        const fs::path avatar = fs::path(AvatarPath(alias)).lexically_normal();
        EXPECT_EQ(avatar.parent_path(), (root / "avatar").lexically_normal()) << "alias " << alias;
        // The online folder sits inside the profile folder, hence two steps up to reach the save
        // folder.
        const fs::path online = fs::path(GetProfileSaveFolder(SanitizeFileName(alias))).lexically_normal();
        EXPECT_EQ(online.parent_path().parent_path(), save) << "alias " << alias;

        const bool reserved = IsReservedProfileAlias(alias);
        EXPECT_EQ(CreateLocalProfile(MakeRecord(alias, "pw")), !reserved) << "alias " << alias;
        // The results run opposite ways: writing answers 1 for success, deleting answers 0.
        EXPECT_EQ(WriteProfileFile(reinterpret_cast<const uint8_t*>("jpg"), alias, 3), 1);
        EXPECT_EQ(DeleteProfileFile(alias), 0);
        // Set by hand so that deletion is also tried for aliases whose creation was refused.
        // Deleting in each round also keeps the rounds apart: "a/b" and "a\b" both map to the
        // folder a_b, and the second would be refused while the first existed.
        gOwnAlias = alias.substr(0, kMaxAliasLength);
        DeleteCurrentProfile();
        EXPECT_TRUE(fs::exists(outside)) << "alias " << alias;
        EXPECT_TRUE(fs::exists(FillUserPath(gUserPaths.saveDir) + "/sentinel.txt")) << "alias " << alias;
        EXPECT_TRUE(fs::is_directory(FillUserPath(gUserPaths.saveDir)));
    }
}

TEST_F(ProfilesTest, ReservedAliasesAreRefusedBeforeAnythingIsRemoved) {
    std::ofstream(FillUserPath(gUserPaths.saveDir) + "/sentinel.txt") << "keep";
    for (const char* alias : {"", ".", "..", "default"}) {
        EXPECT_FALSE(CreateLocalProfile(MakeRecord(alias, "pw"))) << alias;
        gOwnAlias = alias;
        gOwnPassword = "pw";
        // The stored password is forgotten even for a reserved alias, but nothing on disk is
        // removed. The false return doesn't signal the refusal, as an ordinary deletion returns
        // false too.
        EXPECT_FALSE(DeleteCurrentProfile());
        EXPECT_EQ(gOwnPassword, "");
        EXPECT_TRUE(fs::exists(FillUserPath(gUserPaths.saveDir) + "/sentinel.txt")) << alias;
    }
}

TEST_F(ProfilesTest, AnAliasSharingAnotherProfilesFolderIsRefusedBeforeAnythingIsRemoved) {
    const struct {
        const char* existing;
        const char* added;
    } cases[] = {{"a_b", "a.b"}, {"c.d", "c_d"}, {"e:f", "e;f"}, {"g_", "g?"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(CreateLocalProfile(MakeRecord(c.existing, "pw"))) << c.existing;
        const std::string cache = GetProfileSaveFolder(SanitizeFileName(c.existing)) + "/cache.bin";
        std::ofstream(cache) << "x";
        EXPECT_FALSE(CreateLocalProfile(MakeRecord(c.added, "pw2"))) << c.added;
        EXPECT_TRUE(fs::exists(cache)) << c.existing << ": nothing of it was removed";
        XAccountRecord kept;
        ASSERT_TRUE(GetAccountStore()->ReadPlayerInfoFileOf(&kept, c.existing)) << c.existing;
        EXPECT_EQ(AccountPassword(kept), "pw") << c.existing;
        EXPECT_EQ(gOwnAlias, c.existing) << "the current profile stays";
        // Only a different alias on the same folder is refused. The same alias passes and leaves
        // the folder ready for the next pair.
        ASSERT_TRUE(CreateLocalProfile(MakeRecord(c.existing, "pw3"))) << "the same alias is made again";
    }
}

TEST_F(ProfilesTest, ACutRecordFileIsNoProfile) {
    Store("ann", "pw");
    const std::string path = AccountRecordPath("ann");
    // One byte short is enough: parsing refuses the record whole, so it can neither be read nor
    // listed.
    fs::resize_file(path, kAccountRecordSize - 1);
    XAccountRecord record;
    EXPECT_FALSE(GetAccountStore()->ReadPlayerInfoFileOf(&record, "ann"));
    EXPECT_TRUE(GetProfileList().empty());
}

TEST_F(ProfilesTest, DeleteRemovesTheCurrentProfile) {
    ASSERT_TRUE(CreateLocalProfile(MakeRecord("ann", "pw")));
    EXPECT_FALSE(DeleteCurrentProfile());
    // Deletion takes the whole profile folder, unlike creating again, which clears only the online
    // part.
    EXPECT_FALSE(fs::exists(GetProfileFolder("ann")));
    EXPECT_EQ(gOwnAlias, "");
    EXPECT_EQ(gOwnEmail, "");
}

TEST_F(ProfilesTest, AvatarsAreWrittenCopiedAndRemoved) {
    const uint8_t bytes[] = {1, 2, 3};
    EXPECT_EQ(WriteProfileFile(bytes, "Ann", sizeof bytes), 1);
    EXPECT_EQ(plat::ReadWholeFile(AvatarPath("Ann"))->size(), 3u);
    EXPECT_EQ(CopyFileToProfile("bob", AvatarPath("Ann")), 1);
    EXPECT_EQ(CopyFileToProfile("bob", user.dir / "missing.jpg"), 0);
    EXPECT_EQ(DeleteProfileFile("Ann"), 0);
    // The first call removed the file, so there is nothing left to delete and the result is no
    // longer 0.
    EXPECT_NE(DeleteProfileFile("Ann"), 0);
}

}  // namespace
