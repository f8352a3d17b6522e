// The options' slider: the knob's place for a value, the value from the pointer, the arrow keys
// on key-down and while focused, the caption and its focus colour; and the gamma slider, whose
// value reaches the engine when it is drawn.
#include "frontend/options/simple_slider.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/user_data/settings.h"
#include "core/engine/engine.h"
#include "frontend/options/gamma_slider.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/focus.h"
#include "ui/tests/controls/modal_script.h"

namespace {

// Drives the options' sliders without a dialog around them: each is put under the root window at a
// fixed place, then moved by pointer, by key state or by a direct call. The value is the one
// source for the knob's place and the caption, and the tests follow it from input to drawn
// sprites. Keys go through the engine's input system and need a frame before the slider can see
// them. For the gamma slider the path goes on at Draw, which passes a changed value to the engine
// and to the settings file.
class SimpleSliderTest : public uitest::ModalScriptFixture {
protected:
    void SetUp() override {
        ModalScriptFixture::SetUp();
        Text("g_040", L"%s (off, %d%%)");
    }
    XSimpleSlider* Place(XSimpleSlider* slider) {
        root->AddChild(slider, false);
        // The fixed corner at 100,200 is what the pointer and sprite coordinates in the tests are
        // counted from.
        slider->MoveToInParent(100, 200);
        return slider;
    }
    void Key(uint8_t scan, bool down) {
        engine->inputSystem().keyEvent(scan, down);
        // The frame lets the input system take in the new key state before the test calls the
        // slider.
        Frame();
    }
};

TEST_F(SimpleSliderTest, ValueCaptionAndKnob) {
    // The knob's place fits 40 + value * 115 / 100 with the fraction dropped: 33 gives 40 + 37 =
    // 77 and 50 gives 40 + 57 = 97. Values outside 0 to 100 are clamped first, so 150 behaves as
    // 100. At 0 the caption uses the "off" text.
    const struct {
        int32_t given;
        int32_t value;
        int32_t knobX;
        const wchar_t* caption;
    } table[] = {
        {40, 40, 86, L"Music (40%)"},   {0, 0, 40, L"Music (off, 0%)"}, {100, 100, 155, L"Music (100%)"},
        {150, 100, 155, L"Music (100%)"}, {-5, 0, 40, L"Music (off, 0%)"}, {33, 33, 77, L"Music (33%)"},
        {50, 50, 97, L"Music (50%)"},
    };
    for (const auto& c : table) {
        auto* slider = Place(new XSimpleSlider(L"Music", c.given));
        EXPECT_EQ(slider->GetValue(), c.value) << c.given;
        EXPECT_EQ(slider->KnobX(), c.knobX) << c.given;
        EXPECT_EQ(slider->Caption()->GetText(), c.caption) << c.given;
        EXPECT_EQ(slider->GetWidth(), 190);
        EXPECT_EQ(slider->GetHeight(), 40);
        EXPECT_EQ(slider->Caption()->rect.left - slider->rect.left, 40);
        EXPECT_EQ(slider->Caption()->rect.top - slider->rect.top, -15);
        // Drops what was drawn before, so exactly the two sprites of this Draw are counted: the
        // track first, the knob over it.
        target.draws.clear();
        slider->Draw();
        const std::vector<std::string> pictures = target.Starting("sprite");
        ASSERT_EQ(pictures.size(), 2u);
        EXPECT_EQ(pictures[0], "sprite 8201.dds at 140,200");
        EXPECT_EQ(pictures[1], "sprite 8200.dds at " + std::to_string(100 + c.knobX) + ",220");
        slider->Destroy();
    }
}

TEST_F(SimpleSliderTest, PointerDrags) {
    auto* slider = Place(new XSimpleSlider(L"Music", 50));
    // The pointer counts one step per pixel from 60 pixels right of the slider's left edge: x =
    // 190 gives 190 - 100 - 60 = 30. This scale differs from the knob's 1.15 pixels per step.
    Mouse(100 + 60 + 30, 210);
    Button(kMouseLeft, true);
    Frame();
    EXPECT_TRUE(slider->IsDragging());
    EXPECT_EQ(slider->GetValue(), 30);
    Mouse(100 + 60 + 120, 210);
    EXPECT_EQ(slider->GetValue(), 100) << "clamped at the top";
    // 20 - 60 = -40, which is clamped to 0.
    Mouse(100 + 20, 210);
    EXPECT_EQ(slider->GetValue(), 0) << "clamped at the bottom";
    Mouse(100 + 60 + 75, 215);
    EXPECT_EQ(slider->GetValue(), 75);
    Button(kMouseLeft, false);
    Frame();
    EXPECT_FALSE(slider->IsDragging());
    Mouse(100 + 60 + 10, 215);
    EXPECT_EQ(slider->GetValue(), 75) << "moving without the button changes nothing";
    slider->Destroy();
}

TEST_F(SimpleSliderTest, ArrowsStepOnKeyDownAndWhileFocused) {
    auto* slider = Place(new XSimpleSlider(L"Music", 99));
    Key(XSimpleSlider::kKeyRight, true);
    // The slider has no focus yet: OnKeyDown steps without it, while Tick needs it.
    slider->OnKeyDown();
    EXPECT_EQ(slider->GetValue(), 100);
    slider->OnKeyDown();
    EXPECT_EQ(slider->GetValue(), 100) << "kept at 100";
    slider->Tick();
    EXPECT_EQ(slider->GetValue(), 100);
    // Released before Left goes down, so a single arrow is held at a time.
    Key(XSimpleSlider::kKeyRight, false);
    Key(XSimpleSlider::kKeyLeft, true);
    slider->Tick();
    EXPECT_EQ(slider->GetValue(), 100) << "no repeat without the focus";
    SetFocus(slider);
    EXPECT_EQ(slider->Caption()->GetColor(), XSimpleSlider::kFocusedCaptionColor);
    // A held key moves the value one step per tick: 100, 99, 98, 97.
    for (int i = 0; i < 3; ++i) slider->Tick();
    EXPECT_EQ(slider->GetValue(), 97);
    slider->OnKeyDown();
    EXPECT_EQ(slider->GetValue(), 96);
    Key(XSimpleSlider::kKeyLeft, false);
    slider->Tick();
    EXPECT_EQ(slider->GetValue(), 96);
    SetFocus(root);
    EXPECT_EQ(slider->Caption()->GetColor(), XSimpleSlider::kCaptionColor);
    slider->Destroy();
}

TEST_F(SimpleSliderTest, GammaFollowsTheKnob) {
    ASSERT_NE(gEngine, nullptr);
    gEngine->settings.gamma = 1.0f;
    auto* slider = static_cast<XGammaSlider*>(Place(new XGammaSlider(L"Brightness", 50)));
    EXPECT_EQ(slider->Caption()->GetText(), L"Brightness 1.00");
    // The value is still the one the slider was built with, so Draw stores nothing.
    slider->Draw();
    EXPECT_EQ(GetSettingString("Graphix", "Gamma", "none"), "none") << "an unchanged value is not applied";
    // Gamma fits 1.5 - value / 100, and the caption shows its inverse: 0 gives 1.5 and 1 / 1.5 =
    // 0.67, while 100 gives 0.5 and 2.00. The last row returns to the starting value and is still
    // applied, because it differs from the 100 applied before it.
    const struct {
        int32_t value;
        float gamma;
        const wchar_t* caption;
    } table[] = {{0, 1.5f, L"Brightness 0.67"}, {100, 0.5f, L"Brightness 2.00"}, {50, 1.0f, L"Brightness 1.00"}};
    for (const auto& c : table) {
        slider->SetValue(c.value);
        slider->Draw();
        EXPECT_EQ(slider->AppliedValue(), c.value);
        EXPECT_FLOAT_EQ(gEngine->settings.gamma, c.gamma);
        // Makes the next read come from the file, not from the cache.
        ClearSettingsCache();
        EXPECT_FLOAT_EQ(GetSettingFloat("Graphix", "Gamma", -1.0f), c.gamma) << "stored at once";
        EXPECT_EQ(slider->Caption()->GetText(), c.caption);
    }
    slider->Destroy();
}

}  // namespace
