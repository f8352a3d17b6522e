// The bank's particle-system templates: smoke, fire, explosions, sparks, beams, water spray, dust
// and snow. Each record of a kind is a texture, its record material and its emission (a stream per
// second, a one-shot burst of particles at once, or a stream that starts with some), drawn with a
// look: the sizes, speeds, directions and curves of its particles.
#include <initializer_list>

#include "effects/effects_factory.h"

namespace {

using plat::gfx::Vec3;

// A particle curve as written: up to five keys from the first on; the rest keep the default's.
struct ParticleCurve {
    // How many leading keys were written. It stays 0 for a default-made curve, and writeTo then
    // copies nothing and leaves the target curve as it was.
    int32_t count = 0;
    enTimedBehaviorKey keys[5] = {};
    constexpr ParticleCurve() = default;
    // Left implicit so that a look can give a curve as a plain braced list: {{0, 1}, {1, 3}}
    // becomes two keys and a count of 2.
    constexpr ParticleCurve(std::initializer_list<enTimedBehaviorKey> list) {
        for (const enTimedBehaviorKey& key : list) {
            // Keeps the index within 0 to 4. A sixth key would be dropped without any error, so a
            // longer curve needs a larger array here and in the target type too.
            if (count < 5) keys[count++] = key;
        }
    }
    // Overwrites the front of the target and clears nothing behind it. A two-key curve replaces
    // keys 0 and 1 and leaves keys 2 to 4, so writing a short curve over a longer one would mix
    // the two.
    void writeTo(enTimedBehaviorCurve& curve) const {
        for (int32_t i = 0; i < count; ++i) curve.keys[i] = keys[i];
    }
};

// Looks are built with designated initialisers, which must follow the order of declaration, so
// moving a member here breaks the looks that name it. A member left out takes the default given
// here: kSmokeStream, for example, gets draw order 1, life variance 0.2 and direction {0, 0, -1}.
// Changing a default therefore changes every look that is silent about it.
struct ParticleLook {
    // The looks use 1 to 4: smoke, spray, dust and snow stay at 1, glows, flames, sparks and beams
    // use 2, debris 3 and the star 4. Records of one kind can thus be given a fixed order among
    // themselves.
    int32_t drawOrder = 1;
    float life = 1, lifeVariance = 0.2f;
    float size = 1, sizeVariance = 0.1f;
    // The sign belongs to the look. The two jets of kind 267 pair a speed of -15 with the
    // direction {0, 0, 1}, so speed and direction should be edited together.
    float speed = 0, speedVariance = 0.2f;
    float angle = 1, angleVariance = 0.8f;
    float angleSpeed = 1, angleSpeedVariance = 0.5f;
    Vec3 direction{0, 0, -1};
    Vec3 position{};
    Vec3 positionVariance{};
    // The tangent members are written together (with the direction's relativeness) or not at all.
    bool tangent = false;
    // Has an effect only when tangent is true. Setting a tangent speed and forgetting the flag
    // leaves the record's own tangent values in place.
    float tangentSpeed = 0, tangentSpeedVariance = 0;
    Vec3 tangentDirection{0, 1, 0};
    // Upper end of a range whose lower end WriteRecord fixes at 0. With kTurn the angles cover the
    // whole circle; with 0, as in the jets of kind 267, the range shrinks to a single angle.
    float tangentAngleMax = 0;
    // Tells "leave the record's spread alone" apart from "write this spread". Without the flag
    // directionSpread is ignored, even when it has been filled in.
    bool directionVariance = false;
    Vec3 directionSpread{};
    // Key times in the looks stay between 0 and 1 although life runs from 0.2 for beams to 10 for
    // snow. They read as a share of the particle's life, so a new life value needs no new key
    // times.
    ParticleCurve sizeCurve, speedCurve, gravityCurve, angleSpeedCurve, red, green, blue, transparency;
};

// A full turn in radians, rounded to just under two pi. It is the usual upper bound for tangent
// angles, letting particles leave in a ring.
constexpr float kTurn = 6.28f;

// ---- The kinds shown in full --------------------------------------------------------------------
const ParticleLook kTrailSmoke21{.drawOrder = 1,
                                 .life = 1,
                                 .lifeVariance = 0.2f,
                                 .size = 3,
                                 .sizeVariance = 0.1f,
                                 .speed = 30,
                                 .speedVariance = 0.2f,
                                 .angle = 1,
                                 .angleVariance = 0.8f,
                                 .angleSpeed = 2,
                                 .angleSpeedVariance = 0.5f,
                                 .direction = {0, 0, -1},
                                 .directionVariance = true,
                                 .directionSpread = {0.1f, 0, 0.1f},
                                 .sizeCurve = {{0, 1}, {1, 3}},
                                 .speedCurve = {{0, 1}, {1, 1}},
                                 .gravityCurve = {{0, 2.5f}, {1, 2.5f}},
                                 .angleSpeedCurve = {{0, 1}, {1, 1}},
                                 .red = {{0, 1}, {1, 1}},
                                 .green = {{0, 1}, {1, 1}},
                                 .blue = {{0, 1}, {1, 1}},
                                 .transparency = {{0, 0.05f}, {0.1f, 0.05f}, {0.7f, 0.05f}, {1, 0}}};
// The flash of kind 37. It shares its life of 0.4 with kBlastSmoke37, so both fade together. Its
// colour runs from warm yellow (1, 1, 0.4) to black, while its size curve climbs from 1 through 5
// to 8.
const ParticleLook kBlastGlow37{.drawOrder = 2,
                                .life = 0.4f,
                                .size = 1,
                                .speed = 10,
                                .speedVariance = 0.5f,
                                .angleSpeed = 1,
                                .positionVariance = {5, 5, 5},
                                .tangent = true,
                                .tangentSpeed = 10,
                                .tangentSpeedVariance = 0.5f,
                                .tangentAngleMax = kTurn,
                                .sizeCurve = {{0, 1}, {0.3f, 5}, {1, 8}},
                                .speedCurve = {{0, 1}, {1, 1}},
                                .gravityCurve = {{0, 0}, {1, 0}},
                                .angleSpeedCurve = {{0, 1}, {0.25f, 1}, {0.75f, 3}, {1, 3}},
                                .red = {{0, 1}, {1, 0}},
                                .green = {{0, 1}, {1, 0}},
                                .blue = {{0, 0.4f}, {1, 0}},
                                .transparency = {{0, 0}, {0.1f, 0.5f}, {0.7f, 0.5f}, {1, 0}}};
// Starts from a wider box than the glow, 10 against 5 on each axis, and begins at size 4 instead
// of 1, so the smoke surrounds the flash. The tangent values match those of the glow, which keeps
// the two rings spreading alike.
const ParticleLook kBlastSmoke37{.drawOrder = 1,
                                 .life = 0.4f,
                                 .size = 4,
                                 .speed = 2,
                                 .speedVariance = 0.5f,
                                 .angleSpeed = 1,
                                 .positionVariance = {10, 10, 10},
                                 .tangent = true,
                                 .tangentSpeed = 10,
                                 .tangentSpeedVariance = 0.5f,
                                 .tangentAngleMax = kTurn,
                                 .sizeCurve = {{0, 1}, {0.3f, 2}, {1, 3}},
                                 .speedCurve = {{0, 1}, {1, 1}},
                                 .gravityCurve = {{0, 0}, {1, 0}},
                                 .angleSpeedCurve = {{0, 1}, {0.25f, 1}, {0.75f, 3}, {1, 3}},
                                 .red = {{0, 0.3f}, {1, 0}},
                                 .green = {{0, 0.3f}, {1, 0}},
                                 .blue = {{0, 0.3f}, {1, 0}},
                                 .transparency = {{0, 0}, {0.1f, 0.2f}, {0.7f, 0.1f}, {1, 0}}};
// Outlives the flash and smoke of the same blast, 0.6 against 0.4. Its gravity curve is -30 at
// both ends, a constant pull, where the other two records of kind 37 have 0.
const ParticleLook kBlastDebris37{.drawOrder = 3,
                                  .life = 0.6f,
                                  .size = 7.5f,
                                  .speed = 20,
                                  .speedVariance = 0.5f,
                                  .angleSpeed = 0.1f,
                                  .positionVariance = {10, 10, 10},
                                  .tangent = true,
                                  .tangentSpeed = 20,
                                  .tangentSpeedVariance = 0.5f,
                                  .tangentAngleMax = kTurn,
                                  .sizeCurve = {{0, 3}, {1, 5}},
                                  .speedCurve = {{0, 1}, {1, 1}},
                                  .gravityCurve = {{0, -30}, {1, -30}},
                                  .angleSpeedCurve = {{0, 1}, {0.25f, 1}, {0.75f, 3}, {1, 3}},
                                  .red = {{0, 1}, {1, 0.4f}},
                                  .green = {{0, 1}, {1, 0.4f}},
                                  .blue = {{0, 0.4f}, {1, 0}},
                                  .transparency = {{0, 0}, {0.1f, 0.5f}, {0.9f, 0.5f}, {1, 0}}};
// First half of a pair with kJetCool267. Both start at {0, 0, -2} with the same size, speed and
// tangent speed, so they overlap into one jet; move one and the other has to follow. This half is
// the orange one, (0.35, 0.25, 0), and is drawn with material 18.
const ParticleLook kJetHot267{.drawOrder = 2,
                              .life = 0.5f,
                              .lifeVariance = 0,
                              .size = 3,
                              .sizeVariance = 0,
                              .speed = -15,
                              .speedVariance = 0.2f,
                              .angle = 2,
                              .angleVariance = 0.5f,
                              .angleSpeed = 1,
                              .angleSpeedVariance = 0.5f,
                              .direction = {0, 0, 1},
                              .position = {0, 0, -2},
                              .tangent = true,
                              .tangentSpeed = 40,
                              .tangentSpeedVariance = 0.5f,
                              .tangentAngleMax = 0,
                              .sizeCurve = {{0, 1}, {0.4f, 1.5f}, {1, 3}},
                              .speedCurve = {{0, 0.5f}, {1, 0.5f}},
                              .gravityCurve = {{0, 0}, {1, 0}},
                              .angleSpeedCurve = {{0, 1}, {1, 1}},
                              .red = {{0, 0.35f}, {1, 0.35f}},
                              .green = {{0, 0.25f}, {1, 0.25f}},
                              .blue = {{0, 0}, {1, 0}},
                              .transparency = {{0, 0}, {0.2f, 0.2f}, {0.8f, 0.2f}, {1, 0}}};
// The grey half of the jet, 0.2 in each colour. It lives for 0.75 against 0.5 and keeps a slightly
// higher speed curve, 0.6 against 0.5, so it reaches beyond the hot part and forms its tail.
const ParticleLook kJetCool267{.drawOrder = 1,
                               .life = 0.75f,
                               .lifeVariance = 0,
                               .size = 3,
                               .sizeVariance = 0,
                               .speed = -15,
                               .speedVariance = 0.2f,
                               .angle = 3.14f,
                               .angleVariance = 1,
                               .angleSpeed = 2,
                               .angleSpeedVariance = 0.5f,
                               .direction = {0, 0, 1},
                               .position = {0, 0, -2},
                               .tangent = true,
                               .tangentSpeed = 40,
                               .tangentSpeedVariance = 0.5f,
                               .tangentAngleMax = 0,
                               .sizeCurve = {{0, 1}, {0.4f, 1.5f}, {1, 3}},
                               .speedCurve = {{0, 0.6f}, {1, 0.6f}},
                               .gravityCurve = {{0, 0}, {1, 0}},
                               .angleSpeedCurve = {{0, 1}, {1, 1}},
                               .red = {{0, 0.2f}, {1, 0.2f}},
                               .green = {{0, 0.2f}, {1, 0.2f}},
                               .blue = {{0, 0.2f}, {1, 0.2f}},
                               .transparency = {{0, 0}, {0.2f, 0.2f}, {0.7f, 0.2f}, {1, 0}}};
// Kind 61's second record, stored beyond the record count for scripts to read.
const ParticleLook kWideSmoke61{.size = 10,
                                .speed = 150,
                                .direction = {0, 0.7f, 0.7f},
                                .positionVariance = {5, 5, 5},
                                .sizeCurve = {{0, 1}, {1, 2}},
                                .speedCurve = {{0, 1}, {1, 0.2f}},
                                .gravityCurve = {{0, 0}, {1, 0}},
                                .angleSpeedCurve = {{0, 1}, {1, 1}},
                                .red = {{0, 0.5f}, {1, 0.5f}},
                                .green = {{0, 0.5f}, {1, 0.5f}},
                                .blue = {{0, 0.5f}, {1, 0.5f}},
                                .transparency = {{0, 0}, {0.2f, 0.15f}, {1, 0}}};

// ---- Looks shared by the other kinds ------------------------------------------------------------
const ParticleLook kSmokeStream{.life = 1.5f,
                                .size = 4,
                                .speed = 12,
                                .directionVariance = true,
                                .directionSpread = {0.2f, 0, 0.2f},
                                .sizeCurve = {{0, 1}, {1, 3}},
                                .speedCurve = {{0, 1}, {1, 0.5f}},
                                .gravityCurve = {{0, 2}, {1, 2}},
                                .angleSpeedCurve = {{0, 1}, {1, 1}},
                                .red = {{0, 0.6f}, {1, 0.4f}},
                                .green = {{0, 0.6f}, {1, 0.4f}},
                                .blue = {{0, 0.6f}, {1, 0.4f}},
                                .transparency = {{0, 0}, {0.1f, 0.3f}, {0.7f, 0.2f}, {1, 0}}};
// Shared by many explosions, among them 127, 131, 133, 185, 196 and 277, so an edit here alters
// them all. Kinds 127, 131 and 256 use it for two records each, which then differ only in texture,
// material and number of particles. To change a single kind, give it a look of its own, as kind 37
// has.
const ParticleLook kSmokeBurst{.life = 1,
                               .size = 5,
                               .speed = 4,
                               .speedVariance = 0.5f,
                               .positionVariance = {8, 8, 8},
                               .tangent = true,
                               .tangentSpeed = 8,
                               .tangentSpeedVariance = 0.5f,
                               .tangentAngleMax = kTurn,
                               .sizeCurve = {{0, 1}, {0.3f, 2}, {1, 3}},
                               .speedCurve = {{0, 1}, {1, 0.3f}},
                               .gravityCurve = {{0, 3}, {1, 3}},
                               .angleSpeedCurve = {{0, 1}, {1, 2}},
                               .red = {{0, 0.35f}, {1, 0.1f}},
                               .green = {{0, 0.35f}, {1, 0.1f}},
                               .blue = {{0, 0.35f}, {1, 0.1f}},
                               .transparency = {{0, 0}, {0.1f, 0.25f}, {0.7f, 0.1f}, {1, 0}}};
// The most widely shared burst look, used from the small hit of kind 210 with 10 particles up to
// kind 134 with 400. Three users are adjusted after the table is written: the third record of 127
// and the first records of 131 and 134. Changes to its speed curve do not reach the tangent speed
// of those three.
const ParticleLook kGlowBurst{.drawOrder = 2,
                              .life = 0.5f,
                              .size = 2,
                              .speed = 8,
                              .speedVariance = 0.5f,
                              .positionVariance = {4, 4, 4},
                              .tangent = true,
                              .tangentSpeed = 10,
                              .tangentSpeedVariance = 0.5f,
                              .tangentAngleMax = kTurn,
                              .sizeCurve = {{0, 1}, {0.3f, 4}, {1, 6}},
                              .speedCurve = {{0, 1}, {1, 0.5f}},
                              .gravityCurve = {{0, 0}, {1, 0}},
                              .angleSpeedCurve = {{0, 1}, {1, 2}},
                              .red = {{0, 1}, {1, 0.6f}},
                              .green = {{0, 0.9f}, {1, 0.2f}},
                              .blue = {{0, 0.4f}, {1, 0}},
                              .transparency = {{0, 0}, {0.1f, 0.6f}, {0.7f, 0.4f}, {1, 0}}};
// Used by steady fires and by flamethrowers alike; the records set the strength through their
// rate. Kind 265 emits 300 a second where kind 263 emits 140 of the same texture and look. No
// tangent is set, so the width of the flame comes from directionSpread, which has no Y part.
const ParticleLook kFlameStream{.drawOrder = 2,
                                .life = 0.4f,
                                .size = 3,
                                .speed = 20,
                                .directionVariance = true,
                                .directionSpread = {0.15f, 0, 0.15f},
                                .sizeCurve = {{0, 1}, {0.5f, 2}, {1, 1}},
                                .speedCurve = {{0, 1}, {1, 0.6f}},
                                .gravityCurve = {{0, 5}, {1, 5}},
                                .angleSpeedCurve = {{0, 1}, {1, 1}},
                                .red = {{0, 1}, {1, 0.8f}},
                                .green = {{0, 0.8f}, {1, 0.3f}},
                                .blue = {{0, 0.3f}, {1, 0}},
                                .transparency = {{0, 0}, {0.1f, 0.5f}, {0.6f, 0.3f}, {1, 0}}};
// Fits single chunks: texture and number come from the record, as in kind 186, which uses it three
// times with four particles of a different bullet texture each. The size curve is 1 at both ends,
// so pieces do not grow the way smoke does.
const ParticleLook kDebrisBurst{.drawOrder = 3,
                                .life = 0.8f,
                                .size = 3,
                                .speed = 25,
                                .speedVariance = 0.5f,
                                .angleSpeed = 3,
                                .positionVariance = {6, 6, 6},
                                .tangent = true,
                                .tangentSpeed = 20,
                                .tangentSpeedVariance = 0.5f,
                                .tangentAngleMax = kTurn,
                                .sizeCurve = {{0, 1}, {1, 1}},
                                .speedCurve = {{0, 1}, {1, 0.5f}},
                                .gravityCurve = {{0, -40}, {1, -40}},
                                .angleSpeedCurve = {{0, 1}, {1, 1}},
                                .red = {{0, 1}, {1, 0.4f}},
                                .green = {{0, 0.9f}, {1, 0.3f}},
                                .blue = {{0, 0.7f}, {1, 0.2f}},
                                .transparency = {{0, 0}, {0.1f, 0.8f}, {0.8f, 0.6f}, {1, 0}}};
// The steady counterpart of kDebrisBurst, used by both records of kind 235. Its transparency
// starts at 0.8 instead of rising from 0, so pieces show from their first moment.
const ParticleLook kDebrisStream{.drawOrder = 3,
                                 .life = 0.7f,
                                 .size = 2,
                                 .speed = 30,
                                 .angleSpeed = 3,
                                 .positionVariance = {3, 3, 3},
                                 .tangent = true,
                                 .tangentSpeed = 15,
                                 .tangentSpeedVariance = 0.5f,
                                 .tangentAngleMax = kTurn,
                                 .sizeCurve = {{0, 1}, {1, 0.8f}},
                                 .speedCurve = {{0, 1}, {1, 0.5f}},
                                 .gravityCurve = {{0, -40}, {1, -40}},
                                 .angleSpeedCurve = {{0, 1}, {1, 1}},
                                 .red = {{0, 1}, {1, 1}},
                                 .green = {{0, 0.8f}, {1, 0.5f}},
                                 .blue = {{0, 0.6f}, {1, 0.2f}},
                                 .transparency = {{0, 0.8f}, {0.8f, 0.6f}, {1, 0}}};
// Position varies by just 2 on each axis, so sparks start close to one point and spread through
// speed and tangent speed. The red and green curves fall less than the blue one, which turns the
// white start towards orange.
const ParticleLook kSparkBurst{.drawOrder = 2,
                               .life = 0.5f,
                               .size = 1,
                               .speed = 30,
                               .speedVariance = 0.5f,
                               .positionVariance = {2, 2, 2},
                               .tangent = true,
                               .tangentSpeed = 25,
                               .tangentSpeedVariance = 0.5f,
                               .tangentAngleMax = kTurn,
                               .sizeCurve = {{0, 1}, {1, 0.3f}},
                               .speedCurve = {{0, 1}, {1, 0.2f}},
                               .gravityCurve = {{0, -20}, {1, -20}},
                               .angleSpeedCurve = {{0, 1}, {1, 1}},
                               .red = {{0, 1}, {1, 1}},
                               .green = {{0, 1}, {1, 0.7f}},
                               .blue = {{0, 0.8f}, {1, 0.2f}},
                               .transparency = {{0, 1}, {0.7f, 0.8f}, {1, 0}}};
// Serves thin trickles and dense sprays, from 5 a second in kind 4 to 200 in kind 102. With a life
// of 0.6, taken in seconds, that is about 3 against 120 particles alive at a time.
const ParticleLook kSparkStream{.drawOrder = 2,
                                .life = 0.6f,
                                .size = 1,
                                .speed = 15,
                                .tangent = true,
                                .tangentSpeed = 5,
                                .tangentSpeedVariance = 0.5f,
                                .tangentAngleMax = kTurn,
                                .sizeCurve = {{0, 1}, {1, 0.5f}},
                                .speedCurve = {{0, 1}, {1, 0.5f}},
                                .gravityCurve = {{0, -5}, {1, -5}},
                                .angleSpeedCurve = {{0, 1}, {1, 1}},
                                .red = {{0, 1}, {1, 1}},
                                .green = {{0, 1}, {1, 0.8f}},
                                .blue = {{0, 0.9f}, {1, 0.4f}},
                                .transparency = {{0, 0.8f}, {0.6f, 0.6f}, {1, 0}}};
// Draws a beam as a dense row of short-lived particles. Taking life in seconds, 750 a second for
// 0.2 gives about 150 alive in kind 113, and 2000 gives about 400 in kind 167. A longer life
// raises that number in proportion. The curves keep the colour white, so the beam's tint is left
// to the texture.
const ParticleLook kBeamStream{.drawOrder = 2,
                               .life = 0.2f,
                               .size = 2,
                               .speed = 100,
                               .speedVariance = 0.1f,
                               .angleVariance = 1,
                               .angleSpeed = 4,
                               .sizeCurve = {{0, 1}, {1, 1}},
                               .speedCurve = {{0, 1}, {1, 1}},
                               .gravityCurve = {{0, 0}, {1, 0}},
                               .angleSpeedCurve = {{0, 1}, {1, 1}},
                               .red = {{0, 1}, {1, 1}},
                               .green = {{0, 1}, {1, 1}},
                               .blue = {{0, 1}, {1, 1}},
                               .transparency = {{0, 0.8f}, {1, 0}}};
// Leaves upwards at speed 35 against a gravity curve of -30, so the water goes up and is pulled
// back. The position spread has no Y part, which keeps all starting points at one height, as suits
// a surface.
const ParticleLook kSprayBurst{.life = 1.5f,
                               .size = 6,
                               .speed = 35,
                               .speedVariance = 0.5f,
                               .direction = {0, 1, 0},
                               .positionVariance = {5, 0, 5},
                               .tangent = true,
                               .tangentSpeed = 10,
                               .tangentSpeedVariance = 0.5f,
                               .tangentAngleMax = kTurn,
                               .sizeCurve = {{0, 1}, {1, 3}},
                               .speedCurve = {{0, 1}, {1, 0.3f}},
                               .gravityCurve = {{0, -30}, {1, -30}},
                               .angleSpeedCurve = {{0, 1}, {1, 1}},
                               .red = {{0, 0.8f}, {1, 0.8f}},
                               .green = {{0, 0.9f}, {1, 0.9f}},
                               .blue = {{0, 1}, {1, 1}},
                               .transparency = {{0, 0}, {0.1f, 0.6f}, {1, 0}}};
// The direction {0, 0.5, -1} points backwards and up and is not of unit length, about 1.12. The
// spread is widest sideways, 0.3 on X against 0.1 on Y and Z.
const ParticleLook kSprayStream{.life = 1,
                                .size = 4,
                                .speed = 10,
                                .direction = {0, 0.5f, -1},
                                .directionVariance = true,
                                .directionSpread = {0.3f, 0.1f, 0.1f},
                                .sizeCurve = {{0, 1}, {1, 2.5f}},
                                .speedCurve = {{0, 1}, {1, 0.3f}},
                                .gravityCurve = {{0, -15}, {1, -15}},
                                .angleSpeedCurve = {{0, 1}, {1, 1}},
                                .red = {{0, 0.8f}, {1, 0.8f}},
                                .green = {{0, 0.9f}, {1, 0.9f}},
                                .blue = {{0, 1}, {1, 1}},
                                .transparency = {{0, 0}, {0.2f, 0.4f}, {1, 0}}};
// Stays in place, since speed is 0 and no tangent is set. The size curve and the transparency both
// peak at 0.5, so the star is largest and strongest at the same moment; keep those two keys
// together when retiming it.
const ParticleLook kStarBurst{.drawOrder = 4,
                              .life = 1,
                              .size = 8,
                              .speed = 0,
                              .angleSpeed = 1,
                              .sizeCurve = {{0, 0.2f}, {0.5f, 1}, {1, 0.2f}},
                              .speedCurve = {{0, 1}, {1, 1}},
                              .gravityCurve = {{0, 0}, {1, 0}},
                              .angleSpeedCurve = {{0, 1}, {1, 1}},
                              .red = {{0, 1}, {1, 1}},
                              .green = {{0, 1}, {1, 1}},
                              .blue = {{0, 1}, {1, 1}},
                              .transparency = {{0, 0}, {0.5f, 1}, {1, 0}}};
// Uses the same brown as kDustStream, from (0.55, 0.45, 0.3) to (0.5, 0.4, 0.3). Change both
// together so that thrown-up dust and trailing dust still match. The spread is flat, 10 sideways
// but 2 in height.
const ParticleLook kDustBurst{.life = 2,
                              .size = 6,
                              .speed = 8,
                              .speedVariance = 0.5f,
                              .positionVariance = {10, 2, 10},
                              .tangent = true,
                              .tangentSpeed = 6,
                              .tangentSpeedVariance = 0.5f,
                              .tangentAngleMax = kTurn,
                              .sizeCurve = {{0, 1}, {1, 3}},
                              .speedCurve = {{0, 1}, {1, 0.2f}},
                              .gravityCurve = {{0, 1}, {1, 1}},
                              .angleSpeedCurve = {{0, 1}, {1, 1}},
                              .red = {{0, 0.55f}, {1, 0.5f}},
                              .green = {{0, 0.45f}, {1, 0.4f}},
                              .blue = {{0, 0.3f}, {1, 0.3f}},
                              .transparency = {{0, 0}, {0.1f, 0.3f}, {1, 0}}};
// Has neither tangent nor direction spread, so its width comes from the starting box of 4 on X and
// Z and from the size curve, which triples.
const ParticleLook kDustStream{.life = 1.5f,
                               .size = 5,
                               .speed = 5,
                               .positionVariance = {4, 0, 4},
                               .sizeCurve = {{0, 1}, {1, 3}},
                               .speedCurve = {{0, 1}, {1, 0.2f}},
                               .gravityCurve = {{0, 1}, {1, 1}},
                               .angleSpeedCurve = {{0, 1}, {1, 1}},
                               .red = {{0, 0.55f}, {1, 0.5f}},
                               .green = {{0, 0.45f}, {1, 0.4f}},
                               .blue = {{0, 0.3f}, {1, 0.3f}},
                               .transparency = {{0, 0}, {0.1f, 0.25f}, {1, 0}}};
// Snow starts high, around Y 200, in a flat box spread by 400 on X and Z, and both direction and
// gravity point down. Its long life makes it costly: 500 a second for 10, taken in seconds, means
// about 5000 particles alive before the variance of 0.5.
const ParticleLook kSnowStream{.life = 10,
                               .lifeVariance = 0.5f,
                               .size = 0.8f,
                               .speed = 2,
                               .direction = {0, -1, 0},
                               .position = {0, 200, 0},
                               .positionVariance = {400, 20, 400},
                               .sizeCurve = {{0, 1}, {1, 1}},
                               .speedCurve = {{0, 1}, {1, 1}},
                               .gravityCurve = {{0, -3}, {1, -3}},
                               .angleSpeedCurve = {{0, 1}, {1, 1}},
                               .red = {{0, 1}, {1, 1}},
                               .green = {{0, 1}, {1, 1}},
                               .blue = {{0, 1}, {1, 1}},
                               .transparency = {{0, 0}, {0.1f, 0.8f}, {0.9f, 0.8f}, {1, 0}}};
// Kind 232's flash swells a moment after it starts.
const ParticleLook kLateFlash232{.drawOrder = 2,
                                 .life = 0.6f,
                                 .size = 3,
                                 .speed = 6,
                                 .speedVariance = 0.5f,
                                 .positionVariance = {4, 4, 4},
                                 .tangent = true,
                                 .tangentSpeed = 12,
                                 .tangentSpeedVariance = 0.5f,
                                 .tangentAngleMax = kTurn,
                                 .sizeCurve = {{0.1f, 1}, {0.4f, 5}, {1, 7}},
                                 .speedCurve = {{0, 1}, {1, 0.5f}},
                                 .gravityCurve = {{0, 0}, {1, 0}},
                                 .angleSpeedCurve = {{0, 1}, {1, 2}},
                                 .red = {{0, 0.9f}, {1, 0.5f}},
                                 .green = {{0, 0.9f}, {1, 0.6f}},
                                 .blue = {{0, 1}, {1, 1}},
                                 .transparency = {{0, 0}, {0.1f, 0.7f}, {0.7f, 0.4f}, {1, 0}}};

// Holds what differs between records that share a look. Anything about how a particle moves or
// changes belongs in the look.
struct ParticleRecordRow {
    // Null marks the end of a row's records. Entries not written out in the table are null, and
    // the fill loop stops at the first one, so a gap between two records would hide the later one.
    const char* texture;
    int32_t material;
    // At 0.001 a second the next particle is due after 1000 seconds, so the initial ones are in
    // effect the whole show. Over the emitter life of 10000 set below, that rate adds up to about
    // 10 more, and 0.0001 to about 1.
    float perSecond;  // 0.001 (or 0.0001) with particles at once: a one-shot burst
    // May also go with a real stream: kind 255 starts with 10 particles and goes on at 20 a
    // second, so it is visible at once instead of building up.
    uint32_t initial;
    // Points at one of the constant looks above, which live as long as the program, so the table
    // owns nothing. WriteRecord follows it without a check, so a record with a texture needs a
    // look.
    const ParticleLook* look;
};

// Rows are filled by position, so a new field has to be added to each row at the same place.
// Trailing records may be left out and become null.
struct ParticleKindRow {
    int32_t kind;
    // Stored as the emitter's number of particle types and kept apart from the records listed,
    // because the two may differ. Kind 61 lists two records but has 1 here; in the other rows both
    // numbers agree, and adding a record means raising this one too.
    int32_t types;
    // Offset of the whole effect, not of a single particle. Most rows use zero; kind 272 is raised
    // by 15, and the dust kinds 382 and 398 to 400 by 5.
    Vec3 localPosition;
    int32_t relativePosition;
    // Refers to the other template by number, so that template need not be filled yet when this
    // row is handled. Kinds 273 and 387 use it to add the shock-wave sprites 278 and 388, which
    // fillOrientedSpriteTemplates sets up.
    int32_t childKind;  // 0: none
    // Five is also the bound of the fill loop, and the index matches the slot in
    // ParticleTypesParams. Record order matters beyond drawing, because the adjustments for kinds
    // 127, 131 and 134 pick records by index.
    ParticleRecordRow records[5];
};

// Kind 185 shows how to read a row: two types, no offset, no child, then 15 glow particles and 30
// smoke particles at once. In kind 53 both rates are real streams, 40 and 100 a second, with
// nothing at the start.
const ParticleKindRow kParticleKinds[] = {
    {4,
     2,
     {0, 0, 0},
     9,
     0,
     {{"smoke.dds", 7, 6, 0, &kSmokeStream}, {"particle.dds", 7, 5, 1, &kSparkStream}}},
    {21, 1, {0, 0, 0}, 0, 0, {{"smoke.dds", 7, 350, 0, &kTrailSmoke21}}},
    {37,
     3,
     {0, 0, 0},
     0,
     0,
     {{"flame_center_add.dds", 18, 0.001f, 40, &kBlastGlow37},
      {"smoke.dds", 7, 0.001f, 40, &kBlastSmoke37},
      {"explosion_debris.dds", 7, 0.001f, 5, &kBlastDebris37}}},
    {53,
     2,
     {0, 0, 0},
     0,
     0,
     {{"smoke.dds", 7, 40, 0, &kSmokeStream}, {"flame_center_add.dds", 18, 100, 0, &kFlameStream}}},
    {61,
     1,
     {0, 0, 0},
     0,
     0,
     {{"smoke.dds", 7, 300, 0, &kSmokeStream}, {"smoke.dds", 7, 50, 0, &kWideSmoke61}}},
    {67,
     2,
     {0, 0, 0},
     9,
     0,
     {{"smoke.dds", 7, 18, 0, &kSmokeStream}, {"particle.dds", 7, 15, 1, &kSparkStream}}},
    {102, 1, {0, 0, 0}, 0, 0, {{"particle.dds", 7, 200, 0, &kSparkStream}}},
    {111,
     2,
     {0, 0, 0},
     20,
     0,
     {{"laser_sparkle.dds", 7, 30, 0, &kSparkStream}, {"smoke.dds", 7, 30, 0, &kSmokeStream}}},
    {113, 1, {0, 0, 0}, 0, 0, {{"laser_beam_blue.dds", 18, 750, 0, &kBeamStream}}},
    {115, 1, {0, 0, 0}, 0, 0, {{"particle.dds", 7, 20, 0, &kSparkStream}}},
    {119, 1, {0, 0, 0}, 0, 0, {{"laser_beam_red.dds", 18, 1000, 0, &kBeamStream}}},
    {121, 1, {0, 0, 0}, 0, 0, {{"particle.dds", 7, 20, 0, &kSparkStream}}},
    {123,
     2,
     {0, 0, 0},
     0,
     0,
     {{"particle.dds", 7, 0.001f, 150, &kSparkBurst}, {"flame_center_add.dds", 18, 0.001f, 40, &kGlowBurst}}},
    {127,
     5,
     {0, 0, 0},
     0,
     0,
     {{"particle.dds", 7, 0.001f, 100, &kSparkBurst},
      {"smoke.dds", 7, 0.001f, 150, &kSmokeBurst},
      {"explosion_128.dds", 18, 0.001f, 50, &kGlowBurst},
      {"smoke.dds", 7, 0.001f, 100, &kSmokeBurst},
      {"explosion_debris.dds", 7, 0.001f, 10, &kDebrisBurst}}},
    {130, 1, {0, 0, 0}, 9, 0, {{"smoke.dds", 7, 7, 0, &kSmokeStream}}},
    {131,
     3,
     {0, 0, 0},
     0,
     0,
     {{"flame_center_add.dds", 18, 0.001f, 20, &kGlowBurst},
      {"explosion_smoke.dds", 7, 0.001f, 30, &kSmokeBurst},
      {"smoke.dds", 7, 0.001f, 50, &kSmokeBurst}}},
    {132,
     3,
     {0, 0, 0},
     0,
     0,
     {{"particle.dds", 7, 0.001f, 150, &kSparkBurst},
      {"flame_center_add.dds", 18, 0.001f, 40, &kGlowBurst},
      {"flame_center_add.dds", 7, 0.001f, 60, &kGlowBurst}}},
    {133,
     3,
     {0, 0, 0},
     0,
     0,
     {{"flame_center_add.dds", 18, 0.001f, 40, &kGlowBurst},
      {"smoke.dds", 7, 0.001f, 40, &kSmokeBurst},
      {"explosion_debris.dds", 7, 0.001f, 5, &kDebrisBurst}}},
    {134, 1, {0, 0, 0}, 0, 0, {{"flame_center_add.dds", 18, 0.001f, 400, &kGlowBurst}}},
    {151, 1, {0, 0, 0}, 0, 0, {{"laser_beam_green.dds", 18, 250, 0, &kBeamStream}}},
    {153, 1, {0, 0, 0}, 0, 0, {{"particle.dds", 18, 20, 0, &kSparkStream}}},
    {167, 1, {0, 0, 0}, 0, 0, {{"laser_beam_red.dds", 18, 2000, 0, &kBeamStream}}},
    {168,
     2,
     {0, 0, 0},
     0,
     0,
     {{"tankshot_smoke.dds", 18, 100, 0, &kSmokeStream}, {"smoke.dds", 7, 70, 0, &kSmokeStream}}},
    {185,
     2,
     {0, 0, 0},
     0,
     0,
     {{"tankshot3.dds", 18, 0.001f, 15, &kGlowBurst}, {"tankshot_smoke.dds", 7, 0.001f, 30, &kSmokeBurst}}},
    {186,
     5,
     {0, 0, 0},
     0,
     0,
     {{"tankshot3.dds", 18, 0.001f, 30, &kGlowBurst},
      {"bullet_part.dds", 7, 0.001f, 4, &kDebrisBurst},
      {"bullet_part2.dds", 7, 0.001f, 4, &kDebrisBurst},
      {"bullet_part3.dds", 7, 0.001f, 4, &kDebrisBurst},
      {"flame_sparkle.dds", 7, 0.001f, 15, &kSparkBurst}}},
    {194, 1, {0, 0, 0}, 0, 0, {{"laser_beam_blue.dds", 18, 2000, 0, &kBeamStream}}},
    {196,
     3,
     {0, 0, 0},
     0,
     0,
     {{"flame_center_add.dds", 18, 0.001f, 40, &kGlowBurst},
      {"smoke.dds", 7, 0.001f, 40, &kSmokeBurst},
      {"explosion_debris.dds", 7, 0.001f, 5, &kDebrisBurst}}},
    {197,
     2,
     {0, 0, 0},
     14,
     0,
     {{"smoke.dds", 7, 250, 0, &kSmokeStream}, {"flame_center_add.dds", 18, 100, 0, &kFlameStream}}},
    {201,
     2,
     {0, 0, 0},
     0,
     0,
     {{"tankshot3.dds", 18, 200, 1, &kFlameStream}, {"tankshot_smoke.dds", 7, 20, 0, &kSmokeStream}}},
    {202,
     4,
     {0, 0, 0},
     0,
     0,
     {{"bullethit.dds", 18, 25, 0, &kFlameStream},
      {"flame_sparkle.dds", 7, 15, 0, &kSparkStream},
      {"flame_sparkle.dds", 7, 15, 0, &kSparkStream},
      {"tankshot_smoke.dds", 7, 30, 0, &kSmokeStream}}},
    {205, 1, {0, 0, 0}, 0, 0, {{"waterway.dds", 7, 50, 0, &kSprayStream}}},
    {206, 1, {0, 0, 0}, 0, 0, {{"waterway.dds", 7, 50, 0, &kSprayStream}}},
    {207,
     5,
     {0, 0, 0},
     0,
     0,
     {{"smoke.dds", 7, 300, 0, &kSmokeStream},
      {"waterway.dds", 7, 50, 0, &kSprayStream},
      {"waterway.dds", 7, 50, 0, &kSprayStream},
      {"waterway.dds", 7, 100, 0, &kSprayStream},
      {"waterway.dds", 7, 100, 0, &kSprayStream}}},
    {209, 1, {0, 0, 0}, 0, 0, {{"particle.dds", 7, 150, 0, &kSparkStream}}},
    {210,
     2,
     {0, 0, 0},
     0,
     0,
     {{"particle.dds", 7, 0.001f, 50, &kSparkBurst}, {"flame_center_add.dds", 18, 0.001f, 10, &kGlowBurst}}},
    {232,
     2,
     {0, 0, 0},
     0,
     234,
     {{"flame_center_white_add.dds", 18, 0.001f, 120, &kLateFlash232},
      {"small_lightning.dds", 18, 30, 0, &kBeamStream}}},
    {235,
     2,
     {0, 0, 0},
     0,
     0,
     {{"explosion_debris_large.dds", 18, 30, 0, &kDebrisStream},
      {"explosion_debris.dds", 18, 15, 0, &kDebrisStream}}},
    {236, 1, {0, 0, 0}, 0, 0, {{"flame_center_white_add.dds", 18, 0.001f, 40, &kGlowBurst}}},
    {237, 1, {0, 0, 0}, 0, 0, {{"small_lightning.dds", 18, 60, 0, &kBeamStream}}},
    {238,
     2,
     {0, 0, 0},
     0,
     0,
     {{"flame_center_white_add.dds", 18, 0.001f, 30, &kGlowBurst},
      {"particle.dds", 18, 0.001f, 20, &kSparkBurst}}},
    {241, 1, {0, 0, 0}, 0, 0, {{"laser_beam_blue.dds", 18, 0.001f, 80, &kSparkBurst}}},
    {242, 1, {0, 0, 0}, 0, 0, {{"particle.dds", 18, 0.001f, 10, &kSparkBurst}}},
    {246,
     2,
     {0, 0, 0},
     0,
     0,
     {{"star.dds", 18, 0.001f, 1, &kStarBurst}, {"star.dds", 18, 0.001f, 1, &kStarBurst}}},
    {247, 1, {0, 0, 0}, 0, 0, {{"star.dds", 18, 0.001f, 5, &kStarBurst}}},
    {255,
     2,
     {0, 0, 0},
     0,
     0,
     {{"particle.dds", 18, 20, 10, &kSparkStream}, {"smoke.dds", 7, 70, 0, &kSmokeStream}}},
    {256,
     3,
     {0, 0, 0},
     0,
     0,
     {{"tankshot3.dds", 18, 0.001f, 10, &kGlowBurst},
      {"tankshot_smoke.dds", 7, 0.001f, 10, &kSmokeBurst},
      {"smoke.dds", 7, 0.001f, 8, &kSmokeBurst}}},
    {257,
     3,
     {0, 0, 0},
     0,
     0,
     {{"flame_center_add.dds", 18, 0.001f, 15, &kGlowBurst},
      {"smoke.dds", 7, 0.001f, 15, &kSmokeBurst},
      {"bullet_part2.dds", 7, 0.001f, 10, &kDebrisBurst}}},
    {263,
     2,
     {0, 0, 0},
     0,
     0,
     {{"flamethrower_flame.dds", 18, 140, 1, &kFlameStream},
      {"flamethrower_flame.dds", 7, 66, 1, &kFlameStream}}},
    {265,
     2,
     {0, 0, 0},
     0,
     0,
     {{"flamethrower_flame.dds", 18, 300, 1, &kFlameStream},
      {"flamethrower_flame.dds", 7, 100, 1, &kFlameStream}}},
    {267,
     2,
     {0, 0, 0},
     25,
     0,
     {{"flamethrower_flame.dds", 18, 50, 1, &kJetHot267},
      {"flamethrower_flame.dds", 7, 50, 1, &kJetCool267}}},
    {268,
     5,
     {0, 0, 0},
     0,
     0,
     {{"smoke.dds", 7, 300, 0, &kSmokeStream},
      {"waterway.dds", 7, 25, 0, &kSprayStream},
      {"waterway.dds", 7, 25, 0, &kSprayStream},
      {"waterway.dds", 7, 50, 0, &kSprayStream},
      {"waterway.dds", 7, 50, 0, &kSprayStream}}},
    {272,
     4,
     {0, 15, 0},
     0,
     0,
     {{"flame_center_add.dds", 18, 0.001f, 15, &kGlowBurst},
      {"smoke.dds", 7, 0.001f, 15, &kSmokeBurst},
      {"earth_explosion_small.dds", 7, 0.001f, 15, &kDebrisBurst},
      {"earth_explosion_big.dds", 7, 0.001f, 15, &kDebrisBurst}}},
    {273,
     2,
     {0, 0, 0},
     0,
     278,
     {{"water_explosion_drops.dds", 7, 0.001f, 40, &kSprayBurst},
      {"water_explosion_center.dds", 7, 0.001f, 50, &kSprayBurst}}},
    {277,
     5,
     {0, 0, 0},
     0,
     0,
     {{"flame_center_add.dds", 18, 0.001f, 15, &kGlowBurst},
      {"smoke.dds", 7, 0.001f, 15, &kSmokeBurst},
      {"bullet_part2.dds", 7, 0.001f, 10, &kDebrisBurst},
      {"water_explosion_drops.dds", 7, 0.001f, 40, &kSprayBurst},
      {"water_explosion_center.dds", 7, 0.001f, 50, &kSprayBurst}}},
    {382, 1, {0, 5, 0}, 0, 0, {{"tankdustandsmoke.dds", 7, 20, 0, &kDustStream}}},
    {387,
     2,
     {0, 0, 0},
     0,
     388,
     {{"water_explosion_drops.dds", 7, 0.001f, 5, &kSprayBurst},
      {"water_explosion_center.dds", 7, 0.001f, 5, &kSprayBurst}}},
    {398, 1, {0, 5, 0}, 0, 0, {{"tankdustandsmoke.dds", 7, 0.0001f, 40, &kDustBurst}}},
    {399, 1, {0, 5, 0}, 0, 0, {{"tankdustandsmoke.dds", 7, 0.0001f, 40, &kDustBurst}}},
    {400, 1, {0, 5, 0}, 0, 0, {{"tankdustandsmoke.dds", 7, 0.0001f, 50, &kDustBurst}}},
    {411, 1, {0, 0, 0}, 0, 0, {{"snow.dds", 7, 500, 0, &kSnowStream}}},
    {415, 1, {0, 0, 0}, 0, 0, {{"smoke.dds", 7, 200, 0, &kSmokeStream}}},
    {416, 1, {0, 0, 0}, 23, 0, {{"flame_center_add.dds", 18, 100, 0, &kFlameStream}}},
    {419,
     3,
     {0, 0, 0},
     0,
     0,
     {{"flame_center_add.dds", 18, 0.001f, 40, &kGlowBurst},
      {"smoke.dds", 7, 0.001f, 40, &kSmokeBurst},
      {"explosion_debris.dds", 7, 0.001f, 5, &kDebrisBurst}}},
    {424,
     2,
     {0, 0, 0},
     0,
     0,
     {{"smoke.dds", 18, 100, 0, &kSmokeStream}, {"small_lightning.dds", 18, 60, 0, &kBeamStream}}},
    {426, 1, {0, 0, 0}, 0, 0, {{"small_lightning.dds", 18, 60, 0, &kBeamStream}}},
    {430,
     3,
     {0, 0, 0},
     0,
     0,
     {{"smoke.dds", 18, 100, 0, &kSmokeStream},
      {"smoke.dds", 7, 100, 0, &kSmokeStream},
      {"flame_center_add.dds", 18, 30, 0, &kFlameStream}}},
    {432, 1, {0, 0, 0}, 0, 0, {{"smoke.dds", 18, 50, 0, &kSmokeStream}}},
};

// Merges a record row with its look into one slot of the emitter. Most members are plain copies,
// but the tangent group, the direction spread and the unused curve keys are left as the slot had
// them. The slot should therefore still hold its defaults on entry.
void WriteRecord(enParticleTypeParams& p, const ParticleRecordRow& row) {
    // Bound by reference, since a look carries eight curves of five keys and a copy for each
    // record would gain nothing.
    const ParticleLook& look = *row.look;
    p.TextureName = row.texture;
    p.Material = row.material;
    p.DrawOrder = look.drawOrder;
    p.IsEmitterLocked = 0;
    // Rate and starting number are written as a pair; together they decide between stream and
    // burst. There is no separate flag for a burst, so changing one of them alone can turn one
    // sort into the other.
    p.ParticlesPerSecond = row.perSecond;
    p.InitialNumberOfParticles = row.initial;
    p.BaseLifeTime = look.life;
    p.BaseLifeTimeVariance = look.lifeVariance;
    p.BaseSize = look.size;
    p.BaseSizeVariance = look.sizeVariance;
    p.BaseSpeed = look.speed;
    p.BaseSpeedVariance = look.speedVariance;
    // Looks without a tangent skip this group, and the slot's defaults stay. That includes
    // DirectionRelativeness, so setting the flag also changes how the record treats its direction,
    // even if the tangent speed is 0.
    if (look.tangent) {
        p.TangentSpeed = look.tangentSpeed;
        p.TangentSpeedVariance = look.tangentSpeedVariance;
        p.TangentDirection = look.tangentDirection;
        // Fixed here, so a look can choose the width of the range but not its start. A ring from a
        // quarter turn onwards, say, would need a new member in ParticleLook.
        p.TangentAngleMin = 0.0f;
        p.TangentAngleMax = look.tangentAngleMax;
        p.DirectionRelativeness = 0;
    }
    p.BaseAngle = look.angle;
    p.BaseAngleVariance = look.angleVariance;
    p.BaseAngleSpeed = look.angleSpeed;
    p.BaseAngleSpeedVariance = look.angleSpeedVariance;
    p.BaseAngleSpeedDirection = 1;
    p.BaseDirection = look.direction;
    // Written only on request, so that a look without a spread keeps the slot's default and does
    // not force it to zero.
    if (look.directionVariance) p.BaseDirectionVariance = look.directionSpread;
    p.BasePosition = look.position;
    p.BasePositionVariance = look.positionVariance;
    // The curves overwrite just the keys they carry. For kBeamStream that is keys 0 and 1 of the
    // size curve, while kBlastGlow37 replaces keys 0 to 2.
    look.sizeCurve.writeTo(p.SizeOverTime);
    look.speedCurve.writeTo(p.SpeedOverTime);
    // Must come after SpeedOverTime has been written, as it copies the finished curve, including
    // the keys the look did not touch. It applies to looks without a tangent too. By default the
    // ring thus slows in step with the forward speed, and OwnTangentCurve replaces that for chosen
    // records.
    p.TangentSpeedOverTime = p.SpeedOverTime;
    look.gravityCurve.writeTo(p.GravityAccelerationOverTime);
    look.angleSpeedCurve.writeTo(p.AngleSpeedOverTime);
    look.red.writeTo(p.ColorOverTimeR);
    look.green.writeTo(p.ColorOverTimeG);
    look.blue.writeTo(p.ColorOverTimeB);
    look.transparency.writeTo(p.TransparencyOverTime);
}

// A tangent-speed curve of its own, four keys.
void OwnTangentCurve(enParticleTypeParams& p, float start, float end) {
    // Holds the start value until 0.3, moves to the end value by 0.7 and holds it there. With 1
    // and 0.3, the values are 1, 1, 0.3 and 0.3 at the times 0, 0.3, 0.7 and 1.
    const ParticleCurve curve{{0, start}, {0.3f, start}, {0.7f, end}, {1, end}};
    // Replaces keys 0 to 3; key 4 remains as WriteRecord copied it from the speed curve. This has
    // to run after WriteRecord, which would otherwise overwrite the curve again.
    curve.writeTo(p.TangentSpeedOverTime);
}

}  // namespace

// Fills the table's kinds first and then corrects single records of 127, 131 and 134, which need
// finished records to work on. Each kind's PS must already point to a particle system of its own,
// because it is followed without a check and a shared one would end up with the last kind's
// values. Run it once per bank, since children are appended.
void enEffectsFactory::fillParticleSystemTemplates() {
    for (const ParticleKindRow& row : kParticleKinds) {
        enEffectsCreationParameters& entry = bank_[row.kind];
        // Sprite templates store 1 in this field. The value has to agree with the members filled
        // in below, here those reached through PS.
        entry.EffectClassType = 3;
        entry.LocalPosition = row.localPosition;
        entry.RelativePosition = row.relativePosition;
        enParticleEmitter& emitter = entry.PS->PSDescription;
        // Long enough to act as "no end" for streams, so these templates do not stop by themselves
        // after a short time. A stream meant to end sooner has to be ended by other means.
        emitter.EmitterLifeTime = 10000.0f;
        emitter.EmitterDirection = {0, 0, 0};
        emitter.EmitterPosition = {0, 0, 0};
        // Taken from the row and not counted from the records, which is how kind 61 can store a
        // second record without announcing it.
        emitter.ParticleTypesNumber = row.types;
        // The bound is tested before the texture, so records[5] is not read when a row is full, as
        // in kind 127. With two records the loop ends at index 2 on the null texture, and the
        // slots from there on keep their defaults. For kind 61 both records are written although
        // the number of types is 1.
        for (int32_t i = 0; i < 5 && row.records[i].texture; ++i)
            WriteRecord(emitter.ParticleTypesParams[i], row.records[i]);
        if (row.childKind != 0) {
            // Starts from the default parameters, so children other than 234 are added without any
            // setting of their own.
            enEffectParameters block;
            // The lightning bolt of kind 232 flies at speed 5.
            if (row.childKind == 234) block.setSpeed(5.0f);
            // Appends to the list and does not replace it, so children added earlier stay and a
            // repeated fill would give the effect two copies.
            entry.childEffects.push_back({row.childKind, block});
        }
    }

    // The big explosion's smoke, flash and second smoke spin their ring out on curves of their own,
    // and its flash keeps the default's middle colour key.
    enParticleTypeParams* big = bank_[127].PS->PSDescription.ParticleTypesParams;
    // Indices follow the order of the records of kind 127: 0 is the sparks, 1 the first smoke, 2
    // the explosion_128.dds flash, 3 the second smoke and 4 the debris. Reordering that row
    // without changing these lines would adjust the wrong records.
    OwnTangentCurve(big[1], 1.0f, 0.3f);
    OwnTangentCurve(big[2], 1.0f, 0.5f);
    // The second smoke drops to 0.2, the lowest of the three, against 0.3 for the first smoke.
    // Both use kSmokeBurst, so this curve is one of the few things that tell them apart.
    OwnTangentCurve(big[3], 1.0f, 0.2f);
    // Copies the key by value out of a temporary default curve, which is gone after this line. It
    // cannot be read from big[2] any more, because WriteRecord has already put the look's second
    // key there.
    const enTimedBehaviorKey middle = enTimedBehaviorCurve{}.keys[1];
    // kGlowBurst has two colour keys, so after WriteRecord key 1 sits at time 1, holding 0.6 for
    // red. Left alone it would share its time with the new key 2; putting the default back frees
    // the middle for a three-key curve.
    big[2].ColorOverTimeR.keys[1] = middle;
    big[2].ColorOverTimeG.keys[1] = middle;
    big[2].ColorOverTimeB.keys[1] = middle;
    // Red now starts at 0.7 and reaches 1 at the end, the opposite of the shared look, where it
    // falls from 1 to 0.6. Changes to the colours of kGlowBurst therefore do not show in this
    // record.
    big[2].ColorOverTimeR.keys[0] = {0, 0.7f};
    big[2].ColorOverTimeR.keys[2] = {1, 1};
    big[2].ColorOverTimeG.keys[0] = {0, 0.7f};
    // Green ends at 1 like red, where the shared look lets it fall to 0.2, so the flash brightens
    // to yellow instead of darkening to red.
    big[2].ColorOverTimeG.keys[2] = {1, 1};
    // Blue gets the same treatment at a lower level, 0.2 to 0.4, which keeps the flash warm.
    big[2].ColorOverTimeB.keys[0] = {0, 0.2f};
    big[2].ColorOverTimeB.keys[2] = {1, 0.4f};
    // Record 0 of kind 131 is its glow. The copied speed curve would have ended at 0.5; this one
    // holds 1 for longer and then ends a little lower, at 0.4. The two smoke records of that kind
    // keep the copied curve.
    OwnTangentCurve(bank_[131].PS->PSDescription.ParticleTypesParams[0], 1.0f, 0.4f);
    // The single glow record of kind 134 starts at 1.5, above the 1 used by the others, so its 400
    // particles open into a wider ring before settling at 0.5.
    OwnTangentCurve(bank_[134].PS->PSDescription.ParticleTypesParams[0], 1.5f, 0.5f);
}
