#pragma once
// The numbers the engine's drawing code speaks: pixel formats, render states, texture-stage
// states, vertex formats, memory pools, usages, lock flags and result codes. The values are the
// ones the engine was written against, so settings tables, logs and data keep their meaning on
// every backend; the names are our own.
#include <bit>
#include <cstdint>

namespace plat::gfx {

// Four-character codes of the compressed and packed video formats.
constexpr uint32_t MakeFourCc(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

enum Format : uint32_t {
    kFmtUnknown = 0,
    kFmtR8G8B8 = 20,
    kFmtA8R8G8B8 = 21,
    kFmtX8R8G8B8 = 22,
    kFmtR5G6B5 = 23,
    kFmtX1R5G5B5 = 24,
    kFmtA1R5G5B5 = 25,
    kFmtA4R4G4B4 = 26,
    kFmtR3G3B2 = 27,
    kFmtA8 = 28,
    kFmtA8R3G3B2 = 29,
    kFmtX4R4G4B4 = 30,
    kFmtA2B10G10R10 = 31,
    kFmtG16R16 = 34,
    kFmtA8P8 = 40,
    kFmtP8 = 41,
    kFmtL8 = 50,
    kFmtA8L8 = 51,
    kFmtA4L4 = 52,
    kFmtV8U8 = 60,
    kFmtL6V5U5 = 61,
    kFmtX8L8V8U8 = 62,
    kFmtQ8W8V8U8 = 63,
    kFmtV16U16 = 64,
    kFmtW11V11U10 = 65,
    kFmtA2W10V10U10 = 67,
    kFmtD16Lockable = 70,
    kFmtD32 = 71,
    kFmtD15S1 = 73,
    kFmtD24S8 = 75,
    kFmtD24X8 = 77,
    kFmtD24X4S4 = 79,
    kFmtD16 = 80,
    kFmtVertexData = 100,
    kFmtIndex16 = 101,
    kFmtIndex32 = 102,
    kFmtUyvy = MakeFourCc('U', 'Y', 'V', 'Y'),
    kFmtYuy2 = MakeFourCc('Y', 'U', 'Y', '2'),
    kFmtDxt1 = MakeFourCc('D', 'X', 'T', '1'),
    kFmtDxt2 = MakeFourCc('D', 'X', 'T', '2'),
    kFmtDxt3 = MakeFourCc('D', 'X', 'T', '3'),
    kFmtDxt4 = MakeFourCc('D', 'X', 'T', '4'),
    kFmtDxt5 = MakeFourCc('D', 'X', 'T', '5'),
};

enum RenderState : uint32_t {
    kRsZEnable = 7,
    kRsFillMode = 8,
    kRsShadeMode = 9,
    kRsLinePattern = 10,
    kRsZWriteEnable = 14,
    kRsAlphaTestEnable = 15,
    kRsLastPixel = 16,
    kRsSrcBlend = 19,
    kRsDestBlend = 20,
    kRsCullMode = 22,
    kRsZFunc = 23,
    kRsAlphaRef = 24,
    kRsAlphaFunc = 25,
    kRsDitherEnable = 26,
    kRsAlphaBlendEnable = 27,
    kRsFogEnable = 28,
    kRsSpecularEnable = 29,
    kRsZVisible = 30,
    kRsFogColor = 34,
    kRsFogTableMode = 35,
    kRsFogStart = 36,
    kRsFogEnd = 37,
    kRsFogDensity = 38,
    kRsEdgeAntialias = 40,
    kRsZBias = 47,
    kRsRangeFogEnable = 48,
    kRsStencilEnable = 52,
    kRsStencilFail = 53,
    kRsStencilZFail = 54,
    kRsStencilPass = 55,
    kRsStencilFunc = 56,
    kRsStencilRef = 57,
    kRsStencilMask = 58,
    kRsStencilWriteMask = 59,
    kRsTextureFactor = 60,
    kRsWrap0 = 128,
    kRsWrap7 = 135,
    kRsClipping = 136,
    kRsLighting = 137,
    kRsAmbient = 139,
    kRsFogVertexMode = 140,
    kRsColorVertex = 141,
    kRsLocalViewer = 142,
    kRsNormalizeNormals = 143,
    kRsDiffuseMaterialSource = 145,
    kRsSpecularMaterialSource = 146,
    kRsAmbientMaterialSource = 147,
    kRsEmissiveMaterialSource = 148,
    kRsVertexBlend = 151,
    kRsClipPlaneEnable = 152,
    kRsSoftwareVertexProcessing = 153,
    kRsPointSize = 154,
    kRsPointSizeMin = 155,
    kRsPointSpriteEnable = 156,
    kRsPointScaleEnable = 157,
    kRsPointScaleA = 158,
    kRsPointScaleB = 159,
    kRsPointScaleC = 160,
    kRsMultisampleAntialias = 161,
    kRsMultisampleMask = 162,
    kRsPatchEdgeStyle = 163,
    kRsPatchSegments = 164,
    kRsDebugMonitorToken = 165,
    kRsPointSizeMax = 166,
    kRsIndexedVertexBlendEnable = 167,
    kRsColorWriteEnable = 168,
    kRsTweenFactor = 170,
    kRsBlendOp = 171,
    kRsPositionOrder = 172,
    kRsNormalOrder = 173,
};
// Render-state numbers run below this.
constexpr uint32_t kRenderStateCount = 174;

enum StageState : uint32_t {
    kTssColorOp = 1,
    kTssColorArg1 = 2,
    kTssColorArg2 = 3,
    kTssAlphaOp = 4,
    kTssAlphaArg1 = 5,
    kTssAlphaArg2 = 6,
    kTssBumpEnvMat00 = 7,
    kTssBumpEnvMat01 = 8,
    kTssBumpEnvMat10 = 9,
    kTssBumpEnvMat11 = 10,
    kTssTexCoordIndex = 11,
    kTssAddressU = 13,
    kTssAddressV = 14,
    kTssBorderColor = 15,
    kTssMagFilter = 16,
    kTssMinFilter = 17,
    kTssMipFilter = 18,
    kTssMipMapLodBias = 19,
    kTssMaxMipLevel = 20,
    kTssMaxAnisotropy = 21,
    kTssBumpEnvLScale = 22,
    kTssBumpEnvLOffset = 23,
    kTssTextureTransformFlags = 24,
    kTssAddressW = 25,
    kTssColorArg0 = 26,
    kTssAlphaArg0 = 27,
    kTssResultArg = 28,
};
constexpr uint32_t kStageStateCount = 29;
constexpr uint32_t kMaxTextureStages = 8;

enum TextureOp : uint32_t {
    kTopDisable = 1,
    kTopSelectArg1 = 2,
    kTopSelectArg2 = 3,
    kTopModulate = 4,
    kTopModulate2x = 5,
    kTopModulate4x = 6,
    kTopAdd = 7,
    kTopAddSigned = 8,
    kTopAddSigned2x = 9,
    kTopSubtract = 10,
    kTopAddSmooth = 11,
    kTopBlendDiffuseAlpha = 12,
    kTopBlendTextureAlpha = 13,
    kTopBlendFactorAlpha = 14,
    kTopBlendTextureAlphaPm = 15,
    kTopBlendCurrentAlpha = 16,
    kTopPreModulate = 17,
    kTopModulateAlphaAddColor = 18,
    kTopModulateColorAddAlpha = 19,
    kTopModulateInvAlphaAddColor = 20,
    kTopModulateInvColorAddAlpha = 21,
    kTopBumpEnvMap = 22,
    kTopBumpEnvMapLuminance = 23,
    kTopDotProduct3 = 24,
    kTopMultiplyAdd = 25,
    kTopLerp = 26,
};

enum TextureArg : uint32_t {
    kTaDiffuse = 0,
    kTaCurrent = 1,
    kTaTexture = 2,
    kTaTFactor = 3,
    kTaSpecular = 4,
    kTaTemp = 5,
    kTaSelectMask = 0x0F,
    kTaComplement = 0x10,
    kTaAlphaReplicate = 0x20,
};

enum TextureAddress : uint32_t {
    kTaddressWrap = 1,
    kTaddressMirror = 2,
    kTaddressClamp = 3,
    kTaddressBorder = 4,
    kTaddressMirrorOnce = 5,
};

enum TextureFilter : uint32_t {
    kTexfNone = 0,
    kTexfPoint = 1,
    kTexfLinear = 2,
    kTexfAnisotropic = 3,
};

enum TexCoordIndexFlags : uint32_t {
    kTciPassThru = 0,
    kTciCameraSpaceNormal = 0x10000,
    kTciCameraSpacePosition = 0x20000,
    kTciCameraSpaceReflectionVector = 0x30000,
};

enum TextureTransformFlags : uint32_t {
    kTtffDisable = 0,
    kTtffCount1 = 1,
    kTtffCount2 = 2,
    kTtffCount3 = 3,
    kTtffCount4 = 4,
    kTtffProjected = 256,
};

enum Blend : uint32_t {
    kBlendZero = 1,
    kBlendOne = 2,
    kBlendSrcColor = 3,
    kBlendInvSrcColor = 4,
    kBlendSrcAlpha = 5,
    kBlendInvSrcAlpha = 6,
    kBlendDestAlpha = 7,
    kBlendInvDestAlpha = 8,
    kBlendDestColor = 9,
    kBlendInvDestColor = 10,
    kBlendSrcAlphaSat = 11,
    kBlendBothSrcAlpha = 12,
    kBlendBothInvSrcAlpha = 13,
};

enum BlendOp : uint32_t {
    kBlendOpAdd = 1,
    kBlendOpSubtract = 2,
    kBlendOpRevSubtract = 3,
    kBlendOpMin = 4,
    kBlendOpMax = 5,
};

enum Compare : uint32_t {
    kCmpNever = 1,
    kCmpLess = 2,
    kCmpEqual = 3,
    kCmpLessEqual = 4,
    kCmpGreater = 5,
    kCmpNotEqual = 6,
    kCmpGreaterEqual = 7,
    kCmpAlways = 8,
};

enum Cull : uint32_t { kCullNone = 1, kCullCw = 2, kCullCcw = 3 };
enum FillMode : uint32_t { kFillPoint = 1, kFillWireframe = 2, kFillSolid = 3 };
enum ShadeMode : uint32_t { kShadeFlat = 1, kShadeGouraud = 2, kShadePhong = 3 };

enum StencilOp : uint32_t {
    kStencilKeep = 1,
    kStencilZero = 2,
    kStencilReplace = 3,
    kStencilIncrSat = 4,
    kStencilDecrSat = 5,
    kStencilInvert = 6,
    kStencilIncr = 7,
    kStencilDecr = 8,
};

enum FogMode : uint32_t { kFogNone = 0, kFogExp = 1, kFogExp2 = 2, kFogLinear = 3 };
enum MaterialColorSource : uint32_t { kMcsMaterial = 0, kMcsColor1 = 1, kMcsColor2 = 2 };
enum ZBufferType : uint32_t { kZbFalse = 0, kZbTrue = 1, kZbUseW = 2 };
enum VertexBlendFlags : uint32_t { kVbfDisable = 0 };
enum PatchEdgeStyle : uint32_t { kPatchEdgeDiscrete = 0 };
enum DegreeType : uint32_t { kDegreeLinear = 1, kDegreeQuadratic = 2, kDegreeCubic = 3 };

enum ColorWriteEnable : uint32_t {
    kColorWriteRed = 1,
    kColorWriteGreen = 2,
    kColorWriteBlue = 4,
    kColorWriteAlpha = 8,
};

enum PrimitiveType : uint32_t {
    kPtPointList = 1,
    kPtLineList = 2,
    kPtLineStrip = 3,
    kPtTriangleList = 4,
    kPtTriangleStrip = 5,
    kPtTriangleFan = 6,
};

enum TransformState : uint32_t {
    kTsView = 2,
    kTsProjection = 3,
    kTsTexture0 = 16,
    kTsTexture7 = 23,
    kTsWorld = 256,
};
constexpr TransformState WorldMatrix(uint32_t index) {
    return static_cast<TransformState>(kTsWorld + index);
}

// Flexible vertex format bits.
enum Fvf : uint32_t {
    kFvfPositionMask = 0x00E,
    kFvfXyz = 0x002,
    kFvfXyzRhw = 0x004,
    kFvfXyzB1 = 0x006,
    kFvfXyzB2 = 0x008,
    kFvfXyzB3 = 0x00A,
    kFvfXyzB4 = 0x00C,
    kFvfXyzB5 = 0x00E,
    kFvfNormal = 0x010,
    kFvfPSize = 0x020,
    kFvfDiffuse = 0x040,
    kFvfSpecular = 0x080,
    kFvfTexCountMask = 0xF00,
    kFvfTexCountShift = 8,
    kFvfTex0 = 0x000,
    kFvfTex1 = 0x100,
    kFvfTex2 = 0x200,
    kFvfTex3 = 0x300,
    kFvfTex4 = 0x400,
};
// Texture coordinate set i holds 2 floats unless its two size bits say 1 (3 floats), 2 (4) or 3 (1).
constexpr uint32_t FvfTexCoordSize3(uint32_t set) {
    return 1u << (set * 2 + 16);
}
constexpr uint32_t FvfTexCoordSize4(uint32_t set) {
    return 2u << (set * 2 + 16);
}
constexpr uint32_t FvfTexCoordSize1(uint32_t set) {
    return 3u << (set * 2 + 16);
}

enum Pool : uint32_t { kPoolDefault = 0, kPoolManaged = 1, kPoolSystemMem = 2, kPoolScratch = 3 };

enum Usage : uint32_t {
    kUsageRenderTarget = 0x1,
    kUsageDepthStencil = 0x2,
    kUsageWriteOnly = 0x8,
    kUsageSoftwareProcessing = 0x10,
    kUsageDoNotClip = 0x20,
    kUsagePoints = 0x40,
    kUsageDynamic = 0x200,
};

enum LockFlags : uint32_t {
    kLockReadOnly = 0x10,
    kLockNoSysLock = 0x800,
    kLockNoOverwrite = 0x1000,
    kLockDiscard = 0x2000,
    kLockNoDirtyUpdate = 0x8000,
};

enum ResourceType : uint32_t {
    kRtypeSurface = 1,
    kRtypeVolume = 2,
    kRtypeTexture = 3,
    kRtypeVolumeTexture = 4,
    kRtypeCubeTexture = 5,
    kRtypeVertexBuffer = 6,
    kRtypeIndexBuffer = 7,
};

// Cube faces in the engine's order.
enum CubeFace : uint32_t {
    kCubePositiveX = 0,
    kCubeNegativeX = 1,
    kCubePositiveY = 2,
    kCubeNegativeY = 3,
    kCubePositiveZ = 4,
    kCubeNegativeZ = 5,
};

enum DeviceType : uint32_t { kDevTypeHal = 1, kDevTypeRef = 2, kDevTypeSw = 3 };

enum CreateFlags : uint32_t {
    kCreateFpuPreserve = 0x2,
    kCreateMultithreaded = 0x4,
    kCreatePureDevice = 0x10,
    kCreateSoftwareVertexProcessing = 0x20,
    kCreateHardwareVertexProcessing = 0x40,
    kCreateMixedVertexProcessing = 0x80,
    kCreateDisableDriverManagement = 0x100,
};

enum SwapEffect : uint32_t { kSwapDiscard = 1, kSwapFlip = 2, kSwapCopy = 3, kSwapCopyVsync = 4 };

enum PresentInterval : uint32_t {
    kPresentIntervalDefault = 0,
    kPresentIntervalOne = 1,
    kPresentIntervalTwo = 2,
    kPresentIntervalThree = 4,
    kPresentIntervalFour = 8,
    kPresentIntervalImmediate = 0x80000000u,
};

enum ClearFlags : uint32_t { kClearTarget = 1, kClearZBuffer = 2, kClearStencil = 4 };

enum MultiSampleType : uint32_t { kMultiSampleNone = 0 };

enum LightType : uint32_t { kLightPoint = 1, kLightSpot = 2, kLightDirectional = 3 };

// Capability bits the engine reads.
enum DevCaps : uint32_t {
    kDevCapsHwTransformAndLight = 0x00010000,
    kDevCapsPureDevice = 0x00100000,
};
enum Caps2 : uint32_t {
    kCaps2FullScreenGamma = 0x00020000,
    kCaps2CanRenderWindowed = 0x00080000,
};

constexpr uint32_t VertexShaderVersion(uint32_t major, uint32_t minor) {
    return 0xFFFE0000u | (major << 8) | minor;
}
constexpr uint32_t PixelShaderVersion(uint32_t major, uint32_t minor) {
    return 0xFFFF0000u | (major << 8) | minor;
}

// Types of the registers of a vertex declaration.
enum DeclType : uint8_t {
    kDeclFloat1 = 0,
    kDeclFloat2 = 1,
    kDeclFloat3 = 2,
    kDeclFloat4 = 3,
    kDeclColor = 4,  // four bytes B, G, R, A read as 0..1
    kDeclUByte4 = 5,
    kDeclShort2 = 6,
    kDeclShort4 = 7,
};

// Result codes.
constexpr int32_t kOk = 0;
constexpr int32_t kErrFail = static_cast<int32_t>(0x80004005u);
constexpr int32_t kErrInvalidArg = static_cast<int32_t>(0x80070057u);
constexpr int32_t kErrNotImpl = static_cast<int32_t>(0x80004001u);
constexpr int32_t kErrOutOfMemory = static_cast<int32_t>(0x8007000Eu);
constexpr int32_t kErrWrongTextureFormat = static_cast<int32_t>(0x88760818u);
constexpr int32_t kErrOutOfVideoMemory = static_cast<int32_t>(0x8876017Cu);
constexpr int32_t kErrDeviceLost = static_cast<int32_t>(0x88760868u);
constexpr int32_t kErrDeviceNotReset = static_cast<int32_t>(0x88760869u);
constexpr int32_t kErrNotAvailable = static_cast<int32_t>(0x8876086Au);
constexpr int32_t kErrInvalidCall = static_cast<int32_t>(0x8876086Cu);
constexpr int32_t kErrInvalidData = static_cast<int32_t>(0x88760B54u);

// Value of a float render or stage state as it travels in a 32-bit state word.
inline uint32_t FloatBits(float value) {
    return std::bit_cast<uint32_t>(value);
}
inline float BitsFloat(uint32_t bits) {
    return std::bit_cast<float>(bits);
}

}  // namespace plat::gfx
