// A unit model's construction, look, life and parts, and the node operations it forwards to its
// parts. The frame work (posing, drawing, explosion, revival) is in mesh_instance_frame.cpp.
#include "scene/models/mesh_instance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/base/user_data/log.h"
#include "core/gfx/buffers/index_buffer.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "core/gfx/textures/texture.h"
#include "core/mesh/rigid_skinned_mesh.h"
#include "core/mesh/texture_skin.h"
#include "scene/commands/text_target.h"
#include "scene/effects/bounding_box.h"
#include "scene/effects_creation_parameters.h"
#include "scene/links/effects_factory_link.h"
#include "scene/links/engine_switches.h"
#include "scene/links/scene_view.h"
#include "scene/models/bone_transform.h"
#include "scene/models/model_links.h"

namespace gfx = plat::gfx;

namespace {

constexpr const char* kEnvironmentMapName = "environment_map.dds";
// Used when the skin has no name for the side or its mask does not load.
constexpr const char* kNoReflectionName = "black.dds";
// Parts tagged so play the flying-part scripts of set 92; every other part those of set 38.
constexpr uint32_t kOwnScriptSetTag = 7;
constexpr int32_t kOwnPartScriptSet = 92;
constexpr int32_t kPartScriptSet = 38;

}  // namespace

// The suffix goes before the extension: "hull.dds" becomes "hull_r.dds", and "hull" becomes
// "hull_r".
std::string ReflectionMaskName(const std::string& skinTexture) {
    const size_t dot = skinTexture.rfind('.');
    if (dot == std::string::npos) return skinTexture + "_r";
    return skinTexture.substr(0, dot) + "_r" + skinTexture.substr(dot);
}

// ---- Construction ----------------------------------------------------------------------------------

enMeshInstance::enMeshInstance(const std::string& fileName, const gfx::Vec3& position, int32_t newUID,
                               int32_t kind) {
    enRigidSkinnedMesh* loaded = LoadModelMesh(fileName);
    if (!loaded) LogError("Model: mesh [%s] could not be loaded; the model draws nothing", fileName.c_str());
    init(loaded, position, newUID, kind);
    localMatrix = gfx::MatrixIdentity();
    loadLookTextures();
}

enMeshInstance::enMeshInstance(enRigidSkinnedMesh* given, const gfx::Vec3& position, int32_t newUID,
                               int32_t kind) {
    // The destructor releases the mesh once, so a mesh lent by the caller needs a reference of its
    // own. The constructor above keeps what LoadModelMesh() returned without adding one.
    if (given) given->AddRef();
    init(given, position, newUID, kind);
    localMatrix = gfx::MatrixIdentity();
    // This must follow init(), which sets the mesh and the nation that pick the skin name.
    loadLookTextures();
}

void enMeshInstance::init(enRigidSkinnedMesh* loaded, const gfx::Vec3& position, int32_t newUID, int32_t kind) {
    typeCode = kClassMeshInstance;
    mesh = loaded;
    effectKind = kind;
    // Without a factory, or for a kind it does not know, the move type and script set keep the
    // values they had.
    if (enSceneEffectsFactory* factory = GetSceneEffectsFactory()) {
        enEffectsCreationParameters record;
        if (factory->getTemplate(kind, record)) {
            moveType = record.MoveType;
            scriptSet = record.ScriptSet;
        }
    }
    uid = newUID;
    nation = 1;
    // The mesh and nation must be set by now, since both choose the skin's textures.
    applySkinTextures();
    initRenderItem();
    currentAnimation = 0;
    animationTime = 0.0f;

    const size_t count = mesh ? static_cast<size_t>(mesh->nodeCount()) : 0;
    // There is one matrix per mesh node, at the same index as its part. The parts read their
    // placement from this array, so it is sized before they are made. Without a mesh all these
    // lists are empty.
    boneMatrices.assign(count, gfx::MatrixIdentity());
    skinMatrices.assign(count, gfx::MatrixIdentity());
    bones.reserve(count);
    // Every part exists before any of them lists its descendants.
    for (size_t i = 0; i < count; ++i) bones.push_back(new enBoneTransform());
    for (size_t i = 0; i < count; ++i) {
        enBoneTransform* bone = bones[i];
        bone->init(static_cast<int32_t>(i), this);
        bone->setOwnerLink(this);
        bone->setIgnoreCamera(ignoreCamera);
        bone->moveType = 4;
        // The tag is looked up through the part's model and index, so this works only after the
        // part's init(). Tag 7 gets set 92; any other tag, 0 included, gets set 38.
        bone->setScriptSet(bone->getTag() == kOwnScriptSetTag ? kOwnPartScriptSet : kPartScriptSet);
    }

    // The local box spans the mesh as it was built.
    if (localBox) std::exchange(localBox, nullptr)->Release();
    localBox = new enBoundingBox();
    localBox->setOwnerLink(this);
    gfx::Vec3 lo, hi;
    // Without a vertex buffer both corners keep their default values and the box is still made.
    if (mesh && mesh->vertexBuffer) mesh->vertexBuffer->getBounds(&lo, &hi);
    localBox->setBox(lo, hi);

    // The skinning palette: as many matrices as the mesh skins with, and never fewer than its
    // parts, whose index each vertex names.
    const int32_t skins = mesh ? std::max(mesh->secondCount, mesh->nodeCount()) : 0;
    // With 20 parts and a skinning count of 12 the palette holds 20 matrices; with a count of 30
    // it holds 30.
    item.allocatePalette(static_cast<uint32_t>(skins));

    setLocalPosition(position.x, position.y, position.z);
    // A time step of zero poses the parts without advancing the animation. It comes after the
    // matrices, parts and palette exist.
    animateBones(0.0f);
    life = 1.0f;
    maxHitPoints = 1;
    worldLayer = 1;
}

void enMeshInstance::initRenderItem() {
    item.primitiveType = gfx::kPtTriangleList;
    item.firstVertex = 0;
    item.firstIndex = 0;
    item.vertexCount = 0;
    item.primitiveCount = 0;
    item.vertexShader = 0;  // the rigid skinned program
    // Without a mesh the counts stay at zero, so the item has nothing to draw.
    if (!mesh) return;
    item.vertexBuffer = mesh->vertexBuffer;
    item.indexBuffer = mesh->indexBuffer;
    if (mesh->vertexBuffer) item.vertexCount = mesh->vertexBuffer->vertexCount();
    // A triangle list uses three indices per triangle: 36 indices make 12 primitives.
    if (mesh->indexBuffer) item.primitiveCount = mesh->indexBuffer->getIndexCount() / 3;
}

void enMeshInstance::loadLookTextures() {
    environmentMap = LoadModelTexture(kEnvironmentMapName);
    // Stages 0 and 1 belong to applySkinTextures(); this method fills stages 2 and 3.
    item.textures[2] = environmentMap;
    std::string skinName;
    // The nation is checked against the number of side slots before it is used to ask the skin for
    // a name. When it is out of range the name stays empty and the fallback below applies.
    if (mesh && mesh->skin && nation >= 0 && nation < kSkinSideSlots) skinName = mesh->skin->sideName(nation);
    if (!skinName.empty()) {
        reflectionMaskName = ReflectionMaskName(skinName);
        reflectionMask = LoadModelTexture(reflectionMaskName);
    }
    // Reached both when there was no skin name and when the mask failed to load. The stored name
    // is changed too, so that it matches the texture in use.
    if (!reflectionMask) {
        reflectionMaskName = kNoReflectionName;
        reflectionMask = LoadModelTexture(reflectionMaskName);
    }
    item.textures[3] = reflectionMask;
}

enMeshInstance::~enMeshInstance() {
    enSceneView* view = GetSceneView();
    for (enBoneTransform* bone : bones) {
        // A part flying free is also held by the world.
        if (view && view->hasWorld()) view->removeTransform(bone);
        // Someone else may still hold the part after this release. With owner and model cleared,
        // isAttached() answers false and the part no longer reaches into the dying model.
        bone->owner = nullptr;
        bone->model = nullptr;
        bone->Release();
    }
    bones.clear();
    if (mesh) std::exchange(mesh, nullptr)->Release();
    boneMatrices.clear();
    skinMatrices.clear();
    item.allocatePalette(0);
    // The draw item's stages are emptied before the textures are released, so that it does not
    // keep pointers to them.
    for (int stage = 0; stage < 4; ++stage) item.textures[stage] = nullptr;
    if (environmentMap) std::exchange(environmentMap, nullptr)->Release();
    if (reflectionMask) std::exchange(reflectionMask, nullptr)->Release();
}

// ---- Look ------------------------------------------------------------------------------------------

void enMeshInstance::applySkinTextures() {
    if (!mesh || !mesh->skin) return;
    enTexture* side = nullptr;
    enTexture* damage = nullptr;
    // A skin entry without a file leaves the stage as it was.
    if (mesh->skin->getTexture(&side, &damage, nation, damageLevel) < 0) return;
    item.textures[0] = side;
    item.textures[1] = damage;
}

void enMeshInstance::setNation(int32_t n) {
    // Only stages 0 and 1 follow a change of nation; the environment map and the reflection mask
    // stay as they were loaded.
    nation = n;
    applySkinTextures();
}

void enMeshInstance::setDamage(float newLife) {
    // Sets the look for a life value but starts neither death nor revival; takeDamage() and
    // setLifeParams() decide those first. Each band includes its lower bound: 0.75 is level 0, 0.6
    // is level 1, 0.1 is level 3, and zero or less is level 4. The level must be set before the
    // textures are applied, as it selects the damage texture.
    life = newLife;
    if (newLife >= 0.75f) {
        damageLevel = 0;
    } else if (newLife >= 0.5f) {
        damageLevel = 1;
    } else if (newLife >= 0.25f) {
        damageLevel = 2;
    } else if (newLife > 0.0f) {
        damageLevel = 3;
    } else {
        damageLevel = 4;
    }
    applySkinTextures();
}

void enMeshInstance::updateLifeLabel() {
    // The qualified call bypasses this class's own findEffect(), so the search does not go on into
    // the parts.
    enTransform* label = enTransform::findEffect(kLifeLabelKind, 0);
    if (!label) return;
    auto* text = dynamic_cast<enTextTarget*>(label);
    if (!text) return;
    const float exact = static_cast<float>(maxHitPoints) * life;
    // Half away from zero; a value no integer holds shows as none.
    const float rounded = exact > 0.0f ? exact + 0.5f : exact - 0.5f;
    // Converting a float that an int32_t cannot hold is undefined, so the size is tested first;
    // 2e9 lies just under the limit of 2147483647.
    const int32_t v = std::isfinite(rounded) && std::fabs(rounded) < 2e9f ? static_cast<int32_t>(rounded) : 0;
    if (ModelHitPointsByNumbers() == 1) {
        char number[16];
        std::snprintf(number, sizeof(number), "%d", v);
        text->setText(number);
    } else {
        // A bar of marks, one per hit point left (none below one).
        text->setText(std::string(v > 0 ? static_cast<size_t>(v) : 0, kLifeMark));
    }
}

// ---- Life ------------------------------------------------------------------------------------------

void enMeshInstance::setLifeParams(float hitPoints, float newLife) {
    // The old life is read first because setDamage() overwrites it, and revival depends on
    // crossing from zero or below to above zero.
    const float oldLife = life;
    currentCommand.life = newLife;
    // Hit points outside what the count holds are taken as none.
    const bool fits = std::isfinite(hitPoints) && hitPoints >= 0.0f && hitPoints < 4e9f;
    // The fraction is dropped, so 99.9 counts as 99. The bound of 4e9 keeps the value within 32
    // unsigned bits, and NaN fails the test as well.
    maxHitPoints = fits ? static_cast<uint32_t>(hitPoints) : 0;
    currentCommand.hitPoints = static_cast<int32_t>(maxHitPoints);
    // Revival runs while life still holds the old value. Unlike takeDamage(), this method starts
    // no death command when the life drops to zero.
    if (oldLife <= 0.0f && newLife > 0.0f) revive();
    setDamage(newLife);
    updateLifeLabel();
}

void enMeshInstance::takeDamage(float amount) {
    const float oldLife = life;
    // Life is not clamped, and a negative amount heals. From 0.3, damage of 0.5 leaves -0.2 and
    // starts death; a further amount of -1 gives 0.8 and revives the model.
    const float newLife = life - amount;
    currentCommand.life = newLife;
    // Only the step from above zero to zero or below starts the death command, so hitting a dead
    // model again does not start another.
    if (oldLife > 0.0f && newLife <= 0.0f) {
        enSceneCommand death;
        death.command = kDeathCommand;
        startCommand(death, false, false);
    } else if (oldLife <= 0.0f && newLife > 0.0f) {
        revive();
    }
    setDamage(newLife);
    updateLifeLabel();
}

// ---- Parts -----------------------------------------------------------------------------------------

enBoneTransform* enMeshInstance::getBoneAt(int32_t i) const {
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    if (i < 0 || static_cast<size_t>(i) >= bones.size()) return nullptr;
    return bones[static_cast<size_t>(i)];
}

enTransform* enMeshInstance::getBoneByTag(int32_t tag, int32_t n) {
    int32_t seen = 0;
    for (enBoneTransform* bone : bones) {
        // With kAnyTag every part matches, so n is simply the part's index. Otherwise n counts
        // matches from 0: with tags 3, 7, 7, tag 7 and n = 1 give the third part.
        if (tag != kAnyTag && static_cast<int32_t>(bone->getTag()) != tag) continue;
        if (seen++ == n) return bone;
    }
    return nullptr;
}

enTransform* enMeshInstance::findBoneByTag(enTransform* bone, int32_t tag, int32_t n) {
    // Searches from the given bone, where getBoneByTag() goes through all parts of the model.
    return bone ? bone->getBone(tag, n) : nullptr;
}

int32_t enMeshInstance::getBonesCount() {
    return mesh ? mesh->nodeCount() : 0;
}

void enMeshInstance::resetBones() {
    // Drops the extra turns given to attached parts, such as turrets, which leaves their placement
    // to the animation.
    for (enBoneTransform* bone : bones) bone->setLocalMatrix(gfx::MatrixIdentity());
}

int32_t enMeshInstance::getAnimationFrame(float* frame, float* first, float* last) {
    // The current key is read from the mesh's own state, while the range belongs to the animation
    // this model has selected. Without a mesh the frame is 0, both ends are 1e10 and the result is
    // 0.
    if (frame) *frame = mesh ? mesh->currentState.key : 0.0f;
    if (!mesh) {
        if (first) *first = 1e10f;
        if (last) *last = 1e10f;
        return 0;
    }
    return mesh->getAnimationRange(currentAnimation, first, last);
}

// ---- Node operations forwarded to the parts --------------------------------------------------------

void enMeshInstance::updateBounds() {
    enEffect::updateBounds();
    if (!SceneBoundsSwitch() || !aggregateBox) return;
    for (enBoneTransform* bone : bones) {
        // Attached parts refresh their boxes in a pass of their own, so the merge below works with
        // current ones.
        if (bone->isAttached()) bone->updateBounds();
    }
    for (enBoneTransform* bone : bones) {
        if (bone->aggregateBox) aggregateBox->growByWorldCorners(*bone->aggregateBox);
    }
}

void enMeshInstance::setIgnoreCamera(int32_t flag) {
    for (enBoneTransform* bone : bones) bone->setIgnoreCamera(flag);
    ignoreCamera = flag;
}

int32_t enMeshInstance::testFlag(int32_t flag) {
    if (enEffect::testFlag(flag)) return 1;
    for (enBoneTransform* bone : bones) {
        if (bone->testFlag(flag)) return 1;
    }
    return 0;
}

void enMeshInstance::stopCommand() {
    for (enBoneTransform* bone : bones) bone->stopCommand();
    enEffect::stopCommand();
}

const char* enMeshInstance::getName() {
    // The text belongs to the mesh, so the pointer is good only as long as the mesh is. Callers
    // must expect null.
    return mesh && mesh->name ? mesh->name.get() : nullptr;
}

gfx::Vec3 enMeshInstance::getCenterPosition() {
    const gfx::Vec3 centre = localBox ? localBox->centre : gfx::Vec3{};
    // The box centre is added as it stands, without the model's rotation: a model at (10, 0, 5)
    // with centre (0, 2, 0) gives (10, 2, 5).
    return getWorldPosition() + centre;
}

gfx::Matrix enMeshInstance::getCenterMatrix() {
    gfx::Matrix m = getWorldMatrix();
    if (localBox) {
        // Row 3 holds the translation, so only the position shifts and the axes stay as they are.
        // The offset matches getCenterPosition().
        m.m[3][0] += localBox->centre.x;
        m.m[3][1] += localBox->centre.y;
        m.m[3][2] += localBox->centre.z;
    }
    return m;
}

void enMeshInstance::removeAllEffects() {
    for (enBoneTransform* bone : bones) bone->removeAllEffects();
    enEffect::removeAllEffects();
}

void enMeshInstance::executeCommandRecord(const enSceneCommand& record) {
    for (enBoneTransform* bone : bones) bone->executeCommandRecord(record);
    enEffect::executeCommandRecord(record);
}

uint32_t enMeshInstance::update(float dt) {
    const uint32_t result = enEffect::update(dt);
    // A finished model is not posed again, and its result goes to the caller unchanged. Any other
    // result is reported as 0.
    if (result == kFinished) return result;
    animateBones(dt);
    return 0;
}

void enMeshInstance::removeEffect(enTransform* child) {
    enEffect::removeEffect(child);
    // Every part is asked as well, since the child may hang on any of them and the model keeps no
    // record of which.
    for (enBoneTransform* bone : bones) bone->removeEffect(child);
}

enTransform* enMeshInstance::findEffect(int32_t kind, int32_t n) {
    // The model's own effects come before those of the parts, which are asked in index order. Each
    // gets the same n, so the count does not carry over from one node to the next.
    if (enTransform* own = enEffect::findEffect(kind, n)) return own;
    for (enBoneTransform* bone : bones) {
        if (enTransform* found = bone->findEffect(kind, n)) return found;
    }
    return nullptr;
}

enTransform* enMeshInstance::findEffectRecursive(int32_t kind, int32_t& counter) {
    if (enTransform* own = enEffect::findEffectRecursive(kind, counter)) return own;
    for (enBoneTransform* bone : bones) {
        // The counter is passed by reference, so one count can run through the model and all its
        // parts, unlike n in findEffect().
        if (enTransform* found = bone->findEffectRecursive(kind, counter)) return found;
    }
    return nullptr;
}

enTransform* enMeshInstance::findByUID(int32_t wanted) {
    if (enTransform* own = enEffect::findByUID(wanted)) return own;
    for (enBoneTransform* bone : bones) {
        if (enTransform* found = bone->findByUID(wanted)) return found;
    }
    return nullptr;
}

enTransform* enMeshInstance::findEffectOfFactoryClass(int32_t* counter) {
    if (enTransform* own = enEffect::findEffectOfFactoryClass(counter)) return own;
    for (enBoneTransform* bone : bones) {
        // The same counter goes to each part in turn, and the search ends at the first node that
        // returns an effect.
        if (enTransform* found = bone->findEffectOfFactoryClass(counter)) return found;
    }
    return nullptr;
}

void enMeshInstance::removeSpaceHoldingEffects() {
    for (enBoneTransform* bone : bones) bone->removeSpaceHoldingEffects();
    enEffect::removeSpaceHoldingEffects();
}

bool enMeshInstance::isBusy() {
    if (enEffect::isBusy()) return true;
    for (enBoneTransform* bone : bones) {
        // Scripts running in a part that flies free do not make the model busy; attachToOwner()
        // adds their count to the model when the part returns.
        if (bone->isAttached() && bone->isBusy()) return true;
    }
    return false;
}

int32_t enMeshInstance::intersectSurface(gfx::Vec3* out, const gfx::Vec3& from, const gfx::Vec3& to) {
    // The mesh is tested in its current pose, with one matrix per node. Without a mesh or matrices
    // the answer is 0 and out is not written.
    if (!mesh || boneMatrices.empty()) return 0;
    return mesh->intersectSegment(out, from, to, boneMatrices.data());
}
