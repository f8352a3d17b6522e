/*
 * Pins down the case changers and the conversions between narrow and wide text against literal
 * expected bytes. Case changes must touch A to Z and a to z alone, and conversions work character
 * by character with no code page or UTF-8 in between.
 */
#include "core/base/texts/string_helpers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(StringCase, OnlyAsciiLettersChangeInPlace) {
    char text[] = "Abc xyZ 09_\xE9\xC9!";
    EXPECT_EQ(StrUpper(text), text);
    EXPECT_STREQ(text, "ABC XYZ 09_\xE9\xC9!");
    EXPECT_EQ(StrLower(text), text);
    EXPECT_STREQ(text, "abc xyz 09_\xE9\xC9!");

    wchar_t wide[] = L"m\u00e9lange Ok \u0101";
    EXPECT_EQ(WStrUpper(wide), wide);
    EXPECT_STREQ(wide, L"M\u00e9LANGE OK \u0101");

    // The characters beside the letter ranges, @ [ ` and {, would change too if a range check were
    // off by one.
    EXPECT_EQ(StrUpper(std::string("a@[`{z")), "A@[`{Z");
    EXPECT_EQ(StrLower(std::string("A@[`{Z")), "a@[`{z");
    EXPECT_EQ(StrUpper(static_cast<char*>(nullptr)), nullptr);
}

TEST(StringConversion, NarrowingKeepsLowByteAndWideningZeroExtends) {
    const std::wstring wide{L'A', wchar_t(0x1E9), wchar_t(0xFF), wchar_t(0x20AC)};
    const std::string narrow = WStringToString(wide);
    ASSERT_EQ(narrow.size(), 4u);
    // 0x1E9 loses its high bits and becomes E9, and 0x20AC becomes AC, so different wide
    // characters can end as the same byte.
    EXPECT_EQ(narrow, std::string("A\xE9\xFF\xAC"));
    EXPECT_EQ(WideToString(wide.c_str()), narrow);
    EXPECT_EQ(WideToString(nullptr), "");

    // Bytes above 127 widen to the same code, never to a sign-extended value.
    const std::wstring back = NarrowToWString("A\xE9\xFF");
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1], wchar_t(0xE9));
    EXPECT_EQ(back[2], wchar_t(0xFF));
    EXPECT_EQ(NarrowToWString(std::string("x\0y", 3)).size(), 3u);
    EXPECT_EQ(NarrowToWString(static_cast<const char*>(nullptr)), L"");
}

TEST(StringConversion, NarrowToWideInPlaceCutsToCapacity) {
    struct Case {
        const char* narrow;
        int capacity;
        const wchar_t* wide;
    };
    const Case cases[] = {
        {"0123456789", 8, L"0123456"},  // ten characters into eight: seven and the terminator
        {"abc", 8, L"abc"},
        {"\xE9t\xE9", 8, L"\u00e9t\u00e9"},
        {"abc", 1, L""},
        {"", 4, L""},
    };
    for (const Case& c : cases) {
        wchar_t buffer[16];
        // The filler leaves no zero beyond the narrow text, so the wide terminator has to come
        // from the conversion itself.
        std::memset(buffer, 0x55, sizeof buffer);
        std::memcpy(buffer, c.narrow, std::strlen(c.narrow) + 1);
        EXPECT_TRUE(NarrowToWideInPlace(buffer, c.capacity));
        EXPECT_STREQ(buffer, c.wide) << c.narrow << " / " << c.capacity;
    }
}

}  // namespace
