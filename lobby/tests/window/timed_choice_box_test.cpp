// The question that answers itself, in its modal loop on the program's clock: open until its time
// is up, then closed with its own answer; without a time it waits for the player.
#include "lobby/window/timed_choice_box.h"

#include <gtest/gtest.h>

#include "platform/sys/clock.h"
#include "ui/tests/controls/modal_script.h"

namespace {

using uitest::kNotAnswered;

class TimedChoiceBoxTest : public uitest::ModalScriptFixture {
protected:
    void SetUp() override {
        ModalScriptFixture::SetUp();
        plat::SetClock(&clock);
    }
    void TearDown() override {
        plat::SetClock(nullptr);
        ModalScriptFixture::TearDown();
    }
    plat::ManualClock clock{7000};
};

TEST_F(TimedChoiceBoxTest, AnswersItselfWhenItsTimeIsUp) {
    const struct {
        const char* what;
        uint32_t limitMs;
        int32_t answerAtLimit;
        uint32_t waitedMs;
        int32_t result;
    } cases[] = {
        {"at the limit, the first button", 15000, 0, 15000, 0},
        {"at the limit, the second button", 15000, 1, 15000, 1},
        {"one millisecond short", 15000, 0, 14999, kNotAnswered},
        {"long past the limit", 5000, 1, 600000, 1},
        {"no limit waits for the player", 0, 0, 10000000, kNotAnswered},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* box = new XTimedChoiceBox(L"Reconnect?", c.limitMs, c.answerAtLimit);
        box->AddButton(L"Reconnect");
        box->AddButton(L"Off line");
        box->OnScreenResize();
        // A frame open, then the time passes, then frames to see it.
        Then([] {});
        Then([this, &c] { clock.Advance(c.waitedMs); });
        Then([] {});
        Then([] {});
        EXPECT_EQ(box->DoModal(true), c.result);
    }
}

}  // namespace
