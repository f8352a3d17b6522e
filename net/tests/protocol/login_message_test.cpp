/*
 * Checks how a login request becomes credentials and then the login packet, and which requests are
 * refused on the way. The fixture's Login helper runs both steps in order, and the tests compare
 * its bytes with packets spelled out field by field. The alias of the previous login outlives a
 * single login, so it is reset around each test and wherever a case needs it empty. Without a pair
 * in the request, name and password come from the current profile, which the tests change through
 * gOwnAlias and the fake session context.
 */
#include "net/protocol/login_message.h"

#include <gtest/gtest.h>

#include "core/base/user_data/settings.h"
#include "core/base/user_data/user_folders.h"
#include "net/tests/net_test_support.h"
#include "net/tests/protocol/wire_golden.h"

namespace {

using nettest::Wire;

class LoginMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPreviousLoginAlias();
        context.password = "secret";
    }
    void TearDown() override {
        ResetPreviousLoginAlias();
    }
    // The check of the credentials is an EXPECT because gtest's ASSERT macros return without a
    // value and cannot stand in a function that returns bytes.
    std::vector<uint8_t> Login(const XLoginRequest& request, int32_t country) {
        XLoginCredentials credentials;
        std::wstring problem;
        EXPECT_TRUE(ChooseLoginCredentials(request, &credentials, &problem));
        XPacket packet;
        BuildLoginPacket(packet, credentials, country, 0);
        return nettest::WireOf(packet);
    }
    // Makes "Anna" the current profile and puts the former alias back at the end, so a test may
    // change gOwnAlias freely.
    nettest::NetScratch scratch{"Anna"};
    nettest::FakeSessionContext context;
};

TEST_F(LoginMessageTest, ProfileLoginsCarryThePreviousAliasByteForByte) {
    // 0x4F2F2005 = (20271 << 16) + 8197; the first login of the run has an empty previous alias.
    XLoginRequest dialog;
    EXPECT_EQ(Login(dialog, 0),
              Wire(6).Int(0x4F2F2005).Text("Anna").Text("secret").Int(0).Int(0).Text("").End());
    // Switching the profile between two logins shows which alias is carried: the second packet
    // names Bert as the user and Anna, from the login before, at its end.
    gOwnAlias = "Bert";
    context.password = "pw";
    EXPECT_EQ(Login(dialog, 0),
              Wire(6).Int(0x4F2F2005).Text("Bert").Text("pw").Int(0).Int(0).Text("Anna").End());
    EXPECT_EQ(PreviousLoginAlias(), "Bert");
}

TEST_F(LoginMessageTest, WhoSendsThePreviousAlias) {
    struct Case {
        const char* what;
        bool pair, admin, background;
        std::vector<uint8_t> expected;
    };
    // The administrator's password comes from this setting. That request also carries "Carl" and
    // "x", yet the expected packet has "admin" and "417".
    SetSettingString("network", "admin_password", "417");
    const Case cases[] = {
        {"dialog with a pair", true, false, false,
         Wire(5).Int(0x4F2F2005).Text("Carl").Text("x").Int(12).Int(0).End()},
        {"background with a pair", true, false, true,
         Wire(6).Int(0x4F2F2005).Text("Carl").Text("x").Int(12).Int(0).Text("").End()},
        {"administrator", false, true, false,
         Wire(5).Int(0x4F2F2005).Text("admin").Text("417").Int(12).Int(0).End()},
    };
    for (const Case& c : cases) {
        // Keeps the cases independent: the background login expects an empty previous alias,
        // whatever the case before it left behind.
        ResetPreviousLoginAlias();
        XLoginRequest request;
        request.hasPair = c.pair;
        request.user = "Carl";
        request.password = "x";
        request.administrator = c.admin;
        request.background = c.background;
        EXPECT_EQ(Login(request, 12), c.expected) << c.what;
    }
}

TEST_F(LoginMessageTest, RefusedLoginsSendNothing) {
    struct Case {
        const char* what;
        std::string password;
        bool admin;
    };
    const Case cases[] = {
        {"a password of 15 characters", "123456789012345", false},
        {"an administrator without a password setting", "", true},
    };
    for (const Case& c : cases) {
        XLoginRequest request;
        request.hasPair = !c.admin;
        request.user = "Anna";
        request.password = c.password;
        request.administrator = c.admin;
        XLoginCredentials credentials;
        std::wstring problem;
        EXPECT_FALSE(ChooseLoginCredentials(request, &credentials, &problem)) << c.what;
        EXPECT_FALSE(problem.empty()) << c.what;
    }
    // The other side of the length limit: 14 characters pass where the 15 above were refused.
    XLoginRequest fourteen;
    fourteen.hasPair = true;
    fourteen.user = "Anna";
    fourteen.password = "12345678901234";
    XLoginCredentials credentials;
    std::wstring problem;
    EXPECT_TRUE(ChooseLoginCredentials(fourteen, &credentials, &problem));
}

}  // namespace
