// The connection dialog on a 1024 x 768 screen, drawn by the renderer on the OpenGL drawing layer
// (SDL's offscreen driver, Mesa llvmpipe) after a login and more status lines than fit: only the
// newest lines are drawn, from 25 pixels inside its top-left corner, in the toolkit's light blue
// over the frame. The frame is written to connection_dialog_gl_pixel_test.png in the test's folder.
#include <gtest/gtest.h>

#include "lobby/window/connection_dialog.h"
#include "net/tests/net_test_support.h"
#include "net/tests/protocol/server_fixture.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/tiled_win.h"
#include "ui/tests/support/ui_gl_fixture.h"

namespace connection_dialog_gl {

using devtest::SolidDds;

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr uint32_t kClear = 0xFF000000u;
constexpr uint32_t kFrame = 0xFF4060A0u;
constexpr uint32_t kLine = 0xFF67A3D4u;

uint32_t PowerOfTwo(int32_t size) {
    uint32_t p = 1;
    while (p < static_cast<uint32_t>(size)) p *= 2;
    return p;
}

void PumpUntilLoggedIn(XWin* win) {
    auto* dialog = static_cast<XConnectionDialog*>(win);
    EXPECT_TRUE(nettest::WaitFor([&] {
        dialog->Tick();
        return !dialog->IsWaiting();
    }));
}

class ConnectionDialogGlPixelTest : public uitest::UiGlPixelTest {
protected:
    void SetUp() override {
        scratch = std::make_unique<nettest::NetScratch>("Anna");
        const XTiledSkin& skin = kTiledSkins[1];
        for (int i = 0; i < 9; ++i) {
            // Textures a power of two in size, as the game's own are.
            WriteData(TiledPieceName(1, i), SolidDds(PowerOfTwo(skin.w[i]), PowerOfTwo(skin.h[i]), kFrame));
        }
        WriteBlockFonts();
        StartGl(kWidth, kHeight);
        server = std::make_unique<nettest::ServerFixture>();
        ASSERT_TRUE(server->started);
        server->server.World().AddAccount("Anna", "secret");
        XConnectionDialog::SetModalRunner(PumpUntilLoggedIn);
    }
    void TearDown() override {
        XConnectionDialog::SetModalRunner(nullptr);
        server.reset();
        scratch.reset();
        UiGlPixelTest::TearDown();
    }
    std::unique_ptr<nettest::NetScratch> scratch;
    std::unique_ptr<nettest::ServerFixture> server;
};

TEST_F(ConnectionDialogGlPixelTest, TheNewestLinesThatFit) {
    auto* dialog = new XConnectionDialog("Anna", "secret");
    ASSERT_TRUE(dialog->IsLoggedIn());
    for (int i = 1; i <= 12; ++i) dialog->SetStatusText(L"LINE " + std::to_wstring(i));
    const int32_t left = (kWidth - XConnectionDialog::kWidth) / 2;
    const int32_t top = (kHeight - XConnectionDialog::kHeight) / 2;
    ASSERT_EQ(dialog->rect.left, left);
    ASSERT_EQ(dialog->rect.top, top);

    const std::vector<uint32_t> pixels = DrawFrame(*dialog, kClear, "connection_dialog_gl_pixel_test.png");
    // 16-pixel lines from 25 down to at most 121: six lines; the rest were dropped for good.
    const std::vector<std::wstring> lines = dialog->Lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines.front(), L"LINE 7");
    EXPECT_EQ(lines.back(), L"LINE 12");
    const uitest::PixelProbe probes[] = {
        {left + 5, top + 5, kFrame, "the frame"},
        {left + 26, top + 26, kLine, "the oldest kept line's first glyph"},
        {left + 26, top + 25 + 5 * 16 + 2, kLine, "the newest line's first glyph"},
        {left + 26, top + 25 + 6 * 16 + 3, kFrame, "nothing below the newest line"},
        {left + 23, top + 26, kFrame, "the lines' left margin"},
        {left - 10, top + 50, kClear, "left of the dialog"},
    };
    ExpectPixels(pixels, probes);
    dialog->RemoveFromParent();
    dialog->Destroy();
}

}  // namespace connection_dialog_gl
