#pragma once
// XConnInfo: the lobby's connection log panel (400 x 280). It shows time-stamped lines about what
// the server connection does, an animation while the background connection works, the time left
// until the next automatic refresh, a check box that keeps the panel from popping up and a close
// button. It also gives the state of the online/offline button. One instance, gConnInfo, made by
// the root window through GetConnInfo (and by every lobby page).
//
// AddMessage may be called from any thread; everything else runs on the UI thread.
#include <cstdint>
#include <memory>
#include <string>

#include "lobby/window/conn_log.h"
#include "ui/controls/dialogs/dialog.h"

class XAnimateSprite;
class XButtonsBlock;
class XCheckBox;
class XMarkupText;
class XMultiLineCtrl;
class XServerProbe;
class XTextCtrl;

// States of the online/offline button.
inline constexpr int32_t kOnlineOff = 0;
inline constexpr int32_t kOnlinePartly = 1;
inline constexpr int32_t kOnlineFully = 2;

class XConnInfo : public XDialog {
public:
    static constexpr int32_t kWidth = 400;
    static constexpr int32_t kHeight = 280;

    XConnInfo();
    ~XConnInfo() override;

    void Destroy() override;
    void Draw() override;
    int OnChar(uint32_t character) override;
    int OnKeyDown() override;
    void Tick() override;
    int OnScreenResize() override;
    // Shows the panel modally only when nothing else is modal, the own alias is a real one and
    // the lobby (or a game) is on screen; otherwise the request is remembered and 1 returned.
    int32_t DoModal(bool destroyAfter) override;

    void AddMessage(const std::wstring& text, int32_t kind);
    void FlushMessages();
    void SetWaiting(bool waiting);
    bool IsWaiting() const { return waiting_; }
    void SetServerSession(bool failed) { serverFailed_ = failed; }
    bool IsServerSessionOff() const { return !serverFailed_; }
    // The button's state (kOnline...) and, when asked, the key of its tooltip (empty for none).
    int32_t GetOnlineButtonTip(std::string* tooltipKey);
    // Ends the panel's own modal loop, else takes it off the screen unless it waits.
    void ClosePanel();
    int OnOK();
    int OnShowCheck();
    void ShowActivity();
    // "%02d:%02d" of the minutes and seconds left until the next automatic refresh.
    std::wstring GetTimeLeftText();
    // Pushes the panel as a modal window kept alive, unless it is modal already.
    void PushShown();

    bool closeAfterSession = true;
    bool showPending = false;
    bool firstLine = true;

    XMultiLineCtrl* LogView() const { return logView_; }
    XButtonsBlock* Buttons() const { return buttons_; }
    XCheckBox* CheckBox() const { return checkBox_; }
    XAnimateSprite* Animation() const { return animation_; }
    XTextCtrl* Countdown() const { return countdown_; }
    bool IsPaused() const { return paused_; }

private:
    void Centre();

    XButtonsBlock* buttons_ = nullptr;
    XCheckBox* checkBox_ = nullptr;
    XMultiLineCtrl* logView_ = nullptr;
    std::unique_ptr<XMarkupText> markup_;
    bool waiting_ = false;
    int64_t frozenElapsed_ = -1;
    bool paused_ = false;
    bool serverFailed_ = false;
    XAnimateSprite* animation_ = nullptr;
    XTextCtrl* countdown_ = nullptr;
};

extern XConnInfo* gConnInfo;

// gConnInfo, made on first use, with the server probe when the own alias is set.
XConnInfo* GetConnInfo();
// [network] "autorefresh" in seconds: 1 to 29 becomes 30, above 1800 (a negative value counted
// as unsigned too) 1800, written back.
int32_t GetAutoRefreshSeconds();
// Online: the panel's state of the chat and the stored switch alone (0 off, 2 chat connected, else 1).
int32_t GetOnlineState();
// The server probe the panel keeps while it exists.
XServerProbe* GetServerProbe();
