#pragma once
// A scene camera as the engine, the device and the renderer drive it (core's camera slot): the
// slot holds one reference to its camera. InstallCameras enters the engine's two camera factories:
// the main camera first, the patch camera later in start-up; each is the scene's camera of its
// role while its slot lives.
#include "core/engine/engine_slots.h"

class enCamera;

class enCameraSlotAdapter : public enCameraSlot {
public:
    // Takes its own reference.
    explicit enCameraSlotAdapter(enCamera* camera);
    ~enCameraSlotAdapter() override;
    enCameraSlotAdapter(const enCameraSlotAdapter&) = delete;
    enCameraSlotAdapter& operator=(const enCameraSlotAdapter&) = delete;

    void setLimits(float minPitch, float maxPitch, float minHeight, float maxHeight) override;
    void rotateYaw(float radians) override;
    bool viewportSize(int32_t* width, int32_t* height) override;
    void setViewport(const plat::gfx::Viewport& viewport, float fov, float nearPlane, float farPlane) override;
    void setStripProjection(const plat::gfx::Viewport& viewport, float fov, float nearPlane,
                            float farPlane) override;
    plat::gfx::Matrix viewMatrix() override;
    plat::gfx::Matrix projectionMatrix() override;
    void setProjectionMatrix(const plat::gfx::Matrix& projection) override;
    plat::gfx::Matrix worldMatrix() override;
    void setWorldMatrixUnclamped(const plat::gfx::Matrix& world) override;

    enCamera& camera() { return *camera_; }

private:
    enCamera* camera_;
};

// The engine's main and patch cameras while their slots live (null otherwise).
enCamera* MainCamera();
enCamera* PatchCamera();

void InstallCameras();
