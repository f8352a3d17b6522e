// The lobby's tests log in as the front end's current profile, as the program does: the
// game-server client reads the password (gOwnPassword) and the launch mode through the context
// the network services' installation registers. Registered here once for every test of the lobby.
#include <gtest/gtest.h>

#include "lobby/links/front_end_session_context.h"

namespace {

class FrontEndContextEnvironment : public ::testing::Environment {
public:
    void SetUp() override { SetNetSessionContext(&context_); }
    void TearDown() override { SetNetSessionContext(nullptr); }

private:
    XFrontEndSessionContext context_;
};

::testing::Environment* const kFrontEndContextEnvironment =
    ::testing::AddGlobalTestEnvironment(new FrontEndContextEnvironment);

}  // namespace
