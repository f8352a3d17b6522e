/*
 * Builds a tab that carries its own close button as a child and keeps that button's presence and
 * position in step with the tab. The constructor creates and attaches it, Disable and Enable
 * detach and reattach the same object, and a click on it reaches the chat service through OnClose,
 * where the private flag picks the call.
 */
#include "ui/controls/buttons/chat_channel_button.h"

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_table.h"
#include "ui/chat_service.h"
#include "ui/controls/buttons/local_button.h"

XChatChannelButton::XChatChannelButton(const std::wstring& caption, int32_t width, int32_t captionX,
                                       int32_t captionY, int32_t skin, bool privateChat, bool closable)
    : XTiledLocalCtrlItem(caption, width, captionX, captionY, skin), private_(privateChat ? 1 : 0) {
    // Taken before rect.right is widened below, since PlaceCloseBox measures from the bare tab:
    // with left 20 and width 100 the box starts at 125.
    tabWidth_ = GetWidth();
    if (!closable) return;
    closeBox_ = new XLocalButton(XCallback<>(&XChatChannelButton::OnClose, this), kCloseBoxName);
    const std::wstring help = ::GetText("net_chat_close_channel") + L" \"" + caption + L"\"";
    closeBox_->SetHelpText(help.c_str());
    closeBoxShown_ = 1;
    AddChild(closeBox_, true);
    PlaceCloseBox();
    rect.right = closeBox_->rect.right;
}

XChatChannelButton::~XChatChannelButton() {
    if (closeBox_) closeBox_->Destroy();
    closeBox_ = nullptr;
}

void XChatChannelButton::Destroy() {
    // The close box was attached with keep-alive: it leaves the tree with the tab, then goes.
    XLocalButton* box = closeBox_;
    // Cleared first so that the destructor, if the base Destroy leads to it, finds null and does
    // not destroy the box a second time.
    closeBox_ = nullptr;
    XTiledLocalCtrlItem::Destroy();
    if (box) box->Destroy();
}

void XChatChannelButton::PlaceCloseBox() {
    if (closeBox_) closeBox_->MoveTo(rect.left + tabWidth_ + kCloseBoxGap, rect.top + 1);
}

void XChatChannelButton::Disable() {
    if (!closeBox_) return;
    closeBoxShown_ = 0;
    if (closeBox_->parent) closeBox_->RemoveFromParent();
}

void XChatChannelButton::Enable() {
    if (!closeBox_) return;
    closeBoxShown_ = 1;
    if (!closeBox_->parent) AddChild(closeBox_, true);
    PlaceCloseBox();
}

int XChatChannelButton::OnClose() {
    if (!closeBoxShown_ || !gChatService) return 0;
    std::wstring caption;
    GetText(caption);
    const std::string narrow = WStringToString(caption);
    if (private_)
        gChatService->ClosePrivateChat(narrow);
    else
        gChatService->LeaveChannel(narrow);
    return 0;
}
