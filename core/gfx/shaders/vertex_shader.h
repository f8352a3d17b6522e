#pragma once
// The shader library: 36 shader kinds, each a vertex shader with its declaration, a pixel shader
// or a fixed-function vertex format, with the constants set whenever the kind is selected and
// the constants set for every draw. Also the two material helpers the program uses.
#include <cstdint>

#include "core/base/ref_counted.h"
#include "core/gfx/render_item.h"
#include "platform/gfx/gfx_device.h"

class enDevice;

constexpr int kShaderKindCount = 36;

// What the per-draw constants read from the scene: the light and the view's point lights.
class enShaderEnvironment {
public:
    virtual ~enShaderEnvironment() = default;
    // The scene light's colour, ambient colour and second ambient colour (four floats each).
    virtual void lightColors(float color[4], float ambient[4], float secondAmbient[4]) {
        for (int i = 0; i < 4; ++i) color[i] = ambient[i] = secondAmbient[i] = 0.0f;
    }
    // The view's object nearest to a point (the point light that lights it): false when there
    // is none; else its distance, position, attenuation coefficients and colour.
    virtual bool nearestObject(const plat::gfx::Vec3& point, float* distance, plat::gfx::Vec3* position,
                               float attenuation[3], float color[4]) {
        return false;
    }
    virtual plat::gfx::Vec3 cameraPosition() { return {}; }
};
// Set by the scene when it exists; null gives the defaults above.
void SetShaderEnvironment(enShaderEnvironment* environment);
enShaderEnvironment& ShaderEnvironment();

class enVertexShader : public enResource {
public:
    struct Constant {
        float value[4] = {0, 0, 0, 0};
        int32_t reg = -1;
    };
    static constexpr int kMaxConstants = 5;

    explicit enVertexShader(enDevice& device);
    ~enVertexShader() override;

    // Creates the device object of the kind and fills the constant list; 0 (a pixel shader the
    // device refuses leaves handle 0).
    int32_t create(int32_t kind);
    void applyVertexConstants();
    void applyPixelConstants();
    // The per-draw constants of the item; nothing for kinds above 35.
    void setConstants(const enRenderItem& item);

    enResource* clone() override { return nullptr; }
    int32_t deleteDeviceObjects() override { return 0; }
    int32_t createDeviceObjects() override { return 0; }
    int32_t invalidateDeviceObjects() override { return 0; }
    int32_t restoreDeviceObjects() override { return 0; }

    bool isPixelShader() const { return pixel_; }
    bool isFixedFunction() const { return fixedFunction_; }

    int32_t kind = 0;
    Constant constants[kMaxConstants + 1];
    // The vertex or pixel shader handle, or a vertex format code, or 0 for none.
    uint32_t handle = 0;

private:
    int32_t createPixelShaderFromText(const char* file, bool logErrors);
    void setConstant(uint32_t reg, float x, float y, float z, float w);
    void setConstant(uint32_t reg, const float* v);
    void setMatrix(uint32_t reg, const plat::gfx::Matrix& m, int rows = 4);

    enDevice& device_;
    bool pixel_ = false;
    bool fixedFunction_ = false;
};

// c92 = the first four values of the scene light record.
void SetLightConstant(enDevice& device, const float light[4]);

// Ambient, diffuse and emissive colours with alpha 1; specular and power are left as they are.
void initMaterial(plat::gfx::Material& material, float ar, float ag, float ab, float dr, float dg, float db,
                  float er, float eg, float eb);
void initMaterialRGBA(plat::gfx::Material& material, float ar, float ag, float ab, float aa, float dr,
                      float dg, float db, float da, float er, float eg, float eb, float ea);
