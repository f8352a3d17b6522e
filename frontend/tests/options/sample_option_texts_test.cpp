// The sample text table (content/local/misc.txt) holds every caption of the options menu and its
// dialogs, and the formats of the slider at 0 and of the reconnection label take the arguments the
// dialogs give them without a fault in the text formatter.
#include <gtest/gtest.h>

#include <vector>

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/tests/support/sample_texts_fixture.h"

namespace {

class SampleOptionTexts : public qrvtest::SampleTextsFixture {};

TEST_F(SampleOptionTexts, EveryCaptionHasATextAndEveryFormatItsArguments) {
    const char* keys[] = {
        // The options menu.
        "menu_options", "menu_text", "menu_graphix", "menu_audio", "menu_gameplay", "menu_dialog", "menu_dialog2",
        "menu_network", "menu_help", "menu_exitto_main_menu", "menu_exitwindows", "menu_back", "warning_030",
        // The graphics options and the refresh-rate test.
        "g_001", "g_002", "g_003", "g_004", "g_063", "g_017", "g_018", "g_019", "g_020", "g_021", "g_022", "g_023",
        "g_024", "g_025", "g_041", "g_042", "g_043", "g_065", "g_067", "g_068", "g_005", "g_006", "g_007", "g_008",
        "g_009", "g_010", "opt_tree_shadow", "opt_on", "opt_off", "g_011", "g_012", "g_013", "g_014", "g_015",
        "g_016", "g_060", "g_061", "g_062", "refresh_rate", "opt_back", "opt_apply", "opt_rest_app", "g_033",
        "g_027", "g_031", "g_030", "g_029", "stddb_ok", "stddb_cancel",
        // The audio options.
        "g_034", "g_035", "g_036", "g_066", "g_037", "g_038", "g_039", "opt_test_fx", "opt_test_voice",
        // The gameplay preferences.
        "g_050", "g_051", "g_057", "g_TransparentTrees", "g_069", "g_070", "g_071", "g_ReplayFreeCamera",
        "g_IngameFreeCamera", "g_ReplayFancyCamera", "g_IngameFancyCamera", "g_073", "g_074", "g_075",
        // The network settings.
        "no_reconnect_settings", "always_reconnect_settings", "chat_004", "chat_005", "get_pl_check_box",
        "chat_007", "connect_to_server", "net_info_show"};
    for (const char* key : keys) EXPECT_FALSE(GetText(key).empty()) << key;

    const std::wstring off = FormatText(GetText("g_040"), std::wstring(L"Music"), 0);
    EXPECT_NE(off.find(L"Music"), std::wstring::npos);
    EXPECT_NE(off.find(L"0"), std::wstring::npos);
    const std::wstring seconds = FormatText(GetText("reconnect_settings"), 45, GetText("sec_str"));
    EXPECT_NE(seconds.find(L"45 " + GetText("sec_str")), std::wstring::npos);
    const std::wstring minutes = FormatText(GetText("reconnect_settings"), 1, GetText("min_str"));
    EXPECT_NE(minutes.find(L"1 " + GetText("min_str")), std::wstring::npos);
    EXPECT_EQ(log.Count("FormatText"), 0) << "every format matches its arguments";
}

}  // namespace
