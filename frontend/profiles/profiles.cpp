/*
 * Keeps track of which local profile is in use, and creates, lists, switches and deletes profiles.
 * A profile counts as one when its folder name decodes to a usable alias and an account record
 * exists for it. SwitchProfile is the centre: it moves the settings path to the profile's own
 * file, loads the account record into the gOwn globals and may refresh the video mode. The common
 * settings file remembers the last alias, so the path must be reset before that alias is read or
 * written. CreateLocalProfile prepares the folders and settings and ends in a forced switch.
 */
#include "frontend/profiles/profiles.h"

#include <algorithm>

#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "core/base/user_data/user_folders.h"
#include "core/engine/engine.h"
#include "frontend/profiles/account_store.h"
#include "frontend/root/online_links.h"
#include "frontend/root/root_window.h"
#include "platform/sys/files.h"
#include "platform/sys/ini.h"
#include "ui/looks/progress_bar.h"
#include "ui/looks/wait_cursor.h"
#include "ui/window_tree.h"

std::string gOwnPassword;
std::string gOwnEmail;
std::string gLastProfileAlias;
// The remembered alias as it was before the latest switch to a profile other than the default one.
std::string gPreviousAlias;
std::vector<std::string> gProfileList;
// When set, SwitchProfile calls this in place of RefreshProfileVideo.
std::function<void()> gRefreshProfileVideo;

namespace {

std::string CutAlias(const std::string& alias) {
    return alias.size() > kMaxAliasLength ? alias.substr(0, kMaxAliasLength) : alias;
}

// An alias as one log line shows it: control bytes would start lines of their own.
std::string PrintableAlias(const std::string& alias) {
    std::string shown = alias;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return shown;
}

// Reads through the current settings path, so callers reset that path first. Without a stored
// value the default alias comes back.
std::string ReadLastNetworkAlias() {
    char buffer[kMaxAliasLength + 1] = {};
    GetSettingString("misc", "last_network_alias", kDefaultProfileAlias, buffer, sizeof buffer);
    return buffer;
}

// The aliases of the profile folders, each passed to keep.
std::vector<std::string> ProfileFolderAliases() {
    std::vector<std::string> aliases;
    for (const plat::DirEntry& entry : plat::ListDirectory(FillUserPath(gUserPaths.saveDir))) {
        if (!entry.isDirectory || entry.name == "." || entry.name == "..") continue;
        const std::string alias = DecodeAliasFileName(entry.name);
        if (alias.empty() || alias == kDefaultProfileAlias || alias.size() > kMaxAliasLength) continue;
        // A folder without an account record is not a profile.
        if (!plat::FileExists(AccountRecordPath(alias))) continue;
        aliases.push_back(alias);
    }
    // The file system's order differs between machines: byte order makes the first profile the
    // same everywhere.
    std::sort(aliases.begin(), aliases.end());
    // unique drops equal neighbours only, so it relies on the sort above.
    aliases.erase(std::unique(aliases.begin(), aliases.end()), aliases.end());
    return aliases;
}

}  // namespace

std::string GetProfileFolder(const std::string& alias) {
    return FillUserPath(gUserPaths.profileDir, EncodeAliasFileName(alias));
}

std::string GetProfileSaveFolder(const std::string& alias) {
    // Without a game object the ordinary network folder is taken.
    const bool clanWar = gGame && gGame->IsClanWarMode();
    return FillUserPath(clanWar ? gUserPaths.cw.dir : gUserPaths.net.dir, EncodeAliasFileName(alias));
}

std::string SanitizeFileName(const std::string& name) {
    // Each listed character becomes one underscore, so the length stays the same but different
    // names can end up equal: "a.b" and "a:b" both give "a_b". CreateLocalProfile checks for that.
    static const std::string kReplaced = "'*,./:;<>?\\|";
    std::string out = name;
    for (char& c : out)
        if (kReplaced.find(c) != std::string::npos) c = '_';
    return out;
}

// CreateLocalProfile refuses these names, and DeleteCurrentProfile removes no folder for them.
bool IsReservedProfileAlias(const std::string& alias) {
    return alias.empty() || alias == "." || alias == ".." || alias == kDefaultProfileAlias;
}

void SetCurrentAlias(const std::string& alias) {
    gOwnAlias = CutAlias(alias);
    LogNotice("PLAYER LOGGED AS %s", PrintableAlias(gOwnAlias).c_str());
}

bool SetCurrentProfile(const XAccountRecord& record) {
    gOwnAlias = AccountFieldText(record.alias);
    gOwnEmail = AccountFieldText(record.email);
    gOwnPassword = AccountPassword(record);
    return true;
}

bool SwitchProfile(const std::string& aliasIn, bool force) {
    // Cut before the comparison, because SetCurrentAlias stores the cut form; an overlong alias
    // would otherwise look like a change each time.
    const std::string alias = CutAlias(aliasIn);
    if (!force && alias == gOwnAlias) return false;
    GetAccountStore()->ReleaseNetDataStore();
    // Back to the common file, where last_network_alias is kept; the profile's own path is set
    // only after that value is read and replaced.
    ResetSettingsPath();
    const bool real = alias != kDefaultProfileAlias;
    if (real) {
        // Must be read before the next line overwrites it.
        gPreviousAlias = ReadLastNetworkAlias();
        SetSettingString("misc", "last_network_alias", alias.c_str());
        SetSettingsPath(GetProfileSaveFolder(SanitizeFileName(alias)) + "/settings.ini");
        gLastProfileAlias = alias;
    }
    // Follows the change of path, so that values cached from the former file do not answer later
    // reads.
    ClearSettingsCache();
    // The interval is in seconds: 30 becomes 30000 ms.
    GetOnlineLinks()->SetAutoRefreshMs(GetOnlineLinks()->GetAutoRefreshInterval() * 1000);
    // Sets gOwnAlias first, since the record is then read by that name.
    SetCurrentAlias(alias);

    XAccountRecord record;
    const bool read = GetAccountStore()->ReadPlayerInfoFileOf(&record, gOwnAlias);
    SetCurrentProfile(record);

    // RefreshSettings counts as on when it is absent; the default profile and a run without a
    // desktop window skip the refresh.
    if (real && GetSettingInt("network", "RefreshSettings", 1) != 0 && gDesktop) {
        if (gRefreshProfileVideo) gRefreshProfileVideo();
        else RefreshProfileVideo();
    }
    return read;
}

void RefreshProfileVideo() {
    if (!gEngine) return;
    // Makes a wait cursor only when none is up, and destroys only that one at the end.
    XWaitCursor* cursor = gWaitCursor ? nullptr : new XWaitCursor();
    ShowProgressBar(kProgressGameLoading, nullptr);
    SetProgress(100);
    gEngine->loadSettings();
    // A copy by value: the mode is set from the settings as just loaded, whatever drawing the
    // frame does to the engine's own.
    const enEngineSettings copy = gEngine->settings;
    gEngine->renderFrame();
    gEngine->setVideoMode(copy);
    HideProgressBar();
    if (cursor) cursor->Destroy();
}

bool CreateLocalProfile(const XAccountRecord& record) {
    const std::string alias = AccountFieldText(record.alias);
    if (AccountPassword(record).empty() || alias.empty()) return false;
    if (IsReservedProfileAlias(alias)) {
        LogWarning("a profile cannot be named \"%s\"", PrintableAlias(alias).c_str());
        return false;
    }
    const std::string sanitized = SanitizeFileName(alias);
    // Two aliases can share a folder name ("a.b" and "a_b"): making this one would wipe the other
    // profile's online folder, so it is refused before anything is touched.
    for (const std::string& other : ProfileFolderAliases()) {
        XAccountRecord existing;
        // The alias itself is no clash, so an existing profile can be created anew under its own
        // name.
        if (other == alias || SanitizeFileName(other) != sanitized) continue;
        if (!GetAccountStore()->ReadPlayerInfoFileOf(&existing, other)) continue;
        LogWarning("a profile cannot be named \"%s\": its folder is the one of \"%s\"", PrintableAlias(alias).c_str(),
                   PrintableAlias(other).c_str());
        return false;
    }
    plat::MakePrivateDirectory(GetProfileFolder(sanitized));
    const std::string online = GetProfileSaveFolder(sanitized);
    // The online folder is emptied, even when the profile existed, so nothing of an earlier one is
    // left in it.
    RemoveDirectoryTree(online);
    plat::MakePrivateDirectory(online);

    // Settings come from the last used profile, or from the common file if there is none. The
    // alias itself is ruled out as a source because its online folder was just removed.
    const bool fromLast = !gLastProfileAlias.empty() && gLastProfileAlias != alias &&
                          gLastProfileAlias != kDefaultProfileAlias;
    const std::string source = fromLast ? GetProfileSaveFolder(gLastProfileAlias) + "/settings.ini"
                                        : FillUserPath(gUserPaths.settingsFile);
    const std::string copy = online + "/settings.ini";
    // The settings may hold passwords (the administrator's, the computer player's account): the
    // copy is made readable by its owner only from the moment it exists. A source that cannot be
    // read leaves the profile without a settings file, which reads its defaults.
    if (auto bytes = plat::ReadRegularFile(source, plat::kMaxIniFileBytes)) {
        if (!plat::WriteFileAtomically(copy, bytes->data(), bytes->size(), plat::kPrivateFileMode))
            LogWarning("the settings of profile \"%s\" could not be written", PrintableAlias(alias).c_str());
    }

    SetCurrentProfile(record);
    const bool ok = GetAccountStore()->SetAccountRecord(record);
    // Forced, because SetCurrentProfile above has already made this alias the current one and an
    // unforced switch would return at once.
    if (ok) SwitchProfile(alias, true);
    if (std::find(gProfileList.begin(), gProfileList.end(), alias) == gProfileList.end())
        gProfileList.push_back(alias);
    return ok;
}

bool DeleteCurrentProfile() {
    if (IsReservedProfileAlias(gOwnAlias)) {
        LogWarning("no profile to delete");
    } else {
        // Runs before the clearing below, as the folder is found through gOwnAlias.
        RemoveDirectoryTree(GetProfileFolder(gOwnAlias));
    }
    gOwnAlias.clear();
    gOwnPassword.clear();
    gOwnEmail.clear();
    return false;
}

void EnumerateProfiles() {
    gProfileList.clear();
    for (const std::string& alias : ProfileFolderAliases()) {
        XAccountRecord record;
        // Stricter than CountProfiles: the record must also be readable, so the count can be
        // larger than this list.
        if (GetAccountStore()->ReadPlayerInfoFileOf(&record, alias)) gProfileList.push_back(alias);
    }
}

const std::vector<std::string>& GetProfileList() {
    // Scans the folders on each call and returns the shared list itself, whose elements the next
    // scan replaces.
    EnumerateProfiles();
    return gProfileList;
}

int32_t CountProfiles() {
    return static_cast<int32_t>(ProfileFolderAliases().size());
}

std::string FindLastProfile() {
    EnumerateProfiles();
    gLastProfileAlias = kDefaultProfileAlias;
    if (gProfileList.empty()) return gLastProfileAlias;
    // The remembered alias is in the common file. The path stays reset after the return.
    ResetSettingsPath();
    gLastProfileAlias = ReadLastNetworkAlias();
    // The remembered alias wins if its profile still exists. With "Zed" remembered but only "Anna"
    // and "Bob" listed, "Anna" is taken.
    for (const std::string& alias : gProfileList)
        if (alias == gLastProfileAlias) return alias;
    gLastProfileAlias = gProfileList.front();
    return gLastProfileAlias;
}

std::string GetLastProfileAlias() {
    // Scans only while no last alias is known.
    return gLastProfileAlias.empty() ? FindLastProfile() : gLastProfileAlias;
}
