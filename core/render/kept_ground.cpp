/*
 * Decides whether a frame can reuse the ground kept from an earlier one, and manages the surfaces
 * holding that copy. PlanGround compares two prints; enKeptGround makes the surfaces in fit, fills
 * them in keep and copies them back in restore. fit has to succeed before keep can, and restore
 * works only while a kept copy is valid.
 */
#include "core/render/kept_ground.h"

#include <utility>

#include "core/base/user_data/log.h"

namespace gfx = plat::gfx;

namespace {

bool SameSurface(const gfx::SurfaceDesc& a, const gfx::SurfaceDesc& b) {
    return a.width == b.width && a.height == b.height && a.format == b.format;
}

}  // namespace

enGroundPlan PlanGround(const enGroundPrint* kept, const enGroundPrint& now) {
    // The default plan has restore off and an empty redraw list, which means drawing the whole
    // ground; each mismatch below returns it.
    enGroundPlan plan;
    if (!kept || kept->looks != now.looks || kept->patches.size() != now.patches.size()) return plan;
    for (size_t i = 0; i < now.patches.size(); ++i) {
        const enGroundPrint::Patch &before = kept->patches[i], &after = now.patches[i];
        // An empty plan is returned instead of the one begun, so patches already gathered for
        // redrawing are dropped with it.
        if (before.shape != after.shape) return {};
        if (before.shading == after.shading) continue;
        // Blended over the kept copy of itself, a patch would count its own colour twice.
        if (!before.opaque || !after.opaque) return {};
        plan.redraw.push_back(i);
    }
    // Reached when the patches are equal or differ just in the shading of opaque ones. If patch 1
    // of three has new shading, the plan is restore with redraw {1}; without changes redraw stays
    // empty.
    plan.restore = true;
    return plan;
}

bool enKeptGround::fit(gfx::Device& device, gfx::Surface& color, gfx::Surface& depth) {
    const gfx::SurfaceDesc c = color.desc(), d = depth.desc();
    if (color_ && depth_ && SameSurface(color_->desc(), c) && SameSurface(depth_->desc(), d)) return true;
    // A device that refused the surfaces once is not asked every frame again.
    if (refused_ && SameSurface(refusedColor_, c) && SameSurface(refusedDepth_, d)) return false;
    // The old surfaces go before new ones are requested, so both sets needn't exist at once, and a
    // copy of the former size can't be restored.
    release();
    std::shared_ptr<gfx::Texture> texture;
    std::shared_ptr<gfx::Surface> depthCopy;
    if (device.createTexture(c.width, c.height, 1, gfx::kUsageRenderTarget, c.format, gfx::kPoolDefault,
                             &texture) < 0 ||
        !texture ||
        device.createDepthStencilSurface(d.width, d.height, d.format, gfx::kMultiSampleNone, &depthCopy) <
            0 ||
        !depthCopy) {
        LogWarning("The ground's copy (%ux%u) can't be made: the ground is drawn every frame", c.width,
                   c.height);
        // The refusal is remembered with both descriptions, so a new size or format leads to
        // another attempt. release leaves this memory in place.
        refused_ = true;
        refusedColor_ = c;
        refusedDepth_ = d;
        return false;
    }
    refused_ = false;
    colorTexture_ = std::move(texture);
    color_ = colorTexture_->surfaceLevel(0, 0);
    depth_ = std::move(depthCopy);
    return color_ != nullptr;
}

bool enKeptGround::keep(gfx::Device& device, gfx::Surface& color, gfx::Surface& depth, const gfx::Rect& rect,
                        enGroundPrint print) {
    // A failed copy leaves kept_ false, and print() then returns null although the older print is
    // still stored.
    kept_ = color_ && depth_ && device.copyTargetRect(color, depth, *color_, *depth_, rect) >= 0;
    if (kept_) print_ = std::move(print);
    return kept_;
}

bool enKeptGround::restore(gfx::Device& device, gfx::Surface& color, gfx::Surface& depth,
                           const gfx::Rect& rect) {
    // kept_ is tested first and implies that both surfaces exist, so they can be dereferenced. A
    // failed copy also forgets the ground, so the next plan draws it whole.
    if (!kept_ || device.copyTargetRect(*color_, *depth_, color, depth, rect) < 0) {
        kept_ = false;
        return false;
    }
    return true;
}

void enKeptGround::release() {
    kept_ = false;
    color_.reset();
    depth_.reset();
    colorTexture_.reset();
}
