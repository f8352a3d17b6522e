/*
 * Supplies the starting values of an effect template and the copying rules of its particle-system
 * part. That part sits behind one pointer: while it is null, reads fall back on a shared default
 * object, and edit() allocates the real block. Assignments and reset() then write into that block
 * instead of replacing it, so a pointer got from edit() outlives them.
 */
#include "scene/effects_creation_parameters.h"

#include <memory>

enParticleTypeParams::enParticleTypeParams() {
    GravityAccelerationOverTime.keys[0] = {0, 0};
    GravityAccelerationOverTime.keys[1] = {1, 0};
}

enEffectsCreationParameters::enEffectsCreationParameters() {
    MaterialColors.diffuse = {0, 0, 0, 1};
    MaterialColors.ambient = {0, 0, 0, 1};
    MaterialColors.specular = {0, 0, 0, 0};
    MaterialColors.emissive = {1, 1, 1, 1};
    MaterialColors.power = 0.0f;
    // A light's range holds 100 and its colour 1 unless its template says otherwise.
    for (int32_t i = 0; i < kLightCurves; ++i) {
        // Index 0 is the range and 1 to 3 are the colour channels. Both keys carry the same value,
        // so the curve is flat.
        const float value = i == 0 ? 100.0f : 1.0f;
        const enInterpolatorKey keys[2] = {{0.0f, value}, {1.0f, value}};
        lightCurves[i].setup(1, 1, 1.0f, 1000000.0f, 2, keys, 0.0f);
    }
}

void enEffectsCreationParameters::addInterpolator(const enInterpolator& interpolator, int32_t field) {
    interpolators.push_back({interpolator, field, 0});
}

enPSCreationParametersPart::enPSCreationParametersPart(const enPSCreationParametersPart& other)
    : part_(other.part_ ? std::make_unique<enPSCreationParameters>(*other.part_) : nullptr) {}

enPSCreationParametersPart& enPSCreationParametersPart::operator=(const enPSCreationParametersPart& other) {
    // std::addressof is needed because the class deletes its own operator&.
    if (this == std::addressof(other)) return *this;
    // A made part takes the defaults when the source is unmade. Two unmade parts stay unmade and
    // allocate nothing.
    if (part_)
        *part_ = other.get();
    else if (other.part_)
        part_ = std::make_unique<enPSCreationParameters>(*other.part_);
    return *this;
}

enPSCreationParametersPart& enPSCreationParametersPart::operator=(const enPSCreationParameters& values) {
    // A script may assign a part to itself (its own address came from edit()).
    if (part_.get() != &values) edit() = values;
    return *this;
}

enPSCreationParametersPart::~enPSCreationParametersPart() = default;

enPSCreationParameters& enPSCreationParametersPart::edit() {
    if (!part_) part_ = std::make_unique<enPSCreationParameters>();
    return *part_;
}

void enPSCreationParametersPart::reset() {
    if (part_) *part_ = Defaults();
}

const enPSCreationParameters& enPSCreationParametersPart::Defaults() {
    static const enPSCreationParameters defaults;
    return defaults;
}
