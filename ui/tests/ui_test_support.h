/*
 * Provides the base fixture for window tests and a window that logs the calls it gets. UiFixture
 * builds the engine first and then the tree, the desktop and the root on it; at the end it
 * releases the tree before the engine and checks that no window is left registered. Input goes in
 * through the engine's input system and reaches windows only when Frame polls the devices and
 * dispatches. TestWin writes label and event to the fixture's journal, which tests count or
 * compare, and its public fields let a test set answers or run code inside a call.
 */
#pragma once
// A window tree on an engine without a display: the null window, the input devices fed by the
// test, the tree installed as the engine's window tree host, a desktop of 800 x 600 and an
// application root window under it. Windows record what happens to them in a journal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/engine/engine.h"
#include "core/tests/engine/engine_test_support.h"
#include "platform/window/null_main_window.h"
#include "ui/focus.h"
#include "ui/input_routing.h"
#include "ui/modal_stack.h"
#include "ui/win.h"
#include "ui/window_registry.h"
#include "ui/window_tree.h"
#include "ui/window_tree_host.h"

namespace uitest {

using qrvtest::Journal;

// Some handlers only note the event and return 0, so XWin's own handling does not run: the left
// and middle buttons, the wheel, show and resize. Others, such as right button down, move, enter,
// leave and the focus pair, note it and then let XWin act.
class TestWin : public XWin {
public:
    TestWin(Journal& journal, std::string label, XRect r = XRect{0, 0, 100, 100})
        : XWin(r), journal_(journal), label_(std::move(label)) {
        // The label is also the window's registered name, so FindWindowByName finds it until the
        // test renames it.
        SetName(label_);
    }
    // The "freed" entry marks the real deletion, not the call of Destroy: a window someone still
    // holds writes it only at the last Release. The flag serves tests that must not touch the
    // window any more.
    ~TestWin() override {
        journal_.Add(label_ + " freed");
        if (freed) *freed = true;
    }
    int OnShow() override { return Note("show"); }
    void Draw() override {
        journal_.Add(label_ + " draw");
        XWin::Draw();
    }
    int OnLButtonDown(XPoint p) override { return Note("ldown", p); }
    int OnLButtonUp(XPoint p) override { return Note("lup", p); }
    int OnRButtonDown(XPoint p) override {
        Note("rdown", p);
        return XWin::OnRButtonDown(p);
    }
    int OnRButtonUp(XPoint p) override { return Note("rup", p); }
    int OnMButtonDown(XPoint p) override { return Note("mdown", p); }
    int OnMButtonUp(XPoint p) override { return Note("mup", p); }
    int OnMouseWheel(XPoint p) override { return Note("wheel", p); }
    int OnMouseMove(XPoint p, XPoint d) override {
        Note("move", p);
        return XWin::OnMouseMove(p, d);
    }
    int OnMouseEnter() override {
        Note("enter");
        return XWin::OnMouseEnter();
    }
    int OnMouseLeave() override {
        Note("leave");
        return XWin::OnMouseLeave();
    }
    int OnKeyDown() override {
        Note("key");
        return keyResult;
    }
    // XWin handles the character in any case; charResult, when 0 or more, replaces only the
    // answer.
    int OnChar(uint32_t c) override {
        journal_.Add(label_ + " char " + std::to_string(c));
        const int base = XWin::OnChar(c);
        return charResult >= 0 ? charResult : base;
    }
    int OnSetFocus() override {
        Note("focus");
        return XWin::OnSetFocus();
    }
    int OnKillFocus(XWin* next) override {
        Note("unfocus");
        return XWin::OnKillFocus(next);
    }
    // The hook runs inside the tick, so a test can act in the middle of a modal loop, for instance
    // to close its window.
    void Tick() override {
        Note("tick");
        if (onTick) onTick();
    }
    int OnPosted() override {
        Note("posted");
        if (onPosted) onPosted();
        return 0;
    }
    int OnScreenResize() override { return Note("resize"); }

    int keyResult = 0;
    int charResult = -1;  // -1: the base's answer
    bool* freed = nullptr;
    std::function<void()> onTick;
    std::function<void()> onPosted;

private:
    int Note(const std::string& what) {
        journal_.Add(label_ + " " + what);
        return 0;
    }
    int Note(const std::string& what, XPoint p) {
        journal_.Add(label_ + " " + what + " " + std::to_string(p.x) + "," + std::to_string(p.y));
        return 0;
    }
    Journal& journal_;
    std::string label_;
};

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The factories are global, so each test starts from fresh ones; the empty sleep keeps the
        // engine from really waiting.
        gEngineFactories = enEngineFactories{};
        gEngineFactories.sleep = [](uint32_t) {};
        engine = std::make_unique<enEngine>();
        auto window = std::make_unique<plat::NullMainWindow>(&engine->inputSystem());
        // The engine takes the window over below, so this plain pointer is good only until the
        // engine is reset.
        nullWindow = window.get();
        window->create("test", plat::WindowMode{});
        engine->window = std::move(window);
        engine->input = std::make_unique<enInput>();
        engine->input->init(&engine->inputSystem());
        engine->pumpMessages();  // the new window's activation
        // Counting restarts here, so a test sees only the pumps it caused itself.
        nullWindow->pumps = 0;
        InstallWindowTree();
        ResetMouseDispatch();
        SetScreenSize(800, 600);
        CreateDesktop();
        root = new TestWin(journal, "root", XRect{0, 0, 800, 600});
        gDesktop->AddChild(root, false);
        gAppRootWindow = root;
        // Building the tree has left entries of its own; tests expect to start with an empty
        // journal.
        journal.events.clear();
    }

    // The registry is checked after the tree has let go of its windows, so a window that a test
    // made and forgot to destroy fails it here.
    void TearDown() override {
        ReleaseWindowTree();
        EXPECT_TRUE(gWindowRegistry.empty()) << gWindowRegistry.size() << " windows left registered";
        EXPECT_TRUE(gWindowNames.empty());
        SetWindowTreeHost(nullptr);
        engine.reset();
        gEngineFactories = enEngineFactories{};
    }

    // A window handed to the tree under parent (destroyed when removed).
    TestWin* Child(XWin* parent, const std::string& label, XRect r, uint32_t flags = 0) {
        auto* win = new TestWin(journal, label, r);
        // Set before AddChild, so the flags already hold when the window is shown.
        win->SetFlags(flags);
        parent->AddChild(win, false);
        return win;
    }

    // One frame of mouse input: the cursor at (x, y), then the given events, polled and
    // dispatched as the main loop does.
    void Mouse(int32_t x, int32_t y) {
        engine->inputSystem().cursorMoved(x, y);
        Frame();
    }
    void Frame() {
        engine->input->keyboard.poll();
        engine->input->mouse.poll();
        engine->input->refreshCursor();
        DispatchMouse(false);
    }
    // Only feeds the event; windows get it at the next Frame or Mouse.
    void Button(int button, bool down) { engine->inputSystem().mouseButtonEvent(button, down); }

    // Declared before the engine and so destroyed after it, since windows keep a reference to the
    // journal and write to it when they are freed.
    Journal journal;
    std::unique_ptr<enEngine> engine;
    plat::NullMainWindow* nullWindow = nullptr;
    TestWin* root = nullptr;
};

}  // namespace uitest
