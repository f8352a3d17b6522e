#pragma once
// The screen's battlefield view with nothing behind it, for benchmarks of the screen's own work:
// the events it is given are only counted, and the camera state is only kept.
#include "ingame/view/battlefield_view.h"

namespace qrvbench {

class CountingView : public XBattlefieldView {
public:
    void PlayEvent(const XViewEvent&) override { ++events; }
    void UpdateHover() override {}
    bool IsAnimating(int32_t) override { return false; }
    void ResetCountryView(int32_t) override {}
    bool IsCameraFlying() override { return false; }
    void StopCameraFlight() override {}
    void GetCameraState(float out[16]) override {
        for (int i = 0; i < 16; ++i) out[i] = camera[i];
    }
    void SetCameraState(const float* s) override {
        for (int i = 0; i < 16; ++i) camera[i] = s[i];
    }
    void FlyCamera(const float*, float) override {}
    void MoveCameraTo(const float*, const float*) override {}
    void SetFreeCameraLimits(bool) override {}
    float WorldWidth() override { return 0.0f; }
    float WorldDepth() override { return 0.0f; }
    bool PickHex(XPoint, XPOS*) override { return false; }
    void SetDrawSwitches(bool, bool) override {}
    bool FireArrowsOn() override { return false; }
    void SetSolidTrees(bool) override {}
    void SetCapitalsTransparent(bool) override {}
    void SetScreenSize(int32_t, int32_t) override {}
    int OnLButtonDown(XPoint) override { return 0; }
    int OnRButtonDown(XPoint) override { return 0; }
    int OnMouseMove(XPoint, XPoint) override { return 0; }
    int OnMouseWheel(XPoint) override { return 0; }
    int OnKeyDown() override { return 0; }
    int OnChar(uint32_t) override { return 0; }
    long events = 0;
    float camera[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

}  // namespace qrvbench
