#pragma once
// The network services' view of the program's current state, answered from the front end: the
// current profile's password, the root window's launch mode and clan-war mode, and scenario
// titles read from the scenario scripts. Registered with the network services.
#include "net/links/net_session_context.h"

class XFrontEndSessionContext final : public XNetSessionContext {
public:
    std::string OwnPassword() override;
    int32_t LaunchMode() override;
    bool IsClanWarMode() override;
    std::wstring ScenarioTitle(const std::string& scenario) override;
};
