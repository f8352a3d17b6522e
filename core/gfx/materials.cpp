/*
 * Fills a caller's array of materials, each a complete set of render states and texture stage
 * states plus a stage count and a draw list number. BuildMaterials wraps the array in an
 * XMaterialTable, whose Build first resets each entry to the defaults and then runs the group
 * builders. Those write just the differences, through chained M setters that store straight into
 * the entry. The defaults must therefore come first: a state that no setter touches keeps the
 * value SetDefaultMaterialStates gave it. The two constant arrays ahead of that function list
 * state identifiers, and each state named in them receives a default there.
 */
#include "core/gfx/materials.h"

namespace gfx = plat::gfx;
using namespace plat::gfx;

// The position in this list is unrelated to the state's value, so use an element as an index into
// renderStates and not its position. Keep the number of entries equal to kCachedRenderStateCount:
// extra entries fail to compile, while missing ones silently become state 0. A state added here
// also needs a default in SetDefaultMaterialStates, or it keeps whatever enMaterial{} holds.
const RenderState kCachedRenderStates[kCachedRenderStateCount] = {
    kRsZEnable,
    kRsFillMode,
    kRsShadeMode,
    kRsLinePattern,
    kRsZWriteEnable,
    kRsAlphaTestEnable,
    kRsLastPixel,
    kRsSrcBlend,
    kRsDestBlend,
    kRsCullMode,
    kRsZFunc,
    kRsAlphaRef,
    kRsAlphaFunc,
    kRsDitherEnable,
    kRsAlphaBlendEnable,
    kRsFogEnable,
    kRsSpecularEnable,
    kRsZVisible,
    kRsFogColor,
    kRsFogTableMode,
    kRsFogStart,
    kRsFogEnd,
    kRsFogDensity,
    kRsEdgeAntialias,
    kRsZBias,
    kRsRangeFogEnable,
    kRsStencilEnable,
    kRsStencilFail,
    kRsStencilZFail,
    kRsStencilPass,
    kRsStencilFunc,
    kRsStencilRef,
    kRsStencilMask,
    kRsStencilWriteMask,
    kRsTextureFactor,
    static_cast<RenderState>(128),
    static_cast<RenderState>(129),
    static_cast<RenderState>(130),
    static_cast<RenderState>(131),
    static_cast<RenderState>(132),
    static_cast<RenderState>(133),
    static_cast<RenderState>(134),
    static_cast<RenderState>(135),
    kRsClipping,
    kRsLighting,
    kRsAmbient,
    kRsFogVertexMode,
    kRsColorVertex,
    kRsLocalViewer,
    kRsNormalizeNormals,
    kRsDiffuseMaterialSource,
    kRsSpecularMaterialSource,
    kRsAmbientMaterialSource,
    kRsEmissiveMaterialSource,
    kRsVertexBlend,
    kRsClipPlaneEnable,
    kRsSoftwareVertexProcessing,
    kRsPointSize,
    kRsPointSizeMin,
    kRsPointSpriteEnable,
    kRsPointScaleEnable,
    kRsPointScaleA,
    kRsPointScaleB,
    kRsPointScaleC,
    kRsMultisampleAntialias,
    kRsMultisampleMask,
    kRsPatchEdgeStyle,
    kRsPatchSegments,
    kRsDebugMonitorToken,
    kRsPointSizeMax,
    kRsIndexedVertexBlendEnable,
    kRsColorWriteEnable,
    kRsTweenFactor,
    kRsBlendOp,
    kRsPositionOrder,
    kRsNormalOrder,
};

// The same rules hold as for the render state list: the elements index one row of an enMaterial's
// stages, and the entry count must equal kCachedStageStateCount.
const StageState kCachedStageStates[kCachedStageStateCount] = {
    kTssColorOp,
    kTssColorArg1,
    kTssColorArg2,
    kTssAlphaOp,
    kTssAlphaArg1,
    kTssAlphaArg2,
    kTssBumpEnvMat00,
    kTssBumpEnvMat01,
    kTssBumpEnvMat10,
    kTssBumpEnvMat11,
    kTssTexCoordIndex,
    kTssAddressU,
    kTssAddressV,
    kTssBorderColor,
    kTssMagFilter,
    kTssMinFilter,
    kTssMipFilter,
    kTssMipMapLodBias,
    kTssMaxMipLevel,
    kTssMaxAnisotropy,
    kTssBumpEnvLScale,
    kTssBumpEnvLOffset,
    kTssTextureTransformFlags,
    kTssAddressW,
    kTssColorArg0,
    kTssAlphaArg0,
    kTssResultArg,
};

// Overwrites the whole material, so nothing set earlier survives. Changing a default here changes
// each material that doesn't override it, so check the table below before altering one.
void SetDefaultMaterialStates(enMaterial& m) {
    // Gives the slots that have no assignment below a defined value, as the arrays are indexed by
    // state number and may have gaps.
    m = enMaterial{};
    // Covers the stages past stageCount too, so a setter can later configure any stage from a
    // known start.
    for (uint32_t s = 0; s < kMaxTextureStages; ++s) {
        uint32_t* st = m.stages[s];
        // Stage 0 multiplies texture by the current colour, which at the first stage is the vertex
        // diffuse colour. Later stages start disabled, and a disabled colour op ends the
        // fixed-function cascade, so a material must call color() for each further stage it wants
        // to run there.
        st[kTssColorOp] = s == 0 ? kTopModulate : kTopDisable;
        st[kTssColorArg1] = kTaTexture;
        st[kTssColorArg2] = kTaCurrent;
        // Stage 0 takes alpha from the texture alone. A material that blends or alpha-tests by
        // vertex alpha has to say so with alpha(), otherwise the vertex alpha is ignored.
        st[kTssAlphaOp] = s == 0 ? kTopSelectArg1 : kTopDisable;
        st[kTssAlphaArg1] = kTaTexture;
        st[kTssAlphaArg2] = kTaCurrent;
        // States are stored as uint32_t, so a float state holds the bit pattern of the float and
        // not a converted integer.
        st[kTssBumpEnvMat00] = st[kTssBumpEnvMat01] = st[kTssBumpEnvMat10] = st[kTssBumpEnvMat11] =
            FloatBits(0.0f);
        // Each stage reads the texture coordinate set with its own number.
        st[kTssTexCoordIndex] = s;
        st[kTssAddressU] = st[kTssAddressV] = st[kTssAddressW] = kTaddressWrap;
        st[kTssBorderColor] = 0;
        st[kTssMagFilter] = st[kTssMinFilter] = kTexfPoint;
        st[kTssMipFilter] = kTexfNone;
        st[kTssMipMapLodBias] = FloatBits(0.0f);
        st[kTssMaxMipLevel] = 0;
        // No material filters anisotropically; 1 is the device's own default.
        st[kTssMaxAnisotropy] = 1;
        st[kTssBumpEnvLScale] = st[kTssBumpEnvLOffset] = FloatBits(0.0f);
        st[kTssTextureTransformFlags] = kTtffDisable;
        st[kTssColorArg0] = st[kTssAlphaArg0] = st[kTssResultArg] = kTaCurrent;
    }
    uint32_t* rs = m.renderStates;
    rs[kRsZEnable] = kZbTrue;
    rs[kRsFillMode] = kFillSolid;
    rs[kRsShadeMode] = kShadeGouraud;
    rs[kRsLinePattern] = 0;
    rs[kRsZWriteEnable] = 1;
    rs[kRsAlphaTestEnable] = 0;
    rs[kRsLastPixel] = 1;
    // One and zero make the source replace the target, so these factors amount to no blending even
    // if the enable flag were set alone.
    rs[kRsSrcBlend] = kBlendOne;
    rs[kRsDestBlend] = kBlendZero;
    rs[kRsCullMode] = kCullCcw;
    rs[kRsZFunc] = kCmpLessEqual;
    rs[kRsAlphaRef] = 0;
    // Always passing with reference 0 means that turning on the test without choosing a function
    // rejects nothing.
    rs[kRsAlphaFunc] = kCmpAlways;
    rs[kRsDitherEnable] = rs[kRsAlphaBlendEnable] = rs[kRsFogEnable] = rs[kRsSpecularEnable] =
        rs[kRsZVisible] = 0;
    rs[kRsFogColor] = 0;
    rs[kRsFogTableMode] = kFogNone;
    rs[kRsFogStart] = FloatBits(0.0f);
    rs[kRsFogEnd] = FloatBits(1.0f);
    rs[kRsFogDensity] = FloatBits(1.0f);
    rs[kRsEdgeAntialias] = 0;
    rs[kRsZBias] = 0;
    rs[kRsRangeFogEnable] = 0;
    rs[kRsStencilEnable] = 0;
    // Keep on all three outcomes matters to M::stencil, which replaces the pass operation but
    // leaves the two failure operations as they are here.
    rs[kRsStencilFail] = rs[kRsStencilZFail] = rs[kRsStencilPass] = kStencilKeep;
    rs[kRsStencilFunc] = kCmpAlways;
    rs[kRsStencilRef] = 0;
    // With all mask bits set, stencil references such as 127 and 128 are compared and written
    // whole.
    rs[kRsStencilMask] = rs[kRsStencilWriteMask] = 0xFFFFFFFFu;
    // Opaque white is neutral when multiplied. The materials that read the factor through F each
    // set their own value.
    rs[kRsTextureFactor] = 0xFFFFFFFFu;
    // Relies on the eight wrap states having consecutive numbers.
    for (uint32_t w = kRsWrap0; w <= kRsWrap7; ++w) rs[w] = 0;
    rs[kRsClipping] = 1;
    rs[kRsLighting] = 1;
    rs[kRsAmbient] = 0;
    rs[kRsFogVertexMode] = kFogNone;
    rs[kRsColorVertex] = 1;
    rs[kRsLocalViewer] = 1;
    rs[kRsNormalizeNormals] = 0;
    rs[kRsDiffuseMaterialSource] = kMcsColor1;
    rs[kRsSpecularMaterialSource] = kMcsColor2;
    rs[kRsAmbientMaterialSource] = kMcsColor2;
    rs[kRsEmissiveMaterialSource] = kMcsMaterial;
    rs[kRsVertexBlend] = kVbfDisable;
    rs[kRsClipPlaneEnable] = 0;
    rs[kRsSoftwareVertexProcessing] = 1;
    rs[kRsPointSize] = FloatBits(1.0f);
    rs[kRsPointSizeMin] = FloatBits(0.0f);
    rs[kRsPointSpriteEnable] = rs[kRsPointScaleEnable] = 0;
    rs[kRsPointScaleA] = FloatBits(1.0f);
    rs[kRsPointScaleB] = rs[kRsPointScaleC] = FloatBits(0.0f);
    rs[kRsMultisampleAntialias] = 1;
    rs[kRsMultisampleMask] = 0xFFFFFFFFu;
    rs[kRsPatchEdgeStyle] = kPatchEdgeDiscrete;
    rs[kRsPatchSegments] = FloatBits(1.0f);
    rs[kRsDebugMonitorToken] = 0;
    rs[kRsPointSizeMax] = FloatBits(64.0f);
    rs[kRsIndexedVertexBlendEnable] = 0;
    // 15 sets the four low bits, one each for red, green, blue and alpha. The mask materials set
    // this to 0 to leave the colour target untouched.
    rs[kRsColorWriteEnable] = 15;
    rs[kRsTweenFactor] = FloatBits(0.0f);
    rs[kRsBlendOp] = kBlendOpAdd;
    rs[kRsPositionOrder] = kDegreeCubic;
    rs[kRsNormalOrder] = kDegreeLinear;
    // One stage and list 0 are placeholders in practice: each material in the builders below
    // states both through list().
    m.stageCount = 1;
    m.drawList = 0;
}

namespace {

// Colour and alpha arguments for color() and alpha(): texture, diffuse, current result and the
// constant texture factor.
constexpr uint32_t T = kTaTexture, D = kTaDiffuse, C = kTaCurrent, F = kTaTFactor;
// Filter modes for filter(). N in the mip position samples the base level without mipmaps.
constexpr uint32_t L = kTexfLinear, P = kTexfPoint, N = kTexfNone;

// One material under construction, written in the words of the table.
struct M {
    // A reference, so a copy of M still writes the same table entry. The setters return *this for
    // chaining; on a temporary from at() that reference is valid just until the end of the
    // statement, which is why the tree code keeps a named M before its conditions.
    enMaterial& m;
    // Records the stage count without enabling any stage. Materials 36, 43 and 57 count several
    // stages while the colour ops after stage 0 stay disabled, so the count can't be derived from
    // the ops.
    M& list(int32_t drawList, int32_t stages) {
        m.drawList = drawList;
        m.stageCount = stages;
        return *this;
    }
    // Always writes both arguments, so leaving them out resets them to texture and current. Their
    // order matters for the selecting ops: sel1 with (D, C) yields the diffuse colour, and sel2
    // with (T, C) passes on the previous stage's result.
    M& color(uint32_t stage, uint32_t op, uint32_t a1 = T, uint32_t a2 = C) {
        m.stages[stage][kTssColorOp] = op;
        m.stages[stage][kTssColorArg1] = a1;
        m.stages[stage][kTssColorArg2] = a2;
        return *this;
    }
    // Independent of color(): changing a stage's colour op leaves its alpha op alone, so a stage
    // that must carry alpha forward says so with (sel1, C, C).
    M& alpha(uint32_t stage, uint32_t op, uint32_t a1 = T, uint32_t a2 = C) {
        m.stages[stage][kTssAlphaOp] = op;
        m.stages[stage][kTssAlphaArg1] = a1;
        m.stages[stage][kTssAlphaArg2] = a2;
        return *this;
    }
    // The order is magnify, minify, mip. Swapping the last two would still compile.
    M& filter(uint32_t stage, uint32_t mag, uint32_t min, uint32_t mip) {
        m.stages[stage][kTssMagFilter] = mag;
        m.stages[stage][kTssMinFilter] = min;
        m.stages[stage][kTssMipFilter] = mip;
        return *this;
    }
    // Sets U and V together; W keeps the default wrap.
    M& address(uint32_t stage, uint32_t mode) {
        m.stages[stage][kTssAddressU] = mode;
        m.stages[stage][kTssAddressV] = mode;
        return *this;
    }
    // A negative bias picks larger, sharper mip levels: -0.8 moves the choice 0.8 of a level
    // towards the base.
    M& lodBias(uint32_t stage, float bias) {
        m.stages[stage][kTssMipMapLodBias] = FloatBits(bias);
        return *this;
    }
    // The four values are the 2x2 matrix that turns a bump texel into a coordinate offset. The
    // table passes equal diagonals and zeros elsewhere, so (0.035, 0, 0, 0.035) scales both
    // offsets by 0.035 without rotating them.
    M& bump(uint32_t stage, float m00, float m01, float m10, float m11) {
        m.stages[stage][kTssBumpEnvMat00] = FloatBits(m00);
        m.stages[stage][kTssBumpEnvMat01] = FloatBits(m01);
        m.stages[stage][kTssBumpEnvMat10] = FloatBits(m10);
        m.stages[stage][kTssBumpEnvMat11] = FloatBits(m11);
        return *this;
    }
    // Sets the enable flag as well as the factors. With the default add op the result is source *
    // src + target * dst: for (sa, isa) and alpha 0.25, a quarter of the new colour plus three
    // quarters of the old.
    M& blend(uint32_t src, uint32_t dst) {
        m.renderStates[kRsSrcBlend] = src;
        m.renderStates[kRsDestBlend] = dst;
        m.renderStates[kRsAlphaBlendEnable] = 1;
        return *this;
    }
    M& blendOff() {
        m.renderStates[kRsAlphaBlendEnable] = 0;
        return *this;
    }
    // Enables the test too. A pixel passes when its alpha stands in the given relation to ref, on
    // a 0 to 255 scale: (kCmpGreater, 32) drops 32 and keeps 33. A rejected pixel writes no
    // colour, depth or stencil.
    M& alphaTest(uint32_t func, uint32_t ref) {
        m.renderStates[kRsAlphaFunc] = func;
        m.renderStates[kRsAlphaRef] = ref;
        m.renderStates[kRsAlphaTestEnable] = 1;
        return *this;
    }
    // The comparison has the reference on the left, so (kCmpLess, 128) passes where 128 is less
    // than the stored value, not the reverse. The pass operation applies when both the stencil and
    // the depth test succeed.
    M& stencil(uint32_t func, uint32_t ref, uint32_t pass) {
        m.renderStates[kRsStencilFunc] = func;
        m.renderStates[kRsStencilRef] = ref;
        m.renderStates[kRsStencilPass] = pass;
        m.renderStates[kRsStencilEnable] = 1;
        return *this;
    }
    // Turning depth off also stops depth writes, though the write flag keeps its value.
    M& zTestOff() {
        m.renderStates[kRsZEnable] = kZbFalse;
        return *this;
    }
    // Depth is still tested, so nearer geometry hides the surface, but the surface doesn't block
    // what is drawn after it.
    M& zWriteOff() {
        m.renderStates[kRsZWriteEnable] = 0;
        return *this;
    }
    M& cull(uint32_t mode) {
        m.renderStates[kRsCullMode] = mode;
        return *this;
    }
    // Stores the raw value for states without a setter of their own. Float states must go through
    // FloatBits at the call, and a matching enable flag isn't set for you.
    M& rs(uint32_t state, uint32_t value) {
        m.renderStates[state] = value;
        return *this;
    }
};

// The materials' table, built a draw list or a few at a time; each material is written in the
// words of the table.
class XMaterialTable {
public:
    // Keeps a reference to the caller's array, which must outlive this object. The parameter type
    // also fixes the array length at compile time.
    XMaterialTable(enMaterial (&materials)[kMaterialCount], bool solidTrees)
        : materials(materials), solidTrees(solidTrees) {}
    // Resetting the entries first makes a repeated build independent of earlier contents. Each
    // material number is configured in one group builder, so the order of the builders doesn't
    // affect the result.
    void Build() {
        for (enMaterial& m : materials) SetDefaultMaterialStates(m);
        BuildTerrainMaterials();
        BuildPlainMaterials();
        BuildWaterMaterials();
        BuildTreeMaterials();
        BuildBlendedMaterials();
        BuildFarFirstEffectMaterials();
        BuildOverlayMaterials();
    }

private:
    // The modulate variants scale the product by 1, 2 or 4 and clamp it: with mod2 a half-bright
    // texel leaves the other colour unchanged. addS adds and subtracts one half, so mid-grey is
    // neutral there.
    static constexpr uint32_t mod = kTopModulate, mod2 = kTopModulate2x, mod4 = kTopModulate4x,
                              sel1 = kTopSelectArg1, sel2 = kTopSelectArg2, add = kTopAdd,
                              addS = kTopAddSigned, off = kTopDisable;
    static constexpr uint32_t sa = kBlendSrcAlpha, isa = kBlendInvSrcAlpha, one = kBlendOne,
                              sc = kBlendSrcColor, isc = kBlendInvSrcColor;

    // n is the material's number and its index in the array, so it must be below kMaterialCount;
    // the builders use 0 to 60. Renumbering a material here would change what a caller finds at
    // that index.
    M at(int n) { return M{materials[n]}; }
    // Terrain patches (list 0) and the shadow casters drawn into their shadow texture (list 1).
    void BuildTerrainMaterials();
    // Opaque and plainly blended items, sorted by texture (list 2).
    void BuildPlainMaterials();
    // The water surface and its second layer (lists 3 and 4).
    void BuildWaterMaterials();
    // Trees and their masks, far first (list 6): four of them follow the solid-trees setting.
    void BuildTreeMaterials();
    // Blended items in their own lists, and the distortion mask (lists 5, 8, 9, 10 and 12).
    void BuildBlendedMaterials();
    // Blended effects sorted far first (list 11).
    void BuildFarFirstEffectMaterials();
    // Overlays drawn over the scene (list 13) and the items of the render toggle (list 14).
    void BuildOverlayMaterials();

    enMaterial (&materials)[kMaterialCount];
    const bool solidTrees;
};

// The four materials of list 0 share one scheme: vertex alpha is selected at stage 0, carried
// through stage 1 and used by the blend, so the vertices control how patches fade into one
// another.
void XMaterialTable::BuildTerrainMaterials() {
    at(9).list(1, 1).color(0, mod, T, D).filter(0, L, L, L).zTestOff().blend(one, one);
    // Colour comes from the vertex, while alpha is still the texture's by default, so the
    // equal-to-255 test cuts the shape out of fully opaque texels. Material 26 is the same without
    // that cut.
    at(19)
        .list(1, 1)
        .color(0, sel1, D, C)
        .filter(0, L, L, N)
        .zTestOff()
        .alphaTest(kCmpEqual, 255)
        .cull(kCullNone);
    at(25)
        .list(0, 2)
        .color(0, mod2, T, D)
        .alpha(0, sel1, D, C)
        .address(0, kTaddressMirror)
        .filter(0, L, L, L)
        .color(1, mod2, C, T)
        .alpha(1, sel1, C, C)
        .address(1, kTaddressMirror)
        .filter(1, L, L, N)
        .blend(sa, isa);
    at(26).list(1, 1).color(0, sel1, D, C).filter(0, L, L, N).zTestOff().cull(kCullNone);
    // Extends material 25 with a third texture added signed, so texels above mid-grey brighten the
    // result and texels below darken it. Stage 1 gets mip filtering as well.
    at(38)
        .list(0, 3)
        .color(0, mod2, T, D)
        .alpha(0, sel1, D, C)
        .address(0, kTaddressMirror)
        .filter(0, L, L, L)
        .color(1, mod2, C, T)
        .alpha(1, sel1, C, C)
        .address(1, kTaddressMirror)
        .filter(1, L, L, L)
        .color(2, addS, C, T)
        .address(2, kTaddressMirror)
        .filter(2, L, L, N)
        .blend(sa, isa);
    // Differs from material 38 just in stage 0, which multiplies without doubling; 44 relates to
    // 25 in the same way. Keep the pairs in step when changing one.
    at(42)
        .list(0, 3)
        .color(0, mod, T, D)
        .alpha(0, sel1, D, C)
        .address(0, kTaddressMirror)
        .filter(0, L, L, L)
        .color(1, mod2, C, T)
        .alpha(1, sel1, C, C)
        .address(1, kTaddressMirror)
        .filter(1, L, L, L)
        .color(2, addS, C, T)
        .address(2, kTaddressMirror)
        .filter(2, L, L, N)
        .blend(sa, isa);
    at(44)
        .list(0, 2)
        .color(0, mod, T, D)
        .alpha(0, sel1, D, C)
        .address(0, kTaddressMirror)
        .filter(0, L, L, L)
        .color(1, mod2, C, T)
        .alpha(1, sel1, C, C)
        .address(1, kTaddressMirror)
        .filter(1, L, L, N)
        .blend(sa, isa);
}

void XMaterialTable::BuildPlainMaterials() {
    // The stencil test always passes and writes 128 wherever the surface is visible. Materials 1
    // and 40 leave the same mark, which the tree masks and material 46 respond to.
    at(0)
        .list(2, 2)
        .color(0, mod, T, D)
        .filter(0, L, L, L)
        .color(1, mod, T, C)
        .filter(1, L, L, L)
        .stencil(kCmpAlways, 128, kStencilReplace);
    at(1).list(2, 1).color(0, mod2, T, D).filter(0, L, L, L).stencil(kCmpAlways, 128, kStencilReplace);
    at(2).list(2, 1).color(0, mod, T, D).filter(0, L, L, L);
    at(5)
        .list(2, 1)
        .color(0, mod2, T, D)
        .address(0, kTaddressMirror)
        .filter(0, L, L, L)
        .color(1, add, C, T)
        .address(1, kTaddressClamp)
        .filter(1, L, L, L)
        .rs(kRsFogEnable, 1)
        .rs(kRsFogColor, 0x00114254);
    // The size goes through FloatBits, since a plain integer 2 would be read as a float close to
    // zero.
    at(6).list(2, 1).zTestOff().cull(kCullNone).rs(kRsPointSize, FloatBits(2.0f));
    at(8).list(2, 1).color(0, sel1, T, C).filter(0, L, L, L).blend(sa, isa);
    at(13).list(2, 1).color(0, mod, T, D).alpha(0, sel1, T, D).filter(0, L, L, L).zTestOff();
    // The alpha test comes before the stencil write, so the value 1 marks the drawn shape and not
    // the whole polygon.
    at(20)
        .list(2, 1)
        .color(0, mod, T, D)
        .filter(0, L, L, N)
        .blend(sa, isa)
        .alphaTest(kCmpGreater, 16)
        .stencil(kCmpAlways, 1, kStencilReplace);
    at(22).list(2, 1).color(0, sel1, T, D).filter(0, L, L, L);
    // Stage 1 yields its texture colour plus its texture alpha times the previous colour. The
    // blend then adds that colour multiplied by itself, so dark areas add very little to the
    // scene.
    at(24)
        .list(2, 2)
        .color(0, sel1, T, C)
        .address(0, kTaddressMirror)
        .filter(0, L, L, L)
        .color(1, kTopModulateAlphaAddColor, T, C)
        .alpha(1, sel1, T, C)
        .filter(1, L, L, L)
        .blend(sc, one);
    at(35).list(2, 1).color(0, mod2, T, D).filter(0, L, L, L).cull(kCullNone).rs(kRsFogColor, 0x00FFFBDD);
    // Sets up sampling for four stages but leaves the default colour ops, so under these states
    // alone stage 0 is the one that combines colour.
    at(36)
        .list(2, 4)
        .address(0, kTaddressMirror)
        .filter(0, L, L, L)
        .lodBias(0, -2.5f)
        .address(1, kTaddressClamp)
        .filter(1, L, L, L)
        .bump(1, 0.035f, 0, 0, 0.035f)
        .address(2, kTaddressMirror)
        .filter(2, L, L, L)
        .address(3, kTaddressMirror)
        .filter(3, L, L, L)
        .blend(sa, isa);
    at(40)
        .list(2, 4)
        .color(0, mod, T, D)
        .filter(0, L, L, L)
        .color(1, mod, T, C)
        .filter(1, L, L, L)
        .color(2, mod, T, D)
        .filter(2, L, L, L)
        .color(3, mod, T, C)
        .filter(3, L, L, L)
        .stencil(kCmpAlways, 128, kStencilReplace);
    at(51)
        .list(2, 3)
        .color(0, sel1, T, D)
        .filter(0, L, L, L)
        .color(1, mod, T, C)
        .filter(1, L, L, L)
        .bump(1, 0.05f, 0, 0, 0.05f)
        .color(2, mod, T, C)
        .filter(2, L, L, L);
    at(54).list(2, 1).color(0, mod, T, D).filter(0, L, L, L);
}

void XMaterialTable::BuildWaterMaterials() {
    // Stage 1 keeps the colour of stage 0 and replaces its alpha with twice texture alpha times
    // factor alpha. The factor alpha is 0x80, or 128 of 255, so a texture alpha of 100 gives 100 *
    // 128 * 2 / 255, about 100: effectively unchanged. A factor alpha of 0x40 would halve the
    // opacity.
    at(10)
        .list(3, 2)
        .color(0, mod, T, D)
        .alpha(0, sel1, D, C)
        .address(0, kTaddressMirror)
        .filter(0, L, L, L)
        .color(1, sel2, T, C)
        .alpha(1, mod2, T, F)
        .filter(1, L, L, L)
        .zWriteOff()
        .blend(sa, isa)
        .rs(kRsTextureFactor, 0x80000000u);
    // Matches material 10 except for its draw list and for stage 0, which wraps rather than
    // mirrors.
    at(29)
        .list(4, 2)
        .color(0, mod, T, D)
        .alpha(0, sel1, D, C)
        .filter(0, L, L, L)
        .color(1, sel2, T, C)
        .alpha(1, mod2, T, F)
        .filter(1, L, L, L)
        .zWriteOff()
        .blend(sa, isa)
        .rs(kRsTextureFactor, 0x80000000u);
    // The reversed depth test passes where this surface lies behind the stored depth. Depth
    // writing stays on, so a passing pixel also moves the stored depth farther away.
    at(37).list(3, 1).color(0, sel1, D, C).alpha(0, sel1, D, C).rs(kRsZFunc, kCmpGreater).cull(kCullNone);
}

// Without solid trees, 23 and 47 draw where the stencil is 0, and the masks 49 and 50 raise values
// that are already nonzero: 1 becomes 2 and 128 becomes 129. With solid trees none of these four
// uses the stencil. Material 32 is the same under both settings.
void XMaterialTable::BuildTreeMaterials() {
    {
        M m = at(23);
        m.list(6, 1)
            .color(0, mod, T, D)
            .alpha(0, mod, T, D)
            .filter(0, L, L, L)
            .lodBias(0, -0.8f)
            .alphaTest(kCmpGreaterEqual, 128)
            .cull(kCullNone);
        if (!solidTrees) m.stencil(kCmpEqual, 0, kStencilKeep);
    }
    // The low threshold discards nearly clear texels and blends the rest, giving soft edges where
    // material 23 cuts hard at 128. Depth writes are off so these edges don't hide what is drawn
    // behind them later.
    at(32)
        .list(6, 1)
        .color(0, mod, T, D)
        .alpha(0, mod, T, D)
        .filter(0, L, L, P)
        .lodBias(0, -0.8f)
        .zWriteOff()
        .blend(sa, isa)
        .alphaTest(kCmpGreaterEqual, 5)
        .cull(kCullNone);
    {
        M m = at(47);
        m.list(6, 2).color(0, mod, T, D).filter(0, L, L, L).color(1, mod, T, C).filter(1, L, L, L);
        if (!solidTrees) m.stencil(kCmpEqual, 0, kStencilKeep);
    }
    {
        M m = at(49);
        m.list(6, 1)
            .color(0, off)
            .alpha(0, off)
            .alphaTest(kCmpGreaterEqual, 128)
            .cull(kCullNone)
            .rs(kRsColorWriteEnable, 0);
        // The increment saturates, so repeated overlap can't wrap a mark back to 0, which would
        // make the pixel look unmarked to 23 and 47.
        if (!solidTrees) m.stencil(kCmpNotEqual, 0, kStencilIncrSat);
        // With colour writes, depth and stencil all off, drawing this material changes no pixels.
        if (solidTrees) m.zTestOff();
    }
    {
        M m = at(50);
        m.list(6, 1).color(0, off).alpha(0, off).rs(kRsColorWriteEnable, 0);
        if (!solidTrees) m.stencil(kCmpNotEqual, 0, kStencilIncrSat);
    }
}

void XMaterialTable::BuildBlendedMaterials() {
    // Depth writing stays on, so the alpha test is what keeps the faint parts, alpha 32 and below,
    // from leaving depth behind.
    at(17).list(8, 1).color(0, mod2, T, D).filter(0, L, L, L).blend(sa, isa).alphaTest(kCmpGreater, 32);
    at(21).list(8, 1).color(0, mod2, T, D).alpha(0, mod, T, D).zWriteOff().blend(sa, isa);
    at(31)
        .list(8, 1)
        .color(0, mod, T, D)
        .alpha(0, mod, T, D)
        .address(0, kTaddressClamp)
        .filter(0, L, L, L)
        .zWriteOff()
        .blend(sa, isa);
    at(48)
        .list(5, 1)
        .color(0, mod4, T, D)
        .filter(0, L, L, L)
        .blend(sa, isa)
        .alphaTest(kCmpGreater, 32)
        .stencil(kCmpAlways, 1, kStencilReplace);
    // Writes 127 to the stencil where it is visible and leaves colour alone. Material 53 tests for
    // exactly this value, so change the two together.
    at(52)
        .list(12, 1)
        .color(0, off)
        .alpha(0, off)
        .cull(kCullNone)
        .stencil(kCmpAlways, 127, kStencilReplace)
        .rs(kRsColorWriteEnable, 0);
    // Material 56 repeats this setup in another list and with both faces drawn.
    at(55).list(9, 2).color(0, mod, T, D).filter(0, L, L, L).filter(1, L, L, L).blend(sa, isa);
    at(56)
        .list(10, 2)
        .color(0, mod, T, D)
        .filter(0, L, L, L)
        .filter(1, L, L, L)
        .blend(sa, isa)
        .cull(kCullNone);
    // The same states as material 43 apart from the draw list, as 58 is to 45. A change to one
    // usually needs its twin changed too.
    at(57)
        .list(8, 3)
        .address(0, kTaddressMirror)
        .filter(0, L, L, L)
        .address(1, kTaddressMirror)
        .filter(1, L, L, L)
        .bump(1, 0.35f, 0, 0, 0.35f)
        .address(2, kTaddressMirror)
        .filter(2, L, L, L)
        .bump(2, 0.35f, 0, 0, 0.35f)
        .blend(sa, isa);
    at(58)
        .list(8, 2)
        .color(0, sel1, T, D)
        .address(0, kTaddressMirror)
        .filter(0, L, L, L)
        .color(1, sel1, T, C)
        .alpha(1, sel1, C, C)
        .address(1, kTaddressMirror)
        .filter(1, L, L, L)
        .blend(sa, isa);
    // The target factor of one makes this additive, with alpha scaling the light added. The
    // stencil still receives 1 where alpha reaches 32.
    at(60)
        .list(5, 1)
        .color(0, mod, T, D)
        .address(0, kTaddressClamp)
        .filter(0, L, L, L)
        .zWriteOff()
        .blend(sa, one)
        .alphaTest(kCmpGreaterEqual, 32)
        .stencil(kCmpAlways, 1, kStencilReplace);
}

void XMaterialTable::BuildFarFirstEffectMaterials() {
    at(7).list(11, 1).color(0, mod2, T, D).alpha(0, mod, T, D).filter(0, L, L, L).zWriteOff().blend(sa, isa);
    at(11)
        .list(11, 1)
        .color(0, mod, T, D)
        .alpha(0, mod, T, D)
        .address(0, kTaddressClamp)
        .filter(0, L, L, L)
        .zWriteOff()
        .blend(sa, isa)
        .cull(kCullNone);
    // Alpha is the constant 0x60, 96 of 255, so the surface shows at about 38 percent whatever its
    // texture or vertex alpha.
    at(14)
        .list(11, 1)
        .color(0, mod, T, D)
        .alpha(0, sel1, F, C)
        .filter(0, L, L, L)
        .blend(sa, isa)
        .rs(kRsTextureFactor, 0x60000000u);
    at(16).list(11, 1).color(0, mod2, T, D).alpha(0, mod, D, T).filter(0, L, L, L).zWriteOff().blend(sa, isa);
    at(18)
        .list(11, 1)
        .color(0, mod2, T, D)
        .alpha(0, mod, T, D)
        .filter(0, L, L, L)
        .zWriteOff()
        .blend(sa, one)
        .cull(kCullNone);
    at(43)
        .list(11, 3)
        .address(0, kTaddressMirror)
        .filter(0, L, L, L)
        .address(1, kTaddressMirror)
        .filter(1, L, L, L)
        .bump(1, 0.35f, 0, 0, 0.35f)
        .address(2, kTaddressMirror)
        .filter(2, L, L, L)
        .bump(2, 0.35f, 0, 0, 0.35f)
        .blend(sa, isa);
    at(45)
        .list(11, 2)
        .color(0, sel1, T, D)
        .address(0, kTaddressMirror)
        .filter(0, L, L, L)
        .color(1, sel1, T, C)
        .alpha(1, sel1, C, C)
        .address(1, kTaddressMirror)
        .filter(1, L, L, L)
        .blend(sa, isa);
    // The blend factors are swapped: with the constant alpha 0xA0, 160 of 255, the source counts
    // for about 37 percent and the target for 63. The stencil test needs a value above 128, which
    // a 128 mark reaches once a tree mask has raised it to 129; an unraised 128 fails.
    at(46)
        .list(11, 1)
        .color(0, sel1, T, C)
        .alpha(0, sel1, F, C)
        .blend(isa, sa)
        .stencil(kCmpLess, 128, kStencilKeep)
        .rs(kRsTextureFactor, 0xA0000000u);
    // Draws just where the stencil equals the 127 of material 52. Blending is off, so the passing
    // pixels are replaced outright.
    at(53)
        .list(11, 2)
        .color(0, sel1, T, C)
        .address(0, kTaddressMirror)
        .filter(0, L, L, L)
        .color(1, sel1, T, C)
        .address(1, kTaddressMirror)
        .filter(1, L, L, L)
        .bump(1, 0.005f, 0, 0, 0.005f)
        .stencil(kCmpEqual, 127, kStencilKeep);
    // Besides blending, it sets the stencil to 128 where alpha is at least 5, replacing any
    // earlier mark there.
    at(59)
        .list(11, 1)
        .color(0, mod, T, D)
        .alpha(0, mod, T, D)
        .address(0, kTaddressClamp)
        .filter(0, L, L, L)
        .zWriteOff()
        .blend(sa, isa)
        .alphaTest(kCmpGreaterEqual, 5)
        .cull(kCullNone)
        .stencil(kCmpAlways, 128, kStencilReplace);
}

// Most of these switch the depth test off so that scene geometry can't cover them. Materials 4, 34
// and 39 keep it and can be hidden by nearer surfaces.
void XMaterialTable::BuildOverlayMaterials() {
    at(3).list(13, 1).color(0, mod, T, D).zTestOff().blend(sa, isa).cull(kCullNone);
    // Blending is already off by default, so blendOff() restates that; the alpha test keeps fully
    // opaque texels, and lighting is off.
    at(4).list(14, 1).color(0, sel1, T, C).blendOff().alphaTest(kCmpEqual, 255).rs(kRsLighting, 0);
    at(12).list(13, 1).color(0, sel1, T, C).zTestOff().blend(sa, isa);
    at(15).list(13, 1).zTestOff().cull(kCullNone).rs(kRsPointSize, FloatBits(3.0f));
    // Each channel acts as its own opacity: black leaves the scene as it was and white replaces
    // it, with no use of alpha.
    at(27).list(13, 1).color(0, sel1, T, C).zTestOff().blend(sc, isc);
    at(28).list(14, 1).color(0, mod, T, D).zTestOff().blend(sa, isa).cull(kCullNone);
    at(30).list(13, 1).zTestOff().blend(sa, isa).cull(kCullNone);
    at(33).list(14, 1).color(0, mod, T, D).alpha(0, mod, T, D).zTestOff().blend(sa, isa).cull(kCullNone);
    at(34)
        .list(14, 2)
        .color(0, mod, T, D)
        .filter(0, L, L, L)
        .color(1, mod, T, C)
        .filter(1, L, L, L)
        .cull(kCullNone);
    at(39).list(13, 1).color(0, sel1, T, C).alpha(0, sel1, D, C).blend(sa, isa);
    at(41).list(13, 1).color(0, mod, T, D).alpha(0, mod, T, D).zTestOff().blend(sa, isa);
}

}  // namespace

// Fills the array in place; the builder lives for this one statement and nothing refers to it
// afterwards. The solidTrees value is baked into the stencil and depth states, so a changed
// setting takes effect after another call, which also discards any edits made to the materials in
// between.
void BuildMaterials(enMaterial (&materials)[kMaterialCount], bool solidTrees) {
    XMaterialTable(materials, solidTrees).Build();
}
