// The country overlays: border strips and territory markers, their colours, visibility and pulse.
#include <algorithm>

#include "ingame/view/battlefield_overlays.h"
#include "ingame/view/view_hooks.h"
#include "ingame/view/view_scene.h"
#include "model/countries/country_list.h"
#include "model/grid/hex_grid.h"
#include "scene/battlefield/battlefield_marks.h"
#include "scene/curves/field_selectors.h"
#include "scene/curves/interpolator.h"
#include "scene/effects/geometry/geometry_effect.h"
#include "scene/terrain/map.h"
#include "scene/world/world.h"

namespace gfx = plat::gfx;

namespace {

// The loops below run over ids 1 to 254 and use the id directly as an index, so the list from
// CountryHexesOfGrid needs an entry for each id up to this one.
constexpr int32_t kOverlayLastCountry = 254;
constexpr float kMarkerSize = 20.0f;
constexpr float kMarkerHeight = 1.5f;
constexpr char kMarkerTexture[] = "territory_marker.txs";
constexpr float kPulseLifetime = 1000000.0f;
constexpr int32_t kPulseMode = 1;
constexpr int32_t kLooping = 1;

// The hexes of the country that touch a hex of another country, each once, in list order.
XPosList BorderHexes(const XHexGrid& grid, const XPosList& countryHexes) {
    XPosList touching;
    grid.CollectForeignNeighbourHexes(touching, countryHexes);
    XPosList once;
    // The grid may list a hex once per foreign neighbour; keeping the first occurrence turns A, B,
    // A into A, B, so that a hex gets one mark instead of several on top of each other.
    for (const XPOS& p : touching) {
        if (std::find(once.begin(), once.end(), p) == once.end()) once.push_back(p);
    }
    return once;
}

}  // namespace

XBattlefieldOverlays::XBattlefieldOverlays(XViewHooks* hooks) : hooks_(hooks ? hooks : &DefaultViewHooks()) {}

void XBattlefieldOverlays::RebuildCountryOverlays(XViewScene& scene) {
    if (!scene.map || !scene.world || !scene.grid || !scene.countries) return;
    enMap& map = *scene.map;
    enWorld& world = *scene.world;
    const XHexGrid& grid = *scene.grid;
    // Old overlays go first because the new ones take the same UIDs, and colouring, showing and
    // pulsing find their object by UID alone.
    world.removeEffectsOfKind(kBorderStripKind);
    world.removeEffectsOfKind(kTerritoryMarkerKind);
    const std::vector<XPosList> hexes = CountryHexesOfGrid(grid);

    for (int32_t id = 1; id <= kOverlayLastCountry; ++id) {
        const XCountry* country = scene.countries->Get(id);
        if (!country) continue;
        if (enGeometryEffect* strip = BuildBorderStrip(map, hexes[static_cast<size_t>(id)], grid)) {
            strip->uid = kBorderStripUidBase + id;
            strip->setWorldLayer(2);
            strip->update(0.0f);
            // The strip must have its UID and be in the world before ColourStrip runs, since that
            // looks it up there: country 7 is found as 111007. Release gives up the local
            // reference, so the pointer is not used afterwards.
            world.addLooseTransform(strip);
            strip->Release();
            ColourStrip(scene, kBorderStripUidBase + id, country->GetCountryControl(grid), 0);
            hooks_->InvalidateMinimap();
        }
    }

    // Markers are made only for countries that are in the table and own at least one hex; they
    // stand on the border hexes, not on the whole territory.
    for (int32_t id = 1; id <= kOverlayLastCountry; ++id) {
        const XPosList& own = hexes[static_cast<size_t>(id)];
        if (!scene.countries->Get(id) || own.empty()) continue;
        enMap::PointLine centres, unused;
        map.collectHexCentres(centres, unused, BorderHexes(grid, own), {}, grid);
        std::vector<enGeometryEffect::ColouredPoint> marks;
        marks.reserve(centres.size());
        for (const gfx::Vec3& p : centres) {
            enGeometryEffect::ColouredPoint mark;
            // The points start with zero colour and alpha. Unlike the strips, markers get no side
            // here; that is left to SetTerritoryMarkerSides.
            mark.r = mark.g = mark.b = mark.a = 0.0f;
            mark.x = p.x;
            mark.y = p.y;
            mark.z = p.z;
            marks.push_back(mark);
        }
        auto* marker = new enGeometryEffect();
        marker->buildFromPoints(marks, kMarkerSize, kMarkerTexture, 1, kMarkerHeight);
        marker->setMaterial(kTerritoryMarkerMaterial);
        // Only bit 0 is cleared, the same bit ShowTerritoryMarker switches; the other visibility
        // bits keep their values.
        marker->visibility &= ~1;
        marker->uid = kTerritoryMarkerUidBase + id;
        marker->update(0.0f);
        world.addLooseTransform(marker);
        marker->Release();
    }
}

void XBattlefieldOverlays::ColourStrip(XViewScene& scene, int32_t uid, int32_t sideA, int32_t sideB) {
    if (!scene.world) return;
    // The cast gives null both for a missing UID and for an object of another class; either way
    // nothing is coloured, while the public callers still have the minimap redrawn.
    if (auto* strip = dynamic_cast<enGeometryEffect*>(scene.world->getTransformByUID(uid))) {
        strip->setSideColors(sideA, sideB);
    }
}

void XBattlefieldOverlays::SetBorderSides(XViewScene& scene, int32_t country, int32_t sideA, int32_t sideB) {
    ColourStrip(scene, kBorderStripUidBase + country, sideA, sideB);
    hooks_->InvalidateMinimap();
}

void XBattlefieldOverlays::SetTerritoryMarkerSides(XViewScene& scene, int32_t country, int32_t sideA,
                                                   int32_t sideB) {
    ColourStrip(scene, kTerritoryMarkerUidBase + country, sideA, sideB);
    hooks_->InvalidateMinimap();
}

enTransform* XBattlefieldOverlays::ShowTerritoryMarker(XViewScene& scene, int32_t country, bool show) {
    if (!scene.world) return nullptr;
    enTransform* marker = scene.world->getTransformByUID(kTerritoryMarkerUidBase + country);
    if (!marker) return nullptr;
    // The request is overridden here, but the marker is still returned, so a non-null answer means
    // that it exists, not that it is visible.
    if (hooks_->DeveloperMode() && !hooks_->RightPanelAttached()) show = false;
    marker->visibility = show ? (marker->visibility | 1) : (marker->visibility & ~1);
    return marker;
}

void XBattlefieldOverlays::ShowMarker(XViewScene& scene, bool show, int32_t country) {
    if (!scene.world) return;
    enTransform* strip = scene.world->getTransformByUID(kBorderStripUidBase + country);
    if (!strip) return;
    if (!show) {
        // This takes off every interpolator on the strip, not just the three attached below.
        strip->removeAllInterpolators();
        return;
    }
    // Each key is a time and a value: full at 0 s, none at 0.2 s, full again at 0.4 s. The last
    // key falls on kBorderPulsePeriod and equals the first, so the loop closes without a jump; a
    // changed period needs changed key times.
    const enInterpolatorKey keys[3] = {{0.0f, 1.0f}, {0.2f, 0.0f}, {0.4f, 1.0f}};
    enInterpolator pulse;
    pulse.setup(kPulseMode, kLooping, kBorderPulsePeriod, kPulseLifetime, 3, keys, 0.0f);
    // The same curve drives all three emissive channels, so the glow fades evenly instead of
    // shifting its hue.
    for (int32_t field : {kFieldEmissiveRed, kFieldEmissiveGreen, kFieldEmissiveBlue}) {
        strip->attachInterpolator(pulse, field, 0.0f);
    }
}
