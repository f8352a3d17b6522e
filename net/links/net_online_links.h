#pragma once
// The front end's links to the online services as far as this library serves them: the root
// window's tick pumps the background connection. The lobby, when it comes, derives from this and
// adds its own answers.
#include "frontend/root/online_links.h"

class XNetOnlineLinks : public XOnlineLinks {
public:
    void PumpConnection() override;
};
