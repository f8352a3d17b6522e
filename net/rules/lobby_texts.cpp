/*
 * Turns server time stamps and chess-clock readings into the durations, expiry marks and plural
 * words the lobby shows. Clock queries read the game's clock file on each call and measure it
 * against ServerNow(), while turn limits compare SecondsSince the last move with the days
 * MoveLimitDays accepts. Clock texts and elapsed times both end in DurationText, which picks the
 * variant of the text key and fills in the numbers. The country lookups search shared name tables,
 * and no function here keeps state between calls.
 */
#include "net/rules/lobby_texts.h"

#include "core/base/texts/country_names.h"
#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/user_folders.h"
#include "model/games/chess_clock.h"
#include "model/player.h"
#include "net/files/game_files.h"
#include "net/store/server_time.h"

namespace {

constexpr int64_t kDaySeconds = 86400;

const std::wstring& Text(const std::string& key) {
    return GetText(std::string_view(key));
}

}  // namespace

// firstSide picks which count and time pair is measured. firstSideRunning is negated for the
// second side because one clock runs while the other stands. On -1 remaining and allowanceLeft are
// left untouched, so callers must test the result before using them.
int32_t GameClockTimeLeft(int32_t gameId, const XDateTime& settings, bool firstSideRunning, int64_t& remaining,
                          int64_t& allowanceLeft, bool firstSide) {
    XChessClock clock;
    if (!ReadGameClock(gameId, clock)) return -1;
    const bool ok = firstSide ? ChessClockTimeLeft(clock.count1, clock.time1, settings, remaining, allowanceLeft,
                                                   firstSideRunning, ServerNow())
                              : ChessClockTimeLeft(clock.count2, clock.time2, settings, remaining, allowanceLeft,
                                                   !firstSideRunning, ServerNow());
    return ok ? 1 : 0;
}

int32_t ClockStatusText(int32_t gameId, const XDateTime& settings, bool firstSideRunning, std::wstring* text1,
                        std::wstring* text2) {
    XChessClock clock;
    if (!ReadGameClock(gameId, clock)) return -1;
    // Both clocks come from one ServerNow() reading, so the two texts and the status describe the
    // same instant.
    const XClockState s = ReadClockState(clock, settings, firstSideRunning, ServerNow());
    if (text1) *text1 = s.timeLeft1 ? DurationText(s.remaining1, "ni_001d", s.allowanceLeft1) : GetText("ni_056");
    if (text2) *text2 = s.timeLeft2 ? DurationText(s.remaining2, "ni_001d", s.allowanceLeft2) : GetText("ni_056a");
    return s.status;
}

// Splits the seconds by division and remainder: 93784 gives 1 day, 2 hours, 3 minutes and 4
// seconds. Exactly 86400 already takes the form with days, showing 0 hours.
std::wstring DurationText(int64_t seconds, const std::string& key, int64_t frozenSeconds) {
    if (seconds < 0) return std::wstring();
    const int64_t days = seconds / kDaySeconds;
    const int64_t hours = (seconds % kDaySeconds) / 3600;
    const int64_t minutes = (seconds % 3600) / 60;
    const int64_t secs = seconds % 60;
    std::wstring text;
    if (days > 0) {
        // The argument list must match the format stored under the key: five values here, the
        // second a word, but three numbers for the "_no_days" form.
        text = FormatText(Text(key), static_cast<int32_t>(days), DayWord(static_cast<int32_t>(days)),
                          static_cast<int32_t>(hours), static_cast<int32_t>(minutes), static_cast<int32_t>(secs));
    } else {
        text = FormatText(Text(key + "_no_days"), static_cast<int32_t>(hours), static_cast<int32_t>(minutes),
                          static_cast<int32_t>(secs));
    }
    // Frozen time has its own format and is appended to either form; 0 adds nothing.
    if (frozenSeconds > 0) {
        text += FormatText(Text(key + "_frost"), static_cast<int32_t>(frozenSeconds / 3600 % 24),
                           static_cast<int32_t>(frozenSeconds / 60 % 60), static_cast<int32_t>(frozenSeconds % 60));
    }
    return text;
}

std::wstring TimeSinceText(const XDateTime& date) {
    return DurationText(SecondsSince(date), "ni_001", 0);
}

int32_t MoveLimitDays(const XDateTime& limit) {
    // The limit is a date used as a code. Its month counts from 0, so 0 is January.
    if (limit.year != kTurnLimitYear || limit.month != 0) return kDefaultTurnLimitDays;
    switch (limit.day) {
        case 1: case 2: case 3: case 5: case 7: case 14: return limit.day;
        default: return kDefaultTurnLimitDays;
    }
}

// A limit of 3 days with the last move 2 days ago leaves 259200 - 172800 = 86400 seconds. The
// result goes negative once the limit has passed.
int64_t TurnTimeLeft(const XDateTime& lastMove, const XDateTime& limit) {
    return MoveLimitDays(limit) * kDaySeconds - SecondsSince(lastMove);
}

int64_t TurnTimeLimitText(const XDateTime& lastMove, const XDateTime& limit, std::wstring& out, bool markExpired) {
    const int64_t elapsed = SecondsSince(lastMove);
    out = FormatText(GetText("ni_001a"), limit.day, DayWord(limit.day));
    // Exactly 0 seconds left already counts as expired, the same boundary as in IsTurnTimeExpired.
    if (markExpired && MoveLimitDays(limit) * kDaySeconds - elapsed <= 0) out += GetText("ni_056");
    return elapsed;
}

bool IsTurnTimeExpired(const XNetGameRecord& game) {
    // Games against the computer never expire, whatever limit they carry.
    if (game.IsAgainstAI()) return false;
    // Takes the stamp on the own alias's side; when Alias1 is not the own alias, lastMove2 is used
    // without a further check.
    const XDateTime& lastMove = IsOwnAlias(game.Alias1()) ? game.lastMove1 : game.lastMove2;
    return MoveLimitDays(game.turnLimit) * kDaySeconds - SecondsSince(lastMove) < 1;
}

std::wstring SideText(int32_t code) {
    return GetText(code == 0 ? "ni_020d" : code == 1 ? "ni_020e" : "ni_020f");
}

// Chooses among three word forms, since some languages use a separate one after 2, 3 and 4. So 3
// and 23 take "days_txt_234", while 13 and 25 take "days_txt".
std::wstring DayWord(int32_t n) {
    if (n == 1) return GetText("day_txt");
    // Must come before the last-digit test, or 12 to 14 would take the form meant for 2 to 4.
    if (n >= 10 && n <= 20) return GetText("days_txt");
    const int32_t last = n % 10;
    if (n >= 0 && (last == 2 || last == 3 || last == 4)) return GetText("days_txt_234");
    return GetText("days_txt");
}

std::wstring WeekWord(int32_t n) {
    return GetText(n == 1 ? "week_txt" : "weeks_txt");
}

std::wstring GamesWord(int32_t n, bool upper) {
    if (n == 1) return GetText(upper ? "game_txt_upper" : "game_txt_lower");
    return GetText(upper ? "games_txt_upper" : "games_txt_lower");
}

// Tries the text as an exact country name first. Failing that, it builds a text key from it, and
// the text found there is looked up as a name in the same table.
std::optional<std::wstring> CountryLookup(const std::wstring& text) {
    const auto& byName = gCountryNames.codeByName;
    auto it = byName.find(text);
    if (it != byName.end()) return it->second;
    std::string narrow = WStringToString(text);
    if (narrow.empty()) return std::nullopt;
    // Only A to Z are folded; other bytes go into the key unchanged.
    for (char& c : narrow) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    const std::wstring& keyed = GetText(std::string_view("country_ru_" + narrow));
    if (keyed.empty()) return std::nullopt;
    it = byName.find(keyed);
    if (it != byName.end()) return it->second;
    return std::nullopt;
}

std::optional<std::wstring> CountryAlternateName(const std::wstring& name) {
    auto it = gCountryNames.alternateName.find(name);
    if (it == gCountryNames.alternateName.end()) return std::nullopt;
    return it->second;
}

bool IsBlankText(const std::string& text) {
    for (char c : text) {
        // The cast keeps bytes from 0x80 up from turning negative where char is signed, so text in
        // Cyrillic letters does not count as blank.
        if (static_cast<unsigned char>(c) >= 33) return false;
    }
    return true;
}
