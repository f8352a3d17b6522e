#pragma once
// X3DViewport: the 3D battlefield view, the window through which the player sees and touches the
// battlefield. One exists (gViewport), made by the engine's start-up and kept until the program
// ends, across every game and every map. It covers the screen behind every other window and owns
// the scene of the running map: the terrain, the world filed over it, the light list, the map's
// scene dressing and the decoration editor while one is open.
//
// It turns the mouse into game input (clicks become a hex and the unit model under the cursor,
// the hovered hex is reported when it changes), steers the engine camera from keys, screen edges,
// the middle button and the wheel, and is the scene's view, the renderer's view, the script
// engine's link and the in-game screen's battlefield view while it exists. Event playback and the
// country overlays are pieces of their own (XViewPieces) working on the view's scene.
//
// Its members live in files by concern: viewport_life.cpp (life, maps, links),
// viewport_camera.cpp (camera steering and keys), viewport_input.cpp (picking and hover),
// viewport_scene.cpp (scene services and the interfaces it implements). Main thread only.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/gfx/shaders/vertex_shader.h"
#include "core/render/renderer.h"
#include "ingame/view/battlefield_view.h"
#include "ingame/view/view_scene.h"
#include "ingame/view/viewport_links.h"
#include "platform/gfx/gfx_math.h"
#include "scene/binding/script_engine_link.h"
#include "scene/commands/scene_command.h"
#include "scene/links/scene_view.h"
#include "ui/win.h"

class XCountryList;
class XDialog;
class XHexGrid;
class enCamera;
class enEditor;
class enLightSource;
class enMap;
class enWorld;
struct XMapOverview;

class X3DViewport : public XWin,
                    public XBattlefieldView,
                    public enRendererView,
                    public enSceneView,
                    public enScriptEngineLink,
                    public enShaderEnvironment {
public:
    // Camera scroll speed (world units per second).
    static constexpr float kScrollSpeed = 500.0f;
    // A cursor closer than this to an edge of the view scrolls towards it.
    static constexpr int32_t kEdgeBand = 8;
    static constexpr size_t kMouseHistory = 9;
    static constexpr size_t kFrameHistory = 19;
    static constexpr float kMouseWeight = 0.4f;
    static constexpr float kMouseClamp = 5.0f;
    // Kinds the map loading places or skips.
    static constexpr int32_t kBackdropKind = 231;
    static constexpr int32_t kBackdropChildKind = 217;
    static constexpr int32_t kLineKind = 383;
    static constexpr int32_t kSkippedPlacementA = 319;
    static constexpr int32_t kSkippedPlacementB = 320;
    static constexpr int32_t kLastEffectKind = 1800;
    static constexpr float kMapLightScale = 0.4f;
    // The device's clear colour after a map loads (red, green, blue of 255).
    static constexpr uint32_t kMapClearColour = 0x00162242;

    X3DViewport();
    ~X3DViewport() override;

    // ---- Window slots ---------------------------------------------------------------------------
    void Destroy() override;
    void Draw() override;
    int OnLButtonDown(XPoint point) override;
    int OnRButtonDown(XPoint point) override;
    int OnMouseMove(XPoint point, XPoint delta) override;
    int OnChar(uint32_t character) override;
    int OnMouseWheel(XPoint point) override;
    int OnKeyDown() override;
    void Tick() override;
    int OnScreenResize() override;

    // ---- Map and game ---------------------------------------------------------------------------
    // Loads a map in thirteen steps; isArchive: the name ends with ".dat" (a map archive, whose
    // terrain "loadMap.lua" builds).
    void LoadMap(const std::string& name, bool isArchive);
    void UnloadMap();
    void ClearScene();
    void SetGameData(const XHexGrid* grid, const XCountryList* countries, bool rebuild) override;
    void CreateWorld();
    void LoadTerrain(bool isArchive);
    // A patch grid of A x B gives A x B patch pieces and eight pieces around the map.
    void BuildWater();
    void CreateMapBackdrop();
    void ApplyMapLight();
    void PlaceMapEffects();
    void ReloadMapTextures();

    enMap* Terrain() const { return map_.get(); }
    enWorld* World() const { return world_.get(); }
    const plat::gfx::Vec3& TerrainPoint() const { return terrainPoint_; }
    bool IsMapLoaded() const { return mapLoaded_ != 0; }
    const std::string& MapName() const { return mapName_; }
    // The engine's main camera, or the view's own before the engine has one.
    enCamera* Camera() { return camera(); }
    XViewScene Scene();

    // ---- Console --------------------------------------------------------------------------------
    // The message console: the view keeps it and destroys it; lines reach it through the writer.
    using XConsoleWriter = void (*)(XDialog* console, const char* line);
    void AttachConsole(XDialog* console, XConsoleWriter writer);
    XDialog* Console() const { return console_; }
    void DestroyConsole();

    // ---- Camera ---------------------------------------------------------------------------------
    void SteerCamera();
    void UpdateCamera(bool advance);
    void ScrollFromInput();
    XRect GetVisibleRect();
    bool IsPointInView(const plat::gfx::Vec3& point);
    bool IsObjectInView(int32_t uid);
    // The scroll directions ScrollFromInput left for the next SteerCamera.
    float HorizontalScroll() const { return scrollX_; }
    float VerticalScroll() const { return scrollY_; }

    // ---- Picking and hover ----------------------------------------------------------------------
    void UpdateTerrainPoint();
    // Reports the hex under the pointer to the screen, changed or not; nothing while the pointer
    // rests on another window over the view (a panel, a dialog).
    void UpdateHover() override;
    // Whether a window other than the view (or one of its own) is under the point.
    bool IsCoveredAt(XPoint point) const;
    const XPOS& HoverHex() const { return hoverHex_; }

    // ---- Scene services -------------------------------------------------------------------------
    bool IsAnimating(int32_t excludedClass) override;
    void RemoveWorldObject(int32_t uid) override;
    bool HasWorldObject(int32_t uid) override;
    // The object's solid flag goes (a capital without a capital unit type stops holding units up).
    void ClearObjectFlags(int32_t uid) override;
    void RemoveFromTreeByUID(int32_t uid) override;
    enLightSource* FindNearestObject(const plat::gfx::Vec3& point, float* distance);
    void CollectBusyUnitModels(std::vector<int32_t>& ids);
    void RemoveDynamicGeometry();
    void RefreshLifeLabels();
    void AddSceneEffect(const plat::gfx::Vec3 segment[2], float width, uint32_t colour, int32_t uid);
    void CreateEditor();
    void DestroyEditor();
    enEditor* Editor() const { return editor_.get(); }
    void MarkCountry(int32_t countryId, bool on) override {}
    const std::vector<enTransform*>& Lights() const { return lights_; }
    const enSceneCommand& LastSceneCommand() const { return lastCommand_; }

    // ---- Playback and overlays (the pieces') -----------------------------------------------------
    // Null: the pieces registered for every view (SetViewportPieces).
    void SetPieces(XViewPieces* pieces) { pieces_ = pieces; }
    void PlayEvent(const XViewEvent& event) override;
    void RebuildCountryOverlays();
    void SetBorderSides(int32_t country, int32_t sideA, int32_t sideB) override;
    void SetTerritoryMarkerSides(int32_t country, int32_t sideA, int32_t sideB) override;
    // Whether the country has a marker.
    bool ShowTerritoryMarker(int32_t country, bool show) override;
    void ShowMarker(bool show, int32_t country);
    void ShowMovementHighlight(const std::vector<XHighlightMark>& marks) override;
    bool HexCentre(XPOS hex, float point[3]) override;
    void BuildShoreSurf();

    // ---- The screen and the inputs --------------------------------------------------------------
    // Null: the running in-game screen (or none); the engine's inputs.
    void SetScreen(XViewScreen* screen);
    void SetInputs(XViewInputs* inputs);

    // ---- XBattlefieldView -------------------------------------------------------------------------
    void ResetCountryView(int32_t countryId) override;
    bool IsCameraFlying() override;
    void StopCameraFlight() override;
    void GetCameraState(float out[16]) override;
    void SetCameraState(const float state[16]) override;
    // F4: the whole map from straight above with its unit models brightened until a key or a
    // click (an Enter also takes a screenshot of it); then the camera and the colours come back.
    void ShowMapOverview();
    // The overview's two halves; false (nothing changed) without a map, a world or a camera.
    bool BeginMapOverview(XMapOverview* overview);
    void EndMapOverview(XMapOverview* overview);
    void FlyCamera(const float state[16], float speed) override;
    void MoveCameraTo(const float point[3], const float direction[3]) override;
    void SetFreeCameraLimits(bool free) override;
    float WorldWidth() override;
    float WorldDepth() override;
    bool PickHex(XPoint point, XPOS* hex) override;
    void SetDrawSwitches(bool hitPoints, bool fireArrows) override;
    bool FireArrowsOn() override { return fireArrows_; }
    void SetSolidTrees(bool solid) override { solidTrees_ = solid; }
    void SetCapitalsTransparent(bool transparent) override { capitalsTransparent_ = transparent; }
    void SetScreenSize(int32_t width, int32_t height) override;

    // ---- enRendererView ---------------------------------------------------------------------------
    bool gameRunning() override;
    bool viewShown() override { return mapLoaded_ != 0; }
    void updateMousePick() override { SteerCamera(); }
    void drawScene(bool advance) override { UpdateCamera(advance); }
    void mapMeasures(float* patchColumns, float* patchRows, float* width, float* depth) override;
    float groundHeight(float x, float z) override;
    float surfaceHeight(float x, float z) override;
    float waterLevel() override;

    // ---- enSceneView ------------------------------------------------------------------------------
    bool hasWorld() override { return world_ != nullptr; }
    void addTransform(enTransform* node) override;
    void removeTransform(enTransform* node) override;
    void removeFromCell(enTransform* node) override;
    void reinsertTransform(enTransform* node) override;
    void addLight(enTransform* light) override;
    void removeLight(enTransform* light) override;
    enMap* terrainMap() override { return map_.get(); }
    enEditor* editor() override { return editor_.get(); }
    plat::gfx::Vec3 pickedTerrainPoint() override { return terrainPoint_; }

    // ---- enScriptEngineLink -----------------------------------------------------------------------
    void consoleWrite(const std::string& text) override;
    enTransform* getTransformByUID(int32_t uid) override;
    void collectEffectsOfKind(std::vector<enTransform*>& out, int32_t kind) override;
    enCamera* camera() override;
    void applyMapLight() override { ApplyMapLight(); }
    bool isPointVisible(const plat::gfx::Vec3& point) override { return IsPointInView(point); }
    bool isAnimating() override { return IsAnimating(kClassBoneType); }
    bool isSoundQueued(int32_t kind) override;
    void createEditor() override { CreateEditor(); }
    void destroyEditor() override { DestroyEditor(); }
    void showStatistics(bool on) override;

    // ---- enShaderEnvironment ----------------------------------------------------------------------
    void lightColors(float color[4], float ambient[4], float secondAmbient[4]) override;
    bool nearestObject(const plat::gfx::Vec3& point, float* distance, plat::gfx::Vec3* position,
                       float attenuation[3], float color[4]) override;
    plat::gfx::Vec3 cameraPosition() override;

    // The light record the map light fills when there is no engine (tests read it).
    struct XMapLight {
        plat::gfx::Vec3 direction;
        float diffuse[4] = {0, 0, 0, 0};
        float ambient[4] = {0, 0, 0, 0};
        float specular[4] = {0, 0, 0, 0};
        float emissive[4] = {0, 0, 0, 0};
        float power = 0.0f;
        float colour[4] = {0, 0, 0, 0};
    };
    const XMapLight& MapLight() const { return mapLight_; }
    // The four floats LoadMap gives the device's map parameter block.
    const float* MapParameters() const { return mapParameters_; }

private:
    static constexpr int32_t kClassBoneType = 7;

    XViewScreen& Screen();
    XViewInputs& Inputs();
    XViewPieces* Pieces();
    // Registers or withdraws the view with the scene, the renderer, the scripts and the screen.
    void Register(bool on);
    // Hands the terrain (or none) to the camera, the movers and the geometry effects.
    void ShareTerrain(enMap* map);
    // The camera's steering and the developer keys.
    void DeveloperLetter(uint32_t letter);
    void StartPanorama();
    void LoadTest();
    // The model under the terrain point and the hex of the terrain point.
    void Pick(int32_t* column, int32_t* row, int32_t* unitId);

    int32_t mapLoaded_ = 0;
    std::string mapName_;
    std::vector<enTransform*> lights_;
    XPOS hoverHex_{-1, -1};
    plat::gfx::Vec3 viewBoxMin_{-0.7f, -0.7f, 0.0f};
    plat::gfx::Vec3 viewBoxMax_{0.5f, 0.7f, 0.995f};
    const XHexGrid* grid_ = nullptr;
    std::unique_ptr<enMap> map_;
    const XCountryList* countries_ = nullptr;
    XDialog* console_ = nullptr;
    XConsoleWriter consoleWriter_ = nullptr;
    plat::gfx::Vec3 terrainPoint_;
    std::unique_ptr<enWorld> world_;
    std::unique_ptr<enEditor> editor_;
    enSceneCommand lastCommand_;

    enCamera* camera_ = nullptr;  // one reference
    bool ownCamera_ = false;
    XViewPieces* pieces_ = nullptr;
    XViewScreen* screen_ = nullptr;
    XViewInputs* inputs_ = nullptr;
    XMapLight mapLight_;
    float mapParameters_[4] = {0, 0, 0, 0};
    bool fireArrows_ = true;
    bool solidTrees_ = false;
    bool capitalsTransparent_ = false;
    // The engine's camera limits while free limits hold the camera.
    float savedLimits_[4] = {0, 0, 0, 0};
    bool freeLimits_ = false;

    // Camera steering state.
    std::deque<XPoint> mouseDeltas_;
    std::deque<float> frameTimes_;
    XPoint lastCursor_{0, 0};
    bool cursorKnown_ = false;
    float scrollX_ = 0.0f;
    float scrollY_ = 0.0f;
    bool inTick_ = false;
    // The camera of the last frame and the one last written to the debug log.
    plat::gfx::Matrix lastCameraSeen_{};
    plat::gfx::Matrix lastCameraLogged_{};
    void LogStillCamera(enCamera& cam);
};

// The one view, null before CreateViewport and after DestroyViewport.
extern X3DViewport* gViewport;
// The engine's factories: a new view (the old one and its console destroyed first), and none.
void CreateViewport();
void DestroyViewport();
// No camera flight is under way.
bool IsCameraIdle();
// Enters the two factories in the engine's factory list.
void InstallViewportFactories();
// The event playback and overlays every view forwards to unless it was given its own; null: the
// default pieces (DefaultViewportPieces).
void SetViewportPieces(XViewPieces* pieces);
// The view's own event playback and battlefield overlays.
XViewPieces& DefaultViewportPieces();
