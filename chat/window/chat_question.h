#pragma once
// The chat's own modal questions: a message box with buttons named by the chat (the reconnect
// question's "reconnect" and "offline"); the answer is the number of the pressed button in the
// order given. Tests answer through a runner of their own.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

int32_t AskChatQuestion(const std::wstring& text, const std::vector<std::wstring>& buttons);

using XChatQuestionRunner = std::function<int32_t(const std::wstring& text, const std::vector<std::wstring>& buttons)>;
// Null restores the modal message box.
void SetChatQuestionRunner(XChatQuestionRunner runner);
