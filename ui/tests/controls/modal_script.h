#pragma once
// Dialogs driven through their modal loop on the null window: each pump of the window's messages
// (once a frame) runs the next scripted step (a pointer move, a button, a typed character, a
// key), and a loop still open after its steps is closed with kNotAnswered. Settings go to a file
// of the test's own; texts the dialogs show are put in the table for the test.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>

#include "core/base/texts/text_table.h"
#include "core/base/user_data/settings.h"
#include "core/tests/support/log_capture.h"
#include "ui/controls/dialogs/dialog.h"
#include "ui/modal_stack.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/window_tree.h"

namespace uitest {

constexpr int32_t kNotAnswered = 99;

class ModalScriptFixture : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        savedSettings_ = GetSettingsPath();
        SetSettingsPath(dir.str() + "/settings.ini");
        ClearSettingsCache();
        menu = new TestWin(journal, "menu", XRect{0, 0, 0, 0});
        menu->charResult = 1;
        menu->keyResult = 1;
        gInstantMenu = menu;
        nullWindow->onPump = [this](int) { Step(); };
    }
    void TearDown() override {
        nullWindow->onPump = nullptr;
        gInstantMenu = nullptr;
        menu->Destroy();
        for (const auto& [key, text] : texts_) gTextTable.erase(key);
        SetSettingsPath(savedSettings_);
        ClearSettingsCache();
        ControlsFixture::TearDown();
    }

    void Text(const std::string& key, const std::wstring& text) {
        texts_[key] = text;
        gTextTable[key] = text;
    }

public:
    // The steps of the next loop.
    void Then(std::function<void()> step) { steps_.push_back(std::move(step)); }
    void Click(XWin* win) {
        const XPoint at{(win->rect.left + win->rect.right) / 2, (win->rect.top + win->rect.bottom) / 2};
        Click(at);
    }
    void Click(XPoint at) {
        Then([this, at] { engine->inputSystem().cursorMoved(at.x, at.y); });
        Then([this] { engine->inputSystem().mouseButtonEvent(kMouseLeft, true); });
        Then([this] { engine->inputSystem().mouseButtonEvent(kMouseLeft, false); });
    }
    void Type(uint32_t character) {
        Then([this, character] { nullWindow->queue(plat::WindowMessageType::kChar, character); });
    }
    void Press(uint8_t scan, bool down) {
        Then([this, scan, down] { engine->inputSystem().keyEvent(scan, down); });
    }
    // What the loop in front does when the steps run out: closes it unanswered.
    void Step() {
        if (!steps_.empty()) {
            std::function<void()> step = std::move(steps_.front());
            steps_.pop_front();
            step();
            return;
        }
        if (++idle_ < 3) return;
        idle_ = 0;
        if (auto* dialog = dynamic_cast<XDialog*>(FrontModal())) {
            dialog->result = kNotAnswered;
            dialog->Close(1);
            ++unanswered;
        }
    }

protected:
    // The round button skins of the block, 40 pixels high.
    ButtonRecords buttonRecords{{
        L"tolv_round_lleft 0 0 8 40 n.dds h.dds p.dds d.dds f.dds",
        L"tolv_round_lmid 0 0 8 40 n.dds h.dds p.dds d.dds f.dds",
        L"tolv_round_lright 0 0 8 40 n.dds h.dds p.dds d.dds f.dds",
        L"tolv_round_rleft 0 0 8 40 n.dds h.dds p.dds d.dds f.dds",
        L"tolv_round_rright 0 0 8 40 n.dds h.dds p.dds d.dds f.dds",
    }};
    qrvtest::TempDir dir;
    TestWin* menu = nullptr;
    int unanswered = 0;

private:
    std::deque<std::function<void()>> steps_;
    int idle_ = 0;
    std::string savedSettings_;
    std::map<std::string, std::wstring> texts_;
};

}  // namespace uitest
