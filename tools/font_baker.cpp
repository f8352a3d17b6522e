// Renders a TrueType font (the DejaVu fonts) through FreeType into a bitmap font of the engine's
// text form: a white texture whose alpha is the glyphs' coverage, written with the drawing
// layer's DDS writer, and the ".fnt" glyph list beside it, covering Latin and Cyrillic.
//
//   font_baker FONT_FILE PIXELS OUTPUT.fnt        writes OUTPUT.fnt and OUTPUT.dds beside it
//   font_baker --check GAME_FOLDER NAME.fnt...    loads each font through the engine's file
//                                                 system, resource manager and device (on the
//                                                 null drawing layer) and checks that Latin and
//                                                 Cyrillic letters have glyphs; 1 when one fails
//
// Each glyph's cell is its advance wide and starts at the line's top, so a text's width is the sum
// of its cells and lines of text stack at the line height. A cell is the line high, or higher where
// the glyph reaches below the line ("_", "g", "p", "y" at some sizes): its quad is then drawn that
// much lower, and nothing of the glyph is cut off.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/render/bitmap_font.h"
#include "core/gfx/device.h"
#include "core/gfx/device_resources.h"
#include "core/files/file_system.h"
#include "core/files/resource_manager.h"
#include "core/gfx/textures/texture.h"
#include "core/gfx/textures/texture_usage.h"
#include "core/gfx/video_mode.h"
#include "platform/gfx/images/dds_writer.h"
#include "platform/gfx/null_gfx_device.h"
#include "platform/sys/files.h"

namespace gfx = plat::gfx;

namespace {

// Printable ASCII, Latin-1 and Latin Extended-A, Cyrillic with the Ukrainian Ghe, and a few
// signs the texts use.
std::vector<uint32_t> Codes() {
    std::vector<uint32_t> codes;
    for (uint32_t c = 32; c <= 126; ++c) codes.push_back(c);
    for (uint32_t c = 160; c <= 383; ++c) codes.push_back(c);
    for (uint32_t c = 0x400; c <= 0x45F; ++c) codes.push_back(c);
    for (uint32_t c : {0x490u, 0x491u, 0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u,
                       0x20ACu, 0x2116u})
        codes.push_back(c);
    return codes;
}

struct Glyph {
    uint32_t code = 0;
    int32_t width = 0;  // the advance
    int32_t left = 0, top = 0;
    uint32_t bitmapWidth = 0, bitmapRows = 0;
    std::vector<uint8_t> coverage;
    int32_t x = 0, y = 0;
    int32_t cellHeight = 0;
};

uint32_t NextPowerOfTwo(uint32_t v) {
    uint32_t p = 1;
    while (p < v) p <<= 1;
    return p;
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int Bake(const std::string& fontFile, int pixels, const std::string& output) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "font_baker: FreeType not available\n");
        return 1;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, pixels) != 0) {
        std::fprintf(stderr, "font_baker: cannot open %s at %d pixels\n", fontFile.c_str(), pixels);
        FT_Done_FreeType(library);
        return 1;
    }
    const int32_t ascender = static_cast<int32_t>((face->size->metrics.ascender + 63) >> 6);
    const int32_t lineHeight = static_cast<int32_t>((face->size->metrics.height + 63) >> 6);

    std::vector<Glyph> glyphs;
    for (uint32_t code : Codes()) {
        const FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0 && code != 32) continue;
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        Glyph g;
        g.code = code;
        g.width = std::max<int32_t>(1, static_cast<int32_t>((slot->advance.x + 32) >> 6));
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.bitmapWidth = slot->bitmap.width;
        g.bitmapRows = slot->bitmap.rows;
        g.coverage.resize(static_cast<size_t>(g.bitmapWidth) * g.bitmapRows);
        for (uint32_t row = 0; row < g.bitmapRows; ++row)
            std::copy_n(slot->bitmap.buffer + static_cast<ptrdiff_t>(row) * slot->bitmap.pitch, g.bitmapWidth,
                        g.coverage.data() + static_cast<size_t>(row) * g.bitmapWidth);
        // The cell reaches down to the glyph's lowest row, never shorter than the line.
        g.cellHeight = std::max(lineHeight, ascender - g.top + static_cast<int32_t>(g.bitmapRows));
        glyphs.push_back(std::move(g));
    }
    FT_Done_Face(face);
    int32_t rowHeight = lineHeight;
    for (const Glyph& g : glyphs) rowHeight = std::max(rowHeight, g.cellHeight);
    FT_Done_FreeType(library);

    // Rows of cells with a pixel between them, in the narrowest square-ish power-of-two texture.
    uint32_t width = 128, height = 0;
    for (;; width *= 2) {
        int32_t x = 0, y = 0;
        for (Glyph& g : glyphs) {
            if (x + g.width + 1 > static_cast<int32_t>(width)) {
                x = 0;
                y += rowHeight + 1;
            }
            g.x = x;
            g.y = y;
            x += g.width + 1;
        }
        height = NextPowerOfTwo(static_cast<uint32_t>(y + rowHeight + 1));
        if (height <= width || width >= 2048) break;
    }

    gfx::Image image;
    image.format = gfx::kFmtA8R8G8B8;
    image.width = width;
    image.height = height;
    image.data.assign(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 0; i < image.data.size(); i += 4)
        image.data[i] = image.data[i + 1] = image.data[i + 2] = 255;
    for (const Glyph& g : glyphs) {
        for (uint32_t row = 0; row < g.bitmapRows; ++row) {
            for (uint32_t col = 0; col < g.bitmapWidth; ++col) {
                const int32_t px = g.x + g.left + static_cast<int32_t>(col);
                const int32_t py = g.y + ascender - g.top + static_cast<int32_t>(row);
                // Clipped to the glyph's own cell, so neighbours never bleed into it.
                if (px < g.x || px >= g.x + g.width || py < g.y || py >= g.y + g.cellHeight) continue;
                image.data[(static_cast<size_t>(py) * width + static_cast<size_t>(px)) * 4 + 3] =
                    g.coverage[static_cast<size_t>(row) * g.bitmapWidth + col];
            }
        }
    }
    std::vector<uint8_t> dds;
    if (!gfx::EncodeDds(image, &dds)) {
        std::fprintf(stderr, "font_baker: cannot encode the texture\n");
        return 1;
    }
    const std::string base = output.size() > 4 ? output.substr(0, output.size() - 4) : output;
    const std::string textureName = BaseName(base) + ".dds";

    std::string text = "uni0 " + BaseName(fontFile) + " " + std::to_string(pixels) + "px\r\n";
    text += textureName + "\r\n";
    text += std::to_string(lineHeight) + "\r\n";
    for (const Glyph& g : glyphs) {
        text += std::to_string(g.code) + " " + std::to_string(g.width) + " " + std::to_string(g.cellHeight) +
                " " + std::to_string(g.x) + " " + std::to_string(g.y) + "\r\n";
    }
    if (!plat::WriteFileAtomically(base + ".dds", dds.data(), dds.size()) ||
        !plat::WriteFileAtomically(output, reinterpret_cast<const uint8_t*>(text.data()), text.size())) {
        std::fprintf(stderr, "font_baker: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}

int Check(const std::string& gameFolder, const std::vector<std::string>& names) {
    std::unique_ptr<enFileSystemManager> files = CreateGameFileSystem(gameFolder + "/data");
    enResourceManager resources(*files);
    gfx::NullSystemConfig config;
    config.adapters.push_back(gfx::DefaultNullAdapter());
    enDevice device(std::make_unique<gfx::NullSystem>(config), nullptr, &resources);
    RegisterDeviceResources(resources, device);
    RegisterFontResources(resources);
    device.init(true, 640, 480);
    // Loaded as at the lowest texture resolution: a sheet shrunk there would be read at the glyph
    // rectangles of its full size, and every text would show pieces of other letters.
    gTextureSizeDivisor = 4;
    int failures = 0;
    for (const std::string& name : names) {
        enFont* font = nullptr;
        std::string problem;
        if (resources.getResourceAs<enFont>(name, &font, 0, false) < 0 || !font) {
            problem = "not loaded";
        } else if (!font->texture || !font->texture->texture) {
            problem = "no texture";
        } else if (font->glyph('A').width() <= 0 || font->glyph(0x416).width() <= 0 ||
                   font->glyph(0xE9).width() <= 0) {
            problem = "Latin or Cyrillic letters missing";
        } else if (font->lineHeight <= 0) {
            problem = "no line height";
        } else if (font->texture->usageType < 0 || font->texture->usageType >= kTextureUsageCount ||
                   gTextureUsages[font->texture->usageType].scaled) {
            problem = "its sheet is shrunk by the texture resolution (give it an unscaled usage type in "
                      "resources.ini)";
        }
        if (font) font->Release();
        if (!problem.empty()) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), problem.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--check")
        return Check(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    if (argc != 4) {
        std::fprintf(stderr, "usage: font_baker FONT_FILE PIXELS OUTPUT.fnt | --check GAME_FOLDER NAME...\n");
        return 2;
    }
    const int pixels = std::atoi(argv[2]);
    if (pixels < 4 || pixels > 200) {
        std::fprintf(stderr, "font_baker: pixel size %s out of range\n", argv[2]);
        return 2;
    }
    return Bake(argv[1], pixels, argv[3]);
}
