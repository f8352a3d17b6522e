#pragma once
// XMultiplayerBgWin: the base of every lobby page and of the chat window. It gives them a caption
// line, the common keys (Escape the options menu, F9 the connection log), a per-frame check that
// keeps the server session off while the online state is not complete, and the network events
// through which the network services, the chat and the lobby window reach the page on screen.
#include <cstdint>
#include <string>

#include "net/records/challenge_record.h"
#include "ui/win.h"

class XTextCtrlAlign;

// Page kinds.
inline constexpr int32_t kPageKindTable = -1;
inline constexpr int32_t kPageKindChat = 3;
inline constexpr uint32_t kCaptionColour = 0xff67a3d4;

// The instant challenge or AI game the player has just accepted.
extern std::string gPendingChallengeScenario;
extern std::string gPendingChallengeOpponent;

class XMultiplayerBgWin : public XWin {
public:
    // Every new page switches the server session off.
    XMultiplayerBgWin(int32_t kind, int32_t width, int32_t height, const char* captionKey);
    ~XMultiplayerBgWin() override;

    int OnShow() override;
    void MoveTo(int32_t x, int32_t y) override;
    void SetSize(int32_t width, int32_t height) override;
    int OnChar(uint32_t character) override;
    int OnKeyDown() override;
    void Tick() override;
    int OnScreenResize() override;

    virtual void OnPlayerPresence(const std::string& alias, int32_t state) {}
    virtual void ShowChat();
    virtual void OnRequestFailed(const std::string& alias, const std::string& message);
    virtual void OnChallengeAccepted(const XChallengeRecord& record);
    virtual void OnChallengeNotAccepted(const std::string& alias, const std::string& text);
    virtual void MakeOpenGameQueue(int32_t gameId);
    virtual bool IsOffline();
    virtual void OnDataChanged(int32_t kind) {}
    // Asked before the lobby leaves this page's tab (the own profile may keep the user there).
    virtual bool MayLeave() { return true; }

    void SetCaption(const std::wstring& text);
    XTextCtrlAlign* Caption() const { return caption_; }
    int32_t Kind() const { return kind_; }

protected:
    XTextCtrlAlign* caption_ = nullptr;

private:
    int32_t kind_ = 0;
};

// Ends the busy cursor when one is shown.
void EndWaitCursor();
