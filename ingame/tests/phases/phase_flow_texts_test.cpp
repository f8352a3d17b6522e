// The sample texts of the phase flow, the end of a turn and the victory check: every key exists,
// and those used as formats take the arguments the screen gives them without a fault.
#include <gtest/gtest.h>

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/tests/support/log_capture.h"
#include "platform/tests/source_tree.h"

namespace {

TEST(PhaseFlowSampleTexts, EveryKeyExistsAndFormatsItsArguments) {
    XTextTable sample;
    ASSERT_TRUE(LoadTextFile(sample, qrvtest::SourcePath("content/local/misc.txt").c_str()));
    const auto text = [&](const char* key) {
        const std::wstring* found = FindTextRecord(sample, key);
        EXPECT_NE(found, nullptr) << key;
        return found ? *found : std::wstring();
    };
    for (const char* key : {"warning_007a", "warning_002a", "warning_002", "warning_003", "wait_to_send_turn",
                            "wait_to_send_turn_offline", "opponent_join", "network_lag", "opponent_turn",
                            "turn_sending", "turn_kept",
                            "lose_warning", "warning_023d", "last_turn"}) {
        const std::wstring plain = text(key);
        EXPECT_FALSE(plain.empty()) << key;
        EXPECT_EQ(plain.find(L'%'), std::wstring::npos) << key;
    }
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    const std::wstring name = L"Vardun";
    const std::wstring formatted[] = {
        FormatText(text("tip_003"), name),      FormatText(text("tip_023"), 7),
        FormatText(text("tip_024"), name, 3),   FormatText(text("tip_010a"), name),
        FormatText(text("warning_007"), name),  FormatText(text("warning_009"), name),
        FormatText(text("warning_008"), name),  FormatText(text("turns_left"), 4),
    };
    for (const std::wstring& f : formatted) EXPECT_EQ(f.find(L'%'), std::wstring::npos) << std::string(f.begin(), f.end());
    EXPECT_EQ(log.Count("WARNING"), 0);
}

}  // namespace
