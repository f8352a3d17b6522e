#pragma once
// The sample content's text table (content/local/misc.txt) in place of the running one for the
// length of a test, which checks the texts and formats the game looks up; the log goes to the
// test's own folder, where a test may count its lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "core/base/texts/text_table.h"
#include "core/tests/support/log_capture.h"
#include "platform/tests/source_tree.h"

namespace qrvtest {

class SampleTextsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        saved = std::move(gTextTable);
        gTextTable.clear();
        std::ifstream in(SourcePath("content/local/misc.txt"), std::ios::binary);
        const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        ASSERT_FALSE(bytes.empty());
        ParseTextFile(gTextTable, bytes, "misc.txt");
    }
    void TearDown() override { gTextTable = std::move(saved); }

    TempDir dir;
    LogCapture log{dir.str()};
    XTextTable saved;
};

}  // namespace qrvtest
