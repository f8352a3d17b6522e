/*
 * Checks how country names are read from raw bytes and from disk into the lookup maps. Text is
 * consumed in groups of three tokens, a code, an ignored word and a name, and ParseCountryNames
 * returns how many names it registered. Most tests parse memory into a local XCountryNames, while
 * the last one loads real files into the global gCountryNames.
 */
#include "core/base/texts/country_names_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/tests/support/log_capture.h"

namespace {

// The span borrows the string's bytes, so the string must outlive its use. A temporary built from
// a literal lasts until the parsing call's full expression ends.
std::span<const uint8_t> NameFileBytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(CountryNamesFileTest, GroupsOfCodeUnusedAndName) {
    XCountryNames names;
    const std::string text =
        "USA x \"United States\"\r\n"
        "GER\t- Germany\n"
        "USA y \"The States\"\n"  // a known code: an alternate name
        "FRA z \"\"\n";           // no name: skipped
    // USA, GER and the alternate name for USA count; the FRA group with its empty name does not.
    EXPECT_EQ(ParseCountryNames(NameFileBytes(text), names), 3);
    EXPECT_EQ(names.nameByCode.at(L"USA"), L"United States");
    EXPECT_EQ(names.nameByCode.at(L"GER"), L"Germany");
    EXPECT_EQ(names.codeByName.at(L"Germany"), L"GER");
    EXPECT_EQ(names.alternateName.at(L"United States"), L"The States");
    EXPECT_EQ(names.nameByCode.count(L"FRA"), 0u);
}

TEST(CountryNamesFileTest, ControlBytesAreBlanksAndHighBytesWiden) {
    XCountryNames names;
    std::string text = "CH\x01x\x1f\"Schw\xe9iz\"";
    // Appended as a char because building a string from a literal would stop at an embedded zero.
    text += '\0';  // a stray zero byte does not end the text
    text += " AT x \xd6sterreich";
    EXPECT_EQ(ParseCountryNames(NameFileBytes(text), names), 2);
    EXPECT_EQ(names.nameByCode.at(L"CH"), L"Schw\u00e9iz");
    EXPECT_EQ(names.nameByCode.at(L"AT"), L"\u00d6sterreich");
}

TEST(CountryNamesFileTest, BadTextStopsReadingWithoutHanging) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str());
    struct Case {
        const char* text;
        int registered;
    } cases[] = {
        {"A x Alpha\nB, x Beta\nC x Gamma", 1},  // a comma outside quotes: every read stops there
        {"A x Alpha\nB x \"Beta", 1},            // an unclosed quote ends the text
        {"A x", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        XCountryNames names;
        EXPECT_EQ(ParseCountryNames(NameFileBytes(c.text), names), c.registered) << c.text;
    }
    EXPECT_EQ(log.Count("stray comma"), 1);
}

TEST(CountryNamesFileTest, LongFilesAreCutAndLongTokensShortened) {
    XCountryNames names;
    std::string text = "L x " + std::string(9000, 'n') + "\n";
    // The blanks alone fill the limit, so the Z group lies past it whatever the constant's value.
    text += std::string(kCountryFileMaxChars, ' ');
    text += "Z x Zulu";  // beyond the buffer
    EXPECT_EQ(ParseCountryNames(NameFileBytes(text), names), 1);
    EXPECT_EQ(names.nameByCode.at(L"L").size(), kCountryTokenMax);
    EXPECT_EQ(names.nameByCode.count(L"Z"), 0u);
}

TEST(CountryNamesFileTest, MissingFileIsSkippedSilently) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str());
    gCountryNames.Clear();
    LoadCountryNames(dir / "local/countries.txt");
    EXPECT_TRUE(gCountryNames.nameByCode.empty());
    EXPECT_TRUE(log.Lines().empty());

    std::filesystem::create_directories(dir / "Local");
    // The temporary stream is flushed and closed at the end of this statement, before the load
    // opens the file.
    std::ofstream(dir / "Local/Countries.TXT") << "NOR x Norway\n";
    LoadCountryNames(dir / "local\\countries.txt");
    EXPECT_EQ(gCountryNames.nameByCode.at(L"NOR"), L"Norway") << "found as Windows would find it";
    gCountryNames.Clear();
}

}  // namespace
