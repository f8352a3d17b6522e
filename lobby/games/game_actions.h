#pragma once
// The game lists' dialogs that ask before an action: the reply to a server message (an input
// box) and the file name of a replay (a save browser). Tests answer them through runners of
// their own, as the lobby's message boxes are answered.
#include <functional>
#include <optional>
#include <string>

// The reply's text, or nothing when the box was cancelled; `typed` is what the box shows first.
using XReplyInputRunner = std::function<std::optional<std::wstring>(const std::wstring& prompt, const std::wstring& typed)>;
void SetReplyInputRunner(XReplyInputRunner runner);
std::optional<std::wstring> AskReplyText(const std::wstring& prompt, const std::wstring& typed);

// The chosen path of the replay, or nothing when the browser was cancelled.
using XReplayPathRunner = std::function<std::optional<std::string>(const std::string& folder, const std::string& name)>;
void SetReplayPathRunner(XReplayPathRunner runner);
std::optional<std::string> AskReplayPath(const std::string& folder, const std::string& name);
