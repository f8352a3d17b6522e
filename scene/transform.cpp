#include "scene/transform.h"

#include <algorithm>
#include <utility>

#include "core/base/engine_time.h"
#include "core/base/user_data/log.h"
#include "scene/effect.h"
#include "scene/effects/bounding_box.h"
#include "scene/links/effects_factory_link.h"
#include "scene/links/scene_view.h"
#include "scene/links/terrain_alignment.h"
#include "script/host/packages/bound_objects.h"

namespace gfx = plat::gfx;

enTransform::enTransform() {
    typeCode = kClassNode;
    item.owner = this;
    item.pixelShader = 16;
    item.primitiveType = gfx::kPtTriangleList;
    // The shader matrices start empty; drawable classes fill them before they submit the item.
    const gfx::Matrix zero{{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}};
    for (gfx::Matrix& m : item.transforms) m = zero;
    currentCommand.ownerLink = this;
}

enTransform::~enTransform() {
    // Still a plain node here: the virtual calls below are this class's own.
    stopCommand();
    removeAllEffects();
    if (helicopterMover) {
        enTransform* mover = helicopterMover;
        helicopterMover = nullptr;
        mover->Release();
    }
    if (localBox) std::exchange(localBox, nullptr)->Release();
    if (aggregateBox) std::exchange(aggregateBox, nullptr)->Release();
    interpolators.clear();
    extraItems.reset();
    item.allocatePalette(0);
    animationQueue.clear();
    commandQueue.clear();
    // Script values that still name the node no longer reach it.
    ScriptForgetObject(this, sizeof(enTransform));
}

// ---- Update -------------------------------------------------------------------------------------

uint32_t enTransform::update(float dt) {
    age += dt;
    if (age >= lifeTime) {
        deadFlag = 1;
        return kFinished;
    }
    // Scripts run below may drop the last reference to this node; it goes when the update ends.
    AddRef();
    checkScript();
    updateChildren(dt);
    updateBounds();
    updateInterpolators(dt);
    if (drape == 1) {
        const gfx::Vec3 position = getWorldPosition();
        if (gfx::Vec3Length(position - lastDrapedPosition) > 1.0f) {
            lastDrapedPosition = position;
            drapeOnTerrain();
        }
    }
    const uint32_t result = deadFlag != 0 ? kFinished : 0;
    Release();
    return result;
}

void enTransform::updateChildren(float dt) {
    size_t i = 0;
    while (i < children.size()) {
        enTransform* child = children[i];
        // The child's update may run scripts that change this list or release the child.
        child->AddRef();
        const uint32_t result = child->update(dt);
        size_t at = i < children.size() && children[i] == child ? i : children.size();
        if (at == children.size()) {
            const auto found = std::find(children.begin(), children.end(), child);
            at = static_cast<size_t>(found - children.begin());
        }
        if (result == kFinished) {
            child->deadFlag = 1;
            if (at < children.size()) {
                unlinkAt(at);
                i = at;
            }
        } else if (at < children.size()) {
            i = at + 1;
        }
        child->Release();
    }
}

void enTransform::updateInterpolators(float dt) {
    for (auto it = interpolators.begin(); it != interpolators.end();) {
        if (it->update(dt) == enInterpolator::kFinished) {
            it = interpolators.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- Life and death -----------------------------------------------------------------------------

int32_t enTransform::suspend() {
    suspended = 1;
    lifeTime = age + kForever;
    onSuspend(false);
    return 1;
}

void enTransform::suspendedDestroy(float t) {
    suspended = 1;
    lifeTime = age + t;
    onSuspend(true);
}

void enTransform::resume() {
    suspended = 0;
    onResume();
}

// ---- Owners and children ------------------------------------------------------------------------

void enTransform::addChild(enTransform* child) {
    if (!child) return;
    child->AddRef();
    children.push_back(child);
}

bool enTransform::hasChild(const enTransform* child) const {
    return std::find(children.begin(), children.end(), child) != children.end();
}

void enTransform::releaseChild(enTransform* child) {
    // A child someone else still holds stops counting in this chain and forgets this node, which
    // may go before it.
    if (child->refCount > 1 && child->owner == this) {
        if (child->busyCount != 0) removeBusy(child->busyCount);
        child->owner = nullptr;
    }
    child->Release();
}

void enTransform::unlinkAt(size_t i) {
    enTransform* child = children[i];
    children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
    releaseChild(child);
}

void enTransform::removeEffect(enTransform* child) {
    const auto found = std::find(children.begin(), children.end(), child);
    if (found != children.end()) unlinkAt(static_cast<size_t>(found - children.begin()));
}

void enTransform::removeAllEffects() {
    while (!children.empty()) {
        enTransform* child = children.front();
        children.erase(children.begin());
        child->deadFlag = 1;
        releaseChild(child);
    }
}

void enTransform::removeSpaceHoldingEffects() {
    for (size_t i = 0; i < children.size();) {
        if (children[i]->heldSpace != 0.0f) {
            unlinkAt(i);
        } else {
            ++i;
        }
    }
}

void enTransform::killEffect(int32_t kind) {
    enTransform* self = currentCommand.ownerLink ? currentCommand.ownerLink : this;
    for (int32_t n = 0;; ++n) {
        enTransform* child = self->findEffect(kind, n);
        if (!child) return;
        if (child->deadFlag == 0) {
            child->deadFlag = 1;
            return;
        }
    }
}

void enTransform::killEffectsOfKind(int32_t kind, bool all) {
    for (size_t i = 0; i < children.size();) {
        if (children[i]->getEffectType() == kind) {
            unlinkAt(i);
            if (!all) return;
        } else {
            ++i;
        }
    }
}

void enTransform::setOwnerLink(enTransform* newOwner) {
    owner = newOwner;
    if (newOwner) setIgnoreCamera(newOwner->ignoreCamera);
}

void enTransform::setTransformOwner(enTransform* newOwner) {
    if (newOwner) {
        attachToOwner(newOwner);
    } else {
        detachFromOwner();
    }
}

enTransform* enTransform::attachToOwner(enTransform* newOwner) {
    if (newOwner == owner) return owner;
    if (!newOwner) return detachFromOwner();
    // A node under itself would make every walk up the chain endless.
    for (enTransform* n = newOwner; n; n = n->owner) {
        if (n == this) {
            LogError("attachToOwner: a node cannot be attached below itself");
            return owner;
        }
    }
    AddRef();
    enSceneView* view = GetSceneView();
    if (view) view->removeTransform(this);

    gfx::Matrix inverse;
    gfx::MatrixInverse(newOwner->getWorldMatrix(), &inverse);
    setLocalMatrix(gfx::MatrixMultiply(getWorldMatrix(), inverse));

    enTransform* previous = owner;
    owner = newOwner;
    setIgnoreCamera(newOwner->ignoreCamera);
    if (!newOwner->hasChild(this)) {
        if (typeCode != kClassCamera) newOwner->addChild(this);
        const int32_t busy = busyCount;
        busyCount = 0;
        idleSince = gEngineTime;
        addBusy(busy);
    }
    Release();
    return previous;
}

enTransform* enTransform::detachFromOwner() {
    if (!owner) return nullptr;
    enTransform* old = owner;
    AddRef();
    const int32_t busy = busyCount;
    old->removeBusy(busy);
    if (busy == 0) idleSince = gEngineTime;

    const bool plainMatrix = typeCode == kClassOrientedSprite && hasOrientationTarget();
    setLocalMatrix(plainMatrix ? enTransform::getWorldMatrix() : getWorldMatrix());
    owner = nullptr;
    afterDetach();
    if (moveType == 1) {
        const gfx::Matrix world = getWorldMatrix();
        const gfx::Vec3 lookAt = getWorldPosition() + gfx::Vec3{world.m[2][0], world.m[2][1], world.m[2][2]};
        AlignToTerrain(*this, &lookAt);
    }
    if (typeCode != kClassCamera) {
        if (enSceneView* view = GetSceneView()) view->addTransform(this);
    }
    old->removeEffect(this);
    Release();
    return old;
}

void enTransform::detachAndStop() {
    AddRef();
    detachFromOwner();
    removeAllEffects();
    stopCommand();
    Release();
}

// ---- Busy count ---------------------------------------------------------------------------------

void enTransform::addBusy(int32_t n) {
    for (enTransform* node = this; node; node = node->owner) node->busyCount += n;
}

void enTransform::removeBusy(int32_t n) {
    for (enTransform* node = this; node; node = node->owner) node->removeBusySingle(n);
}

void enTransform::removeBusySingle(int32_t n) {
    const int32_t previous = busyCount;
    busyCount -= n;
    if (n != 0 && previous == n) idleSince = gEngineTime;
}

bool enTransform::isBusy() {
    if (currentCommand.command != 0) return true;
    for (enTransform* child : children) {
        if (child->isBusy()) return true;
    }
    return false;
}

// ---- Finders ------------------------------------------------------------------------------------

enTransform* enTransform::findEffect(int32_t kind, int32_t n) {
    for (enTransform* child : children) {
        if (child->getEffectType() != kind) continue;
        if (n == 0) return child;
        --n;
    }
    return nullptr;
}

enTransform* enTransform::findEffectRecursive(int32_t kind, int32_t& counter) {
    for (enTransform* child : children) {
        if (child->getEffectType() == kind) {
            if (counter == 0) return child;
            --counter;
        } else if (enTransform* found = child->findEffectRecursive(kind, counter)) {
            return found;
        }
    }
    return nullptr;
}

enTransform* enTransform::findByUID(int32_t wanted) {
    if (uid == wanted) return this;
    for (enTransform* child : children) {
        if (enTransform* found = child->findByUID(wanted)) return found;
    }
    return nullptr;
}

enTransform* enTransform::findEffectOfFactoryClass(int32_t* counter) {
    enSceneEffectsFactory* factory = GetSceneEffectsFactory();
    if (!factory) return nullptr;
    for (enTransform* child : children) {
        if (factory->getTemplateInt(child->getEffectType()) != 1) continue;
        if (!counter || *counter == 0) return child;
        --*counter;
    }
    return nullptr;
}

bool enTransform::getIsPlacesVisible() {
    enSceneEffectsFactory* factory = GetSceneEffectsFactory();
    return factory && factory->isPlacesVisible(getEffectType());
}

// ---- Drawing ------------------------------------------------------------------------------------

void enTransform::drawChildren() {
    for (size_t i = 0; i < children.size(); ++i) {
        if (enEffect* effect = children[i]->asEffect()) effect->draw();
    }
}

// ---- Cargo space --------------------------------------------------------------------------------

float enTransform::getFreeCargoSpace() const {
    float held = reservedSpace;
    for (const enTransform* child : children) held += child->heldSpace;
    return capacity - held;
}

// ---- Animation queue ----------------------------------------------------------------------------

void enTransform::addAnimationToQueue(int32_t animation, int32_t repeats) {
    animationQueue.push_back({animation, repeats, 0.0f});
    if (currentAnimation == 0) {
        const enAnimationEntry front = animationQueue.front();
        animationQueue.pop_front();
        currentAnimation = front.animation;
        repeatCount = front.repeats;
        animationTime = front.time;
    }
}

void enTransform::nextAnimation() {
    if (currentAnimation == 0 && !animationQueue.empty()) repeatCount = 0;
    if (repeatCount != 0) return;
    if (animationQueue.empty()) {
        currentAnimation = 0;
        repeatCount = kIdleRepeatCount;
        return;
    }
    const enAnimationEntry front = animationQueue.front();
    animationQueue.pop_front();
    currentAnimation = front.animation;
    repeatCount = front.repeats;
    animationTime = front.time;
}

void enTransform::resetAnimations() {
    animationQueue.clear();
    currentAnimation = 0;
    animationTime = 0.0f;
    repeatCount = kIdleRepeatCount;
}
