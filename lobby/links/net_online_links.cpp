#include "lobby/links/net_online_links.h"

#include "net/connection/transparent_connection.h"

void XNetOnlineLinks::PumpConnection() {
    if (gTransparentConnection) gTransparentConnection->Pump();
}
