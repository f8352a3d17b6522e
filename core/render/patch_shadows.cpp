// The terrain patches' shadows: the casters standing on a patch drawn from the light into a
// shadow target, which the patch (or the water over it) then lays over itself. Each patch with
// casters keeps a target of its own, drawn again only when what its casters draw changed, and
// all the targets a pass needs are drawn before the pass draws anything: every change of render
// target ends what was queued for the target before it, which on a software rasteriser hands the
// work to all of its threads and waits for them.
#include <algorithm>

#include "core/gfx/device.h"
#include "core/gfx/device_resources.h"
#include "core/gfx/shaders/vertex_shader.h"
#include "core/gfx/textures/texture.h"
#include "core/render/reflection_fingerprint.h"
#include "core/render/renderer.h"

namespace gfx = plat::gfx;

namespace {

constexpr int32_t kPlainCasterMaterial = 9;
constexpr int32_t kPatchShadowUsage = 8;
// The scene light's direction, which the scene sets as it submits its items.
constexpr uint32_t kCasterLightConstant = 92;

bool CastsOn(const enRenderItem& item, int32_t column, int32_t row) {
    return item.patchColumn == column && item.patchRow == row;
}

}  // namespace

void enRenderer::selectShadowTarget(enTexture* target) {
    gfx::Device* d3d = device_.d3dDevice();
    if (!d3d || !target) return;
    device_.setVertexShaderHandle(gfx::kFvfXyz | gfx::kFvfDiffuse | gfx::kFvfTex1);
    device_.setRenderTarget(target->topSurface(), nullptr);
    d3d->clear(gfx::kClearTarget, target->getClearColour(), 1.0f, 0);
    ++shadowTargetSelections;
}

bool enRenderer::casterGrey(enRenderItem& item, bool terrain) {
    enRendererView* view = GetRendererView();
    if (item.material == kPlainCasterMaterial || !view) return true;
    const float x = item.position.x, z = item.position.z;
    const float ground = view->groundHeight(x, z);
    const float surface = view->surfaceHeight(x, z);
    float grey = 0.0f;
    if (terrain) {
        if (surface > ground) {
            // Under water the shadow fades with the depth and is gone below half a unit of grey.
            grey = (item.position.y - ground) * 0.02f;
            if (grey > 0.49f) return false;
            if (grey < 0.35f) grey = 0.35f;
        } else {
            grey = 0.35f;
        }
    } else if (surface < ground) {
        return false;
    }
    item.shadowGrey[0] = item.shadowGrey[1] = item.shadowGrey[2] = grey;
    return true;
}

bool enRenderer::drawPatchCasters(int32_t column, int32_t row, bool terrain) {
    int32_t previous = 61;
    bool drawn = false;
    for (enRenderItem* item : lists_[1]) {
        if (!CastsOn(*item, column, row)) continue;
        if (item->material != previous || treesShadows) device_.setItemStates(*item);
        previous = item->material;
        if (!casterGrey(*item, terrain)) continue;
        device_.drawItem(*item);
        drawn = true;
    }
    return drawn;
}

uint64_t enRenderer::casterPrint(int32_t column, int32_t row, bool terrain, uint64_t* placed) {
    enFingerprint print, place;
    for (enFingerprint* p : {&print, &place}) {
        p->addValue(treesShadows);
        p->add(device_.cache().vertexConstants[kCasterLightConstant], 4 * sizeof(float));
    }
    for (enRenderItem* item : lists_[1]) {
        if (!CastsOn(*item, column, row)) continue;
        // A caster that draws nothing still sets its states (and so those of the next one).
        const bool grey = casterGrey(*item, terrain);
        print.addValue(grey);
        AddReflectedItem(print, *item, ShaderEnvironment());
        if (!placed) continue;
        place.addValue(grey);
        AddReflectedItem(place, *item, ShaderEnvironment(), false);
    }
    if (placed) *placed = place.value();
    return print.value();
}

bool enRenderer::shadowRefreshDue(int32_t column, int32_t row) const {
    if (shadowRefreshFrames <= 1) return true;
    // Patches take their turns on different frames, so that the few a frame draws spread the cost.
    const uint64_t turn = frameNumber_ + static_cast<uint64_t>(column) * 3u + static_cast<uint64_t>(row) * 5u;
    return turn % shadowRefreshFrames == 0;
}

uint64_t enRenderer::patchShadowShading(int32_t column, int32_t row) {
    if (!shadowsOn_ || shadows_.empty()) return 0;
    enFingerprint print;
    if (const PatchShadow* kept = patchShadowInPass(column, row, true)) {
        print.addValue(kept->texture);
        print.addValue(kept->texture->texture.get());
        print.addValue(kept->print);
        return print.value();
    }
    // Without a kept target of its own the patch takes the shared one, blank or with its casters
    // drawn into it just before the patch.
    enTexture* shared = shadows_[0];
    print.addValue(shared);
    print.addValue(shared->texture.get());
    print.addValue(shared->getClearColour());
    const bool casters = std::any_of(lists_[1].begin(), lists_[1].end(),
                                     [&](const enRenderItem* item) { return CastsOn(*item, column, row); });
    if (casters) print.addValue(casterPrint(column, row, true));
    return print.value();
}

enRenderer::PatchShadow* enRenderer::patchShadowInPass(int32_t column, int32_t row, bool terrain) {
    for (PatchShadow& kept : patchShadows_)
        if (kept.inPass && kept.column == column && kept.row == row && kept.terrain == terrain) return &kept;
    return nullptr;
}

enRenderer::PatchShadow* enRenderer::takePatchShadow(int32_t column, int32_t row, bool terrain) {
    for (PatchShadow& kept : patchShadows_)
        if (kept.column == column && kept.row == row && kept.terrain == terrain) return &kept;
    PatchShadow* taken = nullptr;
    for (PatchShadow& kept : patchShadows_) {
        if (kept.usedInFrame != frameNumber_ && !kept.inPass) {
            taken = &kept;
            break;
        }
    }
    if (!taken) {
        enResourceManager* resources = device_.resourceManager();
        const uint32_t side = shadows_[0]->desc.width;
        const uint64_t bytes = uint64_t{side} * side * 4;
        if (!resources || (patchShadows_.size() + 1) * bytes > patchShadowBudgetBytes) return nullptr;
        enTexture* texture = nullptr;
        if (CreateTextureResource(*resources, &texture, kPatchShadowUsage, side, side) < 0 || !texture)
            return nullptr;
        patchShadows_.emplace_back();
        taken = &patchShadows_.back();
        taken->texture = texture;
    }
    taken->column = column;
    taken->row = row;
    taken->terrain = terrain;
    taken->drawnInto.reset();
    return taken;
}

void enRenderer::preparePatchShadows(bool reflectionPass) {
    for (PatchShadow& kept : patchShadows_) kept.inPass = false;
    if (!shadowsOn_ || shadows_.empty() || !device_.d3dDevice()) return;
    enRendererView* view = GetRendererView();
    const bool viewShown = view && view->viewShown();
    // What the pass receives: the terrain's patches, and in the main pass the water when it takes
    // the patches' shadows (it does unless it reflects). The casters' list is emptied once its
    // turn among the lists has passed, so the water, drawn after it, always finds its patches
    // without casters: its first layer takes the blank patch target, and its second layer's turn
    // makes the chain's last target blank (whether the layer has items or not).
    const bool waterTakesShadows =
        !reflectionPass && viewShown && !(reflectiveWater() && reflectedThisFrame_);
    const int last = static_cast<int>(shadows_.size()) - 1;
    const bool blankNeeded = waterTakesShadows && !shadowBlank(last);
    bool firstBlankNeeded = waterTakesShadows && lists_[3].size() != 0;

    std::shared_ptr<gfx::Surface> savedTarget, savedDepth;
    bool selected = false;
    const enFragmentPass receiving = pass_;
    const auto select = [&](enTexture* target) {
        if (!selected) {
            gfx::Device* d3d = device_.d3dDevice();
            d3d->renderTarget(&savedTarget);
            d3d->depthStencilSurface(&savedDepth);
            countAs(enFragmentPass::kShadow);
            selected = true;
        }
        selectShadowTarget(target);
    };
    for (const enRenderItem* patch : lists_[0]) {
        const int32_t column = patch->patchColumn, row = patch->patchRow;
        if (patchShadowInPass(column, row, true)) continue;
        const bool casters = std::any_of(lists_[1].begin(), lists_[1].end(), [&](const enRenderItem* item) {
            return CastsOn(*item, column, row);
        });
        if (!casters) {
            firstBlankNeeded = true;
            continue;
        }
        PatchShadow* kept = takePatchShadow(column, row, true);
        // Beyond the budget the patch's shadow is drawn as the patch is.
        if (!kept) continue;
        kept->inPass = true;
        kept->usedInFrame = frameNumber_;
        // A target cleared to another colour (the textures' depth changed) holds another shadow.
        uint64_t placed = 0;
        const uint64_t print = casterPrint(column, row, true, &placed) ^ kept->texture->getClearColour();
        placed ^= kept->texture->getClearColour();
        const std::shared_ptr<gfx::Texture> held = kept->drawnInto.lock();
        const bool heldHere = held && held == kept->texture->texture;
        if (heldHere && kept->print == print) continue;
        // Casters that only move their limbs in their places (the idle motions of units standing)
        // have their shadow drawn anew on the patch's turn, every shadowRefreshFrames frames: the
        // ground under it is then drawn again on that frame only.
        if (heldHere && kept->placed == placed && !shadowRefreshDue(column, row)) continue;
        select(kept->texture);
        drawPatchCasters(column, row, true);
        kept->drawnInto = kept->texture->texture;
        kept->print = print;
        kept->placed = placed;
    }
    if (firstBlankNeeded && !shadowBlank(0)) {
        select(shadows_[0]);
        markShadowBlank(0);
    }
    if (blankNeeded) {
        select(shadows_[last]);
        markShadowBlank(last);
    }
    if (!selected) return;
    device_.setRenderTarget(savedTarget, savedDepth);
    countAs(receiving);
}

void enRenderer::releasePatchShadows() {
    for (PatchShadow& kept : patchShadows_)
        if (kept.texture) kept.texture->Release();
    patchShadows_.clear();
}
