#include "scene/terrain/ground_bake.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/images/dds_writer.h"
#include "platform/gfx/images/image.h"
#include "platform/gfx/images/pixel_format.h"

namespace gfx = plat::gfx;

namespace {

struct Picture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> bgra;
};

// The largest level of a picture file as B, G, R, A bytes.
bool ReadLargestLevel(const uint8_t* file, size_t size, Picture* out, const char* what, std::string* error) {
    gfx::Image image;
    std::string reason;
    if (!file || !gfx::DecodeDds(file, size, &image, &reason)) {
        if (error) *error = std::string(what) + " unreadable: " + reason;
        return false;
    }
    out->width = image.width;
    out->height = image.height;
    out->bgra.resize(static_cast<size_t>(image.width) * image.height * 4);
    if (!gfx::ConvertToBgra(image.format, image.levelData(0, 0), image.levelPitch(0), image.width, image.height,
                            out->bgra.data())) {
        if (error) *error = std::string(what) + " has a format that cannot be read back";
        return false;
    }
    return true;
}

// The texel index k of a mirrored repeat of n texels.
uint32_t Mirror(int64_t k, uint32_t n) {
    const int64_t period = 2 * static_cast<int64_t>(n);
    int64_t m = k % period;
    if (m < 0) m += period;
    return static_cast<uint32_t>(m < n ? m : period - 1 - m);
}

// The detail filtered linearly at texture coordinates (u, v), mirrored beyond 0..1 as the
// detail's stage addresses it: its grey level (the detail changes brightness, not colour, but
// each channel is taken on its own all the same).
void SampleDetail(const Picture& d, double u, double v, double out[3]) {
    const double x = u * d.width - 0.5, y = v * d.height - 0.5;
    const double x0 = std::floor(x), y0 = std::floor(y);
    const double fx = x - x0, fy = y - y0;
    const uint32_t xs[2] = {Mirror(static_cast<int64_t>(x0), d.width), Mirror(static_cast<int64_t>(x0) + 1, d.width)};
    const uint32_t ys[2] = {Mirror(static_cast<int64_t>(y0), d.height), Mirror(static_cast<int64_t>(y0) + 1, d.height)};
    const double wx[2] = {1.0 - fx, fx}, wy[2] = {1.0 - fy, fy};
    for (int c = 0; c < 3; ++c) out[c] = 0.0;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const uint8_t* t = &d.bgra[(static_cast<size_t>(ys[j]) * d.width + xs[i]) * 4];
            for (int c = 0; c < 3; ++c) out[c] += wx[i] * wy[j] * t[c];
        }
}

}  // namespace

bool BakeGround(const enGroundBakeInput& in, std::vector<uint8_t>* dds, std::string* error) {
    Picture patch, detail;
    if (!ReadLargestLevel(in.patchFile, in.patchSize, &patch, "patch texture", error) ||
        !ReadLargestLevel(in.detailFile, in.detailSize, &detail, "detail texture", error))
        return false;
    // The map's measures come from its file: coordinates beyond what a texel index holds are refused.
    const double reachU = (std::abs(static_cast<double>(in.column)) + 1.0) * in.patchWidth * in.detailScale;
    const double reachV = (std::abs(static_cast<double>(in.row)) + 1.0) * in.patchDepth * in.detailScale;
    if (!(in.patchWidth > 0.0f && in.patchDepth > 0.0f && in.detailScale > 0.0f) || !std::isfinite(reachU) ||
        !std::isfinite(reachV) || reachU * detail.width > 1e12 || reachV * detail.height > 1e12) {
        if (error) *error = "patch extent out of range";
        return false;
    }
    std::vector<uint8_t> level(patch.bgra.size());
    // Texel centres of the patch's texture in world units from the map's corner, then in the
    // detail's repeats.
    const double stepU = static_cast<double>(in.patchWidth) / patch.width * in.detailScale;
    const double stepV = static_cast<double>(in.patchDepth) / patch.height * in.detailScale;
    const double u0 = static_cast<double>(in.column) * in.patchWidth * in.detailScale;
    const double v0 = static_cast<double>(in.row) * in.patchDepth * in.detailScale;
    for (uint32_t y = 0; y < patch.height; ++y) {
        const double v = v0 + (y + 0.5) * stepV;
        for (uint32_t x = 0; x < patch.width; ++x) {
            double grey[3];
            SampleDetail(detail, u0 + (x + 0.5) * stepU, v, grey);
            const size_t at = (static_cast<size_t>(y) * patch.width + x) * 4;
            // The detail stage's doubled product, at most white.
            for (int c = 0; c < 3; ++c)
                level[at + c] = static_cast<uint8_t>(
                    std::min(255.0, std::floor(2.0 * patch.bgra[at + c] * grey[c] / 255.0 + 0.5)));
            level[at + 3] = 255;
        }
    }
    gfx::Image image;
    image.format = gfx::kFmtA8R8G8B8;
    image.width = patch.width;
    image.height = patch.height;
    image.levels = gfx::FullMipCount(patch.width, patch.height);
    image.fileFormat = gfx::ImageFileFormat::kDds;
    uint32_t w = patch.width, h = patch.height;
    for (uint32_t l = 0; l < image.levels; ++l) {
        image.data.insert(image.data.end(), level.begin(), level.end());
        if (l + 1 < image.levels) {
            level = gfx::HalveBgra(level.data(), w, h);
            w = std::max(1u, w / 2);
            h = std::max(1u, h / 2);
        }
    }
    if (!gfx::EncodeDds(image, dds)) {
        if (error) *error = "the bake could not be written";
        return false;
    }
    return true;
}
