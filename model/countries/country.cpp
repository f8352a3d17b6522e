/*
 * Converts a country to its fixed-size record and back, tells who controls it, and moves its
 * money. Write and Read share the offsets below, so the layout has to change for both together.
 * Read tests the size class and the capital before it stores anything. GetCountryControl and
 * IsControlledBy build on GetTerritoryControl, which checks the land hexes against the grid. Both
 * payment methods add to the bank through SaturatingAdd.
 */
#include "model/countries/country.h"

#include <cstdint>
#include <cstring>

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "model/grid/hex_grid.h"
#include "model/serial_io.h"

namespace {

// Offsets inside the record.
constexpr int kOffReserved = 20;
// The capital and six spare hexes take 8 bytes each: 24 + 7 * 8 = 80, where the size class starts.
constexpr int kOffHexes = 24;
constexpr int kOffSize = 80;
constexpr int kOffMoney = 84;
constexpr int kOffAlliance = 108;
constexpr int kOffDisclosed = 112;
constexpr int kOffInvader = 116;
constexpr int kOffConqueror = 120;
constexpr int kOffCapitalOwner = 124;
constexpr int kOffBank = 128;
constexpr int kOffAirport = 132;
// The single airport byte before it leaves this and the later integers unaligned, so they are
// written through byte pointers.
constexpr int kOffModel = 133;
constexpr int kOffModel2 = 137;
constexpr int kOffControl = 141;
constexpr int kOffStrips = 145;
constexpr int kOffDisabled = 161;
// The last field has to end exactly at the record size: 161 + 4 = 165.
static_assert(kOffDisabled + 4 == XCountry::kRecordBytes);

// Money read from files may be anything: sums stay in range instead of wrapping.
int32_t SaturatingAdd(int32_t a, int64_t b) {
    // The sum is formed in 64 bits, where it cannot wrap for these amounts, and then clamped:
    // 2147483000 + 1000 gives 2147483647.
    const int64_t sum = a + b;
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum);
}

}  // namespace

// The values stand in the order of the struct's members. In each class totalRevenue is ten doses:
// 20 by 2, 30 by 3, 40 by 4.
XMoneyParameters DefaultMoneyParameters(int32_t sizeClass) {
    switch (sizeClass) {
        case kSizeSmall:
            return {15, 20, 2, 8, 4, 8};
        case kSizeMedium:
            return {25, 30, 3, 12, 6, 12};
        default:
            return {40, 40, 4, 18, 8, 18};
    }
}

int32_t SizeClassWeight(int32_t sizeClass) {
    switch (sizeClass) {
        case kSizeSmall:
            return 8;
        case kSizeMedium:
            return 12;
        case kSizeLarge:
            return 18;
        default:
            return 0;
    }
}

XCountry::XCountry(int32_t countryId) : id(countryId) {
    SetMoneyParameters(DefaultMoneyParameters(kSizeLarge));
}

void XCountry::SetMoneyParameters(const XMoneyParameters& money) {
    resources = money.resources;
    totalRevenue = money.totalRevenue;
    revenueDose = money.revenueDose;
    contribution = money.contribution;
    guerillaMoney = money.guerillaMoney;
    disclosureMoney = money.disclosureMoney;
}

XMoneyParameters XCountry::GetMoneyParameters() const {
    return {resources, totalRevenue, revenueDose, contribution, guerillaMoney, disclosureMoney};
}

std::string XCountry::NameKey(std::string_view name) {
    std::string key;
    key.reserve(name.size());
    for (char c : name) {
        // With dots dropped and spaces replaced, "St. Lucia" becomes "St_Lucia".
        if (c == '.') continue;
        key.push_back(c == ' ' ? '_' : c);
    }
    return key;
}

void XCountry::LookUpDisplayName() {
    const std::wstring& text = GetText(NameKey(asciiName_));
    // An empty text counts as no entry for the key, and the ASCII name is shown instead.
    displayName_ = text.empty() ? NarrowToWString(asciiName_) : text;
    if (displayName_.size() > kMaxDisplayName) displayName_.resize(kMaxDisplayName);
}

void XCountry::SetName(std::string_view name) {
    const size_t end = name.find('\0');
    if (end != std::string_view::npos) name = name.substr(0, end);
    // One byte is held back, so a name set here has a terminator in the field.
    name = name.substr(0, kNameBytes - 1);
    // Clears what a longer earlier name left behind, since Write copies the whole field.
    nameField_.fill(0);
    std::memcpy(nameField_.data(), name.data(), name.size());
    asciiName_.assign(name);
    LookUpDisplayName();
}

void XCountry::ReleaseHexLists() {
    // The swap hands the old storage to a temporary that dies at the end of the statement.
    XPosList().swap(landHexes);
    XPosList().swap(waterHexes);
}

// Replaces only the placeholder; a concrete model stays, and so does the placeholder when the size
// class is unknown.
void XCountry::ResolveCapitalModel() {
    if (capitalModel != kCapitalModelBySize) return;
    switch (sizeClass) {
        case kSizeSmall:
            capitalModel = kCapitalModelSmall;
            break;
        case kSizeMedium:
            capitalModel = kCapitalModelMedium;
            break;
        case kSizeLarge:
            capitalModel = kCapitalModelLarge;
            break;
        default:
            break;
    }
}

bool XCountry::Write(XStream& stream) {
    ResolveCapitalModel();
    // The record is built in a zeroed buffer and goes out in a single write.
    uint8_t b[kRecordBytes] = {};
    std::memcpy(b, nameField_.data(), kNameBytes);
    serial::PutI32(b + kOffReserved, reserved);
    serial::PutI32(b + kOffHexes, capital.x);
    serial::PutI32(b + kOffHexes + 4, capital.y);
    for (int i = 0; i < kSpareHexes; ++i) {
        // Spare hex 0 lies at 32 and 36, right after the capital, and hex 5 at 72 and 76.
        serial::PutI32(b + kOffHexes + 8 + 8 * i, spareHexes[static_cast<size_t>(i)].x);
        serial::PutI32(b + kOffHexes + 12 + 8 * i, spareHexes[static_cast<size_t>(i)].y);
    }
    serial::PutI32(b + kOffSize, sizeClass);
    // This order must match the offsets at which Read picks up the six amounts.
    const int32_t money[6] = {resources,    totalRevenue,  revenueDose,
                              contribution, guerillaMoney, disclosureMoney};
    for (int i = 0; i < 6; ++i) serial::PutI32(b + kOffMoney + 4 * i, money[i]);
    serial::PutI32(b + kOffAlliance, allianceSide);
    serial::PutI32(b + kOffDisclosed, disclosed);
    serial::PutI32(b + kOffInvader, invaderSide);
    serial::PutI32(b + kOffConqueror, conquerorSide);
    serial::PutI32(b + kOffCapitalOwner, capitalOwnerSide);
    serial::PutI32(b + kOffBank, bank);
    b[kOffAirport] = airportClosed;
    serial::PutI32(b + kOffModel, capitalModel);
    // Both copies get the same value, and Read takes this second one.
    serial::PutI32(b + kOffModel2, capitalModel);
    serial::PutI32(b + kOffControl, recordedControl);
    for (int i = 0; i < kStrips; ++i) {
        uint8_t* strip = b + kOffStrips + 4 * i;
        strip[0] = stripMarks[static_cast<size_t>(i)];
        strip[1] = strip[2] = strip[3] = stripTaken[static_cast<size_t>(i)];
    }
    serial::PutI32(b + kOffDisabled, disabled);
    return stream.Write(b, kRecordBytes) != 0;
}

bool XCountry::Read(XStream& stream) {
    uint8_t b[kRecordBytes];
    if (!stream.Read(b, kRecordBytes)) return false;
    // Both checked values are parsed into locals first, so a refusal returns before any member has
    // changed.
    const int32_t size = serial::GetI32(b + kOffSize);
    if (!IsValidSizeClass(size)) {
        LogError("XCountry::Read: size class %d outside 0..2, record refused", size);
        return false;
    }
    const XPOS capitalRead{serial::GetI32(b + kOffHexes), serial::GetI32(b + kOffHexes + 4)};
    if (!serial::IsSanePos(capitalRead)) {
        LogError("XCountry::Read: capital (%d, %d) refused", capitalRead.x, capitalRead.y);
        return false;
    }

    std::memcpy(nameField_.data(), b, kNameBytes);
    // The field need not hold a terminator: the name ends at the first zero or the field's end.
    const void* zero = std::memchr(nameField_.data(), 0, kNameBytes);
    const size_t length = zero ? static_cast<size_t>(static_cast<const char*>(zero) - nameField_.data())
                               : static_cast<size_t>(kNameBytes);
    asciiName_.assign(nameField_.data(), length);
    LookUpDisplayName();

    reserved = serial::GetI32(b + kOffReserved);
    capital = XPOS{serial::GetI32(b + kOffHexes), serial::GetI32(b + kOffHexes + 4)};
    for (int i = 0; i < kSpareHexes; ++i) {
        // The spare hexes are not range-checked, unlike the capital.
        spareHexes[static_cast<size_t>(i)] =
            XPOS{serial::GetI32(b + kOffHexes + 8 + 8 * i), serial::GetI32(b + kOffHexes + 12 + 8 * i)};
    }
    sizeClass = size;
    resources = serial::GetI32(b + kOffMoney);
    totalRevenue = serial::GetI32(b + kOffMoney + 4);
    revenueDose = serial::GetI32(b + kOffMoney + 8);
    contribution = serial::GetI32(b + kOffMoney + 12);
    guerillaMoney = serial::GetI32(b + kOffMoney + 16);
    disclosureMoney = serial::GetI32(b + kOffMoney + 20);
    allianceSide = serial::GetI32(b + kOffAlliance);
    disclosed = serial::GetI32(b + kOffDisclosed);
    invaderSide = serial::GetI32(b + kOffInvader);
    conquerorSide = serial::GetI32(b + kOffConqueror);
    capitalOwnerSide = serial::GetI32(b + kOffCapitalOwner);
    bank = serial::GetI32(b + kOffBank);
    airportClosed = b[kOffAirport];
    capitalModel = serial::GetI32(b + kOffModel2);  // the second copy counts
    recordedControl = serial::GetI32(b + kOffControl);
    // Needs sizeClass and capitalModel, so it has to follow both assignments.
    ResolveCapitalModel();
    for (int i = 0; i < kStrips; ++i) {
        const uint8_t* strip = b + kOffStrips + 4 * i;
        stripMarks[static_cast<size_t>(i)] = strip[0];
        stripTaken[static_cast<size_t>(i)] = strip[3];  // the last of the three copies counts
    }
    disabled = serial::GetI32(b + kOffDisabled);
    return true;
}

// The order of the tests is the rule: conquest outranks alliance, and alliance outranks invasion.
// A disclosed ally of side 1 that side 2 has conquered gives side 1 the answer 0, not 2. The side
// must not be 0, as that equals "no conqueror" and would return 1.
int32_t XCountry::GetRelationTo(int32_t side) const {
    if (IsConqueredBy(side)) return 1;
    if (HasConqueror()) return 0;
    if (IsDisclosedAllyOf(side)) return 2;
    if (IsDisclosed()) return 3;
    if (IsSecretAllyOf(side)) return 4;
    if (IsInvadedByOther(side)) return 5;
    return 6;
}

// Scans for living units and stops at the first one of a second side. Units of side 1 alone give
// 1, and one unit of side 2 among them makes it -1.
int32_t XCountry::GetTerritoryControl(const XHexGrid& grid) const {
    if (IsUntouched()) return 0;
    int32_t counted = 0;
    for (const XPOS& p : landHexes) {
        if (!grid.IsValidPos(p)) continue;
        const XHexUnit* unit = grid.GetUnitAtPos(p);
        // Empty hexes and units without hit points hold no ground.
        if (!unit || unit->HexUnitHitPoints() <= 0) continue;
        if (counted != 0 && counted != unit->HexUnitSide()) return -1;
        counted = unit->HexUnitSide();
    }
    const int32_t result = counted != 0 ? counted : capitalOwnerSide;
    // An invader does not hold the land while guerilla money is left: with invader 2 alone on the
    // land, 6 left gives -1 and 0 left gives 2.
    if (result == invaderSide && guerillaMoney != 0) return -1;
    return result;
}

int32_t XCountry::GetCountryControl(const XHexGrid& grid) const {
    if (IsUntouched()) return 0;
    const int32_t territory = GetTerritoryControl(grid);
    if (territory == -1) return -1;
    // Land and capital must be in the same hands: territory 2 with capital owner 1 gives -1.
    return territory == capitalOwnerSide ? capitalOwnerSide : -1;
}

bool XCountry::IsControlledBy(int32_t side, const XHexGrid& grid) const {
    const int32_t territory = GetTerritoryControl(grid);
    // Ruling out -1 and 0 keeps a caller that passes one of these as its side from getting true.
    return territory != -1 && territory != 0 && territory == side && side == capitalOwnerSide;
}

void XCountry::PayRevenue() {
    if (totalRevenue == 0) return;
    // The last dose shrinks to what is left: with 2 remaining and a dose of 3, the bank gains 2,
    // the total drops to 0, and the next call returns at once. The smaller dose stays in the
    // field.
    if (totalRevenue < revenueDose) revenueDose = totalRevenue;
    // Widened before the minus sign, because negating the lowest 32-bit value would overflow.
    totalRevenue = SaturatingAdd(totalRevenue, -static_cast<int64_t>(revenueDose));
    bank = SaturatingAdd(bank, revenueDose);
    LogDebug("$$$ Revenue %d for %s (%d now in bank, %d rest)", revenueDose, asciiName_.c_str(), bank,
             totalRevenue);
}

void XCountry::PayContribution(int32_t side) {
    bank = SaturatingAdd(bank, contribution);
    LogDebug("$$$ Contribution %d for %s (%d now in bank)", contribution, asciiName_.c_str(), bank);
    // Cleared after the log line has printed the amount. A second call therefore adds 0, though it
    // still sets the conqueror.
    contribution = 0;
    conquerorSide = side;
}
