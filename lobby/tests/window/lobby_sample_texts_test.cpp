// The sample text table holds every text the lobby window, its connection panel and the icons of
// its lists look up, and the countdown's format fills without a fault.
#include <gtest/gtest.h>

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/tests/support/sample_texts_fixture.h"

namespace {

class LobbySampleTexts : public qrvtest::SampleTextsFixture {};

TEST_F(LobbySampleTexts, EveryKeyTheLobbyLooksUpHasAText) {
    EXPECT_EQ(log.Count("parsing"), 0) << "every line reads";
    for (const char* key :
         {"net_play", "tab_play_tooltip", "multi_games", "tooltip_games", "tab_send_challenge", "tooltip_send_challenge",
          "multi_chat", "tooltip_chat", "multi_myprof", "tooltip_profile", "tab_sent_and_finished",
          "tooltip_sent_and_finished", "challenges_tooltip", "play_btn_tooltip", "tt_refresh_button",
          "tt_refresh_button_connect", "tt_refresh_button_offline", "net_close_info", "dont_show_msg",
          "left_connection_time", "warning_075", "warning_075b", "warning_075c", "warning_075d",
          "exit_main_menu_warning", "exit_warning_04", "challenge_accepted_error", "net_wait_accepted",
          "net_wait_not_accepted", "net_session_finished", "net_session_started", "onoffline_btn_chat_tt",
          "onoffline_btn_both_tt", "onoffline_btn_server_tt", "opp_this_game_table_tt", "opp_instant", "opp_observe",
          "opp_another_game_table_tt", "opp_offline_table_tt", "opp_online_table_tt", "ni_plst00", "ni_plst01",
          "ni_plst02", "ni_023", "oren_ai_tooltip", "tavi_ai_tooltip", "nc_010", "bad_connection"}) {
        const std::wstring* text = FindTextRecord(gTextTable, key);
        ASSERT_NE(text, nullptr) << key;
        EXPECT_FALSE(text->empty()) << key;
    }
}

// The presence icons' tooltips are shown as they stand (the chat's rows format the same keys with
// the user's alias): a format in them would reach the player as a raw "%s".
TEST_F(LobbySampleTexts, ThePresenceTooltipsReadWithoutAnyArgument) {
    for (const char* key : {"opp_this_game_table_tt", "opp_instant", "opp_observe", "opp_another_game_table_tt",
                            "opp_offline_table_tt", "opp_online_table_tt"}) {
        const std::wstring* text = FindTextRecord(gTextTable, key);
        ASSERT_NE(text, nullptr) << key;
        EXPECT_EQ(text->find(L'%'), std::wstring::npos) << key;
    }
}

TEST_F(LobbySampleTexts, TheCountdownFormatTakesTheTimeLeft) {
    const std::wstring* format = FindTextRecord(gTextTable, "left_connection_time");
    ASSERT_NE(format, nullptr);
    const std::wstring text = FormatText(*format, std::wstring(L"04:59"));
    EXPECT_NE(text.find(L"04:59"), std::wstring::npos) << std::wstring(text.begin(), text.end());
}

}  // namespace
