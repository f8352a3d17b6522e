// Builds the sample models from their procedural descriptions (content/models/*.txt) with the
// engine's own mesh file writers: rigid skinned unit models (".rmd" with their ".rmd.ini"
// descriptions giving skin and animations), static meshes (".smd"), frame-animated meshes
// (".fmd"), unit skins (".txs") and their side textures (".dds"):
//
//   mesh_writer DESCRIPTION OUTPUT_FOLDER
//   mesh_writer --check GAME_FOLDER [--pictures FOLDER] NAME...
//       loads each name through the engine's file system and resource manager, plays every
//       animation and draws it through the device (OpenGL when a context can be had, else the
//       null drawing layer); 1 when one fails. With OpenGL, --pictures writes what was drawn as
//       NAME.png into FOLDER, to look at.
//
// A description holds lines; '#' starts a comment line. Colours are AARRGGBB in hex.
//
//   texture NAME.dds BASE STRIPE          a 64 x 64 side texture: panels with lines and a band
//   skin NAME.txs NATION0 NATION1 NEUTRAL the three side textures of a skin ("-": none)
//   template NAME ... end                 a model made of nodes and shapes:
//     node NAME PARENT TYPE X Y Z [UP]    PARENT "-" for the root (the first node); X Y Z is the
//                                         node's place in its parent, UP degrees it is pitched up
//     box NODE X0 Y0 Z0 X1 Y1 Z1
//     cylinder NODE AXIS X Y Z RADIUS LENGTH SEGMENTS    from X Y Z along +AXIS (x, y or z)
//     cone NODE AXIS X Y Z RADIUS LENGTH SEGMENTS        the tip LENGTH along +AXIS
//     sphere NODE X Y Z RADIUS SEGMENTS
//     hull NODE HALFWIDTH Y0 Y1 Z0 Z1 BOW  a ship's hull, its bow BOW beyond Z1
//     animation NUMBER FIRST LAST         an "addAnimation" line of the model's description
//     turn NODE FIRST LAST AXIS DEGREES   swings there and back over the keys
//     spin NODE FIRST LAST AXIS           one whole turn over the keys
//     slide NODE FIRST LAST DX DY DZ      moves out and back over the keys
//   model NAME.rmd TEMPLATE SKIN.txs [SCALE]   a rigid skinned model and NAME.rmd.ini
//   static NAME.smd TEMPLATE SKIN.txs [SCALE]  the template's rest pose as one static mesh
//   flag NAME.fmd SKIN.txs FRAMES              a flag waving over FRAMES frames (animation 0)
//
// Geometry is given in the coordinates of its node (y up, z forward); faces are wound for the
// device's default culling. Node types are the tags the scene reads (content/models/models.txt
// lists them): 1 the body, 3 a muzzle, 4 the ground contact, 7 to 10 gun and flying parts, 13 and
// 14 the feet, 0 other parts.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/gfx/device.h"
#include "core/gfx/null_device_host.h"
#include "core/gfx/device_resources.h"
#include "core/files/file_system.h"
#include "core/mesh/frame_animated_mesh.h"
#include "core/gfx/buffers/index_buffer.h"
#include "core/mesh/mesh_file_writer.h"
#include "core/mesh/mesh_resources.h"
#include "core/files/resource_manager.h"
#include "core/mesh/rigid_skinned_mesh.h"
#include "core/mesh/static_mesh.h"
#include "core/gfx/textures/texture.h"
#include "core/mesh/texture_skin.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "platform/gfx/images/dds_writer.h"
#include "platform/gfx/gl/gl_gfx_device.h"
#include "platform/gfx/null_gfx_device.h"
#include "platform/gfx/images/pixel_format.h"
#include "tools/png_file.h"
#include "platform/input/input_system.h"
#include "platform/sys/files.h"
#include "platform/window/main_window.h"

namespace gfx = plat::gfx;

namespace {

constexpr float kPi = 3.14159265358979f;

// Runs of blanks and tabs count as one gap, so a line of blanks alone gives an empty list. Build
// relies on this and skips such lines before it looks at the first word.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

// The whole word must be a number: "1.5x" fails because the scan stops at the x, and an empty text
// fails because nothing was read. The output is written even on failure, so callers must test the
// result first.
bool ParseFloat(const std::string& text, float* out) {
    char* end = nullptr;
    *out = std::strtof(text.c_str(), &end);
    return end && *end == '\0' && end != text.c_str();
}

// Same rule as ParseFloat, in base ten only: "12" passes, while "1.5" stops at the point and
// fails.
bool ParseInt(const std::string& text, int* out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    *out = static_cast<int>(v);
    return end && *end == '\0' && end != text.c_str();
}

// Exactly eight hex digits, so the alpha digits cannot be left out: "FF336699" gives 0xFF336699.
// The length test has already refused an empty text, so the end pointer alone tells whether all
// digits were read.
bool ParseColor(const std::string& text, uint32_t* out) {
    if (text.size() != 8) return false;
    char* end = nullptr;
    *out = static_cast<uint32_t>(std::strtoul(text.c_str(), &end, 16));
    return *end == '\0';
}

// Only the three positive axes exist. The comma expression stores the unit vector and then yields
// true; on failure the output stays as it was.
bool ParseAxis(const std::string& text, gfx::Vec3* out) {
    if (text == "x") return *out = {1, 0, 0}, true;
    if (text == "y") return *out = {0, 1, 0}, true;
    if (text == "z") return *out = {0, 0, 1}, true;
    return false;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    return plat::WriteFileAtomically(path, bytes.data(), bytes.size());
}

bool WriteText(const std::string& path, const std::string& text) {
    return plat::WriteFileAtomically(path, text.data(), text.size());
}

// ---- Geometry ----------------------------------------------------------------------------

struct Vertex {
    // Position and normal are in the coordinates of the vertex's node, not of the model.
    // WriteModel stores them like that, while WriteStatic first moves them through the node's
    // matrix.
    gfx::Vec3 p, n;
    float u = 0, v = 0;
    // Index into Template::nodes. The node must already exist when the shape is added, and nodes
    // are never reordered afterwards.
    int node = 0;
};

// A triangle list: three indices make one triangle. Indices have 16 bits, so Face, through which
// every shape passes, keeps the vertex count at 65535 or less.
struct Geometry {
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
};

// One flat face of a convex shape, turned so that it faces away from the shape's centre: the
// device draws faces whose corners run clockwise on screen.
bool Face(Geometry& g, int node, std::vector<gfx::Vec3> corners, const gfx::Vec3& centre) {
    // False is kept for the vertex limit, so a face that has nothing to draw counts as a success
    // and is left out.
    if (corners.size() < 3) return true;
    gfx::Vec3 mid;
    for (const gfx::Vec3& c : corners) mid = mid + c;
    mid = mid * (1.0f / static_cast<float>(corners.size()));
    // The first three corners alone give the normal, so they must not lie on one line; further
    // corners share that normal even when they are slightly off the plane.
    gfx::Vec3 n = gfx::Vec3Cross(corners[1] - corners[0], corners[2] - corners[0]);
    // The length of the cross product is twice the area of the triangle. Corners that fall
    // together give about zero, which could not be normalised below, so the face is dropped.
    if (gfx::Vec3Length(n) < 1e-9f) return true;
    // Callers may list corners in either direction round the face. For the z = 0 side of a unit
    // box, (0,0,0), (1,0,0), (1,1,0) give n = (0,0,1), while mid - centre is (0,0,-0.5). The dot
    // product is -0.5, so order and normal are both turned and n becomes (0,0,-1). This needs a
    // centre that lies inside the shape.
    if (gfx::Vec3Dot(n, mid - centre) < 0) {
        std::reverse(corners.begin(), corners.end());
        n = n * -1.0f;
    }
    n = gfx::Vec3Normalize(n);
    // Tested before anything is added, so a refused face leaves the geometry unchanged. The
    // highest index that can arise is 65534.
    if (g.vertices.size() + corners.size() > 65535) return false;
    // Coordinates across the face's two widest directions.
    const gfx::Vec3 t1 = std::fabs(n.x) > 0.9f ? gfx::Vec3{0, 0, 1} : gfx::Vec3{1, 0, 0};
    // t1 is the x axis unless the normal itself runs nearly along x, so this product cannot
    // vanish. For n = (0,0,-1), t1 is (1,0,0) and t2 is (0,-1,0): v grows downwards on that face.
    const gfx::Vec3 t2 = gfx::Vec3Cross(n, t1);
    // Taken before the loop adds the corners, so that base is the index of the face's first
    // corner.
    const uint16_t base = static_cast<uint16_t>(g.vertices.size());
    for (const gfx::Vec3& c : corners) {
        Vertex v;
        v.p = c;
        v.n = n;
        // Half a unit of length spans the texture once. Values may be negative or above 1: on the
        // face with n = (0,0,-1) the corner (1,0.5,0) gets u = 2 and v = -1.
        v.u = gfx::Vec3Dot(c, t1) * 2.0f;
        v.v = gfx::Vec3Dot(c, t2) * 2.0f;
        v.node = node;
        // Corners are never shared between faces, since each face needs its own normal for a flat
        // look. A box therefore takes 24 vertices and 36 indices.
        g.vertices.push_back(v);
    }
    // A fan from the first corner: five corners give the triangles 0-1-2, 0-2-3 and 0-3-4. This
    // covers the face properly only when it is convex.
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
        g.indices.push_back(base);
        g.indices.push_back(static_cast<uint16_t>(base + i));
        g.indices.push_back(static_cast<uint16_t>(base + i + 1));
    }
    return true;
}

// Gives two unit vectors at right angles to the axis and to each other; the axis must have length
// 1. The helper direction is y, or x when the axis is close to y, because a helper parallel to the
// axis would make the cross product zero. For the y axis the result is e1 = (1,0,0) and e2 =
// (0,0,-1). The axis must not be the same object as e1, which is written before the axis is last
// read.
void Frame(const gfx::Vec3& axis, gfx::Vec3* e1, gfx::Vec3* e2) {
    *e1 = std::fabs(axis.y) > 0.9f ? gfx::Vec3{1, 0, 0} : gfx::Vec3{0, 1, 0};
    *e2 = gfx::Vec3Normalize(gfx::Vec3Cross(axis, *e1));
    *e1 = gfx::Vec3Cross(*e2, axis);
}

bool Box(Geometry& g, int node, gfx::Vec3 a, gfx::Vec3 b) {
    // The two corners may be given in any order; each coordinate is sorted on its own.
    const gfx::Vec3 lo{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    const gfx::Vec3 hi{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    const gfx::Vec3 c = (lo + hi) * 0.5f;
    // Picks a corner by three flags, 1 meaning the high side of that coordinate.
    auto p = [&](int x, int y, int z) {
        return gfx::Vec3{x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z};
    };
    // Each list must walk round the edge of its side, as a crossed order would break the fan in
    // Face. The direction of the walk does not matter, because Face turns it outwards.
    return Face(g, node, {p(0, 0, 0), p(1, 0, 0), p(1, 1, 0), p(0, 1, 0)}, c) &&
           Face(g, node, {p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1)}, c) &&
           Face(g, node, {p(0, 0, 0), p(0, 1, 0), p(0, 1, 1), p(0, 0, 1)}, c) &&
           Face(g, node, {p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1)}, c) &&
           Face(g, node, {p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1)}, c) &&
           Face(g, node, {p(0, 1, 0), p(1, 1, 0), p(1, 1, 1), p(0, 1, 1)}, c);
}

// A cylinder (tipRadius = radius) or a cone (tipRadius = 0) from base along axis.
bool Tube(Geometry& g, int node, const gfx::Vec3& axis, const gfx::Vec3& base, float radius, float tipRadius,
          float length, int segments) {
    gfx::Vec3 e1, e2;
    Frame(axis, &e1, &e2);
    const gfx::Vec3 tip = base + axis * length;
    // Halfway along the axis lies inside both the cylinder and the cone, as the outward test in
    // Face needs.
    const gfx::Vec3 centre = base + axis * (length * 0.5f);
    std::vector<gfx::Vec3> ring0, ring1;
    for (int i = 0; i < segments; ++i) {
        // The ring stops one step short of the full turn, and the loops below close it with the
        // modulo. With 8 segments the points lie 45 degrees apart and the last one is at 315.
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const gfx::Vec3 d = e1 * std::cos(a) + e2 * std::sin(a);
        ring0.push_back(base + d * radius);
        ring1.push_back(tip + d * tipRadius);
    }
    for (int i = 0; i < segments; ++i) {
        const int j = (i + 1) % segments;
        // A cone's upper ring falls together in one point, so its sides are triangles to the tip
        // instead of quads.
        if (tipRadius > 0) {
            if (!Face(g, node, {ring0[i], ring0[j], ring1[j], ring1[i]}, centre)) return false;
        } else if (!Face(g, node, {ring0[i], ring0[j], tip}, centre)) {
            return false;
        }
    }
    // The end caps are whole rings handed over as one polygon. A cylinder of 8 segments takes 8 *
    // 4 + 2 * 8 = 48 vertices, a cone 8 * 3 + 8 = 32, having no cap at its tip.
    if (!Face(g, node, ring0, centre)) return false;
    return tipRadius <= 0 || Face(g, node, ring1, centre);
}

bool Sphere(Geometry& g, int node, const gfx::Vec3& c, float r, int segments) {
    // Bands from the top pole at +y down to the bottom pole. At least two are needed so that the
    // first and the last band are different ones; 8 segments give 4 bands of 45 degrees.
    const int rings = std::max(2, segments / 2);
    // seg may equal segments: the angle is then a full turn, which meets the start of the ring
    // again.
    auto at = [&](int ring, int seg) {
        const float t = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        const float a = 2 * kPi * static_cast<float>(seg) / static_cast<float>(segments);
        return c + gfx::Vec3{std::sin(t) * std::cos(a), std::cos(t), std::sin(t) * std::sin(a)} * r;
    };
    for (int ring = 0; ring < rings; ++ring) {
        for (int seg = 0; seg < segments; ++seg) {
            std::vector<gfx::Vec3> q = {at(ring, seg), at(ring, seg + 1), at(ring + 1, seg + 1),
                                        at(ring + 1, seg)};
            // In the first band the first two corners are both the pole. Left in, they would make
            // the cross product in Face about zero and the face would be dropped. In the last band
            // the last two corners coincide, so one of them goes.
            if (ring == 0)
                q.erase(q.begin());
            else if (ring == rings - 1)
                q.pop_back();
            if (!Face(g, node, q, c)) return false;
        }
    }
    return true;
}

bool Hull(Geometry& g, int node, float hw, float y0, float y1, float z0, float z1, float bow) {
    // The bottom is narrower than the deck by 35 percent of the half width on each side, and its
    // stern edge is moved forward by the same amount. A half width of 1 gives 0.65 at the bottom.
    const float inset = hw * 0.35f;
    // Both outlines list their five points in the same order, since the side loop joins point i of
    // one to point i of the other. The bottom's bow reaches only 0.6 of BOW, which makes the stem
    // lean forward.
    const std::vector<gfx::Vec3> top = {
        {-hw, y1, z0}, {hw, y1, z0}, {hw, y1, z1}, {0, y1, z1 + bow}, {-hw, y1, z1}};
    const std::vector<gfx::Vec3> bottom = {{-hw + inset, y0, z0 + inset},
                                           {hw - inset, y0, z0 + inset},
                                           {hw - inset, y0, z1},
                                           {0, y0, z1 + bow * 0.6f},
                                           {-hw + inset, y0, z1}};
    // The bow is left out of the centre, which stays in the middle of the hull's straight part.
    const gfx::Vec3 c{0, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f};
    if (!Face(g, node, top, c) || !Face(g, node, bottom, c)) return false;
    // Five sides; the one from point 0 to point 1 is the stern, and the modulo closes the outline
    // from the last point to the first.
    for (size_t i = 0; i < top.size(); ++i) {
        const size_t j = (i + 1) % top.size();
        if (!Face(g, node, {top[i], top[j], bottom[j], bottom[i]}, c)) return false;
    }
    return true;
}

// ---- Templates ---------------------------------------------------------------------------

struct Node {
    // Unique within its template; every other line of the template refers to the node by it.
    std::string name;
    // Index into Template::nodes, -1 for the root. It is always lower than the node's own index,
    // because a parent must be read before its children, and WriteStatic depends on that.
    int parent = -1;
    uint32_t type = 0;
    // The node's origin in its parent's coordinates, before any motion.
    gfx::Vec3 rest;
    gfx::Quaternion pitch;  // the node's rest rotation
};

struct Motion {
    enum Kind { kTurn, kSpin, kSlide } kind = kTurn;
    // first and last are both inside the motion, and last is greater than first: KeyOf divides by
    // their difference.
    int node = 0, first = 0, last = 0;
    // The axis serves turns and spins, the offset serves slides; the field that is not used plays
    // no part in KeyOf.
    gfx::Vec3 axis, offset;
    float degrees = 0;
};

struct Template {
    // The root is node 0. The order of this list is also the order of nodes in the model file and
    // in each of its keys.
    std::vector<Node> nodes;
    Geometry geometry;
    // Number, first key and last key. Motions are not tied to an animation by name; they belong to
    // it only because their key ranges overlap.
    std::vector<std::array<int, 3>> animations;
    std::vector<Motion> motions;

    // Gives -1 for an unknown name, which callers must test before using it as an index.
    int find(const std::string& name) const {
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }
};

// Handles one line inside a template, already split and never empty. On failure it sets the error
// text by the "assign, then yield false" comma form. The template may then be half changed, which
// does no harm because Build stops at the first error.
bool TemplateLine(Template& t, const std::vector<std::string>& w, std::string* error) {
    std::vector<float> f;
    // Fills f with the words from the given place on. The word count must fit exactly, so a
    // surplus word is refused as well: a box line has 2 + 6 = 8 words.
    auto numbers = [&](size_t from, size_t count) {
        if (w.size() != from + count) return false;
        f.clear();
        for (size_t i = from; i < w.size(); ++i) {
            float v = 0;
            if (!ParseFloat(w[i], &v)) return false;
            f.push_back(v);
        }
        return true;
    };
    if (w[0] == "node") {
        if (w.size() != 7 && w.size() != 8) return *error = "node NAME PARENT TYPE X Y Z [UP]", false;
        Node n;
        n.name = w[1];
        if (w[2] != "-") {
            // Only nodes read so far can be found, so the parent has to stand above its child in
            // the description.
            n.parent = t.find(w[2]);
            if (n.parent < 0) return *error = "unknown parent " + w[2], false;
        } else if (!t.nodes.empty()) {
            return *error = "only the first node is the root", false;
        }
        int type = 0;
        // The optional pitch is counted here, so that seven or eight words both fit, and is read
        // into its own variable below.
        if (!ParseInt(w[3], &type) || !numbers(4, 3 + (w.size() == 8 ? 1 : 0)))
            return *error = "bad node numbers", false;
        n.type = static_cast<uint32_t>(type);
        n.rest = {f[0], f[1], f[2]};
        // Stays zero when the eighth word is absent. UP in degrees becomes radians in the rotation
        // below; with UP 90 the node's +z points along its parent's +y.
        float up = 0;
        if (w.size() == 8 && !ParseFloat(w[7], &up)) return *error = "bad pitch", false;
        // Turning about x by a positive angle lowers +z, so a pitch up turns the other way.
        n.pitch = gfx::QuaternionRotationAxis({1, 0, 0}, -up * kPi / 180.0f);
        // A second node of the same name could never be reached, since find gives the first match.
        if (t.find(n.name) >= 0) return *error = "node " + n.name + " twice", false;
        if (t.nodes.size() >= 20) return *error = "at most 20 nodes (the shader's bone registers)", false;
        t.nodes.push_back(n);
        return true;
    }
    if (w[0] == "animation") {
        // The number is held below kAnimationCount because WriteModel uses it as an index into the
        // file's animation table. A first key equal to the last is allowed and means a single
        // pose.
        int a = 0, first = 0, last = 0;
        if (w.size() != 4 || !ParseInt(w[1], &a) || !ParseInt(w[2], &first) || !ParseInt(w[3], &last) ||
            a < 0 || a >= kAnimationCount || first < 0 || last < first)
            return *error = "animation NUMBER FIRST LAST", false;
        // When the same number comes twice, the later range wins in the model file's table, while
        // the description file gets a line for both.
        t.animations.push_back({a, first, last});
        return true;
    }
    // All remaining kinds of line have a node as their second word, so the node is looked up
    // before the kind is known. An unknown kind with an unknown node is therefore reported as an
    // unknown node.
    if (w.size() < 2) return *error = "a shape needs its node", false;
    const int node = t.find(w[1]);
    if (node < 0) return *error = "unknown node " + w[1], false;
    bool ok = false;
    if (w[0] == "box") {
        if (!numbers(2, 6)) return *error = "box NODE X0 Y0 Z0 X1 Y1 Z1", false;
        ok = Box(t.geometry, node, {f[0], f[1], f[2]}, {f[3], f[4], f[5]});
    } else if (w[0] == "cylinder" || w[0] == "cone") {
        gfx::Vec3 axis;
        // Nine words: kind, node, axis and six numbers from word 3 on. The segment count is read
        // as a decimal number and cut to a whole one, and below three segments a ring encloses no
        // area.
        if (w.size() != 9 || !ParseAxis(w[2], &axis) || !numbers(3, 6) || f[5] < 3)
            return *error = w[0] + " NODE AXIS X Y Z RADIUS LENGTH SEGMENTS", false;
        // The only difference between the two kinds is the tip radius handed to Tube.
        ok = Tube(t.geometry, node, axis, {f[0], f[1], f[2]}, f[3], w[0] == "cone" ? 0.0f : f[3], f[4],
                  static_cast<int>(f[5]));
    } else if (w[0] == "sphere") {
        if (!numbers(2, 5) || f[4] < 4) return *error = "sphere NODE X Y Z RADIUS SEGMENTS", false;
        ok = Sphere(t.geometry, node, {f[0], f[1], f[2]}, f[3], static_cast<int>(f[4]));
    } else if (w[0] == "hull") {
        if (!numbers(2, 6)) return *error = "hull NODE HALFWIDTH Y0 Y1 Z0 Z1 BOW", false;
        ok = Hull(t.geometry, node, f[0], f[1], f[2], f[3], f[4], f[5]);
    } else if (w[0] == "turn" || w[0] == "spin" || w[0] == "slide") {
        Motion m;
        m.node = node;
        // Equal keys are refused along with reversed ones, because the phase in KeyOf divides by
        // last - first.
        if (w.size() < 4 || !ParseInt(w[2], &m.first) || !ParseInt(w[3], &m.last) || m.last <= m.first)
            return *error = w[0] + ": NODE FIRST LAST ...", false;
        if (w[0] == "turn") {
            m.kind = Motion::kTurn;
            if (w.size() != 6 || !ParseAxis(w[4], &m.axis) || !ParseFloat(w[5], &m.degrees))
                return *error = "turn NODE FIRST LAST AXIS DEGREES", false;
        } else if (w[0] == "spin") {
            m.kind = Motion::kSpin;
            if (w.size() != 5 || !ParseAxis(w[4], &m.axis))
                return *error = "spin NODE FIRST LAST AXIS", false;
        } else {
            m.kind = Motion::kSlide;
            if (!numbers(4, 3)) return *error = "slide NODE FIRST LAST DX DY DZ", false;
            m.offset = {f[0], f[1], f[2]};
        }
        t.motions.push_back(m);
        return true;
    } else {
        return *error = "unknown line " + w[0], false;
    }
    // Only the shape lines get here, and the vertex limit is the only reason a shape returns
    // false.
    if (!ok) *error = "more than 65535 vertices";
    return ok;
}

// Scales the geometry and the node places.
Template Scaled(const Template& t, float s) {
    // Works on a copy, since one template may serve several models of different scale.
    Template out = t;
    // Node places, vertices and slides all grow by the same factor, so the whole model does too:
    // at scale 2 a node at (0,1,0) moves to (0,2,0). Normals, angles and texture coordinates stay,
    // so the panels grow with the model instead of repeating more often.
    for (Node& n : out.nodes) n.rest = n.rest * s;
    for (Vertex& v : out.geometry.vertices) v.p = v.p * s;
    for (Motion& m : out.motions) m.offset = m.offset * s;
    return out;
}

// Keys count from 0 and the last one is included, hence the + 1: an animation up to key 10 and a
// spin up to key 20 need 21 keys. A model without either still gets one key for its rest pose.
int KeyCount(const Template& t) {
    int keys = 1;
    for (const auto& a : t.animations) keys = std::max(keys, a[2] + 1);
    for (const Motion& m : t.motions) keys = std::max(keys, m.last + 1);
    return keys;
}

// Works out the pose of one node at one key from nothing but the template: the rest place plus the
// slides, and the turns and spins joined with the rest pitch.
enSkinKey KeyOf(const Template& t, int node, int key) {
    enSkinKey k;
    k.position = t.nodes[node].rest;
    gfx::Quaternion q;
    for (const Motion& m : t.motions) {
        // Outside its keys a motion adds nothing, so the node stands at rest there. Both end keys
        // belong to the motion.
        if (m.node != node || key < m.first || key > m.last) continue;
        const float phase = static_cast<float>(key - m.first) / static_cast<float>(m.last - m.first);
        if (m.kind == Motion::kSlide) {
            // Half a sine wave: over keys 0 to 10 the node is at rest at 0, out by the whole
            // offset at 5 and back at 10. The offset is along the parent's axes, whatever the
            // node's own pitch.
            k.position = k.position + m.offset * std::sin(kPi * phase);
        } else {
            // A spin ends at 360 degrees, the pose it began with, so it can repeat without a jump.
            // A turn runs through a full sine wave: with 30 degrees over keys 0 to 8 it stands at
            // 30 at key 2, 0 at key 4, -30 at key 6 and 0 at key 8.
            const float degrees =
                m.kind == Motion::kSpin ? 360.0f * phase : m.degrees * std::sin(2 * kPi * phase);
            // Several motions of one node may overlap; their turns are joined in the order of the
            // description.
            q = gfx::QuaternionMultiply(q, gfx::QuaternionRotationAxis(m.axis, degrees * kPi / 180.0f));
        }
    }
    // Rotations do not commute: with the operands swapped, a pitched node would turn about a
    // different axis.
    k.rotation = gfx::QuaternionMultiply(q, t.nodes[node].pitch);
    return k;
}

// ---- Writers -----------------------------------------------------------------------------

bool WriteSkinTexture(const std::string& path, uint32_t base, uint32_t stripe) {
    constexpr uint32_t kSize = 64;
    std::vector<uint8_t> bgra(kSize * kSize * 4);
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            uint32_t c = base;
            // The band is tested first, so panel lines do not cross it: row 32 is a line elsewhere
            // but lies inside rows 24 to 35. For the lines, shift and mask halve each channel
            // without bits running into its neighbour: 0x336699 becomes 0x19334C.
            if (y >= 24 && y < 36)
                c = stripe;  // the side's band
            else if (x % 16 == 0 || y % 16 == 0)
                c = (base >> 1) & 0x7F7F7F7Fu;  // panel lines
            // The texture is opaque whatever alpha the description gives.
            c |= 0xFF000000u;
            uint8_t* p = bgra.data() + (static_cast<size_t>(y) * kSize + x) * 4;
            // The bytes go out blue, green, red, alpha, the order ConvertFromBgra expects.
            p[0] = static_cast<uint8_t>(c), p[1] = static_cast<uint8_t>(c >> 8);
            p[2] = static_cast<uint8_t>(c >> 16), p[3] = static_cast<uint8_t>(c >> 24);
        }
    }
    gfx::Image image;
    image.format = gfx::kFmtA8R8G8B8;
    image.width = image.height = kSize;
    image.levels = 1;
    // The start of the level after the only one serves as the size of the data. Format, size and
    // level count are therefore set before this call.
    image.data.resize(image.levelOffset(1, 0));
    if (!gfx::ConvertFromBgra(image.format, bgra.data(), kSize, kSize, image.levelData(0, 0),
                              image.levelPitch(0)))
        return false;
    std::vector<uint8_t> bytes;
    return gfx::EncodeDds(image, &bytes) && WriteFile(path, bytes);
}

// The skin part of a description, with CRLF line ends as the engine's reader wants.
std::string SkinText(const std::array<std::string, 3>& sides) {
    // The order is that of the three names on a skin line. A name of "-" leaves its section out
    // altogether.
    static const char* const kSections[3] = {"Nation0", "Nation1", "Neutral"};
    std::string text = "[skin]\r\n";
    for (int i = 0; i < 3; ++i) {
        if (sides[i] == "-") continue;
        text += std::string("[[") + kSections[i] + "]]\r\nNotDamaged = " + sides[i] + "\r\n";
    }
    return text;
}

// Nine floats a vertex: position, normal, coordinates and four times the node's index, so node 3
// is stored as 12. The check divides by four again to find the node.
std::vector<uint8_t> SkinnedVertices(const Geometry& g) {
    std::vector<uint8_t> out;
    for (const Vertex& v : g.vertices) {
        for (float f :
             {v.p.x, v.p.y, v.p.z, v.n.x, v.n.y, v.n.z, v.u, v.v, 4.0f * static_cast<float>(v.node)})
            AppendMeshFloat(out, f);
    }
    return out;
}

bool WriteModel(const std::string& folder, const std::string& name, const Template& t,
                const std::string& skin) {
    enSkinFile file;
    const int n = static_cast<int>(t.nodes.size());
    file.secondCount = n;
    // Sized once before the loop, so the reference to a node held below stays valid while its
    // siblings are changed.
    file.nodes.resize(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
        enSkinFileNode& out = file.nodes[j];
        out.name = t.nodes[j].name;
        out.type = t.nodes[j].type;
        out.parent = t.nodes[j].parent;
        // Turns parent indices into linked lists. A root with children 1, 2 and 4 gets firstChild
        // 1, and the siblings then run from 1 to 2 to 4. Negative links mark the end.
        for (int c = 0; c < n; ++c) {
            if (t.nodes[c].parent != j) continue;
            if (out.firstChild < 0) {
                out.firstChild = c;
            } else {
                // Walks to the end of the chain so that the children keep the order of the
                // description.
                int last = out.firstChild;
                while (file.nodes[last].nextSibling >= 0) last = file.nodes[last].nextSibling;
                file.nodes[last].nextSibling = c;
            }
        }
    }
    const int keys = KeyCount(t);
    file.keys.resize(static_cast<size_t>(keys));
    for (int k = 0; k < keys; ++k) {
        // Every key holds a pose for every node, in node order, including nodes that never move.
        for (int j = 0; j < n; ++j) file.keys[k].push_back(KeyOf(t, j, k));
    }
    // Animation 0 starts as the single key 0, so a template without animation lines still has one
    // animation. A line for number 0 replaces it in the loop below.
    file.animations[0] = {0, 0, 1};
    for (const auto& a : t.animations) file.animations[a[0]] = {a[1], a[2], 1};
    file.geometry.vertexFormat = 0;
    file.geometry.vertexCount = static_cast<int32_t>(t.geometry.vertices.size());
    file.geometry.vertices = SkinnedVertices(t.geometry);
    file.geometry.indices = t.geometry.indices;
    // The description file begins with the skin's own text, so the model names its side textures
    // itself and does not refer to the skin file.
    std::string description = skin + "[animations]\r\n";
    for (const auto& a : t.animations)
        description += "addAnimation = " + std::to_string(a[0]) + " " + std::to_string(a[1]) + " " +
                       std::to_string(a[2]) + "\r\n";
    // The mesh goes first; when it cannot be written, no description is written either.
    return WriteFile(folder + "/" + name, WriteRigidSkinnedMeshFile(file)) &&
           WriteText(folder + "/" + name + ".ini", description);
}

// The rest pose baked into one static mesh (vertex format 1: position, normal, coordinates).
bool WriteStatic(const std::string& folder, const std::string& name, const Template& t,
                 const std::string& skin) {
    std::vector<gfx::Matrix> world(t.nodes.size());
    // One pass is enough because a parent always comes before its children, so its matrix is ready
    // when a child needs it.
    for (size_t j = 0; j < t.nodes.size(); ++j) {
        const gfx::Vec3& r = t.nodes[j].rest;
        // Pitch first, then the move to the rest place, then the parent's matrix. A child at
        // (0,0.5,0) in a root at (0,1,0), neither pitched, has its origin at (0,1.5,0). Motions
        // are not looked at.
        world[j] = gfx::MatrixMultiply(gfx::MatrixRotationQuaternion(t.nodes[j].pitch),
                                       gfx::MatrixTranslation(r.x, r.y, r.z));
        if (t.nodes[j].parent >= 0) world[j] = gfx::MatrixMultiply(world[j], world[t.nodes[j].parent]);
    }
    enMeshFileGeometry g;
    g.vertexFormat = 1;
    g.vertexCount = static_cast<int32_t>(t.geometry.vertices.size());
    for (const Vertex& v : t.geometry.vertices) {
        const gfx::Vec3 p = gfx::Vec3TransformCoord(v.p, world[v.node]);
        // The matrices only turn and move, as the scale is already in the vertices, so the normals
        // keep their length.
        const gfx::Vec3 n = gfx::Vec3TransformNormal(v.n, world[v.node]);
        for (float f : {p.x, p.y, p.z, n.x, n.y, n.z, v.u, v.v}) AppendMeshFloat(g.vertices, f);
    }
    g.indices = t.geometry.indices;
    return WriteFile(folder + "/" + name, WriteStaticMeshFile(g)) &&
           WriteText(folder + "/" + name + ".ini", skin);
}

// A flag on its pole's top: a grid that waves in z, the wave running out to the free edge.
bool WriteFlag(const std::string& folder, const std::string& name, int frames, const std::string& skin) {
    // Eight by four cells have 9 * 5 = 45 vertices. With two triangles on either side of each cell
    // that makes 128 triangles.
    constexpr int kAcross = 8, kDown = 4;
    constexpr float kLength = 0.6f, kHeight = 0.35f;
    std::vector<uint16_t> indices;
    // Rows of nine vertices, one after the other: column 2 of row 1 is vertex 11.
    auto at = [](int i, int j) { return static_cast<uint16_t>(j * (kAcross + 1) + i); };
    for (int j = 0; j < kDown; ++j) {
        for (int i = 0; i < kAcross; ++i) {
            // Both sides of the cloth: front faces towards -z, then the same cells the other way.
            indices.insert(indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j),
                                           at(i + 1, j + 1), at(i + 1, j)});
            // The same corners in the opposite order, so the cloth is not culled from behind. Both
            // sides share their vertices and with them the normal.
            indices.insert(indices.end(), {at(i, j), at(i + 1, j + 1), at(i, j + 1), at(i, j), at(i + 1, j),
                                           at(i + 1, j + 1)});
        }
    }
    enFrameFileAnimation wave;
    for (int f = 0; f < frames; ++f) {
        enMeshFileGeometry g;
        g.vertexFormat = 1;
        g.vertexCount = (kAcross + 1) * (kDown + 1);
        for (int j = 0; j <= kDown; ++j) {
            for (int i = 0; i <= kAcross; ++i) {
                // Runs from 0 at the pole to 1 at the free edge. As the wave's height is
                // multiplied by it, the edge at the pole never moves.
                const float s = static_cast<float>(i) / kAcross;
                // Over all frames the phase falls by exactly one turn, so the frame after the last
                // would equal frame 0 and the wave repeats without a jump. The minus sign sends
                // the crests towards the free edge.
                const float phase = 2 * kPi * (s - static_cast<float>(f) / static_cast<float>(frames));
                const float z = 0.08f * s * std::sin(phase);
                // The derivative of z along the cloth: the product rule on s * sin(phase), divided
                // by kLength because x is s * kLength. The normal (slope, 0, -1) is at right
                // angles to the tangent (1, 0, slope).
                const float slope = 0.08f * (std::sin(phase) + s * 2 * kPi * std::cos(phase)) / kLength;
                const gfx::Vec3 n = gfx::Vec3Normalize({slope, 0, -1});
                for (float v : {s * kLength, 1.0f - kHeight * static_cast<float>(j) / kDown, z, n.x, n.y, n.z,
                                s, static_cast<float>(j) / kDown})
                    AppendMeshFloat(g.vertices, v);
            }
        }
        // All frames share the one index list that is handed to the file writer separately; a
        // frame holds only its vertices.
        g.withIndices = false;
        wave.frames.push_back(std::move(g));
    }
    return WriteFile(folder + "/" + name, WriteFrameAnimatedMeshFile({wave}, indices)) &&
           WriteText(folder + "/" + name + ".ini", skin);
}

// Carries out the description line by line, writing files as it goes. Skins and templates must
// therefore stand above the lines that use them, and files written before a bad line remain.
// Returns 0 or 1 as the program's exit code.
int Build(const std::string& descriptionPath, const std::string& folder) {
    const auto text = plat::ReadWholeFile(descriptionPath);
    if (!text) {
        std::fprintf(stderr, "mesh_writer: cannot read %s\n", descriptionPath.c_str());
        return 1;
    }
    plat::MakeDirectory(folder);
    std::map<std::string, Template> templates;
    std::map<std::string, std::array<std::string, 3>> skins;
    // The template being read, or null between templates. It points into the map, whose elements
    // do not move when others are added.
    Template* open = nullptr;
    std::istringstream in(std::string(text->begin(), text->end()));
    int lineNumber = 0;
    std::string error;
    // Reports the current line and yields 1, so that callers can leave with "return fail(...)".
    auto fail = [&](const std::string& why) {
        std::fprintf(stderr, "mesh_writer: %s:%d: %s\n", descriptionPath.c_str(), lineNumber, why.c_str());
        return 1;
    };
    auto skinOf = [&](const std::string& name, std::string* out) {
        auto it = skins.find(name);
        if (it == skins.end()) return false;
        *out = SkinText(it->second);
        return true;
    };
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> w = Words(line);
        // A '#' starts a comment only as the line's first character after blanks. Further along it
        // is a word like any other and upsets the word count.
        if (w.empty() || w[0][0] == '#') continue;
        // Until "end" every line belongs to the template, so a model or skin line in between is an
        // error.
        if (open) {
            if (w[0] == "end") {
                if (open->nodes.empty()) return fail("a template without nodes");
                open = nullptr;
            } else if (!TemplateLine(*open, w, &error)) {
                return fail(error);
            }
            continue;
        }
        if (w[0] == "template" && w.size() == 2) {
            // A name used again starts an empty template. Models already written from the old one
            // are not touched.
            open = &templates[w[1]];
            *open = Template{};
        } else if (w[0] == "texture" && w.size() == 4) {
            uint32_t base = 0, stripe = 0;
            if (!ParseColor(w[2], &base) || !ParseColor(w[3], &stripe)) return fail("bad colour");
            if (!WriteSkinTexture(folder + "/" + w[1], base, stripe)) return fail("cannot write " + w[1]);
        } else if (w[0] == "skin" && w.size() == 5) {
            // Kept for the models and static meshes that follow as well as written out. The
            // textures it names are not looked for here.
            skins[w[1]] = {w[2], w[3], w[4]};
            if (!WriteText(folder + "/" + w[1], SkinText(skins[w[1]]))) return fail("cannot write " + w[1]);
        } else if ((w[0] == "model" || w[0] == "static") && (w.size() == 4 || w.size() == 5)) {
            auto t = templates.find(w[2]);
            if (t == templates.end()) return fail("unknown template " + w[2]);
            std::string skin;
            if (!skinOf(w[3], &skin)) return fail("unknown skin " + w[3]);
            float scale = 1.0f;
            // A negative scale would mirror the model and turn its faces inside out, and zero
            // would collapse it.
            if (w.size() == 5 && (!ParseFloat(w[4], &scale) || scale <= 0)) return fail("bad scale");
            const Template scaled = Scaled(t->second, scale);
            const bool ok = w[0] == "model" ? WriteModel(folder, w[1], scaled, skin)
                                            : WriteStatic(folder, w[1], scaled, skin);
            if (!ok) return fail("cannot write " + w[1]);
        } else if (w[0] == "flag" && w.size() == 4) {
            int frames = 0;
            std::string skin;
            if (!ParseInt(w[3], &frames) || frames < 2) return fail("bad frame count");
            if (!skinOf(w[2], &skin)) return fail("unknown skin " + w[2]);
            if (!WriteFlag(folder, w[1], frames, skin)) return fail("cannot write " + w[1]);
        } else {
            return fail("cannot read the line");
        }
    }
    // The file ended while a template was still open; the error then names the last line.
    if (open) return fail("a template without its end");
    return 0;
}

// ---- Check -------------------------------------------------------------------------------

constexpr int32_t kCheckSize = 128;
// The battlefield's backdrop mesh, and how far below the water the battlefield puts its origin.
constexpr const char* kBackdropMesh = "sky.smd";
constexpr float kBackdropDepth = 1.0f;
// Opaque black. The coverage test in draw compares colours without alpha, so an item drawn in pure
// black would count as not drawn.
constexpr uint32_t kCheckClear = 0xFF000000u;

// Lets the device ask about the check's window. Without a window it answers that there is none,
// which is how the null drawing layer is run.
class CheckHost : public enNullDeviceHost {
public:
    // Borrowed: Check owns the window and resets the device before host and window go out of
    // scope.
    plat::MainWindow* window = nullptr;
    bool windowExists() override { return window && window->exists(); }
    void* nativeWindow() override { return window ? window->nativeHandle() : nullptr; }
    bool clientSize(uint32_t* w, uint32_t* h) override {
        if (!windowExists()) return false;
        *w = static_cast<uint32_t>(window->mode().width);
        *h = static_cast<uint32_t>(window->mode().height);
        return true;
    }
};

// Tests one resource after another on the same device. Each test returns an empty text when all is
// well, else a short reason that Check prints.
struct Checker {
    enResourceManager& resources;
    enDevice& device;
    bool gl = false;
    std::string pictures;  // folder for pictures of what was drawn, or empty
    std::string name;      // of the model being drawn

    // The item looks at the model from in front, to the right and above, scaled to fit.
    void frame(enRenderItem& item, const gfx::Vec3& lo, const gfx::Vec3& hi) {
        // Half the width of the view: 0.6 of the box's longest side, so a box 2 long is seen in a
        // square 2.4 wide. The lower bound keeps the view from shrinking to nothing for an empty
        // box.
        const float size = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z, 0.01f}) * 0.6f;
        const gfx::Vec3 c = (lo + hi) * 0.5f;
        // The projection is orthographic, so the distance of 10 does not change the size; it only
        // has to keep the model between the planes at 0.1 and 100.
        const gfx::Vec3 eye = c + gfx::Vec3Normalize({0.8f, 0.7f, 1.4f}) * 10.0f;
        const gfx::Matrix view = gfx::MatrixLookAtLH(eye, c, {0, 1, 0});
        const gfx::Matrix projection = gfx::MatrixOrthoOffCenterLH(-size, size, -size, size, 0.1f, 100.0f);
        item.transforms[1] = gfx::MatrixTranspose(gfx::MatrixMultiply(view, projection));
        item.transforms[2] = gfx::MatrixIdentity();
        item.d3dMaterial.emissive = {1, 1, 1, 1};
        item.material = 2;
        item.pixelShader = 16;
    }

    // Draws the item; with OpenGL, some pixels must differ from the clear colour.
    std::string draw(const enRenderItem& item) {
        device.setClearColorArgb(kCheckClear);
        if (device.checkDevice() < 0) return "device not ready";
        device.clear();
        device.beginScene();
        device.setItemStates(item);
        // The result is kept until after endScene, so that a failed draw still closes the scene.
        const int32_t drawn = device.drawItem(item);
        device.endScene();
        if (drawn < 0) return "draw failed";
        // The null layer yields no picture to judge, so there the success of the calls is all that
        // is tested.
        if (!gl) return "";
        std::shared_ptr<gfx::Surface> back, copy;
        if (device.getBackBuffer(&back) < 0 ||
            device.d3dDevice()->createImageSurface(kCheckSize, kCheckSize, gfx::kFmtA8R8G8B8, &copy) < 0 ||
            device.d3dDevice()->copyRects(*back, {}, *copy, {}) < 0)
            return "no read-back";
        gfx::LockedRect locked;
        copy->lockRect(&locked, nullptr, 0);
        int covered = 0;
        for (int y = 0; y < kCheckSize; ++y) {
            for (int x = 0; x < kCheckSize; ++x) {
                uint32_t p;
                // Rows lie pitch bytes apart, which may be more than 128 * 4, so the address is
                // built from the pitch.
                std::memcpy(&p, locked.bits + y * locked.pitch + x * 4, 4);
                covered += (p & 0xFFFFFFu) != (kCheckClear & 0xFFFFFFu) ? 1 : 0;
            }
        }
        // The picture is written while the surface is still locked, as its bytes are read in
        // place. A picture that cannot be written gives a message but does not fail the model.
        if (!pictures.empty() && !WritePng(pictures + "/" + name + ".png", locked.bits, kCheckSize,
                                           kCheckSize, static_cast<uint32_t>(locked.pitch)))
            std::fprintf(stderr, "mesh_writer: no picture of %s\n", name.c_str());
        copy->unlockRect();
        // At least 2 percent of the 128 x 128 pixels must differ from the background, which means
        // 328 or more.
        return covered * 50 >= kCheckSize * kCheckSize ? "" : "draws almost nothing";
    }

    std::string skinnedModel(enRigidSkinnedMesh& mesh) {
        if (mesh.nodeCount() == 0) return "no nodes";
        std::vector<int32_t> contacts;
        if (mesh.findNodes(0, 4, contacts) == 0) return "no ground contact node";
        // A model that leans with the slope stands on the plane of three or four feet.
        int feet = 0;
        for (const enSkinNode& node : mesh.nodes) feet += node.type == 13 || node.type == 14 ? 1 : 0;
        if (feet != 0 && feet != 3 && feet != 4) return "feet (parts 13 and 14) neither three nor four";
        if (!mesh.skin) return "no skin";
        enTexture *side = nullptr, *damage = nullptr;
        // Slot 1 is tried first, then slot 0; a skin that has either of them passes, and the
        // texture found is used for the drawing.
        if (mesh.skin->getTexture(&side, &damage, 1, 0) < 0 &&
            mesh.skin->getTexture(&side, &damage, 0, 0) < 0)
            return "skin textures missing";
        std::vector<gfx::Matrix> pose(mesh.nodes.size()), bones(mesh.nodes.size());
        const std::vector<gfx::Vec3> rest = VertexPositions(*mesh.vertexBuffer);
        for (int32_t a = 0; a < kAnimationCount; ++a) {
            float first = 0, last = 0;
            if (!mesh.getAnimationRange(a, &first, &last)) continue;
            // Goes one key at a time and one step beyond the last: a range of 0 to 10 is tried at
            // 0 to 11. Playback must repeat or stop there without leaving its range.
            for (float key = 0; key <= last - first + 1; key += 1) {
                enAnimationState state;
                state.animation = a;
                state.time = key * kAnimationKeySeconds;
                std::fill(pose.begin(), pose.end(), gfx::MatrixIdentity());
                mesh.updatePose(state, pose.data());
                // Written as a negated condition so that a key that is not a number fails too.
                if (!(state.key >= first && state.key <= last + 1)) return "animation leaves its keys";
            }
        }
        enAnimationState state;
        std::fill(pose.begin(), pose.end(), gfx::MatrixIdentity());
        mesh.updatePose(state, pose.data());
        mesh.getBoneMatrices(pose.data(), bones.data());
        // Starts inside out, so that the first vertex sets both ends of the box.
        gfx::Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        uint8_t* bytes = nullptr;
        mesh.vertexBuffer->lock(&bytes);
        for (size_t i = 0; i < rest.size(); ++i) {
            float slot;
            std::memcpy(&slot, bytes + i * mesh.vertexBuffer->stride() + kSkinVertexNodeOffset, 4);
            // The stored positions are relative to their nodes. The slot holds four times the
            // node's index, and the pose of that node puts the vertex in its place in the model.
            const gfx::Vec3 p = gfx::Vec3TransformCoord(rest[i], pose[static_cast<size_t>(slot / 4)]);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        enRenderItem item;
        frame(item, lo, hi);
        item.textures[0] = side;
        item.vertexBuffer = mesh.vertexBuffer;
        item.indexBuffer = mesh.indexBuffer;
        item.vertexShader = 0;
        item.vertexCount = mesh.vertexBuffer->vertexCount();
        item.primitiveCount = mesh.indexBuffer->getIndexCount() / 3;
        item.boneCount = static_cast<uint32_t>(bones.size());
        // Points into a local vector, which lives until draw has returned.
        item.bones = bones.data();
        return draw(item);
    }

    std::string staticMesh(enStaticMesh& mesh) {
        if (!mesh.indexBuffer) return "no index buffer";
        enTexture* side = nullptr;
        if (!mesh.skin || mesh.skin->getTexture(&side, nullptr, 0, 0) < 0) return "no neutral skin texture";
        gfx::Vec3 lo, hi;
        mesh.vertexBuffer->getBounds(&lo, &hi);
        // The battlefield places its backdrop 1 below the water: any part above that would stand
        // out of the sea.
        if (name == kBackdropMesh && hi.y >= kBackdropDepth) return "the backdrop rises out of the water";
        enRenderItem item;
        frame(item, lo, hi);
        item.textures[0] = side;
        item.vertexBuffer = mesh.vertexBuffer;
        item.indexBuffer = mesh.indexBuffer;
        item.vertexShader = mesh.vertexShader;
        item.vertexCount = mesh.vertexBuffer->vertexCount();
        item.primitiveCount = mesh.indexBuffer->getIndexCount() / 3;
        return draw(item);
    }

    std::string frameMesh(enFrameAnimatedMesh& mesh) {
        enTexture* side = nullptr;
        if (!mesh.skin || mesh.skin->getTexture(&side, nullptr, 0, 0) < 0) return "no neutral skin texture";
        enAnimationState state;
        enVertexBuffer *first = nullptr, *second = nullptr;
        float factor = 0;
        // Half a key at a time, so that moments between two frames are tried as well as the
        // frames. A flag of 10 frames gets 30 steps, which is 15 keys of time.
        for (int step = 0; step < 3 * mesh.animations[0].frameCount(); ++step) {
            state.time += kAnimationKeySeconds * 0.5f;
            if (mesh.getFramePair(state, &first, &second, &factor) < 0) return "no frames";
        }
        gfx::Vec3 lo, hi;
        first->getBounds(&lo, &hi);
        enRenderItem item;
        frame(item, lo, hi);
        // The blend between the two vertex buffers goes in the first value. The array must outlive
        // the draw, since the item only points to it.
        const float extra[4] = {factor, 0, 0, 0};
        item.textures[0] = side;
        item.vertexBuffer = first;
        item.secondVertexBuffer = second;
        item.indexBuffer = mesh.indexBuffer;
        item.vertexShader = mesh.vertexShader;
        item.vertexCount = first->vertexCount();
        item.primitiveCount = mesh.indexBuffer->getIndexCount() / 3;
        item.extra = extra;
        item.extraCount = 4;
        return draw(item);
    }
};

// The names come by value because the picture option is cut off their front. A resource that fails
// does not stop the run; the others are still checked and the result is 1.
int Check(const std::string& gameFolder, std::vector<std::string> names) {
    std::string pictures;
    if (names.size() >= 2 && names[0] == "--pictures") {
        pictures = names[1];
        plat::MakeDirectory(pictures);
        names.erase(names.begin(), names.begin() + 2);
    }
    std::unique_ptr<enFileSystemManager> files = CreateGameFileSystem(gameFolder + "/data");
    auto resources = std::make_unique<enResourceManager>(*files);
    // OpenGL in an offscreen window when there is one; the window stays to the end of the run.
    CheckHost host;
    static plat::InputSystem input;
    std::unique_ptr<plat::MainWindow> window = plat::CreateSdlMainWindow(input);
    std::unique_ptr<gfx::System> system;
    std::string error;
    if (window && window->create("mesh check", plat::WindowMode{false, kCheckSize, kCheckSize, 0})) {
        host.window = window.get();
        system = gfx::CreateGlSystem(window->nativeHandle(), &error);
    }
    // Noted now, because the system is moved into the device further down and the pointer is then
    // empty.
    const bool gl = system != nullptr;
    if (!gl) {
        gfx::NullSystemConfig config;
        config.adapters.push_back(gfx::DefaultNullAdapter());
        system = std::make_unique<gfx::NullSystem>(config);
        // The window may exist although OpenGL could not be started; the host must then stop
        // reporting it.
        host.window = nullptr;
    }
    std::printf("drawing on %s\n", gl ? "OpenGL" : "the null drawing layer");
    int failures = 0;
    auto device = std::make_unique<enDevice>(std::move(system), &host, resources.get());
    {
        // The loaders have to be registered before the first getResource, which needs them to
        // build textures and meshes.
        RegisterDeviceResources(*resources, *device);
        RegisterMeshResources(*resources);
        device->init(true, kCheckSize, kCheckSize);
        enVideoMode mode;
        mode.width = kCheckSize;
        mode.height = kCheckSize;
        mode.bitsPerPixel = 32;
        device->changeVideoMode(&mode);
        Checker checker{*resources, *device, gl && device->d3dDevice() != nullptr, pictures, {}};
        for (const std::string& name : names) {
            checker.name = name;
            enResource* r = nullptr;
            std::string problem;
            if (resources->getResource(name, &r, 0, false) < 0 || !r) {
                problem = "not loaded";
            } else if (auto* skinned = dynamic_cast<enRigidSkinnedMesh*>(r)) {
                problem = checker.skinnedModel(*skinned);
            } else if (auto* mesh = dynamic_cast<enStaticMesh*>(r)) {
                problem = checker.staticMesh(*mesh);
            } else if (auto* animated = dynamic_cast<enFrameAnimatedMesh*>(r)) {
                problem = checker.frameMesh(*animated);
            } else if (auto* skin = dynamic_cast<enTextureSkin2*>(r)) {
                enTexture* side = nullptr;
                // A slot without a name is fine; only a texture that is named but cannot be had is
                // a problem. When several are missing, the last one is reported.
                for (int32_t slot = 0; slot < 3; ++slot) {
                    if (!skin->sideName(slot).empty() && skin->getTexture(&side, nullptr, slot, 0) < 0)
                        problem = "side texture " + skin->sideName(slot) + " missing";
                }
            } else {
                problem = "not a mesh or skin";
            }
            // Gives back the reference taken by getResource, whatever the test found.
            if (r) r->Release();
            std::printf("%s: %s\n", name.c_str(), problem.empty() ? "ok" : problem.c_str());
            failures += problem.empty() ? 0 : 1;
        }
    }
    // The resources go before the device whose buffers they hold.
    resources.reset();
    device.reset();
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The check form is recognised first, so the three words "--check FOLDER" alone are a check of
    // no names, which succeeds, and not a build.
    if (argc >= 3 && std::string(argv[1]) == "--check")
        return Check(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DESCRIPTION OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    return Build(argv[1], argv[2]);
}
