/*
 * Shows a single challenge dialog under two tabs and switches its mode with the selected tab. The
 * tab index is used directly as the mode, so the order of the AddTab calls must match
 * kChallengeModePublic and kChallengeModePersonal. Everything else is passed on to the dialog,
 * after a check that it exists.
 */
#include "lobby/challenges/send/send_challenge_page.h"

#include "core/base/texts/text_table.h"
#include "lobby/challenges/send/challenge_dialog.h"
#include "ui/controls/menus/tab_ctrl.h"
#include "ui/drop_child.h"

namespace {

constexpr int32_t kSendTabPercent = 50;
constexpr int32_t kSendTabStyle = 9;

}  // namespace

XSendChallenge::XSendChallenge(int32_t width, int32_t height)
    : XTabbedLobbyPage(width, height, width, height, "send challenge") {
    // The handler is set while dialog_ is still null; OnTabChanged returns 0 in that state.
    tabs_->SetChangeHandler(XCallback<int32_t>(&XSendChallenge::OnTabChanged, this));
    const XRect page = tabs_->GetPageRect();
    dialog_ = new XChallengeDialog(kChallengeModePublic, page.right - page.left, page.bottom - page.top);
    tabs_->AddTab(dialog_, GetText("multi_pubchal"), kSendTabPercent, GetText("public_challenges_tooltip").c_str(),
                  kSendTabStyle);
    tabs_->AddTab(dialog_, GetText("multi_perschal"), kSendTabPercent, GetText("personal_challenges_tooltip").c_str(),
                  kSendTabStyle);
    SetSize(width, height);
    dialog_->SetMode(kChallengeModePublic);
    tabs_->SelectTab(0);
}


XSendChallenge::~XSendChallenge() = default;

// The dialog is dropped first, before the base class takes down the page.
void XSendChallenge::Destroy() {
    DropChild(dialog_);
    XTabbedLobbyPage::Destroy();
}

// Returns 1 when the index was applied as a mode, and 0 for one outside 0 and 1.
int XSendChallenge::OnTabChanged(int32_t index) {
    if (!dialog_ || index < 0 || index > kChallengeModePersonal) return 0;
    dialog_->SetMode(index);
    return 1;
}

void XSendChallenge::ChallengePlayer(const std::string& alias, int32_t side, const std::string& scenarioFile) {
    if (!dialog_) return;
    if (dialog_->Mode() == kChallengeModePublic) {
        tabs_->SelectTab(kChallengeModePersonal);
        // Set explicitly, so that ChallengeAlias below works in personal mode whether or not
        // SelectTab reports the change.
        dialog_->SetMode(kChallengeModePersonal);
    }
    dialog_->ChallengeAlias(alias, side, scenarioFile);
}

// A request in public mode is dropped, not kept for later; the mode test also covers a missing
// dialog.
void XSendChallenge::RefreshOpponents(bool resort, const std::string* alias) {
    if (IsPersonalMode()) dialog_->FillOpponents(resort, alias);
}

bool XSendChallenge::IsPersonalMode() const {
    return dialog_ && dialog_->Mode() == kChallengeModePersonal;
}

// Not the negation of IsPersonalMode: without a dialog both are false.
bool XSendChallenge::IsPublicMode() const {
    return dialog_ && dialog_->Mode() == kChallengeModePublic;
}

void XSendChallenge::OnPlayerPresence(const std::string& alias, int32_t state) {
    if (dialog_) dialog_->OnPlayerPresence(alias, state);
}

void XSendChallenge::OnDataChanged(int32_t kind) {
    if (dialog_) dialog_->OnDataChanged(kind);
}
