// The test servers' account file: "name:password" lines in a file only its owner may read.
#include "tools/test_servers/account_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "core/tests/support/log_capture.h"

namespace {

// Each row writes a file with its own mode. Accepted files are compared by their accounts, refused
// ones by a part of the reason.
TEST(TestServerAccountFileTest, ReadsOwnerOnlyFilesOfNamePasswordLines) {
    qrvtest::TempDir dir;
    struct Case {
        const char* what;
        const char* text;
        unsigned mode;
        bool read;
        XAccountList accounts;
        const char* error;  // a part of the reason
    };
    // The name ends at the first colon, so "Anna:a:b" gives the password "a:b". The last line
    // needs no line break, and "Bert:" is an account with an empty password.
    const Case cases[] = {
        {"two accounts", "Anna:secret\nBert:pw\n", 0600, true, {{"Anna", "secret"}, {"Bert", "pw"}}, ""},
        {"comments, blank lines, CRLF and a colon in the password", "# walk\n\nAnna:a:b\r\nBert:", 0600, true,
         {{"Anna", "a:b"}, {"Bert", ""}}, ""},
        {"empty", "", 0600, true, {}, ""},
        {"readable by the group", "Anna:secret\n", 0640, false, {}, "mode 640"},
        {"readable by everyone", "Anna:secret\n", 0644, false, {}, "make it 0600"},
        {"a line without a colon", "Anna:secret\nBert\n", 0600, false, {}, "line 2"},
        {"a line without a name", ":pw\n", 0600, false, {}, "line 1"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = dir / ("accounts" + std::to_string(n++));
        // The temporary stream is closed at the end of this statement, so the text is on file
        // before it is read.
        std::ofstream(path) << c.text;
        // Set explicitly, because the mode of a newly created file depends on the umask.
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        // Filled beforehand, so the reader must replace the list; the empty file has to leave
        // none.
        XAccountList accounts{{"left", "over"}};
        std::string error;
        EXPECT_EQ(ReadAccountFile(path, &accounts, &error), c.read) << c.what;
        if (c.read) {
            EXPECT_EQ(accounts, c.accounts) << c.what;
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        }
    }
    XAccountList accounts;
    std::string error;
    EXPECT_FALSE(ReadAccountFile(dir / "missing", &accounts, &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    const std::string fifo = dir / "fifo";
    // Mode 0600 passes the permission check, which leaves the file's type as the reason.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(ReadAccountFile(fifo, &accounts, &error));  // refused at once, never waits for a writer
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

}  // namespace
