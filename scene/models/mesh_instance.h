#pragma once
// enMeshInstance: a unit model in the 3D view, one instance of a rigid skinned mesh with a node
// per part (enBoneTransform). It carries the unit's look: the side's skin, a damage look in five
// levels chosen from the life fraction, a life label showing the hit points left, death (scene
// command 12), explosion into flying parts and revival. Every frame it poses its parts from the
// animation (each part's own matrix applied before the key-framed pose) and draws itself with a
// skinning palette, an environment map and a reflection mask; clones of it (render modes 1 and
// 4) draw its pose again projected onto terrain patches or as a mask.
//
// Main thread only. Matrices are allocated per model at construction; animating and drawing
// write into them without allocating.
#include <cstdint>
#include <string>
#include <vector>

#include "scene/effect.h"

class enBoneTransform;
class enRigidSkinnedMesh;
class enTexture;

class enMeshInstance : public enEffect {
public:
    static constexpr int32_t kDeathCommand = 12;
    static constexpr int32_t kLifeLabelKind = 78;
    // getBone's tag that every part answers to.
    static constexpr int32_t kAnyTag = 16;
    // The one-character mark a life label repeats once per hit point.
    static constexpr char kLifeMark = 127;

    // Loads the mesh by name through the engine's resources.
    enMeshInstance(const std::string& fileName, const plat::gfx::Vec3& position, int32_t uid, int32_t kind);
    // With a mesh already at hand (one reference taken).
    enMeshInstance(enRigidSkinnedMesh* mesh, const plat::gfx::Vec3& position, int32_t uid, int32_t kind);
    ~enMeshInstance() override;

    // ---- Node operations (forwarded to the parts) -----------------------------------------------
    void updateBounds() override;
    void setIgnoreCamera(int32_t flag) override;
    int32_t testFlag(int32_t flag) override;
    void stopCommand() override;
    const char* getName() override;
    plat::gfx::Vec3 getCenterPosition() override;
    plat::gfx::Matrix getCenterMatrix() override;
    void render() override;
    void removeAllEffects() override;
    void executeCommandRecord(const enSceneCommand& record) override;
    uint32_t update(float dt) override;
    void removeEffect(enTransform* child) override;
    enTransform* findEffect(int32_t kind, int32_t n) override;
    enTransform* findEffectRecursive(int32_t kind, int32_t& counter) override;
    enTransform* findByUID(int32_t uid) override;
    enTransform* findEffectOfFactoryClass(int32_t* counter) override;
    float getLife() override { return life; }
    void setLifeParams(float hitPoints, float newLife) override;
    void applyDamage(float amount) override { takeDamage(amount + 0.0001f); }
    enTransform* getBone(int32_t tag, int32_t n) override { return getBoneByTag(tag, n); }
    void explode(int32_t radius) override { explodeParts(static_cast<float>(radius)); }
    void resetBones() override;
    void removeSpaceHoldingEffects() override;
    int32_t getBonesCount() override;
    float getMaxHP() override { return static_cast<float>(maxHitPoints); }
    bool isBusy() override;
    void afterDetach() override { animateBones(0.0f); }
    int32_t intersectSurface(plat::gfx::Vec3* out, const plat::gfx::Vec3& from,
                             const plat::gfx::Vec3& to) override;
    int32_t prepareRender() override { return 0; }
    int32_t draw() override {
        render();
        return 0;
    }

    // ---- Look ------------------------------------------------------------------------------------
    // 0 neutral, 1 first side, 2 second side.
    void setNation(int32_t n);
    // Life fraction and damage level: 0 from 0.75, 1 from 0.5, 2 from 0.25, 3 above 0, else 4.
    void setDamage(float newLife);
    // The first life label child shows the hit points left, as a number or a bar of marks.
    void updateLifeLabel();

    // ---- Life ------------------------------------------------------------------------------------
    void takeDamage(float amount);
    void revive();

    // ---- Parts -----------------------------------------------------------------------------------
    enBoneTransform* getBoneAt(int32_t i) const;
    // The n-th part (from 0, in mesh order) whose tag is the tag; every part counts for kAnyTag.
    enTransform* getBoneByTag(int32_t tag, int32_t n);
    // The n-th descendant of the part whose tag is the tag (the effects bank's look-up of a shot's
    // start part).
    enTransform* findBoneByTag(enTransform* bone, int32_t tag, int32_t n);
    // The n-th part of the whole model with the tag (getBoneByTag).
    enTransform* findBoneByTag(int32_t tag, int32_t n) { return getBoneByTag(tag, n); }
    // Every part flies free to a point within the radius around it and plays command 12.
    void explodeParts(float radius);
    // The current frame, and the first and last frame of the current animation; 0 (both 1e10)
    // when the mesh has no such animation.
    int32_t getAnimationFrame(float* frame, float* first, float* last);

    // ---- Frame -----------------------------------------------------------------------------------
    // Poses the parts: attached parts are updated and their own matrices fed to the animation.
    void animateBones(float dt);
    // The palette of a clone drawn onto the terrain patch (column, row), from the owner's pose.
    void fillPatchPalette(enRenderItem& target, int32_t column, int32_t row);

    // ---- Fields ----------------------------------------------------------------------------------
    int32_t nation = 1;
    int32_t damageLevel = 0;
    enRigidSkinnedMesh* mesh = nullptr;     // counted
    std::vector<enBoneTransform*> bones;    // one reference each
    std::vector<plat::gfx::Matrix> boneMatrices;
    std::vector<plat::gfx::Matrix> skinMatrices;
    float life = 1.0f;
    uint32_t maxHitPoints = 1;
    enTexture* environmentMap = nullptr;    // counted
    enTexture* reflectionMask = nullptr;    // counted
    std::string reflectionMaskName;

private:
    void init(enRigidSkinnedMesh* loaded, const plat::gfx::Vec3& position, int32_t uid, int32_t kind);
    void applySkinTextures();
    void initRenderItem();
    void loadLookTextures();
    // The model whose pose a clone draws (its owner), or this model.
    enMeshInstance* poseSource();
    void renderNormal(bool kids);
    void renderMask();
    void renderProjected();
};

// The mask name of a skin texture: "_r" before the last '.', or appended without one.
std::string ReflectionMaskName(const std::string& skinTexture);
