#pragma once
// The lobby's texts of times and codes: elapsed time since a server time stamp, chess-clock time
// left, the move time limit of a game, durations with day, hour, minute and second parts, plural
// words, side texts and the country column. Every visible word is a text key; formats of the text
// table go through the checked formatter.
#include <cstdint>
#include <optional>
#include <string>

#include "core/base/date_time.h"
#include "net/records/game_record.h"

// Time left on one side's clock of the game's "clock.bin": 1 time left, 0 time up, -1 no file.
int32_t GameClockTimeLeft(int32_t gameId, const XDateTime& settings, bool firstSideRunning, int64_t& remaining,
                          int64_t& allowanceLeft, bool firstSide);
// The game's two clocks as texts ("ni_056" and "ni_056a" for a clock whose time is up); 0, 1, 2 as
// ChessClockStatus, -1 without a clock file. Either text may be null.
int32_t ClockStatusText(int32_t gameId, const XDateTime& settings, bool firstSideRunning, std::wstring* text1,
                        std::wstring* text2);

// The key's text with days, the day word, hours, minutes and seconds, or key + "_no_days" with
// hours, minutes and seconds; key + "_frost" with the frozen time appended when it is above 0. An
// empty text for negative seconds.
std::wstring DurationText(int64_t seconds, const std::string& key, int64_t frozenSeconds);
std::wstring TimeSinceText(const XDateTime& date);

// The days of a move time limit: the day field of a limit of 2000-01 when it is 1, 2, 3, 5, 7 or
// 14; 14 in every other case.
int32_t MoveLimitDays(const XDateTime& limit);
int64_t TurnTimeLeft(const XDateTime& lastMove, const XDateTime& limit);
// The limit's text ("ni_001a"), "ni_056" appended when marked and expired; returns the elapsed seconds.
int64_t TurnTimeLimitText(const XDateTime& lastMove, const XDateTime& limit, std::wstring& out, bool markExpired);
bool IsTurnTimeExpired(const XNetGameRecord& game);

std::wstring SideText(int32_t code);
std::wstring DayWord(int32_t n);
std::wstring WeekWord(int32_t n);
std::wstring GamesWord(int32_t n, bool upper);

// The country code of a country name (or of the name the key "country_ru_" + the lower-case text
// gives), none when neither is known.
std::optional<std::wstring> CountryLookup(const std::wstring& text);
std::optional<std::wstring> CountryAlternateName(const std::wstring& name);
// Every character below 33 (also for an empty text).
bool IsBlankText(const std::string& text);
