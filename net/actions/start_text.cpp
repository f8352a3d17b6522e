/*
 * Turns a game record into the chat line that announces the game and hands it to the session hooks
 * for the open conversation. The outcome is passed back, so a caller can tell a line that went out
 * from one that found no conversation.
 */
#include "net/actions/start_text.h"

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/user_folders.h"
#include "net/connection/net_session_hooks.h"
#include "net/links/net_session_context.h"

std::wstring NetScenarioTitle(const std::string& scenario) {
    return GetNetSessionContext().ScenarioTitle(scenario);
}

std::string NetStartGameText(const XNetGameRecord& record) {
    const std::wstring wide = FormatText(GetText("net_start_game"), gOwnAlias, record.GetOpponentAlias(),
                                         NetScenarioTitle(record.Scenario()));
    std::string text;
    text.reserve(wide.size() + 4);
    // Keeps the low byte of each character: U+00E9 stays E9, while U+0141 becomes 41.
    for (const wchar_t c : wide) text += static_cast<char>(c & 0xff);
    text += "\x01\x02\x04\x07";
    return text;
}

bool PostStartGameText(const XNetGameRecord& record) {
    const bool posted = GetNetSessionHooks().PostToConversation(NetStartGameText(record));
    if (posted) {
        LogNotice("start text of game %d posted to the chat", record.id);
    } else {
        LogNotice("start text of game %d not posted: no conversation is open", record.id);
    }
    return posted;
}
