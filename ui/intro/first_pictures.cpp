#include "ui/intro/first_pictures.h"

#include <string>
#include <utility>
#include <vector>

#include "core/engine/start_up.h"
#include "core/files/file_system.h"
#include "core/gfx/textures/texture.h"
#include "core/gfx/textures/texture_ahead.h"
#include "core/render/bitmap_font.h"
#include "ui/intro/intro.h"
#include "ui/intro/logo_window.h"
#include "ui/looks/ui_fonts.h"

void QueueFirstPicturesAhead(enFileSystemManager& files, enResourceManager& resources) {
    std::vector<std::pair<std::vector<uint8_t>, int32_t>> pictures;
    auto add = [&](const std::string& name, int32_t defaultUsageType) {
        std::vector<uint8_t> bytes;
        if (name.empty() || files.openFile(name, &bytes) < 0) return;
        // The font sheets' description gives them a usage type of their own.
        pictures.emplace_back(std::move(bytes), TextureUsageTypeFor(resources, name, defaultUsageType));
    };
    // In the order they are loaded: the fonts as the desktop is made, then the intro.
    for (int index = 0; index < kUIFontCount; ++index) {
        std::vector<uint8_t> font;
        if (files.openFile(UIFontFileName(index), &font) < 0) continue;
        add(FontTextureName(font.data(), font.size()), kFontTextureUsage);
    }
    for (const std::string& name : kIntroNames) add(IntroPictureName(name), enLogo::kPictureUsage);
    QueueTexturesAhead(std::move(pictures));
}
