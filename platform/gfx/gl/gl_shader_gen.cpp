/*
 * Turns a GlProgramKey into the GLSL text of a vertex and a pixel shader, either imitating the
 * Direct3D fixed-function pipeline or wrapping the source of a supplied program. Choices in the
 * key mostly decide which lines are written, while matrices, lights and colours stay uniforms. The
 * vertex text writes the q outputs; the pixel text copies them into i globals through
 * qInterpolate, then works on a variable called current, which FragmentTail tests, fogs and writes
 * out. Helpers append lines that use names declared by earlier ones, so the order of their calls
 * matters. GlProgramKey::bytes flattens the same choices into a string.
 */
#include "platform/gfx/gl/gl_shader_gen.h"

#include <string>

namespace plat::gfx {
namespace {

std::string Str(int v) {
    return std::to_string(v);
}

// Interface between the parts: colours, per-stage coordinates, the fog value and the depth.
const char* kVaryingsOut =
    "out vec4 qD0;\n"
    "out vec4 qD1;\n"
    "out vec4 qT[8];\n"
    "out float qFog;\n"
    "out float qDepth;\n";

// The vertex part moves geometry half a pixel less a 64th, so that edges on whole Direct3D
// coordinates fall on the sides of pixel centres that Direct3D's top-left rule gives them; the
// pixel part of a triangle reads every interpolated value that 64th back, where the values of
// the unmoved geometry are, so that texels still map one to one. Points and lines read their
// inputs plainly: a point's values are the same all over it and a line is one pixel across, so
// there is nothing to move back, and reading at an offset is not dependable on them (on Mesa's
// software rasteriser it gave black or noise instead of the vertex colours).
std::string VaryingsIn(bool flat, bool polygons) {
    // Flat shading applies to the two colours only; coordinates, fog and depth are still
    // interpolated.
    const char* q = flat ? "flat " : "";
    std::string s = std::string(q) + "in vec4 qD0;\n" + q + "in vec4 qD1;\n" +
                    "in vec4 qT[8];\n"
                    "in float qFog;\n"
                    "in float qDepth;\n"
                    "vec4 iD0, iD1;\n"
                    "vec4 iT[8];\n"
                    "float iFog, iDepth;\n"
                    "void qInterpolate() {\n"
                    "    const vec2 o = vec2(-1.0 / 64.0);\n";
    // The copies keep the i names the same for both kinds of geometry, so the rest of the pixel
    // text need not know which one is drawn.
    if (!polygons) {
        s += "    iD0 = qD0;\n"
             "    iD1 = qD1;\n";
        for (int k = 0; k < 8; ++k) s += "    iT[" + Str(k) + "] = qT[" + Str(k) + "];\n";
        s += "    iFog = qFog;\n"
             "    iDepth = qDepth;\n"
             "}\n";
        return s;
    }
    // A flat colour has one value across the whole triangle, so there is nothing to read at
    // another place.
    if (flat) {
        s += "    iD0 = qD0;\n"
             "    iD1 = qD1;\n";
    } else {
        // Traced in x: a vertex at 10 is moved to 10.484375, so the pixel centre at 10.5 sees the
        // value belonging to 10.015625. Reading 1/64 to the left gives the value at exactly 10.
        s += "    iD0 = interpolateAtOffset(qD0, o);\n"
             "    iD1 = interpolateAtOffset(qD1, o);\n";
    }
    for (int k = 0; k < 8; ++k) s += "    iT[" + Str(k) + "] = interpolateAtOffset(qT[" + Str(k) + "], o);\n";
    s += "    iFog = interpolateAtOffset(qFog, o);\n"
         "    iDepth = interpolateAtOffset(qDepth, o);\n"
         "}\n";
    return s;
}

// The fog factor of a depth (1 = no fog).
const char* kFogFunction =
    "uniform vec4 uFog;\n"  // start, end, density
    "float fogFactor(float d, int mode) {\n"
    "    float f = 1.0;\n"
    "    if (mode == 3) f = (uFog.y - d) / max(uFog.y - uFog.x, 1e-6);\n"
    "    else if (mode == 1) f = exp(-uFog.z * d);\n"
    "    else if (mode == 2) f = exp(-(uFog.z * d) * (uFog.z * d));\n"
    "    return clamp(f, 0.0, 1.0);\n"
    "}\n";

// The vertex format keeps two bits for each set, starting at bit 16, and their codes are not in
// order of size: 0 means two components, 1 three, 2 four and 3 one. For set 1 the bits are 18 and
// 19, so 0x00040000 gives code 1 and three components.
uint32_t TexCoordSize(uint32_t fvf, uint32_t set) {
    switch ((fvf >> (16 + 2 * set)) & 3) {
        case 1:
            return 3;
        case 2:
            return 4;
        case 3:
            return 1;
        default:
            return 2;
    }
}

// The coordinates of set `set` extended to four components with a 1 after the last.
std::string TexCoordInput(uint32_t fvf, uint32_t set) {
    // A set the vertex does not carry reads as the two-component coordinate (0, 0), extended like
    // a real one. This also keeps the text from naming an attribute that AddVertexInputs did not
    // declare.
    const uint32_t count = (fvf & kFvfTexCountMask) >> kFvfTexCountShift;
    if (set >= count) return "vec4(0.0, 0.0, 1.0, 0.0)";
    const std::string a = "aTex" + Str(static_cast<int>(set));
    switch (TexCoordSize(fvf, set)) {
        case 1:
            return "vec4(" + a + ".x, 1.0, 0.0, 0.0)";
        case 3:
            return "vec4(" + a + ".xyz, 1.0)";
        case 4:
            return a;
        // The 1 in third place lets the third column of a texture matrix move a two-component
        // coordinate. The fourth component is 0, which StageFragment treats as 1 when a stage
        // divides by it.
        default:
            return "vec4(" + a + ".xy, 1.0, 0.0)";
    }
}

// Returns the name of the attribute or uniform that supplies one material colour. A vertex colour
// is chosen only when the format has it; otherwise the material constant stands in, so the text
// never refers to an undeclared attribute.
std::string MaterialSource(uint8_t source, bool hasDiffuse, bool hasSpecular, bool colorVertex,
                           const char* material) {
    if (colorVertex && source == kMcsColor1 && hasDiffuse) return "aDiffuse";
    if (colorVertex && source == kMcsColor2 && hasSpecular) return "aSpecular";
    return material;
}

// The declarations: the vertex format's attributes and the transform, material and light constants.
void AddVertexInputs(std::string& s, uint32_t fvf) {
    // Attributes are declared only if the vertex format contains them. The code that later names
    // aNormal, aDiffuse or aSpecular must therefore test the same flags.
    const bool normal = (fvf & kFvfNormal) != 0;
    const bool diffuse = (fvf & kFvfDiffuse) != 0;
    const bool specular = (fvf & kFvfSpecular) != 0;
    const uint32_t texCount = (fvf & kFvfTexCountMask) >> kFvfTexCountShift;
    s += "#version 450 compatibility\n";
    s += "layout(location = 0) in vec4 aPos;\n";
    if (normal) s += "layout(location = 2) in vec3 aNormal;\n";
    if (diffuse) s += "layout(location = 4) in vec4 aDiffuse;\n";
    if (specular) s += "layout(location = 5) in vec4 aSpecular;\n";
    // The count field of the format can hold more than 8, so the loop stops at the eight sets that
    // have a place. The inputs are vec4 whatever the size of the set, as GL fills absent
    // components; TexCoordInput picks out those that are really there.
    for (uint32_t i = 0; i < texCount && i < 8; ++i)
        s += "layout(location = " + Str(static_cast<int>(kGlAttribTexCoord0 + i)) + ") in vec4 aTex" +
             Str(static_cast<int>(i)) + ";\n";
    s += "uniform mat4 uWorldView;\n"
         "uniform mat4 uNormalMatrix;\n"
         "uniform mat4 uProj;\n"
         "uniform mat4 uTexMatrix[8];\n"
         "uniform vec4 uViewport;\n"  // x, y, width, height
         "uniform vec2 uDepthRange;\n"
         "uniform vec2 uPixelOffset;\n"
         "uniform vec4 uMatDiffuse, uMatAmbient, uMatSpecular, uMatEmissive;\n"
         "uniform float uMatPower;\n"
         "uniform vec4 uAmbient;\n"
         "uniform vec4 uLightDiffuse[8], uLightSpecular[8], uLightAmbient[8];\n"
         "uniform vec4 uLightPos[8], uLightDir[8], uLightAtt[8], uLightSpot[8];\n";
}

// The position, the camera-space position and the normal.
void AddVertexPosition(std::string& s, const GlProgramKey& key, bool rhw, bool normal) {
    // The position is mapped to -1..1 and then multiplied by w, which the later perspective
    // division takes out again. With a viewport 640 wide at x 0, a vertex at 320 gives 320.484375
    // / 640 * 2 - 1, about 0.0015, and lands at window x 320.484375. An rhw of 0 is read as w = 1
    // to avoid dividing by zero. eye and n stay zero on this path.
    if (rhw) {
        // Screen coordinates with Direct3D's pixel centres; w = 1 / rhw keeps the coordinates
        // perspective-correct.
        s += "    float w = aPos.w != 0.0 ? 1.0 / aPos.w : 1.0;\n"
             "    const float qHalf = 0.5 - 1.0 / 64.0;\n"
             "    vec2 ndc = vec2((aPos.x + qHalf - uViewport.x) / uViewport.z * 2.0 - 1.0,\n"
             "                    1.0 - (aPos.y + qHalf - uViewport.y) / uViewport.w * 2.0);\n"
             "    float z = (aPos.z - uDepthRange.x) / max(uDepthRange.y - uDepthRange.x, 1e-6);\n"
             "    gl_Position = vec4(ndc * w, z * w, w);\n"
             "    qDepth = w;\n";
    } else {
        // Sets eye, which lighting, generated coordinates and fog read later. The pixel offset is
        // multiplied by w so that it remains a constant shift on the screen after the perspective
        // division.
        s += "    vec4 pe = uWorldView * vec4(aPos.xyz, 1.0);\n"
             "    eye = pe.xyz;\n"
             "    gl_Position = uProj * pe;\n"
             "    gl_Position.xy += uPixelOffset * gl_Position.w;\n"
             "    qDepth = pe.z;\n";
        if (normal) {
            // The fourth component is 0, so a translation in the matrix has no effect on the
            // normal.
            s += "    n = (uNormalMatrix * vec4(aNormal, 0.0)).xyz;\n";
            // A normal of length zero is kept as it is, because normalising it would divide by
            // zero.
            if (key.normalizeNormals) s += "    n = length(n) > 0.0 ? normalize(n) : n;\n";
        }
    }
}

// One light's share of the ambient, diffuse and specular sums.
void AddLightTerm(std::string& s, const GlProgramKey& key, int i) {
    // Each light is written in its own braces, so the names L, att, d and the others can be
    // declared again for the next one. The lines read n, eye and V and add to accA, accD and accS,
    // all of which must already be declared.
    const uint8_t type = key.lightTypes[i];
    const std::string k = Str(i);
    s += "    {\n";
    // uLightDir points the way the light travels, while L must point from the vertex to the light,
    // hence the minus sign. A directional light does not fade with distance.
    if (type == kLightDirectional) {
        s += "        vec3 L = -normalize(uLightDir[" + k +
             "].xyz);\n"
             "        float att = 1.0;\n";
    } else {
        // Beyond the range in a.w the light gives nothing. Within it the factor is 1 / (a.x + a.y
        // * dist + a.z * dist * dist): with (1, 0, 0.25) and a distance of 2 that is 1 / (1 + 0 +
        // 1) = 0.5. A vertex exactly at the light gets a fixed direction instead of a division by
        // zero.
        s += "        vec3 d = uLightPos[" + k +
             "].xyz - eye;\n"
             "        float dist = length(d);\n"
             "        vec3 L = dist > 0.0 ? d / dist : vec3(0.0, 0.0, 1.0);\n"
             "        vec4 a = uLightAtt[" +
             k +
             "];\n"
             "        float att = dist > a.w ? 0.0 : 1.0 / max(a.x + a.y * dist + a.z * dist * dist, "
             "1e-6);\n";
        // rho is the cosine of the angle between the light's axis and the ray to the vertex, so
        // larger means closer to the axis. Above sp.x the light is full, at sp.y or below it is
        // dark, and between them it falls off with exponent sp.z. With sp.x 0.9, sp.y 0.5,
        // exponent 1 and rho 0.7 the factor is 0.2 / 0.4 = 0.5.
        if (type == kLightSpot) {
            s += "        vec4 sp = uLightSpot[" + k +
                 "];\n"
                 "        float rho = dot(-L, normalize(uLightDir[" +
                 k +
                 "].xyz));\n"
                 "        float spot = rho > sp.x ? 1.0 : (rho <= sp.y ? 0.0 :\n"
                 "            pow(clamp((rho - sp.y) / max(sp.x - sp.y, 1e-6), 0.0, 1.0), sp.z));\n"
                 "        att *= spot;\n";
        }
    }
    // The ambient share does not depend on the angle, so a surface turned away from the light
    // still receives it.
    s += "        float nl = max(dot(n, L), 0.0);\n"
         "        accA += uLightAmbient[" +
         k +
         "].rgb * att;\n"
         "        accD += uLightDiffuse[" +
         k + "].rgb * nl * att;\n";
    // The highlight is added only where the surface faces the light. Without the test on nl, the
    // half vector could still give a bright spot on the far side.
    if (key.specular) {
        s += "        vec3 H = normalize(L + V);\n"
             "        if (nl > 0.0) accS += uLightSpecular[" +
             k + "].rgb * pow(max(dot(n, H), 0.0), uMatPower) * att;\n";
    }
    s += "    }\n";
}

// The lit colours: the material's sources, the lights' sums and the two colours made of them.
void AddVertexLighting(std::string& s, const GlProgramKey& key, bool diffuse, bool specular) {
    const bool cv = key.colorVertex != 0;
    // The four material colours get local names here, so the sums below read alike whether a
    // colour comes from the vertex or from a uniform.
    s += "    vec4 dSrc = " + MaterialSource(key.diffuseSource, diffuse, specular, cv, "uMatDiffuse") + ";\n";
    s += "    vec4 aSrc = " + MaterialSource(key.ambientSource, diffuse, specular, cv, "uMatAmbient") + ";\n";
    s += "    vec4 sSrc = " + MaterialSource(key.specularSource, diffuse, specular, cv, "uMatSpecular") +
         ";\n";
    s += "    vec4 eSrc = " + MaterialSource(key.emissiveSource, diffuse, specular, cv, "uMatEmissive") +
         ";\n";
    s += "    vec3 accA = vec3(0.0), accD = vec3(0.0), accS = vec3(0.0);\n";
    // V points from the vertex to the viewer. Without a local viewer it is the fixed direction -z,
    // as if the camera were far away; with one it follows the vertex, and a vertex at the camera
    // itself falls back to the same direction.
    s += std::string("    vec3 V = ") +
         (key.localViewer ? "length(eye) > 0.0 ? -normalize(eye) : vec3(0.0, 0.0, -1.0)"
                          : "vec3(0.0, 0.0, -1.0)") +
         ";\n";
    // A light type of 0 marks an unused place and writes no lines. Used places need not be next to
    // each other, since the index in the text is that of the place.
    for (int i = 0; i < 8; ++i) {
        if (key.lightTypes[i]) AddLightTerm(s, key, i);
    }
    // Alpha comes from the diffuse source alone; the lights change only the colour.
    s += "    qD0 = clamp(vec4(eSrc.rgb + uAmbient.rgb * aSrc.rgb + accA * aSrc.rgb + accD * dSrc.rgb, "
         "dSrc.a),"
         " 0.0, 1.0);\n";
    // The specular alpha of the vertex is carried through lighting because fog source 3 reads it
    // from qD1.a. Without such a colour it is 1, which means no fog.
    s += "    qD1 = clamp(vec4(accS * sSrc.rgb, " + std::string(specular ? "aSpecular.a" : "1.0") +
         "), 0.0, 1.0);\n";
}

// Each active stage's coordinates: a set of the vertex or one made in camera space, transformed
// when the stage asks for it.
void AddVertexTexCoords(std::string& s, const GlProgramKey& key, bool rhw) {
    // The eight outputs are always written, also for stages that are not active, so the pixel part
    // never reads an undefined coordinate.
    const uint32_t fvf = key.fvf;
    for (int k = 0; k < 8; ++k) {
        const std::string ks = Str(k);
        if (k >= key.activeStages) {
            s += "    qT[" + ks + "] = vec4(0.0, 0.0, 0.0, 1.0);\n";
            continue;
        }
        const GlStageKey& st = key.stages[k];
        std::string tc;
        // Generators 1 to 3 use the camera-space normal, the camera-space position and the view
        // ray reflected about the normal. They rely on eye and n from AddVertexPosition, so this
        // helper has to run after it.
        switch (st.coordGen) {
            case 1:
                tc = "vec4(n, 1.0)";
                break;
            case 2:
                tc = "vec4(eye, 1.0)";
                break;
            case 3:
                tc = "vec4(reflect(length(eye) > 0.0 ? normalize(eye) : vec3(0.0, 0.0, 1.0), n), 1.0)";
                break;
            default:
                tc = TexCoordInput(fvf, st.coordSet);
                break;
        }
        // Vertices already in screen space skip the texture matrix. For the others the count
        // serves only as a switch, and the full 4x4 matrix is applied.
        if (st.transformCount && !rhw) tc = "(uTexMatrix[" + ks + "] * " + tc + ")";
        s += "    qT[" + ks + "] = " + tc + ";\n";
    }
}

// The fog value: from the depth, from the specular alpha, or none.
void AddVertexFog(std::string& s, const GlProgramKey& key) {
    // Source 1 computes the factor for each vertex, from the distance to the camera or from the
    // depth alone. Source 2 ends in the default, because FragmentTail works it out for each pixel
    // from iDepth. Source 3 reads qD1, so the colours must be written before this helper runs.
    switch (key.fogSource) {
        case 1:
            s += std::string("    qFog = fogFactor(") + (key.rangeFog ? "length(eye)" : "eye.z") + ", " +
                 Str(key.fogFunction) + ");\n";
            break;
        case 3:
            s += "    qFog = qD1.a;\n";
            break;
        default:
            s += "    qFog = 1.0;\n";
            break;
    }
}

std::string FixedFunctionVertex(const GlProgramKey& key) {
    const uint32_t fvf = key.fvf;
    const uint32_t position = fvf & kFvfPositionMask;
    const bool rhw = position == kFvfXyzRhw;
    const bool normal = (fvf & kFvfNormal) != 0;
    const bool diffuse = (fvf & kFvfDiffuse) != 0;
    const bool specular = (fvf & kFvfSpecular) != 0;

    std::string s;
    AddVertexInputs(s, fvf);
    s += kVaryingsOut;
    s += kFogFunction;
    s += "void main() {\n";
    // eye and n are declared with zeros before the position lines, because those lines assign them
    // only on some paths while later helpers may name them on any.
    s += "    vec3 eye = vec3(0.0);\n";
    s += "    vec3 n = vec3(0.0);\n";
    AddVertexPosition(s, key, rhw, normal);
    // Pre-transformed vertices are never lit, as they have no camera-space position. An unlit
    // vertex without a diffuse colour is white, and one without a specular colour adds nothing.
    if (key.lighting && !rhw) {
        AddVertexLighting(s, key, diffuse, specular);
    } else {
        s += std::string("    qD0 = ") + (diffuse ? "aDiffuse" : "vec4(1.0)") + ";\n";
        s += std::string("    qD1 = ") + (specular ? "aSpecular" : "vec4(0.0)") + ";\n";
    }
    AddVertexTexCoords(s, key, rhw);
    AddVertexFog(s, key);
    s += "}\n";
    return s;
}

// Wraps a supplied vertex program: declares the names it may use, pastes its source under a
// renamed main, then writes a main that calls it and passes its o registers on to the q outputs.
std::string ProgramVertex(const GlProgramKey& key, const ShaderProgram& program) {
    std::string s = "#version 450 compatibility\n";
    for (int i = 0; i < 16; ++i) s += "layout(location = " + Str(i) + ") in vec4 v" + Str(i) + ";\n";
    s += "uniform vec4 qVsConst[96];\n"
         "uniform vec2 uPixelOffset;\n";
    s += kVaryingsOut;
    s += kFogFunction;
    // The output registers are globals with default values, so a program that leaves some of them
    // unwritten still yields defined results.
    s += "vec4 oPos = vec4(0.0, 0.0, 0.0, 1.0);\n"
         "vec4 oD0 = vec4(0.0), oD1 = vec4(0.0);\n";
    for (int i = 0; i < 8; ++i) s += "vec4 oT" + Str(i) + " = vec4(0.0, 0.0, 0.0, 1.0);\n";
    // The macros map the program's c to qVsConst and its main to qUserMain. The line directive
    // restarts the numbering, so compiler messages refer to lines of the program's own source.
    s += "float oFog = 1.0;\n"
         "float oPts = 1.0;\n"
         "#define c qVsConst\n"
         "#define main qUserMain\n"
         "#line 1\n";
    s += program.source;
    // Both macros must end here; otherwise the main written below would be renamed too and the
    // shader would have no entry point.
    s += "\n#undef main\n#undef c\n";
    // The coordinate registers are separate variables and not an array, so a switch gives access
    // to them by number.
    s += "vec4 qOutT(int i) {\n"
         "    switch (i) {\n";
    for (int i = 0; i < 8; ++i) s += "        case " + Str(i) + ": return oT" + Str(i) + ";\n";
    s += "    }\n"
         "    return vec4(0.0, 0.0, 0.0, 1.0);\n"
         "}\n";
    // The same pixel offset is applied here as for fixed-function vertices, so both kinds of
    // geometry line up. Depth for pixel fog is oPos.w, as the program gives no camera-space
    // position.
    s += "void main() {\n"
         "    qUserMain();\n"
         "    gl_Position = oPos;\n"
         "    gl_Position.xy += uPixelOffset * oPos.w;\n"
         "    qD0 = clamp(oD0, 0.0, 1.0);\n"
         "    qD1 = clamp(oD1, 0.0, 1.0);\n"
         "    qDepth = oPos.w;\n";
    for (int k = 0; k < 8; ++k) {
        // A pixel program reads coordinate register k; the stages read the set their index names.
        const int set = key.pixelProgram ? k : (k < key.activeStages ? (key.stages[k].coordSet & 7) : k);
        s += "    qT[" + Str(k) + "] = qOutT(" + Str(set) + ");\n";
    }
    // The program's own fog value counts only with source 3. With the other sources the output is
    // 1, which leaves the colour unfogged unless the pixel part computes fog itself.
    s += std::string("    qFog = ") + (key.fogSource == 3 ? "clamp(oFog, 0.0, 1.0)" : "1.0") + ";\n";
    s += "}\n";
    return s;
}

// Builds the expression for one stage argument from the names StageFragment declares. An unknown
// selector reads as current. The result can be placed inside a larger formula as it stands,
// because the complement brings its own parentheses.
std::string Arg(uint8_t arg, bool alpha) {
    std::string base;
    switch (arg & kTaSelectMask) {
        case kTaDiffuse:
            base = "iD0";
            break;
        case kTaCurrent:
            base = "current";
            break;
        case kTaTexture:
            base = "tex";
            break;
        case kTaTFactor:
            base = "uTFactor";
            break;
        case kTaSpecular:
            base = "iD1";
            break;
        case kTaTemp:
            base = "temp";
            break;
        default:
            base = "current";
            break;
    }
    if (arg & kTaComplement) base = "(vec4(1.0) - " + base + ")";
    // Replication is applied after the complement, so a complemented texture argument becomes
    // (vec4(1.0) - tex).aaaa. Alpha formulas need no replication, since StageFragment takes only
    // .a of their result.
    if ((arg & kTaAlphaReplicate) && !alpha) base = base + ".aaaa";
    return base;
}

// The formula of an operation on arguments a0, a1, a2 (vec4 expressions).
std::string Operation(uint8_t op, const std::string& a0, const std::string& a1, const std::string& a2) {
    // The returned text is not clamped; StageFragment does that for the finished result. An
    // argument may occur several times in a formula, so it must be an expression without side
    // effects.
    switch (op) {
        case kTopSelectArg1:
            return a1;
        case kTopSelectArg2:
            return a2;
        case kTopModulate:
            return "(" + a1 + " * " + a2 + ")";
        case kTopModulate2x:
            return "(" + a1 + " * " + a2 + " * 2.0)";
        case kTopModulate4x:
            return "(" + a1 + " * " + a2 + " * 4.0)";
        case kTopAdd:
            return "(" + a1 + " + " + a2 + ")";
        case kTopAddSigned:
            return "(" + a1 + " + " + a2 + " - vec4(0.5))";
        case kTopAddSigned2x:
            return "((" + a1 + " + " + a2 + " - vec4(0.5)) * 2.0)";
        case kTopSubtract:
            return "(" + a1 + " - " + a2 + ")";
        case kTopAddSmooth:
            return "(" + a1 + " + " + a2 + " - " + a1 + " * " + a2 + ")";
        // The blends take a1 in proportion to the chosen alpha and a2 for the rest: with alpha
        // 0.25 the result is a quarter a1 and three quarters a2.
        case kTopBlendDiffuseAlpha:
            return "mix(" + a2 + ", " + a1 + ", iD0.a)";
        case kTopBlendTextureAlpha:
            return "mix(" + a2 + ", " + a1 + ", tex.a)";
        case kTopBlendFactorAlpha:
            return "mix(" + a2 + ", " + a1 + ", uTFactor.a)";
        // Here a1 already contains its own alpha, so only a2 is scaled.
        case kTopBlendTextureAlphaPm:
            return "(" + a1 + " + " + a2 + " * (1.0 - tex.a))";
        case kTopBlendCurrentAlpha:
            return "mix(" + a2 + ", " + a1 + ", current.a)";
        case kTopPreModulate:
            return a1;
        case kTopModulateAlphaAddColor:
            return "vec4(" + a1 + ".rgb + " + a1 + ".a * " + a2 + ".rgb, " + a1 + ".a)";
        case kTopModulateColorAddAlpha:
            return "vec4(" + a1 + ".rgb * " + a2 + ".rgb + " + a1 + ".a, " + a1 + ".a)";
        case kTopModulateInvAlphaAddColor:
            return "vec4((1.0 - " + a1 + ".a) * " + a2 + ".rgb + " + a1 + ".rgb, " + a1 + ".a)";
        case kTopModulateInvColorAddAlpha:
            return "vec4((vec3(1.0) - " + a1 + ".rgb) * " + a2 + ".rgb + " + a1 + ".a, " + a1 + ".a)";
        // Vectors are stored as colours with 0.5 meaning zero. Subtracting 0.5 leaves each at half
        // length, and the factor 4 makes up for both: (0.5, 0.5, 1.0) with itself gives 0.25 * 4 =
        // 1. The result fills the four components.
        case kTopDotProduct3:
            return "vec4(clamp(dot(" + a1 + ".rgb - vec3(0.5), " + a2 + ".rgb - vec3(0.5)) * 4.0, 0.0, 1.0))";
        case kTopMultiplyAdd:
            return "(" + a0 + " + " + a1 + " * " + a2 + ")";
        case kTopLerp:
            return "mix(" + a2 + ", " + a1 + ", " + a0 + ")";
        // A bump stage does not change the colour. Its effect is the coordinate offset that
        // StageFragment writes for the following stage.
        case kTopBumpEnvMap:
        case kTopBumpEnvMapLuminance:
            return "current";
        default:
            return "current";
    }
}

std::string AlphaTest(uint8_t func) {
    // ALPHAREF is 0..255 against the 0..1 alpha: compared in whole steps.
    std::string cmp;
    // Chooses the condition under which a pixel is kept. Comparing integers makes the equality
    // tests exact: an alpha of 0.5 becomes floor(127.5 + 0.5) = 128. A function not listed here
    // yields no text, so no pixel is discarded.
    switch (func) {
        case kCmpNever:
            cmp = "false";
            break;
        case kCmpLess:
            cmp = "a < uAlphaRef";
            break;
        case kCmpEqual:
            cmp = "a == uAlphaRef";
            break;
        case kCmpLessEqual:
            cmp = "a <= uAlphaRef";
            break;
        case kCmpGreater:
            cmp = "a > uAlphaRef";
            break;
        case kCmpNotEqual:
            cmp = "a != uAlphaRef";
            break;
        case kCmpGreaterEqual:
            cmp = "a >= uAlphaRef";
            break;
        default:
            return "";
    }
    return "    {\n"
           "        int a = int(floor(current.a * 255.0 + 0.5));\n"
           "        if (!(" +
           cmp +
           ")) discard;\n"
           "    }\n";
}

// Writes the end of main, including its closing brace, for both kinds of pixel shader, so it must
// be appended last. The alpha test runs first, and fog then changes only rgb, which leaves alpha
// for blending as it was.
std::string FragmentTail(const GlProgramKey& key) {
    std::string s;
    if (key.alphaFunc) s += AlphaTest(key.alphaFunc);
    // The fog colour is the first argument of mix, so a factor of 1 keeps the pixel and 0 replaces
    // it with fog. Source 2 evaluates the fog curve here for each pixel; the other sources use the
    // factor interpolated from the vertices.
    if (key.fogSource == 2) {
        s += "    current.rgb = mix(uFogColor.rgb, current.rgb, fogFactor(iDepth, " + Str(key.fogFunction) +
             "));\n";
    } else if (key.fogSource != 0) {
        s += "    current.rgb = mix(uFogColor.rgb, current.rgb, clamp(iFog, 0.0, 1.0));\n";
    }
    s += "    qOut = current;\n"
         "}\n";
    return s;
}

const char* kFragmentUniforms =
    "uniform vec4 uTFactor;\n"
    "uniform int uAlphaRef;\n"
    "uniform vec4 uFogColor;\n"
    "uniform vec4 uBump[8];\n"
    "layout(location = 0) out vec4 qOut;\n";

// Writes the texture stages as one block of lines each, run in order. Results pass from stage to
// stage through current and temp, which Arg and Operation refer to by name.
std::string StageFragment(const GlProgramKey& key) {
    std::string s = "#version 450 compatibility\n";
    s += VaryingsIn(key.flatShading != 0, key.polygons != 0);
    s += kFragmentUniforms;
    s += kFogFunction;
    // Samplers are declared only for stages with a texture, of the 2D or the cube kind, and each
    // is bound to the unit with the stage's number.
    for (int k = 0; k < key.activeStages; ++k) {
        const GlStageKey& st = key.stages[k];
        if (st.texture == 1) s += "layout(binding = " + Str(k) + ") uniform sampler2D qTex" + Str(k) + ";\n";
        if (st.texture == 2)
            s += "layout(binding = " + Str(k) + ") uniform samplerCube qTex" + Str(k) + ";\n";
    }
    s += "void main() {\n"
         "    qInterpolate();\n"
         "    vec4 current = iD0;\n"
         "    vec4 temp = vec4(0.0);\n"
         "    vec4 tex = vec4(1.0);\n"
         "    vec2 bump = vec2(0.0);\n";
    for (int k = 0; k < key.activeStages; ++k) {
        const GlStageKey& st = key.stages[k];
        const std::string ks = Str(k);
        s += "    {\n";
        s += "        vec4 tc = iT[" + ks + "];\n";
        // A w of 0, which a plain two-component coordinate has, divides by 1 instead.
        if (st.projected) s += "        tc.xyz /= (tc.w != 0.0 ? tc.w : 1.0);\n";
        // The offset left by a bump stage shifts the coordinates of the next stage once and is
        // then reset, so it does not reach the stages after that.
        s += "        tc.xy += bump;\n"
             "        bump = vec2(0.0);\n";
        // A stage without a texture reads white, so modulating by the texture leaves the other
        // argument unchanged.
        if (st.texture == 1)
            s += "        tex = texture(qTex" + ks + ", tc.xy);\n";
        else if (st.texture == 2)
            s += "        tex = texture(qTex" + ks + ", tc.xyz);\n";
        else
            s += "        tex = vec4(1.0);\n";
        // Red and green of the bump texture pass through a 2x2 matrix held in uBump. With x and w
        // 0.1, y and z 0, red 0.5 and green 1.0 the offset is (0.05, 0.1). It must follow the
        // texture read, which sets tex.
        if (st.colorOp == kTopBumpEnvMap || st.colorOp == kTopBumpEnvMapLuminance) {
            s += "        bump = vec2(uBump[" + ks + "].x * tex.r + uBump[" + ks + "].z * tex.g, uBump[" +
                 ks + "].y * tex.r + uBump[" + ks + "].w * tex.g);\n";
        }
        const std::string color = Operation(st.colorOp, Arg(st.colorArg[0], false),
                                            Arg(st.colorArg[1], false), Arg(st.colorArg[2], false));
        // With the alpha operation disabled the alpha of current is carried on, also when the
        // stage writes to temp.
        const std::string alpha = st.alphaOp == kTopDisable
                                      ? "current"
                                      : Operation(st.alphaOp, Arg(st.alphaArg[0], true),
                                                  Arg(st.alphaArg[1], true), Arg(st.alphaArg[2], true));
        // rc and ra are both finished before the assignment, so the alpha formula still sees the
        // old current. Clamping at each stage keeps the next one working on values from 0 to 1, as
        // overbright results such as a 4x modulate would otherwise carry over.
        s += "        vec4 rc = clamp(" + color + ", 0.0, 1.0);\n";
        s += "        float ra = clamp((" + alpha + ").a, 0.0, 1.0);\n";
        s += std::string("        ") + (st.resultTemp ? "temp" : "current") + " = vec4(rc.rgb, ra);\n";
        s += "    }\n";
    }
    // The specular colour is added after the last stage and before alpha test and fog. It touches
    // rgb only, so it cannot change which pixels pass the test.
    if (key.specular) s += "    current.rgb = clamp(current.rgb + iD1.rgb, 0.0, 1.0);\n";
    s += FragmentTail(key);
    return s;
}

// Wraps a supplied pixel program the way ProgramVertex wraps a vertex one. The program finds its
// inputs in v0, v1 and t0 to t3 and leaves its colour in r0; stage settings and the separate
// specular addition play no part.
std::string ProgramFragment(const GlProgramKey& key, const ShaderProgram& program) {
    std::string s = "#version 450 compatibility\n";
    s += VaryingsIn(key.flatShading != 0, key.polygons != 0);
    s += kFragmentUniforms;
    s += kFogFunction;
    s += "uniform vec4 qPsConst[8];\n";
    for (int i = 0; i < 4; ++i) s += "layout(binding = " + Str(i) + ") uniform sampler2D s" + Str(i) + ";\n";
    s += "vec4 v0, v1, t0, t1, t2, t3;\n"
         "vec4 r0 = vec4(0.0);\n"
         "#define c qPsConst\n"
         "#define main qUserMain\n"
         "#line 1\n";
    s += program.source;
    s += "\n#undef main\n#undef c\n";
    // The input registers are plain globals, so they must be filled after qInterpolate and before
    // the program runs. The clamped r0 becomes current, the name FragmentTail expects.
    s += "void main() {\n"
         "    qInterpolate();\n"
         "    v0 = iD0;\n"
         "    v1 = iD1;\n"
         "    t0 = iT[0];\n"
         "    t1 = iT[1];\n"
         "    t2 = iT[2];\n"
         "    t3 = iT[3];\n"
         "    qUserMain();\n"
         "    vec4 current = clamp(r0, 0.0, 1.0);\n";
    s += FragmentTail(key);
    return s;
}

}  // namespace

// Flattens the key field by field, so padding bytes in the structure cannot make equal keys look
// different. A new field that influences the generated text has to be added here as well, or two
// keys with different shaders would give the same bytes.
std::string GlProgramKey::bytes() const {
    std::string b;
    auto put32 = [&](uint32_t v) {
        // The lowest byte goes first whatever the machine's byte order: 0x0102 becomes 02 01 00
        // 00.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
    };
    put32(vertexProgram);
    put32(fvf);
    put32(pixelProgram);
    // The loop runs over a braced list, which needs one common element type, so each of the fields
    // listed has to be a uint8_t.
    for (uint8_t v : {lighting, specular, localViewer, normalizeNormals, colorVertex, diffuseSource,
                      specularSource, ambientSource, emissiveSource, fogSource, fogFunction, rangeFog,
                      flatShading, polygons, activeStages, alphaFunc})
        b.push_back(static_cast<char>(v));
    for (uint8_t t : lightTypes) b.push_back(static_cast<char>(t));
    // Inactive stages are left out, so leftover settings in them do not tell keys apart. The
    // number of active stages is written earlier, and each of them adds 14 bytes.
    for (int k = 0; k < activeStages && k < static_cast<int>(kMaxTextureStages); ++k) {
        const GlStageKey& s = stages[k];
        for (uint8_t v :
             {s.colorOp, s.colorArg[0], s.colorArg[1], s.colorArg[2], s.alphaOp, s.alphaArg[0], s.alphaArg[1],
              s.alphaArg[2], s.resultTemp, s.texture, s.projected, s.coordSet, s.coordGen, s.transformCount})
            b.push_back(static_cast<char>(v));
    }
    return b;
}

// A null program selects the fixed-function text. The two halves are chosen separately, so a
// vertex program can be paired with texture stages, and a pixel program with fixed-function
// vertices.
std::string GenerateVertexShader(const GlProgramKey& key, const ShaderProgram* program) {
    return program ? ProgramVertex(key, *program) : FixedFunctionVertex(key);
}

std::string GenerateFragmentShader(const GlProgramKey& key, const ShaderProgram* program) {
    return program ? ProgramFragment(key, *program) : StageFragment(key);
}

}  // namespace plat::gfx
