// The developer camera file: written through a temporary file and read back; a short, garbled or
// missing file changes nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "ingame/tests/ingame_test_support.h"

namespace {

using ingametest::ScreenFixture;

// Takes the sixteen numbers of the view's camera through a file in the fixture's directory, then
// feeds the loader texts that are short, not numeric or not finite. The view counts how often its
// camera was set, so a refused file shows as a count that stays at 0.
class DebugCameraTest : public ScreenFixture {
protected:
    void Write(const std::string& text) {
        // The unnamed stream closes at the end of the statement, so the text is on disk before
        // LoadDebugCamera opens the file.
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string path = dir.str() + "/camera.tmp";
};

TEST_F(DebugCameraTest, SavedAndLoadedBack) {
    // Multiples of 1.5 this small are exact in a float, so the last one, 15 * 1.5 = 22.5, can be
    // compared without a tolerance.
    for (int i = 0; i < 16; ++i) view.camera[i] = static_cast<float>(i) * 1.5f;
    SaveDebugCamera(path);
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line.rfind("0.000000 1.500000 3.000000", 0), 0u) << line;
    // Zeroed so that the 22.5 found afterwards can only have come from the file.
    for (float& f : view.camera) f = 0.0f;
    LoadDebugCamera(path);
    EXPECT_EQ(view.cameraSets, 1);
    EXPECT_EQ(view.camera[15], 22.5f);
}

TEST_F(DebugCameraTest, BadFilesChangeNothing) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"empty", ""},
        {"fifteen numbers", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15"},
        {"words", "a b c d e f g h i j k l m n o p"},
        {"a word in the middle", "1 2 3 4 5 6 7 8 x 10 11 12 13 14 15 16"},
        {"not a number", "nan 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"},
        {"infinite", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 1e999"},
    };
    for (const auto& c : cases) {
        Write(c.text);
        LoadDebugCamera(path);
        EXPECT_EQ(view.cameraSets, 0) << c.name;
    }
    LoadDebugCamera(dir.str() + "/missing.tmp");
    EXPECT_EQ(view.cameraSets, 0);
    Write("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17");
    LoadDebugCamera(path);
    EXPECT_EQ(view.cameraSets, 1) << "numbers beyond the sixteenth are not read";
    EXPECT_EQ(view.camera[15], 16.0f);
}

}  // namespace
