#pragma once
// The front end's links to the online services as far as this library serves them: the root
// window's tick pumps the background connection. Without the lobby everything else answers as
// offline; the lobby derives from this and gives every lobby and panel answer its own.
#include "frontend/root/online_links.h"

class XNetOnlineLinks : public XOfflineLinks {
public:
    void PumpConnection() override;
};
