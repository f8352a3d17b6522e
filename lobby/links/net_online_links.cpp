/*
 * Each tick runs a due reconnect, then pumps the background connection, skipping whichever is
 * absent.
 */
#include "lobby/links/net_online_links.h"

#include "net/connection/game_server.h"
#include "net/connection/transparent_connection.h"

void XNetOnlineLinks::PumpConnection() {
    if (XGameServer* server = PeekGameServer()) server->RunPendingReconnect();
    if (gTransparentConnection) gTransparentConnection->Pump();
}
