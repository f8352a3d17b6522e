// The shader library: the 36 kinds, their constant lists, the per-draw constants and the shader
// texts read from files.
#include <gtest/gtest.h>

#include "core/gfx/shader_programs.h"
#include "core/tests/gfx/device_test_support.h"
#include "core/gfx/vertex_shader.h"
#include "platform/gfx/shader_text.h"

namespace {

using namespace devtest;

// The first line and its newline take nine characters, which the kind 32 check skips with
// substr(9), so a change to that line must change the offset too. The c[0] in the body is what the
// kind 17 check searches for.
const char* kGoodPixelText = "qrv.ps.1\nvoid main() {\n    r0 = texture(s0, t0.xy) * c[0];\n}\n";

// Adds comparisons of the vertex constants that the null device has recorded, so the device must
// have been made by MakeDevice before either helper is called.
class ShaderLibraryTest : public DeviceTest {
protected:
    void Expect4(uint32_t reg, float x, float y, float z, float w) {
        const float* v = null().vertexConstant(reg);
        EXPECT_FLOAT_EQ(v[0], x) << "c" << reg;
        EXPECT_FLOAT_EQ(v[1], y) << "c" << reg;
        EXPECT_FLOAT_EQ(v[2], z) << "c" << reg;
        EXPECT_FLOAT_EQ(v[3], w) << "c" << reg;
    }
    // Row r of the matrix is expected in register reg + r, so a full matrix at c4 covers c4 to c7.
    // Passing 3 rows leaves the fourth register out, as for a matrix at c88, where c91 already
    // belongs to the point light's colour.
    void ExpectMatrix(uint32_t reg, const gfx::Matrix& m, int rows = 4) {
        for (int r = 0; r < rows; ++r) Expect4(reg + r, m.m[r][0], m.m[r][1], m.m[r][2], m.m[r][3]);
    }
};

TEST_F(ShaderLibraryTest, TheThirtySixKindsAreCreatedOnceWithTheirObjects) {
    // Both texts have to be on disk before MakeDevice, because the shaders are created while the
    // device initialises.
    WriteText("waterPS_14.nvv", kGoodPixelText);
    WriteText("mountainsPS.nvv", kGoodPixelText);
    MakeDevice(DefaultConfig(), true);
    // The null device counts creation calls, so a vertex shader made twice would show here even if
    // its slot ended up holding a good handle.
    EXPECT_EQ(null().count(gfx::NullCall::kCreateVertexShader), 25u);
    for (int kind = 0; kind < kShaderKindCount; ++kind) {
        enVertexShader* s = device->shaderSlot(kind);
        ASSERT_NE(s, nullptr) << kind;
        EXPECT_EQ(s->kind, kind);
        const enShaderKindInfo& info = ShaderKindInfo(kind);
        switch (info.type) {
            case enShaderKindInfo::kVertex:
                // These two are assertions because the loop below dereferences the declaration and
                // indexes it by the size of the kind's table.
                ASSERT_NE(null().declaration(s->handle), nullptr) << kind;
                ASSERT_EQ(null().declaration(s->handle)->size(), info.declaration.size()) << kind;
                for (size_t i = 0; i < info.declaration.size(); ++i) {
                    EXPECT_EQ((*null().declaration(s->handle))[i].reg, info.declaration[i].reg) << kind;
                    EXPECT_EQ((*null().declaration(s->handle))[i].type, info.declaration[i].type) << kind;
                }
                break;
            case enShaderKindInfo::kPixel:
                EXPECT_NE(null().pixelProgram(s->handle), nullptr) << kind;
                break;
            // No created object is looked up for such a kind; the handles of kinds 2 and 3 are
            // compared as plain numbers after the loop.
            case enShaderKindInfo::kFixedFunction:
                break;
            case enShaderKindInfo::kNone:
                EXPECT_EQ(s->handle, 0u);
                break;
        }
    }
    EXPECT_EQ(device->shaderSlot(2)->handle, 580u);
    EXPECT_EQ(device->shaderSlot(3)->handle, 324u);
    // Kind 17 on a 1.4 device and kind 32 come from the texts.
    EXPECT_EQ(null().pixelProgram(device->shaderSlot(17)->handle)->source.find("c[0]") != std::string::npos,
              true);
    // The stored source is the file's text without its first line.
    EXPECT_EQ(null().pixelProgram(device->shaderSlot(32)->handle)->source,
              std::string(kGoodPixelText).substr(9));
    // Declaration D8 reads its last two registers from stream 1.
    const std::vector<gfx::VertexElement>& d8 = *null().declaration(device->shaderSlot(8)->handle);
    EXPECT_EQ(d8[3].stream, 1);
    EXPECT_EQ(d8[3].reg, 3);
}

TEST_F(ShaderLibraryTest, AMountainTextThatDoesNotAssembleIsLoggedAndLeavesNoShader) {
    // The parenthesis before v0 is never closed, so the text has a valid first line but a body
    // that cannot be parsed.
    WriteText("mountainsPS.nvv", "qrv.ps.1\nvoid main() {\n    r0 = (v0;\n}\n");
    WriteText("waterPS_14.nvv", "qrv.ps.1\nvoid main( {\n");
    MakeDevice(DefaultConfig(), true);
    EXPECT_EQ(device->shaderSlot(32)->handle, 0u);
    // Both texts are broken, yet one message is expected: a second one would mean that the water
    // text had been logged too.
    EXPECT_EQ(log.Count("Compilation errors : "), 1);
    // The water text fails quietly.
    EXPECT_EQ(device->shaderSlot(17)->handle, 0u);
}

TEST_F(ShaderLibraryTest, BelowPixelShader14TheWaterKindsUseTheirCarriedPrograms) {
    gfx::NullSystemConfig config = DefaultConfig();
    // The version has to be lowered in the config before MakeDevice takes it, since the choice of
    // program is made while the shaders are created.
    config.adapters[0].caps.pixelShaderVersion = gfx::PixelShaderVersion(1, 1);
    MakeDevice(config, true);
    enVertexShader* water = device->shaderSlot(17);
    ASSERT_NE(water->handle, 0u);
    EXPECT_EQ(null().pixelProgram(water->handle)->source, ShaderKindInfo(17).program);
    EXPECT_EQ(null().vertexProgram(device->shaderSlot(13)->handle)->source,
              ShaderKindInfo(13).programBelow14);
}

// Needs no device: it parses the programs straight from the table of kinds, including those a
// given device version would not pick.
TEST_F(ShaderLibraryTest, CarriedProgramsPassTheShaderTextCheck) {
    for (int kind = 0; kind < kShaderKindCount; ++kind) {
        const enShaderKindInfo& info = ShaderKindInfo(kind);
        for (const char* program : {info.program, info.programBelow14}) {
            if (!program) continue;
            // The carried programs have no version line of their own, so the one matching the
            // kind's type is put in front before parsing.
            const std::string text =
                std::string(info.type == enShaderKindInfo::kPixel ? "qrv.ps.1\n" : "qrv.vs.1\n") + program;
            gfx::ShaderProgram parsed;
            std::string errors;
            EXPECT_TRUE(gfx::ParseShaderText(text.data(), text.size(), &parsed, &errors)) << kind << errors;
        }
    }
}

// Gives fixed light, object and camera values, each different, so that an expected register shows
// which input reached it.
class LightEnvironment : public enShaderEnvironment {
public:
    bool hasObject = false;
    void lightColors(float color[4], float ambient[4], float second[4]) override {
        for (int i = 0; i < 4; ++i) color[i] = 0.5f, ambient[i] = 0.25f, second[i] = 0.125f;
    }
    bool nearestObject(const gfx::Vec3& point, float* distance, gfx::Vec3* position, float att[3],
                       float color[4]) override {
        // With no object the outputs stay unwritten, so a caller may read them only after a true
        // result.
        if (!hasObject) return false;
        *position = {point.x + 2, point.y, point.z};
        *distance = 2;
        // At distance 2 the divisor is 1 + 0.5 x 2 + 0.25 x 4 = 3, which brings the colour of 0.9
        // down to 0.3.
        att[0] = 1, att[1] = 0.5f, att[2] = 0.25f;  // 1 / (1 + 1 + 1)
        for (int i = 0; i < 4; ++i) color[i] = 0.9f;
        return true;
    }
    gfx::Vec3 cameraPosition() override { return {7, 8, 9}; }
};

TEST_F(ShaderLibraryTest, PerDrawConstantsFollowTheKind) {
    MakeDevice();
    LightEnvironment env;
    // The environment lives on this test's stack and is taken out again on the last line. The
    // checks in between are EXPECTs, which carry on after a failure; an ASSERT would return before
    // that line.
    SetShaderEnvironment(&env);
    enRenderItem item;
    item.d3dMaterial.diffuse = {1, 0.5f, 0.25f, 1};
    item.d3dMaterial.ambient = {0.5f, 0.5f, 0.5f, 1};
    item.d3dMaterial.emissive = {0.1f, 0.2f, 0.3f, 1};
    item.transforms[0] = gfx::MatrixTranslation(1, 1, 1);
    item.transforms[1] = gfx::MatrixScaling(2, 3, 4);
    item.transforms[2] = gfx::MatrixRotationY(0.5f);
    item.textureTransform[0] = 2, item.textureTransform[1] = 0.5f;
    item.textureTransform[2] = 3, item.textureTransform[3] = 0.25f;

    device->shaderSlot(1)->setConstants(item);
    // No object is near yet, so the point light's colour is zero.
    Expect4(91, 0, 0, 0, 0);
    // Material diffuse times light colour, channel by channel: 0.5 x 0.5 = 0.25 for green and 0.25
    // x 0.5 = 0.125 for blue.
    Expect4(93, 0.5f, 0.25f, 0.125f, 0.5f);
    // ambient x light ambient + emissive + ambient x second ambient
    Expect4(94, 0.125f + 0.1f + 0.0625f, 0.125f + 0.2f + 0.0625f, 0.125f + 0.3f + 0.0625f,
            0.25f + 1 + 0.125f);
    ExpectMatrix(0, item.transforms[1]);
    ExpectMatrix(4, item.transforms[2]);

    // The other kinds: the point light, transforms and the texture transform.
    env.hasObject = true;
    device->shaderSlot(10)->setConstants(item);
    // The object lies 2 along x from the point asked about, which gives the unit direction (1, 0,
    // 0).
    Expect4(95, 1, 0, 0, 0);
    // The diffuse colour times the attenuated 0.3: 1, 0.5 and 0.25 become 0.3, 0.15 and 0.075.
    Expect4(91, 0.3f, 0.15f, 0.075f, 0.3f);
    Expect4(86, 7, 8, 9, 1);
    Expect4(80, 2, 0.5f, 3, 0.25f);

    // With bones: bones from c0, M1's rows to c88, M2 to c82, the camera to c86.
    const gfx::Matrix bones[2] = {gfx::MatrixTranslation(5, 0, 0), gfx::MatrixTranslation(0, 6, 0)};
    // The item holds a bare pointer to the array, which must outlive the setConstants call. At
    // four registers a bone, the two fill c0 to c7, where the boneless kinds above had their
    // transforms.
    item.bones = bones;
    item.boneCount = 2;
    device->shaderSlot(0)->setConstants(item);
    ExpectMatrix(0, bones[0]);
    ExpectMatrix(4, bones[1]);
    ExpectMatrix(88, item.transforms[0], 3);
    ExpectMatrix(82, item.transforms[1]);
    Expect4(86, 7, 8, 9, 1);
    // Back to no bones, so that the kinds that follow are set up without them.
    item.boneCount = 0;

    // Kind 14 replaces the ambient term; kind 11 takes the seventh to tenth extra floats (the
    // surf's parameters) into c4, its shift and spread brought to the scale of the shore.
    device->shaderSlot(14)->setConstants(item);
    Expect4(94, 1.5f, 0, 0, 0);
    // The first six values are filler that would show up in c4 if the wrong offset were read. Of
    // the last four, -36 and 18 are divided by 3 to give -12 and 6, while 8 and 9 pass unchanged.
    const float extra[10] = {0, 1, 2, 3, 4, 5, -36, 18, 8, 9};
    item.extra = extra;
    item.extraCount = 10;
    device->shaderSlot(11)->setConstants(item);
    Expect4(4, -12, 6, 8, 9);

    // Kind 2 gives the fixed-function pipeline the item's material; kind 3 sets nothing.
    device->shaderSlot(2)->setConstants(item);
    EXPECT_EQ(null().material(), item.d3dMaterial);
    // Drops the calls recorded so far, so that the empty list below speaks for kind 3 alone.
    null().clearCalls();
    device->shaderSlot(3)->setConstants(item);
    EXPECT_TRUE(null().calls.empty());
    SetShaderEnvironment(nullptr);
}

TEST_F(ShaderLibraryTest, BeginSceneSetsTheLightConstantAndMaterialHelpersFillColours) {
    MakeDevice();
    // Set before beginScene, which asks the host for the light constant and puts it in c92.
    host.light[0] = 0.6f, host.light[3] = 0.5f;
    device->beginScene();
    EXPECT_TRUE(null().inScene());
    EXPECT_FLOAT_EQ(null().vertexConstant(92)[0], 0.6f);
    EXPECT_FLOAT_EQ(null().vertexConstant(92)[3], 0.5f);
    gfx::Material m;
    // Set beforehand to show that initMaterial leaves the power as it was.
    m.power = 3;
    // Nine values in three groups: ambient, diffuse, emissive. Alpha is not passed and comes out
    // as 1 in each.
    initMaterial(m, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f);
    EXPECT_EQ(m.ambient, (gfx::ColorValue{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(m.diffuse, (gfx::ColorValue{0.4f, 0.5f, 0.6f, 1}));
    EXPECT_EQ(m.emissive, (gfx::ColorValue{0.7f, 0.8f, 0.9f, 1}));
    EXPECT_EQ(m.power, 3);
    // Here each colour takes four values, alpha included, so the diffuse colour is the second
    // group, 5 to 8. Values above 1 are kept as given.
    initMaterialRGBA(m, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
    EXPECT_EQ(m.diffuse, (gfx::ColorValue{5, 6, 7, 8}));
}

}  // namespace
