/*
 * Plugs file-level service objects into the libraries that call them and unplugs them at shutdown.
 * The objects are static, so the registered pointers stay valid until uninstalling clears them.
 * Uninstalling stops the server session first, then releases the action queue and after it the
 * data store.
 */
#include "lobby/links/net_install.h"

#include "frontend/profiles/account_record.h"
#include "frontend/profiles/account_store.h"
#include "ingame/network/net_play.h"
#include "lobby/links/front_end_session_context.h"
#include "lobby/links/net_online_links.h"
#include "lobby/links/net_store_services.h"
#include "lobby/links/online_net_play.h"
#include "model/links/net_game_link.h"
#include "net/actions/action_queue.h"
#include "net/connection/game_server.h"
#include "net/files/account_file.h"
#include "net/links/net_game_link_impl.h"
#include "net/links/net_session_context.h"
#include "net/store/net_data_store.h"
#include "net/store/net_store_hooks.h"

namespace {

XStoreNetGameLink gStoreNetGameLink;
XNetAccountStore gNetAccountStore;
XChatlessStoreHooks gServiceStoreHooks;
XNetOnlineLinks gNetOnlineLinks;
XFrontEndSessionContext gFrontEndSessionContext;

}  // namespace

void InstallNetServices() {
    SetProfileFieldScrambler({ScrambleProfileField, UnscrambleProfileField});
    SetNetSessionContext(&gFrontEndSessionContext);
    SetNetStoreHooks(&gServiceStoreHooks);
    SetNetGameLink(&gStoreNetGameLink);
    SetAccountStore(&gNetAccountStore);
    SetOnlineLinks(&gNetOnlineLinks);
    SetNetPlay(&OnlineNetPlay());
}

void UninstallNetServices() {
    // The session's worker is joined before anything it reports to goes away.
    GetGameServer()->Shutdown();
    ReleaseActionQueue();
    SetNetPlay(nullptr);
    SetOnlineLinks(nullptr);
    // Released while the store hooks and the session context are still registered, so the store's
    // destruction, which writes its id lists, runs with both in place.
    ReleaseNetDataStore();
    SetAccountStore(nullptr);
    SetNetGameLink(nullptr);
    SetNetStoreHooks(nullptr);
    SetNetSessionContext(nullptr);
}
