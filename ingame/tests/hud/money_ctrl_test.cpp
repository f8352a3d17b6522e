// A money value: visibility by value, centring, and the colour pulse on the fake frame clock.
#include "ingame/hud/money_ctrl.h"

#include "ingame/tests/hud/right_panel_test_support.h"

namespace {

using rightpaneltest::PanelFixture;

class MoneyCtrlTest : public PanelFixture {};

TEST_F(MoneyCtrlTest, ValueIsVisibleFromZeroUp) {
    auto* value = new XMoneyCtrl();
    root->AddChildAt(100, 50, value, false);
    for (int32_t v : {5, 0, -1, -7, 123}) {
        value->SetValue(v);
        EXPECT_EQ(value->IsValueVisible(), v >= 0) << v;
    }
    target.draws.clear();
    value->Draw();
    // 123 in 21 pixels centred in 60: (60 - 21) >> 1 = 19; 4 below the top.
    EXPECT_EQ(target.draws, std::vector<std::string>{"text \"123\" at 119,54 #FFFF6901"});
    value->RemoveFromParent();
}

TEST_F(MoneyCtrlTest, PulseRisesToOrangeFallsToRedAndKeepsItsLowBytesClear) {
    auto* value = new XMoneyCtrl();
    root->AddChild(value, false);
    value->SetBlinking(true);
    EXPECT_EQ(value->CurrentColor(), 0xFF880000u);
    EXPECT_TRUE(value->IsRising());

    // 0.1 s: 1566259 colour units, the low bytes cleared.
    clock.step = 0.1f;
    value->UpdateBlink();
    EXPECT_EQ(value->CurrentColor(), (0xFF880000u + 1566259u) & 0xFFFF0000u);
    EXPECT_TRUE(value->IsRising());

    // Rising reaches the high end: held there, then falling.
    int frames = 0;
    while (value->IsRising() && frames < 100) {
        value->UpdateBlink();
        ++frames;
        EXPECT_EQ(value->CurrentColor() & 0xFFFFu, value->IsRising() ? 0u : 0x7F00u);
    }
    EXPECT_EQ(value->CurrentColor(), 0xFFFF7F00u);
    EXPECT_EQ(frames, 5);  // B6, CD, E4, FB, then the high end

    value->UpdateBlink();
    EXPECT_EQ(value->CurrentColor(), (0xFFFF7F00u - 1566259u) & 0xFFFF0000u);
    EXPECT_FALSE(value->IsRising());
    while (!value->IsRising() && frames < 100) {
        value->UpdateBlink();
        ++frames;
    }
    EXPECT_EQ(value->CurrentColor(), 0xFF880000u);

    // A huge step (a stalled frame) clamps without passing the ends.
    clock.step = 1000.0f;
    value->UpdateBlink();
    EXPECT_EQ(value->CurrentColor(), 0xFFFF7F00u);
    value->UpdateBlink();
    EXPECT_EQ(value->CurrentColor(), 0xFF880000u);

    // No time: no change.
    clock.step = 0.0f;
    value->UpdateBlink();
    EXPECT_EQ(value->CurrentColor(), 0xFF880000u);

    value->SetBlinking(false);
    EXPECT_EQ(value->CurrentColor(), 0xFFFF6901u);
    value->RemoveFromParent();
}

TEST_F(MoneyCtrlTest, DrawingAdvancesThePulseOnlyWhileVisible) {
    auto* value = new XMoneyCtrl();
    root->AddChild(value, false);
    value->SetValue(4);
    value->SetBlinking(true);
    clock.step = 0.1f;
    value->Draw();
    EXPECT_EQ(value->CurrentColor(), 0xFF9F0000u);
    value->SetValue(-1);
    value->Draw();
    EXPECT_EQ(value->CurrentColor(), 0xFF9F0000u);
    value->RemoveFromParent();
}

}  // namespace
