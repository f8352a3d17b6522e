#pragma once
// Local profiles: one player identity on this computer, an alias with its own folder under the
// user data folder, its account record and its own settings file. Making a profile current
// points the settings store at the profile's "settings.ini", loads its account record and sets
// the current-player texts the online services, the lobby and the chat read. The alias
// "default" stands for no profile: the base settings file stays in effect.
//
// Every path made from an alias goes through EncodeAliasFileName, so that any alias ("..",
// "a/b", control bytes) names one folder directly under the profiles folder; the functions that
// remove folders refuse the aliases that name no profile ("", ".", "..", "default").
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frontend/profiles/account_record.h"

// The pseudo-alias of no profile.
constexpr const char* kDefaultProfileAlias = "default";
// Longest alias kept (the texts are 32-byte fields of the account record).
constexpr size_t kMaxAliasLength = 31;

// Current-player texts (gOwnAlias is core's).
extern std::string gOwnPassword;
extern std::string gOwnEmail;
// The last used profile, "default" for none; empty until first asked for.
extern std::string gLastProfileAlias;
// misc "last_network_alias" just before the last switch to a real profile.
extern std::string gPreviousAlias;
// The profiles on disk, refilled by EnumerateProfiles, in byte order of their aliases.
extern std::vector<std::string> gProfileList;

// The online folder of the alias: "/save/<encoded>/net", or "/save/<encoded>/cw" while the root
// window runs in clan-war mode.
std::string GetProfileSaveFolder(const std::string& alias);
// The profile folder of the alias: "/save/<encoded>".
std::string GetProfileFolder(const std::string& alias);
// The name with each of ' * , . / : ; < > ? \ | replaced by '_', over the whole text.
std::string SanitizeFileName(const std::string& name);
// True for the aliases that name no profile folder of their own: "", ".", ".." and "default".
bool IsReservedProfileAlias(const std::string& alias);

void SetCurrentAlias(const std::string& alias);
// The record's alias, e-mail and password become the current-player texts. Always true.
bool SetCurrentProfile(const XAccountRecord& record);
// Makes the profile current; true when its account record was read. With force false and the
// alias already current: false, nothing changes.
bool SwitchProfile(const std::string& alias, bool force);
// Creates (or recreates, dropping its online caches) the profile of the record's alias and makes
// it current; true when the account record was stored.
bool CreateLocalProfile(const XAccountRecord& record);
// Removes the current profile's folder with everything in it and empties the current-player
// texts; refuses reserved aliases before removing anything. Always false.
bool DeleteCurrentProfile();
void EnumerateProfiles();
const std::vector<std::string>& GetProfileList();
int32_t CountProfiles();
std::string FindLastProfile();
std::string GetLastProfileAlias();

// A switch to a real profile re-applies the video mode from its settings (network
// "RefreshSettings", default 1) when the desktop exists: this does it, behind a loading screen.
// Tests replace it.
extern std::function<void()> gRefreshProfileVideo;
void RefreshProfileVideo();
