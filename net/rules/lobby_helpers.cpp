/*
 * Rules and small lookups for the lobby: default challenge terms, comparing and sorting challenges
 * into groups, version order, victory awards, avatar checksums, scenario names and ordering of
 * dates and points. The challenge tests combine the status bits, the open seats, the id and
 * whether an alias is the user's own. The award functions share one table through AwardIndex, and
 * the avatar record is filled from the file loader.
 */
#include "net/rules/lobby_helpers.h"

#include <cstring>
#include <tuple>
#include <vector>

#include "core/base/crc32.h"
#include "core/base/texts/country_names.h"
#include "core/base/user_data/user_folders.h"
#include "net/files/file_io.h"
#include "net/files/net_folders.h"
#include "net/records/record_bytes.h"
#include "platform/sys/files.h"

// Chooses the order PointLess sorts by. Changing it while a container sorted with PointLess is in
// use would break that container's order.
bool gPointXFirst = true;

namespace {

// Rows must stay in ascending order of wins, because AwardIndex keeps the last row that fits.
constexpr XAwardRow kAwards[kAwardCount] = {
    {25, "victory_25.dds", "small_victory_25.dds", "award_tooltip_01"},
    {50, "victory_50.dds", "small_victory_50.dds", "award_tooltip_02"},
    {100, "victory_100.dds", "small_victory_100.dds", "award_tooltip_03"},
    {200, "victory_250.dds", "small_victory_250.dds", "award_tooltip_04"},
    {500, "victory_500.dds", "small_victory_500.dds", "award_tooltip_05"},
    {1000, "victory_1000.dds", "small_victory_1000.dds", "award_tooltip_06"},
};
constexpr int32_t kDefaultIngameLimitSeconds = 900;
constexpr int32_t kDefaultRevenueRounds = 10;
constexpr int32_t kDefaultAlliesDensity = 1;
constexpr uint32_t kDefaultUnitSet = 32;
// Bits of a challenge's status. The not-sent bit is one of the closed bits, so a challenge
// carrying it is neither open nor personal.
constexpr int32_t kChangeClosedBits = 4 | 8;
constexpr int32_t kChangeNotSent = 8;

bool OwnAgreed(const XChallengeRecord& r) {
    return r.IsAgreedByOwnSide();
}

}  // namespace

void InitChallengeRecord(XChallengeRecord& r, int32_t versionCode) {
    // The reset comes first, so nothing of an earlier challenge survives in fields not set below.
    r = XChallengeRecord{};
    r.clientVersion = versionCode;
    SetFieldText(r.scenario, DefaultScenarioName());
    r.alliesDensity = kDefaultAlliesDensity;
    r.revenueRounds = kDefaultRevenueRounds;
    r.ingameLimit = kDefaultIngameLimitSeconds;
    // Seven days, written as a duration in a date's shape: year 2000, month 0 and the days in the
    // day field.
    r.turnLimit.Set(2000, 0, 7, 0, 0, 0);
    r.kindFlags = (r.kindFlags & ~kChallengeUnitSetMask) | kDefaultUnitSet;
}

// Compares what would be played, not which challenge it is: id and message text are ignored. Of
// the side option just the lowest bit counts, so 1 and 3 match, and of the kind flags just the
// chess clock and the unit set.
bool SameChallengeTerms(const XChallengeRecord& a, const XChallengeRecord& b) {
    return a.Alias1() == b.Alias1() && a.Alias2() == b.Alias2() && (a.sideOption & 1) == (b.sideOption & 1) &&
           a.Scenario() == b.Scenario() && a.ingameLimit == b.ingameLimit && a.revenueRounds == b.revenueRounds &&
           a.alliesDensity == b.alliesDensity &&
           (a.kindFlags & kChallengeChessClock) == (b.kindFlags & kChallengeChessClock) &&
           (a.kindFlags & kChallengeUnitSetMask) == (b.kindFlags & kChallengeUnitSetMask);
}

// Unlike SameChallengeTerms this needs the same id, message text and complete kind flags, but does
// not look at limits, revenue rounds or allies density.
bool IdenticalChallenge(const XChallengeRecord& a, const XChallengeRecord& b) {
    return a.id == b.id && a.kindFlags == b.kindFlags && a.Alias1() == b.Alias1() && a.Alias2() == b.Alias2() &&
           a.Scenario() == b.Scenario() && FieldText(a.text) == FieldText(b.text);
}

bool IsVisibleToOwn(const XChallengeRecord& r) {
    return !OwnAgreed(r);
}

// A seat value of 1 marks an open seat. One is enough here, while IsPersonalForOwn needs none, so
// a challenge never passes both tests.
bool IsOpenPublicForOwn(const XChallengeRecord& r) {
    return !(r.status & kChangeClosedBits) && (r.openSeat1 == 1 || r.openSeat2 == 1) && IsVisibleToOwn(r);
}

bool IsPersonalForOwn(const XChallengeRecord& r) {
    return !(r.status & kChangeClosedBits) && r.openSeat1 != 1 && r.openSeat2 != 1 && IsVisibleToOwn(r);
}

// Instant challenges have id 0. Status 0, 8 or 12 passes, 4 alone does not. IsOwnOpenInstant
// applies the same test to challenges with the user on either side.
bool IsOthersOpenInstant(const XChallengeRecord& r) {
    return !IsOwnAlias(r.Alias1()) && !IsOwnAlias(r.Alias2()) && r.id == 0 &&
           (r.status == 0 || (r.status & kChangeNotSent));
}

bool IsOwnOpenInstant(const XChallengeRecord& r) {
    return (IsOwnAlias(r.Alias1()) || IsOwnAlias(r.Alias2())) && r.id == 0 &&
           (r.status == 0 || (r.status & kChangeNotSent));
}

// Status 4 is pending; 12 is not, because the not-sent bit is set too.
bool HasPendingChange(const XChallengeRecord& r) {
    return r.status != 0 && !(r.status & kChangeNotSent);
}

// Alias 2 is also the answer when neither side is the user.
std::string GameOwnSideAlias(const XNetGameRecord& game) {
    return IsOwnAlias(game.Alias1()) ? game.Alias1() : game.Alias2();
}

void SplitVersion(int32_t code, int32_t& edition, int32_t& build) {
    // Unsigned, so that the shift below brings in zeros for a negative code. Code 0x00050002
    // splits into edition 2 and build 5.
    const uint32_t u = static_cast<uint32_t>(code);
    edition = static_cast<int32_t>(u & 0xffff);
    build = static_cast<int32_t>(u >> 16);
}

// The edition decides first although it sits in the low half: 0x00090001 is less than 0x00010002,
// which a plain integer comparison would reverse.
bool VersionLess(int32_t a, int32_t b) {
    int32_t ea, ba, eb, bb;
    SplitVersion(a, ea, ba);
    SplitVersion(b, eb, bb);
    return std::tie(ea, ba) < std::tie(eb, bb);
}

// The highest award reached: 120 wins give index 2, the row for 100. Below 25 wins the result is
// -1, which the texture and tooltip functions turn into null.
int32_t AwardIndex(int32_t wins) {
    int32_t index = -1;
    for (int32_t i = 0; i < kAwardCount; ++i) {
        if (kAwards[i].wins <= wins) index = i;
    }
    return index;
}

int32_t AwardThreshold(int32_t index) {
    return index >= 0 && index < kAwardCount ? kAwards[index].wins : 0;
}

const char* AwardTexture(int32_t wins) {
    const int32_t i = AwardIndex(wins);
    return i < 0 ? nullptr : kAwards[i].texture;
}

const char* AwardTooltip(int32_t wins) {
    const int32_t i = AwardIndex(wins);
    return i < 0 ? nullptr : kAwards[i].tooltip;
}

const char* SmallAwardTexture(int32_t wins, int32_t& width, int32_t& height) {
    const int32_t i = AwardIndex(wins);
    // Without an award width and height keep the caller's values, so test the result before using
    // them.
    if (i < 0) return nullptr;
    if (wins >= 100) {
        width = 14;
        height = 24;
    } else {
        width = 20;
        height = 20;
    }
    return kAwards[i].smallTexture;
}

int32_t AwardGalleryIndex(bool all) {
    return all ? 5 : 1;
}

bool LoadAvatarFile(const std::string& alias, int32_t& size, int32_t& byteSum, uint32_t& crc) {
    // Cleared before the first check, so each failure leaves zeros behind.
    size = byteSum = 0;
    crc = 0;
    // The alias becomes part of a file name, so it is checked before the path is built.
    if (!IsPathSafeAlias(alias)) return false;
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(FillUserPath(gUserPaths.avatarDir) + AvatarFileName(alias), bytes)) return false;
    // An empty file counts as loaded, with size, sum and checksum all 0.
    if (bytes.empty()) return true;
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return false;
    size = static_cast<int32_t>(bytes.size());
    // Summed unsigned, where overflow wraps. Bytes 1, 2 and 255 give a sum of 258 and a size of 3.
    uint32_t sum = 0;
    for (uint8_t b : bytes) sum += b;
    byteSum = static_cast<int32_t>(sum);
    crc = Crc32(bytes.data(), bytes.size());
    return true;
}

// The alias is stored even when loading fails. The field may cut a long one, but the file is
// looked up by the full alias.
bool FillAvatarRecord(const std::string& alias, AVATAR_INFO* record) {
    if (!record) return false;
    SetFieldText(record->alias, alias);
    return LoadAvatarFile(alias, record->size, record->byteSum, record->crc);
}

const char* DefaultScenarioName(bool demo) {
    return demo ? "v6 demo" : "ridavezu";
}

std::string NetScenarioPath(const std::string& name) {
    return "./scenarios/net/" + name + ".scl";
}

// With a space in the name, the first character of each word; otherwise the first three
// characters. "ridavezu" becomes "RID" and "v6 demo" becomes "VD". Repeated spaces add nothing,
// and an empty name stays empty.
std::string ScenarioInitials(const std::string& name) {
    std::string out;
    if (name.find(' ') != std::string::npos) {
        bool wordStart = true;
        for (char c : name) {
            if (c == ' ') {
                wordStart = true;
            } else if (wordStart) {
                out += c;
                wordStart = false;
            }
        }
    } else {
        out = name.substr(0, 3);
    }
    for (char& c : out) {
        // Just the letters a to z are raised, whatever the locale; other bytes stay as they are.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

bool IsMapDataAvailable(const std::string& scenario) {
    // Cut at the first dot, or the whole name without one: "v6.scl" passes the test below, "v6
    // demo" does not.
    const std::string base = scenario.substr(0, scenario.find('.'));
    if (base != "v6") return false;
    return plat::FileExists(MapDataPath());
}

const char* MapDataPath() {
    return "./data/v6.lm";
}

const std::map<std::wstring, std::wstring>& CountryTable() {
    return gCountryNames.nameByCode;
}

// Compares from year down to second; equal dates give false, as sorting requires.
bool DateLess(const XDateTime& a, const XDateTime& b) {
    return std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second) <
           std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second);
}

bool PointLess(const XPointXY& a, const XPointXY& b) {
    return gPointXFirst ? std::tie(a.x, a.y) < std::tie(b.x, b.y) : std::tie(a.y, a.x) < std::tie(b.y, b.x);
}
