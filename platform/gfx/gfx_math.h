#pragma once
// Vectors, matrices and quaternions in the conventions the engine's drawing code was written in:
// row vectors multiplied on the left (v' = v * M), matrices stored row by row with the
// translation in the fourth row, left-handed view and projection (z into the screen, depth 0..1).
#include <cstdint>

namespace plat::gfx {

struct Vec2 {
    float x = 0, y = 0;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    bool operator==(const Vec3&) const = default;
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const Vec4&) const = default;
};

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
};

struct Matrix {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    bool operator==(const Matrix&) const = default;
    const float* data() const { return &m[0][0]; }
    float* data() { return &m[0][0]; }
};

struct ColorValue {
    float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const ColorValue&) const = default;
};

// The plane a*x + b*y + c*z + d = 0; (a, b, c) is its normal.
struct Plane {
    float a = 0, b = 0, c = 0, d = 0;
    bool operator==(const Plane&) const = default;
};

float Vec3Dot(const Vec3& a, const Vec3& b);
Vec3 Vec3Cross(const Vec3& a, const Vec3& b);
float Vec3Length(const Vec3& v);
// The zero vector stays zero.
Vec3 Vec3Normalize(const Vec3& v);
// (x, y, z, 1) * M, divided by the resulting w.
Vec3 Vec3TransformCoord(const Vec3& v, const Matrix& m);
// (x, y, z, 0) * M.
Vec3 Vec3TransformNormal(const Vec3& v, const Matrix& m);
Vec4 Vec3Transform(const Vec3& v, const Matrix& m);
Vec4 Vec4Transform(const Vec4& v, const Matrix& m);
// The Catmull-Rom spline through v1 (s = 0) and v2 (s = 1), shaped by its neighbours v0 and v3.
Vec3 Vec3CatmullRom(const Vec3& v0, const Vec3& v1, const Vec3& v2, const Vec3& v3, float s);
// The cubic Hermite curve from v1 with tangent t1 (s = 0) to v2 with tangent t2 (s = 1).
Vec3 Vec3Hermite(const Vec3& v1, const Vec3& t1, const Vec3& v2, const Vec3& t2, float s);

// The plane through three points, its normal (p2 - p1) x (p3 - p1) normalised; points on one line
// give the zero normal.
Plane PlaneFromPoints(const Vec3& p1, const Vec3& p2, const Vec3& p3);
// a*x + b*y + c*z + d: the signed distance of the point for a plane with a unit normal.
float PlaneDotCoord(const Plane& p, const Vec3& v);
// The plane scaled to a unit normal (the zero plane stays zero).
Plane PlaneNormalize(const Plane& p);
// Where the line through a and b meets the plane; false (out untouched) for a line parallel to it.
bool PlaneIntersectLine(const Plane& p, const Vec3& a, const Vec3& b, Vec3* out);

Matrix MatrixIdentity();
// a * b: first a, then b.
Matrix MatrixMultiply(const Matrix& a, const Matrix& b);
Matrix MatrixTranspose(const Matrix& m);
// False (and the identity in *out) when m cannot be inverted.
bool MatrixInverse(const Matrix& m, Matrix* out, float* determinant = nullptr);
Matrix MatrixTranslation(float x, float y, float z);
Matrix MatrixScaling(float x, float y, float z);
// Rotations by an angle in radians, clockwise when looking along the axis towards the origin.
Matrix MatrixRotationX(float angle);
Matrix MatrixRotationY(float angle);
Matrix MatrixRotationZ(float angle);
Matrix MatrixRotationAxis(const Vec3& axis, float angle);
Matrix MatrixRotationYawPitchRoll(float yaw, float pitch, float roll);
Matrix MatrixRotationQuaternion(const Quaternion& q);
Matrix MatrixLookAtLH(const Vec3& eye, const Vec3& at, const Vec3& up);
// Depth 0 at the near plane, 1 at the far plane.
Matrix MatrixPerspectiveFovLH(float fovY, float aspect, float zn, float zf);
// A perspective whose view volume at the near plane spans left..right and bottom..top (a strip of a
// wider picture when off centre).
Matrix MatrixPerspectiveOffCenterLH(float left, float right, float bottom, float top, float zn, float zf);
Matrix MatrixOrthoLH(float w, float h, float zn, float zf);
Matrix MatrixOrthoOffCenterLH(float left, float right, float bottom, float top, float zn, float zf);

Quaternion QuaternionRotationAxis(const Vec3& axis, float angle);
Quaternion QuaternionNormalize(const Quaternion& q);
Quaternion QuaternionMultiply(const Quaternion& a, const Quaternion& b);
Quaternion QuaternionSlerp(const Quaternion& a, const Quaternion& b, float t);

}  // namespace plat::gfx
