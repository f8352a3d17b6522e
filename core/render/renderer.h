#pragma once
// enRenderer: turns what the scene, the 3D view and the window tree submit during a frame into
// draw calls. Every drawable hands it an enRenderItem; the item's material names one of fifteen
// draw lists, and the lists are drawn in list order, some sorted, some with special treatment
// (terrain with projected shadows, water, the stencil-masked screen distortion). The renderer
// owns the render targets those passes need: the shadow texture chain, the water reflection
// target, the screen-copy texture and the mini-map targets.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/gfx/render_item.h"
#include "core/render/draw_list.h"
#include "core/render/kept_ground.h"
#include "core/render/reflection_fingerprint.h"
#include "core/render/screen_batch.h"
#include "platform/gfx/gfx_math.h"

class enCameraSlot;
class enDevice;
class enTexture;
class enSurface;
class enComplexSprite;
struct enMiniMapCountry;
struct enMiniMapOutline;
struct enMiniMapMarkers;

// The 3D view as the renderer sees it; the in-game screen supplies it. Without one the frame
// draws the window tree only.
class enRendererView {
public:
    virtual ~enRendererView() = default;
    // A running game exists (its scene and the overlay are drawn).
    virtual bool gameRunning() = 0;
    // The 3D view is shown (terrain shadows, water lists, mouse picking).
    virtual bool viewShown() = 0;
    virtual void updateMousePick() {}
    // The view submits its scene through enRenderer::addToDrawList; advance: its per-frame state
    // moves on (false when a reflection pass already ran this frame).
    virtual void drawScene(bool advance) = 0;
    // The map's measures for the terrain's vertex shader constants: patch columns and rows, map
    // width and depth.
    virtual void mapMeasures(float* patchColumns, float* patchRows, float* width, float* depth) {
        *patchColumns = *patchRows = *width = *depth = 1.0f;
    }
    // Ground height and surface height (water included) at a point of the map.
    virtual float groundHeight(float x, float z) { return 0.0f; }
    virtual float surfaceHeight(float x, float z) { return 0.0f; }
    // The height of the map's water plane, which the reflection pass mirrors the camera in.
    virtual float waterLevel() { return 0.0f; }
};

// The camera's world matrix mirrored in the water plane through (0, level, 0) with normal
// (0, 1, 0), its up row turned back up so that the mirrored camera stands upright.
plat::gfx::Matrix ReflectInWaterPlane(const plat::gfx::Matrix& world, float level);

// What the frame draws besides the lists: the statistics overlay, the software cursor and the
// window tree. Each may be empty.
struct enRendererHooks {
    void (*drawStats)() = nullptr;
    void (*drawCursor)() = nullptr;
    void (*drawWindows)() = nullptr;
    // Whether the video mode changed since the last frame; asking clears it.
    bool (*takeVideoModeChange)() = nullptr;
};

// The passes whose fragments are counted: the water's reflection, the terrain, the water, the
// rest of the scene (units, decorations, effects), the interface (screen lists, cursor, window
// tree) and the shadows drawn into the shadow targets for the terrain and the water.
enum class enFragmentPass : uint32_t { kReflection, kTerrain, kWater, kUnits, kInterface, kShadow };
constexpr int kFragmentPassCount = 6;
// The name of each pass as the benchmarks print it.
const char* FragmentPassName(enFragmentPass pass);

// Samples that passed the depth and stencil tests per pass, summed over the frames counted; the
// fragments shaded per pass, those the tests then threw away included (where the device tells);
// and the processor time (every thread: a software rasterizer shades on its own threads) from
// each pass's start until the driver finished it, and of the present (the copy to the window and
// the swap).
struct enFragmentCounts {
    uint64_t samples[kFragmentPassCount] = {};
    uint64_t shaded[kFragmentPassCount] = {};
    // Whether the device counted the fragments shaded.
    bool shadedCounted = false;
    double cpuMs[kFragmentPassCount] = {};
    double presentCpuMs = 0.0;
    uint32_t frames = 0;
    // Frames whose reflection pass kept the reflection texture of an earlier frame.
    uint32_t reflectionsKept = 0;
    // Frames whose main pass copied back the ground of an earlier frame.
    uint32_t groundsKept = 0;
};

class enRenderer {
public:
    static constexpr int kMaxShadowTextures = 10;
    static constexpr int kMiniMapSlots = 7;
    static constexpr uint32_t kReflectionSize = 512;

    explicit enRenderer(enDevice& device);
    ~enRenderer();
    enRenderer(const enRenderer&) = delete;
    enRenderer& operator=(const enRenderer&) = delete;

    // Lists an item in its material's draw list (see the toggle and distance rules), then asks
    // the item's owner to draw its children when drawChildren is set.
    void addToDrawList(enRenderItem* item, bool add, bool drawChildren);
    void drawFrame();
    void clearDrawLists();
    void flushDrawLists(bool reflectionPass);
    // The water reflection pass: the scene seen by the camera mirrored in the water, drawn into
    // the reflection target with the water plane as near clip.
    void drawReflection();
    // The camera's projection made to clip what lies below the water plane.
    void setReflectionClip();
    // Reflective water: the engine's water shading is on and both reflection targets exist.
    bool reflectiveWater() const { return waterShading && reflection_ && reflectionDepth_; }
    // The reflection target holds this frame's reflection.
    bool reflectedThisFrame() const { return reflectedThisFrame_; }

    // The shadow chain and the reflection target for the settings' shadow switch and level.
    void setShadowQuality(bool shadowsOn, int32_t level);
    // After a device reset and at start-up: the screen-copy texture and the distortion sprite.
    void restoreDeviceObjects();
    void invalidateDeviceObjects() {
        forgetReflection();
        keptGround_.release();
    }
    void initMiniMapTargets();

    // The mini-map layers (each into a target slot, restoring the render target after). x0, y0
    // offset the map in hexes; w and h are its size in hexes (not above 0: the whole map).
    void copyToMiniMapTarget(int slot, enTexture* texture);
    void fillMiniMapCountries(int slot, const std::vector<enMiniMapCountry>& countries, float x0, float y0,
                              float w, float h, int32_t mapColumns, int32_t mapRows);
    void drawMiniMapBorders(int slot, const std::vector<enMiniMapOutline>& outlines, float x0, float y0,
                            float w, float h, int32_t mapColumns, int32_t mapRows);
    void drawMiniMapMarkers(int slot, const enMiniMapMarkers& markers, float x0, float y0, float w, float h,
                            int32_t mapColumns, int32_t mapRows, float appTimeSeconds);

    enTexture* renderPatchShadow(int32_t column, int32_t row, bool terrain);
    void beginShadowTarget(int index);
    void endShadowTarget();

    // The screen-copy texture's side for a screen size: 2048 when either side exceeds 1024.
    static uint32_t ScreenCopySize(int32_t width, int32_t height);

    // While on, only list 14 is filled and flushed; the scene of the last frame stays.
    bool renderToggle = false;
    // The main camera: every frame it takes the viewport and the perspective, its view matrix
    // gives the blended lists their distances, and the reflection pass mirrors it. Without one
    // the device's view transform gives the distances.
    enCameraSlot* camera = nullptr;
    // While the panorama's strips are taken the camera gets the aspect of one strip.
    bool panorama = false;
    // The engine's water shading (Graphix "WaterShading"): water reflects the scene while on.
    bool waterShading = false;
    // Reflection passes run (one per frame of a shown view with reflective water in sight), and
    // those of them that kept the reflection texture because nothing mirrored in it changed.
    uint32_t reflectionPasses = 0;
    uint32_t reflectionsReused = 0;
    // While the camera and the light stay, a scene that changed is mirrored anew every this many
    // frames (1: every frame), its reflection kept in between.
    uint32_t reflectionRefreshFrames = 4;
    // The shadow of a patch whose casters only moved their limbs (each standing in its place) is
    // drawn anew every this many frames (1: every frame), each patch on a frame of its own.
    uint32_t shadowRefreshFrames = 4;
    // The reflection texture holds nothing that can be reused (after a device reset, a mode
    // change, targets made again).
    void forgetReflection() { reflectionKept_ = false; }
    // While on, the main pass keeps its ground from frame to frame while it would draw the same
    // (kept_ground.h); off, it draws the ground every frame.
    bool keepGround = true;
    // Main passes that copied back the kept ground, and the patches drawn again over it.
    uint32_t groundsKept = 0;
    uint32_t groundPatchesRedrawn = 0;
    // Whether the last main pass drew water: a frame after one without water in sight draws no
    // reflection, and water that comes into sight in it is drawn plainly for that one frame.
    bool waterInView = true;
    // Camera space to the reflection texture's coordinates, built by each main pass.
    plat::gfx::Matrix reflectionTextureMatrix;
    static constexpr float kFieldOfView = 1.0471976f;  // pi / 3
    static constexpr float kNearPlane = 9.9f;
    static constexpr float kFarPlane = 10000.0f;
    // The ground's detail texture repeats this often per world unit (the patch program's second
    // coordinate set); a patch's baked ground repeats it alike.
    static constexpr float kGroundDetailScale = 0.01f;
    // The screen size the screen-copy texture is made for (the engine's Width and Height).
    int32_t screenWidth = 1024;
    int32_t screenHeight = 768;
    enRendererHooks hooks;
    // Graphix "treesShadows": every caster sets its own states (and textures).
    bool treesShadows = false;

    const enDrawList& list(int index) const { return lists_[index]; }
    bool shadowsOn() const { return shadowsOn_; }
    int32_t shadowLevel() const { return shadowLevel_; }
    int shadowTextureCount() const { return static_cast<int>(shadows_.size()); }
    enTexture* shadowTexture(int index) const { return shadows_[index]; }
    enTexture* reflectionTexture() const { return reflection_; }
    enSurface* reflectionDepth() const { return reflectionDepth_; }
    enTexture* miniMapTarget(int slot) const { return miniMap_[slot]; }
    enDevice& device() { return device_; }
    // Copies of the back buffer into the screen-copy texture (the distortion pass).
    uint32_t screenCopies = 0;
    // Selections of a shadow target as the render target. Each one ends what was queued for the
    // target before it: on a software rasteriser a hand-over of work to all its threads and back,
    // which cost far more than the little the shadows shade.
    uint32_t shadowTargetSelections = 0;
    // The patches' shadows kept from pass to pass and frame to frame, each in a target of its
    // own, take at most this many bytes; a patch beyond it gets its shadow drawn into the shared
    // target just before the patch itself (0: every patch so).
    uint64_t patchShadowBudgetBytes = 32ull << 20;

    // While on, every frame's fragments are counted per pass by the device's sample counts (each
    // frame then waits for the driver at its end: for measuring, not for play). Turning it on
    // starts the counts afresh; false when the device cannot count.
    bool countFragments(bool on);
    const enFragmentCounts& fragmentCounts() const { return fragmentCounts_; }

private:
    // Counting: the pass the next draws belong to, each run of draws of one pass in a slot of its
    // own, read when the frame ends.
    void countAs(enFragmentPass pass);
    // Ends the open pass's count and waits for the driver to finish it, so that the processor
    // time since the pass began is its own.
    void closeCountedPass();
    void endFrameCounts();
    double passBeganCpuMs_ = 0.0;
    bool counting_ = false;
    bool passOpen_ = false;
    // The frame's second flush: whatever it draws is the interface.
    bool drawingInterface_ = false;
    enFragmentPass pass_ = enFragmentPass::kInterface;
    std::vector<enFragmentPass> slotPasses_;
    enFragmentCounts fragmentCounts_;

    bool reflectedThisFrame_ = false;
    // The reflection texture holds the drawing of the lists whose fingerprint is reflectionPrint_.
    bool reflectionKept_ = false;
    enReflectionPrint reflectionPrint_;
    // Frames the reflection texture was kept since it was last drawn.
    uint32_t reflectionAge_ = 0;
    // The frame's viewport and perspective into the camera.
    void setCameraViewport();
    void drawItem(enRenderItem& item, bool reflectionPass);
    void drawTerrain(bool reflectionPass);
    // How the ground is drawn on this device, for one pass; the halftone is held for the pass.
    struct TerrainSettings {
        bool fewTextures = false;
        bool softwareRasterizer = false;
        enTexture* halftone = nullptr;
    };
    void drawTerrainItem(enRenderItem& item, bool reflectionPass, const TerrainSettings& settings);
    // The main pass's terrain through the kept ground: false when it can't be kept (the caller
    // draws it).
    bool drawKeptGround(const TerrainSettings& settings);
    enGroundPrint groundPrint(const plat::gfx::Surface& color, const plat::gfx::Surface& depth,
                              const plat::gfx::Rect& rect, const TerrainSettings& settings);
    enKeptGround keptGround_;
    // The terrain patches nearest the camera first: ground hides ground behind it, and a pixel
    // the depth test refuses before it is shaded costs a software rasteriser far less.
    void sortTerrainNearFirst();
    // The screen lists in submission order, each run of items that share their states as one draw.
    void drawScreenList(const enDrawList& list);
    void drawWater(int list);
    // The reflective branch of the water lists.
    void drawReflectiveWater(int list);
    void distortionPass();
    void releaseShadows();
    // Selects a mini-map target (saving the current target); false when the slot is empty.
    bool beginMiniMapTarget(int slot);
    void endMiniMapTarget();

    enDevice& device_;
    enDrawList lists_[kDrawListCount];
    bool shadowsOn_ = false;
    int32_t shadowLevel_ = 0;
    std::vector<enTexture*> shadows_;
    // Each shadow target's texture as last cleared with nothing drawn over it, and the colour it
    // was cleared to: such a target already holds what a patch without casters would draw, so it
    // is neither selected nor cleared again (on a software rasteriser each selection waits for
    // everything drawn before it, once per patch and pass).
    struct BlankShadow {
        std::weak_ptr<plat::gfx::Texture> texture;
        uint32_t colour = 0;
    };
    std::vector<BlankShadow> blankShadows_;
    bool shadowBlank(int index) const;
    // After a selection of the target that only cleared it.
    void markShadowBlank(int index);
    // A patch's shadow in a target of its own: drawn once for every pass and frame whose casters
    // on the patch draw the same (their fingerprint), so that a calm scene draws no shadow at all,
    // and otherwise drawn with all others a pass needs before the pass draws anything, instead of
    // a selection of the shared target and back for every patch (patch_shadows.cpp).
    struct PatchShadow {
        int32_t column = 0;
        int32_t row = 0;
        bool terrain = true;
        enTexture* texture = nullptr;
        // The device texture the casters were drawn into (gone after a device reset) and what
        // they drew; empty: nothing known.
        std::weak_ptr<plat::gfx::Texture> drawnInto;
        uint64_t print = 0;
        // The same without the casters' bones.
        uint64_t placed = 0;
        // The frame that last used it, and whether the current pass uses it.
        uint64_t usedInFrame = 0;
        bool inPass = false;
    };
    std::vector<PatchShadow> patchShadows_;
    uint64_t frameNumber_ = 0;
    // Draws, before the pass draws, the shadows of every patch with casters that the pass's
    // terrain and water receive and that are not kept already.
    void preparePatchShadows(bool reflectionPass);
    // The kept shadow of a patch for this pass, or null.
    PatchShadow* patchShadowInPass(int32_t column, int32_t row, bool terrain);
    // A free kept shadow for a patch (one no pass of this frame uses, else a new one within the
    // budget), or null.
    PatchShadow* takePatchShadow(int32_t column, int32_t row, bool terrain);
    // The shadow grey of a caster for the patch (the terrain or the water receiving it); false
    // when the caster draws nothing there.
    bool casterGrey(enRenderItem& item, bool terrain);
    // What the shadow a terrain patch takes in this pass holds (0 without shadows).
    uint64_t patchShadowShading(int32_t column, int32_t row);
    // What the casters on a patch draw into its shadow (their greys computed on the way), and
    // into placed, when given, the same without their bones (where they stand).
    uint64_t casterPrint(int32_t column, int32_t row, bool terrain, uint64_t* placed = nullptr);
    // Whether this frame is the patch's turn to draw anew a shadow whose casters only moved their
    // limbs.
    bool shadowRefreshDue(int32_t column, int32_t row) const;
    // Draws the patch's casters into the selected shadow target; true when any was drawn.
    bool drawPatchCasters(int32_t column, int32_t row, bool terrain);
    // Makes a shadow texture the render target and clears it to its clear colour.
    void selectShadowTarget(enTexture* target);
    void releasePatchShadows();
    enTexture* reflection_ = nullptr;
    enSurface* reflectionDepth_ = nullptr;
    enTexture* miniMap_[kMiniMapSlots] = {};
    bool shadowTargetOpen_ = false;
    enScreenBatch screenBatch_;
};

// The renderer of the running engine while one exists.
extern enRenderer* gRenderer;
// The square copy of the back buffer the distortion sprite samples.
extern enTexture* gScreenCopyTexture;
extern enComplexSprite* gDistortionSprite;
// Set when an item of material 52 was drawn in this frame.
extern bool gDistortionRequested;
// The 3D view (null: none).
void SetRendererView(enRendererView* view);
enRendererView* GetRendererView();
