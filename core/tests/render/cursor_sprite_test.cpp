// The software cursor through the engine's own device slot and renderer: a new cursor kind puts
// its picture on the engine's cursor sprite, and the engine's setting decides between the sprite
// drawn at the mouse position (hardware cursor hidden) and the hardware cursor (no sprite). The
// frames are the menus' (no game runs): the cursor is drawn there too.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/engine/engine.h"
#include "core/files/file_system.h"
#include "core/gfx/device.h"
#include "core/gfx/device_install.h"
#include "core/gfx/textures/texture.h"
#include "core/render/complex_sprite.h"
#include "core/render/cursor_sprite.h"
#include "core/render/renderer_install.h"
#include "core/tests/engine/engine_test_support.h"
#include "core/tests/gfx/device_test_support.h"
#include "platform/gfx/null_gfx_device.h"

namespace {

namespace gfx = plat::gfx;

std::unique_ptr<gfx::System> NullDrawingForCursor(void*, std::string*) {
    gfx::NullSystemConfig config;
    config.adapters.push_back(gfx::DefaultNullAdapter());
    return std::make_unique<gfx::NullSystem>(std::move(config));
}

// The kind whose picture the test asks for: "cursor_move.dds", smaller than the pointer.
constexpr int32_t kMoveKind = 11;

class CursorSpriteTest : public qrvtest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        data_ = dir / "data";
        std::filesystem::create_directories(data_);
        Write("cursor_pointer.dds", devtest::SolidDds(32, 32, 0xFF00FF00u));
        Write("cursor_move.dds", devtest::SolidDds(16, 8, 0xFFFF0000u));
        gEngineFactories.fileSystem = [this] {
            return std::make_unique<enFileSystemManager>(data_ + "\\*.dat", data_);
        };
        SetDrawingSystemMaker(NullDrawingForCursor);
        InstallGraphicsDevice();
        InstallRenderer();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        SetDrawingSystemMaker(nullptr);
    }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(data_ + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    gfx::NullDevice& null() { return *static_cast<gfx::NullDevice*>(EngineDevice()->d3dDevice()); }
    // The value of the device's last show-cursor call, -1 when there was none.
    int lastShowCursor() {
        int shown = -1;
        for (const gfx::NullCallRecord& c : null().calls)
            if (c.call == gfx::NullCall::kShowCursor) shown = static_cast<int>(c.a);
        return shown;
    }
    size_t draws() {
        return null().count(gfx::NullCall::kDrawPrimitive) + null().count(gfx::NullCall::kDrawIndexedPrimitive);
    }
    // One frame with the mouse at (x, y).
    void frameWithMouseAt(int32_t x, int32_t y) {
        engine->input->mouse.posX = x;
        engine->input->mouse.posY = y;
        null().clearCalls();
        engine->renderFrame();
    }

    std::string data_;
};

struct CursorCase {
    const char* name;
    int32_t setting;  // Graphix "SoftwareCursor"
    bool spriteDrawn;
};

TEST_F(CursorSpriteTest, TheSettingChoosesTheSpriteWithTheKindsPictureOrTheHardwareCursor) {
    const CursorCase cases[] = {
        {"software cursor", 1, true},
        {"hardware cursor", 0, false},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings("[Graphix]\nAutoDetectSettings=0\nFullScreen=0\nDrawShadows=0\nSoftwareCursor=" +
                      std::to_string(c.setting) + "\n");
        MakeEngine();
        ASSERT_EQ(initResult, kInitOk);
        enComplexSprite* sprite = CursorSprite();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->item.material, kCursorSpriteMaterial);
        ASSERT_NE(sprite->texture(), nullptr);
        EXPECT_STREQ(sprite->texture()->name.get(), "cursor_pointer.dds");

        // A mode change applies the setting's cursor mode.
        null().clearCalls();
        enEngineSettings record = engine->settings;
        record.width = 800;
        record.height = 600;
        engine->setVideoMode(record);
        EXPECT_EQ(lastShowCursor(), c.spriteDrawn ? 0 : 1);
        EXPECT_EQ(EngineDevice()->hardwareCursorShown(), !c.spriteDrawn);
        // The mode change put the pointer back; the window under the mouse now asks for another
        // kind through the engine's own slot.
        null().clearCalls();
        engine->device->setCursorKind(kMoveKind);
        EXPECT_EQ(null().count(gfx::NullCall::kSetCursorProperties), 1u) << "the hardware cursor's picture";
        ASSERT_NE(sprite->texture(), nullptr);
        EXPECT_STREQ(sprite->texture()->name.get(), "cursor_move.dds") << "the sprite's picture";
        EXPECT_EQ(sprite->width, 16.0f);
        EXPECT_EQ(sprite->height, 8.0f);

        frameWithMouseAt(300, 200);
        if (c.spriteDrawn) {
            EXPECT_EQ(draws(), 1u) << "the cursor alone";
            EXPECT_EQ(null().texture(0), sprite->texture()->texture.get());
            EXPECT_EQ(sprite->cachedRect(), (enSpriteRect{300, 200, 316, 208}));
        } else {
            EXPECT_EQ(draws(), 0u) << "no sprite over the hardware cursor";
        }

        // The intro switches both off while its pictures show; after them the setting's mode is back.
        EngineDevice()->setSoftwareCursor(false);
        EngineDevice()->showHardwareCursor(false);
        frameWithMouseAt(300, 200);
        EXPECT_EQ(draws(), 0u) << "no cursor over the intro's pictures";
        EngineDevice()->applyCursorMode();
        EXPECT_EQ(EngineDevice()->hardwareCursorShown(), !c.spriteDrawn) << "after the intro";
        frameWithMouseAt(300, 200);
        EXPECT_EQ(draws(), c.spriteDrawn ? 1u : 0u) << "after the intro";

        // Switching the setting in the options swaps the two.
        record = engine->settings;
        record.softwareCursor = c.spriteDrawn ? 0 : 1;
        null().clearCalls();
        engine->setVideoMode(record);
        EXPECT_EQ(EngineDevice()->hardwareCursorShown(), c.spriteDrawn);
        frameWithMouseAt(40, 50);
        EXPECT_EQ(draws(), c.spriteDrawn ? 0u : 1u);
        engine.reset();
        EXPECT_EQ(CursorSprite(), nullptr) << "released with the engine";
    }
}

}  // namespace
