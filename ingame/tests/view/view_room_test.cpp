// The view room: the screen it serves is the one the 3D view and its overlays ask while it runs,
// a screen that goes after another took over leaves the newer one in place, and the camera's
// focus goes out as the playback's view event, on the screen the room serves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ingame/view/event_playback.h"
#include "ingame/game_main.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/tests/ingame_test_support.h"
#include "ingame/tests/view/viewport_test_support.h"
#include "ingame/view/room/view_room.h"
#include "ingame/view/room/view_room_screen.h"
#include "ingame/view/view_hooks.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "platform/input/scan_codes.h"

namespace {

// A screen of the view room that says what it was asked.
class RecordingRoomScreen : public XViewRoomScreen {
public:
    explicit RecordingRoomScreen(std::string name) : name_(std::move(name)) {}

    bool GameRunning() override { return true; }
    bool InputAllowed() override { return true; }
    int32_t Phase() override { return 2; }
    bool OwnsFocus(const XWin*) override { return false; }
    void TakeFocus() override { Note("focus"); }
    void OnMapClick(int32_t, int32_t, int32_t, bool) override { Note("click"); }
    void OnRightMapClick(int32_t, int32_t, int32_t) override { Note("right click"); }
    void OnMapHover(int32_t, int32_t) override { Note("hover"); }
    void TakeScreenshot() override { Note("screenshot"); }
    void ShowOverview() override { Note("overview"); }
    void InvalidateMinimap() override { Note("minimap"); }
    bool RightPanelAttached() override { return false; }
    XWin& Window() override { return *window; }
    void ShowEvent(const XViewEvent& ev) override {
        Note("event " + std::to_string(ev.kind) + " " + std::to_string(ev.executor));
    }

    void Note(const std::string& what) { calls->push_back(name_ + " " + what); }

    std::vector<std::string>* calls = nullptr;
    XWin* window = nullptr;  // the view stands in for the screen's window

private:
    std::string name_;
};

class ViewRoomAloneTest : public viewtest::ViewportTest {
protected:
    ViewRoomAloneTest() {
        view->SetScreen(nullptr);  // the running screen, as the game's view has it
        first.calls = &calls;
        second.calls = &calls;
        first.window = view;
        second.window = view;
    }

    void PressF12() {
        inputs.keys = {plat::kScanF12};
        view->OnKeyDown();
        inputs.keys.clear();
    }

    std::vector<std::string> calls;
    RecordingRoomScreen first{"first"};
    RecordingRoomScreen second{"second"};
};

TEST_F(ViewRoomAloneTest, TheViewAsksTheRoomThatTookItLastUntilThatRoomLeaves) {
    XViewHooks& hooks = DefaultViewHooks();
    EXPECT_FALSE(view->gameRunning()) << "no screen runs";
    EXPECT_TRUE(hooks.RightPanelAttached());
    {
        XViewRoom firstRoom(first);
        firstRoom.TakeView();
        EXPECT_TRUE(view->gameRunning());
        EXPECT_FALSE(hooks.RightPanelAttached());
        PressF12();
        hooks.InvalidateMinimap();
        EXPECT_EQ(calls, (std::vector<std::string>{"first screenshot", "first minimap"}));

        XViewRoom secondRoom(second);
        secondRoom.TakeView();
        firstRoom.LeaveView();  // the older screen goes after the newer one took over
        calls.clear();
        view->UpdateHover();
        hooks.InvalidateMinimap();
        EXPECT_EQ(calls, (std::vector<std::string>{"second hover", "second minimap"}));
        EXPECT_TRUE(view->gameRunning());
    }
    // Both rooms are gone: the view answers that no game runs, and asks nobody.
    calls.clear();
    EXPECT_FALSE(view->gameRunning());
    EXPECT_TRUE(hooks.RightPanelAttached());
    view->UpdateHover();
    hooks.InvalidateMinimap();
    EXPECT_TRUE(calls.empty());
}

TEST_F(ViewRoomAloneTest, ARoomGoneOrClearedTakesOnlyItsOwnScreenOut) {
    XViewRoom secondRoom(second);
    {
        XViewRoom firstRoom(first);
        secondRoom.TakeView();
    }  // the first room never held the view: its going leaves the second in place
    PressF12();
    EXPECT_EQ(calls, (std::vector<std::string>{"second screenshot"}));
    XViewRoom::ClearView();
    EXPECT_FALSE(view->gameRunning());
}

TEST_F(ViewRoomAloneTest, TheFocusIsTheScreensCameraEventOnTheObject) {
    XViewRoom room(first);
    room.FocusCamera(812, false);
    room.FocusCountry(5, false);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"first event " + std::to_string(viewevent::kCameraToObject) + " 812",
                                        "first event " + std::to_string(viewevent::kCameraToObject) + " " +
                                            std::to_string(CountryUid(5))}));
}

using ingametest::ScreenFixture;

class ViewRoomScreenTest : public ScreenFixture {};

TEST_F(ViewRoomScreenTest, TheOverlaysAskTheRunningScreensPanelsAndNoneOnceItLeaves) {
    XViewHooks& hooks = DefaultViewHooks();
    auto* screen = NewScreen();
    screen->Hud().AttachPanels(nullptr, false);
    EXPECT_FALSE(hooks.RightPanelAttached());
    screen->Hud().AttachPanels(nullptr, true);
    EXPECT_TRUE(hooks.RightPanelAttached());
    screen->Hud().AttachPanels(nullptr, false);
    XGameMain::CloseCurrent();
    EXPECT_TRUE(hooks.RightPanelAttached()) << "no screen runs";
}

}  // namespace
