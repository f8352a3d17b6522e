/*
 * Turns a broken game into an escaped mail link and hands it to the platform's launcher once the
 * player has agreed. Wide text goes through UTF-8 to percent escapes, and the four escaped parts
 * then fill a link template from the text table. ReportProblem builds the link only after the
 * dialog has returned the report answer.
 */
#include "ingame/network/problem_report.h"

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "platform/sys/launcher.h"
#include "ui/controls/dialogs/std_dialog.h"

namespace {

constexpr int32_t kReportTip = 39;
// The tip's button that sends the report.
constexpr int32_t kReportAnswer = 18;

void AppendUtf8(std::string& out, uint32_t c) {
    // Surrogate halves and values beyond Unicode are not characters: they travel as '?'.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = '?';
    // The lead byte's high bits tell the length and each following byte carries six bits: U+00E9
    // lies below 0x800 and gives 0xC3 0xA9.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

std::string EscapeForMailLink(const std::wstring& text) {
    std::string utf8;
    for (wchar_t c : text) AppendUtf8(utf8, static_cast<uint32_t>(c));
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes are read as unsigned so that the shift below yields an index from 0 to 15; 0xC3
    // becomes "%C3". A negative char would index outside kHex.
    for (unsigned char c : utf8) {
        if (IsUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string ProblemReportLink(int32_t gameId, const std::string& alias, const std::string& address, int32_t reason) {
    const std::wstring appName = GetText("app_name");
    const std::wstring subject = FormatText(GetText("auto_report_subject"), appName);
    // The reason number selects the explaining text by its key: reason 3 looks up "broken_when3".
    const std::string reasonKey = FormatTextNarrow("broken_when%d", reason);
    const std::wstring body = FormatText(GetText("report_problem"), appName, NarrowToWString(kProblemReportVersion),
                                         gameId, GetText(reasonKey.c_str()));
    const std::string escapedAlias = EscapeForMailLink(NarrowToWString(alias.empty() ? "?" : alias));
    const std::string escapedAddress =
        EscapeForMailLink(NarrowToWString(address.empty() ? kProblemReportNoAddress : address));
    // The escaped parts hold only ASCII: the template's wide format takes them widened.
    return WStringToString(FormatText(GetText("auto_report"), NarrowToWString(escapedAlias),
                                      NarrowToWString(escapedAddress), NarrowToWString(EscapeForMailLink(subject)),
                                      NarrowToWString(EscapeForMailLink(body))));
}

int32_t ReportProblem(int32_t gameId, const std::string& alias, const std::string& address, int32_t reason) {
    if (ShowTipDialog(kReportTip, GetText("warning_084").c_str(), nullptr) != kReportAnswer) return 0;
    const std::string link = ProblemReportLink(gameId, alias, address, reason);
    if (!plat::GetLauncher().openAddress(link)) {
        LogError("ReportProblem: the mail program could not be started for game %d", gameId);
        return 0;
    }
    // Success means that the launcher took the link, not that the player sent the mail.
    LogNotice("ReportProblem: a report of game %d (reason %d) was handed to the mail program", gameId, reason);
    return 1;
}
