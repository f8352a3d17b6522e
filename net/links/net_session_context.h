#pragma once
// What the network services read of the program's current state: the current profile's password
// for the logins, how the program was launched, whether it runs the clan-war rooms (their own
// folders and no server session), and the title a scenario shows to the player. The front end
// owns that state and lives above this library; the program registers its answers at start-up.
// Without them the services speak for nobody (XNullNetSessionContext).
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
    virtual bool IsClanWarMode() = 0;
    // The scenario script's title when the scenario is found, else the name as it is.
    virtual std::wstring ScenarioTitle(const std::string& scenario) = 0;
};

// No front end registered (tools, and the client's own tests before they register theirs): no
// profile, a normal launch, no scenario scripts to read a title from.
class XNullNetSessionContext final : public XNetSessionContext {
public:
    std::string OwnPassword() override { return {}; }
    int32_t LaunchMode() override { return kNetLaunchNormal; }
    bool IsClanWarMode() override { return false; }
    std::wstring ScenarioTitle(const std::string& scenario) override;
};

// Null goes back to the null context.
void SetNetSessionContext(XNetSessionContext* context);
XNetSessionContext& GetNetSessionContext();
