/*
 * Puts the engine's camera slot interface over a reference-counted enCamera and keeps track of
 * which camera is the main one and which the patch one. InstallCameras only stores two factories;
 * a camera comes into being when one of them is called. The slot then made writes its camera into
 * the global of its role and passes both globals to SetSceneCameras, and its destructor undoes
 * this. MainCamera and PatchCamera read the same globals, so their answer is good only while the
 * slot lives.
 */
#include "scene/camera/camera_slot.h"

#include "scene/camera/camera.h"
#include "scene/links/view_camera.h"

namespace gfx = plat::gfx;

namespace {

enCamera* gMainCamera = nullptr;
enCamera* gPatchCamera = nullptr;

void RegisterSceneCameras() {
    SetSceneCameras(gMainCamera, gPatchCamera);
}

// Forgets the camera in whichever role it had.
class RegisteredCameraSlot : public enCameraSlotAdapter {
public:
    // role is kept by reference, so it must name a variable that outlives the slot, as the two
    // globals here do.
    RegisteredCameraSlot(enCamera* made, enCamera*& role) : enCameraSlotAdapter(made), role_(role) {
        role_ = made;
        RegisterSceneCameras();
    }
    ~RegisteredCameraSlot() override {
        // If a newer slot has already taken the role, its camera stays registered. This body runs
        // before the base destructor releases the camera, so the scene drops the pointer while the
        // object still exists.
        if (role_ == &camera()) role_ = nullptr;
        RegisterSceneCameras();
    }

private:
    enCamera*& role_;
};

std::unique_ptr<enCameraSlot> MakeRegisteredCamera(enCamera*& role, bool patch) {
    auto* camera = new enCamera();
    // Set before the slot is made, because the slot's constructor already announces the camera to
    // the scene.
    camera->patchCamera = patch;
    auto slot = std::make_unique<RegisteredCameraSlot>(camera, role);
    camera->Release();  // the slot holds it
    return slot;
}

}  // namespace

// The camera must not be null: it is used here and in the other methods without a check.
enCameraSlotAdapter::enCameraSlotAdapter(enCamera* camera) : camera_(camera) {
    camera_->AddRef();
}

enCameraSlotAdapter::~enCameraSlotAdapter() {
    camera_->Release();
}

void enCameraSlotAdapter::setLimits(float minPitch, float maxPitch, float minHeight, float maxHeight) {
    camera_->setLimits(minPitch, maxPitch, minHeight, maxHeight);
}

void enCameraSlotAdapter::rotateYaw(float radians) {
    camera_->turnYaw(radians);
}

bool enCameraSlotAdapter::viewportSize(int32_t* width, int32_t* height) {
    // A viewport with a zero side counts as not set yet; the outputs are then left untouched.
    if (camera_->viewport.width == 0 || camera_->viewport.height == 0) return false;
    *width = static_cast<int32_t>(camera_->viewport.width);
    *height = static_cast<int32_t>(camera_->viewport.height);
    return true;
}

void enCameraSlotAdapter::setViewport(const gfx::Viewport& viewport, float fov, float nearPlane, float farPlane) {
    camera_->setViewport(viewport, fov, nearPlane, farPlane);
}

void enCameraSlotAdapter::setStripProjection(const gfx::Viewport& viewport, float fov, float nearPlane,
                                             float farPlane) {
    camera_->setProjection(viewport, 0.0f, fov, nearPlane, farPlane);
}

gfx::Matrix enCameraSlotAdapter::viewMatrix() {
    return camera_->view;
}

gfx::Matrix enCameraSlotAdapter::projectionMatrix() {
    return camera_->projection;
}

void enCameraSlotAdapter::setProjectionMatrix(const gfx::Matrix& projection) {
    camera_->setProjectionMatrix(projection);
}

gfx::Matrix enCameraSlotAdapter::worldMatrix() {
    return camera_->getWorldMatrix();
}

void enCameraSlotAdapter::setWorldMatrixUnclamped(const gfx::Matrix& world) {
    camera_->setLocalMatrixUnclamped(world);
    // Has to follow the matrix change, or the corners would still belong to the old pose.
    camera_->updateViewCorners();
}

enCamera* MainCamera() {
    return gMainCamera;
}

enCamera* PatchCamera() {
    return gPatchCamera;
}

void InstallCameras() {
    gEngineFactories.camera = [] { return MakeRegisteredCamera(gMainCamera, false); };
    gEngineFactories.secondCamera = [] { return MakeRegisteredCamera(gPatchCamera, true); };
}
