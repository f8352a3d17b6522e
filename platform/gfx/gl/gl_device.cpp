// The OpenGL system and device: adapters and modes from SDL, the back buffer as a framebuffer
// object presented flipped into the window, the engine's render and texture-stage states turned
// into GL state and generated programs, and the draws.
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <utility>

#include "platform/gfx/frame_signature.h"
#include "platform/gfx/gl/gl_driver_modules.h"
#include "platform/gfx/gl/gl_gfx_device.h"
#include "platform/gfx/gl/gl_internal.h"
#include "platform/gfx/images/pixel_format.h"
#include "platform/gfx/shader_text.h"

namespace plat::gfx {
namespace {

bool HasExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e && std::strcmp(e, name) == 0) return true;
    }
    return false;
}

// Mesa's rasterisers that shade on the processor.
bool IsSoftwareRenderer(const std::string& renderer) {
    std::string lower = renderer;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lower.find("llvmpipe") != std::string::npos || lower.find("softpipe") != std::string::npos;
}

GLenum GlCompare(uint32_t f) {
    switch (f) {
        case kCmpNever:
            return GL_NEVER;
        case kCmpLess:
            return GL_LESS;
        case kCmpEqual:
            return GL_EQUAL;
        case kCmpLessEqual:
            return GL_LEQUAL;
        case kCmpGreater:
            return GL_GREATER;
        case kCmpNotEqual:
            return GL_NOTEQUAL;
        case kCmpGreaterEqual:
            return GL_GEQUAL;
        default:
            return GL_ALWAYS;
    }
}

GLenum GlBlend(uint32_t b) {
    switch (b) {
        case kBlendZero:
            return GL_ZERO;
        case kBlendOne:
            return GL_ONE;
        case kBlendSrcColor:
            return GL_SRC_COLOR;
        case kBlendInvSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case kBlendSrcAlpha:
            return GL_SRC_ALPHA;
        case kBlendInvSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case kBlendDestAlpha:
            return GL_DST_ALPHA;
        case kBlendInvDestAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case kBlendDestColor:
            return GL_DST_COLOR;
        case kBlendInvDestColor:
            return GL_ONE_MINUS_DST_COLOR;
        case kBlendSrcAlphaSat:
            return GL_SRC_ALPHA_SATURATE;
        default:
            return GL_ONE;
    }
}

GLenum GlStencilOp(uint32_t op) {
    switch (op) {
        case kStencilZero:
            return GL_ZERO;
        case kStencilReplace:
            return GL_REPLACE;
        case kStencilIncrSat:
            return GL_INCR;
        case kStencilDecrSat:
            return GL_DECR;
        case kStencilInvert:
            return GL_INVERT;
        case kStencilIncr:
            return GL_INCR_WRAP;
        case kStencilDecr:
            return GL_DECR_WRAP;
        default:
            return GL_KEEP;
    }
}

GLenum GlPrimitive(PrimitiveType type) {
    switch (type) {
        case kPtPointList:
            return GL_POINTS;
        case kPtLineList:
            return GL_LINES;
        case kPtLineStrip:
            return GL_LINE_STRIP;
        case kPtTriangleList:
            return GL_TRIANGLES;
        case kPtTriangleStrip:
            return GL_TRIANGLE_STRIP;
        case kPtTriangleFan:
            return GL_TRIANGLE_FAN;
    }
    return GL_TRIANGLES;
}

GLint GlAddress(uint32_t mode) {
    switch (mode) {
        case kTaddressMirror:
            return GL_MIRRORED_REPEAT;
        case kTaddressClamp:
            return GL_CLAMP_TO_EDGE;
        case kTaddressBorder:
            return GL_CLAMP_TO_BORDER;
        case kTaddressMirrorOnce:
            return GL_MIRROR_CLAMP_TO_EDGE;
        default:
            return GL_REPEAT;
    }
}

void SetDefaultStates(uint32_t rs[kRenderStateCount], uint32_t tss[kMaxTextureStages][kStageStateCount]) {
    std::memset(rs, 0, sizeof(uint32_t) * kRenderStateCount);
    rs[kRsZEnable] = kZbTrue;
    rs[kRsFillMode] = kFillSolid;
    rs[kRsShadeMode] = kShadeGouraud;
    rs[kRsZWriteEnable] = 1;
    rs[kRsLastPixel] = 1;
    rs[kRsSrcBlend] = kBlendOne;
    rs[kRsDestBlend] = kBlendZero;
    rs[kRsCullMode] = kCullCcw;
    rs[kRsZFunc] = kCmpLessEqual;
    rs[kRsAlphaFunc] = kCmpAlways;
    rs[kRsFogEnd] = FloatBits(1.0f);
    rs[kRsFogDensity] = FloatBits(1.0f);
    rs[kRsStencilFail] = rs[kRsStencilZFail] = rs[kRsStencilPass] = kStencilKeep;
    rs[kRsStencilFunc] = kCmpAlways;
    rs[kRsStencilMask] = rs[kRsStencilWriteMask] = 0xFFFFFFFFu;
    rs[kRsTextureFactor] = 0xFFFFFFFFu;
    rs[kRsClipping] = 1;
    rs[kRsLighting] = 1;
    rs[kRsColorVertex] = 1;
    rs[kRsLocalViewer] = 1;
    rs[kRsDiffuseMaterialSource] = kMcsColor1;
    rs[kRsSpecularMaterialSource] = kMcsColor2;
    rs[kRsAmbientMaterialSource] = kMcsMaterial;
    rs[kRsEmissiveMaterialSource] = kMcsMaterial;
    rs[kRsPointSize] = FloatBits(1.0f);
    rs[kRsPointScaleA] = FloatBits(1.0f);
    rs[kRsPointSizeMax] = FloatBits(64.0f);
    rs[kRsMultisampleAntialias] = 1;
    rs[kRsMultisampleMask] = 0xFFFFFFFFu;
    rs[kRsPatchSegments] = FloatBits(1.0f);
    rs[kRsColorWriteEnable] = 15;
    rs[kRsBlendOp] = kBlendOpAdd;
    for (uint32_t s = 0; s < kMaxTextureStages; ++s) {
        uint32_t* t = tss[s];
        std::memset(t, 0, sizeof(uint32_t) * kStageStateCount);
        t[kTssColorOp] = s == 0 ? kTopModulate : kTopDisable;
        t[kTssColorArg1] = kTaTexture;
        t[kTssColorArg2] = kTaCurrent;
        t[kTssAlphaOp] = s == 0 ? kTopSelectArg1 : kTopDisable;
        t[kTssAlphaArg1] = kTaTexture;
        t[kTssAlphaArg2] = kTaCurrent;
        t[kTssTexCoordIndex] = s;
        t[kTssAddressU] = t[kTssAddressV] = t[kTssAddressW] = kTaddressWrap;
        t[kTssMagFilter] = t[kTssMinFilter] = kTexfPoint;
        t[kTssMipFilter] = kTexfNone;
        t[kTssMaxAnisotropy] = 1;
        t[kTssColorArg0] = t[kTssAlphaArg0] = t[kTssResultArg] = kTaCurrent;
    }
}

ColorValue ArgbToColor(uint32_t argb) {
    return {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
            ((argb >> 24) & 0xFF) / 255.0f};
}

// One linked program and where its uniforms are.
struct GlProgram {
    GLuint name = 0;
    GLint worldView = -1, normalMatrix = -1, proj = -1, texMatrix = -1, viewport = -1, depthRange = -1,
          pixelOffset = -1, matDiffuse = -1, matAmbient = -1, matSpecular = -1, matEmissive = -1,
          matPower = -1, ambient = -1, lightDiffuse = -1, lightSpecular = -1, lightAmbient = -1,
          lightPos = -1, lightDir = -1, lightAtt = -1, lightSpot = -1, fog = -1, fogColor = -1, tfactor = -1,
          alphaRef = -1, bump = -1, vsConst = -1, psConst = -1;
    // The device's change stamp when this program's uniforms were last uploaded: a uniform group
    // changed later is uploaded again, the others stay as the program holds them.
    uint64_t uploadedAt = 0;
};

GLuint CompileShader(GLenum type, const std::string& source, std::string* log) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::string text2(static_cast<size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, text2.data());
        if (log) *log = text2.c_str();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The driver's modules are pinned once the first context exists.
void KeepDriverModulesLoaded() {
    static bool done = false;
    if (done) return;
    done = true;
    PinGlDriverModules();
}

}  // namespace

class GlSystem;

class GlDevice : public Device {
public:
    GlDevice(SDL_Window* window, std::shared_ptr<GlLife> life, const Caps& caps, const DisplayMode& desktop,
             PresentParameters params);
    ~GlDevice() override;
    bool valid() const { return bbFbo_ != 0; }

    int32_t testCooperativeLevel() override { return kOk; }
    int32_t reset(PresentParameters& params) override;
    int32_t present() override;
    Caps caps() const override { return caps_; }
    int32_t displayMode(DisplayMode* out) override;
    int32_t beginScene() override;
    int32_t endScene() override;
    int32_t clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) override;
    int32_t setRenderState(RenderState state, uint32_t value) override;
    int32_t setTextureStageState(uint32_t stage, StageState state, uint32_t value) override;
    int32_t setTexture(uint32_t stage, std::shared_ptr<Texture> texture) override;
    int32_t setTransform(TransformState state, const Matrix& matrix) override;
    int32_t setViewport(const Viewport& viewport) override;
    int32_t viewport(Viewport* out) override;
    int32_t setMaterial(const Material& material) override;
    int32_t setLight(uint32_t index, const Light& light) override;
    int32_t lightEnable(uint32_t index, bool enable) override;
    int32_t setStreamSource(uint32_t stream, std::shared_ptr<VertexBuffer> buffer, uint32_t stride) override;
    int32_t setIndices(std::shared_ptr<IndexBuffer> buffer, uint32_t baseVertexIndex) override;
    int32_t createVertexShader(const std::vector<VertexElement>& declaration, const ShaderProgram& program,
                               uint32_t* handle) override;
    int32_t deleteVertexShader(uint32_t handle) override;
    int32_t setVertexShader(uint32_t handleOrFvf) override;
    int32_t setVertexShaderConstant(uint32_t reg, const float* data, uint32_t count) override;
    int32_t createPixelShader(const ShaderProgram& program, uint32_t* handle) override;
    int32_t deletePixelShader(uint32_t handle) override;
    int32_t setPixelShader(uint32_t handle) override;
    int32_t setPixelShaderConstant(uint32_t reg, const float* data, uint32_t count) override;
    int32_t assembleShader(const char* text, size_t size, ShaderProgram* out, std::string* errors) override;
    int32_t drawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) override;
    int32_t drawIndexedPrimitive(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                 uint32_t startIndex, uint32_t primitiveCount) override;
    int32_t drawPrimitiveUp(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                            uint32_t stride) override;
    int32_t createVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                               std::shared_ptr<VertexBuffer>* out) override;
    int32_t createIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                              std::shared_ptr<IndexBuffer>* out) override;
    int32_t createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                          Pool pool, std::shared_ptr<Texture>* out) override;
    int32_t createCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, Format format, Pool pool,
                              std::shared_ptr<Texture>* out) override;
    int32_t createImageSurface(uint32_t width, uint32_t height, Format format,
                               std::shared_ptr<Surface>* out) override;
    int32_t createDepthStencilSurface(uint32_t width, uint32_t height, Format format,
                                      MultiSampleType multiSample, std::shared_ptr<Surface>* out) override;
    int32_t backBuffer(uint32_t index, std::shared_ptr<Surface>* out) override;
    int32_t depthStencilSurface(std::shared_ptr<Surface>* out) override;
    int32_t renderTarget(std::shared_ptr<Surface>* out) override;
    int32_t setRenderTarget(std::shared_ptr<Surface> color, std::shared_ptr<Surface> depth) override;
    int32_t copyRects(Surface& source, const std::vector<Rect>& rects, Surface& destination,
                      const std::vector<Point>& points) override;
    int32_t copyTargetRect(Surface& fromColor, Surface& fromDepth, Surface& toColor, Surface& toDepth,
                           const Rect& rect) override;
    int32_t frontBuffer(Surface& destination) override;
    bool setGammaRamp(const GammaRamp& ramp) override;
    int32_t setCursorProperties(uint32_t hotX, uint32_t hotY, Surface& image) override;
    bool showCursor(bool show) override;
    int32_t resourceManagerDiscardBytes(uint32_t) override { return kOk; }
    bool beginSampleCount(uint32_t slot) override;
    void endSampleCount() override;
    bool sampleCount(uint32_t slot, uint64_t* samples) override;
    bool shadedCount(uint32_t slot, uint64_t* fragments) override;

private:
    // The query of each sample-count slot, made on its first use; counting: the one begun. Beside
    // each, where the driver counts its pipeline's work, the fragments the fragment programs ran
    // for (those the depth, stencil or alpha tests then threw away included).
    std::vector<GLuint> sampleQueries_;
    std::vector<GLuint> shadedQueries_;
    // Whether the driver compiles a shader text (false with its log); a text it compiled once is
    // not compiled again: many shader slots share one program, and an assembled program is
    // created right after.
    bool probeShader(GLenum type, const std::string& source, std::string* log);
    std::unordered_set<std::string> probedSources_;
    std::vector<bool> sampleCounted_;
    bool counting_ = false;
    struct VertexShaderRecord {
        std::vector<VertexElement> declaration;
        ShaderProgram program;
    };

    bool makeBackBuffer();
    void releaseBackBuffer();
    // Called before the back buffer's colour is drawn over: the picture shown last is copied
    // aside first once a screenshot has been asked for.
    void keepShownPicture() {
        if (shown_ == kShownInBackBuffer) copyShownPicture();
    }
    void copyShownPicture();
    // Attaches a colour and a depth surface to a framebuffer (either may be null).
    void attachSurfaces(GLuint framebuffer, GlSurface* color, GlSurface* depth);
    // A framebuffer over a colour and a depth surface: the back buffer's own for its pair, else
    // the given spare one with the two attached.
    GLuint framebufferOf(GlSurface& color, GlSurface& depth, GLuint& spare);
    // The picture the window shows, read from its own front buffer into rows of width pixels.
    bool readWindowPicture(uint32_t width, uint32_t height, uint8_t* bytes);
    bool targetIsBackBuffer() const { return targetColor_.get() == backSurface_.get(); }
    // The back buffer and its depth become the target again, with a viewport over all of it.
    void selectBackBuffer();
    void resetStates();
    void bindTarget();
    // Makes the framebuffer of the current target surfaces (the back buffer's own for the back
    // buffer with its depth), replacing the one made for the previous target.
    void makeTargetFramebuffer();
    void applyViewport();
    GlProgramKey buildKey(bool* ok, PrimitiveType type);
    GlProgram* programFor(const GlProgramKey& key);
    void applyRenderStates();
    void applyTextures(const GlProgramKey& key);
    // Binds the program and uploads the uniform groups changed since it last drew.
    void uploadUniforms(GlProgram& p);
    void uploadViewportUniforms(const GlProgram& p);
    // The lights in eye space.
    void uploadLights(const GlProgram& p);
    // Sets the attribute arrays; false when a stream is missing or too short for the vertices used.
    bool bindAttributes(uint32_t firstVertex, uint32_t vertexCount, GLuint upBuffer, uint32_t upStride);
    int32_t prepareDraw(const GlProgram** program, PrimitiveType type);
    // Writes an immediate draw's vertices into the streaming buffer; *firstVertex is where they start.
    bool streamUp(const void* vertices, uint32_t bytes, uint32_t stride, uint32_t* firstVertex);
    static constexpr uint32_t kUpBufferMinimum = 4u << 20;
    bool surfaceBytes(Surface& surface, std::vector<uint8_t>* bytes);
    void writeSurfaceBytes(Surface& surface, const std::vector<uint8_t>& bytes);
    bool isColorTarget(const Surface& surface) const;
    // The groups of uniforms, each stamped when a value it is made of was set.
    enum UniformGroup {
        kUgWorldView,
        kUgProjection,
        kUgTextureMatrices,
        kUgViewport,
        kUgMaterial,
        kUgLights,
        kUgRenderStates,
        kUgBump,
        kUgVertexConstants,
        kUgPixelConstants,
        kUgCount
    };
    void touch(UniformGroup group) { groupStamp_[group] = ++stamp_; }
    void touchAll() {
        for (int g = 0; g < kUgCount; ++g) touch(static_cast<UniformGroup>(g));
        renderStatesDirty_ = texturesDirty_ = true;
    }

    SDL_Window* window_;
    std::shared_ptr<GlLife> life_;
    Caps caps_;
    DisplayMode desktop_;
    PresentParameters params_;
    bool inScene_ = false;

    uint32_t rs_[kRenderStateCount] = {};
    uint32_t tss_[kMaxTextureStages][kStageStateCount] = {};
    std::shared_ptr<Texture> textures_[kMaxTextureStages];
    std::shared_ptr<VertexBuffer> streams_[16];
    uint32_t strides_[16] = {};
    std::shared_ptr<IndexBuffer> indices_;
    uint32_t baseVertex_ = 0;
    uint32_t vertexShader_ = 0;
    uint32_t pixelShader_ = 0;
    float vsConst_[96][4] = {};
    float psConst_[8][4] = {};
    Matrix world_, view_, proj_;
    Matrix texMatrix_[8];
    Viewport viewport_;
    Material material_;
    Light lights_[8];
    bool lightOn_[8] = {};
    std::map<uint32_t, VertexShaderRecord> vertexShaders_;
    std::map<uint32_t, ShaderProgram> pixelShaders_;
    uint32_t nextVertexShader_ = 1;
    uint32_t nextPixelShader_ = 1;
    std::unordered_map<std::string, GlProgram> programs_;
    std::string lastProgramError_;

    GLuint vao_ = 0;
    GLuint upBuffer_ = 0;
    uint32_t upBufferSize_ = 0;
    GLuint samplers_[kMaxTextureStages] = {};
    GLuint bbFbo_ = 0, bbColor_ = 0, bbDepth_ = 0;
    // Where the picture shown last (what frontBuffer reads) is: nowhere yet (a black window), the
    // back buffer (from a present until it is drawn over), the front copy, or only the window.
    // The front copy costs a full-window copy a frame, so it is made only once frontBuffer has
    // been asked for: a screenshot is read right after its frame's present, from the back buffer.
    enum Shown { kShownNothing, kShownInBackBuffer, kShownInFrontCopy, kShownInWindowOnly };
    Shown shown_ = kShownNothing;
    bool keepFrontCopy_ = false;
    GLuint frontFbo_ = 0, frontColor_ = 0;
    // The window's framebuffer size at the last present.
    int drawableWidth_ = 0, drawableHeight_ = 0;
    std::shared_ptr<GlSurface> backSurface_;
    std::shared_ptr<GlSurface> autoDepth_;
    std::shared_ptr<Surface> targetColor_;
    std::shared_ptr<Surface> targetDepth_;
    // The framebuffer of the current target when it is not the back buffer's; made afresh at
    // each change of target, so that it never names a surface that has gone.
    GLuint targetFbo_ = 0;
    // The two sides of a copy between render targets.
    GLuint copyFromFbo_ = 0, copyToFbo_ = 0;
    uint32_t enabledAttribs_ = 0;
    SDL_Cursor* cursor_ = nullptr;

    // What GL holds already, so that a draw sends only what changed: the bound framebuffer and
    // program (0 and ~0u: unknown), the viewport applied, the change stamps of the uniform groups,
    // and whether the render states and the texture stages were changed since the last draw.
    GLuint boundFramebuffer_ = ~0u;
    GLuint boundProgram_ = ~0u;
    Viewport appliedViewport_{};
    bool viewportApplied_ = false;
    uint64_t stamp_ = 0;
    uint64_t groupStamp_[kUgCount] = {};
    bool renderStatesDirty_ = true;
    bool texturesDirty_ = true;
    uint32_t appliedStageCount_ = ~0u;
    // The immediate draws' vertices stream into one buffer: each draw writes behind the last one
    // and the store is orphaned (a fresh one of the same size) when the end is reached.
    uint32_t upBufferUsed_ = 0;
    // What the frame being drawn asked of the device (LastPresentedFrameSignature once presented).
    FrameSignature signature_;
};

class GlSystem : public System {
public:
    GlSystem(SDL_Window* window, SDL_GLContext context, std::shared_ptr<GlLife> life)
        : window_(window), context_(context), life_(std::move(life)) {
        identifier_.driver = std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION));
        identifier_.description = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        GLint major = 0, minor = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        glGetIntegerv(GL_MINOR_VERSION, &minor);
        identifier_.driverVersionHigh = (static_cast<uint32_t>(major) << 16) | static_cast<uint32_t>(minor);
        life_->s3tc = HasExtension("GL_EXT_texture_compression_s3tc");
        life_->pipelineStatistics = HasExtension("GL_ARB_pipeline_statistics_query");
        life_->unpackDxt = IsSoftwareRenderer(identifier_.description);
        GLint maxTexture = 2048;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
        GLfloat pointRange[2] = {1, 64};
        glGetFloatv(GL_POINT_SIZE_RANGE, pointRange);
        caps_.deviceType = kDevTypeHal;
        caps_.caps2 = kCaps2CanRenderWindowed | kCaps2FullScreenGamma;
        caps_.devCaps = kDevCapsHwTransformAndLight | kDevCapsPureDevice;
        caps_.maxTextureWidth = caps_.maxTextureHeight = static_cast<uint32_t>(maxTexture);
        caps_.maxTextureBlendStages = kMaxTextureStages;
        caps_.maxSimultaneousTextures = kMaxTextureStages;
        caps_.maxActiveLights = 8;
        caps_.maxStreams = 16;
        caps_.maxPrimitiveCount = 0xFFFFFF;
        caps_.maxVertexIndex = 0xFFFFFF;
        caps_.maxPointSize = pointRange[1];
        caps_.vertexShaderVersion = VertexShaderVersion(1, 1);
        caps_.maxVertexShaderConst = 96;
        caps_.pixelShaderVersion = PixelShaderVersion(1, 4);

        const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        SDL_DisplayMode current;
        if (SDL_GetDesktopDisplayMode(display, &current) == 0) {
            desktop_ = {static_cast<uint32_t>(current.w), static_cast<uint32_t>(current.h),
                        static_cast<uint32_t>(current.refresh_rate), kFmtX8R8G8B8};
        } else {
            desktop_ = {1024, 768, 60, kFmtX8R8G8B8};
        }
        const int count = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode m;
            // A display without real modes (the offscreen driver) reports one of no size.
            if (SDL_GetDisplayMode(display, i, &m) == 0 && m.w > 0 && m.h > 0)
                modes_.push_back({static_cast<uint32_t>(m.w), static_cast<uint32_t>(m.h),
                                  static_cast<uint32_t>(m.refresh_rate), kFmtX8R8G8B8});
        }
        // A display that lists no modes still has its desktop.
        if (modes_.empty()) modes_.push_back(desktop_);
    }
    ~GlSystem() override {
        life_->alive = false;
        SDL_GL_DeleteContext(context_);
    }

    uint32_t adapterCount() override { return 1; }
    int32_t adapterIdentifier(uint32_t adapter, AdapterIdentifier* out) override {
        if (adapter != 0 || !out) return kErrInvalidCall;
        *out = identifier_;
        return kOk;
    }
    uint32_t adapterModeCount(uint32_t adapter) override {
        return adapter == 0 ? static_cast<uint32_t>(modes_.size()) : 0;
    }
    int32_t enumAdapterModes(uint32_t adapter, uint32_t mode, DisplayMode* out) override {
        if (adapter != 0 || mode >= modes_.size() || !out) return kErrInvalidCall;
        *out = modes_[mode];
        return kOk;
    }
    int32_t adapterDisplayMode(uint32_t adapter, DisplayMode* out) override {
        if (adapter != 0 || !out) return kErrInvalidCall;
        *out = desktop_;
        return kOk;
    }
    int32_t checkDeviceType(uint32_t adapter, DeviceType type, Format display, Format back, bool) override {
        if (adapter != 0 || type != kDevTypeHal) return kErrInvalidCall;
        const bool ok = (display == kFmtX8R8G8B8 || display == kFmtA8R8G8B8) &&
                        (back == kFmtX8R8G8B8 || back == kFmtA8R8G8B8);
        return ok ? kOk : kErrNotAvailable;
    }
    int32_t checkDeviceFormat(uint32_t adapter, DeviceType type, Format, uint32_t usage,
                              ResourceType resourceType, Format format) override {
        if (adapter != 0 || type != kDevTypeHal) return kErrInvalidCall;
        const GlFormat gl = GlFormatOf(format, life_->s3tc, life_->unpackDxt);
        if (!gl.supported) return kErrNotAvailable;
        if (usage & kUsageDepthStencil) return gl.depth ? kOk : kErrNotAvailable;
        if (gl.depth) return kErrNotAvailable;
        if (usage & kUsageRenderTarget) {
            const bool target = format == kFmtA8R8G8B8 || format == kFmtX8R8G8B8 || format == kFmtR5G6B5 ||
                                format == kFmtX1R5G5B5;
            return target ? kOk : kErrNotAvailable;
        }
        if (resourceType == kRtypeSurface && !IsConvertibleFormat(format)) return kErrNotAvailable;
        return kOk;
    }
    int32_t checkDepthStencilMatch(uint32_t adapter, DeviceType type, Format, Format, Format depth) override {
        if (adapter != 0 || type != kDevTypeHal) return kErrInvalidCall;
        return GlFormatOf(depth, false).depth ? kOk : kErrNotAvailable;
    }
    int32_t deviceCaps(uint32_t adapter, DeviceType type, Caps* out) override {
        if (adapter != 0 || type != kDevTypeHal || !out) return kErrInvalidCall;
        *out = caps_;
        return kOk;
    }
    int32_t createDevice(uint32_t adapter, DeviceType type, void*, uint32_t, PresentParameters& params,
                         std::unique_ptr<Device>* out) override {
        if (adapter != 0 || type != kDevTypeHal || !out) return kErrInvalidCall;
        SDL_GL_MakeCurrent(window_, context_);
        auto device = std::make_unique<GlDevice>(window_, life_, caps_, desktop_, params);
        if (!device->valid()) return kErrOutOfVideoMemory;
        *out = std::move(device);
        return kOk;
    }

private:
    SDL_Window* window_;
    SDL_GLContext context_;
    std::shared_ptr<GlLife> life_;
    AdapterIdentifier identifier_;
    Caps caps_;
    DisplayMode desktop_;
    std::vector<DisplayMode> modes_;
};

std::unique_ptr<System> CreateGlSystem(void* windowHandle, std::string* error) {
    auto* window = static_cast<SDL_Window*>(windowHandle);
    if (!window) {
        if (error) *error = "no window";
        return nullptr;
    }
    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) {
        // SDL gives a window OpenGL only when it is made; its own GL renderer remakes a window
        // that lacks it, and the window keeps it after the renderer is gone.
        const char* previous = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        const std::string saved = previous ? previous : "";
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, previous ? saved.c_str() : nullptr);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) {
            if (error) *error = std::string("the window cannot take OpenGL: ") + SDL_GetError();
            return nullptr;
        }
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        if (error) *error = std::string("no OpenGL 4.5 compatibility context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    KeepDriverModulesLoaded();
    auto life = std::make_shared<GlLife>();
    return std::make_unique<GlSystem>(window, context, std::move(life));
}

// The device.

namespace {
uint64_t gLastPresentedSignature = 0;
}  // namespace

uint64_t LastPresentedFrameSignature() { return gLastPresentedSignature; }

GlDevice::GlDevice(SDL_Window* window, std::shared_ptr<GlLife> life, const Caps& caps,
                   const DisplayMode& desktop, PresentParameters params)
    : window_(window), life_(std::move(life)), caps_(caps), desktop_(desktop), params_(params) {
    // Direct3D's conventions: depth 0..1 and the first memory row at the top.
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    glCreateVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glCreateBuffers(1, &upBuffer_);
    glCreateSamplers(kMaxTextureStages, samplers_);
    for (uint32_t i = 0; i < kMaxTextureStages; ++i) glBindSampler(i, samplers_[i]);
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    resetStates();
    if (!makeBackBuffer()) return;
}

GlDevice::~GlDevice() {
    if (cursor_) SDL_FreeCursor(cursor_);
    if (!life_->alive) return;
    for (auto& [key, program] : programs_) glDeleteProgram(program.name);
    releaseBackBuffer();
    if (!sampleQueries_.empty())
        glDeleteQueries(static_cast<GLsizei>(sampleQueries_.size()), sampleQueries_.data());
    if (!shadedQueries_.empty())
        glDeleteQueries(static_cast<GLsizei>(shadedQueries_.size()), shadedQueries_.data());
    glDeleteSamplers(kMaxTextureStages, samplers_);
    glDeleteBuffers(1, &upBuffer_);
    glDeleteVertexArrays(1, &vao_);
}

void GlDevice::resetStates() {
    SetDefaultStates(rs_, tss_);
    for (auto& t : textures_) t.reset();
    for (auto& s : streams_) s.reset();
    indices_.reset();
    baseVertex_ = 0;
    world_ = view_ = proj_ = Matrix{};
    for (Matrix& m : texMatrix_) m = Matrix{};
    std::memset(lightOn_, 0, sizeof(lightOn_));
    touchAll();
}

void GlDevice::releaseBackBuffer() {
    if (targetFbo_) glDeleteFramebuffers(1, &targetFbo_);
    targetFbo_ = 0;
    if (bbFbo_) glDeleteFramebuffers(1, &bbFbo_);
    if (bbColor_) glDeleteTextures(1, &bbColor_);
    if (frontFbo_) glDeleteFramebuffers(1, &frontFbo_);
    if (frontColor_) glDeleteTextures(1, &frontColor_);
    if (copyFromFbo_) glDeleteFramebuffers(1, &copyFromFbo_);
    if (copyToFbo_) glDeleteFramebuffers(1, &copyToFbo_);
    bbFbo_ = bbColor_ = frontFbo_ = frontColor_ = copyFromFbo_ = copyToFbo_ = 0;
    autoDepth_.reset();  // deletes its renderbuffer
    bbDepth_ = 0;
    boundFramebuffer_ = ~0u;
    viewportApplied_ = false;
}

bool GlDevice::makeBackBuffer() {
    releaseBackBuffer();
    const uint32_t w = std::max(1u, params_.backBufferWidth);
    const uint32_t h = std::max(1u, params_.backBufferHeight);
    params_.backBufferWidth = w;
    params_.backBufferHeight = h;
    while (glGetError() != GL_NO_ERROR) {
    }
    glCreateTextures(GL_TEXTURE_2D, 1, &bbColor_);
    glTextureStorage2D(bbColor_, 1, GL_RGBA8, static_cast<GLsizei>(w), static_cast<GLsizei>(h));
    glCreateFramebuffers(1, &bbFbo_);
    glNamedFramebufferTexture(bbFbo_, GL_COLOR_ATTACHMENT0, bbColor_, 0);
    SurfaceDesc color;
    color.format = kFmtA8R8G8B8;
    color.usage = kUsageRenderTarget;
    color.width = w;
    color.height = h;
    color.size = w * h * 4;
    backSurface_ = std::make_shared<GlSurface>(color, false);
    if (params_.enableAutoDepthStencil) {
        const GlFormat depth = GlFormatOf(params_.autoDepthStencilFormat, false);
        const GLenum internal = depth.depth ? depth.internalFormat : GL_DEPTH24_STENCIL8;
        glCreateRenderbuffers(1, &bbDepth_);
        glNamedRenderbufferStorage(bbDepth_, internal, static_cast<GLsizei>(w), static_cast<GLsizei>(h));
        glNamedFramebufferRenderbuffer(
            bbFbo_, depth.stencil || !depth.depth ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
            GL_RENDERBUFFER, bbDepth_);
        SurfaceDesc d;
        d.format = params_.autoDepthStencilFormat;
        d.usage = kUsageDepthStencil;
        d.width = w;
        d.height = h;
        autoDepth_ = std::make_shared<GlSurface>(d, life_, bbDepth_);
    }
    if (glCheckNamedFramebufferStatus(bbFbo_, GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE ||
        glGetError() != GL_NO_ERROR) {
        releaseBackBuffer();
        return false;
    }
    // Nothing of this size was shown yet.
    shown_ = kShownNothing;
    selectBackBuffer();
    return true;
}

void GlDevice::copyShownPicture() {
    if (!keepFrontCopy_) {
        shown_ = kShownInWindowOnly;
        return;
    }
    const GLsizei w = static_cast<GLsizei>(params_.backBufferWidth),
                  h = static_cast<GLsizei>(params_.backBufferHeight);
    if (!frontFbo_) {
        glCreateTextures(GL_TEXTURE_2D, 1, &frontColor_);
        glTextureStorage2D(frontColor_, 1, GL_RGBA8, w, h);
        glCreateFramebuffers(1, &frontFbo_);
        glNamedFramebufferTexture(frontFbo_, GL_COLOR_ATTACHMENT0, frontColor_, 0);
    }
    glBlitNamedFramebuffer(bbFbo_, frontFbo_, 0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    shown_ = kShownInFrontCopy;
}

void GlDevice::selectBackBuffer() {
    if (targetFbo_) glDeleteFramebuffers(1, &targetFbo_);
    targetFbo_ = 0;
    boundFramebuffer_ = ~0u;
    viewportApplied_ = false;
    targetColor_ = backSurface_;
    targetDepth_ = autoDepth_;
    viewport_ = {0, 0, params_.backBufferWidth, params_.backBufferHeight, 0.0f, 1.0f};
    bindTarget();
    // Every interval but immediate waits for the retrace where the driver can (the default one
    // included, as a windowed game expects): frames that show nothing new then cost little. A
    // driver that refuses leaves the frame-rate limit's sleep to pace them.
    SDL_GL_SetSwapInterval(params_.presentationInterval == kPresentIntervalImmediate ? 0 : 1);
}

int32_t GlDevice::reset(PresentParameters& params) {
    const PresentParameters before = params_;
    params_ = params;
    params_.backBufferWidth = std::max(1u, params_.backBufferWidth);
    params_.backBufferHeight = std::max(1u, params_.backBufferHeight);
    resetStates();
    // A reset that keeps the size and formats (the start-up's first mode change) keeps the
    // buffers: making them again would have the driver allocate and clear them all once more.
    const bool sameBuffers = bbFbo_ && before.backBufferWidth == params_.backBufferWidth &&
                             before.backBufferHeight == params_.backBufferHeight &&
                             before.backBufferFormat == params_.backBufferFormat &&
                             before.enableAutoDepthStencil == params_.enableAutoDepthStencil &&
                             before.autoDepthStencilFormat == params_.autoDepthStencilFormat;
    if (sameBuffers) {
        selectBackBuffer();
    } else if (!makeBackBuffer()) {
        return kErrOutOfVideoMemory;
    }
    params = params_;
    return kOk;
}

int32_t GlDevice::displayMode(DisplayMode* out) {
    if (!out) return kErrInvalidCall;
    *out = params_.windowed ? desktop_
                            : DisplayMode{params_.backBufferWidth, params_.backBufferHeight,
                                          params_.fullScreenRefreshRate, kFmtX8R8G8B8};
    return kOk;
}

int32_t GlDevice::present() {
    const GLint w = static_cast<GLint>(params_.backBufferWidth),
                h = static_cast<GLint>(params_.backBufferHeight);
    int ww = w, wh = h;
    SDL_GL_GetDrawableSize(window_, &ww, &wh);
    if (ww != drawableWidth_ || wh != drawableHeight_) {
        // A driver may take the window's new size only when the context is made current after a
        // buffer swap (Mesa's software rasteriser under X does); until then the window's
        // framebuffer keeps its old size and the picture shows cut. So after each change of size
        // one black frame is swapped and the context made current again before this frame.
        drawableWidth_ = ww;
        drawableHeight_ = wh;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        boundFramebuffer_ = 0;
        renderStatesDirty_ = true;
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window_);
        if (SDL_GLContext context = SDL_GL_GetCurrentContext()) {
            SDL_GL_MakeCurrent(window_, nullptr);
            SDL_GL_MakeCurrent(window_, context);
        }
        bindTarget();
    }
    // The window shows the picture with its first row at the top.
    glBlitNamedFramebuffer(bbFbo_, 0, 0, 0, w, h, 0, wh, ww, 0, GL_COLOR_BUFFER_BIT,
                           (ww == w && wh == h) ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(window_);
    shown_ = kShownInBackBuffer;
    // Uploads are part of what the frame shows; the size too, as a new size draws anew.
    signature_.mixValues(life_->uploads.value());
    signature_.mixValues(ww, wh);
    gLastPresentedSignature = signature_.value();
    signature_.restart();
    life_->uploads.restart();
    return kOk;
}

int32_t GlDevice::beginScene() {
    if (inScene_) return kErrInvalidCall;
    inScene_ = true;
    return kOk;
}

int32_t GlDevice::endScene() {
    if (!inScene_) return kErrInvalidCall;
    inScene_ = false;
    return kOk;
}

bool GlDevice::isColorTarget(const Surface& surface) const {
    return (surface.desc().usage & kUsageRenderTarget) != 0;
}

void GlDevice::makeTargetFramebuffer() {
    if (targetFbo_) glDeleteFramebuffers(1, &targetFbo_);
    targetFbo_ = 0;
    // A deleted framebuffer's name may come back for the new one.
    boundFramebuffer_ = ~0u;
    renderStatesDirty_ = true;
    auto* color = static_cast<GlSurface*>(targetColor_.get());
    auto* depth = static_cast<GlSurface*>(targetDepth_.get());
    if (color == backSurface_.get() && depth == autoDepth_.get()) return;
    glCreateFramebuffers(1, &targetFbo_);
    attachSurfaces(targetFbo_, color, depth);
}

void GlDevice::attachSurfaces(GLuint framebuffer, GlSurface* color, GlSurface* depth) {
    if (color == backSurface_.get()) {
        glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, bbColor_, 0);
    } else if (color && color->kind() == GlSurface::kTextureLevel) {
        GlTexture* t = color->texture();
        if (t->type() == kRtypeCubeTexture)
            glNamedFramebufferTextureLayer(framebuffer, GL_COLOR_ATTACHMENT0, t->name(),
                                           static_cast<GLint>(color->level()),
                                           static_cast<GLint>(color->face()));
        else
            glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, t->name(),
                                      static_cast<GLint>(color->level()));
    }
    if (depth) {
        const GlFormat f = GlFormatOf(depth->desc().format, false);
        const GLenum attachment = f.stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
        if (depth->kind() == GlSurface::kRenderbuffer) {
            glNamedFramebufferRenderbuffer(framebuffer, attachment, GL_RENDERBUFFER, depth->renderbuffer());
        } else if (depth->kind() == GlSurface::kTextureLevel) {
            glNamedFramebufferTexture(framebuffer, attachment, depth->texture()->name(),
                                      static_cast<GLint>(depth->level()));
        }
    }
}

GLuint GlDevice::framebufferOf(GlSurface& color, GlSurface& depth, GLuint& spare) {
    if (&color == backSurface_.get() && &depth == autoDepth_.get()) return bbFbo_;
    if (!spare) glCreateFramebuffers(1, &spare);
    attachSurfaces(spare, &color, &depth);
    return spare;
}

void GlDevice::bindTarget() {
    const GLuint framebuffer = targetFbo_ ? targetFbo_ : bbFbo_;
    if (framebuffer != boundFramebuffer_) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        boundFramebuffer_ = framebuffer;
    }
    applyViewport();
}

void GlDevice::applyViewport() {
    if (viewportApplied_ && std::memcmp(&appliedViewport_, &viewport_, sizeof(Viewport)) == 0) return;
    glViewport(static_cast<GLint>(viewport_.x), static_cast<GLint>(viewport_.y),
               static_cast<GLsizei>(viewport_.width), static_cast<GLsizei>(viewport_.height));
    glDepthRange(viewport_.minZ, viewport_.maxZ);
    appliedViewport_ = viewport_;
    viewportApplied_ = true;
}

int32_t GlDevice::clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) {
    if ((flags & kClearTarget) && targetIsBackBuffer()) keepShownPicture();
    bindTarget();
    GLbitfield mask = 0;
    if (flags & kClearTarget) {
        const ColorValue c = ArgbToColor(argb);
        glClearColor(c.r, c.g, c.b, c.a);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & kClearZBuffer) && targetDepth_) {
        glClearDepth(z);
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if ((flags & kClearStencil) && targetDepth_) {
        glClearStencil(static_cast<GLint>(stencil));
        glStencilMask(0xFF);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // A clear covers the viewport and ignores the render states.
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(viewport_.x), static_cast<GLint>(viewport_.y),
              static_cast<GLsizei>(viewport_.width), static_cast<GLsizei>(viewport_.height));
    if (mask) glClear(mask);
    glDisable(GL_SCISSOR_TEST);
    // The masks the clear opened are the render states' again at the next draw.
    renderStatesDirty_ = true;
    signature_.mixValues(flags, argb, z, stencil);
    return kOk;
}

int32_t GlDevice::setRenderState(RenderState state, uint32_t value) {
    if (state >= kRenderStateCount) return kErrInvalidCall;
    rs_[state] = value;
    renderStatesDirty_ = true;
    touch(kUgRenderStates);
    signature_.mixValues(state, value);
    return kOk;
}

int32_t GlDevice::setTextureStageState(uint32_t stage, StageState state, uint32_t value) {
    if (stage >= kMaxTextureStages || state >= kStageStateCount) return kErrInvalidCall;
    tss_[stage][state] = value;
    texturesDirty_ = true;
    touch(kUgBump);
    signature_.mixValues(stage, static_cast<uint32_t>(state), value);
    return kOk;
}

int32_t GlDevice::setTexture(uint32_t stage, std::shared_ptr<Texture> texture) {
    if (stage >= kMaxTextureStages) return kErrInvalidCall;
    textures_[stage] = std::move(texture);
    texturesDirty_ = true;
    signature_.mixValues(stage, textures_[stage].get());
    return kOk;
}

int32_t GlDevice::setTransform(TransformState state, const Matrix& matrix) {
    if (state == kTsView) {
        view_ = matrix;
        // The lights are handed to the programs in eye space.
        touch(kUgWorldView);
        touch(kUgLights);
    } else if (state == kTsProjection) {
        proj_ = matrix;
        touch(kUgProjection);
    } else if (state >= kTsTexture0 && state <= kTsTexture7) {
        texMatrix_[state - kTsTexture0] = matrix;
        touch(kUgTextureMatrices);
    } else if (state == kTsWorld) {
        world_ = matrix;
        touch(kUgWorldView);
    } else if (state < kTsWorld || state > kTsWorld + 255) {
        return kErrInvalidCall;
    }
    signature_.mixValues(state);
    signature_.mixValue(matrix);
    return kOk;
}

int32_t GlDevice::setViewport(const Viewport& viewport) {
    viewport_ = viewport;
    touch(kUgViewport);
    signature_.mixValue(viewport);
    return kOk;
}

int32_t GlDevice::viewport(Viewport* out) {
    if (!out) return kErrInvalidCall;
    *out = viewport_;
    return kOk;
}

int32_t GlDevice::setMaterial(const Material& material) {
    material_ = material;
    touch(kUgMaterial);
    signature_.mixValue(material);
    return kOk;
}

int32_t GlDevice::setLight(uint32_t index, const Light& light) {
    if (index >= 8) return kErrInvalidCall;
    lights_[index] = light;
    touch(kUgLights);
    signature_.mixValues(index);
    signature_.mixValue(light);
    return kOk;
}

int32_t GlDevice::lightEnable(uint32_t index, bool enable) {
    if (index >= 8) return kErrInvalidCall;
    lightOn_[index] = enable;
    signature_.mixValues(index, enable);
    return kOk;
}

int32_t GlDevice::setStreamSource(uint32_t stream, std::shared_ptr<VertexBuffer> buffer, uint32_t stride) {
    if (stream >= 16) return kErrInvalidCall;
    streams_[stream] = std::move(buffer);
    strides_[stream] = stride;
    signature_.mixValues(stream, streams_[stream].get(), stride);
    return kOk;
}

int32_t GlDevice::setIndices(std::shared_ptr<IndexBuffer> buffer, uint32_t baseVertexIndex) {
    indices_ = std::move(buffer);
    baseVertex_ = baseVertexIndex;
    signature_.mixValues(indices_.get(), baseVertexIndex);
    return kOk;
}

int32_t GlDevice::createVertexShader(const std::vector<VertexElement>& declaration,
                                     const ShaderProgram& program, uint32_t* handle) {
    if (!handle || program.kind != ShaderProgram::kVertex) return kErrInvalidCall;
    for (const VertexElement& e : declaration) {
        if (e.stream >= 16 || e.reg >= 16 || e.type > kDeclShort4) return kErrInvalidCall;
    }
    // Compiled once on its own so that a bad program is refused here, not at its first draw.
    GlProgramKey key;
    key.vertexProgram = 1;
    std::string log;
    if (!probeShader(GL_VERTEX_SHADER, GenerateVertexShader(key, &program), &log)) {
        lastProgramError_ = log;
        return kErrInvalidCall;
    }
    const uint32_t h = (nextVertexShader_++ << 1) | 1;
    vertexShaders_[h] = {declaration, program};
    *handle = h;
    return kOk;
}

int32_t GlDevice::deleteVertexShader(uint32_t handle) {
    return vertexShaders_.erase(handle) ? kOk : kErrInvalidCall;
}

int32_t GlDevice::setVertexShader(uint32_t handleOrFvf) {
    if ((handleOrFvf & 1) && !vertexShaders_.count(handleOrFvf)) return kErrInvalidCall;
    vertexShader_ = handleOrFvf;
    signature_.mixValues(handleOrFvf);
    return kOk;
}

int32_t GlDevice::setVertexShaderConstant(uint32_t reg, const float* data, uint32_t count) {
    if (!data || reg >= 96 || count > 96 - reg) return kErrInvalidCall;
    std::memcpy(vsConst_[reg], data, sizeof(float) * 4 * count);
    touch(kUgVertexConstants);
    signature_.mixValues(reg);
    signature_.mix(data, sizeof(float) * 4 * count);
    return kOk;
}

int32_t GlDevice::createPixelShader(const ShaderProgram& program, uint32_t* handle) {
    if (!handle || program.kind != ShaderProgram::kPixel) return kErrInvalidCall;
    GlProgramKey key;
    key.pixelProgram = 1;
    std::string log;
    if (!probeShader(GL_FRAGMENT_SHADER, GenerateFragmentShader(key, &program), &log)) return kErrInvalidCall;
    const uint32_t h = nextPixelShader_++;
    pixelShaders_[h] = program;
    *handle = h;
    return kOk;
}

int32_t GlDevice::deletePixelShader(uint32_t handle) {
    return pixelShaders_.erase(handle) ? kOk : kErrInvalidCall;
}

int32_t GlDevice::setPixelShader(uint32_t handle) {
    if (handle != 0 && !pixelShaders_.count(handle)) return kErrInvalidCall;
    pixelShader_ = handle;
    signature_.mixValues(handle);
    return kOk;
}

int32_t GlDevice::setPixelShaderConstant(uint32_t reg, const float* data, uint32_t count) {
    if (!data || reg >= 8 || count > 8 - reg) return kErrInvalidCall;
    std::memcpy(psConst_[reg], data, sizeof(float) * 4 * count);
    touch(kUgPixelConstants);
    signature_.mixValues(reg);
    signature_.mix(data, sizeof(float) * 4 * count);
    return kOk;
}

int32_t GlDevice::assembleShader(const char* text, size_t size, ShaderProgram* out, std::string* errors) {
    ShaderProgram program;
    if (!ParseShaderText(text, size, &program, errors)) return kErrInvalidCall;
    GlProgramKey key;
    std::string log;
    bool compiled = false;
    if (program.kind == ShaderProgram::kPixel) {
        key.pixelProgram = 1;
        compiled = probeShader(GL_FRAGMENT_SHADER, GenerateFragmentShader(key, &program), &log);
    } else {
        key.vertexProgram = 1;
        compiled = probeShader(GL_VERTEX_SHADER, GenerateVertexShader(key, &program), &log);
    }
    if (!compiled) {
        if (errors) *errors = log;
        return kErrInvalidCall;
    }
    if (out) *out = std::move(program);
    return kOk;
}

bool GlDevice::probeShader(GLenum type, const std::string& source, std::string* log) {
    // Kept with its stage: the same text might compile as one stage and not as the other.
    std::string probed = (type == GL_VERTEX_SHADER ? "v" : "f") + source;
    if (probedSources_.count(probed)) return true;
    const GLuint probe = CompileShader(type, source, log);
    if (!probe) return false;
    glDeleteShader(probe);
    probedSources_.insert(std::move(probed));
    return true;
}

GlProgramKey GlDevice::buildKey(bool* ok, PrimitiveType type) {
    *ok = true;
    GlProgramKey key;
    const bool triangles = type == kPtTriangleList || type == kPtTriangleStrip || type == kPtTriangleFan;
    const bool program = (vertexShader_ & 1) != 0;
    key.vertexProgram = program ? vertexShader_ : 0;
    key.fvf = program ? 0 : vertexShader_;
    key.pixelProgram = pixelShader_;
    const bool rhw = !program && (key.fvf & kFvfPositionMask) == kFvfXyzRhw;
    // Only screen-space triangles read their inputs a 64th of a pixel back (see the key): a
    // software rasterizer pays for that reading per input and pixel, a scene's perspective
    // cannot show it, and the texels of the interface's quads must map one to one.
    key.polygons =
        rhw && triangles && rs_[kRsFillMode] != kFillWireframe && rs_[kRsFillMode] != kFillPoint ? 1 : 0;
    if (!program) {
        key.lighting = rs_[kRsLighting] && !rhw ? 1 : 0;
        key.localViewer = rs_[kRsLocalViewer] ? 1 : 0;
        key.normalizeNormals = rs_[kRsNormalizeNormals] ? 1 : 0;
        key.colorVertex = rs_[kRsColorVertex] ? 1 : 0;
        key.diffuseSource = static_cast<uint8_t>(rs_[kRsDiffuseMaterialSource] & 3);
        key.specularSource = static_cast<uint8_t>(rs_[kRsSpecularMaterialSource] & 3);
        key.ambientSource = static_cast<uint8_t>(rs_[kRsAmbientMaterialSource] & 3);
        key.emissiveSource = static_cast<uint8_t>(rs_[kRsEmissiveMaterialSource] & 3);
        if (key.lighting) {
            for (int i = 0; i < 8; ++i)
                key.lightTypes[i] = lightOn_[i] ? static_cast<uint8_t>(lights_[i].type) : 0;
        }
    }
    key.specular = rs_[kRsSpecularEnable] ? 1 : 0;
    if (rs_[kRsFogEnable]) {
        if (rs_[kRsFogTableMode] != kFogNone) {
            key.fogSource = 2;
            key.fogFunction = static_cast<uint8_t>(rs_[kRsFogTableMode]);
        } else if (rs_[kRsFogVertexMode] != kFogNone && !program && !rhw) {
            key.fogSource = 1;
            key.fogFunction = static_cast<uint8_t>(rs_[kRsFogVertexMode]);
            key.rangeFog = rs_[kRsRangeFogEnable] ? 1 : 0;
        } else {
            key.fogSource = 3;
        }
    }
    key.flatShading = rs_[kRsShadeMode] == kShadeFlat ? 1 : 0;
    if (rs_[kRsAlphaTestEnable] && rs_[kRsAlphaFunc] != kCmpAlways)
        key.alphaFunc = static_cast<uint8_t>(rs_[kRsAlphaFunc]);

    uint8_t active = 0;
    for (uint32_t s = 0; s < kMaxTextureStages; ++s) {
        if (!pixelShader_ && tss_[s][kTssColorOp] == kTopDisable) break;
        GlStageKey& st = key.stages[s];
        const uint32_t tci = tss_[s][kTssTexCoordIndex];
        st.coordSet = static_cast<uint8_t>(std::min<uint32_t>(tci & 0xFFFF, 7));
        st.coordGen = static_cast<uint8_t>((tci >> 16) & 3);
        const uint32_t flags = tss_[s][kTssTextureTransformFlags];
        st.transformCount = static_cast<uint8_t>(flags & 0xFF);
        st.projected = (flags & kTtffProjected) ? 1 : 0;
        if (!pixelShader_) {
            st.colorOp = static_cast<uint8_t>(tss_[s][kTssColorOp]);
            st.colorArg[0] = static_cast<uint8_t>(tss_[s][kTssColorArg0]);
            st.colorArg[1] = static_cast<uint8_t>(tss_[s][kTssColorArg1]);
            st.colorArg[2] = static_cast<uint8_t>(tss_[s][kTssColorArg2]);
            st.alphaOp = static_cast<uint8_t>(tss_[s][kTssAlphaOp]);
            st.alphaArg[0] = static_cast<uint8_t>(tss_[s][kTssAlphaArg0]);
            st.alphaArg[1] = static_cast<uint8_t>(tss_[s][kTssAlphaArg1]);
            st.alphaArg[2] = static_cast<uint8_t>(tss_[s][kTssAlphaArg2]);
            st.resultTemp = tss_[s][kTssResultArg] == kTaTemp ? 1 : 0;
            if (textures_[s]) st.texture = textures_[s]->type() == kRtypeCubeTexture ? 2 : 1;
        }
        ++active;
    }
    key.activeStages = active;
    return key;
}

GlProgram* GlDevice::programFor(const GlProgramKey& key) {
    const std::string bytes = key.bytes();
    auto it = programs_.find(bytes);
    if (it != programs_.end()) return it->second.name ? &it->second : nullptr;
    const ShaderProgram* vsProgram = nullptr;
    if (key.vertexProgram) {
        auto vs = vertexShaders_.find(key.vertexProgram);
        if (vs != vertexShaders_.end()) vsProgram = &vs->second.program;
    }
    const ShaderProgram* psProgram = nullptr;
    if (key.pixelProgram) {
        auto ps = pixelShaders_.find(key.pixelProgram);
        if (ps != pixelShaders_.end()) psProgram = &ps->second;
    }
    GlProgram p;
    std::string log;
    GLuint vs = CompileShader(GL_VERTEX_SHADER, GenerateVertexShader(key, vsProgram), &log);
    GLuint fs = vs ? CompileShader(GL_FRAGMENT_SHADER, GenerateFragmentShader(key, psProgram), &log) : 0;
    if (vs && fs) {
        p.name = glCreateProgram();
        glAttachShader(p.name, vs);
        glAttachShader(p.name, fs);
        glLinkProgram(p.name);
        GLint linked = 0;
        glGetProgramiv(p.name, GL_LINK_STATUS, &linked);
        if (!linked) {
            GLint length = 0;
            glGetProgramiv(p.name, GL_INFO_LOG_LENGTH, &length);
            std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
            glGetProgramInfoLog(p.name, length, nullptr, text.data());
            log = text.c_str();
            glDeleteProgram(p.name);
            p.name = 0;
        }
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!p.name) {
        // Remembered as refused, so that the same states do not compile again every draw.
        lastProgramError_ = log;
        programs_[bytes] = p;
        return nullptr;
    }
    auto loc = [&](const char* name) { return glGetUniformLocation(p.name, name); };
    p.worldView = loc("uWorldView");
    p.normalMatrix = loc("uNormalMatrix");
    p.proj = loc("uProj");
    p.texMatrix = loc("uTexMatrix");
    p.viewport = loc("uViewport");
    p.depthRange = loc("uDepthRange");
    p.pixelOffset = loc("uPixelOffset");
    p.matDiffuse = loc("uMatDiffuse");
    p.matAmbient = loc("uMatAmbient");
    p.matSpecular = loc("uMatSpecular");
    p.matEmissive = loc("uMatEmissive");
    p.matPower = loc("uMatPower");
    p.ambient = loc("uAmbient");
    p.lightDiffuse = loc("uLightDiffuse");
    p.lightSpecular = loc("uLightSpecular");
    p.lightAmbient = loc("uLightAmbient");
    p.lightPos = loc("uLightPos");
    p.lightDir = loc("uLightDir");
    p.lightAtt = loc("uLightAtt");
    p.lightSpot = loc("uLightSpot");
    p.fog = loc("uFog");
    p.fogColor = loc("uFogColor");
    p.tfactor = loc("uTFactor");
    p.alphaRef = loc("uAlphaRef");
    p.bump = loc("uBump");
    p.vsConst = loc("qVsConst");
    p.psConst = loc("qPsConst");
    auto [entry, inserted] = programs_.emplace(bytes, p);
    return &entry->second;
}

void GlDevice::uploadUniforms(GlProgram& p) {
    if (p.name != boundProgram_) {
        glUseProgram(p.name);
        boundProgram_ = p.name;
    }
    const uint64_t since = p.uploadedAt;
    p.uploadedAt = stamp_;
    auto changed = [&](UniformGroup group) { return groupStamp_[group] > since; };
    auto color = [](GLint location, const ColorValue& c) {
        if (location >= 0) glUniform4f(location, c.r, c.g, c.b, c.a);
    };
    if (changed(kUgWorldView) && (p.worldView >= 0 || p.normalMatrix >= 0)) {
        const Matrix worldView = MatrixMultiply(world_, view_);
        if (p.worldView >= 0) glUniformMatrix4fv(p.worldView, 1, GL_FALSE, worldView.data());
        if (p.normalMatrix >= 0) {
            Matrix inverse;
            MatrixInverse(worldView, &inverse);
            const Matrix normal = MatrixTranspose(inverse);
            glUniformMatrix4fv(p.normalMatrix, 1, GL_FALSE, normal.data());
        }
    }
    if (changed(kUgProjection) && p.proj >= 0) glUniformMatrix4fv(p.proj, 1, GL_FALSE, proj_.data());
    if (changed(kUgTextureMatrices) && p.texMatrix >= 0)
        glUniformMatrix4fv(p.texMatrix, 8, GL_FALSE, texMatrix_[0].data());
    if (changed(kUgViewport)) uploadViewportUniforms(p);
    if (changed(kUgMaterial)) {
        color(p.matDiffuse, material_.diffuse);
        color(p.matAmbient, material_.ambient);
        color(p.matSpecular, material_.specular);
        color(p.matEmissive, material_.emissive);
        if (p.matPower >= 0) glUniform1f(p.matPower, material_.power);
    }
    if (changed(kUgLights) && p.lightDiffuse >= 0) uploadLights(p);
    if (changed(kUgRenderStates)) {
        color(p.ambient, ArgbToColor(rs_[kRsAmbient]));
        if (p.fog >= 0)
            glUniform4f(p.fog, BitsFloat(rs_[kRsFogStart]), BitsFloat(rs_[kRsFogEnd]),
                        BitsFloat(rs_[kRsFogDensity]), 0.0f);
        color(p.fogColor, ArgbToColor(rs_[kRsFogColor]));
        color(p.tfactor, ArgbToColor(rs_[kRsTextureFactor]));
        if (p.alphaRef >= 0) glUniform1i(p.alphaRef, static_cast<GLint>(rs_[kRsAlphaRef] & 0xFF));
    }
    if (changed(kUgBump) && p.bump >= 0) {
        float bump[32];
        for (uint32_t s = 0; s < 8; ++s) {
            bump[s * 4] = BitsFloat(tss_[s][kTssBumpEnvMat00]);
            bump[s * 4 + 1] = BitsFloat(tss_[s][kTssBumpEnvMat01]);
            bump[s * 4 + 2] = BitsFloat(tss_[s][kTssBumpEnvMat10]);
            bump[s * 4 + 3] = BitsFloat(tss_[s][kTssBumpEnvMat11]);
        }
        glUniform4fv(p.bump, 8, bump);
    }
    if (changed(kUgVertexConstants) && p.vsConst >= 0) glUniform4fv(p.vsConst, 96, vsConst_[0]);
    if (changed(kUgPixelConstants) && p.psConst >= 0) glUniform4fv(p.psConst, 8, psConst_[0]);
}

void GlDevice::uploadViewportUniforms(const GlProgram& p) {
    if (p.viewport >= 0)
        glUniform4f(p.viewport, static_cast<float>(viewport_.x), static_cast<float>(viewport_.y),
                    static_cast<float>(std::max(1u, viewport_.width)),
                    static_cast<float>(std::max(1u, viewport_.height)));
    if (p.depthRange >= 0) glUniform2f(p.depthRange, viewport_.minZ, viewport_.maxZ);
    // Direct3D's pixel centres are on whole coordinates, GL's half a pixel further; a 64th less
    // than half keeps Direct3D's choice of pixels on edges that fall on whole coordinates (the
    // pixel part reads its values back at the unmoved place).
    if (p.pixelOffset >= 0) {
        const float half = 2.0f * (0.5f - 1.0f / 64.0f);
        glUniform2f(p.pixelOffset, half / static_cast<float>(std::max(1u, viewport_.width)),
                    -half / static_cast<float>(std::max(1u, viewport_.height)));
    }
}

void GlDevice::uploadLights(const GlProgram& p) {
    float diffuse[32], specular[32], ambient[32], pos[32], dir[32], att[32], spot[32];
    for (int i = 0; i < 8; ++i) {
        const Light& l = lights_[i];
        const Vec3 pe = Vec3TransformCoord(l.position, view_);
        const Vec3 de = Vec3TransformNormal(l.direction, view_);
        const float values[7][4] = {
            {l.diffuse.r, l.diffuse.g, l.diffuse.b, l.diffuse.a},
            {l.specular.r, l.specular.g, l.specular.b, l.specular.a},
            {l.ambient.r, l.ambient.g, l.ambient.b, l.ambient.a},
            {pe.x, pe.y, pe.z, 1.0f},
            {de.x, de.y, de.z, 0.0f},
            {l.attenuation0, l.attenuation1, l.attenuation2, l.range > 0 ? l.range : 1e30f},
            {std::cos(l.theta * 0.5f), std::cos(l.phi * 0.5f), l.falloff, 0.0f},
        };
        float* targets[7] = {diffuse, specular, ambient, pos, dir, att, spot};
        for (int v = 0; v < 7; ++v) std::memcpy(targets[v] + i * 4, values[v], sizeof(values[v]));
    }
    glUniform4fv(p.lightDiffuse, 8, diffuse);
    if (p.lightSpecular >= 0) glUniform4fv(p.lightSpecular, 8, specular);
    if (p.lightAmbient >= 0) glUniform4fv(p.lightAmbient, 8, ambient);
    if (p.lightPos >= 0) glUniform4fv(p.lightPos, 8, pos);
    if (p.lightDir >= 0) glUniform4fv(p.lightDir, 8, dir);
    if (p.lightAtt >= 0) glUniform4fv(p.lightAtt, 8, att);
    if (p.lightSpot >= 0) glUniform4fv(p.lightSpot, 8, spot);
}

void GlDevice::applyRenderStates() {
    const bool depth = targetDepth_ != nullptr;
    if (depth && rs_[kRsZEnable] != kZbFalse) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GlCompare(rs_[kRsZFunc]));
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(depth && rs_[kRsZWriteEnable] ? GL_TRUE : GL_FALSE);
    if (rs_[kRsAlphaBlendEnable]) {
        glEnable(GL_BLEND);
        GLenum src = GlBlend(rs_[kRsSrcBlend]), dst = GlBlend(rs_[kRsDestBlend]);
        if (rs_[kRsSrcBlend] == kBlendBothSrcAlpha) src = GL_SRC_ALPHA, dst = GL_ONE_MINUS_SRC_ALPHA;
        if (rs_[kRsSrcBlend] == kBlendBothInvSrcAlpha) src = GL_ONE_MINUS_SRC_ALPHA, dst = GL_SRC_ALPHA;
        glBlendFunc(src, dst);
        switch (rs_[kRsBlendOp]) {
            case kBlendOpSubtract:
                glBlendEquation(GL_FUNC_SUBTRACT);
                break;
            case kBlendOpRevSubtract:
                glBlendEquation(GL_FUNC_REVERSE_SUBTRACT);
                break;
            case kBlendOpMin:
                glBlendEquation(GL_MIN);
                break;
            case kBlendOpMax:
                glBlendEquation(GL_MAX);
                break;
            default:
                glBlendEquation(GL_FUNC_ADD);
                break;
        }
    } else {
        glDisable(GL_BLEND);
    }
    // Direct3D culls triangles that turn counter-clockwise on screen by default; with the
    // upper-left origin GL counts those as its front faces.
    switch (rs_[kRsCullMode]) {
        case kCullCw:
            glEnable(GL_CULL_FACE);
            glFrontFace(GL_CCW);
            glCullFace(GL_BACK);
            break;
        case kCullCcw:
            glEnable(GL_CULL_FACE);
            glFrontFace(GL_CCW);
            glCullFace(GL_FRONT);
            break;
        default:
            glDisable(GL_CULL_FACE);
            break;
    }
    glPolygonMode(GL_FRONT_AND_BACK, rs_[kRsFillMode] == kFillWireframe ? GL_LINE
                                     : rs_[kRsFillMode] == kFillPoint   ? GL_POINT
                                                                        : GL_FILL);
    if (depth && rs_[kRsStencilEnable]) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GlCompare(rs_[kRsStencilFunc]), static_cast<GLint>(rs_[kRsStencilRef] & 0xFF),
                      rs_[kRsStencilMask]);
        glStencilOp(GlStencilOp(rs_[kRsStencilFail]), GlStencilOp(rs_[kRsStencilZFail]),
                    GlStencilOp(rs_[kRsStencilPass]));
        glStencilMask(rs_[kRsStencilWriteMask]);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
    const uint32_t mask = rs_[kRsColorWriteEnable];
    glColorMask((mask & kColorWriteRed) != 0, (mask & kColorWriteGreen) != 0, (mask & kColorWriteBlue) != 0,
                (mask & kColorWriteAlpha) != 0);
    const int32_t bias = static_cast<int32_t>(rs_[kRsZBias]);
    if (bias != 0) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(0.0f, -static_cast<float>(bias));
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    glPointSize(std::max(1.0f, BitsFloat(rs_[kRsPointSize])));
    if (rs_[kRsDitherEnable])
        glEnable(GL_DITHER);
    else
        glDisable(GL_DITHER);
}

void GlDevice::applyTextures(const GlProgramKey& key) {
    const uint32_t count = key.pixelProgram ? 4u : key.activeStages;
    for (uint32_t s = 0; s < kMaxTextureStages; ++s) {
        auto* texture = s < count ? static_cast<GlTexture*>(textures_[s].get()) : nullptr;
        if (!texture || !texture->valid()) {
            glBindTextureUnit(s, 0);
            continue;
        }
        glBindTextureUnit(s, texture->name());
        const GLuint sampler = samplers_[s];
        const uint32_t* t = tss_[s];
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GlAddress(t[kTssAddressU]));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GlAddress(t[kTssAddressV]));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, GlAddress(t[kTssAddressW]));
        const ColorValue border = ArgbToColor(t[kTssBorderColor]);
        const GLfloat borderColor[4] = {border.r, border.g, border.b, border.a};
        glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, borderColor);
        const bool magLinear = t[kTssMagFilter] >= kTexfLinear;
        const bool minLinear = t[kTssMinFilter] >= kTexfLinear;
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
        GLint minFilter = minLinear ? GL_LINEAR : GL_NEAREST;
        if (texture->levelCount() > 1) {
            if (t[kTssMipFilter] == kTexfPoint)
                minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
            else if (t[kTssMipFilter] >= kTexfLinear)
                minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        }
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
        glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, BitsFloat(t[kTssMipMapLodBias]));
        glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, static_cast<float>(t[kTssMaxMipLevel]));
        const bool anisotropic = t[kTssMinFilter] == kTexfAnisotropic || t[kTssMagFilter] == kTexfAnisotropic;
        glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY,
                            anisotropic ? std::max(1.0f, static_cast<float>(t[kTssMaxAnisotropy])) : 1.0f);
    }
}

bool GlDevice::bindAttributes(uint32_t firstVertex, uint32_t vertexCount, GLuint upBuffer,
                              uint32_t upStride) {
    uint32_t enabled = 0;
    auto enable = [&](uint32_t location, GLuint buffer, GLint size, GLenum type, GLboolean normalized,
                      uint32_t stride, uint32_t offset) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, type, normalized, static_cast<GLsizei>(stride),
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)));
        enabled |= 1u << location;
    };
    // A stream's buffer must hold every vertex the draw reads.
    auto streamOk = [&](uint32_t stream, uint32_t stride, uint32_t vertexBytes, GLuint* name) {
        if (upBuffer) {
            *name = upBuffer;
            return true;
        }
        auto* buffer = static_cast<GlVertexBuffer*>(streams_[stream].get());
        if (!buffer || stride == 0) return false;
        const uint64_t end =
            static_cast<uint64_t>(firstVertex + vertexCount - (vertexCount ? 1 : 0)) * stride + vertexBytes;
        if (vertexCount && end > buffer->desc().size) return false;
        *name = buffer->name();
        return true;
    };
    if (vertexShader_ & 1) {
        const VertexShaderRecord& vs = vertexShaders_.at(vertexShader_);
        uint32_t offsets[16] = {};
        for (const VertexElement& e : vs.declaration) offsets[e.stream] += DeclTypeSize(e.type);
        uint32_t cursor[16] = {};
        for (const VertexElement& e : vs.declaration) {
            const uint32_t stride = upBuffer ? upStride : strides_[e.stream];
            GLuint name = 0;
            if (!streamOk(e.stream, stride, offsets[e.stream], &name)) return false;
            const uint32_t offset = cursor[e.stream];
            cursor[e.stream] += DeclTypeSize(e.type);
            switch (e.type) {
                case kDeclFloat1:
                    enable(e.reg, name, 1, GL_FLOAT, GL_FALSE, stride, offset);
                    break;
                case kDeclFloat2:
                    enable(e.reg, name, 2, GL_FLOAT, GL_FALSE, stride, offset);
                    break;
                case kDeclFloat3:
                    enable(e.reg, name, 3, GL_FLOAT, GL_FALSE, stride, offset);
                    break;
                case kDeclFloat4:
                    enable(e.reg, name, 4, GL_FLOAT, GL_FALSE, stride, offset);
                    break;
                case kDeclColor:
                    enable(e.reg, name, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset);
                    break;
                case kDeclUByte4:
                    enable(e.reg, name, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride, offset);
                    break;
                case kDeclShort2:
                    enable(e.reg, name, 2, GL_SHORT, GL_FALSE, stride, offset);
                    break;
                case kDeclShort4:
                    enable(e.reg, name, 4, GL_SHORT, GL_FALSE, stride, offset);
                    break;
            }
        }
    } else {
        const uint32_t fvf = vertexShader_;
        const uint32_t stride = upBuffer ? upStride : strides_[0];
        GLuint name = 0;
        if (!streamOk(0, stride, FvfVertexSize(fvf), &name)) return false;
        uint32_t offset = 0;
        switch (fvf & kFvfPositionMask) {
            case kFvfXyzRhw:
                enable(kGlAttribPosition, name, 4, GL_FLOAT, GL_FALSE, stride, offset);
                offset += 16;
                break;
            case kFvfXyz:
                enable(kGlAttribPosition, name, 3, GL_FLOAT, GL_FALSE, stride, offset);
                offset += 12;
                break;
            default:
                enable(kGlAttribPosition, name, 3, GL_FLOAT, GL_FALSE, stride, offset);
                offset += 12 + 4 * (((fvf & kFvfPositionMask) - kFvfXyzB1) / 2 + 1);
                break;
        }
        if (fvf & kFvfNormal) {
            enable(kGlAttribNormal, name, 3, GL_FLOAT, GL_FALSE, stride, offset);
            offset += 12;
        }
        if (fvf & kFvfPSize) offset += 4;
        if (fvf & kFvfDiffuse) {
            enable(kGlAttribDiffuse, name, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset);
            offset += 4;
        }
        if (fvf & kFvfSpecular) {
            enable(kGlAttribSpecular, name, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset);
            offset += 4;
        }
        const uint32_t sets = (fvf & kFvfTexCountMask) >> kFvfTexCountShift;
        for (uint32_t i = 0; i < sets && i < 8; ++i) {
            GLint size = 2;
            switch ((fvf >> (16 + 2 * i)) & 3) {
                case 1:
                    size = 3;
                    break;
                case 2:
                    size = 4;
                    break;
                case 3:
                    size = 1;
                    break;
                default:
                    size = 2;
                    break;
            }
            enable(kGlAttribTexCoord0 + i, name, size, GL_FLOAT, GL_FALSE, stride, offset);
            offset += static_cast<uint32_t>(size) * 4;
        }
    }
    const uint32_t stale = enabledAttribs_ & ~enabled;
    for (uint32_t loc = 0; loc < 16; ++loc) {
        if (stale & (1u << loc)) {
            glDisableVertexAttribArray(loc);
            glVertexAttrib4f(loc, 0.0f, 0.0f, 0.0f, 1.0f);
        }
    }
    enabledAttribs_ = enabled;
    return true;
}

int32_t GlDevice::prepareDraw(const GlProgram** program, PrimitiveType type) {
    if (vertexShader_ == 0) return kErrInvalidCall;
    bool ok = true;
    const GlProgramKey key = buildKey(&ok, type);
    GlProgram* p = ok ? programFor(key) : nullptr;
    if (!p) return kErrInvalidCall;
    if (targetIsBackBuffer()) keepShownPicture();
    bindTarget();
    if (renderStatesDirty_) {
        applyRenderStates();
        renderStatesDirty_ = false;
    }
    const uint32_t stages = key.pixelProgram ? 4u : key.activeStages;
    if (texturesDirty_ || stages != appliedStageCount_) {
        applyTextures(key);
        texturesDirty_ = false;
        appliedStageCount_ = stages;
    }
    uploadUniforms(*p);
    *program = p;
    return kOk;
}

int32_t GlDevice::drawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    const uint32_t count = VertexCountOfPrimitives(type, primitiveCount);
    if (count == 0) return primitiveCount == 0 ? kOk : kErrInvalidCall;
    const GlProgram* p = nullptr;
    int32_t result = prepareDraw(&p, type);
    if (result < 0) return result;
    if (!bindAttributes(startVertex, count, 0, 0)) return kErrInvalidCall;
    signature_.mixValues(static_cast<uint32_t>(type), startVertex, primitiveCount);
    glDrawArrays(GlPrimitive(type), static_cast<GLint>(startVertex), static_cast<GLsizei>(count));
    return kOk;
}

int32_t GlDevice::drawIndexedPrimitive(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                       uint32_t startIndex, uint32_t primitiveCount) {
    const uint32_t count = VertexCountOfPrimitives(type, primitiveCount);
    if (count == 0) return primitiveCount == 0 ? kOk : kErrInvalidCall;
    auto* ib = static_cast<GlIndexBuffer*>(indices_.get());
    if (!ib) return kErrInvalidCall;
    const bool wide = ib->desc().format == kFmtIndex32;
    const uint32_t indexSize = wide ? 4 : 2;
    if (static_cast<uint64_t>(startIndex + count) * indexSize > ib->desc().size) return kErrInvalidCall;
    // The highest vertex the indices reach must be inside the streams.
    uint32_t highest = 0;
    const uint8_t* bytes = ib->bytes().data() + static_cast<size_t>(startIndex) * indexSize;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t index;
        if (wide) {
            std::memcpy(&index, bytes + i * 4, 4);
        } else {
            uint16_t v;
            std::memcpy(&v, bytes + i * 2, 2);
            index = v;
        }
        highest = std::max(highest, index);
    }
    (void)minIndex;
    (void)vertexCount;
    const GlProgram* p = nullptr;
    int32_t result = prepareDraw(&p, type);
    if (result < 0) return result;
    if (!bindAttributes(baseVertex_, highest + 1, 0, 0)) return kErrInvalidCall;
    signature_.mixValues(static_cast<uint32_t>(type), startIndex, primitiveCount);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ib->name());
    glDrawElementsBaseVertex(GlPrimitive(type), static_cast<GLsizei>(count),
                             wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(static_cast<uintptr_t>(startIndex) * indexSize),
                             static_cast<GLint>(baseVertex_));
    return kOk;
}

int32_t GlDevice::drawPrimitiveUp(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                  uint32_t stride) {
    const uint32_t count = VertexCountOfPrimitives(type, primitiveCount);
    if (!vertices || stride == 0) return kErrInvalidCall;
    if (count == 0) return primitiveCount == 0 ? kOk : kErrInvalidCall;
    const GlProgram* p = nullptr;
    int32_t result = prepareDraw(&p, type);
    if (result < 0) return result;
    const uint32_t bytes = count * stride;
    signature_.mixValues(static_cast<uint32_t>(type), primitiveCount, stride);
    signature_.mix(vertices, bytes);
    uint32_t first = 0;
    if (!streamUp(vertices, bytes, stride, &first)) return kErrInvalidCall;
    if (!bindAttributes(0, count, upBuffer_, stride)) return kErrInvalidCall;
    glDrawArrays(GlPrimitive(type), static_cast<GLint>(first), static_cast<GLsizei>(count));
    return kOk;
}

bool GlDevice::streamUp(const void* vertices, uint32_t bytes, uint32_t stride, uint32_t* firstVertex) {
    // The next free place that starts a whole vertex of this stride.
    uint64_t at = (static_cast<uint64_t>(upBufferUsed_) + stride - 1) / stride * stride;
    if (at + bytes > upBufferSize_) {
        // Orphaned: draws still queued keep reading the old store while this one fills.
        upBufferSize_ = std::max<uint32_t>({upBufferSize_, bytes, kUpBufferMinimum});
        glNamedBufferData(upBuffer_, upBufferSize_, nullptr, GL_STREAM_DRAW);
        at = 0;
    }
    // Written unsynchronized: nothing queued reads this part of the store.
    void* target = glMapNamedBufferRange(upBuffer_, static_cast<GLintptr>(at), bytes,
                                         GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT |
                                             GL_MAP_INVALIDATE_RANGE_BIT);
    if (!target) return false;
    std::memcpy(target, vertices, bytes);
    glUnmapNamedBuffer(upBuffer_);
    upBufferUsed_ = static_cast<uint32_t>(at + bytes);
    *firstVertex = static_cast<uint32_t>(at / stride);
    return true;
}

int32_t GlDevice::createVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                                     std::shared_ptr<VertexBuffer>* out) {
    if (!out || length == 0) return kErrInvalidCall;
    *out = std::make_shared<GlVertexBuffer>(
        life_, BufferDesc{kFmtVertexData, kRtypeVertexBuffer, usage, pool, length, fvf});
    return kOk;
}

int32_t GlDevice::createIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                                    std::shared_ptr<IndexBuffer>* out) {
    if (!out || length == 0 || (format != kFmtIndex16 && format != kFmtIndex32)) return kErrInvalidCall;
    *out =
        std::make_shared<GlIndexBuffer>(life_, BufferDesc{format, kRtypeIndexBuffer, usage, pool, length, 0});
    return kOk;
}

int32_t GlDevice::createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                Format format, Pool pool, std::shared_ptr<Texture>* out) {
    if (!out || width == 0 || height == 0 || width > caps_.maxTextureWidth || height > caps_.maxTextureHeight)
        return kErrInvalidCall;
    const GlFormat gl = GlFormatOf(format, life_->s3tc, life_->unpackDxt);
    if (!gl.supported || (gl.depth != ((usage & kUsageDepthStencil) != 0))) return kErrInvalidCall;
    if ((usage & (kUsageRenderTarget | kUsageDepthStencil)) && pool != kPoolDefault) return kErrInvalidCall;
    const uint32_t full = FullMipCount(width, height);
    const uint32_t count = levels == 0 || levels > full ? full : levels;
    auto texture =
        std::make_shared<GlTexture>(life_, kRtypeTexture, width, height, count, usage, format, pool, gl);
    if (!texture->valid()) return kErrOutOfVideoMemory;
    *out = std::move(texture);
    return kOk;
}

int32_t GlDevice::createCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, Format format, Pool pool,
                                    std::shared_ptr<Texture>* out) {
    if (!out || edge == 0 || edge > caps_.maxTextureWidth) return kErrInvalidCall;
    const GlFormat gl = GlFormatOf(format, life_->s3tc, life_->unpackDxt);
    if (!gl.supported || gl.depth) return kErrInvalidCall;
    const uint32_t full = FullMipCount(edge, edge);
    const uint32_t count = levels == 0 || levels > full ? full : levels;
    auto texture =
        std::make_shared<GlTexture>(life_, kRtypeCubeTexture, edge, edge, count, usage, format, pool, gl);
    if (!texture->valid()) return kErrOutOfVideoMemory;
    *out = std::move(texture);
    return kOk;
}

int32_t GlDevice::createImageSurface(uint32_t width, uint32_t height, Format format,
                                     std::shared_ptr<Surface>* out) {
    if (!out || width == 0 || height == 0 || !IsConvertibleFormat(format) || width > 16384 || height > 16384)
        return kErrInvalidCall;
    SurfaceDesc d;
    d.format = format;
    d.pool = kPoolSystemMem;
    d.width = width;
    d.height = height;
    d.size = static_cast<uint32_t>(LevelBytes(format, width, height));
    *out = std::make_shared<GlSurface>(d);
    return kOk;
}

int32_t GlDevice::createDepthStencilSurface(uint32_t width, uint32_t height, Format format, MultiSampleType,
                                            std::shared_ptr<Surface>* out) {
    const GlFormat gl = GlFormatOf(format, false);
    if (!out || width == 0 || height == 0 || !gl.depth) return kErrInvalidCall;
    GLuint rb = 0;
    glCreateRenderbuffers(1, &rb);
    glNamedRenderbufferStorage(rb, gl.internalFormat, static_cast<GLsizei>(width),
                               static_cast<GLsizei>(height));
    SurfaceDesc d;
    d.format = format;
    d.usage = kUsageDepthStencil;
    d.width = width;
    d.height = height;
    *out = std::make_shared<GlSurface>(d, life_, rb);
    return kOk;
}

int32_t GlDevice::backBuffer(uint32_t index, std::shared_ptr<Surface>* out) {
    if (!out || index != 0) return kErrInvalidCall;
    *out = backSurface_;
    return kOk;
}

int32_t GlDevice::depthStencilSurface(std::shared_ptr<Surface>* out) {
    if (!out) return kErrInvalidCall;
    *out = targetDepth_;
    return targetDepth_ ? kOk : kErrNotAvailable;
}

int32_t GlDevice::renderTarget(std::shared_ptr<Surface>* out) {
    if (!out) return kErrInvalidCall;
    *out = targetColor_;
    return kOk;
}

int32_t GlDevice::setRenderTarget(std::shared_ptr<Surface> color, std::shared_ptr<Surface> depth) {
    if (color) {
        auto* s = static_cast<GlSurface*>(color.get());
        if (!isColorTarget(*color) || (s != backSurface_.get() && s->kind() != GlSurface::kTextureLevel))
            return kErrInvalidCall;
        targetColor_ = std::move(color);
    }
    if (depth && !(depth->desc().usage & kUsageDepthStencil)) return kErrInvalidCall;
    targetDepth_ = std::move(depth);
    makeTargetFramebuffer();
    const SurfaceDesc d = targetColor_->desc();
    viewport_ = {0, 0, d.width, d.height, 0.0f, 1.0f};
    touch(kUgViewport);
    bindTarget();
    signature_.mixValues(targetColor_.get(), targetDepth_.get());
    return kOk;
}

bool GlDevice::surfaceBytes(Surface& surface, std::vector<uint8_t>* bytes) {
    auto& s = static_cast<GlSurface&>(surface);
    const SurfaceDesc d = surface.desc();
    if (&s == backSurface_.get()) {
        bytes->assign(static_cast<size_t>(d.width) * d.height * 4, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, bbFbo_);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glReadPixels(0, 0, static_cast<GLsizei>(d.width), static_cast<GLsizei>(d.height), GL_BGRA,
                     GL_UNSIGNED_BYTE, bytes->data());
        return true;
    }
    if (s.kind() == GlSurface::kImage) {
        *bytes = s.memory();
        return true;
    }
    if (s.kind() == GlSurface::kTextureLevel) {
        if (s.texture()->lockable()) {
            *bytes = s.texture()->levelMemory(s.face(), s.level());
            return true;
        }
        return s.texture()->readLevel(s.face(), s.level(), bytes);
    }
    return false;
}

void GlDevice::writeSurfaceBytes(Surface& surface, const std::vector<uint8_t>& bytes) {
    auto& s = static_cast<GlSurface&>(surface);
    const SurfaceDesc d = surface.desc();
    if (&s == backSurface_.get()) {
        keepShownPicture();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTextureSubImage2D(bbColor_, 0, 0, 0, static_cast<GLsizei>(d.width), static_cast<GLsizei>(d.height),
                            GL_BGRA, GL_UNSIGNED_BYTE, bytes.data());
    } else if (s.kind() == GlSurface::kImage) {
        s.memory() = bytes;
    } else if (s.kind() == GlSurface::kTextureLevel) {
        if (s.texture()->lockable()) s.texture()->levelMemory(s.face(), s.level()) = bytes;
        s.texture()->uploadLevel(s.face(), s.level(), bytes.data());
    }
}

int32_t GlDevice::copyRects(Surface& source, const std::vector<Rect>& rects, Surface& destination,
                            const std::vector<Point>& points) {
    const SurfaceDesc sd = source.desc(), dd = destination.desc();
    if (sd.format != dd.format || IsCompressedFormat(sd.format) || FormatBits(sd.format) == 0)
        return kErrInvalidCall;
    std::vector<Rect> list = rects;
    std::vector<Point> at = points;
    if (list.empty()) {
        list.push_back({0, 0, static_cast<int32_t>(sd.width), static_cast<int32_t>(sd.height)});
        at.assign(1, Point{});
    }
    if (!at.empty() && at.size() != list.size()) return kErrInvalidCall;
    std::vector<uint8_t> src, dst;
    if (!surfaceBytes(source, &src) || !surfaceBytes(destination, &dst)) return kErrInvalidCall;
    const uint32_t bpp = FormatBits(sd.format) / 8;
    const size_t srcPitch = static_cast<size_t>(sd.width) * bpp,
                 dstPitch = static_cast<size_t>(dd.width) * bpp;
    for (size_t i = 0; i < list.size(); ++i) {
        const Rect& r = list[i];
        const Point p = at.empty() ? Point{r.left, r.top} : at[i];
        if (r.left < 0 || r.top < 0 || r.right > static_cast<int32_t>(sd.width) ||
            r.bottom > static_cast<int32_t>(sd.height) || r.left >= r.right || r.top >= r.bottom || p.x < 0 ||
            p.y < 0 || p.x + (r.right - r.left) > static_cast<int32_t>(dd.width) ||
            p.y + (r.bottom - r.top) > static_cast<int32_t>(dd.height))
            return kErrInvalidCall;
        for (int32_t y = 0; y < r.bottom - r.top; ++y)
            std::memcpy(dst.data() + (p.y + y) * dstPitch + static_cast<size_t>(p.x) * bpp,
                        src.data() + (r.top + y) * srcPitch + static_cast<size_t>(r.left) * bpp,
                        static_cast<size_t>(r.right - r.left) * bpp);
    }
    writeSurfaceBytes(destination, dst);
    signature_.mixValues(&source, &destination);
    signature_.mix(list.data(), list.size() * sizeof(Rect));
    signature_.mix(at.data(), at.size() * sizeof(Point));
    return kOk;
}

int32_t GlDevice::copyTargetRect(Surface& fromColor, Surface& fromDepth, Surface& toColor, Surface& toDepth,
                                 const Rect& rect) {
    const SurfaceDesc fc = fromColor.desc(), fd = fromDepth.desc(), tc = toColor.desc(), td = toDepth.desc();
    const auto same = [](const SurfaceDesc& a, const SurfaceDesc& b) {
        return a.width == b.width && a.height == b.height && a.format == b.format;
    };
    if (!isColorTarget(fromColor) || !isColorTarget(toColor) || !(fd.usage & kUsageDepthStencil) ||
        !(td.usage & kUsageDepthStencil) || !same(fc, tc) || !same(fd, td) || fc.width != fd.width ||
        fc.height != fd.height || rect.left < 0 || rect.top < 0 || rect.left >= rect.right ||
        rect.top >= rect.bottom || rect.right > static_cast<int32_t>(fc.width) ||
        rect.bottom > static_cast<int32_t>(fc.height))
        return kErrInvalidCall;
    if (&toColor == backSurface_.get()) keepShownPicture();
    const GLuint from = framebufferOf(static_cast<GlSurface&>(fromColor), static_cast<GlSurface&>(fromDepth),
                                      copyFromFbo_);
    const GLuint to =
        framebufferOf(static_cast<GlSurface&>(toColor), static_cast<GlSurface&>(toDepth), copyToFbo_);
    GLbitfield mask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    if (GlFormatOf(fd.format, false).stencil) mask |= GL_STENCIL_BUFFER_BIT;
    // A copy between alike buffers of the whole of colour, depth and stencil is a copy of
    // memory on a software rasteriser, where drawing the same picture again costs a frame.
    // The scissor test would cut it.
    glDisable(GL_SCISSOR_TEST);
    glBlitNamedFramebuffer(from, to, rect.left, rect.top, rect.right, rect.bottom, rect.left, rect.top,
                           rect.right, rect.bottom, mask, GL_NEAREST);
    renderStatesDirty_ = true;
    signature_.mixValues(&fromColor, &fromDepth, &toColor, &toDepth);
    signature_.mixValues(rect.left, rect.top, rect.right, rect.bottom);
    return kOk;
}

int32_t GlDevice::frontBuffer(Surface& destination) {
    auto& s = static_cast<GlSurface&>(destination);
    const SurfaceDesc d = destination.desc();
    if (d.format != kFmtA8R8G8B8 || s.kind() != GlSurface::kImage) return kErrInvalidCall;
    // From now on the shown picture is copied aside before the next frame draws over it.
    keepFrontCopy_ = true;
    std::vector<uint8_t>& bytes = s.memory();
    std::fill(bytes.begin(), bytes.end(), 0);
    const uint32_t w = std::min(d.width, params_.backBufferWidth), h = std::min(d.height, params_.backBufferHeight);
    switch (shown_) {
        case kShownNothing:
            // Black, like a window nothing was shown in yet.
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < w; ++x) bytes[(static_cast<size_t>(y) * d.width + x) * 4 + 3] = 0xFF;
            return kOk;
        case kShownInWindowOnly:
            return readWindowPicture(d.width, d.height, bytes.data()) ? kOk : kErrInvalidCall;
        case kShownInBackBuffer:
        case kShownInFrontCopy:
            break;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, shown_ == kShownInFrontCopy ? frontFbo_ : bbFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(d.width));
    glReadPixels(0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h), GL_BGRA, GL_UNSIGNED_BYTE, bytes.data());
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    return kOk;
}

bool GlDevice::readWindowPicture(uint32_t width, uint32_t height, uint8_t* bytes) {
    // The window's framebuffer holds the picture bottom row first, at the window's size (which
    // may differ from the back buffer's after a resize).
    int ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &ww, &wh);
    const uint32_t w = std::min(width, static_cast<uint32_t>(std::max(ww, 0))),
                   h = std::min(height, static_cast<uint32_t>(std::max(wh, 0)));
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    GLint readBuffer = GL_BACK;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glReadBuffer(GL_FRONT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(width));
    glReadPixels(0, wh - static_cast<GLint>(h), static_cast<GLsizei>(w), static_cast<GLsizei>(h), GL_BGRA,
                 GL_UNSIGNED_BYTE, bytes);
    // A window system without a readable front buffer refuses: the picture is gone.
    const bool read = glGetError() == GL_NO_ERROR;
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadBuffer(static_cast<GLenum>(readBuffer));
    const size_t pitch = static_cast<size_t>(width) * 4;
    for (uint32_t top = 0, bottom = h; top + 1 < bottom; ++top, --bottom)
        std::swap_ranges(bytes + top * pitch, bytes + top * pitch + w * 4, bytes + (bottom - 1) * pitch);
    return read;
}

bool GlDevice::setGammaRamp(const GammaRamp& ramp) {
    // Refused by some displays (a virtual X server); the picture then keeps its gamma.
    return SDL_SetWindowGammaRamp(window_, ramp.red, ramp.green, ramp.blue) == 0;
}

int32_t GlDevice::setCursorProperties(uint32_t hotX, uint32_t hotY, Surface& image) {
    const SurfaceDesc d = image.desc();
    if (d.format != kFmtA8R8G8B8) return kErrInvalidCall;
    std::vector<uint8_t> bytes;
    if (!surfaceBytes(image, &bytes)) return kErrInvalidCall;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        bytes.data(), static_cast<int>(d.width), static_cast<int>(d.height), 32,
        static_cast<int>(d.width * 4), SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return kErrInvalidCall;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, static_cast<int>(hotX), static_cast<int>(hotY));
    SDL_FreeSurface(surface);
    if (!cursor) return kErrInvalidCall;
    SDL_SetCursor(cursor);
    if (cursor_) SDL_FreeCursor(cursor_);
    cursor_ = cursor;
    return kOk;
}

bool GlDevice::beginSampleCount(uint32_t slot) {
    // Slots are few and small numbers; a wild one is refused rather than grown to.
    constexpr uint32_t kMostSlots = 64;
    if (!life_->alive || counting_ || slot >= kMostSlots) return false;
    if (slot >= sampleQueries_.size()) {
        const size_t had = sampleQueries_.size();
        sampleQueries_.resize(slot + 1, 0);
        sampleCounted_.resize(slot + 1, false);
        glGenQueries(static_cast<GLsizei>(slot + 1 - had), sampleQueries_.data() + had);
        if (life_->pipelineStatistics) {
            shadedQueries_.resize(slot + 1, 0);
            glGenQueries(static_cast<GLsizei>(slot + 1 - had), shadedQueries_.data() + had);
        }
    }
    glBeginQuery(GL_SAMPLES_PASSED, sampleQueries_[slot]);
    if (life_->pipelineStatistics) glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, shadedQueries_[slot]);
    counting_ = true;
    sampleCounted_[slot] = true;
    return true;
}

void GlDevice::endSampleCount() {
    if (!counting_) return;
    glEndQuery(GL_SAMPLES_PASSED);
    if (life_->pipelineStatistics) glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    counting_ = false;
}

bool GlDevice::sampleCount(uint32_t slot, uint64_t* samples) {
    if (!life_->alive || slot >= sampleCounted_.size() || !sampleCounted_[slot]) return false;
    GLuint64 result = 0;
    glGetQueryObjectui64v(sampleQueries_[slot], GL_QUERY_RESULT, &result);
    *samples = result;
    return true;
}

bool GlDevice::shadedCount(uint32_t slot, uint64_t* fragments) {
    if (!life_->alive || !life_->pipelineStatistics || slot >= sampleCounted_.size() || !sampleCounted_[slot] ||
        slot >= shadedQueries_.size())
        return false;
    GLuint64 result = 0;
    glGetQueryObjectui64v(shadedQueries_[slot], GL_QUERY_RESULT, &result);
    *fragments = result;
    return true;
}

bool GlDevice::showCursor(bool show) {
    const int previous = SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    return previous == SDL_ENABLE;
}

}  // namespace plat::gfx
