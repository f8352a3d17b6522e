#pragma once
// The modal questions of the screens that bring an online account onto this computer (the
// registration and the restore): the tip that refuses an entry, the second entry of the password
// and the server's message with its link; and the machine's description the registration may send
// (two seconds of measuring). Tests answer them through runners of their own.
#include <functional>
#include <optional>
#include <string>

#include "core/base/net_message_info.h"

struct XProfileScreenDialogs {
    // The tip dialog (tip 1) with the text.
    std::function<void(const std::wstring& text)> tip;
    // The password confirmation: the text entered, or none when it was cancelled.
    std::function<std::optional<std::string>()> confirmPassword;
    // The server's refusal with its link ("net_visit_site").
    std::function<void(const XNetMessageInfo& message)> serverMessage;
    // The description of this machine (operating system, processor, memory, video card).
    std::function<std::string()> systemInfo;
};

// The runners in use: the real dialogs unless a test set its own. Set an empty record to go back.
XProfileScreenDialogs& ProfileScreenDialogs();
void SetProfileScreenDialogs(XProfileScreenDialogs dialogs);

// An input's text narrowed to 8 bits, each character to its low byte, as the server takes texts.
std::string NarrowInput(const std::wstring& text);

class XWin;
// The Down and Up arrows move the focus to the next and the previous control of the screen: true
// when one of them was pressed.
bool MoveFocusByArrows(XWin* screen);
// The screen back in the bottom-right corner of the display.
void PlaceBottomRight(XWin* screen);
