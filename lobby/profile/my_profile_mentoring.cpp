// The mentoring row of the own profile page: a player of rank 6 or higher may offer to mentor, one
// of rank 1 to 3 may ask for a mentor. The check box follows the data store's mentoring challenges;
// toggling it changes them and sends them to the server.
#include "core/base/user_data/log.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "lobby/profile/my_profile.h"
#include "lobby/window/lobby_message_box.h"
#include "lobby/window/lobby_request_queues.h"
#include "net/actions/action.h"
#include "net/actions/action_queue.h"
#include "net/actions/lobby_actions.h"
#include "net/connection/game_server.h"
#include "net/connection/transparent_connection.h"
#include "net/rules/lobby_helpers.h"
#include "net/store/net_data_store.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/dialogs/original_dialog_box.h"
#include "core/render/text_measure.h"
#include "ui/looks/ui_fonts.h"

namespace {

constexpr int32_t kMentoringButtonSkin = 0;
constexpr int32_t kMentoringButtonMargin = 10;
constexpr uint32_t kMentoringLabelColour = 0xFF67A3D4;
// The action handlers of the challenge synchronisation: its start and its finish.
constexpr int32_t kMentoringSyncChallengesStart = 9;
constexpr int32_t kMentoringSyncChallengesFinish = 10;
constexpr int32_t kMentoringMentorYearsShown = 5;

bool RankMayMentor(int32_t rank) {
    return rank > kMentorRankAbove;
}

bool RankMayBeStudent(int32_t rank) {
    return rank < kStudentRankBelow;
}

// Detaches the control without destroying it. The page keeps its pointer, and UpdateMentoring
// attaches the same control again when the rank allows it; a control that has no parent is left
// alone.
void HideMentoringChild(XWin* win) {
    if (win && win->parent) win->RemoveFromParent();
}

}  // namespace

// Can be run repeatedly: the controls are built on first need, then reused, relabelled or detached
// as the rank changes. An unknown account, or a rank between the two limits such as 4 or 5, hides
// the row.
void XMyProfile::UpdateMentoring() {
    XNetDataStore* store = GetNetDataStore();
    XNetAccountRecord record;
    const bool known = store && store->HasAccountDate() && store->GetAccountRecord(record);
    bool mentor = false, student = false;
    if (known) {
        // OnMentoringToggled decides between mentor and student from this copy, so it must follow
        // the store's rank.
        account_.rank = record.rank;
        mentor = RankMayMentor(record.rank);
        student = !mentor && RankMayBeStudent(record.rank);
    }
    if (!mentor && !student) {
        HideMentoringChild(mentoringBox_);
        HideMentoringChild(mentoringButton_);
    } else {
        const char* boxKey = mentor ? "want_tobe_mentor" : "want_tobe_student";
        const char* buttonKey = mentor ? "about_mentoring" : "about_mentors";
        const std::wstring caption = GetText(buttonKey);
        if (!mentoringBox_) {
            mentoringBox_ = new XCheckBox(GetText(boxKey), false, XCallback<>(&XMyProfile::OnMentoringToggled, this),
                                          gUIFonts[kSystemFont13], false);
            mentoringBox_->SetTextColor(kMentoringLabelColour);
        }
        const int32_t buttonWidth = measureTextWidth(caption, gUIFonts[kMenuFont], -1) + kMentoringButtonMargin;
        if (!mentoringButton_) mentoringButton_ = new XTiledLocalCtrlItem(caption, buttonWidth, -1, -1, kMentoringButtonSkin);
        // The role starts as student, so a first call for a mentor relabels even a box just built
        // with the right words. The caption test also catches the text table giving other words
        // for the same role.
        const bool relabel = mentor != mentoringAsMentor_ || mentoringBox_->GetCaption() != GetText(boxKey);
        if (relabel) {
            mentoringBox_->SetCaption(GetText(boxKey));
            mentoringButton_->SetWidth(buttonWidth);
            mentoringButton_->SetText(caption, nullptr);
        }
        // Stored after the comparison above; setting it earlier would hide a change of role.
        mentoringAsMentor_ = mentor;
        mentoringButton_->SetHelpText(GetText(mentor ? "about_mentoring_tt" : "about_mentors_tt").c_str());
        mentoringButton_->SetClickHandler(XCallback<>(mentor ? &ShowMentorInfo : &ShowStudentInfo));
        // The store is not null here, because a role is granted only when the account was read
        // from it. The box shows the store's state, so a toggle that changed nothing there is
        // undone at the next update.
        mentoringBox_->checked = (mentor ? store->IsMentor() : store->IsStudent()) ? 1 : 0;
        // Read before the controls are attached, since afterwards both have a parent. The layout
        // is then redone only for a new placement or a changed caption width.
        const bool placed = mentoringBox_->parent && mentoringButton_->parent;
        if (!mentoringBox_->parent) AddChild(mentoringBox_, true);
        if (!mentoringButton_->parent) AddChild(mentoringButton_, true);
        if (!placed || relabel) OnScreenResize();
    }
    // Runs for a hidden row too, so a box attached again later already has a fitting state.
    if (mentoringBox_) {
        if (store && store->IsChatEnabled() && !gTransparentConnection) mentoringBox_->Enable();
        else mentoringBox_->Disable();
    }
}

// The box already holds its new state here: ticked adds a challenge for the role that fits the
// rank, cleared cancels. The store changes first, so with chat off the choice stays there but is
// not sent.
int XMyProfile::OnMentoringToggled() {
    XNetDataStore* store = GetNetDataStore();
    if (!store || !mentoringBox_) return 0;
    const bool changed = mentoringBox_->checked ? store->AddMentoringChallenge(RankMayMentor(account_.rank))
                                                : store->CancelMentoring();
    if (!changed || !store->IsChatEnabled()) return 0;
    XActionQueue* queue = GetActionQueue();
    // An idle queue is filled with the whole challenge-sending sequence and started. A running one
    // must not be rebuilt under its current actions, so it just gets a synchronisation added.
    if (!queue->Running()) {
        MakeSendChallengesQueue(nullptr);
        queue->Start(true);
        LogDebug("mentoring sent with a new log-in");
        return 0;
    }
    // Handlers by their names: the synchronisation's start, then its finish.
    auto sync =
        CreateSyncChallengesAction(GetActionHandler(kMentoringSyncChallengesStart), GetActionHandler(kMentoringSyncChallengesFinish));
    if (sync) queue->AddAction(sync, kActionNoAnchor, true);
    LogDebug("mentoring sent behind the running actions");
    return 0;
}

int ShowMentorInfo() {
    // The argument order must match the placeholders of the text: first the number of years, then
    // the check box's caption, so that the explanation quotes the words on the page.
    const std::wstring text = FormatText(GetText("mentor_about"), kMentoringMentorYearsShown, GetText("want_tobe_mentor"));
    return RunLobbyMessageBox(text, kStdOk | kStdLeftAligned);
}

int ShowStudentInfo() {
    const std::wstring text = FormatText(GetText("student_about"), GetText("want_tobe_student"));
    return RunLobbyMessageBox(text, kStdOk | kStdLeftAligned);
}
