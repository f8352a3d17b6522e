#pragma once
// enEffectsCreationParameters: the complete description from which the effects bank builds one
// effect (its template record). The scene fills what it hands the bank and reads what its classes
// are built from; the bank keeps one per effect kind. A plain value type: default-constructed
// with the values of the bank's default template, copied member by member (its strings, its ten
// particle-type records, its four light curves and both lists are its own), destroyed with them.
// The particle-type records are made only when something changes them (enPSCreationParametersPart).
//
// Member names are those scripts see, where scripts see the member.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/gfx_device.h"
#include "platform/gfx/gfx_math.h"
#include "scene/curves/interpolator.h"
#include "scene/effect_parameters.h"

// One key of a particle curve: the share of the particle's life (0 to 1) and the value there.
struct enTimedBehaviorKey {
    float TimePercent = 0.0f;
    float Value = 0.0f;
    bool operator==(const enTimedBehaviorKey&) const = default;
};

// A particle curve of ten keys: (0, 1) and (1, 1), the other eight (0, 0).
struct enTimedBehaviorCurve {
    enTimedBehaviorKey keys[10] = {{0, 1}, {1, 1}};
    // Scripts see a curve as an array of its keys (callers check the index).
    enTimedBehaviorKey& operator[](int i) { return keys[i]; }
    bool operator==(const enTimedBehaviorCurve&) const = default;
};

// One particle type of a particle system.
struct enParticleTypeParams {
    enParticleTypeParams();

    uint8_t isBounceOffGround = 0;
    int32_t IsEmitterLocked = 0;
    int32_t DrawOrder = 1;
    int32_t Material = 7;
    std::string TextureName = "smoke.dds";
    float ParticlesPerSecond = 1.0f;
    uint32_t InitialNumberOfParticles = 0;
    float BaseLifeTime = 1.0f;
    float BaseSize = 1.0f;
    float BaseSpeed = 0.0f;
    float TangentSpeed = 0.0f;
    float BaseAngleSpeed = 0.0f;
    float BaseAngle = 0.0f;
    float BaseLifeTimeVariance = 0.2f;
    float BaseAngleVariance = 0.0f;
    float BaseSizeVariance = 0.0f;
    float BaseSpeedVariance = 0.0f;
    float TangentSpeedVariance = 0.0f;
    float BaseAngleSpeedVariance = 0.0f;
    uint32_t BaseAngleSpeedDirection = 1;
    int32_t DirectionRelativeness = 0;
    plat::gfx::Vec3 BaseDirection{0, 1, 1};
    plat::gfx::Vec3 BaseDirectionVariance;
    plat::gfx::Vec3 TangentDirection;
    float TangentAngleMin = 0.0f;
    float TangentAngleMax = 0.0f;
    int32_t IsTangentDependOnBase = 0;
    plat::gfx::Vec3 BasePosition;
    plat::gfx::Vec3 BasePositionVariance;
    int32_t EmittingSurfaceType = 0;
    enTimedBehaviorCurve SizeOverTime;
    enTimedBehaviorCurve SpeedOverTime;
    enTimedBehaviorCurve TangentSpeedOverTime;
    enTimedBehaviorCurve GravityAccelerationOverTime;  // (0, 0) and (1, 0)
    enTimedBehaviorCurve AngleSpeedOverTime;
    enTimedBehaviorCurve ColorOverTimeR;
    enTimedBehaviorCurve ColorOverTimeG;
    enTimedBehaviorCurve ColorOverTimeB;
    enTimedBehaviorCurve TransparencyOverTime;

    bool operator==(const enParticleTypeParams&) const = default;
};

// The emitter of a particle system and its particle types; ParticleTypesNumber of the ten are used
// (all ten are kept and copied).
struct enParticleEmitter {
    static constexpr int32_t kTypeCount = 10;

    float EmitterLifeTime = 10000.0f;
    plat::gfx::Vec3 EmitterDirection;
    plat::gfx::Vec3 EmitterPosition;
    enParticleTypeParams ParticleTypesParams[kTypeCount];
    int32_t ParticleTypesNumber = 1;

    bool operator==(const enParticleEmitter&) const = default;
};

struct enPSCreationParameters {
    enParticleEmitter PSDescription;
    bool operator==(const enPSCreationParameters&) const = default;
};

// A template's particle-system part, made on its first change. Nine tenths of a template's bytes
// are its ten particle types, yet only particle-system templates fill them: a part never changed
// reads as the default one, so a bank of 1801 templates holds its particle records only where it
// needs them. Once made, the part stays at its address for the life of the template (scripts keep
// pointers into it); copies and assignments copy the values, as a plain member did.
class enPSCreationParametersPart {
public:
    enPSCreationParametersPart() = default;
    enPSCreationParametersPart(const enPSCreationParametersPart& other);
    enPSCreationParametersPart& operator=(const enPSCreationParametersPart& other);
    enPSCreationParametersPart& operator=(const enPSCreationParameters& values);
    ~enPSCreationParametersPart();

    // Reading leaves an unmade part unmade; the non-const forms make it.
    const enPSCreationParameters& get() const { return part_ ? *part_ : Defaults(); }
    enPSCreationParameters& edit();
    const enPSCreationParameters* operator->() const { return &get(); }
    enPSCreationParameters* operator->() { return &edit(); }
    bool made() const { return part_ != nullptr; }
    // Back to the default values (an unmade part stays unmade).
    void reset();

    bool operator==(const enPSCreationParametersPart& other) const { return get() == other.get(); }
    // Its address is that of the part itself (edit()): never of this holder.
    void operator&() const = delete;

    static const enPSCreationParameters& Defaults();

private:
    std::unique_ptr<enPSCreationParameters> part_;
};

// Scripts read and write the part in place: its address for the script glue, made on the way.
inline enPSCreationParameters* ScriptFieldAddress(enPSCreationParametersPart& field) {
    return &field.edit();
}

struct enEffectsEmitterCreationParameters {
    int32_t EmitEffectType = 0;
    float EffectsPerSecond = 0.0f;
    bool operator==(const enEffectsEmitterCreationParameters&) const = default;
};

// Tracks and footprints.
struct enDynamicGeometryCreationParams {
    float StepLength = 0.0f;
    float StepWidth = 0.0f;
    float StepDistance = 0.0f;
    float StepLifeTime = 0.0f;
    enInterpolatorKey stepKeys[10] = {};  // transparency keys {time, alpha}
    int32_t stepKeyCount = 0;
    int32_t isAnimationDependent = 0;
    float animationFrames[10] = {};
    int32_t animationFrameCount = 0;
    int32_t isEmitOnCreation = 0;

    bool operator==(const enDynamicGeometryCreationParams&) const = default;
};

struct enGeometryCreationParameters {
    uint8_t isCollisionable = 0;
    std::string TextureSkinFileName;
    int32_t Command = 0;  // scene command started on the new geometry with its owner's command data
    uint8_t isInitAsRing = 0;
    float ringWidth = 0.0f;      // outer radius minus inner radius
    float segmentLength = 0.0f;  // arc length of one ring segment
    enDynamicGeometryCreationParams DynamicGeometryParams;

    bool operator==(const enGeometryCreationParameters&) const = default;
};

struct enOrientedSpriteEffectCreationParameters {
    plat::gfx::Vec3 OrientAxis{1, 0, 0};
    plat::gfx::Vec3 BindAxis{0, -1, 0};
    int32_t SpriteType = 0;
    float xsize = 10.0f;
    float ysize = 10.0f;
    int32_t Centering = 0;
    uint8_t IsTargetted = 0;
    int32_t TargetRelativePosition = 0;
    uint8_t IsAxisInLocalSpace = 1;

    bool operator==(const enOrientedSpriteEffectCreationParameters&) const = default;
};

// One child effect made on a new effect, with its own parameter block.
struct enChildEffectEntry {
    int32_t kind = 0;
    enEffectParameters parameters;
    bool operator==(const enChildEffectEntry&) const = default;
};

// One interpolator bound to a new effect: the curve, the field selector it drives and a zero.
struct enInterpolatorEntry {
    enInterpolator interpolator;
    int32_t field = 0;
    int32_t zero = 0;
};

struct enEffectsCreationParameters {
    static constexpr int32_t kTrajectoryWords = 6;
    static constexpr int32_t kLightCurves = 4;  // range, red, green, blue

    enEffectsCreationParameters();

    // Appends a copy of the curve with its field selector.
    void addInterpolator(const enInterpolator& interpolator, int32_t field);
    void clearInterpolators() { interpolators.clear(); }

    int32_t workingCondition = 0;
    std::string onCreate;
    float heldSpace = 0.0f;
    float capacity = 1.0f;
    uint8_t isPlacesVisible = 0;
    uint8_t isAnimateTexture = 0;
    int32_t RenderType = 0;
    int32_t Material = 1;
    plat::gfx::Vec3 LocalPosition;
    int32_t RelativePosition = 0;
    plat::gfx::Material MaterialColors;
    std::string FileName;
    int32_t ScriptSet = 0;
    int32_t MoveType = 0;
    float LifeLimit = 1e10f;
    int32_t ClassID = 5;
    int32_t EffectClassType = 0;
    int32_t ActivityType = 3;
    int32_t effectUsageType = 0;
    enEffectsEmitterCreationParameters EffectsEmitter;
    enPSCreationParametersPart PS;
    // Aim mode, hit mode, flight-path type, interpolation mode, flight mode, stop flag.
    int32_t trajectory[kTrajectoryWords] = {0, 0, 19, 0, 0, 0};
    enGeometryCreationParameters Geometry;
    enOrientedSpriteEffectCreationParameters OrientedSprite;
    enInterpolator lightCurves[kLightCurves];
    int32_t stopOnDestroy = 0;
    int32_t loop = 0;
    int32_t loadFlags = 0;
    std::vector<enChildEffectEntry> childEffects;
    std::vector<enInterpolatorEntry> interpolators;
};
