// The movement highlight: one quad per hex a unit can reach (or where one can be set up).
#include "ingame/view/battlefield_overlays.h"
#include "platform/gfx/gfx_device.h"
#include "ingame/view/view_hooks.h"
#include "ingame/view/view_scene.h"
#include "scene/effects/geometry/geometry_effect.h"
#include "scene/world/world.h"

namespace gfx = plat::gfx;

namespace {

constexpr float kHighlightSize = 20.0f;
constexpr float kHighlightHeight = 2.0f;
constexpr char kHighlightTexture[] = "movement_highlight.txs";

}  // namespace

void XBattlefieldOverlays::ShowMovementHighlight(XViewScene& scene, const std::vector<XHighlightMark>& marks) {
    if (!scene.world) return;
    // A developer playing without the right-hand panel sees no highlights.
    const bool hidden = hooks_->DeveloperMode() && !hooks_->RightPanelAttached();
    // Both cases remove the effects of this kind rather than just return, so a highlight shown
    // earlier does not stay on the map.
    if (marks.empty() || hidden) {
        scene.world->removeEffectsOfKind(kMovementHighlightKind);
        return;
    }
    std::vector<enGeometryEffect::ColouredPoint> points;
    points.reserve(marks.size());
    for (const XHighlightMark& mark : marks) {
        enGeometryEffect::ColouredPoint p;
        p.r = mark.colour[0];
        p.g = mark.colour[1];
        p.b = mark.colour[2];
        p.a = mark.colour[3];
        p.x = mark.point.x;
        p.y = mark.point.y;
        p.z = mark.point.z;
        points.push_back(p);
    }
    // This function owns the reference the new effect starts with and gives it up at the end.
    auto* highlight = new enGeometryEffect();
    highlight->buildFromPoints(points, kHighlightSize, kHighlightTexture, 1, kHighlightHeight);
    highlight->setMaterial(kMovementHighlightMaterial);
    // The removal above finds effects by this kind, so an effect without it would survive a later
    // call with no marks.
    highlight->effectKind = kMovementHighlightKind;
    gfx::Material material;
    // With black ambient and diffuse and white emissive, these terms give the same brightness
    // whatever the scene's lights are.
    material.ambient = {0, 0, 0, 1};
    material.diffuse = {0, 0, 0, 1};
    material.emissive = {1, 1, 1, 1};
    // The material is set as a whole, so specular and power are copied from the effect to keep
    // their present values.
    material.specular = highlight->item.d3dMaterial.specular;
    material.power = highlight->item.d3dMaterial.power;
    highlight->setMaterialColors(material);
    highlight->update(0.0f);
    scene.world->addTransform(highlight);
    // The pointer must not be used after this; as in CreateModel, the world is handed the node
    // before the reference goes.
    highlight->Release();
}
