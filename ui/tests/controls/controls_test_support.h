#pragma once
// Support of the controls' tests: a clock the test sets, records put into the buttons table for
// the test's length, and a fixture of the window tree with fixed fonts, fake sprites and a
// recording draw target.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ui/controls/buttons/buttons_file.h"
#include "ui/tests/toolkit_test_support.h"
#include "ui/tests/ui_test_support.h"
#include "ui/ui_clock.h"

namespace uitest {

// Application time and frame time are both `now`; every frame steps `step` seconds.
class FakeUIClock : public XUIClock {
public:
    FakeUIClock() { SetUIClock(this); }
    ~FakeUIClock() override { SetUIClock(nullptr); }
    FakeUIClock(const FakeUIClock&) = delete;
    FakeUIClock& operator=(const FakeUIClock&) = delete;

    float AppTime() override { return now; }
    float FrameTime() override { return now; }
    float FrameStep() override { return step; }

    float now = 0.0f;
    float step = 0.0f;
};

// Button lines of the buttons file added to gButtonTable while it lives; the table is put back.
class ButtonRecords {
public:
    explicit ButtonRecords(const std::vector<std::wstring>& lines) : saved_(gButtonTable) {
        for (const std::wstring& line : lines) EXPECT_TRUE(ParseButtonLine(line));
    }
    ~ButtonRecords() { gButtonTable = saved_; }
    ButtonRecords(const ButtonRecords&) = delete;
    ButtonRecords& operator=(const ButtonRecords&) = delete;

private:
    XButtonTable saved_;
};

// The window tree with drawing fakes and the fake clock.
class ControlsFixture : public UiFixture {
protected:
    void TearDown() override {
        SetFocus(nullptr);
        UiFixture::TearDown();
    }

    // One frame: the queued mouse events, the dispatch, then every window's tick.
    void FrameAndTick() {
        Frame();
        TickWindows();
    }

    FixedUIFonts fonts;
    FakeSprites sprites;
    RecordingDrawTarget target{sprites};
    FakeUIClock clock;
};

}  // namespace uitest
