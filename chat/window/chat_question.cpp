#include "chat/window/chat_question.h"

#include "ui/controls/dialogs/message_box.h"

namespace {

XChatQuestionRunner gQuestionRunner;

}  // namespace

int32_t AskChatQuestion(const std::wstring& text, const std::vector<std::wstring>& buttons) {
    if (gQuestionRunner) return gQuestionRunner(text, buttons);
    auto* box = new XMessageBox(text, 0, nullptr, 0);
    for (const std::wstring& caption : buttons) box->AddButton(caption);
    box->OnScreenResize();
    return box->DoModal(true);
}

void SetChatQuestionRunner(XChatQuestionRunner runner) {
    gQuestionRunner = std::move(runner);
}
