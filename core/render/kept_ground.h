#pragma once
// The ground of the main pass kept from frame to frame. Under a still camera a turn-based game
// shows the same ground frame after frame, and on a software rasteriser the ground is the
// largest part of a frame's cost. So right after the terrain list is drawn, the colour, depth
// and stencil of the camera's viewport are copied aside, and a later frame whose terrain would
// draw the same copies them back instead of drawing it. A patch whose shading alone changed (a
// shadow cast on it moved) is drawn again over the copy: the same geometry gives the same depths,
// which the depth test (less or equal) lets through where the patch shows and refuses where
// nearer ground hides it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/gfx_device.h"

// What a frame's terrain list would draw, summed up.
struct enGroundPrint {
    // What holds for every patch: the target and its viewport, its clear, the camera, the light
    // and the settings the ground is drawn with.
    uint64_t looks = 0;
    struct Patch {
        // Where it lies on the screen: its buffers, their ranges, its transforms and program.
        uint64_t shape = 0;
        // Everything else that decides its pixels (its textures, material, light, shadow).
        uint64_t shading = 0;
        // It covers what lies behind it: drawn again over itself it gives the same pixels.
        bool opaque = true;
    };
    // In drawing order.
    std::vector<Patch> patches;
};

// A frame's terrain: drawn whole (and then kept), or the kept ground copied back with the
// patches listed in redraw drawn again over it.
struct enGroundPlan {
    bool restore = false;
    std::vector<size_t> redraw;
};

// The plan for a frame whose terrain prints now, with kept the print of the kept ground (null:
// none kept).
enGroundPlan PlanGround(const enGroundPrint* kept, const enGroundPrint& now);

class enKeptGround {
public:
    // Makes the copy's surfaces like the target's (again after a change of its size or
    // formats, forgetting what was kept); false when the device can't make them.
    bool fit(plat::gfx::Device& device, plat::gfx::Surface& color, plat::gfx::Surface& depth);
    // The target's rectangle into the copy, which then holds the ground printed as print.
    bool keep(plat::gfx::Device& device, plat::gfx::Surface& color, plat::gfx::Surface& depth,
              const plat::gfx::Rect& rect, enGroundPrint print);
    // The copy back into the target's rectangle.
    bool restore(plat::gfx::Device& device, plat::gfx::Surface& color, plat::gfx::Surface& depth,
                 const plat::gfx::Rect& rect);
    // The print of the kept ground; null when nothing is kept.
    const enGroundPrint* print() const { return kept_ ? &print_ : nullptr; }
    void forget() { kept_ = false; }
    // Forgets, and gives the copy's surfaces back to the device (before a reset, at the end).
    void release();

private:
    std::shared_ptr<plat::gfx::Texture> colorTexture_;
    std::shared_ptr<plat::gfx::Surface> color_;
    std::shared_ptr<plat::gfx::Surface> depth_;
    bool kept_ = false;
    enGroundPrint print_;
    bool refused_ = false;
    plat::gfx::SurfaceDesc refusedColor_, refusedDepth_;
};
