#pragma once
// What the game-server client reads of the program's current state when it logs in and sends:
// the current profile's password, how the program was launched and the title a scenario shows to
// the player (whether it runs the clan-war rooms is the folders' question, IsNetClanWarMode). The
// front end owns that state and lives above this library; the program registers its answers at
// start-up. Without them the client speaks for nobody (XNullNetSessionContext). UI thread only.
#include <cstdint>
#include <string>

// The launch modes sent with the login.
inline constexpr int32_t kNetLaunchNormal = 0;
inline constexpr int32_t kNetLaunchNetwork = 1;
inline constexpr int32_t kNetLaunchClanWar = 2;

class XNetSessionContext {
public:
    virtual ~XNetSessionContext() = default;
    // The password of the current profile; empty when no profile is current.
    virtual std::string OwnPassword() = 0;
    // One of the launch modes above.
    virtual int32_t LaunchMode() = 0;
    // The scenario script's title when the scenario is found, else the name as it is.
    virtual std::wstring ScenarioTitle(const std::string& scenario) = 0;
};

// No front end registered (tools, and the client's own tests before they register theirs): no
// profile, a normal launch, no scenario scripts to read a title from.
class XNullNetSessionContext final : public XNetSessionContext {
public:
    std::string OwnPassword() override { return {}; }
    int32_t LaunchMode() override { return kNetLaunchNormal; }
    std::wstring ScenarioTitle(const std::string& scenario) override;
};

// Null goes back to the null context.
void SetNetSessionContext(XNetSessionContext* context);
XNetSessionContext& GetNetSessionContext();
