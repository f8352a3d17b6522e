#include "lobby/window/lobby_message_box.h"

#include "core/base/elapsed_ticks.h"
#include "core/base/user_data/log.h"
#include "platform/sys/clock.h"
#include "ui/controls/dialogs/message_box.h"

namespace {

XLobbyBoxRunner gLobbyBoxRunner;

// A choice box that answers by itself when its time is up.
class XTimedChoiceBox : public XMessageBox {
public:
    XTimedChoiceBox(const std::wstring& text, uint32_t limitMs, int32_t answerAtLimit)
        : XMessageBox(text, 0, nullptr, 0), limitMs_(limitMs), answer_(answerAtLimit), since_(plat::TickCountMs()) {}
    void Tick() override {
        XMessageBox::Tick();
        if (limitMs_ == 0 || closing_ || ElapsedTicks(since_, plat::TickCountMs()) < limitMs_) return;
        closing_ = true;
        LogNotice("choice box answered %d by itself after %u ms", answer_, limitMs_);
        result = answer_;
        Close(1);
    }

private:
    uint32_t limitMs_;
    int32_t answer_;
    uint32_t since_;
    bool closing_ = false;
};

}  // namespace

int32_t RunLobbyMessageBox(const std::wstring& text, uint32_t flags) {
    if (gLobbyBoxRunner) return gLobbyBoxRunner(text, flags);
    auto* box = new XMessageBox(text, flags, nullptr, 0);
    return box->DoModal(true);
}

int32_t RunLobbyChoiceBox(const std::wstring& text, const std::vector<std::wstring>& buttons) {
    return RunLobbyChoiceBox(text, buttons, 0, 0);
}

int32_t RunLobbyChoiceBox(const std::wstring& text, const std::vector<std::wstring>& buttons, uint32_t limitMs,
                          int32_t answerAtLimit) {
    if (gLobbyBoxRunner) return gLobbyBoxRunner(text, 0);
    auto* box = new XTimedChoiceBox(text, limitMs, answerAtLimit);
    for (const std::wstring& caption : buttons) box->AddButton(caption);
    box->OnScreenResize();
    return box->DoModal(true);
}

void SetLobbyBoxRunner(XLobbyBoxRunner runner) {
    gLobbyBoxRunner = std::move(runner);
}
