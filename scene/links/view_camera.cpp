#include "scene/links/view_camera.h"

namespace {

namespace gfx = plat::gfx;

class StandInCamera : public enViewCamera {
public:
    gfx::Matrix viewMatrix() override { return {}; }
    gfx::Matrix projectionMatrix() override { return {}; }
    float viewportWidth() override { return 1024.0f; }
    float viewportHeight() override { return 768.0f; }
    // The normal is zero, so the plane sum is -1 for any point, and negative means inside.
    void sidePlanes(gfx::Plane out[4]) override {
        // Every point lies 1 unit inside each plane.
        for (int i = 0; i < 4; ++i) out[i] = {0, 0, 0, -1};
    }
    void pointAtArea(float, float) override {}
};

StandInCamera gStandIn;
enViewCamera* gMain = nullptr;
enViewCamera* gSecond = nullptr;
enViewCamera* gCurrent = nullptr;

}  // namespace

void SetSceneCameras(enViewCamera* main, enViewCamera* second) {
    gMain = main;
    gSecond = second;
}

void SetCurrentSceneCamera(enViewCamera* current) {
    gCurrent = current;
}

enViewCamera& MainSceneCamera() {
    return gMain ? *gMain : gStandIn;
}

enViewCamera& SecondSceneCamera() {
    return gSecond ? *gSecond : gStandIn;
}

enViewCamera& CurrentSceneCamera() {
    return gCurrent ? *gCurrent : MainSceneCamera();
}
