// Draws the textures the device loads itself from their text descriptions (content/textures/*.txt)
// and writes them as DDS files (uncompressed, DXT1 or DXT5, with or without a mip chain, 2D or
// cube) and ".fat" frame lists with their frames, through the drawing layer's own DDS writer
// (a picture named ".bmp", ".tga" or ".jpg" is written as a 24-bit bitmap, a 32-bit TGA or a
// JPEG instead):
//
//   texture_writer DESCRIPTION OUTPUT_FOLDER
//   texture_writer --check GAME_FOLDER NAME...   loads each name through the engine's file
//                                                system, resource manager and device (on the
//                                                null drawing layer); 1 when one fails
//
// A description holds blocks, each a header line, drawing commands and "end":
//
//   texture NAME.dds WIDTH HEIGHT FORMAT MIPS      one picture
//   cube NAME.dds EDGE FORMAT MIPS                 six faces, "face N" selects one (+X -X +Y -Y +Z -Z)
//   sheet NAME.fat FRAMES WIDTH HEIGHT FORMAT MIPS  FRAMES pictures NAME_00.dds... and their list
//   looks NAME WIDTH HEIGHT FORMAT MIPS P0 P1 P2 P3 P4
//                                   the five looks of a button piece, NAME_normal.dds,
//                                   NAME_hover.dds, NAME_pressed.dds, NAME_disabled.dds and
//                                   NAME_focused.dds, drawn by the same commands, in which a colour
//                                   "@N" is colour N of the look's palette (P0 for normal...)
//   nine PATTERN FIRST W0 W1 W2 H0 H1 H2 FORMAT MIPS centre|nocentre
//                                   a nine-piece frame: the commands draw the whole frame of
//                                   (W0+W1+W2) x (H0+H1+H2), which is cut into its pieces in rows
//                                   (corners, edges, centre), written as PATTERN ("%d" in it) with
//                                   the numbers FIRST to FIRST+8; nocentre leaves the centre out
//
// Outside blocks, "palette NAME C0 C1 ..." names a list of colours for the looks.
//
// FORMAT is a8r8g8b8, x8r8g8b8, a4r4g4b4, r5g6b5, l8, dxt1 or dxt5; MIPS is "mips" or "nomips".
// Colours are AARRGGBB in hex; drawing replaces pixels. Commands:
//
//   fill C | rect X0 Y0 X1 Y1 C | disc X Y R C | ring X Y R0 R1 C | line X0 Y0 X1 Y1 W C
//   poly C X Y X Y ... | vgradient Y0 Y1 C0 C1 | hgradient X0 X1 C0 C1
//   dots SPACING C | spots SEED COUNT MAXR C | noise SEED AMOUNT
//   waves FX FY AMOUNT | bump FX FY          (in sheets, the waves move with the frame)
//
// Lines starting with '#' are comments.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/gfx/device.h"
#include "core/gfx/device_resources.h"
#include "core/files/file_system.h"
#include "core/gfx/textures/frame_animated_texture.h"
#include "core/base/random.h"
#include "core/files/resource_file.h"
#include "core/files/resource_manager.h"
#include "core/gfx/textures/texture.h"
#include "tools/texture_text.h"
#include "platform/gfx/images/dds_writer.h"
#include "platform/gfx/null_gfx_device.h"
#include "platform/gfx/images/pixel_format.h"
#include "platform/sys/files.h"

namespace gfx = plat::gfx;

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Canvas {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> bgra;

    void set(int x, int y, uint32_t argb) {
        if (x < 0 || y < 0 || x >= static_cast<int>(width) || y >= static_cast<int>(height)) return;
        uint8_t* p = bgra.data() + (static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 4;
        p[0] = static_cast<uint8_t>(argb), p[1] = static_cast<uint8_t>(argb >> 8);
        p[2] = static_cast<uint8_t>(argb >> 16), p[3] = static_cast<uint8_t>(argb >> 24);
    }
    uint8_t* at(uint32_t x, uint32_t y) { return bgra.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

uint32_t Mix(uint32_t a, uint32_t b, double t) {
    uint32_t out = 0;
    for (int shift : {0, 8, 16, 24}) {
        const double v = ((a >> shift) & 0xFF) * (1 - t) + ((b >> shift) & 0xFF) * t;
        out |= static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))) << shift;
    }
    return out;
}

bool ParseColor(const std::string& text, uint32_t* out) {
    if (text.size() != 8) return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text.c_str(), &end, 16);
    if (*end != '\0') return false;
    *out = static_cast<uint32_t>(v);
    return true;
}

bool ParseFormat(const std::string& name, gfx::Format* out) {
    const struct {
        const char* name;
        gfx::Format format;
    } formats[] = {{"a8r8g8b8", gfx::kFmtA8R8G8B8},
                   {"x8r8g8b8", gfx::kFmtX8R8G8B8},
                   {"a4r4g4b4", gfx::kFmtA4R4G4B4},
                   {"r5g6b5", gfx::kFmtR5G6B5},
                   {"l8", gfx::kFmtL8},
                   {"dxt1", gfx::kFmtDxt1},
                   {"dxt5", gfx::kFmtDxt5}};
    for (const auto& f : formats) {
        if (name == f.name) {
            *out = f.format;
            return true;
        }
    }
    return false;
}

// Even-odd fill of a polygon.
void FillPolygon(Canvas& c, const std::vector<double>& pts, uint32_t color) {
    const size_t n = pts.size() / 2;
    for (uint32_t y = 0; y < c.height; ++y) {
        const double py = y + 0.5;
        for (uint32_t x = 0; x < c.width; ++x) {
            const double px = x + 0.5;
            bool inside = false;
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                const double xi = pts[i * 2], yi = pts[i * 2 + 1], xj = pts[j * 2], yj = pts[j * 2 + 1];
                if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
            }
            if (inside) c.set(static_cast<int>(x), static_cast<int>(y), color);
        }
    }
}

// One drawing command on a canvas; frame and frames place the waves of a sheet in time.
bool Draw(Canvas& c, const std::vector<std::string>& w, int frame, int frames, std::string* error) {
    auto num = [&](size_t i) { return std::strtod(w[i].c_str(), nullptr); };
    auto color = [&](size_t i, uint32_t* out) {
        if (i >= w.size() || !ParseColor(w[i], out)) {
            *error = "bad colour in \"" + w[0] + "\"";
            return false;
        }
        return true;
    };
    auto need = [&](size_t count) {
        if (w.size() < count) {
            *error = "too few values for \"" + w[0] + "\"";
            return false;
        }
        return true;
    };
    const std::string& op = w[0];
    uint32_t col = 0, col2 = 0;
    if (op == "fill") {
        if (!color(1, &col)) return false;
        for (uint32_t y = 0; y < c.height; ++y)
            for (uint32_t x = 0; x < c.width; ++x) c.set(static_cast<int>(x), static_cast<int>(y), col);
    } else if (op == "rect") {
        if (!need(6) || !color(5, &col)) return false;
        for (int y = static_cast<int>(num(2)); y < static_cast<int>(num(4)); ++y)
            for (int x = static_cast<int>(num(1)); x < static_cast<int>(num(3)); ++x) c.set(x, y, col);
    } else if (op == "disc" || op == "ring") {
        const bool ring = op == "ring";
        if (!need(ring ? 6 : 5) || !color(ring ? 5 : 4, &col)) return false;
        const double cx = num(1), cy = num(2), r0 = ring ? num(3) : -1.0, r1 = ring ? num(4) : num(3);
        for (uint32_t y = 0; y < c.height; ++y) {
            for (uint32_t x = 0; x < c.width; ++x) {
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                if (d <= r1 && d >= r0) c.set(static_cast<int>(x), static_cast<int>(y), col);
            }
        }
    } else if (op == "line") {
        if (!need(7) || !color(6, &col)) return false;
        const double x0 = num(1), y0 = num(2), x1 = num(3), y1 = num(4), half = num(5) / 2;
        const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
        for (uint32_t y = 0; y < c.height; ++y) {
            for (uint32_t x = 0; x < c.width; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                const double t =
                    len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0, 1.0) : 0.0;
                if (std::hypot(px - (x0 + t * dx), py - (y0 + t * dy)) <= half)
                    c.set(static_cast<int>(x), static_cast<int>(y), col);
            }
        }
    } else if (op == "poly") {
        if (!color(1, &col)) return false;
        if (w.size() < 8 || (w.size() - 2) % 2 != 0) {
            *error = "poly needs at least three points";
            return false;
        }
        std::vector<double> pts;
        for (size_t i = 2; i < w.size(); ++i) pts.push_back(num(i));
        FillPolygon(c, pts, col);
    } else if (op == "text") {
        // text FONT PIXELS CENTRE_X BASELINE COLOUR WORDS...: a line in a font of the DejaVu folder.
        if (!need(7) || !color(5, &col)) return false;
        std::string words;
        for (size_t i = 6; i < w.size(); ++i) words += (i > 6 ? " " : "") + w[i];
        if (!DrawTextureText(c.bgra, c.width, c.height, std::string(QRV_DEJAVU_DIR) + "/" + w[1],
                             static_cast<int>(num(2)), num(3), num(4), col, words, error))
            return false;
    } else if (op == "vgradient" || op == "hgradient") {
        if (!need(5) || !color(3, &col) || !color(4, &col2)) return false;
        const double a = num(1), b = num(2);
        const bool vertical = op == "vgradient";
        for (uint32_t y = 0; y < c.height; ++y) {
            for (uint32_t x = 0; x < c.width; ++x) {
                const double p = vertical ? y : x;
                if (p < a || p >= b) continue;
                c.set(static_cast<int>(x), static_cast<int>(y),
                      Mix(col, col2, b > a + 1 ? (p - a) / (b - a - 1) : 0));
            }
        }
    } else if (op == "dots") {
        // A halftone screen: dots growing from the top to the bottom of the picture.
        if (!need(3) || !color(2, &col)) return false;
        const double spacing = std::max(2.0, num(1));
        for (uint32_t y = 0; y < c.height; ++y) {
            for (uint32_t x = 0; x < c.width; ++x) {
                const double cx = (std::floor(x / spacing) + 0.5) * spacing,
                             cy = (std::floor(y / spacing) + 0.5) * spacing;
                const double radius = spacing * 0.5 * (0.15 + 0.85 * cy / c.height);
                if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= radius)
                    c.set(static_cast<int>(x), static_cast<int>(y), col);
            }
        }
    } else if (op == "spots") {
        if (!need(5) || !color(4, &col)) return false;
        XSrand(static_cast<uint32_t>(num(1)));
        const int count = static_cast<int>(num(2));
        const double maxR = num(3);
        for (int i = 0; i < count; ++i) {
            const double cx = XRand() % std::max(1u, c.width), cy = XRand() % std::max(1u, c.height);
            const double r = 1.0 + (XRand() % 1000) / 1000.0 * std::max(0.0, maxR - 1.0);
            for (uint32_t y = 0; y < c.height; ++y)
                for (uint32_t x = 0; x < c.width; ++x)
                    if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r)
                        c.set(static_cast<int>(x), static_cast<int>(y), col);
        }
    } else if (op == "noise") {
        if (!need(3)) return false;
        XSrand(static_cast<uint32_t>(num(1)) + static_cast<uint32_t>(frame) * 7919u);
        const int amount = static_cast<int>(num(2));
        for (uint32_t y = 0; y < c.height; ++y) {
            for (uint32_t x = 0; x < c.width; ++x) {
                const int delta = amount > 0 ? XRand() % (2 * amount + 1) - amount : 0;
                uint8_t* p = c.at(x, y);
                for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(std::clamp(p[i] + delta, 0, 255));
            }
        }
    } else if (op == "waves" || op == "bump") {
        if (!need(3)) return false;
        const double fx = num(1), fy = num(2);
        const double phase = frames > 0 ? 2 * kPi * frame / frames : 0.0;
        const int amount = op == "waves" && w.size() > 3 ? static_cast<int>(num(3)) : 0;
        for (uint32_t y = 0; y < c.height; ++y) {
            for (uint32_t x = 0; x < c.width; ++x) {
                // Whole periods across the picture, so that the texture tiles.
                const double u = 2 * kPi * fx * x / c.width, v = 2 * kPi * fy * y / c.height;
                uint8_t* p = c.at(x, y);
                if (op == "waves") {
                    const double s = std::sin(u + phase) * 0.6 + std::sin(v - phase + u * 0.5) * 0.4;
                    const int delta = static_cast<int>(std::lround(s * amount));
                    for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(std::clamp(p[i] + delta, 0, 255));
                } else {
                    // The slope of the wave field, around mid-grey: a perturbation map.
                    const double du = std::cos(u + phase) * 0.6 + std::cos(v - phase + u * 0.5) * 0.2;
                    const double dv = std::cos(v - phase + u * 0.5) * 0.4;
                    p[2] = static_cast<uint8_t>(
                        std::clamp(128 + static_cast<int>(std::lround(du * 127)), 0, 255));
                    p[1] = static_cast<uint8_t>(
                        std::clamp(128 + static_cast<int>(std::lround(dv * 127)), 0, 255));
                    p[0] = 255;
                    p[3] = 255;
                }
            }
        }
    } else {
        *error = "unknown command \"" + op + "\"";
        return false;
    }
    return true;
}

// The picture's levels in the format, face after face.
bool Encode(const std::vector<Canvas>& faces, gfx::Format format, bool mips, gfx::Image* out) {
    gfx::Image image;
    image.format = format;
    image.width = faces[0].width;
    image.height = faces[0].height;
    image.faces = static_cast<uint32_t>(faces.size());
    image.levels = mips ? gfx::FullMipCount(image.width, image.height) : 1;
    image.data.resize(image.levelOffset(image.faces, 0));
    for (uint32_t f = 0; f < image.faces; ++f) {
        std::vector<uint8_t> level = faces[f].bgra;
        uint32_t w = image.width, h = image.height;
        for (uint32_t l = 0; l < image.levels; ++l) {
            if (!gfx::ConvertFromBgra(format, level.data(), w, h, image.levelData(f, l), image.levelPitch(l)))
                return false;
            if (l + 1 < image.levels) {
                level = gfx::HalveBgra(level.data(), w, h);
                w = std::max(1u, w / 2);
                h = std::max(1u, h / 2);
            }
        }
    }
    *out = std::move(image);
    return true;
}

bool EndsWith(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A 24-bit bottom-up Windows bitmap of the picture (its alpha is dropped).
std::vector<uint8_t> EncodeBmp24(const Canvas& c) {
    const uint32_t rowBytes = (c.width * 3 + 3) & ~3u;
    const uint32_t pixelBytes = rowBytes * c.height;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    PutLe(out, 14 + 40 + pixelBytes, 4);
    PutLe(out, 0, 4);
    PutLe(out, 14 + 40, 4);
    PutLe(out, 40, 4);
    PutLe(out, c.width, 4);
    PutLe(out, c.height, 4);
    PutLe(out, 1, 2);
    PutLe(out, 24, 2);
    for (int i = 0; i < 6; ++i) PutLe(out, 0, 4);
    for (uint32_t row = 0; row < c.height; ++row) {
        const uint8_t* p = c.bgra.data() + static_cast<size_t>(c.height - 1 - row) * c.width * 4;
        for (uint32_t x = 0; x < c.width; ++x, p += 4) out.insert(out.end(), p, p + 3);
        for (uint32_t pad = c.width * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    return out;
}

// A plain 32-bit top-down TGA of the picture, alpha kept (descriptor: 8 alpha bits, top-left origin).
std::vector<uint8_t> EncodeTga32(const Canvas& c) {
    std::vector<uint8_t> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    PutLe(out, c.width, 2);
    PutLe(out, c.height, 2);
    out.push_back(32);
    out.push_back(0x28);
    out.insert(out.end(), c.bgra.begin(), c.bgra.end());
    return out;
}

// The picture in the file format its name asks for: a ".bmp", ".tga" or ".jpg" name gets that
// format (one picture, no mips), any other name a DDS file.
bool WriteDds(const std::string& path, const std::vector<Canvas>& faces, gfx::Format format, bool mips) {
    std::vector<uint8_t> bytes;
    if (EndsWith(path, ".bmp") && faces.size() == 1) {
        bytes = EncodeBmp24(faces[0]);
    } else if (EndsWith(path, ".tga") && faces.size() == 1) {
        bytes = EncodeTga32(faces[0]);
    } else if (EndsWith(path, ".jpg") && faces.size() == 1) {
        std::string error;
        const Canvas& c = faces[0];
        if (!gfx::EncodeJpeg(c.bgra.data(), c.width, c.height, c.width * 4, 90, &bytes, &error)) return false;
    } else {
        gfx::Image image;
        if (!Encode(faces, format, mips, &image) || !gfx::EncodeDds(image, &bytes)) return false;
    }
    return plat::WriteFileAtomically(path, bytes.data(), bytes.size());
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

struct Block {
    std::string kind, name;
    uint32_t width = 0, height = 0;
    int frames = 0;
    // looks: the palette of each look; nine: the first number, the column widths and row heights.
    std::vector<std::string> palettes;
    int first = 0;
    uint32_t columns[3] = {0, 0, 0}, rows[3] = {0, 0, 0};
    bool centre = true;
    gfx::Format format = gfx::kFmtUnknown;
    bool mips = false;
    std::vector<std::vector<std::string>> commands;
    int line = 0;
};

bool ParseHeader(const std::vector<std::string>& w, Block* b, std::string* error) {
    b->kind = w[0];
    size_t i = 2;
    auto positive = [&](const std::string& text, uint32_t* out) {
        const long v = std::strtol(text.c_str(), nullptr, 10);
        if (v <= 0 || v > 4096) return false;
        *out = static_cast<uint32_t>(v);
        return true;
    };
    if (b->kind == "texture" && w.size() == 6) {
        b->name = w[1];
        if (!positive(w[2], &b->width) || !positive(w[3], &b->height)) return *error = "bad size", false;
        i = 4;
    } else if (b->kind == "cube" && w.size() == 5) {
        b->name = w[1];
        if (!positive(w[2], &b->width)) return *error = "bad size", false;
        b->height = b->width;
        i = 3;
    } else if (b->kind == "sheet" && w.size() == 7) {
        b->name = w[1];
        uint32_t frames = 0;
        if (!positive(w[2], &frames) || frames > 100) return *error = "bad frame count", false;
        b->frames = static_cast<int>(frames);
        if (!positive(w[3], &b->width) || !positive(w[4], &b->height)) return *error = "bad size", false;
        i = 5;
    } else if (b->kind == "looks" && w.size() == 11) {
        b->name = w[1];
        if (!positive(w[2], &b->width) || !positive(w[3], &b->height)) return *error = "bad size", false;
        b->palettes.assign(w.begin() + 6, w.end());
        i = 4;
    } else if (b->kind == "nine" && w.size() == 12) {
        b->name = w[1];
        if (b->name.find("%d") == std::string::npos || std::count(b->name.begin(), b->name.end(), '%') != 1)
            return *error = "the pattern needs one %d and no other %", false;
        b->first = static_cast<int>(std::strtol(w[2].c_str(), nullptr, 10));
        for (int k = 0; k < 3; ++k) {
            if (!positive(w[3 + k], &b->columns[k]) || !positive(w[6 + k], &b->rows[k]))
                return *error = "bad piece size", false;
        }
        b->width = b->columns[0] + b->columns[1] + b->columns[2];
        b->height = b->rows[0] + b->rows[1] + b->rows[2];
        if (w[11] != "centre" && w[11] != "nocentre") return *error = "centre or nocentre expected", false;
        b->centre = w[11] == "centre";
        i = 9;
    } else {
        *error = "bad header";
        return false;
    }
    if (!ParseFormat(w[i], &b->format)) return *error = "unknown format " + w[i], false;
    if (w[i + 1] != "mips" && w[i + 1] != "nomips") return *error = "mips or nomips expected", false;
    b->mips = w[i + 1] == "mips";
    return true;
}

using Palettes = std::map<std::string, std::vector<std::string>>;
const char* const kLookNames[] = {"normal", "hover", "pressed", "disabled", "focused"};

// The commands with every "@N" replaced by colour N of the palette.
bool Resolve(const std::vector<std::vector<std::string>>& commands, const std::vector<std::string>& palette,
             std::vector<std::vector<std::string>>* out, std::string* error) {
    *out = commands;
    for (std::vector<std::string>& cmd : *out) {
        for (std::string& word : cmd) {
            if (word.empty() || word[0] != '@') continue;
            const long n = std::strtol(word.c_str() + 1, nullptr, 10);
            if (n < 0 || static_cast<size_t>(n) >= palette.size()) return *error = "no colour " + word, false;
            word = palette[static_cast<size_t>(n)];
        }
    }
    return true;
}

bool DrawAll(Canvas& c, const std::vector<std::vector<std::string>>& commands, std::string* error) {
    for (const std::vector<std::string>& cmd : commands)
        if (!Draw(c, cmd, 0, 0, error)) return false;
    return true;
}

Canvas NewCanvas(uint32_t width, uint32_t height) {
    Canvas c;
    c.width = width;
    c.height = height;
    c.bgra.assign(static_cast<size_t>(width) * height * 4, 0);
    return c;
}

bool RenderLooks(const Block& b, const Palettes& palettes, const std::string& folder, std::string* error) {
    for (size_t look = 0; look < 5; ++look) {
        const auto palette = palettes.find(b.palettes[look]);
        if (palette == palettes.end()) return *error = "no palette " + b.palettes[look], false;
        std::vector<std::vector<std::string>> commands;
        if (!Resolve(b.commands, palette->second, &commands, error)) return false;
        Canvas c = NewCanvas(b.width, b.height);
        if (!DrawAll(c, commands, error)) return false;
        const std::string name = b.name + "_" + kLookNames[look] + ".dds";
        if (!WriteDds(folder + "/" + name, {c}, b.format, b.mips))
            return *error = "cannot write " + name, false;
    }
    return true;
}

bool RenderNine(const Block& b, const std::string& folder, std::string* error) {
    Canvas whole = NewCanvas(b.width, b.height);
    if (!DrawAll(whole, b.commands, error)) return false;
    uint32_t top = 0;
    for (int row = 0; row < 3; ++row) {
        uint32_t left = 0;
        for (int column = 0; column < 3; ++column) {
            const int piece = row * 3 + column;
            Canvas part = NewCanvas(b.columns[column], b.rows[row]);
            for (uint32_t y = 0; y < part.height; ++y)
                std::copy(whole.at(left, top + y), whole.at(left, top + y) + part.width * 4, part.at(0, y));
            left += b.columns[column];
            if (piece == 4 && !b.centre) continue;
            char name[256];
            std::snprintf(name, sizeof name, b.name.c_str(), b.first + piece);
            if (!WriteDds(folder + "/" + name, {part}, b.format, b.mips))
                return *error = std::string("cannot write ") + name, false;
        }
        top += b.rows[row];
    }
    return true;
}

bool Render(const Block& b, const std::string& folder, std::string* error) {
    const int frames = b.kind == "sheet" ? b.frames : 1;
    std::string list;
    for (int frame = 0; frame < frames; ++frame) {
        std::vector<Canvas> faces(b.kind == "cube" ? 6 : 1);
        for (Canvas& c : faces) {
            c.width = b.width;
            c.height = b.height;
            c.bgra.assign(static_cast<size_t>(b.width) * b.height * 4, 0);
        }
        size_t face = 0;
        for (const std::vector<std::string>& cmd : b.commands) {
            if (cmd[0] == "face") {
                const long f = cmd.size() == 2 ? std::strtol(cmd[1].c_str(), nullptr, 10) : -1;
                if (b.kind != "cube" || f < 0 || f > 5) return *error = "bad face", false;
                face = static_cast<size_t>(f);
                continue;
            }
            if (!Draw(faces[face], cmd, frame, b.kind == "sheet" ? frames : 0, error)) return false;
        }
        std::string name = b.name;
        if (b.kind == "sheet") {
            char suffix[32];
            std::snprintf(suffix, sizeof(suffix), "_%02d.dds", frame);
            name = b.name.substr(0, b.name.rfind('.')) + suffix;
            list += name + "\r\n";
        }
        if (!WriteDds(folder + "/" + name, faces, b.format, b.mips))
            return *error = "cannot write " + name, false;
    }
    if (b.kind == "sheet" && !plat::WriteFileAtomically(folder + "/" + b.name, list.data(), list.size()))
        return *error = "cannot write " + b.name, false;
    return true;
}

// Each name as the game loads it: pictures become textures, frame lists their frames, shader
// texts assemble.
int Check(const std::string& gameFolder, const std::vector<std::string>& names) {
    std::unique_ptr<enFileSystemManager> files = CreateGameFileSystem(gameFolder + "/data");
    enResourceManager resources(*files);
    gfx::NullSystemConfig config;
    config.adapters.push_back(gfx::DefaultNullAdapter());
    enDevice device(std::make_unique<gfx::NullSystem>(config), nullptr, &resources);
    RegisterDeviceResources(resources, device);
    device.init(true, 640, 480);
    int failures = 0;
    for (const std::string& name : names) {
        enResource* r = nullptr;
        std::string problem;
        if (resources.getResource(name, &r, 0, false) < 0 || !r) {
            problem = "not loaded";
        } else if (auto* animated = dynamic_cast<enFrameAnimatedTexture*>(r)) {
            if (animated->frames.empty()) problem = "no frames";
        } else if (auto* texture = dynamic_cast<enTexture*>(r)) {
            if (!texture->texture) problem = "no texture";
        } else if (auto* text = dynamic_cast<enResourceFileContainer*>(r)) {
            gfx::ShaderProgram program;
            std::string errors;
            if (device.d3dDevice()->assembleShader(reinterpret_cast<const char*>(text->bytes()),
                                                   static_cast<size_t>(text->size()), &program, &errors) < 0)
                problem = "does not assemble: " + errors;
        }
        if (r) r->Release();
        std::printf("%s: %s\n", name.c_str(), problem.empty() ? "ok" : problem.c_str());
        failures += problem.empty() ? 0 : 1;
    }
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--check")
        return Check(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DESCRIPTION OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const auto text = plat::ReadWholeFile(argv[1]);
    if (!text) {
        std::fprintf(stderr, "texture_writer: cannot read %s\n", argv[1]);
        return 1;
    }
    plat::MakeDirectory(argv[2]);
    std::istringstream in(std::string(text->begin(), text->end()));
    Block block;
    Palettes palettes;
    bool open = false;
    int lineNumber = 0;
    std::string error;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> w = Words(line);
        if (w.empty() || w[0][0] == '#') continue;
        if (!open && w[0] == "palette") {
            if (w.size() < 3) {
                std::fprintf(stderr, "texture_writer: %s:%d: a palette needs a name and colours\n", argv[1],
                             lineNumber);
                return 1;
            }
            palettes[w[1]].assign(w.begin() + 2, w.end());
            continue;
        }
        if (!open) {
            block = Block{};
            block.line = lineNumber;
            if (!ParseHeader(w, &block, &error)) {
                std::fprintf(stderr, "texture_writer: %s:%d: %s\n", argv[1], lineNumber, error.c_str());
                return 1;
            }
            open = true;
        } else if (w[0] == "end") {
            const bool rendered = block.kind == "looks"  ? RenderLooks(block, palettes, argv[2], &error)
                                  : block.kind == "nine" ? RenderNine(block, argv[2], &error)
                                                         : Render(block, argv[2], &error);
            if (!rendered) {
                std::fprintf(stderr, "texture_writer: %s:%d: %s: %s\n", argv[1], block.line,
                             block.name.c_str(), error.c_str());
                return 1;
            }
            open = false;
        } else {
            block.commands.push_back(w);
        }
    }
    if (open) {
        std::fprintf(stderr, "texture_writer: %s: \"%s\" has no end\n", argv[1], block.name.c_str());
        return 1;
    }
    return 0;
}
