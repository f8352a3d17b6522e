#pragma once
// The front end's links to the online services as far as the network services serve them: the
// root window's tick pumps the background connection. Everything else answers as offline here;
// the lobby window's links derive from this and give every lobby and panel answer their own.
#include "frontend/root/online_links.h"

class XNetOnlineLinks : public XOfflineLinks {
public:
    void PumpConnection() override;
};
