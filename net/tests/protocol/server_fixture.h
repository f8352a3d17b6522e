#pragma once
// The test game server started in-process on a free loopback port, with the settings of the
// scratch profile (made before it) pointing at it, and a generous way to wait for something to
// happen.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "core/base/user_data/settings.h"
#include "tools/test_servers/test_game_server.h"

namespace nettest {

// Polls the condition until it holds or a generous limit (for a loaded machine) has passed.
inline bool WaitFor(const std::function<bool()>& condition, int limitMs = 20000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::yield();
    }
    return true;
}

class ServerFixture {
public:
    ServerFixture() {
        started = server.Start(0);
        // The address goes into a scratch profile's settings, never into a file of the working
        // folder (the default path): the scratch profile is made first.
        if (!std::filesystem::path(GetSettingsPath()).is_absolute()) {
            ADD_FAILURE() << "the settings point at " << GetSettingsPath() << ": make the scratch profile first";
            return;
        }
        SetSettingString("network", "battlenet", "127.0.0.1");
        SetSettingInt("network", "battlenet_port", server.Port());
    }
    XTestGameServer server;
    bool started = false;
};

}  // namespace nettest
