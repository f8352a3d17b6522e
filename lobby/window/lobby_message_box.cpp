/*
 * Shows modal boxes and returns the number of the pressed button. When a runner is set, it answers
 * in their place and no window is built.
 */
#include "lobby/window/lobby_message_box.h"

#include "lobby/window/timed_choice_box.h"
#include "ui/controls/dialogs/message_box.h"

namespace {

XLobbyBoxRunner gLobbyBoxRunner;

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
    // The runner receives neither the captions nor the limit, so it has to choose a button number
    // from the text alone.
    if (gLobbyBoxRunner) return gLobbyBoxRunner(text, 0);
    auto* box = new XTimedChoiceBox(text, limitMs, answerAtLimit);
    for (const std::wstring& caption : buttons) box->AddButton(caption);
    box->OnScreenResize();
    return box->DoModal(true);
}

void SetLobbyBoxRunner(XLobbyBoxRunner runner) {
    gLobbyBoxRunner = std::move(runner);
}
