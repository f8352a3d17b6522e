#pragma once
// The login, the one message of a session without a request id, and the choice of whose
// credentials it carries.
#include <cstdint>
#include <string>

#include "core/base/streams/packet.h"

// Who logs in, and whether the previous alias goes with the login.
struct XLoginCredentials {
    std::string user;
    std::string password;
    bool sendPreviousAlias = false;
    // The profile's alias when the credentials were chosen: it becomes the next previous alias.
    std::string ownAlias;
};

// How a session was built: with an explicit pair, for the administrator, or for the profile.
struct XLoginRequest {
    bool hasPair = false;
    std::string user;
    std::string password;
    bool administrator = false;
    // Background sessions send the previous alias with every login but the administrator's;
    // connection dialogs only with the profile's own credentials.
    bool background = false;
};

// The administrator's password lives in [network] "admin_password"; there is no built-in one.
std::string AdministratorPassword();

// The pair of the login by precedence: the explicit pair, the administrator, the current
// profile; called on the UI thread, which owns the profile's texts. False, with a line for the user in
// *problem, when the administrator's password is not set or a text is longer than the login allows (nothing
// is to be sent then).
bool ChooseLoginCredentials(const XLoginRequest& request, XLoginCredentials* out, std::wstring* problem);

// The items of the login in their order: version code, user, password, country code, launch mode
// and, when asked, the previous alias, which is then replaced by the current profile's alias.
void BuildLoginPacket(XPacket& packet, const XLoginCredentials& credentials, int32_t countryCode,
                      int32_t launchMode);

// The process-wide previous alias (empty at start).
std::string PreviousLoginAlias();
void ResetPreviousLoginAlias();

// The program's launch mode (0 without a front end).
int32_t CurrentLaunchMode();
