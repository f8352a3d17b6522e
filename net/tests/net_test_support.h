#pragma once
// Test support of the network services: a scratch user folder with a current profile, a fixed
// clock, a plain scrambler for the account file, fake answers of the chat and the action queue,
// and golden records placed byte by byte at the layout's offsets.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/base/user_data/settings.h"
#include "core/base/user_data/user_folders.h"
#include "core/tests/support/log_capture.h"
#include "net/files/account_file.h"
#include "net/files/net_clock.h"
#include "net/files/net_folders.h"
#include "net/links/net_session_context.h"
#include "net/store/net_data_store.h"
#include "net/store/net_store_hooks.h"

namespace nettest {

// A record's bytes written by hand at the offsets of its layout.
class Golden {
public:
    explicit Golden(size_t size) : bytes_(size, 0) {}
    Golden& I32(size_t at, int64_t value) {
        const uint32_t v = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i) bytes_.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
        return *this;
    }
    Golden& F32(size_t at, float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        return I32(at, bits);
    }
    Golden& Text(size_t at, const std::string& text) {
        for (size_t i = 0; i < text.size(); ++i) bytes_.at(at + i) = static_cast<uint8_t>(text[i]);
        return *this;
    }
    Golden& Byte(size_t at, uint8_t value) {
        bytes_.at(at) = value;
        return *this;
    }
    // A date: year, month 0-11, day 0-30, hour, minute, second.
    Golden& Date(size_t at, int y, int mo, int d, int h, int mi, int s) {
        return I32(at, y).I32(at + 4, mo).I32(at + 8, d).I32(at + 12, h).I32(at + 16, mi).I32(at + 20, s);
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

inline XDateTime Date(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    XDateTime t;
    t.Set(y, mo, d, h, mi, s);
    return t;
}

// The scrambling is the front end's; the tests use a plain XOR so that the file differs from memory.
inline void TestScramble(char* field) {
    for (int i = 0; i < 14; ++i) field[i] = static_cast<char>(field[i] ^ (0x5A + i));
}

inline int64_t gTestNow = 1700000000;
inline int64_t TestClock() {
    return gTestNow;
}

// Answers of the chat and the action queue that a test sets.
class FakeHooks : public XNetStoreHooks {
public:
    bool chat = false;
    std::map<std::string, int32_t> presence;
    bool syncRunning = false;
    bool session = false;
    std::map<std::string, int32_t> scenarios;  // absent: available

    bool HasChat() override { return chat; }
    int32_t GetPlayerPresence(const std::string& alias, int32_t) override {
        auto it = presence.find(alias);
        return it == presence.end() ? kPresenceUnknown : it->second;
    }
    bool IsGameSyncRunning() override { return syncRunning; }
    bool HasBackgroundConnection() override { return session; }
    int32_t GetScenarioStatus(const std::string& scenario) override {
        auto it = scenarios.find(scenario);
        return it == scenarios.end() ? kScenarioStatusPlayable : it->second;
    }
};

// The current profile's password, the launch mode and the clan-war mode as a test sets them; scenario titles from a
// table, any other scenario by its name. Registered while it lives, in place of the one before.
class FakeSessionContext : public XNetSessionContext {
public:
    FakeSessionContext() : before_(&GetNetSessionContext()) { SetNetSessionContext(this); }
    ~FakeSessionContext() override { SetNetSessionContext(before_); }
    FakeSessionContext(const FakeSessionContext&) = delete;
    FakeSessionContext& operator=(const FakeSessionContext&) = delete;

    std::string password;
    int32_t launchMode = kNetLaunchNormal;
    bool clanWar = false;
    std::map<std::string, std::wstring> titles;

    std::string OwnPassword() override { return password; }
    int32_t LaunchMode() override { return launchMode; }
    bool IsClanWarMode() override { return clanWar; }
    std::wstring ScenarioTitle(const std::string& scenario) override {
        auto it = titles.find(scenario);
        return it == titles.end() ? XNullNetSessionContext().ScenarioTitle(scenario) : it->second;
    }

private:
    XNetSessionContext* before_;
};

// A user data folder in a scratch folder with the profile "Tester" current; the data store is
// released before and after. dataHome, when given, is another scratch's data folder (DataHome()),
// which a child process takes over.
class NetScratch {
public:
    explicit NetScratch(const std::string& alias = "Tester", const std::string& dataHome = {}) {
        if (const char* old = std::getenv("XDG_DATA_HOME")) savedXdg_ = old;
        savedDir_ = gUserDataDir;
        savedPaths_ = gUserPaths;
        savedSettings_ = GetSettingsPath();
        savedAlias_ = gOwnAlias;
        ::setenv("XDG_DATA_HOME", dataHome.empty() ? DataHome().c_str() : dataHome.c_str(), 1);
        SetupUserFolders();
        SetSettingsPath(FillUserPath(gUserPaths.settingsFile));
        ClearSettingsCache();
        gOwnAlias = alias;
        gTestNow = 1700000000;
        SetNetClock(TestClock);
        SetProfileFieldScrambler({TestScramble, TestScramble});
        SetNetStoreHooks(&hooks);
        ReleaseNetDataStore();
        gMaxPlayerRating = 1500.0;
    }
    ~NetScratch() {
        ReleaseNetDataStore();
        SetNetStoreHooks(nullptr);
        SetProfileFieldScrambler({});
        SetNetClock(nullptr);
        gOwnAlias = savedAlias_;
        SetSettingsPath(savedSettings_);
        ClearSettingsCache();
        gUserDataDir = savedDir_;
        gUserPaths = savedPaths_;
        if (savedXdg_) ::setenv("XDG_DATA_HOME", savedXdg_->c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
    }
    NetScratch(const NetScratch&) = delete;
    NetScratch& operator=(const NetScratch&) = delete;

    std::string DataHome() const { return dir.str() + "/xdg"; }
    std::string ProfileFile(const char* name) const { return NetProfileFile(name); }
    std::string GameFile(int32_t id, const char* name) const { return NetGameFile(id, name); }

    qrvtest::TempDir dir;
    FakeHooks hooks;

private:
    std::optional<std::string> savedXdg_;
    std::string savedDir_;
    XUserPaths savedPaths_;
    std::string savedSettings_;
    std::string savedAlias_;
};

inline std::vector<uint8_t> FileBytes(const std::string& path) {
    std::vector<uint8_t> out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return out;
}

inline bool WriteRaw(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, f) == 1;
    return std::fclose(f) == 0 && ok;
}

}  // namespace nettest
