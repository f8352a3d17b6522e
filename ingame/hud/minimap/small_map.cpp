/*
 * Composes the minimap from a static layer that is kept between frames and a moving layer that is
 * not. SetMap loads both pictures, picks the calibration and hands the stored size to SetZoom,
 * which does the layout for every change of size. SetZoom, SetMarkedHexes and Invalidate set
 * dirty_, and the next Draw that reaches DrawLayers repaints the static layer. A null
 * smallTexture_ is the shared sign that the map has no usable pictures: drawing, clicks and
 * storing the size all test it.
 */
#include "ingame/hud/minimap/small_map.h"

#include <algorithm>
#include <strings.h>

#include "core/base/user_data/settings.h"
#include "core/render/complex_sprite.h"
#include "core/render/profiler.h"
#include "ingame/hud/minimap/map_setting_key.h"
#include "ingame/hud/minimap/resize_small_map.h"
#include "ingame/hud/minimap/small_map_layers.h"
#include "ingame/hud/minimap/small_map_painter.h"
#include "ingame/hud/minimap/small_map_scene.h"
#include "model/game_data.h"
#include "script/scenario/scenario_info.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/tiled_win.h"
#include "ui/window_tree.h"

namespace {

constexpr int32_t kSmallMapFrameWidth = 300;
constexpr int32_t kSmallMapFrameHeight = 284;
// Both sides of the picture together: 16 + 16 across, 8 + 16 down.
constexpr int32_t kSmallMapMarginX = 32;
constexpr int32_t kSmallMapMarginY = 24;
// After a change of size the minimap reaches this far beyond the screen's right edge.
constexpr int32_t kSmallMapOverhang = 5;
// The zoom buttons stand this far below the picture.
constexpr int32_t kSmallMapButtonsGap = 8;

bool IsSmallMapFileName(const std::string& name) {
    // Shorter names would make the tail pointer start before the string.
    if (name.size() < 4) return false;
    const char* tail = name.c_str() + name.size() - 4;
    return strcasecmp(tail, ".dat") == 0 || strcasecmp(tail, ".map") == 0;
}

// The picture's sprite when its texture was found, else null (the sprite is released).
enComplexSprite* LoadSmallMapPicture(const std::string& name) {
    if (name.empty()) return nullptr;
    enComplexSprite* sprite = LoadSprite(name);
    if (sprite && !sprite->texture()) {
        sprite->Release();
        return nullptr;
    }
    return sprite;
}

}  // namespace

std::string SmallMapPictureName(const std::string& mapName, int32_t kind) {
    if (mapName.empty() || (kind != 0 && kind != 1)) return {};
    // The extension stays in the name: "eden.dat" gives "eden.dat.small_map.dds".
    if (IsSmallMapFileName(mapName)) return mapName + (kind == 0 ? ".small_map.dds" : ".small_map_big.dds");
    return GetScenarioMiniMapName(mapName.c_str(), kind);
}

XSmallMap::XSmallMap() : calibration_(&DefaultSmallMapCalibration()) {
    frame_ = new XTiledWin(kSmallMapFrameWidth, kSmallMapFrameHeight, kFrameStyle);
    AddChild(frame_, false);
    zoomButtons_ = new XResizeSmallMap(XCallback<>(&XSmallMap::ZoomIn, this), XCallback<>(&XSmallMap::ZoomOut, this));
    // zoom_ starts at 2, which is no real size, so this call cannot take SetZoom's early return
    // and the first layout is done. Nothing is stored, as there is no texture yet.
    SetZoom(0);
}

XSmallMap::~XSmallMap() {
    ReleasePictures();
    for (enComplexSprite* view : {smallView_, largeView_})
        if (view) view->Release();
    // The buttons are detached from the frame while the large size is not allowed, so they are
    // destroyed through their own pointer.
    if (zoomButtons_) zoomButtons_->Destroy();
}

void XSmallMap::ReleasePictures() {
    for (enComplexSprite** picture : {&smallPicture_, &largePicture_}) {
        if (*picture) (*picture)->Release();
        *picture = nullptr;
    }
    // The texture pointers are borrowed from the picture sprites, so they are cleared together
    // with them; IsLargeAllowed and Draw would otherwise go on using them.
    smallTexture_ = nullptr;
    largeTexture_ = nullptr;
}

void XSmallMap::SetMap(const std::string& mapName) {
    if (mapName.empty()) return;
    mapName_ = mapName.substr(0, 255);
    ReleasePictures();
    smallPicture_ = LoadSmallMapPicture(SmallMapPictureName(mapName_, 0));
    largePicture_ = LoadSmallMapPicture(SmallMapPictureName(mapName_, 1));
    calibration_ = &DefaultSmallMapCalibration();
    if (!smallPicture_ || !largePicture_) {
        // Neither the previous map's pictures nor its calibration apply: the frame alone, small.
        ReleasePictures();
        // An impossible size forces SetZoom through its full layout even if the minimap was small
        // already. With the textures gone, StoreZoom leaves the size kept for this map as it is.
        zoom_ = 2;
        SetZoom(0);
        return;
    }
    smallTexture_ = smallPicture_->texture();
    largeTexture_ = largePicture_->texture();
    calibration_ = &FindSmallMapCalibration(mapName_);
    const std::string key = MapSettingKey(mapName_, kMapSettingSmallMapSize);
    // The default of 1 makes a map with no stored size open large, provided the screen is high
    // enough; otherwise SetZoom falls back to small.
    SetZoom(GetSettingInt(kMapSettingsSection, key.c_str(), 1) > 0 ? 1 : 0);
}

bool XSmallMap::IsLargeAllowed() const {
    return largeTexture_ && GetScreenSize().height >= kLargeMinScreenHeight;
}

void XSmallMap::StoreZoom(int32_t zoom) {
    // Only a map with both pictures has a size of its own to keep.
    if (!smallTexture_) return;
    const std::string key = MapSettingKey(mapName_, kMapSettingSmallMapSize);
    if (!key.empty()) SetSettingInt(kMapSettingsSection, key.c_str(), zoom);
}

// Needs the window width and pictureSize_ of the current size. For the small size x is (160 - 49)
// / 2 = 55 and y is 128 + 8 = 136, the row where the picture, which starts 8 down, ends.
void XSmallMap::ShowZoomButtons() {
    frame_->AddChild(zoomButtons_, true);
    zoomButtons_->MoveTo(frame_->rect.left + (GetWidth() - XResizeSmallMap::kWidth) / 2,
                         frame_->rect.top + pictureSize_ + kSmallMapButtonsGap);
}

void XSmallMap::PlaceAtRightEdge(int32_t extra) {
    // A small minimap, 160 wide, on a 1024 wide screen goes to x = 864, or to 869 with an extra of
    // 5.
    MoveTo(GetScreenSize().width - GetWidth() + extra, 0);
}

// A call with the size already shown only refreshes the buttons, the position and dirty_. A new
// size goes through the whole layout: the sizes are set first, because the button position and the
// right-edge position are computed from them.
void XSmallMap::SetZoom(int32_t zoom) {
    const bool largeAllowed = IsLargeAllowed();
    dirty_ = 1;
    zoomButtons_->RemoveFromParent();
    if (largeAllowed) ShowZoomButtons();
    // The large size returns early only while it is still allowed. If the screen has become too
    // low, the call goes on and ends in the small size.
    if (zoom == zoom_ && (zoom == 0 || largeAllowed)) {
        PlaceAtRightEdge(0);
        return;
    }
    // Only a size that is granted gets stored. A refused 1, or any number other than 0 and 1,
    // becomes 0 for now without overwriting the map's stored choice.
    if (zoom == 0 || (zoom == 1 && largeAllowed))
        StoreZoom(zoom);
    else
        zoom = 0;
    zoom_ = zoom;
    pictureLeft_ = kPictureLeft;
    pictureTop_ = kPictureTop;
    // 128 << 1 = 256, so the large window measures 256 + 32 = 288 by 256 + 24 = 280.
    pictureSize_ = kSmallPicture << zoom_;
    const int32_t width = pictureSize_ + kSmallMapMarginX;
    const int32_t height = pictureSize_ + kSmallMapMarginY;
    XWin::SetSize(width, height);
    frame_->SetSize(width, height);
    frame_->XWin::SetSize(width, height);
    PlaceAtRightEdge(0);
    zoomButtons_->RemoveFromParent();
    zoomButtons_->SetMode(zoom_);
    if (largeAllowed) ShowZoomButtons();
    PlaceAtRightEdge(kSmallMapOverhang);
    dirty_ = 1;
}

void XSmallMap::SetMarkedHexes(const XCountryPtrList& countries) {
    // MarkedCountries() returns marked_ itself, so a caller may pass the same list back; then
    // there is nothing to copy, only a redraw to request.
    if (&countries != &marked_) marked_ = countries;
    dirty_ = 1;
}

XGameData* XSmallMap::Game() const {
    // A game set directly takes precedence; the source is asked anew on each call, so its answer
    // may change between frames.
    if (game_) return game_;
    return gameSource_ ? gameSource_() : nullptr;
}

bool XSmallMap::HasMapGeometry(const XGameData& game) const {
    XSmallMapScene& scene = GetSmallMapScene();
    return game.GetGrid().GetWidth() > 0 && game.GetGrid().GetHeight() > 0 && scene.TerrainColumns() > 0 &&
           scene.TerrainRows() > 0;
}

void XSmallMap::Draw() {
    enProfilerScope profile("XSmallMap::Draw");
    XWin::Draw();
    XGameData* game = Game();
    if (!game || !smallTexture_) return;
    if (zoom_ == 1 && !largeTexture_) return;
    // Without a terrain or a grid the placement would divide by zero: the frame alone.
    if (!HasMapGeometry(*game)) return;
    DrawLayers(*game);
}

void XSmallMap::DrawLayers(XGameData& game) {
    XSmallMapPainter& painter = GetSmallMapPainter();
    XSmallMapScene& scene = GetSmallMapScene();
    const bool large = zoom_ == 1;
    const int32_t staticTarget = large ? kLargeStaticTarget : kSmallStaticTarget;
    const int32_t pictureTarget = large ? kLargePictureTarget : kSmallPictureTarget;
    const XSmallMapPlacement& placement = large ? calibration_->large : calibration_->small;
    const int32_t gridColumns = game.GetGrid().GetWidth();
    const int32_t gridRows = game.GetGrid().GetHeight();
    // One flag serves both sizes. That works because SetZoom sets it, so the target of the size
    // switched to is repainted before it is shown. Country fills go over the picture, and borders
    // over the fills.
    if (dirty_) {
        painter.CopyToTarget(staticTarget, large ? largeTexture_ : smallTexture_);
        painter.FillCountries(staticTarget, SmallMapCountries(game, marked_), placement, gridColumns, gridRows);
        painter.DrawBorders(staticTarget, SmallMapOutlines(game), placement, gridColumns, gridRows);
        dirty_ = 0;
    }
    // Markers are drawn on a fresh copy, so the dots of the last frame leave no trace and the
    // static layer stays reusable.
    painter.CopyToTarget(pictureTarget, painter.TargetTexture(staticTarget));
    float corners[8];
    const bool haveCorners = scene.ViewCornersInHexes(corners);
    painter.DrawMarkers(pictureTarget, SmallMapMarkers(game, haveCorners ? corners : nullptr, placement.x0, placement.y0),
                        placement, scene.TerrainColumns(), scene.TerrainRows());

    enComplexSprite*& view = large ? largeView_ : smallView_;
    enTexture* texture = painter.TargetTexture(pictureTarget);
    if (!texture) return;
    // Each size gets its view sprite on first use and keeps it until the destructor; later frames
    // only swap the texture if the target's has changed.
    if (!view) {
        view = new enComplexSprite();
        view->setMaterial(kInterfaceSpriteMaterial);
        view->setTexture(texture);
    } else if (view->texture() != texture) {
        view->setTexture(texture);
    }
    DrawSpriteAt(pictureLeft_, pictureTop_, view);
}

int XSmallMap::OnLButtonDown(XPoint point) {
    const int32_t px = point.x - rect.left - kPictureLeft;
    const int32_t py = point.y - rect.top - kPictureTop;
    // Presses on the frame or the margins are consumed without moving the camera.
    if (px < 0 || px >= pictureSize_ || py < 0 || py >= pictureSize_) return 1;
    XGameData* game = Game();
    XSmallMapScene& scene = GetSmallMapScene();
    if (!smallTexture_ || !game || !HasMapGeometry(*game)) return 1;
    const float worldWidth = scene.WorldWidth();
    const float worldDepth = scene.WorldDepth();
    // Written as a negated comparison, the test also turns away NaN.
    if (!(worldWidth > 0) || !(worldDepth > 0)) return 1;
    const float size = static_cast<float>(pictureSize_);
    float clicked[3];
    clicked[0] = static_cast<float>(px) * worldWidth / size;
    // World z decreases down the picture, hence the minus sign. On the small size, with a world
    // 200 deep, py = 64 gives z = -100. The height lookup that follows needs both x and z.
    clicked[2] = -static_cast<float>(py) * worldDepth / size;
    clicked[1] = scene.TerrainHeight(clicked[0], clicked[2]);
    float target[3];
    scene.CenterPointAtHeight(clicked, target);
    scene.StartCameraFlight(kJumpFlightKind, target);
    return 1;
}

int XSmallMap::OnMouseMove(XPoint point, XPoint delta) {
    return GetSmallMapScene().ForwardMouseMove(point, delta);
}

int XSmallMap::OnMouseWheel(XPoint point) {
    return GetSmallMapScene().ForwardMouseWheel(point);
}

int XSmallMap::OnScreenResize() {
    // Passing the current size again moves the minimap to the new right edge, or makes it small if
    // the screen is now too low. A later, higher screen does not bring the large size back, since
    // zoom_ is 0 by then.
    SetZoom(zoom_);
    return 1;
}
