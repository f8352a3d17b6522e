/*
 * Creates the shader for one numbered kind and loads the vertex constants that drawing with it
 * needs. create looks the kind up, copies its fixed constants and leaves a vertex shader, a pixel
 * shader or a fixed-function vertex format in handle; the apply functions send those fixed
 * constants. setConstants sends what changes per render item: matrices, material colours
 * multiplied by light, the nearest point light and the camera position. Light and camera come from
 * a shared environment, which has to be current before setConstants runs.
 */
#include "core/gfx/vertex_shader.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/gfx/device.h"
#include "core/base/log.h"
#include "core/files/resource_file.h"
#include "core/files/resource_manager.h"
#include "core/gfx/shader_programs.h"
#include "core/gfx/surf_shader_program.h"

namespace gfx = plat::gfx;

namespace {

enShaderEnvironment gDefaultEnvironment;
// Not owned: whoever sets the environment keeps it alive until another one, or null, is set.
enShaderEnvironment* gEnvironment = nullptr;

// Registers 0 to 79 hold bones, four each.
constexpr uint32_t kMaxBones = 20;

}  // namespace

void SetShaderEnvironment(enShaderEnvironment* environment) {
    gEnvironment = environment;
}

// Falls back to the default environment when none is set, so callers need no null check.
enShaderEnvironment& ShaderEnvironment() {
    return gEnvironment ? *gEnvironment : gDefaultEnvironment;
}

enVertexShader::enVertexShader(enDevice& device) : device_(device) {}

enVertexShader::~enVertexShader() {
    gfx::Device* d3d = device_.d3dDevice();
    // A handle of 0 means nothing was created, and without a device there is nothing to delete
    // through.
    if (!d3d || handle == 0) return;
    if (pixel_) {
        // The handle alone does not tell what it names, so pixel_ and fixedFunction_ pick the
        // matching delete call. A fixed-function handle is a vertex format code, not a device
        // object, and must not be deleted.
        d3d->deletePixelShader(handle);
    } else if (!fixedFunction_) {
        d3d->deleteVertexShader(handle);
    }
}

// Returns 0 even when the device refuses the shader or is absent; a handle of 0 is what tells the
// caller that there is none.
int32_t enVertexShader::create(int32_t shaderKind) {
    kind = shaderKind;
    const enShaderKindInfo& info = ShaderKindInfo(shaderKind);
    int n = 0;
    for (const enShaderConstant& c : info.constants) {
        if (n >= kMaxConstants) break;
        std::copy(c.value, c.value + 4, constants[n].value);
        constants[n].reg = static_cast<int32_t>(c.reg);
        ++n;
    }
    // A register of -1 ends the list for the apply functions. With a full list it lands at index
    // kMaxConstants, so the array needs one slot more than kMaxConstants.
    constants[n].reg = -1;

    gfx::Device* d3d = device_.d3dDevice();
    const bool ps14 = d3d && d3d->caps().pixelShaderVersion >= gfx::PixelShaderVersion(1, 4);
    switch (info.type) {
        case enShaderKindInfo::kVertex: {
            if (!d3d) break;
            gfx::ShaderProgram program;
            program.kind = gfx::ShaderProgram::kVertex;
            // The alternative program is taken only when the kind has one and the device is below
            // pixel shader 1.4; otherwise the normal program serves both.
            program.source = (info.programBelow14 && !ps14) ? info.programBelow14 : info.program;
            if (d3d->createVertexShader(info.declaration, program, &handle) < 0) {
                LogError("Vertex shader of kind %d cannot be created", static_cast<int>(shaderKind));
                handle = 0;
            }
            break;
        }
        case enShaderKindInfo::kPixel:
            // Set before the device check, so the object counts as a pixel shader even if no
            // handle is made.
            pixel_ = true;
            if (!d3d) break;
            // A text file marked for 1.4 and up is passed over on lesser devices, which then get
            // the built-in program if there is one. A text file that is tried and fails does not
            // fall back to that program.
            if (info.textFile && (!info.textFileOnlyFrom14 || ps14)) {
                createPixelShaderFromText(info.textFile, info.logCompileErrors);
            } else if (info.program) {
                gfx::ShaderProgram program;
                program.kind = gfx::ShaderProgram::kPixel;
                program.source = info.program;
                if (d3d->createPixelShader(program, &handle) < 0) handle = 0;
            }
            break;
        case enShaderKindInfo::kFixedFunction:
            fixedFunction_ = true;
            handle = info.fvf;
            break;
        case enShaderKindInfo::kNone:
            handle = 0;
            break;
    }
    return 0;
}

// Leaves handle at 0 on every failure. Assembly errors are logged only on request.
int32_t enVertexShader::createPixelShaderFromText(const char* file, bool logErrors) {
    handle = 0;
    enResourceManager* resources = device_.resourceManager();
    gfx::Device* d3d = device_.d3dDevice();
    if (!resources || !d3d) return -1;
    enResource* resource = nullptr;
    if (resources->getResource(file, &resource, 0, false) < 0 || !resource) return -1;
    // The resource may turn out not to be a file container; then result stays -1, and the
    // reference is still given back below.
    auto* container = dynamic_cast<enResourceFileContainer*>(resource);
    int32_t result = -1;
    if (container) {
        gfx::ShaderProgram program;
        std::string errors;
        const char* text = reinterpret_cast<const char*>(container->bytes());
        const size_t size = container->size() > 0 ? static_cast<size_t>(container->size()) : 0;
        if (d3d->assembleShader(text, size, &program, &errors) < 0) {
            if (logErrors) LogError("Compilation errors : %s", errors.c_str());
        } else if (d3d->createPixelShader(program, &handle) < 0) {
            handle = 0;
        } else {
            result = 0;
        }
    }
    // Released only after assembling, because text points into the container's bytes.
    resource->Release();
    return result;
}

void enVertexShader::applyVertexConstants() {
    for (int i = 0; i <= kMaxConstants && constants[i].reg >= 0; ++i)
        device_.setVertexShaderConstant(static_cast<uint32_t>(constants[i].reg), constants[i].value, 1);
}

void enVertexShader::applyPixelConstants() {
    for (int i = 0; i <= kMaxConstants && constants[i].reg >= 0; ++i)
        device_.setPixelShaderConstant(static_cast<uint32_t>(constants[i].reg), constants[i].value, 1);
}

void enVertexShader::setConstant(uint32_t reg, float x, float y, float z, float w) {
    const float v[4] = {x, y, z, w};
    device_.setVertexShaderConstant(reg, v, 1);
}

void enVertexShader::setConstant(uint32_t reg, const float* v) {
    device_.setVertexShaderConstant(reg, v, 1);
}

// Sends the matrix as stored, without transposing, so the caller must supply it in the layout the
// shader reads. Each row fills one register.
void enVertexShader::setMatrix(uint32_t reg, const gfx::Matrix& m, int rows) {
    device_.setVertexShaderConstant(reg, m.data(), static_cast<uint32_t>(rows));
}

// Chooses the register set by shader kind. The kinds in the switch get a fixed set and return; the
// rest fall through to the lit path with point light, bones and texture transform.
void enVertexShader::setConstants(const enRenderItem& item) {
    if (kind < 0 || kind >= kShaderKindCount) return;
    enShaderEnvironment& env = ShaderEnvironment();
    const gfx::Material& m = item.d3dMaterial;
    float color[4], ambient[4], secondAmbient[4];
    env.lightColors(color, ambient, secondAmbient);
    const float c93[4] = {color[0] * m.diffuse.r, color[1] * m.diffuse.g, color[2] * m.diffuse.b,
                          color[3] * m.diffuse.a};
    // Both ambient lights are scaled by the material and the emissive part is added unscaled. With
    // material ambient 0.5, lights 0.4 and 0.2 and emissive 0.1, a channel becomes 0.2 + 0.1 + 0.1
    // = 0.4.
    const float c94[4] = {
        m.ambient.r * ambient[0] + m.emissive.r + m.ambient.r * secondAmbient[0],
        m.ambient.g * ambient[1] + m.emissive.g + m.ambient.g * secondAmbient[1],
        m.ambient.b * ambient[2] + m.emissive.b + m.ambient.b * secondAmbient[2],
        m.ambient.a * ambient[3] + m.emissive.a + m.ambient.a * secondAmbient[3],
    };
    const float* tt = item.textureTransform;
    const gfx::Matrix& m1 = item.transforms[0];
    const gfx::Matrix& m2 = item.transforms[1];
    const gfx::Matrix& m3 = item.transforms[2];

    switch (kind) {
        case 1:
        case 19:
        case 20:
        case 24:
            setConstant(91, 0, 0, 0, 0);
            setConstant(93, c93);
            setConstant(94, c94);
            setMatrix(0, m2);
            setMatrix(4, m3);
            return;
        case 2:
            // This kind gets its colours as a device material instead of through registers.
            if (gfx::Device* d3d = device_.d3dDevice()) d3d->setMaterial(m);
            return;
        case 5:
        case 35:  // particles
            setMatrix(0, m2);
            return;
        case 6:
        case 7:
            setMatrix(0, m2);
            setConstant(89, m.emissive.r, m.emissive.g, m.emissive.b, m.emissive.a);
            setConstant(80, tt);
            return;
        case 34:
            setMatrix(0, m2);
            setConstant(89, m.emissive.r, m.emissive.g, m.emissive.b, m.emissive.a);
            // Sixteen floats fill registers 24 to 27; a shorter array is skipped, so nothing is
            // read past its end.
            if (item.extra && item.extraCount >= 16) device_.setVertexShaderConstant(24, item.extra, 4);
            return;
        case 11:
            setConstant(94, c94);
            setMatrix(0, m2);
            setConstant(80, tt);
            // The count of 10 guarantees that extra[6] to extra[9] exist.
            if (item.extra && item.extraCount >= 10) setConstant(4, SurfShiftConstants(item.extra + 6).data());
            return;
        case 14:
            setMatrix(0, m2);
            setConstant(94, 1.5f, 0, 0, 0);
            return;
        case 3:
        case 16:
        case 17:
        case 18:
        case 22:
        case 27:
        case 28:
        case 30:
        case 31:
        case 32:
            return;
        default:
            break;
    }

    // The point light nearest to the item.
    float distance = 0.0f, attenuation[3] = {0, 0, 0}, objectColor[4] = {0, 0, 0, 0};
    gfx::Vec3 objectPosition;
    if (env.nearestObject(item.position, &distance, &objectPosition, attenuation, objectColor)) {
        // Constant, linear and quadratic falloff. Attenuation 1, 0.1, 0 at distance 10 gives a
        // denominator of 2 and a factor of 0.5; a denominator of 0 or less turns the light off
        // instead of dividing by it.
        const float denominator =
            attenuation[0] + attenuation[1] * distance + attenuation[2] * distance * distance;
        const float a = denominator > 0.0f ? 1.0f / denominator : 0.0f;
        const gfx::Vec3 towards = gfx::Vec3Normalize(objectPosition - item.position);
        setConstant(95, towards.x, towards.y, towards.z, 0.0f);
        setConstant(91, objectColor[0] * a * m.diffuse.r, objectColor[1] * a * m.diffuse.g,
                    objectColor[2] * a * m.diffuse.b, objectColor[3] * a * m.diffuse.a);
    } else {
        // Without a light the colour has to be cleared, or the one from an earlier item would stay
        // in the register. Register 95 keeps its old direction.
        setConstant(91, 0, 0, 0, 0);
    }
    setConstant(93, c93);
    setConstant(94, c94);
    const gfx::Vec3 camera = env.cameraPosition();
    if (item.boneCount > 0 && item.bones) {
        const uint32_t bones = std::min(item.boneCount, kMaxBones);
        // Reads all bones in one run from the first, so the matrices must lie next to each other
        // in memory.
        device_.setVertexShaderConstant(0, item.bones[0].data(), bones * 4);
        // Three rows fill registers 88 to 90; a fourth would land on the point light colour in 91.
        setMatrix(88, m1, 3);
        setMatrix(82, m2);
        setConstant(86, camera.x, camera.y, camera.z, 1.0f);
    } else {
        setMatrix(0, m2);
        setMatrix(4, m3);
    }
    // These kinds need the camera position without bones too; with bones the same value is simply
    // written again.
    if (kind == 10 || kind == 13 || kind == 21 || kind == 23 || kind == 25)
        setConstant(86, camera.x, camera.y, camera.z, 1.0f);
    if (item.extra && item.extraCount >= 4) setConstant(16, item.extra);
    setConstant(80, tt);
}

// Register 92 is not written by setConstants, so the value set here outlasts the per-item updates.
void SetLightConstant(enDevice& device, const float light[4]) {
    device.setVertexShaderConstant(92, light, 1);
}

// Sets all three alphas to 1, so setConstants passes the light colour's alpha through the diffuse
// product unchanged.
void initMaterial(gfx::Material& material, float ar, float ag, float ab, float dr, float dg, float db,
                  float er, float eg, float eb) {
    material.ambient = {ar, ag, ab, 1.0f};
    material.diffuse = {dr, dg, db, 1.0f};
    material.emissive = {er, eg, eb, 1.0f};
}

// Writes ambient, diffuse and emissive; anything else in the material is left as it was.
void initMaterialRGBA(gfx::Material& material, float ar, float ag, float ab, float aa, float dr, float dg,
                      float db, float da, float er, float eg, float eb, float ea) {
    material.ambient = {ar, ag, ab, aa};
    material.diffuse = {dr, dg, db, da};
    material.emissive = {er, eg, eb, ea};
}
