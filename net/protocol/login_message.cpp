/*
 * Chooses whose credentials a session logs in with, then writes them into the login packet. The
 * choice takes a copy of the profile's alias along, so the build step, which runs on a session's
 * own thread, does not have to read gOwnAlias. The alias of the last such login is process-wide
 * state behind a mutex.
 */
#include "net/protocol/login_message.h"

#include <mutex>

#include "core/base/user_data/settings.h"
#include "core/base/user_data/user_folders.h"
#include "net/links/net_session_context.h"
#include "net/protocol/server_protocol.h"
#include "net/records/challenge_record.h"

namespace {

// Both session owners log in from their own threads.
std::mutex gPreviousAliasLock;
std::string gPreviousLoginAlias;

}  // namespace

std::string AdministratorPassword() {
    return GetSettingString("network", "admin_password", "");
}

bool ChooseLoginCredentials(const XLoginRequest& request, XLoginCredentials* out, std::wstring* problem) {
    // Filled here and moved to *out only at the end, so a refusal leaves *out as it was.
    XLoginCredentials chosen;
    chosen.ownAlias = gOwnAlias;
    if (request.hasPair) {
        chosen.user = request.user;
        chosen.password = request.password;
        chosen.sendPreviousAlias = request.background;
    } else if (request.administrator) {
        chosen.user = "admin";
        chosen.password = AdministratorPassword();
        if (chosen.password.empty()) {
            *problem = L"No administrator password is set (network \"admin_password\").";
            return false;
        }
    } else {
        chosen.user = gOwnAlias;
        chosen.password = GetNetSessionContext().OwnPassword();
        chosen.sendPreviousAlias = true;
    }
    // The limits count bytes, and a text of exactly the limit still passes.
    if (chosen.user.size() > kMaxLoginUserLength || chosen.password.size() > kMaxLoginPasswordLength) {
        *problem = L"The user name or the password is too long to log in.";
        return false;
    }
    *out = std::move(chosen);
    return true;
}

void BuildLoginPacket(XPacket& packet, const XLoginCredentials& credentials, int32_t countryCode,
                      int32_t launchMode) {
    packet.PushInt(ClientVersionCode());
    packet.PushText(credentials.user.c_str());
    packet.PushText(credentials.password.c_str());
    packet.PushInt(countryCode);
    packet.PushInt(launchMode);
    if (credentials.sendPreviousAlias) {
        // Reading and replacing happen under one lock, so two logins at once cannot both take the
        // same old value. The push must come first: after a login as "Ann", one as "Bob" sends
        // "Ann" and leaves "Bob" for the next.
        std::lock_guard<std::mutex> hold(gPreviousAliasLock);
        packet.PushText(gPreviousLoginAlias.c_str());
        gPreviousLoginAlias = credentials.ownAlias;
    }
}

// Returned by value: the copy is made while the lock is held.
std::string PreviousLoginAlias() {
    std::lock_guard<std::mutex> hold(gPreviousAliasLock);
    return gPreviousLoginAlias;
}

void ResetPreviousLoginAlias() {
    std::lock_guard<std::mutex> hold(gPreviousAliasLock);
    gPreviousLoginAlias.clear();
}

int32_t CurrentLaunchMode() {
    return GetNetSessionContext().LaunchMode();
}
