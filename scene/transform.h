#pragma once
// enTransform: the scene node, common base of every object of the 3D view (effects, unit models
// and their bones, movers, particle systems, lights, sounds, text, terrain patches, water, the
// camera, bounding boxes). A node has a local matrix relative to its owner, an owner link (not a
// reference), a list of children it holds one reference to each, the interpolators bound to its
// own float fields, a life time and an age, a dead flag, a busy count, the scene command it plays
// with its queue, an animation queue, cargo space figures and the render item it hands the
// renderer. Nodes are reference counted and never deleted directly: a node dies by its dead flag
// or its life time, its next update reports kFinished, and whoever updates it (its owner, or the
// world partition) unlinks and releases it.
//
// Main thread only. Operations that scripts call carry their script names.
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/base/ref_counted.h"
#include "core/gfx/render_item.h"
#include "platform/gfx/gfx_math.h"
#include "scene/commands/scene_command.h"
#include "scene/curves/interpolator.h"

class enBoundingBox;
class enEffect;
class enLuaScriptInstance;
class enWorldPatch;
struct enEffectParameters;

// Class type codes (enUIDObject::typeCode) of the scene's classes.
enum enSceneClassType : int32_t {
    kClassNode = 1,
    kClassMeshInstance = 2,
    kClassLight = 3,
    kClassAnimatedGeometry = 4,
    kClassGeometry = 5,
    kClassDummy = 6,
    kClassBone = 7,
    kClassDynamicGeometry = 8,
    kClassText = 9,
    kClassBoundingBox = 11,
    kClassParticleSystem = 13,
    kClassCamera = 14,
    kClassOrientedSprite = 15,
    kClassWater = 17,
    kClassFog = 21,
};

// One entry of the animation queue.
struct enAnimationEntry {
    int32_t animation = 0;
    int32_t repeats = 0;
    float time = 0.0f;
};

class enTransform : public enResource, public enRenderItemOwner {
public:
    // What update returns when the node has finished.
    static constexpr uint32_t kFinished = 0xFFFF00FF;
    static constexpr float kForever = 1e10f;
    // The repeat count of a node that has never played an animation, and of one whose queue ran out.
    static constexpr int32_t kInitialRepeatCount = 0x0FFFFFFF;
    static constexpr int32_t kIdleRepeatCount = 0xFFFFFF;

    enTransform();
    // Stops the command, kills and releases the children, releases the boxes and the kept mover,
    // destroys the interpolators (restoring their fields), then the render items and queues.
    ~enTransform() override;

    // enResource: a node has no device objects.
    enResource* clone() override { return nullptr; }
    int32_t deleteDeviceObjects() override { return 0; }
    int32_t createDeviceObjects() override { return 0; }
    int32_t invalidateDeviceObjects() override { return 0; }
    int32_t restoreDeviceObjects() override { return 0; }
    int32_t loadParameters() override { return 0; }

    // ---- Virtual operations ------------------------------------------------------------------
    // Refits the aggregate box to the local box and the drawable children's aggregate boxes.
    virtual void updateBounds();
    // Attaches the node to a new owner keeping its world placement; returns the previous owner.
    virtual enTransform* attachToOwner(enTransform* newOwner);
    virtual void setIgnoreCamera(int32_t flag) { ignoreCamera = flag; }
    // After a move: an unowned node is filed in the world cell it now belongs to.
    virtual void reinsertIntoWorld();
    virtual int32_t testFlag(int32_t) { return 0; }
    // Stops the scene command, empties the queue, gives the busy count back.
    virtual void stopCommand();
    // Display name for logs.
    virtual const char* getName() { return nullptr; }
    virtual plat::gfx::Vec3 getCenterPosition() { return getWorldPosition(); }
    virtual plat::gfx::Matrix getCenterMatrix() { return getWorldMatrix(); }
    // Drawable classes submit their render item here.
    virtual void render() {}
    // Resumes the command script; a finished script finishes the command.
    virtual void checkScript();
    // World matrix times the main camera's view matrix (the world matrix alone with ignoreCamera).
    virtual plat::gfx::Matrix getWorldViewMatrix();
    virtual plat::gfx::Vec3 getLocalPosition();
    virtual plat::gfx::Matrix* getLocalMatrixPtr() { return &localMatrix; }
    virtual plat::gfx::Matrix getLocalMatrix() { return localMatrix; }
    virtual void setLocalMatrix(const plat::gfx::Matrix& m) { localMatrix = m; }
    // The translation of the world matrix when owned, else the local position.
    virtual plat::gfx::Vec3 getWorldPosition();
    // Local matrix times the owner's world matrix, computed on every call.
    virtual plat::gfx::Matrix getWorldMatrix();
    // Takes the children from the front one by one: unlink, dead flag 1, release.
    virtual void removeAllEffects();
    // Replaces the current command by the record and starts it (after stopping the node and
    // removing its children).
    virtual void executeCommandRecord(const enSceneCommand& record);
    // One frame of dt seconds: 0, or kFinished when the node has finished.
    virtual uint32_t update(float dt);
    virtual void setLocalPositionVector(const plat::gfx::Vec3& p);
    virtual void setLocalPosition(float x, float y, float z);
    // Row 2 = forward, row 1 = up, row 0 = up x forward; nothing is normalised.
    virtual void setLocalOrientation(const plat::gfx::Vec3& forward, const plat::gfx::Vec3& up);
    // Releases and unlinks that child.
    virtual void removeEffect(enTransform* child);
    // The n-th direct child (from 0) of that effect kind, or null.
    virtual enTransform* findEffect(int32_t kind, int32_t n);
    // Depth first; the counter is shared by the whole walk (counter n gives the (n+1)-th match).
    virtual enTransform* findEffectRecursive(int32_t kind, int32_t& counter);
    // This node when its UID matches, else the first matching descendant.
    virtual enTransform* findByUID(int32_t uid);
    // The n-th child whose template's usage type is 1 (n from the counter, 0 without one).
    virtual enTransform* findEffectOfFactoryClass(int32_t* counter);
    virtual float getLife() { return 0.0f; }
    virtual void setLifeParams(float hitPoints, float life) {}
    virtual void applyDamage(float amount) {}
    virtual void stopSound() {}
    virtual enTransform* getBone(int32_t a, int32_t b) { return nullptr; }
    virtual void explode(int32_t how) {}
    virtual void resetBones() {}
    // Releases and unlinks every child whose held space is not 0.
    virtual void removeSpaceHoldingEffects();
    virtual int32_t getBonesCount() { return 0; }
    virtual float getMaxHP() { return 0.0f; }
    // A command number other than 0 in this node or any child.
    virtual bool isBusy();

    // ---- Hooks of the classes built on the node ------------------------------------------------
    // The effect kind (effects only).
    virtual int32_t getEffectType() const { return 0; }
    virtual enEffect* asEffect() { return nullptr; }
    // The float member a field selector names, or null when this class has no such member.
    virtual float* fieldOfSelector(int32_t selector);
    // Models and geometry effects answer the surface pick of their box: the hit of the segment
    // (both ends in the node's space) nearest to `from`. 1 and the point, else 0.
    virtual int32_t intersectSurface(plat::gfx::Vec3* out, const plat::gfx::Vec3& from,
                                     const plat::gfx::Vec3& to) {
        return 0;
    }
    // An oriented sprite turned towards a target overrides its world matrix; a detach then uses
    // the node's plain one.
    virtual bool hasOrientationTarget() { return false; }
    // Right after a detach (a model poses its bones again in the new frame).
    virtual void afterDetach() {}
    // A particle system's stop bits follow suspend, suspendedDestroy and resume.
    virtual void onSuspend(bool destroying) {}
    virtual void onResume() {}

    // enRenderItemOwner: every child effect draws.
    void drawChildren() override;

    // ---- Life and death ------------------------------------------------------------------------
    void destroy() { deadFlag = 1; }
    void setDeadFlag(int32_t value) { deadFlag = value; }
    bool isAlive() const { return deadFlag == 0; }
    bool getIsDead() const { return deadFlag == 1; }
    void delayedDestroy(float t) { lifeTime = age + t; }
    int32_t suspend();
    void suspendedDestroy(float t);
    void resume();

    // ---- Owners and children ---------------------------------------------------------------------
    // Appends the child with a reference; does not set its owner.
    void addChild(enTransform* child);
    bool hasChild(const enTransform* child) const;
    // Moves the node into the world keeping its world placement; returns the old owner.
    enTransform* detachFromOwner();
    void detachAndStop();
    // The owner link alone (and the owner's ignore-camera flag).
    void setOwnerLink(enTransform* newOwner);
    enTransform* getTransformOwner() const { return owner; }
    // attachToOwner, or detachFromOwner for null.
    void setTransformOwner(enTransform* newOwner);
    // The first child of that kind that is alive gets dead flag 1.
    void killEffect(int32_t kind);
    // Releases and unlinks the first child of that kind, or every one when all is set.
    void killEffectsOfKind(int32_t kind, bool all);

    // ---- Busy count ------------------------------------------------------------------------------
    // Adds n to this node and every owner up the chain.
    void addBusy(int32_t n);
    // Subtracts n from this node and every owner up the chain; a node brought to 0 stamps its idle
    // time.
    void removeBusy(int32_t n);
    void addBusySingle(int32_t n) { busyCount += n; }
    void removeBusySingle(int32_t n);

    // ---- Cargo space -----------------------------------------------------------------------------
    void setCapacity(float value) { capacity = value; }
    void setHeldSpace(float value) { heldSpace = value; }
    void addReservedSpace(float delta) { reservedSpace += delta; }
    // capacity - (reserved space + every direct child's held space).
    float getFreeCargoSpace() const;
    float getFreeSpace() const { return getFreeCargoSpace(); }

    // ---- Placement -------------------------------------------------------------------------------
    // The script's setLocalPosition: the virtual one, then reinsertIntoWorld.
    void moveTo(float x, float y, float z);
    // The script's setLocalOrientation(x1, y1, z1, x2, y2, z2): up first, then forward.
    void orient(float upX, float upY, float upZ, float forwardX, float forwardY, float forwardZ);
    // side = normalise(up x forward), up' = forward x side (written back); rows side, up', forward.
    void setLocalAxes(const plat::gfx::Vec3& forward, plat::gfx::Vec3& up);
    plat::gfx::Vec3 getObjectPositionInLocalSpace(enTransform* other);
    void setScale(float x, float y, float z);
    float getScale() const { return (item.scale[0] + item.scale[1] + item.scale[2]) / 3.0f; }
    float getBBoxSize() const;
    // The segment meets the local box (sphere probe, then the faces); the hit point in world space.
    bool intersectsRay(const plat::gfx::Vec3& start, const plat::gfx::Vec3& end, plat::gfx::Vec3* hit);
    // Lays the render item's vertices 2.5 above the terrain.
    void drapeOnTerrain();

    // ---- Visibility ------------------------------------------------------------------------------
    void setVisibility(int32_t a, int32_t b) { visibility = (a & 0xFF) | (b & 0xFF) << 1; }
    void updateVisibility();

    // ---- Animation queue -------------------------------------------------------------------------
    void addAnimationToQueue(int32_t animation, int32_t repeats);
    void nextAnimation();
    void resetAnimations();
    void setCurrentAnimationRepeatCount(int32_t n) { repeatCount = n; }
    int32_t getCurrentAnimation() const { return currentAnimation; }

    // ---- Scene commands --------------------------------------------------------------------------
    // Always 1 (also for commands without a script, which scripts rely on).
    int32_t startCommand(enSceneCommand& record, bool restart, bool toFront);
    void finishCommand();
    // Ends the running script and finishes its command (nothing while no script runs).
    void terminateCommand();
    // Runs an internal command with a parameter block; the effect it acted on or made, or null.
    enTransform* runInternalCommand(int32_t command, const enEffectParameters* block);
    // The current command's internal command with its block.
    enTransform* executeInternalCommand();
    void setCommandRecord(const enSceneCommand& record);
    void resetCommandData();
    // Starts a named script as a node script (queued while a script runs).
    void runScript(const char* name);
    int32_t getCurrentCommand() const { return currentCommand.command; }
    int32_t getCurrentCommandUID() const { return currentCommand.uid; }
    int32_t getLastMovementEndType() const { return currentCommand.movementEndType; }
    enLuaScriptInstance* getCommandScript() const { return commandScript; }

    // ---- Interpolators ---------------------------------------------------------------------------
    // Appends a copy bound to the field, advanced once by 0.0001 s; null (logged) for a selector
    // that names no field of this node.
    enInterpolator* attachInterpolator(const enInterpolator& interpolator, int32_t selector, float startTime);
    // attachInterpolator from 0; once sets the copy's once flag.
    enInterpolator* addInterpolator(const enInterpolator& interpolator, int32_t selector, bool once);
    void setInterpolatorsLifeTime(float t);
    void changeInterpolatorsLifeTime(float t) { setInterpolatorsLifeTime(t); }
    void removeAllInterpolators() { interpolators.clear(); }

    // ---- Simple accessors ------------------------------------------------------------------------
    int32_t getUID() const { return uid; }
    int32_t getScriptSet() const { return scriptSet; }
    void setScriptSet(int32_t set) { scriptSet = set; }
    bool getIsPlacesVisible();

    // ---- Fields ----------------------------------------------------------------------------------
    float capacity = 1.0f;
    float heldSpace = 0.0f;
    float reservedSpace = 0.0f;
    uint8_t solid = 0;
    float lifeTime = kForever;
    float age = 0.0f;
    int32_t deadFlag = 0;
    int32_t scriptSet = 0;
    int32_t suspended = 0;
    int32_t drape = 0;
    // 1 keeps the node out of its owner's aggregate bounds; 4 marks a mask-render clone.
    int32_t renderMode = 0;
    int32_t busyCount = 0;
    float idleSince = 0.0f;
    enWorldPatch* worldCell = nullptr;
    plat::gfx::Vec3 lastDrapedPosition{1e6f, 1e6f, 1e6f};
    uint8_t animateTexture = 1;
    int32_t ignoreCamera = 0;
    std::list<enInterpolator> interpolators;
    int32_t visibility = 3;
    plat::gfx::Matrix localMatrix;
    enLuaScriptInstance* commandScript = nullptr;  // owned
    enSceneCommand currentCommand;
    std::deque<enSceneCommand> commandQueue;
    int32_t currentAnimation = 0;
    float animationTime = 0.0f;
    int32_t repeatCount = kInitialRepeatCount;
    std::deque<enAnimationEntry> animationQueue;
    enTransform* owner = nullptr;
    enRenderItem item;
    // Three more render items for nodes drawn more than once per frame; made by their builders.
    std::unique_ptr<enRenderItem[]> extraItems;
    enBoundingBox* localBox = nullptr;      // counted
    enBoundingBox* aggregateBox = nullptr;  // counted
    int32_t visible = 1;
    int32_t moveType = 0;
    int32_t worldLayer = 3;
    enTransform* helicopterMover = nullptr;  // counted
    // Each child holds one reference; list order is update and draw order.
    std::vector<enTransform*> children;

private:
    void updateChildren(float dt);
    void updateInterpolators(float dt);
    // Unlinks the child at index i and releases the list's reference.
    void unlinkAt(size_t i);
    // Releases the list's reference to a child that left the list; a child that others still hold
    // takes its busy count out of this chain and loses its owner link.
    void releaseChild(enTransform* child);
    // The running script goes (now, or after its step when it is being stepped).
    void retireCommandScript();
    // Starts the first queued record that has a script; dropped ones give their targets back.
    void startNextQueued();
    void startNodeScript(const char* name);
};

// matrixToAngles: (atan2(-m32, m22), atan2(-m13, m11), 0), mij being row i, column j from 1.
plat::gfx::Vec3 matrixToAngles(const plat::gfx::Matrix& m);
// The command UID counter: the next started command takes it (from 1).
extern int32_t gSceneCommandUIDCounter;
