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

void SetLobbyBoxRunner(XLobbyBoxRunner runner) {
    gLobbyBoxRunner = std::move(runner);
}
