#pragma once
// XHelpMessageCtrl: the in-game panel of short context hints, refilled by the in-game screen on
// every update. Hints stack downwards, alternating between yellow and cyan, each in a dark
// outline (they stand over the battlefield); with misc
// "HelpIsNotAllowed" set the panel shows none.
#include <cstdint>
#include <list>
#include <string>

#include "ui/win.h"

class XTextCtrlEx;

class XHelpMessageCtrl : public XWin {
public:
    static constexpr uint32_t kYellow = 0xFFFF00;
    static constexpr uint32_t kCyan = 0x00FFFF;

    XHelpMessageCtrl();
    ~XHelpMessageCtrl() override;

    void SetMaxWidth(int32_t width) { maxWidth_ = width; }
    // The panel's new height; 0 (nothing added) while help is not allowed.
    int32_t AddMessage(const std::wstring& text);
    void Clear();

    int32_t GetMessageCount() const { return static_cast<int32_t>(messages_.size()); }
    const std::list<XTextCtrlEx*>& Messages() const { return messages_; }
    uint32_t LastColor() const { return lastColor_; }
    bool HelpNotAllowed() const { return helpNotAllowed_ != 0; }

private:
    std::list<XTextCtrlEx*> messages_;
    uint32_t lastColor_ = kYellow;
    int32_t maxWidth_ = 0;
    uint8_t helpNotAllowed_ = 0;
};
