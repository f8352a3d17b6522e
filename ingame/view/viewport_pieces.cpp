// The pieces every 3D view forwards its playback and overlays to unless it is given others: the
// event playback and the battlefield overlays, each working on the view's scene.
#include "ingame/view/battlefield_overlays.h"
#include "ingame/view/event_playback.h"
#include "ingame/view/view_scene.h"
#include "ingame/view/x3d_viewport.h"

namespace {

// Adapts the event playback and the overlays to one interface. One instance can serve several
// views, so whatever the two members remember is shared between those views.
class XPlaybackAndOverlays : public XViewPieces {
public:
    void PlayEvent(const XViewScene& scene, const XViewEvent& event) override {
        // The copy still points at the view's own world, terrain and last command, so the playback
        // acts on the real scene; only changes to the copy's fields stay here. The other members
        // do the same.
        XViewScene own = scene;
        playback_.PlayEvent(own, event);
    }
    void RebuildCountryOverlays(const XViewScene& scene) override {
        XViewScene own = scene;
        overlays_.RebuildCountryOverlays(own);
    }
    void SetBorderSides(const XViewScene& scene, int32_t country, int32_t sideA, int32_t sideB) override {
        XViewScene own = scene;
        overlays_.SetBorderSides(own, country, sideA, sideB);
    }
    void SetTerritoryMarkerSides(const XViewScene& scene, int32_t country, int32_t sideA, int32_t sideB) override {
        XViewScene own = scene;
        overlays_.SetTerritoryMarkerSides(own, country, sideA, sideB);
    }
    enTransform* ShowTerritoryMarker(const XViewScene& scene, int32_t country, bool show) override {
        XViewScene own = scene;
        // Null passes through to the view, which reports it as no marker.
        return overlays_.ShowTerritoryMarker(own, country, show);
    }
    void ShowMarker(const XViewScene& scene, bool show, int32_t country) override {
        XViewScene own = scene;
        overlays_.ShowMarker(own, show, country);
    }
    void ShowMovementHighlight(const XViewScene& scene, const std::vector<XHighlightMark>& marks) override {
        XViewScene own = scene;
        overlays_.ShowMovementHighlight(own, marks);
    }
    void BuildShoreSurf(const XViewScene& scene) override {
        XViewScene own = scene;
        overlays_.BuildShoreSurf(own);
    }

private:
    XEventPlayback playback_;
    XBattlefieldOverlays overlays_;
};

}  // namespace

XViewPieces& DefaultViewportPieces() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static XPlaybackAndOverlays pieces;
    return pieces;
}
