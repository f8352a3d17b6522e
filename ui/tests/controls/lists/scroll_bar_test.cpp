/*
 * Builds scroll bars and tiled sliders at known places, drives them with simulated mouse moves,
 * buttons, wheel notches and frames, and checks geometry, knob position and the values handed to
 * their callbacks. Mouse coordinates are absolute, so they follow from where Bar and Slider put
 * the control. A drag needs a fixed order: move onto the knob, press, run a frame so that the
 * press is taken, then move. Changes made from code stay silent, while those from stepping or the
 * mouse are reported.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/controls/lists/scroll_bar.h"
#include "ui/controls/lists/tiled_slider.h"
#include "ui/tests/controls/list_controls_support.h"
#include "ui/tests/toolkit_test_support.h"
#include "ui/tests/ui_test_support.h"

namespace scroll_bar_test {

// Full bars have 20 x 20 arrow buttons and a 20 x 20 knob; compact ones a 12 x 24 knob.
class ScrollBarTest : public uitest::UiFixture {
protected:
    uitest::FixedUIFonts fonts;
    uitest::FakeSprites sprites;
    listtest::ListButtonRecords records;
    // Every bar a test makes reports into this one vector, in the order of the calls.
    std::vector<int32_t> reported;

    XScrollBar* Bar(uint32_t style, int32_t length, int32_t x = 100, int32_t y = 50) {
        auto* bar = new XScrollBar(style, length, XCallback<int32_t>([this](int32_t p) {
                                       reported.push_back(p);
                                       return 0;
                                   }));
        root->AddChild(bar, false);
        bar->MoveTo(x, y);
        return bar;
    }
};

TEST_F(ScrollBarTest, GeometryTable) {
    // The track is what the two buttons leave of the length: 140 - 20 - 20 = 100, or 90 - 40 = 50.
    // A compact bar has no buttons, so its button pointers are null and the track is the whole
    // length.
    const struct {
        const char* name;
        uint32_t style;
        int32_t length;
        int32_t width, height, up, down, track, knob;
    } cases[] = {
        {"vertical with buttons", kScrollVertical, 140, 20, 140, 20, 20, 100, 20},
        {"the smart list's style", 0x202, 140, 20, 140, 20, 20, 100, 20},
        {"vertical wins over horizontal", kScrollVertical | kScrollHorizontal, 90, 20, 90, 20, 20, 50, 20},
        {"horizontal with buttons", kScrollHorizontal, 140, 140, 20, 20, 20, 100, 20},
        {"compact vertical: 16 thick, the whole length is track", kScrollVertical | kScrollCompact, 100, 16, 100,
         0, 0, 100, 24},
        {"compact horizontal", kScrollHorizontal | kScrollCompact, 100, 100, 16, 0, 0, 100, 24},
    };
    for (const auto& c : cases) {
        XScrollBar* bar = Bar(c.style, c.length);
        EXPECT_EQ(bar->GetWidth(), c.width) << c.name;
        EXPECT_EQ(bar->GetHeight(), c.height) << c.name;
        EXPECT_EQ(bar->UpLength(), c.up) << c.name;
        EXPECT_EQ(bar->DownLength(), c.down) << c.name;
        EXPECT_EQ(bar->TrackLength(), c.track) << c.name;
        EXPECT_EQ(bar->KnobLength(), c.knob) << c.name;
        EXPECT_EQ(bar->UpButton() != nullptr, c.up != 0) << c.name;
        EXPECT_EQ(bar->GetCount(), 10) << c.name;
        EXPECT_EQ(bar->GetPosition(), 0) << c.name;
        bar->RemoveFromParent();
    }
}

TEST_F(ScrollBarTest, KnobFollowsTheRange) {
    XScrollBar* bar = Bar(kScrollVertical, 140);
    EXPECT_EQ(bar->Knob()->rect.top, 70) << "a new bar's knob at the track start";
    EXPECT_EQ(bar->DownButton()->rect.top, 50 + 120);
    bar->SetRange(20, 5, 8);
    EXPECT_EQ(bar->Knob()->rect.top, 50 + 20 + 20) << "(100 - 20) x 5 / 20 = 20 into the track";
    EXPECT_EQ(bar->GetPage(), 8);
    bar->SetRange(0, 5, 8);
    EXPECT_EQ(bar->Knob()->rect.top, 70) << "count 0: the track start";
    // The knob travels the track less its own length, 100 - 20 = 80, and 80 x 1 / 3 = 26.67 is cut
    // to 26.
    bar->SetRange(3, 1, 8);
    EXPECT_EQ(bar->Knob()->rect.top, 70 + 26) << "80 / 3 truncated";
    // A position equal to the count is valid and puts the knob at the far end, so positions run
    // from 0 to the count inclusive, whatever the page is.
    bar->SetPosition(3);
    EXPECT_EQ(bar->Knob()->rect.top, 70 + 80);
    EXPECT_TRUE(reported.empty()) << "setting from code reports nothing";

    XScrollBar* across = Bar(kScrollHorizontal, 140, 300, 400);
    across->SetRange(20, 5, 8);
    EXPECT_EQ(across->Knob()->rect.left, 300 + 20 + 20);
    EXPECT_EQ(across->Knob()->rect.top, 400);
    EXPECT_EQ(across->DownButton()->rect.left, 300 + 140 - 20);
}

TEST_F(ScrollBarTest, StepsAndWheelReportEveryPosition) {
    XScrollBar* bar = Bar(kScrollVertical, 140);
    // With a count of 2, the step back at 0 and the third step forward at 2 change nothing but are
    // still reported. A receiver must cope with the same position twice.
    bar->SetRange(2, 0, 1);
    bar->StepBack();
    bar->StepForward();
    bar->StepForward();
    bar->StepForward();
    EXPECT_EQ(reported, (std::vector<int32_t>{0, 1, 2, 2}));
    // The arrow buttons step: a click on the up button is released over it.
    Mouse(105, 55);
    // Press and release each get a frame of their own, so that the button sees both.
    Button(kMouseLeft, true);
    Frame();
    Button(kMouseLeft, false);
    Frame();
    EXPECT_EQ(bar->GetPosition(), 1);
    // A wheel notch away from the user steps back, towards the user forward.
    engine->inputSystem().mouseWheel(120);
    // The notch takes effect during this move, which also puts the pointer over the bar.
    Mouse(105, 100);
    EXPECT_EQ(bar->GetPosition(), 0);
    engine->inputSystem().mouseWheel(-120);
    Mouse(105, 101);
    EXPECT_EQ(bar->GetPosition(), 1);
    EXPECT_EQ(reported.back(), 1);
}

TEST_F(ScrollBarTest, DraggingTheKnob) {
    XScrollBar* bar = Bar(kScrollVertical, 140);  // track 70..170, knob 20
    bar->SetRange(40, 0, 5);
    Mouse(110, 75);
    Button(kMouseLeft, true);
    Frame();  // the knob is captured
    {
        // A list that updates its range during a drag must not pull the knob from under the mouse,
        // so the whole call is dropped and not kept for later.
        bar->SetRange(99, 3, 5);
        EXPECT_EQ(bar->GetCount(), 40) << "ignored while the button is held inside the bar";
    }
    // The knob's middle follows the mouse: 169 - 70 - 10 = 89, limited to the travel of 80, which
    // stands for the full count of 40.
    Mouse(110, 169);
    EXPECT_EQ(reported.back(), 40) << "the end of the track gives the count";
    EXPECT_EQ(bar->Knob()->rect.top, 70 + 80);
    Mouse(110, 79);
    EXPECT_EQ(reported.back(), 0) << "less than half a knob into the track";
    // 120 - 70 - 10 = 40 pixels of the 80, so half the count.
    Mouse(110, 120);
    EXPECT_EQ(reported.back(), 20) << "the knob's middle at the mouse: 40 / 80 x 40";
    EXPECT_EQ(bar->Knob()->rect.top, 70 + 40);
    const size_t before = reported.size();
    // The track covers 70 up to but not including 170, where the down button starts.
    Mouse(110, 170);
    EXPECT_EQ(reported.size(), before) << "the down button's edge is outside the track";
    Button(kMouseLeft, false);
    Frame();
    bar->SetRange(99, 3, 5);
    EXPECT_EQ(bar->GetCount(), 99);
}

TEST_F(ScrollBarTest, TrackNoLongerThanTheKnobReportsZero) {
    // Track and knob are equally long, so the travel is 0 and cannot be divided by; the position
    // must come out as 0.
    XScrollBar* bar = Bar(kScrollVertical, 60);  // track 20, knob 20
    bar->SetRange(7, 0, 1);
    Mouse(110, 75);
    Button(kMouseLeft, true);
    Frame();
    Mouse(110, 78);
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), 0);
    // Here the travel would even be negative, 10 - 24 = -14, and 0 is expected again.
    XScrollBar* shorter = Bar(kScrollVertical | kScrollCompact, 10, 300, 50);  // knob 24 in 10
    shorter->SetRange(5, 0, 1);
    Mouse(305, 55);
    EXPECT_EQ(reported.back(), 0);
    Button(kMouseLeft, false);
    Frame();
}

// The slider: bar 610, knob 508, maximum 3: travel 102.
class SliderTest : public ScrollBarTest {
protected:
    std::vector<double> values;
    // The knob keeps its 508 pixels whatever width is asked for, so a slider narrower than that
    // has no travel.
    XTiledSliderBar* Slider(int32_t width = 610, int32_t maximum = 3) {
        auto* bar = new XTiledSliderBar(XCallback<double>([this](double v) {
                                            values.push_back(v);
                                            return 0;
                                        }),
                                        width, maximum);
        root->AddChild(bar, false);
        bar->MoveTo(100, 200);
        return bar;
    }
};

TEST_F(SliderTest, RangeAndEdges) {
    XTiledSliderBar* bar = Slider();
    EXPECT_EQ(bar->GetWidth(), 610);
    EXPECT_EQ(bar->GetHeight(), 20);
    EXPECT_EQ(bar->Knob()->GetWidth(), 508);
    Mouse(150, 205);
    Button(kMouseLeft, true);
    Frame();
    EXPECT_TRUE(bar->IsDragging()) << "a press on the knob starts the bar's drag";
    Mouse(150, 205);  // the first move while dragging takes the grab: 50 into the knob
    EXPECT_EQ(bar->GrabOffset(), 50);
    // The value is maximum / travel x pixels + 0.0001, so the left end gives 0.0001 and not 0.
    EXPECT_FLOAT_EQ(static_cast<float>(values.back()), 0.0001f);
    // 400 less the grab of 50 and the bar's left edge of 100 is 250 pixels, limited to the travel
    // of 102.
    Mouse(400, 205);
    // This is an exact comparison, so the expected value is worked out in float, in this order,
    // and only then widened to double.
    EXPECT_EQ(values.back(), static_cast<double>(3.0f / 102 * 102 + 0.0001f)) << "fully right";
    EXPECT_FLOAT_EQ(static_cast<float>(values.back()), 3.0001f);
    EXPECT_EQ(bar->Knob()->rect.left, 100 + 102);
    Mouse(120, 205);
    EXPECT_FLOAT_EQ(static_cast<float>(values.back()), 0.0001f) << "fully left";
    // 151 - 50 - 100 = 1 pixel, worth 3 / 102 = 0.0294 before the 0.0001 is added.
    Mouse(151, 205);
    EXPECT_FLOAT_EQ(static_cast<float>(values.back()), static_cast<float>(3.0 / 102 * 1 + 0.0001));
    const size_t before = values.size();
    // The bar spans 100 to 710, and a pointer on either edge already counts as outside.
    Mouse(100, 205);
    Mouse(710, 205);
    Mouse(800, 205);
    EXPECT_EQ(values.size(), before) << "on or outside the edges nothing moves";
    Mouse(300, 205);
    Button(kMouseLeft, false);
    Frame();
    EXPECT_FALSE(bar->IsDragging());
    // The count is taken after the release, because the move to 300 was still part of the drag.
    const size_t released = values.size();
    Mouse(320, 205);
    EXPECT_EQ(values.size(), released);
}

TEST_F(SliderTest, GrabbedAtTheKnobEdgeKeepsRecomputing) {
    XTiledSliderBar* bar = Slider();
    Mouse(100 + 1, 205);
    Button(kMouseLeft, true);
    Frame();
    // The press was one pixel inside the knob, so the grab is 101 - 100 = 1.
    Mouse(101, 205);
    EXPECT_EQ(bar->GrabOffset(), 1);
    XTiledSliderBar* narrow = Slider(400, 3);  // narrower than its knob: nothing to travel
    // Moved below the first slider, so that the pointer at y 305 meets only this one.
    narrow->MoveTo(100, 300);
    // The button is still held from the first slider's drag and must come up before a new press
    // can start one here.
    Button(kMouseLeft, false);
    Frame();
    Mouse(150, 305);
    Button(kMouseLeft, true);
    Frame();
    Mouse(160, 305);
    // Without travel the value is exactly 0, with no 0.0001 added.
    EXPECT_EQ(values.back(), 0.0);
    Button(kMouseLeft, false);
    Frame();
}

}  // namespace scroll_bar_test
