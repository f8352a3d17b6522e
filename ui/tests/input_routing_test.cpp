/*
 * Checks how mouse, keyboard, timing and posted events find their windows, up to a run of the
 * whole main loop. Mouse input goes to the window under the cursor unless a drag has captured it,
 * and a modal window shuts out everything behind it. Keys and characters are offered to the
 * top-layer window first, and its result decides whether the focus window gets them too. Most
 * tests give input through the fixture's helpers and then count the lines that the windows wrote
 * to the journal.
 */
#include <gtest/gtest.h>

#include "platform/input/scan_codes.h"
#include "ui/controls/menus/context_menu.h"
#include "ui/tests/ui_test_support.h"

namespace {

using uitest::TestWin;
using uitest::UiFixture;

class InputRoutingTest : public UiFixture {};

TEST_F(InputRoutingTest, HoverEntersAndLeaves) {
    TestWin* a = Child(root, "a", XRect{0, 0, 100, 100});
    TestWin* b = Child(root, "b", XRect{200, 0, 300, 100});
    journal.events.clear();
    // The move is delivered first, and passed up to the root, before enter and leave are worked
    // out. The second move stays inside the same window and so adds no enter, and on a change the
    // old window's leave comes before the new one's enter.
    Mouse(50, 50);
    Mouse(60, 50);
    Mouse(250, 50);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"a move 50,50", "root move 50,50", "a enter",
                                                        "a move 60,50", "root move 60,50", "b move 250,50",
                                                        "root move 250,50", "a leave", "b enter"}));
    EXPECT_EQ(gHoverWin, b);
    (void)a;
}

TEST_F(InputRoutingTest, DraggingMovesTheWindowWithoutEnterOrLeaveAndStopsAtTheCorner) {
    TestWin* box = Child(root, "box", XRect{100, 100, 150, 150}, kWinDraggable);
    // The box is grabbed 20 pixels in from its left and top edges, and this distance is kept while
    // dragging: with the mouse at 90,100 its corner is at 70,80.
    Mouse(120, 120);
    Button(0, true);
    Frame();
    EXPECT_EQ(gCaptureWin, box);
    journal.events.clear();
    Mouse(90, 100);  // over the root now, but the box is captured
    EXPECT_EQ(box->rect.left, 70);
    EXPECT_EQ(box->rect.top, 80);
    // The position is limited to the 800 x 600 screen while the mouse itself is not. The 50-pixel
    // box stops at 0,0 and later with its right and bottom edges at 800 and 600.
    Mouse(-200, -200);
    EXPECT_EQ(box->rect.left, 0) << "stopped at the top-left corner";
    EXPECT_EQ(box->rect.top, 0);
    EXPECT_EQ(journal.Count("box leave") + journal.Count("root enter"), 0)
        << "no enter or leave while dragging";
    Mouse(5000, 5000);
    EXPECT_EQ(box->rect.right, 800) << "and at the bottom-right corner";
    EXPECT_EQ(box->rect.bottom, 600);
    Button(0, false);
    Frame();
    EXPECT_EQ(gCaptureWin, nullptr);
    // The captured window gets the release although the cursor is far outside it, and the
    // coordinates it receives are those of the mouse, not limited to the screen.
    EXPECT_EQ(journal.Count("box lup 5000,5000"), 1);
}

// The focus and the click take different paths. The search for a focusable window climbs from the
// inner window to its parent, while the button event itself stays with the inner window.
TEST_F(InputRoutingTest, ALeftClickFocusesTheNearestFocusableWindowUpwards) {
    TestWin* field = Child(root, "field", XRect{0, 0, 400, 400}, kWinFocusable);
    TestWin* inner = Child(field, "inner", XRect{10, 10, 100, 100});
    Mouse(20, 20);
    Button(0, true);
    Frame();
    EXPECT_EQ(gFocusWin, field) << "a focusable window nested in a non-focusable child's parent chain";
    EXPECT_EQ(journal.Count("inner ldown 20,20"), 1);
    EXPECT_EQ(journal.Count("field ldown 20,20"), 0) << "the derived handler does not pass it on";
    (void)inner;
}

// The button numbers are 0 for left, 1 for right and 2 for middle. A Frame follows each change so
// that press and release are handled as separate events.
TEST_F(InputRoutingTest, ButtonsAndWheelReachTheWindowUnderTheMouse) {
    Child(root, "target", XRect{0, 0, 100, 100});
    Mouse(10, 10);
    journal.events.clear();
    Button(2, true);
    Frame();
    Button(2, false);
    Frame();
    Button(1, true);
    Frame();
    Button(1, false);
    Frame();
    engine->inputSystem().mouseWheel(plat::kWheelDelta);
    Frame();
    for (const char* e : {"target mdown 10,10", "target mup 10,10", "target rdown 10,10", "target rup 10,10",
                          "target wheel 10,10"})
        EXPECT_EQ(journal.Count(e), 1) << e;
}

TEST_F(InputRoutingTest, WithAModalWindowOnlyItIsHit) {
    Child(root, "behind", XRect{0, 0, 800, 600}, kWinFocusable);
    auto* dialog = new TestWin(journal, "dialog", XRect{100, 100, 200, 200});
    PushModal(dialog, true);
    // The point lies outside the dialog but over the window behind it. The click must reach
    // neither that window nor the focus.
    Mouse(10, 10);
    Button(0, true);
    Frame();
    EXPECT_EQ(gFocusWin, nullptr);
    EXPECT_EQ(journal.Count("behind ldown 10,10"), 0);
    auto* menu = new TestWin(journal, "menu", XRect{0, 0, 50, 50});
    // Set directly, without adding the window to a tree, so it has to be cleared again before the
    // menu is destroyed.
    gInstantMenu = menu;
    EXPECT_EQ(WindowUnderPoint({10, 10}), menu) << "the top layer comes first";
    EXPECT_EQ(WindowUnderPoint({150, 150}), dialog);
    gInstantMenu = nullptr;
    dialog->RemoveFromParent();
    dialog->Destroy();
    menu->Destroy();
}

// Stands in for the context menu and writes its opening and closing to the journal. It owns its
// window from construction to destruction, while being shown or hidden just adds it to the tree or
// takes it out.
class FakeContextMenu : public XContextMenu {
public:
    explicit FakeContextMenu(uitest::Journal& journal)
        : journal_(journal), window_(new TestWin(journal, "menu")) {}
    ~FakeContextMenu() override { window_->Destroy(); }
    XWin* Window() override { return window_; }
    void Close() override {
        journal_.Add("menu close");
        // The owner is forgotten before the window leaves the tree, so by the time of the removal
        // the menu no longer belongs to anyone.
        owner_ = nullptr;
        window_->RemoveFromParent();
    }
    void OpenAt(XPoint p) override { journal_.Add("menu open " + std::to_string(p.x)); }
    XWin* Owner() override { return owner_; }
    void SetOwner(XWin* owner) override { owner_ = owner; }
    void SetChosenHandler(const XCallback<XWin*>& handler) override { chosen = handler; }
    // Public so that a test can call the handler as if an entry had been chosen.
    XCallback<XWin*> chosen;

private:
    uitest::Journal& journal_;
    TestWin* window_;
    XWin* owner_ = nullptr;
};

TEST_F(InputRoutingTest, ContextMenuOpensOnTheRightButtonAndClosesOnAClickElsewhere) {
    // The factory captures the fixture, so it is cleared at the end of the test before the fixture
    // goes away.
    gContextMenuFactory = [this] { return std::make_unique<FakeContextMenu>(journal); };
    CreateContextMenu();
    auto* menu = static_cast<FakeContextMenu*>(gContextMenu);
    TestWin* owner = Child(root, "owner", XRect{0, 0, 100, 100});
    int filled = 0;
    int chosen = 0;
    // The first callback answers a choice, the second fills the menu. Opening must run the second
    // once and leave the first alone until something is chosen.
    owner->SetContextMenu(XCallback<XWin*>([&chosen](XWin*) { return ++chosen; }),
                          XCallback<XWin*>([&filled](XWin*) { return ++filled; }));
    Mouse(30, 30);
    Button(1, true);
    Frame();
    EXPECT_TRUE(IsContextMenuOpen());
    EXPECT_EQ(menu->Window()->parent, root) << "hosted by the application root window";
    EXPECT_EQ(menu->Owner(), owner);
    EXPECT_EQ(filled, 1);
    menu->chosen(nullptr);
    EXPECT_EQ(chosen, 1);
    Button(1, false);
    Frame();
    // The menu was opened at 30,30, and a left press away from it has to close it exactly once.
    Mouse(500, 500);
    Button(0, true);
    Frame();
    EXPECT_FALSE(IsContextMenuOpen());
    EXPECT_EQ(journal.Count("menu close"), 1);

    Button(0, false);
    Frame();
    Mouse(30, 30);
    Button(1, true);
    Frame();
    ASSERT_TRUE(IsContextMenuOpen());
    owner->RemoveFromParent();  // its owner leaves: the menu closes
    EXPECT_FALSE(IsContextMenuOpen());
    DestroyContextMenu();
    gContextMenuFactory = nullptr;
}

// The argument of HandleKeyPress says whether Tab is held. A window returns 0 when it has used the
// key and 1 to pass it on, and even then the focus window gets it only when Tab is up.
TEST_F(InputRoutingTest, KeysGoToTheTopLayerThenToAShownFocusWindow) {
    TestWin* field = Child(root, "field", XRect{}, kWinFocusable);
    SetFocus(field);
    HandleKeyPress(false);
    EXPECT_EQ(journal.Count("field key"), 1) << "no top-layer window: the focus window has it";

    auto* menu = new TestWin(journal, "menu");
    gInstantMenu = menu;
    menu->keyResult = 0;  // taken
    HandleKeyPress(false);
    EXPECT_EQ(journal.Count("menu key"), 1);
    EXPECT_EQ(journal.Count("field key"), 1);
    menu->keyResult = 1;  // passed on
    HandleKeyPress(true);
    EXPECT_EQ(journal.Count("field key"), 1) << "not while Tab is held";
    HandleKeyPress(false);
    EXPECT_EQ(journal.Count("field key"), 2);

    // Added with true so that removing it leaves it alive. Its child keeps the focus while no
    // longer being part of the shown tree, which is the state being tested.
    auto* loose = new TestWin(journal, "loose");
    root->AddChild(loose, true);
    TestWin* hidden = Child(loose, "hidden", XRect{}, kWinFocusable);
    SetFocus(hidden);
    loose->RemoveFromParent();
    HandleKeyPress(false);
    EXPECT_EQ(journal.Count("hidden key"), 0) << "a focus window that is not shown";
    gInstantMenu = nullptr;
    loose->Destroy();
    menu->Destroy();
}

// Unlike keys, characters go nowhere without a top-layer window, even when a window has the focus.
// With one present, its result decides again: 1 passes the character on, 0 keeps it.
TEST_F(InputRoutingTest, CharactersNeedTheTopLayerWindow) {
    TestWin* field = Child(root, "field", XRect{}, kWinFocusable);
    SetFocus(field);
    DeliverChar('a');
    EXPECT_EQ(journal.Count("field char 97"), 0) << "no top-layer window: nobody";
    auto* menu = new TestWin(journal, "menu");
    gInstantMenu = menu;
    menu->charResult = 1;
    DeliverChar('b');
    EXPECT_EQ(journal.Count("menu char 98"), 1);
    EXPECT_EQ(journal.Count("field char 98"), 1);
    menu->charResult = 0;
    DeliverChar('c');
    EXPECT_EQ(journal.Count("field char 99"), 0);
    gInstantMenu = nullptr;
    menu->Destroy();
}

TEST_F(InputRoutingTest, IsKeyDownConsumesThePress) {
    enKeyboard& kb = engine->input->keyboard;
    engine->inputSystem().keyEvent(plat::kScanPadEnter, true);
    kb.poll();
    EXPECT_TRUE(kb.isPressed(plat::kScanPadEnter));
    // The second argument says whether to consume the press. This call just looks, the next one
    // consumes, and the one after that finds nothing, for keypad Enter as well as for Enter.
    EXPECT_TRUE(IsKeyDown(plat::kScanReturn, false)) << "Enter answers for keypad Enter";
    EXPECT_TRUE(IsKeyDown(plat::kScanReturn, true));
    EXPECT_FALSE(IsKeyDown(plat::kScanReturn, false)) << "both Enter keys consumed";
    EXPECT_FALSE(kb.isPressed(plat::kScanPadEnter));
    // Consuming clears the pressed state but marks the key as having been down. For a key that is
    // up, no such mark is made, as the last check shows.
    EXPECT_TRUE(kb.wasDown(plat::kScanPadEnter));
    EXPECT_EQ(kb.firstPressed(), -1) << "nobody else sees the press";
    EXPECT_FALSE(IsKeyDown(plat::kScanPadEnter, false));
    EXPECT_FALSE(IsKeyDown(plat::kScanA, true));
    EXPECT_FALSE(kb.wasDown(plat::kScanA)) << "consuming a key that is up changes nothing";
}

TEST_F(InputRoutingTest, TickUsesASnapshotOfTheLiveWindows) {
    TestWin* creator = Child(root, "creator", XRect{});
    TestWin* victim = Child(root, "victim", XRect{});
    TestWin* born = nullptr;
    // The first window ticks before the second and changes the tree in the middle of the pass.
    // Iterating over the live list directly would meet the new window in the same frame or touch
    // the destroyed one.
    creator->onTick = [&] {
        if (!born) {
            born = Child(root, "born", XRect{});
            victim->RemoveFromParent();  // destroyed before its turn
        }
    };
    journal.events.clear();
    TickWindows();
    EXPECT_EQ(journal.Count("born tick"), 0) << "new windows tick from the next frame";
    EXPECT_EQ(journal.Count("victim tick"), 0) << "destroyed windows are skipped";
    TickWindows();
    EXPECT_EQ(journal.Count("born tick"), 1);
    EXPECT_EQ(journal.Count("creator tick"), 2);
}

TEST_F(InputRoutingTest, ScreenSizeReachesEveryLiveWindow) {
    Child(root, "a", XRect{});
    auto* dead = new TestWin(journal, "dead");
    // The extra reference keeps the memory alive after Destroy, so this is a window that is
    // destroyed but not yet freed. Such a window must not be told about the new size, and Release
    // gives the last reference back.
    dead->AddRef();
    dead->Destroy();
    SetScreenSize(1024, 768);
    EXPECT_EQ(GetScreenSize().width, 1024);
    EXPECT_EQ(journal.Count("a resize"), 1);
    EXPECT_EQ(journal.Count("root resize"), 1);
    EXPECT_EQ(journal.Count("dead resize"), 0);
    dead->Release();
}

TEST_F(InputRoutingTest, PostedWindowsAreServedOnceInTheirFrame) {
    TestWin* a = Child(root, "a", XRect{});
    // The counter lives in the callback and limits the second posting to the first call. The
    // window is thus served once in each of two passes, and the third finds nothing; serving it in
    // the same pass would count 2 too early.
    a->onPosted = [a, n = 0]() mutable {
        if (n++ == 0) PostWindow(a);  // posted again while served: next frame
    };
    PostWindow(a);
    ProcessPostedWindows();
    EXPECT_EQ(journal.Count("a posted"), 1);
    ProcessPostedWindows();
    EXPECT_EQ(journal.Count("a posted"), 2);
    ProcessPostedWindows();
    EXPECT_EQ(journal.Count("a posted"), 2);
}

TEST_F(InputRoutingTest, BusyCursorIsRestoredAndBlocksChanges) {
    TestWin* a = Child(root, "a", XRect{0, 0, 100, 100});
    // A value other than the default, so the test can tell a restored cursor from one that was
    // merely reset. The change to 5 while busy must not be remembered either: afterwards the kind
    // is 11 again.
    a->SetCursorKind(11);
    SetBusyCursorAll();
    EXPECT_EQ(a->cursorKind, kCursorBusy);
    a->SetCursorKind(5);
    EXPECT_EQ(a->cursorKind, kCursorBusy) << "ignored while busy";
    RestoreCursorAll();
    EXPECT_EQ(a->cursorKind, 11);
    EXPECT_EQ(root->cursorKind, 0);
    Mouse(5, 5);
    // DispatchMouse returns the cursor kind of the window under the mouse.
    EXPECT_EQ(DispatchMouse(true), 11);
}

TEST_F(InputRoutingTest, TheMainLoopDrivesTheTree) {
    TestWin* field = Child(root, "field", XRect{0, 0, 200, 200}, kWinFocusable);
    // Needed because characters are delivered only when there is a top-layer window. It passes
    // keys and characters on with 1, and stands at the right edge, away from the click at 50,50.
    auto* menu = new TestWin(journal, "menu", XRect{700, 0, 800, 50});
    menu->keyResult = 1;
    menu->charResult = 1;
    gInstantMenu = menu;
    // Input is spread over several pumps so that each step finds the result of the one before: the
    // click gives the field the focus, and the key and the character come a pump later. The close
    // message at pump 4 ends the loop, without which run() would not return.
    nullWindow->onPump = [&](int pump) {
        if (pump == 1) {
            engine->inputSystem().cursorMoved(50, 50);
            engine->inputSystem().mouseButtonEvent(0, true);
        }
        if (pump == 2) {
            engine->inputSystem().keyEvent(plat::kScanZ, true);
            nullWindow->queue(plat::WindowMessageType::kChar, 'z');
        }
        if (pump == 4) nullWindow->queue(plat::WindowMessageType::kClose);
    };
    engine->run();
    EXPECT_EQ(gFocusWin, field);
    EXPECT_EQ(journal.Count("field ldown 50,50"), 1);
    EXPECT_EQ(journal.Count("field key"), 1);
    EXPECT_EQ(journal.Count("field char 122"), 1);
    EXPECT_EQ(journal.Count("field tick"), 4);
    gInstantMenu = nullptr;
    menu->Destroy();
}

}  // namespace
