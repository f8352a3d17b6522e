#pragma once
// enEffectsFactory: builds every visual and sound effect of the program by an integer effect kind.
// It owns the template bank (one enEffectsCreationParameters per kind 0..1800, filled once at
// construction, changed afterwards only by scripts and by the scratch entry 801), turns a request
// for a kind on an owner node with a parameter block into a scene object of the right class, places
// it, and hands it back with the creator's reference. Kinds that need a class or computed geometry
// of their own go to the special-kind dispatch; every other kind to the builder of its template's
// "EffectClassType".
//
// Kinds, template records and parameter blocks reach the factory from scripts and from map
// placement records: every entry point checks the kind, and a kind that needs an owner, its command
// target or a parameter block is refused (null, one log line) when the caller did not give them.
//
// Main thread only: the engine's frame loop and the scripts it runs.
#include <cstdint>
#include <list>
#include <memory>

#include "platform/gfx/gfx_math.h"
#include "scene/effect_parameters.h"
#include "scene/effects_creation_parameters.h"
#include "scene/links/effects_factory_link.h"

class enTransform;
class enEffect;

class enEffectsFactory : public enSceneEffectsFactory {
public:
    static constexpr int32_t kKindCount = 1801;
    static constexpr int32_t kAuroraKind = 800;
    static constexpr int32_t kScratchKind = 801;
    static constexpr int32_t kDebugLabelKind = 75;
    static constexpr int32_t kFireArrowKind = 106;
    static constexpr int32_t kLightGlowKind = 361;
    // How deep child effects may nest: a template's child list may name its own kind (scripts can
    // write any list), which would otherwise recurse without end.
    static constexpr int32_t kMaxChildDepth = 8;
    // How many child effects one creation may make in all: lists that name their own kind several
    // times would otherwise grow a tree of that width to the power of the depth.
    static constexpr int32_t kMaxChildrenPerCreation = 64;
    // How many of a template's curves are bound to one effect: scripts can list any number.
    static constexpr int32_t kMaxTemplateCurves = 8;
    // The first update a builder gives an effect made on an owner.
    static constexpr float kFirstStep = 0.0001f;

    // Builds the default template and the 1801 entries and fills the bank.
    enEffectsFactory();
    ~enEffectsFactory() override;
    enEffectsFactory(const enEffectsFactory&) = delete;
    enEffectsFactory& operator=(const enEffectsFactory&) = delete;

    static bool isKind(int32_t kind) { return kind >= 0 && kind < kKindCount; }

    // ---- Creation (enSceneEffectsFactory) ------------------------------------------------------
    // The effect with the creator's reference, or null. With an owner it is built on the owner's
    // command node and appended to that node's child list.
    enTransform* createEffect(int32_t kind, enTransform* owner, const enEffectParameters* block) override;
    // The same from a caller's record copied into the scratch entry 801; built on the owner itself
    // and not appended to its child list.
    enTransform* createEffectFromParameters(const enEffectsCreationParameters& record, enTransform* owner,
                                            const enEffectParameters* block) override;
    // The dispatch both use: the special kinds, then the builder of the template's class type.
    // Places the object; runs no onCreate and sets no held space or capacity.
    enTransform* createByKind(int32_t kind, enTransform* owner, const enEffectParameters* block);

    // ---- Templates -----------------------------------------------------------------------------
    // Each refuses a kind outside 0..1800 with one log line (false, 0, or null).
    bool getTemplate(int32_t kind, enEffectsCreationParameters& out) override;
    bool setTemplate(int32_t kind, const enEffectsCreationParameters& record) override;
    int32_t getTemplateInt(int32_t kind) override;
    int32_t getTemplateClassType(int32_t kind) override;
    bool isPlacesVisible(int32_t kind) override;
    // The bank entry itself (scripts edit it in place), or null for a kind outside the bank.
    enEffectsCreationParameters* templateEntry(int32_t kind) override;
    const enEffectsCreationParameters& defaultTemplate() const { return default_; }

    // ---- Per-frame -----------------------------------------------------------------------------
    // Drains the pending list: an effect somebody besides the list still holds gets one first
    // update, then the list's reference goes.
    void update();
    // Appends an effect to the pending list with a reference of the list's own.
    void addPending(enTransform* effect) override;
    size_t pendingCount() const { return pending_.size(); }

    // ---- Builders' shared steps ----------------------------------------------------------------
    // Sets the effect's local position from its template's anchor; false (nothing set, logged) when
    // the anchor needs a block or a command target that is not there.
    bool placeEffect(enTransform& effect, int32_t kind, const enEffectParameters* block);
    // Whether placeEffect can place an effect of the template on that owner with that block.
    bool canPlace(int32_t kind, const enTransform* owner, const enEffectParameters* block);
    // Binds a copy of each of the template's interpolators to the effect, in list order.
    void attachTemplateInterpolators(enTransform& effect, int32_t kind, float startTime);
    // Creates each of the template's child effects on the effect, in list order.
    void createChildEffects(enTransform& effect, int32_t kind);

    // ---- Builders ------------------------------------------------------------------------------
    // One per template class type; each returns the new object with the creator's reference, or
    // null (logged) when the template cannot be built on what the caller gave.
    enTransform* createOrientedSprite(int32_t kind, enTransform* owner, const enEffectParameters* block);
    enTransform* createGeometry(int32_t kind, enTransform* owner, const enEffectParameters* block);
    // Null while Graphix "PSCap" is 0: no particle systems are built then.
    enTransform* createParticleSystem(int32_t kind, enTransform* owner);
    enTransform* createLight(int32_t kind, enTransform* owner);
    // The block is required; a start matrix places the shot (null: the trajectory plans it).
    // Kind 7 gives a path mover while the engine's mover switch is on.
    enTransform* createTrajectory(int32_t kind, enTransform* owner, const enEffectParameters* block,
                                  const plat::gfx::Matrix* start);
    // Null when the sound file cannot be had.
    enTransform* createSound(int32_t kind, enTransform* owner);
    enTransform* createEffectsEmitter(int32_t kind, enTransform* owner);
    enTransform* createProjectedSprite(int32_t kind, enTransform* owner);

private:
    // The builder of the template's class type.
    enTransform* createByClassType(int32_t kind, enTransform* owner, const enEffectParameters* block);
    // The special kinds; handled is false when the kind is not one of them.
    enTransform* createSpecial(int32_t kind, enTransform* owner, const enEffectParameters* block,
                               bool* handled);
    // The special kinds' own classes: render modifier, beam, timers, light maps, text labels.
    enTransform* createWireframeModifier(enTransform* owner);
    enTransform* createBeam(enTransform* owner);
    enTransform* createTimer(int32_t kind, enTransform* owner, const enEffectParameters* block);
    enTransform* createLightMap(int32_t kind, enTransform* owner);
    enTransform* createLabel(int32_t kind, enTransform* owner, const enEffectParameters* block);
    // The special kinds whose motion is computed from the owner's scene command.
    enTransform* createGunTurn(int32_t kind, enTransform* owner, const enEffectParameters* block);
    enTransform* createGunRecoil(int32_t kind, enTransform* owner, const enEffectParameters* block);
    enTransform* createShotFromTarget(enTransform* owner);
    enTransform* createTurnToTarget(enTransform* owner);
    enTransform* createShotAtScreenCentre(enTransform* owner, const enEffectParameters* block);
    enTransform* createFallingShell(enTransform* owner);
    enTransform* createShotBetweenNodes(enTransform* owner);
    // Builds the shot kind on the owner from a start matrix with the owner's command target node
    // cleared for the call (the shot flies to the start matrix's line, not at the node).
    enTransform* createShotWithoutTarget(int32_t kind, enTransform* owner, const enEffectParameters& block,
                                         const plat::gfx::Matrix* start);
    // The geometry classes that need more than construction: a mesh loaded by name (scaled for
    // usage type 2), a ring (its radius from the block: null without one), a trail.
    enEffect* createStaticGeometry(int32_t kind);
    enEffect* createRing(int32_t kind, const enEffectParameters* block);
    enEffect* createTrail(int32_t kind, enTransform* owner);
    // The steps every geometry object shares after its class was made.
    void finishGeometry(enEffect& object, int32_t kind, enTransform* owner, const enEffectParameters* block);

    // The bank filling, once, by the constructor: the default template into every entry, the
    // initialisers in this order, then the closing pass. Each initialiser lives in its own source.
    void fillBank();
    void buildDefaultTemplate();
    void fillParticleSystemTemplates();
    void fillOrientedSpriteTemplates();
    void fillLightTemplates();
    void fillTrajectoryTemplates();
    void fillGeometryTemplates();
    void fillSoundTemplates();
    void fillEmitterTemplates();
    void fillUsageTypes();

    std::list<enTransform*> pending_;
    enEffectsCreationParameters default_;
    std::unique_ptr<enEffectsCreationParameters[]> bank_;
    // Misc "ShowAI", read by the first createEffect.
    int32_t showAI_ = -1;
    // Child effects being made inside child effects, and how many the outermost creation made.
    int32_t childDepth_ = 0;
    int32_t childrenMade_ = 0;
};

// Sets an effect's render type; type 1 gives it three copies of its render item (each with a
// skinning palette of its own, as large as the item's) unless it has them already.
void SetEffectRenderType(enEffect& effect, int32_t type);
