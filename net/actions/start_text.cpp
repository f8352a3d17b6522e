#include "net/actions/start_text.h"

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/user_folders.h"
#include "net/links/net_session_context.h"

std::wstring NetScenarioTitle(const std::string& scenario) {
    return GetNetSessionContext().ScenarioTitle(scenario);
}

std::string NetStartGameText(const XNetGameRecord& record) {
    const std::wstring wide = FormatText(GetText("net_start_game"), gOwnAlias, record.GetOpponentAlias(),
                                         NetScenarioTitle(record.Scenario()));
    std::string text;
    text.reserve(wide.size() + 4);
    for (const wchar_t c : wide) text += static_cast<char>(c & 0xff);
    text += "\x01\x02\x04\x07";
    return text;
}
