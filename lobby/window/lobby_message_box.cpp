#include "lobby/window/lobby_message_box.h"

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
    if (gLobbyBoxRunner) return gLobbyBoxRunner(text, 0);
    auto* box = new XMessageBox(text, 0, nullptr, 0);
    for (const std::wstring& caption : buttons) box->AddButton(caption);
    box->OnScreenResize();
    return box->DoModal(true);
}

void SetLobbyBoxRunner(XLobbyBoxRunner runner) {
    gLobbyBoxRunner = std::move(runner);
}
