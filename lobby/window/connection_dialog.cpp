/*
 * Turns socket work on a second thread into blocking calls for the UI thread by nesting a modal
 * loop. The constructor enters that loop itself; the first Tick inside it starts the worker, and a
 * later Tick sees replyReady_ and ends the loop, so control comes back to the constructor or to
 * SendRequest. A request goes from handed_ through pending_ to the worker, and the answer returns
 * through reply_. stateLock_ guards the lines and flags, requestLock_ the two packet pointers.
 */
#include "lobby/window/connection_dialog.h"

#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "net/protocol/server_errors.h"
#include "net/protocol/server_protocol.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/dialogs/dialog_body.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/focus.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"
#include "ui/modal_stack.h"

namespace {

constexpr int32_t kLineWidth = 335;
constexpr int32_t kLinesLeft = 25;
constexpr int32_t kLinesTop = 25;
// The lines' heights are added to the top margin; past this the older lines are dropped.
constexpr int32_t kLinesBottom = 121;
constexpr int32_t kFrameSkin = 1;

XConnectionDialog::XModalRunner gModalRunner = RunModalLoop;

}  // namespace

void XConnectionDialog::SetModalRunner(XModalRunner runner) {
    // A null runner brings back the engine's own loop.
    gModalRunner = runner ? runner : RunModalLoop;
}

XConnectionDialog::XConnectionDialog(bool administrator) : XOriginalDialogBox(kStdCancel, nullptr, 0) {
    login_.administrator = administrator;
    Build();
}

XConnectionDialog::XConnectionDialog(const char* user, const char* password)
    : XOriginalDialogBox(kStdCancel, nullptr, 0) {
    login_.hasPair = true;
    login_.user = user ? user : "";
    login_.password = password ? password : "";
    Build();
}

void XConnectionDialog::Build() {
    AddChildFirst(new XTiledWin(kWidth, kFrameHeight, kFrameSkin), false);
    SetSize(kWidth, kHeight);
    OnScreenResize();
    PushModal(this, true);
    {
        std::lock_guard<std::mutex> hold(stateLock_);
        loggedIn_ = false;
        replyReady_ = false;
    }
    quit_ = false;
    Wait();
}

XConnectionDialog::~XConnectionDialog() {
    {
        std::lock_guard<std::mutex> hold(requestLock_);
        // quit_ is atomic, yet it is set under requestLock_: otherwise the worker could test it,
        // miss the change and fall asleep just after the notification.
        quit_ = true;
        reply_ = nullptr;
    }
    requestReady_.notify_all();
    // A worker in a socket call returns at once; it is joined, never killed.
    session_.Interrupt();
    // The thread does not exist if the credentials were refused or no Tick ever ran.
    if (worker_.joinable()) worker_.join();
    ReleaseLabels();
}

void XConnectionDialog::Wait() {
    SetFocus(this);
    shown_ = true;
    gModalRunner(this);
}

void XConnectionDialog::EndWait() {
    shown_ = false;
    // Close is meant for a running loop; a runner set through SetModalRunner may wait without one
    // and watch IsWaiting instead.
    if (inModalLoop) Close(1);
}

void XConnectionDialog::Cancel() {
    {
        std::lock_guard<std::mutex> hold(stateLock_);
        // SendRequest returns this flag after its wait, so clearing it is what reports the cancel.
        loggedIn_ = false;
        replyReady_ = false;
    }
    {
        std::lock_guard<std::mutex> hold(requestLock_);
        reply_ = nullptr;
    }
    if (shown_) EndWait();
}

int XConnectionDialog::OnButton() {
    Cancel();
    return 1;
}

bool XConnectionDialog::SendRequest(XPacket* request, XPacket* reply, const std::wstring& statusText) {
    if (!IsLoggedIn() || request == nullptr || reply == nullptr) return false;
    SetStatusText(statusText);
    {
        // loggedIn_ also serves as the result of the exchange: it is false while a request is
        // under way and the worker sets it again with the reply. After a failed exchange it stays
        // false, so further requests are refused at once.
        std::lock_guard<std::mutex> hold(stateLock_);
        loggedIn_ = false;
    }
    quit_ = false;
    {
        std::lock_guard<std::mutex> hold(requestLock_);
        // The target is set before the request can reach the worker, so even an immediate reply
        // finds it.
        reply_ = reply;
    }
    // Only the pointer is kept here; the next Tick, run by the wait below, makes the worker's
    // copy.
    handed_ = request;
    Wait();
    return IsLoggedIn();
}

void XConnectionDialog::SetStatusText(const std::wstring& text) {
    std::lock_guard<std::mutex> hold(stateLock_);
    // At most 255 characters are kept: a text of 300 loses its last 45.
    lines_.push_back(text.substr(0, kMaxLineLength - 1));
}

void XConnectionDialog::ShowServerError(const std::string& serverText) {
    for (const std::wstring& line : ServerErrorLines(serverText)) SetStatusText(line);
}

bool XConnectionDialog::IsLoggedIn() {
    std::lock_guard<std::mutex> hold(stateLock_);
    return loggedIn_;
}

std::vector<std::wstring> XConnectionDialog::Lines() {
    std::lock_guard<std::mutex> hold(stateLock_);
    return lines_;
}

void XConnectionDialog::Tick() {
    XOriginalDialogBox::Tick();
    // The worker reads the host, port, credentials, country code and launch mode without a lock.
    // That works because they are written once, here, before the thread starts.
    if (!started_) {
        started_ = true;
        countryCode_ = CountryCodeSetting(kDialogCountryCode);
        port_ = ServerPortSetting();
        host_ = ServerHostSetting();
        launchMode_ = CurrentLaunchMode();
        std::wstring problem;
        if (ChooseLoginCredentials(login_, &credentials_, &problem)) {
            worker_ = std::thread([this] { Worker(); });
        } else {
            // Nothing is sent: the line says what is missing and the dialog waits for a cancel.
            SetStatusText(problem);
            LogError("XConnectionDialog: no login made");
        }
    }
    if (handed_ != nullptr) {
        auto copy = std::make_unique<XPacket>();
        copy->Assign(*handed_);
        {
            std::lock_guard<std::mutex> hold(requestLock_);
            pending_ = std::move(copy);
        }
        handed_ = nullptr;
        requestReady_.notify_all();
    }
    bool ready = false;
    {
        std::lock_guard<std::mutex> hold(stateLock_);
        // The flag is used up only while the dialog waits, and EndWait runs after the lock is
        // released.
        ready = replyReady_ && shown_;
        if (ready) replyReady_ = false;
    }
    if (ready) EndWait();
}

int XConnectionDialog::OnChar(uint32_t character) {
    if (character == 13 || character == 27 || character == 32) {
        Cancel();
        return 1;
    }
    return XOriginalDialogBox::OnChar(character);
}

int XConnectionDialog::OnScreenResize() {
    return XOriginalDialogBox::OnScreenResize();
}

void XConnectionDialog::ReleaseLabels() {
    for (XTextCtrlEx* label : labels_) label->Destroy();
    labels_.clear();
}

void XConnectionDialog::Draw() {
    // The lock is held for the whole draw because lines_ is read and trimmed; a worker adding a
    // status line waits until it ends.
    std::lock_guard<std::mutex> hold(stateLock_);
    ReleaseLabels();
    XOriginalDialogBox::Draw();
    // Newest first until the height is used up; the older lines are dropped for good.
    int32_t total = kLinesTop;
    std::vector<XTextCtrlEx*> newestFirst;
    for (size_t i = lines_.size(); i-- > 0;) {
        auto* label = new XTextCtrlEx(lines_[i], OpaqueTextColor(kDialogTextColor), kLineWidth, 0,
                                      gUIFonts[kSystemFont13], 0);
        // The lines have 121 - 25 = 96 pixels. With labels 16 pixels high six fit, as 25 + 96 is
        // not above 121, and a seventh does not.
        total += label->GetTextHeight(false);
        if (total > kLinesBottom) {
            label->Destroy();
            lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            break;
        }
        newestFirst.push_back(label);
    }
    int32_t y = rect.top + kLinesTop;
    for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) {
        XTextCtrlEx* label = *it;
        label->MoveTo(rect.left + kLinesLeft, y);
        label->Draw();
        y += label->GetTextHeight(false);
        // The labels are kept until the next draw or the destructor releases them.
        labels_.push_back(label);
    }
}

void XConnectionDialog::Worker() {
    SetStatusText(GetText("nc_010"));
    if (!session_.Open(host_, port_)) {
        // replyReady_ stays false on this path, so the modal wait goes on and the texts can be
        // read until a cancel.
        for (const char* key : {"nc_011", "nc_012", "nc_012b", "nc_015", "nc_016"})
            SetStatusText(GetText(key));
        return;
    }
    std::string error;
    if (!session_.Login(credentials_, countryCode_, launchMode_, &error)) {
        SetStatusText(GetText("nc_014"));
        ShowServerError(error);
        session_.Close();
        return;
    }
    {
        std::lock_guard<std::mutex> hold(stateLock_);
        // The login reports itself with the same two flags as a reply, which ends the
        // constructor's wait.
        loggedIn_ = true;
        replyReady_ = true;
    }
    for (;;) {
        std::unique_ptr<XPacket> request;
        {
            std::unique_lock<std::mutex> wait(requestLock_);
            // The condition covers a notification sent before the worker got here and a wake-up
            // without cause.
            requestReady_.wait(wait, [this] { return pending_ != nullptr || quit_; });
            if (quit_) return;
            request = std::move(pending_);
        }
        if (!session_.Send(*request)) {
            SetStatusText(GetText("nc_013"));
            break;
        }
        // The reply is read into the worker's own packet and handed over only while the caller
        // still waits for it.
        XPacket incoming;
        if (!session_.Receive(incoming)) {
            SetStatusText(GetText("nc_014"));
            ShowServerError(incoming.GetErrorText());
            break;
        }
        {
            std::lock_guard<std::mutex> hold(requestLock_);
            if (reply_ != nullptr) {
                // Cancel needs this same lock to clear reply_, so the caller cannot go on and drop
                // its packet halfway through the copy.
                reply_->Clear();
                reply_->Assign(incoming);
            }
        }
        std::lock_guard<std::mutex> hold(stateLock_);
        // Set after the packet is filled: once the UI thread sees replyReady_, the reply is
        // complete.
        loggedIn_ = true;
        replyReady_ = true;
    }
    session_.Close();
}
