#pragma once
// XChatChannelButton: the tab of a chat channel or private conversation, a tiled item with an
// optional close box 5 pixels to its right that leaves the channel (or closes the conversation)
// through the chat. Disabling the tab takes the close box away, enabling it puts it back.
#include <string>

#include "ui/controls/buttons/tiled_local_ctrl_item.h"

class XLocalButton;

class XChatChannelButton : public XTiledLocalCtrlItem {
public:
    static constexpr const char* kCloseBoxName = "chat_close";
    static constexpr int32_t kCloseBoxGap = 5;

    XChatChannelButton(const std::wstring& caption, int32_t width, int32_t captionX, int32_t captionY,
                       int32_t skin, bool privateChat, bool closable);
    ~XChatChannelButton() override;

    void Destroy() override;
    // The tab's own state is left alone; only the close box goes or comes back.
    void Disable() override;
    void Enable() override;

    XLocalButton* CloseBox() const { return closeBox_; }
    bool IsCloseBoxShown() const { return closeBoxShown_ != 0; }
    bool IsPrivate() const { return private_ != 0; }

private:
    int OnClose();
    void PlaceCloseBox();

    XLocalButton* closeBox_ = nullptr;  // ours: attached with keep-alive, so that it can come back
    uint8_t private_ = 0;
    uint8_t closeBoxShown_ = 0;
    int32_t tabWidth_ = 0;  // the tab without its close box
};
