#pragma once
// XSmallMap: the minimap in the top-right corner of the in-game screen. It shows the map's picture
// at 128 x 128 or 256 x 256 pixels inside a skinned frame, and over it the countries' control and
// marks, their outlines, every unit and capital as a dot and the part of the terrain the camera
// sees; the renderer composes these in its mini-map targets (1 then 0 for the small size, 5 then
// 4 for the large). A left click on the picture flies the camera there; the buttons below the
// picture and the screen's F8 switch the size, which is kept per map under [maps].
//
// The in-game screen's HUD reaches it for: its width and height while it is on the screen
// (GetWidth, GetHeight), the other size (ToggleZoom) and taking it off (RemoveFromParent).
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "ingame/hud/minimap/small_map_calibration.h"
#include "model/countries/country_list.h"
#include "ui/win.h"

class XGameData;
class XResizeSmallMap;
class XTiledWin;
class enTexture;

class XSmallMap : public XWin {
public:
    static constexpr int32_t kPictureLeft = 16;
    static constexpr int32_t kPictureTop = 8;
    static constexpr int32_t kSmallPicture = 128;
    // The large size needs a screen at least this high.
    static constexpr int32_t kLargeMinScreenHeight = 720;
    static constexpr int32_t kFrameStyle = 7;
    // The renderer's targets: the static layer and the finished picture of each size.
    static constexpr int32_t kSmallStaticTarget = 1;
    static constexpr int32_t kSmallPictureTarget = 0;
    static constexpr int32_t kLargeStaticTarget = 5;
    static constexpr int32_t kLargePictureTarget = 4;
    // The camera flight a click starts.
    static constexpr int32_t kJumpFlightKind = 1;

    XSmallMap();
    ~XSmallMap() override;

    // The game's map: its pictures, calibration and stored size. An empty name changes nothing.
    // A map lacking either picture keeps no picture: the frame alone shows and the large size is
    // refused.
    void SetMap(const std::string& mapName);
    // Lays the minimap out for size 0 (small) or 1 (large); see small_map.cpp.
    void SetZoom(int32_t zoom);
    void ToggleZoom() { SetZoom((zoom_ + 1) % 2); }
    int ZoomIn() {
        SetZoom(1);
        return 1;
    }
    int ZoomOut() {
        SetZoom(0);
        return 1;
    }
    // A copy of the countries drawn in the mark colour; the static layer is redrawn.
    void SetMarkedHexes(const XCountryPtrList& countries);
    // The static layer is redrawn before the next frame (borders or control changed).
    void Invalidate() { dirty_ = 1; }

    // The game drawn: the one given here (tools, tests), else the source's (the in-game screen's
    // game, given by the panels that make the minimap), else none.
    void SetGame(XGameData* game) { game_ = game; }
    void SetGameSource(std::function<XGameData*()> source) { gameSource_ = std::move(source); }

    // ---- Window slots ---------------------------------------------------------------------------
    void Draw() override;
    // The camera jump; the press goes no further.
    int OnLButtonDown(XPoint point) override;
    int OnMouseMove(XPoint point, XPoint delta) override;
    int OnMouseWheel(XPoint point) override;
    int OnScreenResize() override;

    // ---- State ----------------------------------------------------------------------------------
    int32_t GetZoom() const { return zoom_; }
    int32_t GetPictureSize() const { return pictureSize_; }
    bool IsDirty() const { return dirty_ != 0; }
    bool IsLargeAllowed() const;
    const std::string& GetMapName() const { return mapName_; }
    const XSmallMapCalibration& GetCalibration() const { return *calibration_; }
    const XCountryPtrList& MarkedCountries() const { return marked_; }
    XTiledWin* Frame() const { return frame_; }
    XResizeSmallMap* ZoomButtons() const { return zoomButtons_; }
    enTexture* SmallTexture() const { return smallTexture_; }
    enTexture* LargeTexture() const { return largeTexture_; }

private:
    void StoreZoom(int32_t zoom);
    void ShowZoomButtons();
    void PlaceAtRightEdge(int32_t extra);
    void ReleasePictures();
    XGameData* Game() const;
    // The grid and terrain the layers and the jump need; false when either is empty.
    bool HasMapGeometry(const XGameData& game) const;
    void DrawLayers(XGameData& game);

    enComplexSprite* smallPicture_ = nullptr;
    enComplexSprite* largePicture_ = nullptr;
    enComplexSprite* smallView_ = nullptr;
    enComplexSprite* largeView_ = nullptr;
    uint8_t dirty_ = 1;
    XTiledWin* frame_ = nullptr;
    XCountryPtrList marked_;
    int32_t pictureLeft_ = kPictureLeft;
    int32_t pictureTop_ = kPictureTop;
    enTexture* smallTexture_ = nullptr;
    enTexture* largeTexture_ = nullptr;
    int32_t zoom_ = 2;
    const XSmallMapCalibration* calibration_ = nullptr;
    std::string mapName_;
    int32_t pictureSize_ = kSmallPicture;
    XResizeSmallMap* zoomButtons_ = nullptr;
    XGameData* game_ = nullptr;
    std::function<XGameData*()> gameSource_;
};

// The picture names of a map: kind 0 the small picture, kind 1 the large one. A map file name
// (".dat", ".map") names its own pictures ("<name>.small_map.dds", "<name>.small_map_big.dds");
// a scenario name those of its properties. Empty when there is none.
std::string SmallMapPictureName(const std::string& mapName, int32_t kind);
