#pragma once
// The lobby's questions and notices: modal message boxes whose result is the number of the pressed
// button (Yes 0 / No 1, OK 0). Tests answer them through a runner of their own.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline constexpr uint32_t kLobbyBoxOk = 4;
inline constexpr uint32_t kLobbyBoxYesNo = 24;
// The answer of a Yes/No box that means "stay".
inline constexpr int32_t kLobbyAnswerNo = 1;

int32_t RunLobbyMessageBox(const std::wstring& text, uint32_t flags);
// A question answered with buttons of its own captions (numbered from 0 in their order); a test's
// runner sees it with flags 0.
int32_t RunLobbyChoiceBox(const std::wstring& text, const std::vector<std::wstring>& buttons);
// The same question, which gives itself the answer given once that many milliseconds of the
// program's clock have passed unanswered (0: it waits for the player).
int32_t RunLobbyChoiceBox(const std::wstring& text, const std::vector<std::wstring>& buttons, uint32_t limitMs,
                          int32_t answerAtLimit);

using XLobbyBoxRunner = std::function<int32_t(const std::wstring& text, uint32_t flags)>;
// Null restores the modal message box.
void SetLobbyBoxRunner(XLobbyBoxRunner runner);
