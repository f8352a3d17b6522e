#pragma once
// XNetMessageBox: a message from the game server, with a button that opens its link in the
// browser once the box has closed on that button. Only http and https links are offered to be
// opened; any other link is shown under the message as text, and the box has its OK button only.
#include <string>

#include "core/base/net_message_info.h"
#include "ui/controls/dialogs/message_box.h"

class XNetMessageBox : public XMessageBox {
public:
    static constexpr int32_t kSound = 714;

    // linkButtonKey: the caption key of the link button ("net_visit_site" or the like).
    XNetMessageBox(const XNetMessageInfo& info, const char* linkButtonKey);
    ~XNetMessageBox() override;

    // After the modal loop: a result of 0 on a box with an openable link opens it.
    int32_t DoModal(bool destroyAfter) override;

    const XNetMessageInfo& Info() const { return info_; }
    bool HasOpenableLink() const { return openable_; }

private:
    XNetMessageInfo info_;
    bool openable_ = false;
};
