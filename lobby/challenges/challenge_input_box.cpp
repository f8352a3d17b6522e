/*
 * Asks the player for a text in a modal box, or hands the question to the runner when one is set.
 * The runner takes over the whole call, so no window is made then.
 */
#include "lobby/challenges/challenge_input_box.h"

#include "core/base/user_data/log.h"
#include "ui/controls/dialogs/input_box.h"
#include "ui/controls/text/multi_text_input_ctrl.h"

namespace {

XChallengeInputRunner gRunner;

}  // namespace

std::string InputBytes(const std::wstring& text, size_t limit) {
    std::string out;
    // Keeps only the low byte of each character: U+0141 becomes 0x41, the letter A.
    for (wchar_t c : text.substr(0, limit)) out.push_back(static_cast<char>(c & 0xFF));
    return out;
}

int32_t RunChallengeInputBox(const std::wstring& prompt, uint32_t flags, std::wstring& text) {
    if (gRunner) return gRunner(prompt, flags, text);
    auto* box = new XInputBox(prompt, flags);
    XWinRef keep(box);
    if (XMultiTextInputCtrl* input = box->Input(); input && !text.empty()) input->InsertText(text);
    LogDebug("challenge input box shown");
    // Where a walk looks for the prompt above the box's top edge.
    LogDebug("challenge input box at %d %d", box->rect.left, box->rect.top);
    const int32_t answer = box->DoModal(false);
    // The text is read before Destroy takes the box down, and it replaces the caller's text
    // whichever button was pressed.
    if (XMultiTextInputCtrl* input = box->Input()) text = input->GetText();
    box->Destroy();
    return answer;
}

void SetChallengeInputRunner(XChallengeInputRunner runner) {
    gRunner = std::move(runner);
}
