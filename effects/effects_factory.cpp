/*
 * Turns an effect kind into a scene object: the kind picks a bank entry, and the object comes from
 * the special-kind dispatch or, for other kinds, from the builder of the entry's EffectClassType.
 * createEffect and createEffectFromParameters wrap that step, then run the entry's onCreate
 * function and set capacity and held space. Scripts can rewrite the bank in the middle of a
 * creation, so values needed after a script are copied out before it runs. Effects queued by
 * addPending are held by reference until update drains them.
 */
#include "effects/effects_factory.h"

#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "scene/effect.h"
#include "scene/transform.h"

namespace {

// The node an effect made on an owner is built on: the node running the owner's current command,
// or the owner itself when it started its own command or never had one.
enTransform* CommandNode(enTransform* owner) {
    if (!owner) return nullptr;
    return owner->currentCommand.ownerLink ? owner->currentCommand.ownerLink : owner;
}

}  // namespace

// The engine's start-up may run this on a worker thread, so whatever fillBank calls must keep to
// the factory's own members.
enEffectsFactory::enEffectsFactory() : bank_(std::make_unique<enEffectsCreationParameters[]>(kKindCount)) {
    fillBank();
}

enEffectsFactory::~enEffectsFactory() {
    std::list<enTransform*> pending;
    // Emptied into a local list first, so a release that leads back to addPending cannot change
    // the list being walked.
    pending.swap(pending_);
    for (enTransform* effect : pending) effect->Release();
}

enTransform* enEffectsFactory::createEffect(int32_t kind, enTransform* owner,
                                            const enEffectParameters* block) {
    if (!isKind(kind)) {
        LogError("createEffect: no effect kind %d (kinds are 0 to %d)", kind, kKindCount - 1);
        return nullptr;
    }
    // Negative means not read yet; the 0 or 1 stored here then stays for the factory's life, so a
    // later change of the setting is not seen.
    if (showAI_ < 0) showAI_ = GetSettingFlag(nullptr, "Misc", "ShowAI", false) ? 1 : 0;
    if (!showAI_ && kind == kDebugLabelKind) return nullptr;
    if (kind == kFireArrowKind && !owner) {
        // The arrow takes its number from the node the 3D view made it on.
        LogError("createEffect: fire arrow kind %d needs an owner", kind);
        return nullptr;
    }

    enTransform* node = CommandNode(owner);
    enTransform* effect = createByKind(kind, node, block);
    if (!effect) return nullptr;
    if (node) node->addChild(effect);

    // What the template says now: the onCreate function may run a script that rewrites it.
    const enEffectsCreationParameters& entry = bank_[kind];
    const float capacity = entry.capacity;
    const float heldSpace = entry.heldSpace;
    if (!entry.onCreate.empty()) {
        // A copy, because the script may replace the entry's string while runScript is still using
        // the characters.
        const std::string function = entry.onCreate;
        effect->runScript(function.c_str());
    }
    // Returns before the capacity and held space steps, so a fire arrow keeps whatever its builder
    // and script gave it.
    if (kind == kFireArrowKind) {
        // The arrow stands free in the world under the number the 3D view gave the owner's command.
        const int32_t arrowUID = node->currentCommand.fireLink;
        effect->detachFromOwner();
        effect->uid = arrowUID;
        return effect;
    }
    // Set after the script, so the template's values replace any the script gave the effect.
    effect->setCapacity(capacity);
    effect->setHeldSpace(heldSpace);
    return effect;
}

enTransform* enEffectsFactory::createEffectFromParameters(const enEffectsCreationParameters& record,
                                                          enTransform* owner,
                                                          const enEffectParameters* block) {
    enEffectsCreationParameters& scratch = bank_[kScratchKind];
    // A caller may pass entry 801 itself, obtained from templateEntry; the record is then already
    // in place.
    if (&record != &scratch) scratch = record;
    // Kept before building: a child's or the onCreate function's script may write the scratch
    // entry again.
    const std::string onCreate = scratch.onCreate;
    const float capacity = scratch.capacity;
    const float heldSpace = scratch.heldSpace;
    // Kind 801 has no case in createSpecial, so the record's EffectClassType alone chooses the
    // builder, whichever kind the record was copied from.
    enTransform* effect = createByKind(kScratchKind, owner, block);
    if (!effect) return nullptr;
    if (!onCreate.empty()) effect->runScript(onCreate.c_str());
    effect->setCapacity(capacity);
    effect->setHeldSpace(heldSpace);
    return effect;
}

enTransform* enEffectsFactory::createByKind(int32_t kind, enTransform* owner,
                                            const enEffectParameters* block) {
    if (!isKind(kind)) {
        LogError("createByKind: no effect kind %d (kinds are 0 to %d)", kind, kKindCount - 1);
        return nullptr;
    }
    bool handled = false;
    enTransform* special = createSpecial(kind, owner, block, &handled);
    // Tells a refused special kind from an ordinary one, as both give null: kind 5 without an
    // owner stops here instead of falling through to its template's class builder.
    if (handled) return special;
    return createByClassType(kind, owner, block);
}

enTransform* enEffectsFactory::createByClassType(int32_t kind, enTransform* owner,
                                                 const enEffectParameters* block) {
    const int32_t classType = bank_[kind].EffectClassType;
    switch (classType) {
        case 1:
            return createOrientedSprite(kind, owner, block);
        case 2:
            return createGeometry(kind, owner, block);
        case 3:
            return createParticleSystem(kind, owner);
        case 4:
            return createLight(kind, owner);
        case 5:
            return createTrajectory(kind, owner, block, nullptr);
        case 8:
            return createSound(kind, owner);
        case 9:
            return createEffectsEmitter(kind, owner);
        case 10:
            return createProjectedSprite(kind, owner);
        default:
            LogNotice("??Unknown effect type - %d", kind);
            return nullptr;
    }
}

// ---- Templates -------------------------------------------------------------------------------------

enEffectsCreationParameters* enEffectsFactory::templateEntry(int32_t kind) {
    if (!isKind(kind)) {
        LogError("effect template: no effect kind %d (kinds are 0 to %d)", kind, kKindCount - 1);
        return nullptr;
    }
    // The bank is never reallocated, so the pointer holds for the factory's life, and a write
    // through it shows in the next creation of that kind.
    return &bank_[kind];
}

bool enEffectsFactory::getTemplate(int32_t kind, enEffectsCreationParameters& out) {
    const enEffectsCreationParameters* entry = templateEntry(kind);
    if (!entry) return false;
    out = *entry;
    return true;
}

bool enEffectsFactory::setTemplate(int32_t kind, const enEffectsCreationParameters& record) {
    enEffectsCreationParameters* entry = templateEntry(kind);
    if (!entry) return false;
    *entry = record;
    return true;
}

// Returns the entry's effectUsageType; 0 is also the answer for a bad kind, so it does not prove
// that the entry exists.
int32_t enEffectsFactory::getTemplateInt(int32_t kind) {
    const enEffectsCreationParameters* entry = templateEntry(kind);
    return entry ? entry->effectUsageType : 0;
}

int32_t enEffectsFactory::getTemplateClassType(int32_t kind) {
    const enEffectsCreationParameters* entry = templateEntry(kind);
    return entry ? entry->EffectClassType : 0;
}

bool enEffectsFactory::isPlacesVisible(int32_t kind) {
    const enEffectsCreationParameters* entry = templateEntry(kind);
    return entry && entry->isPlacesVisible != 0;
}

// ---- Per-frame ------------------------------------------------------------------------------------

void enEffectsFactory::addPending(enTransform* effect) {
    if (!effect) return;
    effect->AddRef();
    pending_.push_back(effect);
}

void enEffectsFactory::update() {
    // Tested afresh each round, so an effect queued by another's update is drained in the same
    // call.
    while (!pending_.empty()) {
        enTransform* effect = pending_.front();
        pending_.pop_front();
        // A count of 1 means the list holds the last reference: the update is skipped and the
        // release below ends the effect.
        if (effect->refCount > 1) effect->update(kFirstStep);
        effect->Release();
    }
}
