/*
 * Gives a clan-war test its own place on disk and short ways to fill it. A test constructs the
 * scratch first, builds records with the free functions, and passes them to WriteRecords, which
 * serializes them into a file of the profile. Level text goes to the work folder instead, under a
 * name relative to the current directory. That directory belongs to the whole process, so
 * scratches that overlap have to be destroyed in reverse order of construction.
 */
#pragma once
// Support of the clan-war tests: a scratch profile in clan-war mode whose working directory is
// its own (the level file is read from there), and records filled by their setters.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "net/clan_war/clan_war_files.h"
#include "net/clan_war/clan_war_store.h"
#include "net/tests/net_test_support.h"

namespace cwtest {

class ClanWarScratch : public nettest::NetScratch {
public:
    // The old directory is captured in the initializer, before the body moves away from it. The
    // work folder has to be created before the switch, because current_path throws on a missing
    // directory.
    ClanWarScratch() : old_(std::filesystem::current_path()) {
        context.clanWar = true;
        EnsureNetProfileFolder();
        std::filesystem::create_directories(Work());
        std::filesystem::current_path(Work());
    }
    // The store is released while the scratch is still in place. This body runs before the
    // destructors of the members and the base, so the process has left the work folder by then.
    ~ClanWarScratch() {
        ReleaseClanWarStore();
        std::filesystem::current_path(old_);
    }
    nettest::FakeSessionContext context;

    std::filesystem::path Work() const { return std::filesystem::path(dir.str()) / "work"; }
    // Binary mode keeps "\r\n" as written on every platform. Opening truncates, so a second call
    // replaces the earlier table.
    void WriteLevels(const std::string& text) const {
        std::ofstream out(Work() / "levels.txt", std::ios::binary);
        out << text;
    }
    // Levels 0 to 60: raise money 100 x level, int3 0, clan money 50 x level.
    void WriteStandardLevels() const {
        std::string text;
        // Level 3 becomes "3, 1.5, 7, 300, 0, 150, 9" and a line end.
        for (int level = 0; level <= 60; ++level)
            text += std::to_string(level) + ", 1.5, 7, " + std::to_string(100 * level) + ", 0, " +
                    std::to_string(50 * level) + ", 9\r\n";
        WriteLevels(text);
    }
    template <class R>
    void WriteRecords(const char* name, const std::vector<R>& records) const {
        nettest::WriteRaw(ProfileFile(name), SerializeClanWarRecords<R>(records));
    }

private:
    std::filesystem::path old_;
};

inline XClanWarPlayerRecord Player(int32_t id, const std::string& name, int32_t clanId = 0, int32_t status = 0,
                                   int32_t money = 0, int32_t level = 0) {
    XClanWarPlayerRecord r;
    r.SetId(id);
    r.SetName(name);
    r.SetClanId(clanId);
    r.SetClanStatus(status);
    r.SetMoney(money);
    r.SetLevel(level);
    return r;
}

inline XClanRecord Clan(int32_t id, const std::string& name, int32_t money = 0, int32_t mode = 0) {
    XClanRecord r;
    r.SetId(id);
    r.SetName(name);
    r.SetMoney(money);
    r.SetMode(mode);
    return r;
}

inline XClanWarPlanetRecord Planet(int32_t id, const std::string& name, int32_t clusterId, int32_t capacity = 5) {
    XClanWarPlanetRecord r;
    r.SetId(id);
    r.SetName(name);
    r.SetClusterId(clusterId);
    r.SetQueueCapacity(capacity);
    return r;
}

inline XClanWarClusterRecord Cluster(int32_t id, const std::string& name, int32_t requiredLevel) {
    XClanWarClusterRecord r;
    r.SetId(id);
    r.SetName(name);
    r.SetRequiredLevel(requiredLevel);
    return r;
}

inline XClanWarQueueRecord Queue(int32_t planetId, int32_t playerId, int32_t position) {
    XClanWarQueueRecord r;
    r.SetPlanetId(planetId);
    r.SetPlayerId(playerId);
    r.SetPosition(position);
    return r;
}

inline XClanWarMessageRecord Message(int32_t id, int32_t playerId, int32_t clanId, int32_t kind, int32_t closed = 0) {
    XClanWarMessageRecord r;
    r.SetId(id);
    r.SetPlayerId(playerId);
    r.SetClanId(clanId);
    r.SetKind(kind);
    r.SetClosedFlag(closed);
    return r;
}

}  // namespace cwtest
