/*
 * Runs format strings through the wide and narrow formatters and checks both the text that comes
 * back and the warnings left in a captured log. Most cases sit in tables that RunCases walks, each
 * holding its call as a function so that the call happens while the capture is active. A
 * conversion that cannot be carried out has to appear unchanged in the result, and one call adds
 * at most one warning however many faults it has.
 */
#include "core/base/texts/text_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/user_data/log.h"
#include "core/tests/support/log_capture.h"
#include "core/base/user_data/user_folders.h"

namespace {

// Bit 2 is the one that lets warnings through. With 4 | 8 alone the same bad formats leave the log
// empty, as NothingIsLoggedWhenWarningsAreOff checks.
constexpr uint8_t kWarnings = 2 | 4 | 8;

struct Case {
    const char* name;
    // When warns is set, this holds the refused conversion exactly as it was spelled in the
    // format, flags and width included.
    std::wstring expected;
    bool warns;
    std::function<std::wstring()> run;
};

void RunCases(const std::vector<Case>& cases) {
    qrvtest::TempDir dir;
    // Declared after the folder, so the capture is destroyed first and its folder object outlives
    // it.
    qrvtest::LogCapture log(dir.str(), kWarnings);
    for (const Case& c : cases) {
        // One capture serves the whole table, so each case is judged by how many lines it adds and
        // not by the total.
        const size_t before = log.Lines().size();
        const std::wstring got = c.run();
        EXPECT_EQ(got, c.expected) << c.name;
        const std::vector<std::string> lines = log.Lines();
        EXPECT_EQ(lines.size() - before, c.warns ? 1u : 0u) << c.name;
        // The count is tested again because lines.back() needs a line, and without a new one it
        // would show that of an earlier case.
        if (c.warns && lines.size() == before + 1) {
            EXPECT_EQ(lines.back().rfind("WARNING: FormatText: format '", 0), 0u) << lines.back();
        }
    }
}

TEST(TextFormat, IntegersCharactersAndTexts) {
    // These outlive RunCases, which matters because one case below captures them by reference and
    // runs only inside that call.
    const std::wstring wide = L"std";
    const std::string narrow = "nar\xE9";
    // Lengths cut the value as C types would: 70000 - 65536 gives 4464 for %hd, 300 - 256 gives 44
    // for %hhu, and 5000000000 - 4294967296 gives 705032704 for %ld, which stays 32 bits wide even
    // where long has 64. Both %s and %S take wide or narrow text, going by the argument's type. A
    // negative star width means left alignment, so -4 with 7 gives the digit and three blanks.
    RunCases({
        {"plain d", L"42", false, [] { return FormatText(L"%d", 42); }},
        {"width, left, zero", L"   42|42   |00042|-0042", false,
         [] { return FormatText(L"%5d|%-5d|%05d|%05d", 42, 42, 42, -42); }},
        {"signs", L"+5  5 -3", false, [] { return FormatText(L"%+d % d %i", 5, 5, -3); }},
        {"unsigned of negative", L"4294967295", false, [] { return FormatText(L"%u", -1); }},
        {"hex and octal", L"ff FF 0xff 10 010", false,
         [] { return FormatText(L"%x %X %#x %o %#o", 255, 255, 255, 8, 8); }},
        {"precision of integers", L"007|  007", false, [] { return FormatText(L"%.3d|%5.3d", 7, 7); }},
        {"h narrows to 16 bits", L"4464 65535", false, [] { return FormatText(L"%hd %hu", 70000, -1); }},
        {"hh narrows to 8 bits", L"44", false, [] { return FormatText(L"%hhu", 300); }},
        {"l is 32 bits", L"705032704", false, [] { return FormatText(L"%ld", int64_t{5000000000}); }},
        {"ll and I64 are 64 bits", L"5000000000 18446744073709551615", false,
         [] { return FormatText(L"%lld %I64u", int64_t{5000000000}, UINT64_MAX); }},
        {"characters", L"A\u00e9\u4e2d", false,
         [] { return FormatText(L"%c%c%c", L'A', 0xE9, wchar_t(0x4e2d)); }},
        {"character fields", L"  x|y  |", false, [] { return FormatText(L"%3c|%-3c|", 'x', 'y'); }},
        {"wide and narrow for %s and %S", L"w n\u00e9 n w std nar\u00e9", false,
         [&] { return FormatText(L"%s %s %S %S %s %S", L"w", "n\xE9", "n", L"w", wide, narrow); }},
        {"h and l on texts", L"a b", false, [] { return FormatText(L"%ls %hs", L"a", "b"); }},
        {"text precision and width", L"ab|   ab|ab   |", false,
         [] { return FormatText(L"%.2s|%5s|%-5s|", L"abcdef", L"ab", L"ab"); }},
        {"null text", L"(null)", false,
         [] { return FormatText(L"%s", static_cast<const wchar_t*>(nullptr)); }},
        {"star width and precision", L"   7|7  |3.14|7   |", false,
         [] { return FormatText(L"%*d|%-*d|%.*f|%*d|", 4, 7, 3, 7, 2, 3.14159, -4, 7); }},
        {"percent", L"100% sure", false, [] { return FormatText(L"100%% sure"); }},
        {"wide format characters kept", L"\u4e2d 1 \u00e9", false,
         [] { return FormatText(L"\u4e2d %d \u00e9", 1); }},
        {"no conversions", L"", false, [] { return FormatText(L""); }},
    });
}

TEST(TextFormat, FloatingPoint) {
    // The # flag keeps the decimal point even with no decimals, so 2.0 under %#.0f gives "2."
    // after the literal # in front of it.
    RunCases({
        {"f e g", L"1.500000 2.3 1.234568e+04 1.200000E-04 0.0001 1E+20", false,
         [] { return FormatText(L"%f %.1f %e %E %g %G", 1.5, 2.26, 12345.678, 0.00012, 0.0001, 1e20); }},
        {"F and lf", L"1.500000 1.000000", false, [] { return FormatText(L"%F %lf", 1.5, 1.0); }},
        {"width and flags", L"  +1.50|1.5    |#2.|", false,
         [] { return FormatText(L"%+7.2f|%-7.1f|#%#.0f|", 1.5, 1.5, 2.0); }},
        {"float widens to double", L"0.25", false, [] { return FormatText(L"%.2f", 0.25f); }},
    });
}

TEST(TextFormat, RefusedConversionsAreWrittenLiterallyAndWarnedOnce) {
    // A refused conversion with a known letter still uses up its argument: "%s %d" with 7 and 8
    // gives "%s 8". Unknown letters and %n use none, so in "%d%n%d" the 2 still reaches the second
    // %d. The width 4294967297 is 2^32 + 1 and would pass as 1 if the digits were summed in 32
    // bits without a limit.
    RunCases({
        {"missing argument", L"%d and %s", true, [] { return FormatText(L"%d and %s"); }},
        {"number for %s", L"a %5s b", true, [] { return FormatText(L"a %5s b", 5); }},
        {"text for %d", L"%d", true, [] { return FormatText(L"%d", L"text"); }},
        {"integer for %f", L"%.1f", true, [] { return FormatText(L"%.1f", 5); }},
        {"double for %x", L"%x", true, [] { return FormatText(L"%x", 1.5); }},
        {"text for %c", L"%c", true, [] { return FormatText(L"%c", "c"); }},
        {"extra arguments", L"1", true, [] { return FormatText(L"%d", 1, 2, L"x"); }},
        {"arguments and no conversion", L"plain", true, [] { return FormatText(L"plain", 3); }},
        {"%n never", L"1%n2", true, [] { return FormatText(L"%d%n%d", 1, 2); }},
        {"unknown conversion", L"%q 3", true, [] { return FormatText(L"%q %d", 3); }},
        {"stray percent", L"50% off", true, [] { return FormatText(L"50% off"); }},
        {"cut off at the end", L"x %-5.2", true, [] { return FormatText(L"x %-5.2"); }},
        {"lone percent", L"%", true, [] { return FormatText(L"%"); }},
        {"refused conversion keeps later ones in place", L"%s 8", true,
         [] { return FormatText(L"%s %d", 7, 8); }},
        {"text for star", L"%*d", true, [] { return FormatText(L"%*d", L"x", 5); }},
        {"star without value", L"%*d", true, [] { return FormatText(L"%*d", 5); }},
        {"huge width", L"%99999d", true, [] { return FormatText(L"%99999d", 1); }},
        {"huge width digits", L"%4294967297d", true, [] { return FormatText(L"%4294967297d", 1); }},
        {"huge precision", L"%.9000f", true, [] { return FormatText(L"%.9000f", 1.0); }},
        {"huge star width", L"%*s", true, [] { return FormatText(L"%*s", 100000, L"x"); }},
        {"several faults, one line", L"%d %s %n", true, [] { return FormatText(L"%d %s %n"); }},
    });
}

TEST(TextFormat, WarningNamesTheFormatOnOneLine) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str(), kWarnings);
    FormatText(L"line one\nkey %d\u00e9", L"oops");
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    // The line feed inside the format is logged as a backslash and an n, which keeps the warning
    // on one line, and U+00E9 is written as the single byte E9.
    EXPECT_NE(lines[0].find("'line one\\nkey %d\xE9'"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("%d"), std::string::npos);
}

TEST(TextFormat, NothingIsLoggedWhenWarningsAreOff) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str(), 4 | 8);
    EXPECT_EQ(FormatText(L"%d"), L"%d");
    EXPECT_TRUE(log.Lines().empty());
}

TEST(TextFormat, NarrowVariant) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str(), kWarnings);
    // The wide argument is narrowed to one byte per character here, and the integer 0x41 is taken
    // as a character code by %c.
    EXPECT_EQ(FormatTextNarrow("%s=%d %S %c", L"w\u00e9", 5, "n", 0x41), "w\xE9=5 n A");
    // 2.25 is exact in binary, so one decimal is a tie that goes to the even digit: 2.2, then
    // zeros up to five characters.
    EXPECT_EQ(FormatTextNarrow("\xE9 %05.1f", 2.25), "\xE9 002.2");
    EXPECT_TRUE(log.Lines().empty());
    // Two faults in one call: %s refuses the number and %d finds no argument left. Both stay as
    // written and share one warning.
    EXPECT_EQ(FormatTextNarrow("%s %d", 1), "%s %d");
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
