// The speech balloon's geometry: the frame's size from the measured text and the picture, the
// text's box and place, the arrows and the picture where the style puts them, and leading line
// breaks dropped.
#include <gtest/gtest.h>

#include <string>

#include "model/tests/game_test_support.h"
#include "model/units/unit_desc.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/looks/tiled_win.h"
#include "ui/scripted_scene/ballon_box.h"
#include "ui/tests/controls/controls_test_support.h"

namespace {

class BallonBoxTest : public uitest::ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        // The unit types must be in place before the description of type 13 can be given its icon,
        // which the drawing test looks for by name.
        gametest::InstallUnitTypes();
        logic_getUnitDescP(13)->unit_icon_id = "unit_light_bot_a_icon.dds";
    }
};

// Six lines of text at the plain width: 250 pixels hold 35 characters of 7.
std::wstring SixLines() {
    std::wstring text;
    // Each word is 30 characters, and two with their space would need 61, more than the 35 a line
    // holds. So every word wraps onto a line of its own.
    for (int i = 0; i < 6; ++i) text += std::wstring(30, L'w') + L" ";
    return text;
}

TEST_F(BallonBoxTest, SizesFollowTextPictureAndStyle) {
    struct Case {
        const char* what;
        std::wstring text;
        int32_t style;
        int32_t unitType;
        int32_t contentHeight;
        int32_t width, height;
        int32_t textWidth, textHeight, textX, textY;  // text box, relative to the balloon
    };
    // In the plain and wide styles the height is the content plus 64: 64 gives 128, 78 gives 142
    // and 104 gives 168. Style 8 is 168 high with either content. A picture moves the text 64
    // pixels to the right, from 30 to 94, and narrows it. Types 43, 50 and -1 get no picture,
    // while 0, 5 and 13 do. Style 0x21 combines the wide bit 0x20 with bit 1.
    const Case cases[] = {
        {"one line, no picture", L"Hello", 0, 43, 64, 320, 128, 250, 64, 20 + 30, 32},
        {"one line with a picture", L"Hello", 1, 13, 78, 320, 142, 185, 78, 20 + 94, 32},
        {"six lines", SixLines(), 2, 43, 104, 320, 168, 250, 104, 20 + 30, 32},
        {"a unit type outside the icons", L"Hello", 0, 50, 64, 320, 128, 250, 64, 20 + 30, 32},
        {"negative unit type", L"Hello", 0, -1, 64, 320, 128, 250, 64, 20 + 30, 32},
        {"large", L"Hello", 8, 43, 64, 640, 168, 573, 136, 20 + 30, 16},
        {"large with a picture", L"Hello", 8, 0, 78, 640, 168, 502, 136, 20 + 94, 36},
        {"wide text", L"Hello", 0x20, 43, 64, 320, 128, 320 - 68, 64, 20 + 30, 32},
        {"wide text with a picture", L"Hello", 0x21, 5, 78, 320, 142, 320 - 128, 78, 20 + 94, 32},
    };
    for (const Case& c : cases) {
        auto* balloon = new XBallonBox(c.text, c.style, c.unitType);
        gDesktop->AddChild(balloon, false);
        // An origin away from 0,0, with different x and y, shows up places that ignore the
        // balloon's position or swap the axes.
        balloon->MoveTo(100, 50);
        EXPECT_EQ(balloon->GetContentHeight(), c.contentHeight) << c.what;
        EXPECT_EQ(balloon->GetWidth(), c.width) << c.what;
        EXPECT_EQ(balloon->GetHeight(), c.height) << c.what;
        // The frame starts 20 pixels inside the balloon but has the same width, so it reaches 20
        // pixels past the balloon's right edge.
        EXPECT_EQ(balloon->GetFrame()->rect.left, 100 + 20) << c.what;
        EXPECT_EQ(balloon->GetFrame()->GetWidth(), c.width) << c.what;
        EXPECT_EQ(balloon->GetFrame()->GetHeight(), c.height) << c.what;
        const XTextCtrlEx* text = balloon->GetTextCtrl();
        EXPECT_EQ(text->GetWidth(), c.textWidth) << c.what;
        EXPECT_EQ(text->GetHeight(), c.textHeight) << c.what;
        EXPECT_EQ(text->rect.left - 100, c.textX) << c.what;
        EXPECT_EQ(text->rect.top - 50, c.textY) << c.what;
        balloon->RemoveFromParent();
    }
}

TEST_F(BallonBoxTest, LeadingBreaksAreDroppedLaterOnesStay) {
    auto* balloon = new XBallonBox(L"[br][br]Hi[br]there", 0, 43);
    // Only the breaks before the first other character go; the one between the words stays and
    // makes the second line.
    EXPECT_EQ(balloon->GetText(), L"Hi[br]there");
    EXPECT_EQ(balloon->GetTextCtrl()->GetLineCount(), 2);
    // This balloon was never added to a parent, so it is destroyed directly instead of being
    // removed from one.
    balloon->Destroy();
}

TEST_F(BallonBoxTest, ArrowsAndPictureDrawWhereTheStyleSaysAndLeakNothing) {
    struct Case {
        int32_t style;
        int32_t unitType;
        const char* expected;  // the last draw
    };
    // With the balloon at 100,50 the left arrow starts 6 pixels before its edge and the right one
    // at 100 + 320 = 420, both 103 down. The picture sits 48 across and 30 down. Style 4 with type
    // 43 shows neither.
    const Case cases[] = {
        {1, 43, "sprite Mob_arrow_left.dds at 94,153"},
        {2, 43, "sprite Mob_arrow_right.dds at 420,153"},
        {0, 13, "sprite unit_light_bot_a_icon.dds at 148,80"},
        {4, 43, nullptr},
    };
    for (const Case& c : cases) {
        auto* balloon = new XBallonBox(L"Hello", c.style, c.unitType);
        gDesktop->AddChild(balloon, false);
        balloon->MoveTo(100, 50);
        // Draws of the balloons before would otherwise remain, and the last case would find their
        // arrows.
        target.draws.clear();
        balloon->Draw();
        // Ends the test here when nothing was drawn, because back() on an empty vector is
        // undefined.
        ASSERT_FALSE(target.draws.empty());
        if (c.expected)
            EXPECT_EQ(target.draws.back(), c.expected) << c.style;
        else
            EXPECT_EQ(target.Starting("sprite Mob_arrow").size(), 0u);
        balloon->RemoveFromParent();
    }
}

TEST_F(BallonBoxTest, HostileTextsAndStylesStayInBounds) {
    struct Case {
        const char* what;
        std::wstring text;
        int32_t style;
        int32_t unitType;
    };
    std::wstring breaks;
    for (int i = 0; i < 5000; ++i) breaks += L"[br]";
    // Sizes are not fixed here, only limits that hold for every row. The breaks alone make 5000 x
    // 4 = 20000 characters, "[br" lacks its closing bracket, and style -1 sets all bits at once.
    // The lowest int is written as a subtraction because 2147483648 does not fit an int.
    const Case cases[] = {
        {"a text far beyond what a layout takes", std::wstring(100000, L'x'), 0, 43},
        {"nothing but breaks", breaks, 1, 43},
        {"an empty text", L"", 2, 0},
        {"a cut break at the start", L"[br", 0, 43},
        {"every style bit", L"Hello", -1, 2147483647},
        {"the lowest unit type", L"Hello", 8, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        auto* balloon = new XBallonBox(c.text, c.style, c.unitType);
        // 64 is the least content height, and it holds even when no text is left to measure.
        EXPECT_GE(balloon->GetContentHeight(), 64) << c.what;
        EXPECT_GT(balloon->GetWidth(), 0) << c.what;
        // Dropping leading breaks may shorten the text, but nothing may be added to it.
        EXPECT_LE(balloon->GetText().size(), c.text.size()) << c.what;
        balloon->Destroy();
    }
}

TEST(BalloonTextTest, KnownKeysShowTheirTextOthersThemselves) {
    EXPECT_EQ(BalloonText(nullptr), L"");
    // A key without a text comes back as the text itself. The byte E9 is negative where char is
    // signed, so widening it with its sign would not give U+00E9.
    EXPECT_EQ(BalloonText("not a key \xE9"), L"not a key \u00E9");
}

}  // namespace
