#pragma once
// One country of the map: its capital, its hexes, size class, alliance, conquest and invasion
// state and its own money (money belongs to countries, not to players). The 165-byte record is
// part of map files, saved games, replays, snapshots and the network start of a game.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/streams/stream.h"
#include "model/grid/xpos.h"

class XHexGrid;

// The object id of a country's capital among unit ids.
inline constexpr int32_t kCountryUidBase = 13000;
constexpr int32_t CountryUid(int32_t id) {
    return kCountryUidBase + 2 * id;
}

inline constexpr int32_t kMaxCountryId = 254;
constexpr bool IsValidCountryId(int32_t id) {
    return id >= 1 && id <= kMaxCountryId;
}

inline constexpr int32_t kSizeSmall = 0;
inline constexpr int32_t kSizeMedium = 1;
inline constexpr int32_t kSizeLarge = 2;
constexpr bool IsValidSizeClass(int32_t size) {
    return size >= kSizeSmall && size <= kSizeLarge;
}

// The six money parameters of a country.
struct XMoneyParameters {
    int32_t resources = 0;
    int32_t totalRevenue = 0;
    int32_t revenueDose = 0;
    int32_t contribution = 0;
    int32_t guerillaMoney = 0;
    int32_t disclosureMoney = 0;
};

// The defaults of a size class (small, medium, large); the large values for any other class.
XMoneyParameters DefaultMoneyParameters(int32_t sizeClass);
// Strength weight of a size class in the balance: 8, 12, 18; 0 for any other class.
int32_t SizeClassWeight(int32_t sizeClass);

// Capital models: a record may hold this placeholder, which stands for its size class's model.
inline constexpr int32_t kCapitalModelBySize = 7;
inline constexpr int32_t kCapitalModelSmall = 148;
inline constexpr int32_t kCapitalModelMedium = 417;
inline constexpr int32_t kCapitalModelLarge = 418;

class XCountry {
public:
    static constexpr int32_t kNameBytes = 20;
    static constexpr size_t kMaxDisplayName = 19;
    static constexpr int32_t kRecordBytes = 165;
    static constexpr int kStrips = 4;
    static constexpr int kSpareHexes = 6;

    explicit XCountry(int32_t id = 0);

    // The record; false as soon as a field cannot be written or read. Read refuses a size class
    // outside 0..2 (one log line) and leaves the country unchanged on any failure. Write first
    // replaces a capital model of 7 by its size class's model, in the country itself.
    bool Write(XStream& stream);
    bool Read(XStream& stream);

    // The ASCII name, up to its terminator or the whole 20-byte field.
    const std::string& GetAsciiName() const { return asciiName_; }
    // The display name: the text of the name's key, or the name itself.
    const std::wstring& GetName() const { return displayName_; }
    // Sets the name field (at most 19 characters and zero fill) and looks up the display name.
    void SetName(std::string_view name);
    // The text key of a name: spaces become '_', dots are dropped.
    static std::string NameKey(std::string_view name);

    int32_t GetUid() const { return CountryUid(id); }
    void ReleaseHexLists();
    bool IsCapitalAt(int32_t x, int32_t y) const { return capital.x == x && capital.y == y; }
    void SetMoneyParameters(const XMoneyParameters& money);
    XMoneyParameters GetMoneyParameters() const;

    bool IsNeutral() const { return allianceSide == 0; }
    bool IsAllyOf(int32_t side) const { return allianceSide == side; }
    bool IsSecretAllyOf(int32_t side) const { return allianceSide == side && !disclosed; }
    bool IsDisclosedAllyOf(int32_t side) const { return disclosed && allianceSide == side; }
    bool IsDisclosedEnemyOf(int32_t side) const { return disclosed && allianceSide != side; }
    bool IsDisclosed() const { return disclosed == 1; }
    bool HasConqueror() const { return conquerorSide != 0; }
    bool IsConqueredBy(int32_t side) const { return conquerorSide == side; }
    bool HasOtherConqueror(int32_t side) const { return conquerorSide != 0 && conquerorSide != side; }
    bool HasInvader() const { return invaderSide != 0; }
    bool IsInvadedBy(int32_t side) const { return invaderSide == side; }
    bool IsInvadedByOther(int32_t side) const { return invaderSide != 0 && invaderSide != side; }
    bool IsUntouched() const { return !disclosed && !invaderSide; }
    bool CanRaiseGuerilla(int32_t side) const {
        return invaderSide != 0 && invaderSide != side && guerillaMoney > 0;
    }
    // For the country panels: 1 conquered by side, 0 conquered by another, 2 disclosed ally of
    // side, 3 disclosed ally of another, 4 secret ally of side, 5 invaded by another, 6 otherwise.
    int32_t GetRelationTo(int32_t side) const;

    // 0 untouched; -1 contested; else the side holding the territory (the capital owner when no
    // living unit stands on it).
    int32_t GetTerritoryControl(const XHexGrid& grid) const;
    // 0 untouched; the capital owner when it also holds the territory; -1 otherwise.
    int32_t GetCountryControl(const XHexGrid& grid) const;
    bool IsControlledBy(int32_t side, const XHexGrid& grid) const;

    // Moves one revenue dose (at most what is left) into the bank.
    void PayRevenue();
    // The contribution goes into the bank once; the side becomes the conqueror.
    void PayContribution(int32_t side);

    // --- Fields (commands change them) ---
    int32_t id = 0;  // not stored: the table's slot gives it
    uint8_t airportClosed = 0;
    XPosList landHexes;   // sorted by row, then column; not stored
    XPosList waterHexes;  // not stored
    XPOS capital{-1, -1};
    std::array<XPOS, kSpareHexes> spareHexes{};  // kept, not used
    int32_t reserved = 0;                        // kept, not used
    std::array<uint8_t, kStrips> stripMarks{};
    std::array<uint8_t, kStrips> stripTaken{};
    int32_t sizeClass = kSizeSmall;
    int32_t resources = 0;
    int32_t totalRevenue = 0;
    int32_t revenueDose = 0;
    int32_t contribution = 0;
    int32_t guerillaMoney = 0;
    int32_t disclosureMoney = 0;
    int32_t capitalModel = kCapitalModelSmall;
    int32_t allianceSide = 0;
    int32_t conquerorSide = 0;
    int32_t disclosed = 0;
    int32_t invaderSide = 0;
    int32_t bank = 0;
    int32_t capitalOwnerSide = 0;
    int32_t recordedControl = 0;  // -1 contested, 0 untouched
    int32_t disabled = 0;

private:
    void ResolveCapitalModel();
    void LookUpDisplayName();

    // The stored field as read, written back byte for byte (it may lack a terminator).
    std::array<char, kNameBytes> nameField_{};
    std::string asciiName_;
    std::wstring displayName_;
};
