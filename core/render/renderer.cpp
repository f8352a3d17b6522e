/*
 * Turns the items submitted during a frame into draw calls. Items are filed by material into the
 * draw lists as raw pointers, and a flush walks the lists in order, draws them and empties them. A
 * frame may flush several times: a mirrored pass for the water, the scene, then the cursor and
 * windows, with a distortion pass between the last two when a drawn item asked for it. The shadow,
 * reflection, screen-copy and mini-map targets are made here, and records of what some of them
 * hold let a later pass skip drawing them again. Those records must be dropped whenever a target
 * is made again or its contents may be lost.
 */
#include "core/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "core/base/user_data/log.h"
#include "core/engine/engine_slots.h"
#include "core/files/resource_manager.h"
#include "core/gfx/device.h"
#include "core/gfx/device_resources.h"
#include "core/gfx/textures/surface.h"
#include "core/gfx/textures/texture.h"
#include "core/render/complex_sprite.h"
#include "core/render/profiler.h"
#include "core/render/screen_batch.h"
#include "platform/sys/clock.h"

namespace gfx = plat::gfx;

enRenderer* gRenderer = nullptr;
enTexture* gScreenCopyTexture = nullptr;
enComplexSprite* gDistortionSprite = nullptr;
bool gDistortionRequested = false;

namespace {

// Held without ownership: whoever sets a view must set null or another view before destroying it.
// The frame code tests it for null before use.
enRendererView* gView = nullptr;

// Drawing an item of this material through enRenderer::drawItem is what requests the distortion
// pass.
constexpr int32_t kDistortionMaterial = 52;
constexpr int32_t kShadowReceiverMaterial = 24;
constexpr uint32_t kUsageRenderTarget = 3;
constexpr uint32_t kUsageShadowTarget = 8;
constexpr int32_t kDepthSurfaceKind = 2;

// Gives up one reference and nulls the pointer, so a second call on the same slot does nothing.
template <typename T>
void ReleaseSlot(T*& slot) {
    if (slot) slot->Release();
    slot = nullptr;
}

// The lists whose items get a fresh sortDistance when they are submitted. Items of other lists
// keep whatever value they held, so a list that is to be ordered by distance has to be named here
// too.
bool UsesDistance(int32_t list) {
    return list == 6 || list == 9 || list == 10 || list == 11;
}

// Saved render target and depth surface while a shadow or mini-map target is selected.
std::shared_ptr<gfx::Surface> gSavedTarget;
std::shared_ptr<gfx::Surface> gSavedDepth;

}  // namespace

void SetRendererView(enRendererView* view) {
    gView = view;
}
enRendererView* GetRendererView() {
    return gView;
}

// The renderer built last becomes the global one. The destructor clears the global only while it
// still points to itself, so a newer renderer stays registered when an older one goes.
enRenderer::enRenderer(enDevice& device) : device_(device) {
    gRenderer = this;
}

// The distortion sprite and the screen copy are globals, yet they are released here: they go with
// whichever renderer is destroyed. The sprite goes first because it was set up with the screen
// copy as one of its textures.
enRenderer::~enRenderer() {
    ReleaseSlot(gDistortionSprite);
    ReleaseSlot(gScreenCopyTexture);
    ReleaseSlot(reflection_);
    ReleaseSlot(reflectionDepth_);
    releaseShadows();
    for (enTexture*& slot : miniMap_) ReleaseSlot(slot);
    if (gRenderer == this) gRenderer = nullptr;
}

// 1024x768 gives 1024 and 1280x720 gives 2048. Larger screens get 2048 as well, and distortionPass
// then cuts its copy down to the texture's side.
uint32_t enRenderer::ScreenCopySize(int32_t width, int32_t height) {
    return width > 1024 || height > 1024 ? 2048 : 1024;
}

// The list keeps the pointer, not a copy, so the item must stay alive and in place until its list
// is cleared. With add false or no primitives the item itself is not listed, but its owner is
// still asked for its children.
void enRenderer::addToDrawList(enRenderItem* item, bool add, bool drawChildren) {
    if (!item) return;
    const int32_t list = DrawListOfMaterial(item->material);
    if (list < 0) {
        LogError("addToDrawList: no material %d", item->material);
        return;
    }
    // This return comes before the children are asked for, so while the toggle is on the children
    // of such an item are not submitted from here either.
    if (renderToggle && list != kTopDrawList) return;
    if (add && item->primitiveCount != 0) {
        if (UsesDistance(list)) {
            // In view space the camera sits at the origin, so the length of the transformed
            // position is the distance to it. A point at (3, 0, 4) with a bias of 1 gets 6.
            const gfx::Vec3 eye =
                gfx::Vec3TransformCoord(item->position, camera ? camera->viewMatrix() : device_.cache().view);
            item->sortDistance =
                std::sqrt(eye.x * eye.x + eye.y * eye.y + eye.z * eye.z) + item->distanceBias;
        }
        lists_[list].push(item);
    }
    if (drawChildren && item->owner) item->owner->drawChildren();
}

void enRenderer::clearDrawLists() {
    for (enDrawList& l : lists_) l.clear();
}

const char* FragmentPassName(enFragmentPass pass) {
    switch (pass) {
        case enFragmentPass::kReflection:
            return "reflection";
        case enFragmentPass::kTerrain:
            return "terrain";
        case enFragmentPass::kWater:
            return "water";
        case enFragmentPass::kUnits:
            return "units";
        case enFragmentPass::kInterface:
            return "interface";
        case enFragmentPass::kShadow:
            return "shadow";
    }
    return "?";
}

// Drops the counts gathered so far whether counting goes on or off. The trial uses slot 0, which
// the first real pass then takes over, since slotPasses_ is empty at that point.
bool enRenderer::countFragments(bool on) {
    fragmentCounts_ = {};
    slotPasses_.clear();
    passOpen_ = false;
    counting_ = false;
    if (!on) return true;
    gfx::Device* d3d = device_.d3dDevice();
    // A trial count tells whether the device can count at all.
    if (!d3d || !d3d->beginSampleCount(0)) return false;
    d3d->endSampleCount();
    counting_ = true;
    return true;
}

// The open pass is the last entry of slotPasses_, because countAs pushes an entry only once its
// count has begun; hence the slot is size - 1.
void enRenderer::closeCountedPass() {
    gfx::Device* d3d = device_.d3dDevice();
    if (!passOpen_ || !d3d) return;
    d3d->endSampleCount();
    passOpen_ = false;
    const uint32_t slot = static_cast<uint32_t>(slotPasses_.size() - 1);
    uint64_t samples = 0;
    // Reading the count waits until the driver has shaded the pass.
    const int pass = static_cast<int>(slotPasses_[slot]);
    if (d3d->sampleCount(slot, &samples)) fragmentCounts_.samples[pass] += samples;
    uint64_t shaded = 0;
    if (d3d->shadedCount(slot, &shaded)) {
        fragmentCounts_.shaded[pass] += shaded;
        fragmentCounts_.shadedCounted = true;
    }
    // The clock is read after the counts, so the wait for the driver falls into this pass. The
    // same reading starts the next pass, which leaves no processor time between two passes
    // uncounted.
    const double now = plat::ProcessCpuMs();
    fragmentCounts_.cpuMs[pass] += now - passBeganCpuMs_;
    passBeganCpuMs_ = now;
}

// Draws that follow each other in the same pass share one slot: asking again for the open pass
// returns at once. A pass that is interrupted and resumed takes a new slot, and closeCountedPass
// adds both to the same total.
void enRenderer::countAs(enFragmentPass pass) {
    if (!counting_ || (passOpen_ && pass == pass_)) return;
    gfx::Device* d3d = device_.d3dDevice();
    if (!d3d) return;
    // Whatever ran since the frame began or the last pass ended counts with this pass.
    closeCountedPass();
    // The new slot's number is the size before the push. If the count cannot begin nothing is
    // pushed, so slot numbers and entries stay in step and the next attempt uses the same number.
    passOpen_ = d3d->beginSampleCount(static_cast<uint32_t>(slotPasses_.size()));
    if (passOpen_) slotPasses_.push_back(pass);
    pass_ = pass;
}

// Closes the last pass, which no later countAs would close, and lets the next frame number its
// slots from 0 again.
void enRenderer::endFrameCounts() {
    if (!counting_) return;
    closeCountedPass();
    slotPasses_.clear();
    ++fragmentCounts_.frames;
}

void enRenderer::drawItem(enRenderItem& item, bool reflectionPass) {
    device_.setItemStates(item);
    // Set after the item's own states so that they cannot replace it.
    if (reflectionPass) device_.setRenderState(gfx::kRsCullMode, gfx::kCullNone);
    device_.drawItem(item);
    // drawFrame clears this flag before the reflection pass and reads it after the scene's flush,
    // so a draw in either of them counts.
    if (item.material == kDistortionMaterial) gDistortionRequested = true;
}

// Takes the longest run of neighbours that can be batched and share the first item's states, and
// draws it as one call. Items are not reordered, so what was submitted later still covers what
// came before. With states A, A, B the first two merge and the third is drawn alone.
void enRenderer::drawScreenList(const enDrawList& list) {
    const size_t count = list.size();
    for (size_t i = 0; i < count;) {
        enRenderItem& first = *list[i];
        size_t end = i + 1;
        if (enScreenBatch::Batchable(first)) {
            while (end < count && enScreenBatch::Batchable(*list[end]) &&
                   enScreenBatch::SameStates(first, *list[end]))
                ++end;
        }
        bool drawn = false;
        if (end - i > 1) {
            screenBatch_.clear();
            size_t k = i;
            while (k < end && screenBatch_.append(*list[k])) ++k;
            // The batch is used only if it took the whole run. When append refuses an item,
            // nothing has been drawn yet, and the loop below draws every item of the run singly,
            // so none is lost or drawn twice.
            if (k == end) {
                device_.setItemStates(first);
                device_.drawItemUP(first, gfx::kPtTriangleList,
                                   static_cast<uint32_t>(screenBatch_.triangles()),
                                   screenBatch_.vertices().data(), sizeof(enSpriteVertex));
                drawn = true;
            }
        }
        if (!drawn)
            for (size_t k = i; k < end; ++k) drawItem(*list[k], false);
        i = end;
    }
}

// Without a reflection of this frame the water is drawn in two layers: the surface itself, then
// the same geometry as a shadow receiver when shadows are on. Both work on copies, so the
// submitted items keep their own shader, material and textures.
void enRenderer::drawWater(int list) {
    if (reflectiveWater() && reflectedThisFrame_) {
        drawReflectiveWater(list);
        return;
    }
    for (enRenderItem* item : lists_[list]) {
        enRenderItem copy = *item;
        copy.vertexShader = 10;
        device_.setItemStates(copy);
        device_.drawItem(copy);
    }
    if (!shadowsOn_ || shadows_.empty()) return;
    enTexture* shadow = nullptr;
    if (list == 4) {
        // Only its clear colour: the second layer receives no casters.
        const int last = static_cast<int>(shadows_.size()) - 1;
        if (!shadowBlank(last)) {
            beginShadowTarget(last);
            endShadowTarget();
            markShadowBlank(last);
        }
        shadow = shadows_.back();
    }
    for (enRenderItem* item : lists_[list]) {
        enRenderItem copy = *item;
        copy.vertexShader = 12;
        copy.material = kShadowReceiverMaterial;
        // Fetching the patch's shadow may select another render target and draw into it, so it has
        // to come before the receiver's states are set.
        copy.textures[0] = list == 3 ? renderPatchShadow(item->patchColumn, item->patchRow, false) : shadow;
        device_.setItemStates(copy);
        device_.drawItem(copy);
    }
}

// Draws and empties the lists for one pass. The reflection matrix is built only in a main pass
// with a shown view and a camera; otherwise the previous one stays.
void enRenderer::flushDrawLists(bool reflectionPass) {
    const bool viewShown = gView && gView->viewShown();
    if (!reflectionPass && viewShown && camera) {
        // Where the mirrored camera of the reflection pass saw each point: its view, projection
        // and the step from clip space to texture coordinates.
        gfx::Matrix mirroredView;
        gfx::MatrixInverse(ReflectInWaterPlane(camera->worldMatrix(), gView->waterLevel()), &mirroredView);
        // Maps clip space to texture space, with y turned over because texture rows run downwards.
        // After the division by w, x from -1 to 1 becomes 0 to 1, while y = 1 becomes 0 and y = -1
        // becomes 1.
        gfx::Matrix bias;
        bias.m[0][0] = 0.5f;
        bias.m[1][1] = -0.5f;
        bias.m[3][0] = 0.5f;
        bias.m[3][1] = 0.5f;
        reflectionTextureMatrix =
            gfx::MatrixMultiply(gfx::MatrixMultiply(mirroredView, camera->projectionMatrix()), bias);
    }
    // Sorted before the patch shadows are prepared, so that the work on the casters that follows
    // in this flush meets them in one order.
    lists_[1].sort(enDrawListOrder::kMaterialDescending);
    preparePatchShadows(reflectionPass);
    for (int l = 0; l < kDrawListCount; ++l) {
        // The casters, the water and the screen lists stay out of the mirror image.
        // ReflectionSkipsList answers the same question for the fingerprint, so a change here
        // concerns it too.
        if (reflectionPass && (l == 1 || l == 3 || l == 4 || l == 13 || l == 14)) continue;
        enDrawList& current = lists_[l];
        // An empty list does not open a pass, which saves a slot and a wait for the driver.
        if (!reflectionPass && current.size() != 0) {
            if (l == 0)
                countAs(enFragmentPass::kTerrain);
            else if (l == 3 || l == 4)
                countAs(enFragmentPass::kWater);
            else if (l == 13 || l == kTopDrawList || drawingInterface_)
                countAs(enFragmentPass::kInterface);
            else
                countAs(enFragmentPass::kUnits);
        }
        if (l == 0) {
            drawTerrain(reflectionPass);
        } else if (l == 1) {
            // Shadow casters are drawn per patch into the shadow texture, never on screen.
        } else if (l == 3 || l == 4) {
            if (viewShown) drawWater(l);
            if (l == 3) lists_[1].clear();
        } else if (l == 13 || l == kTopDrawList) {
            drawScreenList(current);
        } else {
            current.sort(DrawListOrder(l));
            for (enRenderItem* item : current) drawItem(*item, reflectionPass);
        }
        // While the toggle is on only the top list is emptied; the others keep their items for the
        // next flush.
        if (!renderToggle || l == kTopDrawList) current.clear();
    }
    // Lists a reflection pass skipped are emptied too: the main pass submits its scene afresh.
    if (!renderToggle) clearDrawLists();
}

// Copies the picture drawn so far into the screen-copy texture, then draws the distortion sprite
// that samples it. If the copy cannot be made the sprite is drawn all the same, with whatever the
// texture held.
void enRenderer::distortionPass() {
    std::shared_ptr<gfx::Surface> back;
    gfx::Device* d3d = device_.d3dDevice();
    if (d3d && gScreenCopyTexture && device_.getBackBuffer(&back) >= 0 && back) {
        gfx::Viewport viewport = device_.cache().viewport;
        if (viewport.width == 0 || viewport.height == 0) {
            viewport.width = device_.backBufferDesc().width;
            viewport.height = device_.backBufferDesc().height;
        }
        // The copied area is cut to the texture's side: 1920x1080 fits into 2048 whole, while from
        // 2560x1440 only 2048x1440 is taken.
        const uint32_t side = gScreenCopyTexture->desc.width;
        gfx::Rect rect{0, 0, static_cast<int32_t>(std::min(viewport.width, side)),
                       static_cast<int32_t>(std::min(viewport.height, side))};
        if (std::shared_ptr<gfx::Surface> top = gScreenCopyTexture->topSurface()) {
            if (d3d->copyRects(*back, {rect}, *top, {gfx::Point{0, 0}}) >= 0) ++screenCopies;
        }
    }
    if (gDistortionSprite) gDistortionSprite->draw(0.0f, 0.0f, false);
    // Whatever is listed by now is drawn in list order, unsorted, and cleared at once so that the
    // interface flush does not draw it a second time.
    for (enDrawList& l : lists_) {
        for (enRenderItem* item : l) drawItem(*item, false);
        l.clear();
    }
}

// The device's current viewport is preferred, with the cached one as the starting value. A side of
// zero would give the projection no usable aspect, so the back buffer's size stands in.
void enRenderer::setCameraViewport() {
    if (!camera) return;
    gfx::Viewport viewport = device_.cache().viewport;
    if (gfx::Device* d3d = device_.d3dDevice()) d3d->viewport(&viewport);
    if (viewport.width == 0 || viewport.height == 0) {
        viewport.width = device_.backBufferDesc().width;
        viewport.height = device_.backBufferDesc().height;
    }
    if (panorama)
        camera->setStripProjection(viewport, kFieldOfView, kNearPlane, kFarPlane);
    else
        camera->setViewport(viewport, kFieldOfView, kNearPlane, kFarPlane);
}

void enRenderer::drawFrame() {
    if (device_.checkDevice() < 0) {
        // A lost device may lose what its render targets held.
        forgetReflection();
        keptGround_.forget();
        return;
    }
    // Without this restart the previous frame's present, and anything run between the frames,
    // would be charged to the first pass of this one.
    if (counting_) passBeganCpuMs_ = plat::ProcessCpuMs();
    // Advances only for frames with a usable device. The kept patch shadows use this number to
    // record when they were last used.
    ++frameNumber_;
    setCameraViewport();
    const bool game = gView && gView->gameRunning();
    if (game && gView->viewShown()) gView->updateMousePick();
    // Text objects build their glyphs again once after each mode change (a reset included).
    if (hooks.takeVideoModeChange && hooks.takeVideoModeChange()) {
        forgetReflection();
        keptGround_.forget();
        if (enResourceManager* resources = device_.resourceManager()) resources->rebuildTexts();
    }
    if (device_.beginScene() < 0) return;
    device_.clear();
    if (game) {
        gDistortionRequested = false;
        bool reflected = false;
        reflectedThisFrame_ = false;
        if (reflectiveWater() && camera && gView->viewShown() && waterInView) {
            enProfilerScope profile("Render():Reflection");
            countAs(enFragmentPass::kReflection);
            drawReflection();
            reflected = true;
        }
        if (hooks.drawStats) hooks.drawStats();
        // When the reflection pass ran, the view's per-frame state has already moved on; passing
        // false keeps it from moving twice in one frame.
        gView->drawScene(!reflected);
        {
            enProfilerScope profile("Render():Scene");
            // Has to be read before the flush, which empties the water lists. The next frame
            // decides by it whether to draw a reflection.
            if (gView->viewShown()) waterInView = lists_[3].size() + lists_[4].size() > 0;
            flushDrawLists(false);
        }
        // Runs after the scene is on the back buffer, so the copy holds all of it, and before the
        // cursor and the windows are flushed, so they are not distorted.
        if (gDistortionRequested) {
            countAs(enFragmentPass::kInterface);
            distortionPass();
        }
    }
    // In the menus too: the hardware cursor is hidden whenever the sprite stands in for it. Its
    // list is drawn last, over the window tree.
    if (hooks.drawCursor) hooks.drawCursor();
    if (!renderToggle && hooks.drawWindows) hooks.drawWindows();
    drawingInterface_ = true;
    flushDrawLists(false);
    drawingInterface_ = false;
    device_.endScene();
    endFrameCounts();
    {
        enProfilerScope profile("Render():Present");
        const double began = counting_ ? plat::ProcessCpuMs() : 0.0;
        device_.present();
        // The last pass was closed by endFrameCounts, so the time of the present is kept apart
        // from the passes.
        if (counting_) fragmentCounts_.presentCpuMs += plat::ProcessCpuMs() - began;
    }
}

// shadows_ and blankShadows_ are matched index by index and so are cleared together; a leftover
// record would otherwise describe a texture that is gone.
void enRenderer::releaseShadows() {
    releasePatchShadows();
    for (enTexture*& t : shadows_) ReleaseSlot(t);
    shadows_.clear();
    blankShadows_.clear();
}

// Remembers the texture and the colour it was cleared to. An index outside the chain or an empty
// entry is ignored.
void enRenderer::markShadowBlank(int index) {
    if (index < 0 || index >= static_cast<int>(shadows_.size()) || !shadows_[index]) return;
    if (blankShadows_.size() < shadows_.size()) blankShadows_.resize(shadows_.size());
    blankShadows_[index] = {shadows_[index]->texture, shadows_[index]->getClearColour()};
}

// True only while the target still has the very texture that was marked and its clear colour is
// unchanged. A target that was not marked, or was selected since, has an empty record and answers
// false.
bool enRenderer::shadowBlank(int index) const {
    if (index < 0 || index >= static_cast<int>(shadows_.size()) ||
        index >= static_cast<int>(blankShadows_.size()))
        return false;
    const enTexture* target = shadows_[index];
    const BlankShadow& blank = blankShadows_[index];
    // A texture made again (a device reset) holds nothing known; the weak reference cannot
    // mistake a new texture at the old one's address for it.
    const std::shared_ptr<gfx::Texture> held = blank.texture.lock();
    return target && held && held == target->texture && blank.colour == target->getClearColour();
}

// Builds the shadow chain for the level, then makes both reflection targets again, whether shadows
// are wanted or not. Textures handed out earlier are released here, so callers must not hold on to
// them without a reference of their own.
void enRenderer::setShadowQuality(bool shadowsOn, int32_t level) {
    forgetReflection();
    releaseShadows();
    shadowsOn_ = false;
    shadowLevel_ = level;
    enResourceManager* resources = device_.resourceManager();
    if (shadowsOn && resources) {
        int32_t l = level;
        while (l >= 0 && l <= 10) {
            // Level 0 starts at 1024 with ten textures: 1024, 512, 256, 128, 64, 32, and four more
            // held at 32. Level 3 starts at 128 with seven. Level 10 asks for none, which leaves
            // the chain empty and shadows off.
            const uint32_t size = 1u << (10 - l);
            const int count = std::min(10 - l, kMaxShadowTextures);
            bool failed = false;
            for (int i = 0; i < count; ++i) {
                const uint32_t side = std::max(size >> i, 32u);
                enTexture* texture = nullptr;
                if (CreateTextureResource(*resources, &texture, kUsageShadowTarget, side, side) < 0 ||
                    !texture) {
                    failed = true;
                    break;
                }
                shadows_.push_back(texture);
            }
            if (!failed) break;
            LogNotice("Can't set shadows detalization. Attempting to reduce to %d level", l - 1);
            releaseShadows();
            --l;
        }
        // Below level 0 there is nothing larger to try: the chain stays empty and shadows off.
        shadowLevel_ = l;
        shadowsOn_ = !shadows_.empty();
    }

    // If either target is missing afterwards, reflectiveWater() answers false and the water is
    // drawn plainly.
    ReleaseSlot(reflection_);
    ReleaseSlot(reflectionDepth_);
    if (!resources) return;
    if (CreateTextureResource(*resources, &reflection_, kUsageShadowTarget, kReflectionSize,
                              kReflectionSize) < 0) {
        reflection_ = nullptr;
        LogNotice("Can't create renderTarget for reflections. Switching to non-reflective water");
    }
    if (CreateSurfaceResource(*resources, &reflectionDepth_, kDepthSurfaceKind, kReflectionSize,
                              kReflectionSize) < 0) {
        reflectionDepth_ = nullptr;
        LogWarning("Can't create Z for reflections. Switching to non-reflective water");
    }
}

// May be called again and again: what exists is kept, and a screen copy of the wrong size only
// gets a new recorded size.
void enRenderer::restoreDeviceObjects() {
    forgetReflection();
    enResourceManager* resources = device_.resourceManager();
    if (!resources) return;
    const uint32_t side = ScreenCopySize(screenWidth, screenHeight);
    if (!gScreenCopyTexture) {
        if (CreateTextureResource(*resources, &gScreenCopyTexture, kUsageRenderTarget, side, side) < 0) {
            gScreenCopyTexture = nullptr;
            LogError("Screen copy texture %ux%u: not created", side, side);
        }
    } else if (gScreenCopyTexture->desc.width != side) {
        // The recorded size is what the next rebuild of the texture uses.
        gScreenCopyTexture->desc.width = side;
        gScreenCopyTexture->desc.height = side;
    }
    if (!gDistortionSprite) {
        enTexture* bump = nullptr;
        resources->getResourceAs<enTexture>("waterbump.fat", &bump, 6, true);
        gDistortionSprite = new enComplexSprite();  // held by its own count until the renderer goes
        gDistortionSprite->setTexture(bump, gScreenCopyTexture);
        if (bump) bump->Release();
        gDistortionSprite->setMaterial(53);
        gDistortionSprite->item.pixelShader = 28;
        gDistortionSprite->setTextureRepeat(5.0f);
    }
}

// Slots 0 to 2 get 128x128, slots 4 to 6 get 256x256, and slot 3 stays empty. Existing targets are
// skipped, so a later call fills in just those that failed before.
void enRenderer::initMiniMapTargets() {
    enResourceManager* resources = device_.resourceManager();
    if (!resources) return;
    for (int slot = 0; slot < kMiniMapSlots; ++slot) {
        if (slot == 3 || miniMap_[slot]) continue;
        const uint32_t side = slot < 3 ? 128 : 256;
        if (CreateTextureResource(*resources, &miniMap_[slot], kUsageRenderTarget, side, side) < 0) {
            miniMap_[slot] = nullptr;
            LogError("Mini-map target %d: not created", slot);
        }
    }
}

// Must be paired with endShadowTarget and not nested: a second call would save the shadow target
// over the real one. With no device or an index outside the chain nothing is selected, and the
// matching end then does nothing.
void enRenderer::beginShadowTarget(int index) {
    gfx::Device* d3d = device_.d3dDevice();
    if (!d3d || index < 0 || index >= static_cast<int>(shadows_.size())) return;
    d3d->renderTarget(&gSavedTarget);
    d3d->depthStencilSurface(&gSavedDepth);
    selectShadowTarget(shadows_[index]);
    // Whatever the caller draws next is unknown here.
    if (blankShadows_.size() < shadows_.size()) blankShadows_.resize(shadows_.size());
    blankShadows_[index] = {};
    shadowTargetOpen_ = true;
}

// Puts back the saved surfaces and drops the references to them, so that they are not kept alive
// between shadow draws.
void enRenderer::endShadowTarget() {
    if (!shadowTargetOpen_) return;
    device_.setRenderTarget(gSavedTarget, gSavedDepth);
    gSavedTarget.reset();
    gSavedDepth.reset();
    shadowTargetOpen_ = false;
}

// Prefers the patch's own kept shadow and otherwise uses the shared first target. A shadow in the
// shared target lasts until the next patch is drawn there, so the caller must draw its receiver
// before asking for another. Returns null when the chain is empty.
enTexture* enRenderer::renderPatchShadow(int32_t column, int32_t row, bool terrain) {
    if (shadows_.empty()) return nullptr;
    if (const PatchShadow* kept = patchShadowInPass(column, row, terrain)) return kept->texture;
    const auto castsHere = [&](const enRenderItem* item) {
        return item->patchColumn == column && item->patchRow == row;
    };
    // Both conditions are needed: without casters the patch takes a plain cleared target, but the
    // shared one may still hold the shadow of the patch before it.
    if (shadowBlank(0) && std::none_of(lists_[1].begin(), lists_[1].end(), castsHere)) return shadows_[0];
    // The shadow is drawn in the middle of the pass that receives it: counted as its own pass.
    const enFragmentPass receiving = pass_;
    countAs(enFragmentPass::kShadow);
    beginShadowTarget(0);
    const bool drawn = drawPatchCasters(column, row, terrain);
    endShadowTarget();
    countAs(receiving);
    // beginShadowTarget forgot what the target held. Since no caster was drawn it holds just its
    // clear colour, and marking it lets the next patch without casters skip the selection.
    if (!drawn) markShadowBlank(0);
    return shadows_[0];
}
