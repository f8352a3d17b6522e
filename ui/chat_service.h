#pragma once
// What the controls ask of the chat, which lives in a library above the toolkit: the chat
// registers itself here when it starts and takes itself away when it ends. Null while there is
// no chat; the controls then ask nothing.
#include <string>

class XChatService {
public:
    virtual ~XChatService() = default;
    // Closes the private conversation whose tab shows that caption, and its tab.
    virtual void ClosePrivateChat(const std::string& tabCaption) = 0;
    // Leaves the channel through the chat client.
    virtual void LeaveChannel(const std::string& channel) = 0;
};

extern XChatService* gChatService;
