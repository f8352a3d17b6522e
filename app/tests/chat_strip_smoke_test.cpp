// The chat's strip at the bottom of the game screen in the running program (under a virtual
// display, in the game folder with its sample content), at the size QRV_STRIP_SIZE gives
// ("1024x768" when unset): the strip is made over a stand-in of the game screen, with a channel's
// and a private conversation's tabs, three lines and its buttons; a frame is kept as a PNG file to
// be looked at (chat_strip_WIDTH.png), its bars and the bottom line's pixels are checked.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/tests/game_run.h"
#include "chat/window/chat_geometry.h"
#include "chat/window/chat_window.h"
#include "core/base/texts/text_table.h"
#include "core/engine/engine.h"
#include "lobby/window/conn_info.h"
#include "net/actions/action_queue.h"
#include "net/connection/game_server.h"
#include "net/store/net_data_store.h"
#include "net/connection/transparent_connection.h"
#include "ui/looks/tiled_win.h"
#include "ui/window_tree.h"

namespace {

struct Record {
    bool made = false;
    bool forcedClose = false;
    XRect strip;
};

class Root : public apptest::ScriptedRoot {
public:
    explicit Root(Record& record) : ScriptedRoot(record.forcedClose), record_(record) {}

protected:
    void Act(enEngine& engine) override {
        const XScreenSize screen = GetScreenSize();
        AddChildAt(0, 0, new XTiledWin(screen.width, screen.height, 1), false);
        ShowChat(false, screen.width, screen.height);
        if (!gChat) return;
        gDesktop->AddChild(gChat, true);
        gChat->Layout();
        gChat->AddTab("General", false, false);
        gChat->AddTab("Bert", false, true);
        gChat->SelectChannel("General");
        gChat->AddChatLine({}, "Bert joined General", "21:02", 0);
        gChat->AddChatLine("Bert", "Your turn is on its way, the bombers are out.", "21:03", 0);
        gChat->AddChatLine("Anna", "Good luck with the coast, I am ready.", "21:04", 0);
        gChat->SetInputText(L"See you at the reef");
        record_.strip = gChat->rect;
        record_.made = true;
        engine.captureCount = 1;
    }

private:
    Record& record_;
};

TEST(ChatStripSmokeTest, TheStripShowsItsLinesOverTheGameScreen) {
    const char* shots = std::getenv("QRV_SCREENSHOT_DIR");
    const char* sizeText = std::getenv("QRV_STRIP_SIZE");
    int width = 1024, height = 768;
    if (sizeText) {
        ASSERT_EQ(std::sscanf(sizeText, "%dx%d", &width, &height), 2);
    }
    const std::filesystem::path home = apptest::MakeGameHome("chat_strip");
    std::ofstream(home / "Quorvath/settings.ini")
        << "[Graphix]\nAutoDetectSettings=0\nFullScreen=0\nWidth=" << width << "\nHeight=" << height
        << "\n[network]\nIngameChatLinesCount=0\n";
    ASSERT_TRUE(std::filesystem::exists("local/buttons.txt")) << "run in the game folder";
    LoadTexts();

    Record record;
    XStartUpHooks hooks = apptest::HooksWithRoot<Root>(record);
    auto closeGame = hooks.closeCurrentGame;
    hooks.closeCurrentGame = [&] {
        if (gChat) {
            XChat* chat = gChat;
            chat->RemoveFromParent();
            chat->Destroy();
        }
        // The page base made the lobby's connection panel, which the lobby would let go.
        if (gConnInfo) {
            gConnInfo->RemoveFromParent();
            gConnInfo->Destroy();
        }
        // And the game server's objects the page reached, which the program's shutdown would end.
        XTransparentConnection::Stop();
        ReleaseActionQueue();
        ReleaseGameServer();
        ReleaseNetDataStore();
        if (closeGame) closeGame();
    };
    EXPECT_EQ(WinMain("", hooks), 0);
    ASSERT_TRUE(record.made);
    EXPECT_FALSE(record.forcedClose);

    // The strip's place: beside the right panel's room, a third of the screen high.
    XChatScreen screen;
    screen.width = width;
    screen.height = height;
    const XChatStripLayout expected = LayOutChatStrip(screen, 0);
    EXPECT_EQ(record.strip.left, expected.x);
    EXPECT_EQ(record.strip.top, expected.y);
    EXPECT_EQ(record.strip.right - record.strip.left, expected.width);
    EXPECT_EQ(record.strip.bottom - record.strip.top, expected.height);

    uint32_t w = 0, h = 0;
    const std::string name = "chat_strip_" + std::to_string(width) + ".png";
    const std::vector<uint32_t> pixels =
        apptest::Screenshot(home / "Quorvath/screen0000.jpg", shots, name.c_str(), &w, &h);
    ASSERT_EQ(static_cast<int>(w), width);
    ASSERT_EQ(static_cast<int>(h), height);
    // Some pixel of the last line's text row is bright (the own line in its colour).
    const int32_t lineTop = record.strip.top + 17 + 2 * 16;
    int bright = 0;
    for (int y = lineTop; y < lineTop + 16; ++y)
        for (int x = record.strip.left + 3; x < record.strip.left + 400; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * w + x];
            const int sum = static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
            bright += sum > 400 ? 1 : 0;
        }
    EXPECT_GT(bright, 20) << "the third line's text";

    apptest::ExpectCleanLog(home);
    apptest::EndGameRun(home);
}

}  // namespace
