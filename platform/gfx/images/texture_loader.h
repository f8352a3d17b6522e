#pragma once
// Textures from picture files held in memory, the way the engine's texture code expects the
// utility loader to behave: size and format from the file unless given, a full mip chain
// made with a box filter unless the file brings its own levels, a colour key turned into
// transparent black, and files already in the wanted format copied without conversion.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/gfx_device.h"
#include "platform/gfx/images/image.h"

namespace plat::gfx {

struct TextureLoadOptions {
    uint32_t width = 0;      // 0: the file's
    uint32_t height = 0;     // 0: the file's
    uint32_t mipLevels = 0;  // 0: the full chain
    uint32_t usage = 0;
    Format format = kFmtUnknown;  // unknown: the file's
    Pool pool = kPoolManaged;
    uint32_t colorKey = 0;  // 0: none; else an A8R8G8B8 value whose texels become 0x00000000
    bool cube = false;

    bool operator==(const TextureLoadOptions&) const = default;
};

struct ImageInfo {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 1;
    uint32_t mipLevels = 1;
    Format format = kFmtUnknown;
    ResourceType resourceType = kRtypeTexture;
    ImageFileFormat fileFormat = ImageFileFormat::kBmp;
};

// Decodes, converts and uploads; the result of the failing step (and a reason in *error) on
// failure.
int32_t CreateTextureFromFileInMemory(Device& device, const uint8_t* data, size_t size,
                                      const TextureLoadOptions& options, ImageInfo* info,
                                      std::shared_ptr<Texture>* out, std::string* error);

// The same from an image already decoded.
int32_t CreateTextureFromImage(Device& device, const Image& image, const TextureLoadOptions& options,
                               std::shared_ptr<Texture>* out, std::string* error);

// A texture's levels converted ahead, on any thread, without a device: what
// CreateTextureFromImage would write into the texture it makes with the same options.
struct PreparedTexture {
    struct Level {
        uint32_t face = 0;
        uint32_t level = 0;
        uint32_t pitch = 0;
        uint32_t rows = 0;
        std::vector<uint8_t> bytes;
    };
    TextureLoadOptions options;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t levelCount = 0;
    std::vector<Level> levels;  // face by face, each face's levels from the largest
};

// Converts the picture for a texture of the options; the options must name the format (there is no
// device to ask whether the file's own one would do). False with a reason when it cannot be filled.
bool PrepareTexture(const Image& image, const TextureLoadOptions& options, PreparedTexture* out,
                    std::string* error);

// Makes the texture of prepared levels.
int32_t CreateTextureFromPrepared(Device& device, const PreparedTexture& prepared, std::shared_ptr<Texture>* out,
                                  std::string* error);

}  // namespace plat::gfx
