#pragma once
// Shared by the device tests: an enDevice on the null drawing device, a host that records what
// the device asks of the engine (answering the rest as with no engine), optional game data files
// behind a resource manager, and small picture files made in memory.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/gfx/device.h"
#include "core/gfx/null_device_host.h"
#include "core/gfx/device_resources.h"
#include "core/files/file_system.h"
#include "core/files/resource_manager.h"
#include "core/base/result_codes.h"
#include "core/tests/support/log_capture.h"
#include "platform/gfx/images/dds_writer.h"
#include "platform/gfx/null_gfx_device.h"
#include "platform/gfx/images/pixel_format.h"

namespace devtest {

namespace gfx = plat::gfx;

class RecordingHost : public enNullDeviceHost {
public:
    bool windowed = true;
    bool softwareCursorOn = false;
    std::vector<std::string> events;
    std::vector<uint32_t> sleeps;
    std::string errorText;
    int reloads = 0;
    int screenWidth = 0, screenHeight = 0;
    uint32_t viewportWidth = 0, viewportHeight = 0;
    enTexture* spriteTexture = nullptr;
    int spriteSets = 0;
    float light[4] = {0, 0, 0, 0};

    bool isWindowed() override { return windowed; }
    bool softwareCursor() override { return softwareCursorOn; }
    void invalidateDeviceObjects() override { events.push_back("invalidate"); }
    void restoreDeviceObjects() override { events.push_back("restore"); }
    void pumpMessages() override { events.push_back("pump"); }
    void sleep(uint32_t ms) override {
        events.push_back("sleep");
        sleeps.push_back(ms);
    }
    void reloadTextures() override { ++reloads; }
    void setScreenSize(int32_t w, int32_t h) override {
        screenWidth = w;
        screenHeight = h;
    }
    void setCursorSpriteTexture(enTexture* texture) override {
        spriteTexture = texture;
        ++spriteSets;
    }
    void cameraViewportSize(uint32_t* w, uint32_t* h) override {
        *w = viewportWidth;
        *h = viewportHeight;
    }
    void lightConstant(float out[4]) override {
        for (int i = 0; i < 4; ++i) out[i] = light[i];
    }
    void showErrorBox(const std::string& text, const std::string&) override { errorText = text; }
    int count(const std::string& event) const {
        int n = 0;
        for (const std::string& e : events) n += e == event ? 1 : 0;
        return n;
    }
};

inline gfx::NullSystemConfig DefaultConfig() {
    gfx::NullSystemConfig config;
    config.adapters.push_back(gfx::DefaultNullAdapter());
    return config;
}

class DeviceTest : public ::testing::Test {
protected:
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    RecordingHost host;
    gfx::NullSystem* system = nullptr;
    std::unique_ptr<enFileSystemManager> files;
    std::unique_ptr<enResourceManager> resources;
    std::unique_ptr<enDevice> device;

    ~DeviceTest() override {
        // The resources go before the device whose objects they hold.
        resources.reset();
        device.reset();
        files.reset();
    }

    std::string dataDir() const { return dir / "data"; }

    // A loose data file, read by the resource manager of the next MakeDevice with resources.
    void WriteData(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories(dataDir());
        std::ofstream out(dataDir() + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void WriteText(const std::string& name, const std::string& text) {
        WriteData(name, std::vector<uint8_t>(text.begin(), text.end()));
    }

    // A device on the null drawing device, initialised as the engine does (windowed 640 x 480).
    void MakeDevice(gfx::NullSystemConfig config = DefaultConfig(), bool withResources = false) {
        auto owned = std::make_unique<gfx::NullSystem>(std::move(config));
        system = owned.get();
        if (withResources) {
            std::filesystem::create_directories(dataDir());
            files = std::make_unique<enFileSystemManager>(dataDir() + "\\*.dat", dataDir());
            resources = std::make_unique<enResourceManager>(*files);
        }
        device = std::make_unique<enDevice>(std::move(owned), &host, resources.get());
        if (resources) RegisterDeviceResources(*resources, *device);
        device->init(true, 640, 480);
    }

    gfx::NullDevice& null() { return *static_cast<gfx::NullDevice*>(device->d3dDevice()); }
};

// A DDS file of one uniform colour (A8R8G8B8 as 0xAARRGGBB) in a format, with a full mip chain
// when asked.
inline std::vector<uint8_t> SolidDds(uint32_t width, uint32_t height, uint32_t argb,
                                     gfx::Format format = gfx::kFmtA8R8G8B8, bool mips = false) {
    gfx::Image image;
    image.format = format;
    image.width = width;
    image.height = height;
    image.levels = mips ? gfx::FullMipCount(width, height) : 1;
    image.data.resize(image.levelOffset(1, 0));
    for (uint32_t l = 0; l < image.levels; ++l) {
        const uint32_t w = image.levelWidth(l), h = image.levelHeight(l);
        std::vector<uint8_t> bgra(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < bgra.size(); i += 4) {
            bgra[i] = static_cast<uint8_t>(argb), bgra[i + 1] = static_cast<uint8_t>(argb >> 8);
            bgra[i + 2] = static_cast<uint8_t>(argb >> 16), bgra[i + 3] = static_cast<uint8_t>(argb >> 24);
        }
        gfx::ConvertFromBgra(format, bgra.data(), w, h, image.levelData(0, l), image.levelPitch(l));
    }
    std::vector<uint8_t> bytes;
    gfx::EncodeDds(image, &bytes);
    return bytes;
}

}  // namespace devtest
