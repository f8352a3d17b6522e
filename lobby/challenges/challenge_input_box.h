#pragma once
// The text the challenge pages ask for (the message sent with a challenge or to a player, the
// reason of a rejection): a modal input box whose result is the pressed button (0 the first) and
// whose typed text comes back. Tests answer it through a runner of their own.
#include <cstdint>
#include <functional>
#include <string>

// The input box's buttons: OK and "cancel_challenge"; OK and Cancel.
inline constexpr uint32_t kInputOkCancelChallenge = 0x24;
inline constexpr uint32_t kInputOkCancel = 0x06;

// The typed text as the records carry it: 8-bit, at most `limit` characters.
std::string InputBytes(const std::wstring& text, size_t limit);

// text: the text shown at first; the typed text after the box closed.
int32_t RunChallengeInputBox(const std::wstring& prompt, uint32_t flags, std::wstring& text);

using XChallengeInputRunner = std::function<int32_t(const std::wstring& prompt, uint32_t flags, std::wstring& text)>;
// Null restores the modal input box.
void SetChallengeInputRunner(XChallengeInputRunner runner);
