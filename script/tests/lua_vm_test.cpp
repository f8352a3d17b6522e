/*
 * Starts a Lua host, checks that start() reports 1 and runs one small chunk.
 */
#include "script/lua_vm.h"

#include <gtest/gtest.h>

#include "lua.hpp"
#include "script/tests/script_test_support.h"

namespace {

TEST(LuaVMTest, StartsAndRunsAChunk) {
    LogCapture log;
    enLuaVM host(false);
    ASSERT_EQ(host.start(), 1);
    host.doString("x = 1 + 2");
    EXPECT_TRUE(host.hasFunction("x"));
}

}  // namespace
