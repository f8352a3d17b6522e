#pragma once
// XConnectionDialog: the modal dialog through which the front end and the lobby make one-off
// requests to the game server while the user waits. Each dialog owns a short session: its worker
// thread connects and logs in, then sends whatever request the UI thread hands it, one at a time.
// The dialog shows the newest status lines that fit; a failure leaves its explaining lines on
// screen until the user cancels (the stock Cancel button, Enter, Escape or Space).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/base/streams/packet.h"
#include "net/protocol/login_message.h"
#include "net/protocol/server_session.h"
#include "ui/controls/dialogs/original_dialog_box.h"

class XTextCtrlEx;

class XConnectionDialog : public XOriginalDialogBox {
public:
    static constexpr int32_t kWidth = 420;
    static constexpr int32_t kHeight = 225;
    static constexpr int32_t kFrameHeight = 155;
    static constexpr size_t kMaxLineLength = 256;

    // For the current profile, or for the administrator. Returns after the login or a cancel.
    // Callers take the dialog off the tree (RemoveFromParent) and Destroy it when done.
    explicit XConnectionDialog(bool administrator);
    // For an explicit pair (the existing-account login).
    XConnectionDialog(const char* user, const char* password);
    ~XConnectionDialog() override;

    // False at once when not logged in. Otherwise hands the request over and waits (modal) for the
    // reply, which lands in *reply; true when it came, false on a cancel or a failure.
    bool SendRequest(XPacket* request, XPacket* reply, const std::wstring& statusText);
    // One status line (any thread).
    void SetStatusText(const std::wstring& text);
    void ShowServerError(const std::string& serverText);
    bool IsLoggedIn();
    // The lines that are kept (the draw drops the ones that no longer fit).
    std::vector<std::wstring> Lines();

    // In its modal wait (the login or a reply not arrived, no cancel yet).
    bool IsWaiting() const { return shown_; }

    void Draw() override;
    int OnChar(uint32_t character) override;
    // The stock Cancel button cancels as the keys do.
    int OnButton() override;
    void Tick() override;
    int OnScreenResize() override;

    // How the dialog waits: the engine's nested loop; tests put a pump of their own in its place.
    using XModalRunner = void (*)(XWin*);
    static void SetModalRunner(XModalRunner runner);

private:
    void Build();
    void Wait();
    void EndWait();
    void Cancel();
    void Worker();
    void ReleaseLabels();

    // The ones of the UI thread.
    XLoginRequest login_;
    bool shown_ = false;
    bool started_ = false;
    XPacket* handed_ = nullptr;
    std::vector<XTextCtrlEx*> labels_;

    std::mutex stateLock_;  // lines and the two flags below
    std::vector<std::wstring> lines_;
    bool loggedIn_ = false;
    bool replyReady_ = false;
    // Asks the worker to end; read without a lock so that no two locks are ever held at once.
    std::atomic<bool> quit_{false};

    // The worker's pending request and the caller's reply packet (null once the caller has
    // cancelled: a late reply is then dropped, never written into a packet that may be gone).
    std::mutex requestLock_;
    std::condition_variable requestReady_;
    std::unique_ptr<XPacket> pending_;  // a copy of the caller's request
    XPacket* reply_ = nullptr;

    XLoginCredentials credentials_;
    std::string host_;
    int32_t port_ = 0;
    int32_t countryCode_ = 0;
    int32_t launchMode_ = 0;
    std::thread worker_;
    XServerSession session_;
};
