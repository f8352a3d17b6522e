// Draws the intro pictures (800 x 600) as generated artwork with the names in the DejaVu font
// through FreeType, and writes them as baseline JPEG with the drawing layer's encoder:
//
//   picture_writer FONT_FOLDER OUTPUT.jpg KIND
//
// KIND "crest" is the maker's card (a shield with the name "FELDCREST"), "title" the game's title
// picture (a hex-patterned planet in a star field under "QUORVATH"); "avatar" is a 64 x 64 sample
// avatar (a helmeted head on a blue field), the picture a player would send to the game server.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/base/random.h"
#include "platform/gfx/images/image.h"
#include "platform/sys/files.h"

namespace gfx = plat::gfx;

namespace {

// DrawCrest and DrawTitle loop up to these bounds and write through the unchecked at(), so they
// need a canvas at least this large. Their centres and divisors (400, 500.0, 600.0) are literals
// and don't follow a change made here.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Channels are fractions from 0 to 1. Drawing may overshoot slightly, since bgra() clamps on the
// way out.
struct Rgb {
    double r, g, b;
};

// Clamping t lets callers pass raw distances: the crest's bottom left corner gives about 1.05 and
// simply gets colour b.
Rgb Mix(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

constexpr int kAvatarSize = 64;

class Canvas {
public:
    Canvas(int width = kWidth, int height = kHeight)
        : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, Rgb{0, 0, 0}) {}
    int width() const { return width_; }
    int height() const { return height_; }
    // Rows lie one after another from the top. Nothing is checked here, so the caller must keep x
    // and y inside the canvas; blend() is the variant for shapes that may run over the edge.
    Rgb& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + static_cast<size_t>(x)]; }
    // Pixels outside the canvas are dropped, so glyphs and their shadows may overrun it. Alpha 0
    // keeps the old colour, 1 replaces it.
    void blend(int x, int y, Rgb c, double alpha) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        at(x, y) = Mix(at(x, y), c, alpha);
    }
    // Rows are packed without padding, four bytes per pixel, which is why main passes width * 4 as
    // the row length. A channel of 0.5 becomes 128.
    std::vector<uint8_t> bgra() const {
        std::vector<uint8_t> out(pixels_.size() * 4);
        for (size_t i = 0; i < pixels_.size(); ++i) {
            out[i * 4 + 0] = static_cast<uint8_t>(std::lround(std::clamp(pixels_[i].b, 0.0, 1.0) * 255));
            out[i * 4 + 1] = static_cast<uint8_t>(std::lround(std::clamp(pixels_[i].g, 0.0, 1.0) * 255));
            out[i * 4 + 2] = static_cast<uint8_t>(std::lround(std::clamp(pixels_[i].r, 0.0, 1.0) * 255));
            out[i * 4 + 3] = 255;
        }
        return out;
    }

private:
    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};

// Text centred on x at the baseline y, with a soft shadow.
bool DrawText(Canvas& canvas, const std::string& fontFile, int pixels, const std::string& text, int centerX,
              int baseline, Rgb color, double tracking) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return false;
    FT_Face face = nullptr;
    // A width of 0 tells FreeType to use the same size as the height. Closing the library also
    // releases a face that opened but refused the size.
    if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, pixels) != 0) {
        FT_Done_FreeType(library);
        return false;
    }
    // The width has to be known before the first glyph is placed, so this loop adds up the same
    // steps the pen takes later. Advances are in 1/64 pixel, hence the shift by 6. The tracking
    // after the last letter counts too.
    int width = 0;
    for (char c : text) {
        // The cast keeps a char above 127 from turning into a huge character code where char is
        // signed. Each byte is looked up as one character, so multi-byte UTF-8 would not work.
        if (FT_Load_Char(face, static_cast<uint8_t>(c), FT_LOAD_DEFAULT) == 0)
            width += static_cast<int>(face->glyph->advance.x >> 6) + static_cast<int>(tracking);
    }
    // The whole shadow goes down before any ink; otherwise a letter's shadow would darken the
    // neighbour already drawn.
    for (int pass = 0; pass < 2; ++pass) {
        const int offset = pass == 0 ? 3 : 0;
        const Rgb ink = pass == 0 ? Rgb{0, 0, 0} : color;
        const double strength = pass == 0 ? 0.6 : 1.0;
        int pen = centerX - width / 2;
        for (char c : text) {
            if (FT_Load_Char(face, static_cast<uint8_t>(c), FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot g = face->glyph;
            for (unsigned row = 0; row < g->bitmap.rows; ++row) {
                for (unsigned col = 0; col < g->bitmap.width; ++col) {
                    // Rows are pitch bytes apart, which can be more than the bitmap's width. The
                    // byte is the glyph's coverage, so smooth edges become partial alpha.
                    const double a = g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.0;
                    // bitmap_top counts upwards from the baseline while y grows downwards, so it
                    // is subtracted.
                    canvas.blend(pen + g->bitmap_left + static_cast<int>(col) + offset,
                                 baseline - g->bitmap_top + static_cast<int>(row) + offset, ink,
                                 a * strength);
                }
            }
            // The glyph slot is reused by the next load, so the advance must be read before the
            // loop goes on.
            pen += static_cast<int>(g->advance.x >> 6) + static_cast<int>(tracking);
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return true;
}

void DrawCrest(Canvas& canvas) {
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double d = std::hypot(x - 400.0, y - 260.0) / 500.0;
            canvas.at(x, y) = Mix({0.10, 0.12, 0.18}, {0.01, 0.01, 0.03}, d);
        }
    }
    // A shield: straight top, curved sides meeting in a point, split in two fields.
    for (int y = 90; y < 390; ++y) {
        const double t = (y - 90) / 300.0;
        // The half width stays 120 down to t = 0.45 (y = 225), then follows a quarter ellipse: at
        // t = 0.725 it is 120 x sqrt(1 - 0.25), about 104. The max guards the root against a
        // negative argument.
        const double half =
            t < 0.45 ? 120.0 : 120.0 * std::sqrt(std::max(0.0, 1.0 - std::pow((t - 0.45) / 0.55, 2)));
        for (int x = static_cast<int>(400 - half); x <= static_cast<int>(400 + half); ++x) {
            const bool edge = std::abs(x - 400) > half - 8 || y < 98;
            const Rgb field = x < 400 ? Rgb{0.55, 0.08, 0.08} : Rgb{0.08, 0.35, 0.12};
            canvas.at(x, y) = edge ? Rgb{0.85, 0.70, 0.30} : Mix(field, {0, 0, 0}, t * 0.4);
        }
    }
    // A hexagon on the shield.
    for (int y = 170; y < 290; ++y) {
        for (int x = 340; x < 460; ++x) {
            const double dx = std::abs(x - 400.0), dy = std::abs(y - 230.0);
            // The hexagon has flat top and bottom sides: its half width is 60 in the middle row
            // and shrinks by 0.577 (1 / sqrt(3)) per row, to about 30 at dy = 52. The outline is
            // opaque, the inside only tints the shield.
            if (dy <= 52 && dx <= 60 - dy * 0.577)
                canvas.blend(x, y, {0.92, 0.80, 0.40}, (dx > 50 - dy * 0.577 || dy > 44) ? 1 : 0.25);
        }
    }
}

void DrawTitle(Canvas& canvas) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            canvas.at(x, y) = Mix({0.02, 0.02, 0.06}, {0.05, 0.03, 0.12}, y / 600.0);
    // The seed is set right before the draws, so the stars don't depend on earlier use of the
    // generator. Adding or reordering a draw in the loop shifts all later stars.
    XSrand(20);
    for (int i = 0; i < 600; ++i) {
        const int x = XRand() % kWidth, y = XRand() % kHeight;
        // Brightness runs from 0.30 to 0.99; the blue factor can lift it just above 1, which
        // bgra() clamps.
        const double b = 0.3 + (XRand() % 70) / 100.0;
        canvas.at(x, y) = {b, b, b * 1.05};
    }
    // The planet: lit from the upper left, with a hex grid over its face.
    const double cx = 400, cy = 330, r = 190;
    for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y) {
        for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
            const double nx = (x - cx) / r, ny = (y - cy) / r;
            const double rr = nx * nx + ny * ny;
            // Besides cutting out the disc, this keeps the root below from a negative argument.
            // Stars inside the disc are painted over.
            if (rr > 1.0) continue;
            const double nz = std::sqrt(1.0 - rr);
            // (nx, ny, nz) is the unit normal of a sphere facing the viewer, and this is its dot
            // product with a light direction of nearly unit length. The disc's centre gets 0.62,
            // the side turned away 0.
            const double light = std::clamp(-0.5 * nx - 0.6 * ny + 0.62 * nz, 0.0, 1.0);
            const double land = std::sin(nx * 9.0 + std::cos(ny * 7.0) * 2.0) * std::cos(ny * 8.0 - nx * 3.0);
            Rgb base = land > 0.15 ? Rgb{0.25, 0.45, 0.18} : Rgb{0.10, 0.22, 0.55};
            // Hex cells in the sphere's face.
            const double hx = nx * 9.0 / (0.6 + 0.4 * nz), hy = ny * 9.0;
            const double q = hx * 0.577 - hy / 3.0, s = hy * 2.0 / 3.0;
            const double fq = q - std::floor(q), fs = s - std::floor(s);
            // A pixel is darkened near a whole q, a whole s or the diagonal fq + fs = 1. Testing 1
            // - fq as well catches the line from its other side, as with fq = 0.98.
            if (std::min({fq, fs, 1 - fq, 1 - fs, std::abs(fq + fs - 1)}) < 0.04)
                base = Mix(base, {0, 0, 0}, 0.35);
            // The 0.1 keeps the night side faintly visible; sums above 1 are clamped in Mix.
            canvas.at(x, y) = Mix({0.01, 0.01, 0.02}, base, 0.1 + light);
        }
    }
    // A thin atmosphere glow.
    for (int y = static_cast<int>(cy - r - 12); y <= static_cast<int>(cy + r + 12); ++y) {
        for (int x = static_cast<int>(cx - r - 12); x <= static_cast<int>(cx + r + 12); ++x) {
            const double d = std::hypot(x - cx, y - cy) - r;
            // The glow starts outside the disc at alpha 0.5 and fades to nothing over 12 pixels; 6
            // pixels out it is 0.25.
            if (d > 0 && d < 12) canvas.blend(x, y, {0.35, 0.55, 1.0}, (1 - d / 12) * 0.5);
        }
    }
}

// A head in a helmet over shoulders, on a blue field that darkens downwards.
void DrawAvatar(Canvas& canvas) {
    for (int y = 0; y < kAvatarSize; ++y)
        for (int x = 0; x < kAvatarSize; ++x) canvas.at(x, y) = Mix({0.20, 0.36, 0.56}, {0.06, 0.10, 0.18}, y / 64.0);
    // Shapes are tested at pixel centres, so one centred on x = 32 covers as many columns left as
    // right. Each fill overwrites the earlier ones, so the calls must run from back to front.
    const auto fill = [&](auto inside, Rgb c) {
        for (int y = 0; y < kAvatarSize; ++y)
            for (int x = 0; x < kAvatarSize; ++x)
                if (inside(x + 0.5, y + 0.5)) canvas.at(x, y) = c;
    };
    // Shoulders, face, helmet with its rim, eyes.
    fill([](double x, double y) { return std::hypot((x - 32) / 26, (y - 70) / 22) <= 1; }, {0.30, 0.38, 0.22});
    fill([](double x, double y) { return std::hypot((x - 32) / 12, (y - 32) / 14) <= 1; }, {0.86, 0.68, 0.52});
    // Only the upper half of the circle is filled, covering the top of the face and leaving the
    // rest visible.
    fill([](double x, double y) { return y < 28 && std::hypot((x - 32) / 15, (y - 28) / 15) <= 1; },
         {0.36, 0.44, 0.26});
    // The rim hides the helmet's lower edge and reaches 2 pixels further out on each side.
    fill([](double x, double y) { return y >= 26 && y < 29 && std::abs(x - 32) <= 17; }, {0.24, 0.30, 0.16});
    fill([](double x, double y) { return std::hypot(x - 27, y - 34) <= 1.6 || std::hypot(x - 37, y - 34) <= 1.6; },
         {0.12, 0.08, 0.06});
}

}  // namespace

// Returns 2 for wrong arguments and 1 when a font, the encoding or the writing fails.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: picture_writer FONT_FOLDER OUTPUT.jpg crest|title|avatar\n");
        return 2;
    }
    const std::string fonts = argv[1];
    const std::string kind = argv[3];
    Canvas canvas = kind == "avatar" ? Canvas(kAvatarSize, kAvatarSize) : Canvas();
    // The avatar has no text, so it leaves this true and never opens the font folder.
    bool ok = true;
    if (kind == "avatar") {
        DrawAvatar(canvas);
    } else if (kind == "crest") {
        DrawCrest(canvas);
        // Text comes after the picture because blend() mixes it with what is already there. A
        // failed first line skips the second, and no file is written.
        ok = DrawText(canvas, fonts + "/DejaVuSerif-Bold.ttf", 64, "FELDCREST", 400, 490, {0.92, 0.82, 0.50},
                      8) &&
             DrawText(canvas, fonts + "/DejaVuSans.ttf", 22, "presents", 400, 540, {0.75, 0.75, 0.80}, 2);
    } else if (kind == "title") {
        DrawTitle(canvas);
        ok = DrawText(canvas, fonts + "/DejaVuSans-Bold.ttf", 84, "QUORVATH", 400, 110, {0.95, 0.85, 0.45},
                      10) &&
             DrawText(canvas, fonts + "/DejaVuSans.ttf", 22, "a war of hexes on distant worlds", 400, 575,
                      {0.80, 0.85, 0.95}, 1);
    } else {
        std::fprintf(stderr, "picture_writer: unknown kind %s\n", kind.c_str());
        return 2;
    }
    if (!ok) {
        std::fprintf(stderr, "picture_writer: fonts not found in %s\n", fonts.c_str());
        return 1;
    }
    const std::vector<uint8_t> bgra = canvas.bgra();
    std::vector<uint8_t> jpeg;
    std::string error;
    const auto width = static_cast<uint32_t>(canvas.width());
    if (!gfx::EncodeJpeg(bgra.data(), width, static_cast<uint32_t>(canvas.height()), width * 4, 90, &jpeg, &error)) {
        std::fprintf(stderr, "picture_writer: %s\n", error.c_str());
        return 1;
    }
    if (!plat::WriteFileAtomically(argv[2], jpeg.data(), jpeg.size())) {
        std::fprintf(stderr, "picture_writer: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
