/*
 * Checks the country's 165-byte record, its names, money and control rules, and the table that
 * stores countries by slot. The record tests compare against bytes built by hand in SampleRecord,
 * which must describe the same country as SampleCountry; the two change together. Other tests
 * patch single offsets of that record to reach one rule of the reader at a time. The table tests
 * build on the same record: a word of 0 or 1 for each slot, with the record following each 1.
 * Control is tested on a small grid with fake units that the test itself owns.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/random.h"
#include "core/base/streams/memory_stream.h"
#include "core/base/texts/text_table.h"
#include "model/countries/country_list.h"
#include "model/grid/hex_grid.h"
#include "model/tests/game_test_support.h"
#include "model/tests/grid/grid_test_support.h"

namespace {

using gametest::I32At;
using gametest::PutBytes;
using gametest::StreamBytes;

// Stores the value with its lowest byte first, so 417 (0x1A1) becomes A1 01 00 00. The shift is
// done on an unsigned value, so -1 gives four FF bytes. A failed bounds check leaves only this
// helper, with the buffer unchanged, and the calling test goes on.
void Put32(std::vector<uint8_t>& b, size_t offset, int32_t v) {
    ASSERT_LE(offset + 4, b.size());
    for (int i = 0; i < 4; ++i)
        b[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

XCountry SampleCountry() {
    XCountry c(5);
    c.SetName("Vardun");
    c.capital = XPOS{6, 8};
    c.sizeClass = kSizeMedium;
    c.SetMoneyParameters(DefaultMoneyParameters(kSizeMedium));
    c.allianceSide = 1;
    c.invaderSide = 2;
    c.capitalOwnerSide = 1;
    c.bank = 77;
    c.airportClosed = 1;
    // This is a placeholder, not a model number: Write replaces it by the model of the size class,
    // which is why SampleRecord holds 417.
    c.capitalModel = kCapitalModelBySize;
    c.recordedControl = -1;
    c.stripMarks = {2, 0, 0, 0};
    c.stripTaken = {1, 0, 1, 0};
    return c;
}

// The record laid out field by field from the format's offsets.
std::vector<uint8_t> SampleRecord() {
    // The zero fill also ends the name, which takes only 6 of its 20 bytes. The last word starts
    // at 161, and 161 + 4 = 165.
    std::vector<uint8_t> b(165, 0);
    std::memcpy(b.data(), "Vardun", 6);
    Put32(b, 20, 0);
    Put32(b, 24, 6);
    Put32(b, 28, 8);
    // Six x and y pairs of -1 fill offsets 32 to 79, so the size class follows directly at 80.
    for (size_t i = 0; i < 6; ++i) {
        Put32(b, 32 + 8 * i, -1);
        Put32(b, 36 + 8 * i, -1);
    }
    Put32(b, 80, 1);
    const int32_t money[6] = {25, 30, 3, 12, 6, 12};
    for (size_t i = 0; i < 6; ++i) Put32(b, 84 + 4 * i, money[i]);
    Put32(b, 108, 1);    // alliance
    Put32(b, 112, 0);    // disclosed
    Put32(b, 116, 2);    // invader
    Put32(b, 120, 0);    // conqueror
    Put32(b, 124, 1);    // capital owner
    Put32(b, 128, 77);   // bank
    // This field is a single byte, so the words after it start at odd offsets: 133, 137 and 141.
    b[132] = 1;          // airport closed
    Put32(b, 133, 417);  // model 7 of a medium country
    Put32(b, 137, 417);
    Put32(b, 141, -1);
    // Four groups of four bytes, one for each strip: the mark, then three copies of the taken
    // flag. The first group 2, 1, 1, 1 stands for stripMarks[0] = 2 and stripTaken[0] = 1.
    const uint8_t strips[16] = {2, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0};
    std::memcpy(b.data() + 145, strips, 16);
    Put32(b, 161, 0);
    return b;
}

TEST(CountryRecord, WritesTheGoldenBytes) {
    XCountry c = SampleCountry();
    XMemoryStream s;
    ASSERT_TRUE(c.Write(s));
    EXPECT_EQ(StreamBytes(s), SampleRecord());
    EXPECT_EQ(c.capitalModel, 417) << "writing resolves the placeholder in the country itself";
}

TEST(CountryRecord, ReadsTheGoldenBytesBack) {
    XMemoryStream s;
    PutBytes(s, SampleRecord());
    XCountry c;
    ASSERT_TRUE(c.Read(s));
    EXPECT_EQ(c.GetAsciiName(), "Vardun");
    EXPECT_EQ(c.capital, (XPOS{6, 8}));
    EXPECT_EQ(c.sizeClass, 1);
    EXPECT_EQ(c.revenueDose, 3);
    EXPECT_EQ(c.invaderSide, 2);
    EXPECT_EQ(c.bank, 77);
    EXPECT_EQ(c.airportClosed, 1);
    EXPECT_EQ(c.recordedControl, -1);
    EXPECT_EQ(c.stripMarks[0], 2);
    EXPECT_EQ(c.stripTaken[2], 1);
    // The reader must consume exactly the 165 bytes, because in a table the next slot's word
    // follows at once.
    EXPECT_EQ(s.Remaining(), 0);
}

// The record holds the model twice and each taken flag three times. When the copies differ, the
// second model at 137 wins over the 900 at 133, and the third flag wins over the two before it.
TEST(CountryRecord, ReaderKeepsTheSecondModelAndTheLastOccupancyCopy) {
    std::vector<uint8_t> b = SampleRecord();
    Put32(b, 133, 900);
    Put32(b, 137, 148);
    b[145 + 4 * 3 + 1] = 1;  // strip 3: copies 1, 0, 0 -> 0
    b[145 + 4 * 1 + 3] = 1;  // strip 1: copies 0, 0, 1 -> 1
    XMemoryStream s;
    PutBytes(s, b);
    XCountry c;
    ASSERT_TRUE(c.Read(s));
    EXPECT_EQ(c.capitalModel, 148);
    EXPECT_EQ(c.stripTaken[3], 0);
    EXPECT_EQ(c.stripTaken[1], 1);
}

TEST(CountryRecord, CapitalModelSevenStandsForTheSizeClassModel) {
    const struct { int32_t size, model; } cases[] = {{0, 148}, {1, 417}, {2, 418}};
    for (const auto& tc : cases) {
        std::vector<uint8_t> b = SampleRecord();
        Put32(b, 80, tc.size);
        // Only the second copy of the model is set to 7, since that is the one the reader keeps.
        Put32(b, 137, 7);
        XMemoryStream s;
        PutBytes(s, b);
        XCountry c;
        ASSERT_TRUE(c.Read(s));
        EXPECT_EQ(c.capitalModel, tc.model) << "size " << tc.size;
    }
}

TEST(CountryRecord, NameWithoutTerminatorIsCutOnReadAndKeptOnWrite) {
    std::vector<uint8_t> b = SampleRecord();
    std::memcpy(b.data(), "ABCDEFGHIJKLMNOPQRST", 20);  // all 20 bytes used, no zero
    XMemoryStream in;
    PutBytes(in, b);
    XCountry c;
    ASSERT_TRUE(c.Read(in));
    EXPECT_EQ(c.GetAsciiName(), "ABCDEFGHIJKLMNOPQRST");
    // The shown name is limited to kMaxDisplayName, but the stored 20 bytes must stay whole, or
    // the record written back would differ.
    EXPECT_EQ(c.GetName().size(), XCountry::kMaxDisplayName);
    XMemoryStream out;
    ASSERT_TRUE(c.Write(out));
    EXPECT_EQ(StreamBytes(out), b);
}

TEST(CountryRecord, BytesAfterTheTerminatorSurviveARoundTrip) {
    std::vector<uint8_t> b = SampleRecord();
    // The length is given by hand because the text contains a zero: 2 + 1 + 4 = 7 bytes. The four
    // bytes after the zero are not part of the name but must come back when the record is written.
    std::memcpy(b.data(), "Ab\0junk", 7);
    XMemoryStream in;
    PutBytes(in, b);
    XCountry c;
    ASSERT_TRUE(c.Read(in));
    EXPECT_EQ(c.GetAsciiName(), "Ab");
    XMemoryStream out;
    ASSERT_TRUE(c.Write(out));
    EXPECT_EQ(StreamBytes(out), b);
}

TEST(CountryRecord, TruncatedOrBadRecordsAreRefusedAndChangeNothing) {
    const std::vector<uint8_t> whole = SampleRecord();
    // The cuts fall before the record, inside the name, right after it, before the single byte at
    // 132 and one byte short of the end. With 164 bytes the name and the bank are already present,
    // yet the country must stay untouched, so nothing may be assigned until the whole record has
    // been read.
    for (size_t cut : {size_t{0}, size_t{1}, size_t{20}, size_t{132}, size_t{164}}) {
        XMemoryStream s;
        PutBytes(s, std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
        XCountry c(9);
        EXPECT_FALSE(c.Read(s)) << "cut at " << cut;
        EXPECT_EQ(c.bank, 0);
        EXPECT_EQ(c.GetAsciiName(), "");
    }
    std::vector<uint8_t> bad = whole;
    Put32(bad, 80, 3);
    XMemoryStream s;
    PutBytes(s, bad);
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str());
    XCountry c;
    EXPECT_FALSE(c.Read(s));
    EXPECT_EQ(log.Count("size class 3"), 1);
    // The good record is restored first, so that the capital is the only thing wrong in the next
    // read. The y of 8 in the expected message comes from the sample.
    bad = whole;
    Put32(bad, 24, INT32_MIN);
    XMemoryStream far;
    PutBytes(far, bad);
    EXPECT_FALSE(c.Read(far));
    EXPECT_EQ(log.Count("capital (-2147483648, 8) refused"), 1);
}

TEST(CountryNames, KeysReplaceSpacesAndDropDots) {
    EXPECT_EQ(XCountry::NameKey("New York"), "New_York");
    EXPECT_EQ(XCountry::NameKey("N.Y."), "NY");
    gTextTable["New_York"] = L"Nova Iorque";
    XCountry c;
    c.SetName("New York");
    EXPECT_EQ(c.GetName(), L"Nova Iorque");
    c.SetName("Kell Marsh");
    EXPECT_EQ(c.GetName(), L"Kell Marsh") << "without a text the name is shown";
    // The text table is global, so the entry has to go before other tests run. The checks above
    // are EXPECTs for that reason too: an ASSERT that failed would return before this line.
    gTextTable.erase("New_York");
}

// The size class starts at 0, which is the small one, but the money is not the small set:
// resources are 40 against 15. Code that wants matching money has to set it as well, as
// SampleCountry does.
TEST(CountryDefaults, NewCountryHasTheLargeMoneyAndTheSmallModel) {
    XCountry c(4);
    EXPECT_EQ(c.id, 4);
    EXPECT_EQ(c.GetUid(), 13008);
    EXPECT_EQ(c.sizeClass, 0);
    EXPECT_EQ(c.resources, 40);
    EXPECT_EQ(c.totalRevenue, 40);
    EXPECT_EQ(c.revenueDose, 4);
    EXPECT_EQ(c.contribution, 18);
    EXPECT_EQ(c.guerillaMoney, 8);
    EXPECT_EQ(c.disclosureMoney, 18);
    EXPECT_EQ(c.capitalModel, 148);
    EXPECT_EQ(c.capital, kNoPos);
    EXPECT_EQ(c.spareHexes[5], kNoPos);
    const XMoneyParameters small = DefaultMoneyParameters(kSizeSmall);
    EXPECT_EQ(small.resources, 15);
    EXPECT_EQ(small.disclosureMoney, 8);
}

TEST(CountryRelations, RelationCodesInTheirOrder) {
    struct Case {
        int32_t conqueror, disclosed, alliance, invader, expected;
    };
    const Case cases[] = {
        {1, 1, 1, 2, 1},  // conquered by side 1 first of all
        {2, 1, 1, 0, 0},  // conquered by another side
        {0, 1, 1, 0, 2},  // disclosed ally
        {0, 1, 2, 0, 3},  // disclosed ally of the other side
        {0, 0, 1, 2, 4},  // secret ally, even when invaded
        {0, 0, 0, 2, 5},  // invaded by another side
        {0, 0, 0, 1, 6},
    };
    // The rows are seen from side 1, and the first rule that fits decides. In the fifth row the
    // secret alliance with side 1 is found before the invasion by side 2, so the code is 4 and not
    // 5.
    for (const Case& tc : cases) {
        XCountry c;
        c.conquerorSide = tc.conqueror;
        c.disclosed = tc.disclosed;
        c.allianceSide = tc.alliance;
        c.invaderSide = tc.invader;
        EXPECT_EQ(c.GetRelationTo(1), tc.expected);
    }
}

TEST(CountryMoney, RevenueIsPaidInDosesUntilNothingIsLeft) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str());
    XCountry c;
    c.SetName("Tavira");
    c.totalRevenue = 3;
    c.revenueDose = 4;
    c.bank = 10;
    // Only 3 is left for a dose of 4, so 3 is paid: 10 + 3 = 13, and the stored dose drops to 3 as
    // well. The second call finds nothing left, changes no money and logs no further line.
    c.PayRevenue();
    EXPECT_EQ(c.bank, 13);
    EXPECT_EQ(c.totalRevenue, 0);
    EXPECT_EQ(c.revenueDose, 3);
    EXPECT_EQ(log.Count("$$$ Revenue 3 for Tavira (13 now in bank, 0 rest)"), 1);
    c.PayRevenue();
    EXPECT_EQ(c.bank, 13);
    EXPECT_EQ(log.Count("$$$ Revenue"), 1);
}

TEST(CountryMoney, ContributionIsPaidOnceAndNamesTheConqueror) {
    XCountry c;
    c.contribution = 12;
    c.bank = 1;
    c.PayContribution(2);
    EXPECT_EQ(c.bank, 13);
    EXPECT_EQ(c.contribution, 0);
    EXPECT_EQ(c.conquerorSide, 2);
}

TEST(CountryMoney, HugeAmountsSaturateInsteadOfWrapping) {
    XCountry c;
    // One below the limit plus a dose of 10 would overflow a signed integer, which is undefined in
    // C++, so the bank must stop at INT32_MAX.
    c.bank = INT32_MAX - 1;
    c.totalRevenue = 50;
    c.revenueDose = 10;
    c.PayRevenue();
    EXPECT_EQ(c.bank, INT32_MAX);
}

TEST(CountryControl, TerritoryAndCountryControl) {
    auto grid = gridtest::MakeGrid(8, 8, 3);
    XCountry c(1);
    c.landHexes = {{2, 2}, {4, 2}, {3, 3}};
    c.capitalOwnerSide = 1;
    EXPECT_EQ(c.GetTerritoryControl(*grid), 0) << "untouched";
    // Until a side has invaded, the answer is 0 even though the capital has an owner. With an
    // invader set, empty land counts for the capital's owner.
    c.invaderSide = 2;
    EXPECT_EQ(c.GetTerritoryControl(*grid), 1) << "empty territory: the capital owner";
    EXPECT_TRUE(c.IsControlledBy(1, *grid));

    gridtest::FakeUnit own(0, 1), enemy(0, 2), dead(0, 2, 0);
    grid->PlaceUnit(2, 2, &own);
    grid->PlaceUnit(3, 3, &dead);
    EXPECT_EQ(c.GetTerritoryControl(*grid), 1) << "dead units do not count";
    grid->PlaceUnit(4, 2, &enemy);
    EXPECT_EQ(c.GetTerritoryControl(*grid), -1) << "two sides: contested";
    EXPECT_EQ(c.GetCountryControl(*grid), -1);

    // Only a living unit of the invader, with guerilla money left: contested.
    grid->PlaceUnit(2, 2, nullptr);
    // Guerilla money holds back only the invader: side 1's lone unit gave control above while the
    // country still had its default money. Side 2's unit gets -1 until that money is 0.
    c.guerillaMoney = 4;
    EXPECT_EQ(c.GetTerritoryControl(*grid), -1);
    c.guerillaMoney = 0;
    EXPECT_EQ(c.GetTerritoryControl(*grid), 2);
    EXPECT_EQ(c.GetCountryControl(*grid), -1) << "territory held by another than the capital owner";
    EXPECT_FALSE(c.IsControlledBy(2, *grid));
    // Control of the country needs the territory and the capital in the same hands. Side 2 already
    // holds the land, so owning the capital as well turns -1 into 2.
    c.capitalOwnerSide = 2;
    EXPECT_TRUE(c.IsControlledBy(2, *grid));
    EXPECT_EQ(c.GetCountryControl(*grid), 2);
    // The units are destroyed before the grid, being declared after it, so the grid must let go of
    // them before the scope ends.
    grid->PlaceUnit(3, 3, nullptr);
    grid->PlaceUnit(4, 2, nullptr);
}

// --- The table ---

TEST(CountryTable, EmptyTableIs255ZeroWords) {
    XCountryList table;
    XMemoryStream s;
    ASSERT_TRUE(table.Write(s));
    EXPECT_EQ(StreamBytes(s), std::vector<uint8_t>(1020, 0));
}

TEST(CountryTable, CountriesOneAndThreeGiveTheirWordsAndRecords) {
    XCountryList table;
    table.Create(1)->SetName("One");
    table.Create(3)->SetName("Three");
    XMemoryStream s;
    ASSERT_TRUE(table.Write(s));
    const std::vector<uint8_t> b = StreamBytes(s);
    // Slot 1's word is at 4 and its record at 8 to 172. Slot 2's zero word follows at 173, slot
    // 3's word at 177 and its record at 181. The 251 words from 346 on end at 346 + 1004 = 1350,
    // the expected size.
    ASSERT_EQ(b.size(), size_t{1020 + 2 * 165});
    EXPECT_EQ(I32At(b, 0), 0);
    EXPECT_EQ(I32At(b, 4), 1);
    EXPECT_EQ(std::memcmp(b.data() + 8, "One", 4), 0);
    EXPECT_EQ(I32At(b, 8 + 165), 0);
    EXPECT_EQ(I32At(b, 12 + 165), 1);
    EXPECT_EQ(std::memcmp(b.data() + 16 + 165, "Three", 6), 0);
    for (size_t off = 16 + 2 * 165; off < b.size(); off += 4) ASSERT_EQ(I32At(b, off), 0) << off;

    XCountryList copy;
    ASSERT_TRUE(copy.Read(s));
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Get(3)->id, 3) << "the slot gives the id";
    EXPECT_EQ(copy.Get(3)->GetAsciiName(), "Three");
    EXPECT_EQ(copy.Get(2), nullptr);
}

TEST(CountryTable, SlotZeroIsEmptiedAfterReading) {
    XCountryList table;
    table.Create(2);
    XMemoryStream s;
    ASSERT_TRUE(table.Write(s));
    std::vector<uint8_t> b = StreamBytes(s);
    // Slot 0 claims a country: its record is read and then dropped.
    std::vector<uint8_t> withZero(4, 0);
    Put32(withZero, 0, 1);
    XMemoryStream rec;
    XCountry zero;
    zero.Write(rec);
    const std::vector<uint8_t> zeroRecord = StreamBytes(rec);
    // The record is put in behind slot 0's word, and the rest of the table follows without its old
    // first word. The reader has to consume these 165 bytes even though it drops the country, or
    // it would take name bytes for slot 1's word.
    withZero.insert(withZero.end(), zeroRecord.begin(), zeroRecord.end());
    withZero.insert(withZero.end(), b.begin() + 4, b.end());
    XMemoryStream in;
    PutBytes(in, withZero);
    XCountryList copy;
    ASSERT_TRUE(copy.Read(in));
    EXPECT_EQ(copy.Count(), 1);
    EXPECT_FALSE(copy.HasCountry(0));
    EXPECT_TRUE(copy.HasCountry(2));
}

TEST(CountryTable, TruncatedTableKeepsTheCountriesReadBefore) {
    XCountryList table;
    table.Create(1);
    table.Create(5);
    XMemoryStream s;
    ASSERT_TRUE(table.Write(s));
    const std::vector<uint8_t> b = StreamBytes(s);
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str());
    // Country 1 ends at 8 + 165 = 173. Three empty slots and slot 5's word bring the second record
    // to 189, and it ends at 354. The cut at 269 falls 80 bytes into it, so only country 1 is
    // kept. One byte short of the full table keeps both countries but still reports failure.
    for (size_t cut : {size_t{0}, size_t{7}, size_t{100}, size_t{8 + 165 + 16 + 80}, b.size() - 1}) {
        XMemoryStream in;
        PutBytes(in, std::vector<uint8_t>(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(cut)));
        XCountryList copy;
        copy.Create(200);
        EXPECT_FALSE(copy.Read(in)) << cut;
        EXPECT_FALSE(copy.HasCountry(200)) << "reading starts from an empty table";
        EXPECT_EQ(copy.HasCountry(1), cut >= 8 + 165) << cut;
        EXPECT_EQ(copy.HasCountry(5), cut >= 4 + 4 + 165 + 12 + 4 + 165) << cut;
    }
}

TEST(CountryTable, FindByUid) {
    XCountryList table;
    table.Create(1);
    table.Create(254);
    const struct {
        int32_t uid;
        int32_t id;
    } cases[] = {{13002, 1},   {13003, 1},     {13001, 0},     {12999, 0}, {13510, 0},
                 {13508, 254}, {INT32_MIN, 0}, {INT32_MAX, 0}, {13004, 0}};
    // An id belongs to slot (uid - 13000) / 2, so 13002 and 13003 both find country 1, and 13508
    // finds 254. 13510 would be slot 255, past the end, and 13004 is slot 2, which is empty here.
    // The two extreme values must be refused without overflowing that subtraction.
    for (const auto& tc : cases) {
        const XCountry* c = table.FindByUid(tc.uid);
        EXPECT_EQ(c ? c->id : 0, tc.id) << tc.uid;
    }
}

TEST(CountryTable, SecretAllyCounts) {
    XCountryList table;
    auto add = [&](int32_t id, int32_t size, int32_t alliance, int32_t disclosed, int32_t invader) {
        XCountry* c = table.Create(id);
        c->sizeClass = size;
        c->allianceSide = alliance;
        c->disclosed = disclosed;
        c->invaderSide = invader;
    };
    add(1, 0, 1, 0, 0);  // own secret
    add(2, 0, 2, 0, 0);  // other secret, free
    add(3, 0, 0, 0, 0);  // free
    add(4, 0, 0, 0, 2);  // invaded by the opposite side: not free
    add(5, 0, 2, 1, 0);  // disclosed
    add(6, 1, 1, 0, 0);  // another size class
    // The counters start at -1 so that one left unwritten would show.
    int32_t own = -1, other = -1, free = -1;
    EXPECT_EQ(table.CountSecretAllies(1, 0, own, other, free), 2);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(free, 2);
    // This count ignores the size class: countries 1 and 6 count for side 1. For side 2 only
    // country 2 counts, as country 5 is disclosed.
    EXPECT_EQ(table.CountUndisclosedAllies(1), 2);
    EXPECT_EQ(table.CountUndisclosedAllies(2), 1);
}

TEST(CountryTable, PickRandomFindsOnlyMatchingCountries) {
    XSrand(3);
    XCountryList table;
    table.Create(17)->sizeClass = 2;
    table.Create(40)->sizeClass = 1;
    // Only country 17 has size class 2, so the result does not depend on the seed. With no country
    // of the wanted class the answer is null, which callers have to expect.
    XCountry* picked = table.PickRandom(2, 0);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->id, 17);
    EXPECT_EQ(table.PickRandom(0, 0), nullptr);
}

}  // namespace
