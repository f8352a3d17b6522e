#pragma once
// The offer to report a network game that broke (a received command that cannot be made, a
// display that cannot be skipped, a game that cannot be built): tip 39 asks, and when the player
// agrees the mail program opens a prepared report addressed by the text table's "auto_report"
// link, carrying the player's alias and address, the program's version, the game id and why the
// game broke.
#include <cstdint>
#include <string>

// The version the report names.
inline constexpr const char* kProblemReportVersion = "v.2.0.271";
// Stands in for a player's address the profile does not hold.
inline constexpr const char* kProblemReportNoAddress = "unknown@quorvath.example.org";

// The mail link of the report: alias ("?" when empty), address, subject and body, each escaped
// for a mail link, in the "auto_report" template.
std::string ProblemReportLink(int32_t gameId, const std::string& alias, const std::string& address, int32_t reason);
// Text escaped for a mail link: UTF-8, every byte but letters, digits and "-._~" as %XX.
std::string EscapeForMailLink(const std::wstring& text);
// Asks with tip 39 ("warning_084"); 1 when the mail program was started with the report, 0 when
// the player declined or it could not be started (one log line).
int32_t ReportProblem(int32_t gameId, const std::string& alias, const std::string& address, int32_t reason);
