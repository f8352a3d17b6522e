/*
 * Carries out the game lists' buttons: offering or answering a draw, finishing a game on time,
 * repairing one, and replying to, discarding or following a server message. A handler first checks
 * the selection and gives up on an empty one, then changes the local store or the files, and the
 * game actions end by queueing the lobby steps that take the change to the server. Challenge
 * changes pass through StoreChallenges, while a reply is sent at once through a modal connection
 * dialog. The two Ask functions open the real dialogs unless a runner has been installed to answer
 * in their place.
 */
#include "lobby/games/game_actions.h"

#include <vector>

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "frontend/files/file_dialog.h"
#include "lobby/games/base_game_info.h"
#include "lobby/games/game_facts.h"
#include "lobby/games/game_rows.h"
#include "lobby/window/connection_dialog.h"
#include "lobby/window/lobby_message_box.h"
#include "lobby/window/lobby_request_queues.h"
#include "net/files/game_files.h"
#include "net/files/profile_files.h"
#include "net/protocol/one_off_requests.h"
#include "net/records/record_bytes.h"
#include "net/store/net_data_store.h"
#include "platform/sys/launcher.h"
#include "ui/controls/dialogs/input_box.h"
#include "ui/controls/text/multi_text_input_ctrl.h"
#include "ui/drop_child.h"

namespace {

XReplyInputRunner gReplyInputRunner;
XReplayPathRunner gReplayPathRunner;

// Input box buttons: OK and Cancel.
constexpr uint32_t kOkCancelBox = 6;
// The save browser of a replay.
constexpr uint32_t kReplaySaveBrowser = 22;

// The values are the positions of the first two texts handed to RunLobbyChoiceBox in
// AnswerDrawOffer, so reordering those buttons means changing these too.
enum XDrawAnswer : int32_t { kAnswerAccept = 0, kAnswerReject = 1 };

// Stores the changed challenge list and has the server told.
void StoreChallenges(const std::vector<XChallengeRecord>& challenges, std::initializer_list<XLobbyStep> steps) {
    // The list is stored before the steps are queued, so a step that reads the store finds the new
    // list.
    GetNetDataStore()->SetChallenges(challenges);
    QueueLobbySteps(steps);
}

}  // namespace

// An empty runner brings the real dialog back, because AskReplyText tests the function before
// calling it.
void SetReplyInputRunner(XReplyInputRunner runner) {
    gReplyInputRunner = std::move(runner);
}

// OK on an empty field returns an empty string, which differs from the missing value of a
// cancelled box: OnReplyClicked sends the first and sends nothing for the second. The text has to
// be read before Destroy ends the box.
std::optional<std::wstring> AskReplyText(const std::wstring& prompt, const std::wstring& typed) {
    if (gReplyInputRunner) return gReplyInputRunner(prompt, typed);
    auto* box = new XInputBox(prompt, kOkCancelBox);
    XWinRef keep(box);
    if (!typed.empty()) box->Input()->InsertText(typed);
    const int32_t answer = box->DoModal(false);
    std::optional<std::wstring> text;
    if (answer == 0) text = box->Input()->GetText();
    box->Destroy();
    return text;
}

void SetReplayPathRunner(XReplayPathRunner runner) {
    gReplayPathRunner = std::move(runner);
}

// Answers like AskReplyText: a set runner decides alone, otherwise only a modal result of 0 yields
// a path, and that path is read before the browser is destroyed.
std::optional<std::string> AskReplayPath(const std::string& folder, const std::string& name) {
    if (gReplayPathRunner) return gReplayPathRunner(folder, name);
    auto* browser = new XFileDialog("*.*", folder, kReplaySaveBrowser, ".rep");
    XWinRef keep(browser);
    browser->SetFileName(name);
    const int32_t answer = browser->DoModal(false);
    std::optional<std::string> path;
    if (answer == 0) path = browser->GetSelectedPath();
    browser->Destroy();
    return path;
}

int XBaseGameInfo::OnSuggestDrawClicked() {
    const XNetGameRecord* selected = SelectedGame();
    if (!selected || selected->id == 0) return 0;
    // Copied before the message box runs, so the offer does not depend on the list's pointer
    // staying valid while the box is open.
    const XNetGameRecord game = *selected;
    if (RunLobbyMessageBox(GetText("draw_suggest_warning"), kLobbyBoxYesNo) != 0) return 0;
    std::vector<XChallengeRecord> challenges;
    // The offer is itself a challenge record, added to the complete list because SetChallenges is
    // handed the list as a whole.
    GetNetDataStore()->BuildChallengeList(challenges, kChallengesAll, nullptr);
    challenges.push_back(MakeDrawOffer(game));
    LogDebug("game list: draw offered in game %d", game.id);
    StoreChallenges(challenges, {XLobbyStep::SyncChallenges});
    return 0;
}

int XBaseGameInfo::OnAcceptDrawClicked() {
    const XNetGameRecord* selected = SelectedGame();
    if (!selected || selected->id == 0) return 0;
    // The temporary copy lives until the call returns, so the reference inside stays good while
    // the choice box is open.
    AnswerDrawOffer(XNetGameRecord(*selected));
    return 0;
}

void XBaseGameInfo::AnswerDrawOffer(const XNetGameRecord& game) {
    const int32_t answer = RunLobbyChoiceBox(
        GetText("draw_accept_warning"),
        {GetText("dlgbtn_accept_draw"), GetText("dlgbtn_reject_draw"), GetText("dlgbtn_draw_letmethink")});
    // Any answer but the first two, such as the third button's 2, leaves the offer unanswered: the
    // challenge list is not touched, no step is queued and only postponeDraw_ is set.
    if (answer != kAnswerAccept && answer != kAnswerReject) {
        postponeDraw_ = true;
        return;
    }
    std::vector<XChallengeRecord> challenges;
    GetNetDataStore()->BuildChallengeList(challenges, kChallengesAll, nullptr);
    // The leading :: picks the free function; without it the name would find this member. When it
    // returns false, nothing is stored or queued.
    if (!::AnswerDrawOffer(challenges, game.id, answer == kAnswerAccept)) return;
    LogDebug("game list: draw offer of game %d %s", game.id, answer == kAnswerAccept ? "accepted" : "refused");
    StoreChallenges(challenges, {XLobbyStep::SyncChallenges, XLobbyStep::GetGames, XLobbyStep::PlayerList,
                                 XLobbyStep::OwnProfile});
}

int XBaseGameInfo::OnFinishClicked() {
    const XNetGameRecord* selected = SelectedGame();
    if (!selected || selected->id == 0) return 0;
    // The selected record is const, so the finish is worked out on a copy and reaches the store
    // through UpdateGameRecord. The game is also entered in the finished list before the
    // TimeoutGames step is queued.
    XNetGameRecord game = *selected;
    FinishGameOnTime(game);
    AppendFinishedGame(game.id);
    GetNetDataStore()->UpdateGameRecord(game.id, game);
    LogDebug("game list: game %d finished (%d %d)", game.id, game.state1, game.state2);
    QueueLobbySteps({XLobbyStep::TimeoutGames, XLobbyStep::GetGames, XLobbyStep::PlayerList, XLobbyStep::OwnProfile});
    return 0;
}

int XBaseGameInfo::OnRepairClicked() {
    const XNetGameRecord* selected = SelectedGame();
    if (!selected || selected->id == 0) return 0;
    // Repairing does not mend the local files: the game's folder is deleted, its id is noted as
    // broken, and the queued steps report it before the games are fetched again. The id is taken
    // first, as it is all the later calls need.
    const int32_t id = selected->id;
    DeleteGameFolder(id);
    AppendBrokenGame(id);
    LogDebug("game list: game %d repaired", id);
    QueueLobbySteps({XLobbyStep::BrokenGames, XLobbyStep::GetGames});
    return 0;
}

int XBaseGameInfo::OnReplyClicked() {
    const XNetMessageRecord* selected = SelectedMessage();
    if (!GetNetDataStore()->IsChatEnabled() || !selected) return 0;
    const XNetMessageRecord message = *selected;
    // Text left from a failed send is offered again only for the message it was written for;
    // another message starts with an empty box.
    const std::wstring typed = unsentReply_.messageId == message.id ? unsentReply_.text : std::wstring();
    const std::optional<std::wstring> text = AskReplyText(GetText("net_reply_mess"), typed);
    if (text) {
        XNetMessageRecord reply;
        SetFieldText(reply.alias, message.Alias());
        const std::string narrow = WideToString(text->c_str());
        // Cut to one byte less than the field, which leaves room for the closing zero. The cut
        // counts narrow bytes, not the characters typed, and unsentReply_ keeps the uncut text.
        SetFieldText(reply.text, narrow.substr(0, kMessageTextBytes - 1));
        XPacket request;
        XPacket answer;
        BuildSendMessageRequest(request, reply);
        auto* connection = new XConnectionDialog(false);
        const bool sent = connection->SendRequest(&request, &answer, GetText("txt_send_mess"));
        // Done before the result is looked at, so the dialog is gone on both the sent and the
        // unsent path.
        RemoveAndDestroy(connection);
        if (!sent) {
            // Kept for the next try: the message stays and its box opens with the text again.
            unsentReply_ = {message.id, *text};
            LogNotice("game list: the reply to message %d was not sent; kept", message.id);
            return 0;
        }
        unsentReply_ = {};
        LogDebug("game list: reply to message %d sent", message.id);
    }
    // Reached after a sent reply and after a cancelled box alike; only a failed send returns
    // earlier and keeps the message.
    DiscardMessage(message.id);
    return 0;
}

int XBaseGameInfo::OnDiscardClicked() {
    if (const XNetMessageRecord* selected = SelectedMessage()) DiscardMessage(selected->id);
    return 0;
}

// Removes the first message with this id from the stored list and writes the list back only if one
// was found. The loop must stop after the erase, which invalidates the iterator. The id is passed
// by value, so it outlives the record it came from when Refresh renews the list.
void XBaseGameInfo::DiscardMessage(int32_t id) {
    std::vector<XNetMessageRecord> messages;
    ReadMessageList(messages);
    for (auto it = messages.begin(); it != messages.end(); ++it) {
        if (it->id != id) continue;
        messages.erase(it);
        WriteMessageList(messages);
        break;
    }
    if (unsentReply_.messageId == id) unsentReply_ = {};
    Refresh();
}

// Returns 1 once an address was found, even if the launcher could not open it; that failure is
// only logged. No selection or no address gives 0.
int XBaseGameInfo::OnVisitSiteClicked() {
    const XNetMessageRecord* selected = SelectedMessage();
    if (!selected) return 0;
    const std::string address = MessageWebAddress(*selected);
    if (address.empty()) return 0;
    if (!plat::GetLauncher().openAddress(address)) LogNotice("game list: the message's address was not opened");
    return 1;
}
