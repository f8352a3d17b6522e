// The DDS reader over hostile bytes: a picture that reads must have all its levels inside the
// data, convert level by level, and load as a texture (resized, mip-mapped) on the null device.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/gfx/images/image.h"
#include "platform/gfx/images/pixel_format.h"
#include "platform/gfx/images/texture_loader.h"
#include "platform/gfx/null_gfx_device.h"

namespace gfx = plat::gfx;

namespace {

gfx::Device& NullDevice() {
    // The system outlives its device (the device tells it when it goes).
    static gfx::NullSystem* system = [] {
        gfx::NullSystemConfig config;
        config.adapters.push_back(gfx::DefaultNullAdapter());
        return new gfx::NullSystem(config);
    }();
    static std::unique_ptr<gfx::Device> device = [] {
        gfx::PresentParameters pp;
        std::unique_ptr<gfx::Device> d;
        system->createDevice(0, gfx::kDevTypeHal, nullptr, 0, pp, &d);
        return d;
    }();
    return *device;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gfx::Image image;
    if (!gfx::DecodeDds(data, size, &image, nullptr)) return 0;
    if (image.data.size() < image.levelOffset(image.faces, 0)) std::abort();
    for (uint32_t face = 0; face < image.faces; ++face) {
        for (uint32_t level = 0; level < image.levels; ++level) {
            std::vector<uint8_t> bgra(static_cast<size_t>(image.levelWidth(level)) *
                                      image.levelHeight(level) * 4);
            gfx::ConvertToBgra(image.format, image.levelData(face, level), image.levelPitch(level),
                               image.levelWidth(level), image.levelHeight(level), bgra.data());
        }
    }
    // Small pictures also go through the loader: a halved copy with a full chain, in 32 bits.
    if (static_cast<uint64_t>(image.width) * image.height <= 256 * 256) {
        gfx::TextureLoadOptions options;
        options.width = image.width / 2 + 1;
        options.height = image.height / 2 + 1;
        options.format = gfx::kFmtA8R8G8B8;
        options.cube = image.faces == 6;
        std::shared_ptr<gfx::Texture> texture;
        gfx::CreateTextureFromImage(NullDevice(), image, options, &texture, nullptr);
    }
    return 0;
}
