/*
 * Installs the net services and checks that the session context then in place answers from live
 * front-end state, not from values kept since installation. The password is read both directly and
 * through the login's choice of credentials, and the launch mode both directly and through the net
 * code's own query. Uninstalling must take this context away again.
 */
#include "lobby/links/front_end_session_context.h"

#include <gtest/gtest.h>

#include "frontend/profiles/profiles.h"
#include "frontend/root/root_window.h"
#include "lobby/links/net_install.h"
#include "net/actions/start_text.h"
#include "net/files/net_folders.h"
#include "net/protocol/login_message.h"
#include "net/tests/net_test_support.h"

namespace {

// The installed context answers from the front end's state as it stands at each question; without
// a root window the program counts as launched normally, not in clan-war mode.
TEST(FrontEndSessionContext, AnswersFromTheFrontEndAsItStands) {
    // The normal-launch checks below rest on there being no root window, so a leftover one stops
    // the test here.
    ASSERT_EQ(gGame, nullptr);
    nettest::NetScratch scratch{"Anna"};
    XNetSessionContext* const before = &GetNetSessionContext();
    InstallNetServices();
    XNetSessionContext& context = GetNetSessionContext();
    EXPECT_NE(dynamic_cast<XFrontEndSessionContext*>(&context), nullptr) << "the product's own context";
    gOwnPassword = "first";
    EXPECT_EQ(context.OwnPassword(), "first");
    gOwnPassword = "changed";
    XLoginCredentials credentials;
    std::wstring problem;
    ASSERT_TRUE(ChooseLoginCredentials(XLoginRequest{}, &credentials, &problem));
    EXPECT_EQ(credentials.password, "changed") << "the login reads the profile's password through it";
    gOwnPassword.clear();
    EXPECT_EQ(context.LaunchMode(), kNetLaunchNormal) << "no root window: a normal launch";
    EXPECT_EQ(CurrentLaunchMode(), kNetLaunchNormal);
    EXPECT_FALSE(context.IsClanWarMode());
    EXPECT_FALSE(IsNetClanWarMode()) << "the online folders are the normal ones";
    EXPECT_EQ(NetScenarioTitle("no_such_scenario"), L"no_such_scenario") << "not found: the name as it is";
    UninstallNetServices();
    EXPECT_EQ(dynamic_cast<XFrontEndSessionContext*>(&GetNetSessionContext()), nullptr);
    // The context is global, so the one found at the start is put back for later tests.
    SetNetSessionContext(before);
}

}  // namespace
