/*
 * Vector, plane, matrix and quaternion arithmetic for placing objects and building view and
 * projection matrices. Each function works only on its arguments, with no shared state. The larger
 * builders rest on the smaller ones: a rotation about an arbitrary axis becomes a quaternion first
 * and then a matrix, and the view matrix is made from normalised cross products. Matrix builders
 * start from the identity that a default Matrix holds and overwrite only the cells that differ.
 * Degenerate lengths and determinants are mostly caught by comparing with exactly zero, so nearly
 * degenerate input still goes through the division.
 */
#include "platform/gfx/gfx_math.h"

#include <cmath>

namespace plat::gfx {

float Vec3Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 Vec3Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Vec3Length(const Vec3& v) {
    return std::sqrt(Vec3Dot(v, v));
}

Vec3 Vec3Normalize(const Vec3& v) {
    const float length = Vec3Length(v);
    // Avoids dividing by zero; a vector so small that its squares underflow to 0 ends here too.
    if (length == 0.0f) return {};
    return v * (1.0f / length);
}

// Each result component is v against one column of m. The fourth row is weighted by v.w, so w = 1
// applies the translation and w = 0 leaves it out.
Vec4 Vec4Transform(const Vec4& v, const Matrix& m) {
    Vec4 r;
    r.x = v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + v.w * m.m[3][0];
    r.y = v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + v.w * m.m[3][1];
    r.z = v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + v.w * m.m[3][2];
    r.w = v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + v.w * m.m[3][3];
    return r;
}

Vec4 Vec3Transform(const Vec3& v, const Matrix& m) {
    return Vec4Transform({v.x, v.y, v.z, 1.0f}, m);
}

Vec3 Vec3TransformCoord(const Vec3& v, const Matrix& m) {
    const Vec4 r = Vec3Transform(v, m);
    // A point whose w comes out as 0 has no finite projection; the zero factor returns the origin
    // instead of infinities.
    const float inv = r.w != 0.0f ? 1.0f / r.w : 0.0f;
    return {r.x * inv, r.y * inv, r.z * inv};
}

Vec3 Vec3TransformNormal(const Vec3& v, const Matrix& m) {
    // With w = 0 a translation has no effect. The result is not normalised again, so a scaling
    // matrix changes its length.
    const Vec4 r = Vec4Transform({v.x, v.y, v.z, 0.0f}, m);
    return {r.x, r.y, r.z};
}

// The weights add up to 1 for every s. At s = 0.5 they are -0.0625, 0.5625, 0.5625 and -0.0625 for
// v0 to v3, and the tangent at v1 is (v2 - v0) / 2.
Vec3 Vec3CatmullRom(const Vec3& v0, const Vec3& v1, const Vec3& v2, const Vec3& v3, float s) {
    const float s2 = s * s, s3 = s2 * s;
    return (v1 * 2.0f + (v2 - v0) * s + (v0 * 2.0f - v1 * 5.0f + v2 * 4.0f - v3) * s2 +
            (v1 * 3.0f - v0 - v2 * 3.0f + v3) * s3) *
           0.5f;
}

// h1 and h3 weigh the end points and add up to 1; h2 and h4 weigh the tangents and vanish at both
// ends. At s = 0.5 they are 0.5, 0.125, 0.5 and -0.125 in the order h1 to h4.
Vec3 Vec3Hermite(const Vec3& v1, const Vec3& t1, const Vec3& v2, const Vec3& t2, float s) {
    const float s2 = s * s, s3 = s2 * s;
    const float h1 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h2 = s3 - 2.0f * s2 + s;
    const float h3 = -2.0f * s3 + 3.0f * s2;
    const float h4 = s3 - s2;
    return v1 * h1 + t1 * h2 + v2 * h3 + t2 * h4;
}

// The order of the points picks the side the normal faces: (0,0,0), (1,0,0), (0,1,0) gives +z, and
// swapping the last two gives -z. Choosing d as -n.p1 puts p1 on the plane.
Plane PlaneFromPoints(const Vec3& p1, const Vec3& p2, const Vec3& p3) {
    const Vec3 n = Vec3Normalize(Vec3Cross(p2 - p1, p3 - p1));
    return {n.x, n.y, n.z, -Vec3Dot(n, p1)};
}

float PlaneDotCoord(const Plane& p, const Vec3& v) {
    return p.a * v.x + p.b * v.y + p.c * v.z + p.d;
}

// d is scaled along with the normal so that the plane stays in place: (0, 0, 2, -6) becomes (0, 0,
// 1, -3), still z = 3.
Plane PlaneNormalize(const Plane& p) {
    const float length = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
    if (length == 0.0f) return {};
    const float inv = 1.0f / length;
    return {p.a * inv, p.b * inv, p.c * inv, p.d * inv};
}

bool PlaneIntersectLine(const Plane& p, const Vec3& a, const Vec3& b, Vec3* out) {
    const Vec3 direction = b - a;
    const float along = p.a * direction.x + p.b * direction.y + p.c * direction.z;
    if (along == 0.0f) return false;
    // For the plane z = 3 and a line from z = 1 to z = 5, this is 2 / 4 = 0.5. The plane needs no
    // unit normal because its scale cancels in the ratio. t is not clamped, so the hit may lie
    // outside the segment from a to b.
    const float t = -PlaneDotCoord(p, a) / along;
    *out = a + direction * t;
    return true;
}

Matrix MatrixIdentity() {
    return Matrix{};
}

Matrix MatrixMultiply(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] =
                a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
        }
    }
    return r;
}

Matrix MatrixTranspose(const Matrix& m) {
    Matrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) r.m[i][j] = m.m[j][i];
    }
    return r;
}

// Either output may be null; with a null out only the determinant and the result are of use. All
// cofactors are collected in a local array before out is written, so out may point to src itself.
bool MatrixInverse(const Matrix& src, Matrix* out, float* determinant) {
    // Cofactor expansion on the flattened matrix.
    const float* m = src.data();
    float inv[16];
    // inv receives the cofactors already transposed: inv[4] belongs to m[1], not to m[4]. Keep
    // that placement when editing, since the determinant and the final scaling both rely on it.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Expands along the first row, reusing the cofactors. A scaling by 2, 4, 5 has inv[0] = 20 and
    // det = 40, which gives 0.5 in the first cell of the inverse.
    const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // Stored before the zero test, so the caller gets it for a singular matrix as well.
    if (determinant) *determinant = det;
    if (det == 0.0f) {
        if (out) *out = Matrix{};
        return false;
    }
    if (out) {
        const float s = 1.0f / det;
        float* o = out->data();
        for (int i = 0; i < 16; ++i) o[i] = inv[i] * s;
    }
    return true;
}

Matrix MatrixTranslation(float x, float y, float z) {
    Matrix r;
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

Matrix MatrixScaling(float x, float y, float z) {
    Matrix r;
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    return r;
}

// A quarter turn takes +y to +z.
Matrix MatrixRotationX(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix r;
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
}

// The signs sit opposite to those of the other two axes because the cycle runs z to x: a quarter
// turn takes +z to +x.
Matrix MatrixRotationY(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix r;
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
}

// A quarter turn takes +x to +y.
Matrix MatrixRotationZ(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix r;
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

// The axis need not have unit length, as the quaternion step normalises it. A zero axis leaves x,
// y and z at 0 and so yields the identity.
Matrix MatrixRotationAxis(const Vec3& axis, float angle) {
    return MatrixRotationQuaternion(QuaternionRotationAxis(axis, angle));
}

Matrix MatrixRotationYawPitchRoll(float yaw, float pitch, float roll) {
    // Roll about z, then pitch about x, then yaw about y.
    return MatrixMultiply(MatrixMultiply(MatrixRotationZ(roll), MatrixRotationX(pitch)),
                          MatrixRotationY(yaw));
}

// Expects a unit quaternion and does not normalise it; another length would bring scale and skew
// into the result. A quarter turn about z has z = w = 0.7071, so zz and wz are 0.5 and the first
// row becomes (0, 1, 0), the same as MatrixRotationZ gives.
Matrix MatrixRotationQuaternion(const Quaternion& q) {
    Matrix r;
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.m[0][0] = 1 - 2 * (yy + zz);
    r.m[0][1] = 2 * (xy + wz);
    r.m[0][2] = 2 * (xz - wy);
    r.m[1][0] = 2 * (xy - wz);
    r.m[1][1] = 1 - 2 * (xx + zz);
    r.m[1][2] = 2 * (yz + wx);
    r.m[2][0] = 2 * (xz + wy);
    r.m[2][1] = 2 * (yz - wx);
    r.m[2][2] = 1 - 2 * (xx + yy);
    return r;
}

// The camera axes go into the columns, which is the inverse of the camera's own rotation, and the
// fourth row moves eye to the origin. up must not be parallel to the viewing direction: the cross
// product would be zero, and with it the x and y columns.
Matrix MatrixLookAtLH(const Vec3& eye, const Vec3& at, const Vec3& up) {
    const Vec3 z = Vec3Normalize(at - eye);
    const Vec3 x = Vec3Normalize(Vec3Cross(up, z));
    // Needs no normalising, since z and x are already unit vectors at right angles.
    const Vec3 y = Vec3Cross(z, x);
    Matrix r;
    r.m[0][0] = x.x;
    r.m[1][0] = x.y;
    r.m[2][0] = x.z;
    r.m[0][1] = y.x;
    r.m[1][1] = y.y;
    r.m[2][1] = y.z;
    r.m[0][2] = z.x;
    r.m[1][2] = z.y;
    r.m[2][2] = z.z;
    r.m[3][0] = -Vec3Dot(x, eye);
    r.m[3][1] = -Vec3Dot(y, eye);
    r.m[3][2] = -Vec3Dot(z, eye);
    return r;
}

Matrix MatrixPerspectiveFovLH(float fovY, float aspect, float zn, float zf) {
    const float yScale = 1.0f / std::tan(fovY / 2.0f);
    const float xScale = yScale / aspect;
    Matrix r;
    r.m[0][0] = xScale;
    r.m[1][1] = yScale;
    // With zn = 1 and zf = 5 this is 1.25 and the offset below is -1.25: z = 1 gives 0, and z = 5
    // gives 5, which is 1 after the division by w = 5. zn and zf must differ.
    r.m[2][2] = zf / (zf - zn);
    // Copies the view z into w for the perspective divide; the identity's 1 in the last cell has
    // to be cleared for the same reason.
    r.m[2][3] = 1.0f;
    r.m[3][2] = -zn * zf / (zf - zn);
    r.m[3][3] = 0.0f;
    return r;
}

Matrix MatrixPerspectiveOffCenterLH(float l, float rgt, float b, float t, float zn, float zf) {
    Matrix r;
    r.m[0][0] = 2.0f * zn / (rgt - l);
    r.m[1][1] = 2.0f * zn / (t - b);
    // The shift sits in the z row so that it grows with depth and is constant after the divide.
    // For l = 0, rgt = 2, zn = 1 it is -1, which maps x = 0 at the near plane to -1 and x = 2 to
    // 1. A symmetric volume makes it 0.
    r.m[2][0] = (l + rgt) / (l - rgt);
    r.m[2][1] = (t + b) / (b - t);
    r.m[2][2] = zf / (zf - zn);
    r.m[2][3] = 1.0f;
    r.m[3][2] = zn * zf / (zn - zf);
    r.m[3][3] = 0.0f;
    return r;
}

// w stays 1, so depth is linear: with zn = 1 and zf = 5, z = 3 gives 0.75 - 0.25 = 0.5.
Matrix MatrixOrthoLH(float w, float h, float zn, float zf) {
    Matrix r;
    r.m[0][0] = 2.0f / w;
    r.m[1][1] = 2.0f / h;
    r.m[2][2] = 1.0f / (zf - zn);
    r.m[3][2] = zn / (zn - zf);
    return r;
}

Matrix MatrixOrthoOffCenterLH(float l, float rgt, float b, float t, float zn, float zf) {
    Matrix r;
    r.m[0][0] = 2.0f / (rgt - l);
    r.m[1][1] = 2.0f / (t - b);
    r.m[2][2] = 1.0f / (zf - zn);
    // Here the shift belongs in the translation row, because no divide by z follows. With l = 0
    // and rgt = 640 it is -1, so x = 0 maps to -1 and x = 640 to 1.
    r.m[3][0] = (l + rgt) / (l - rgt);
    r.m[3][1] = (t + b) / (b - t);
    r.m[3][2] = zn / (zn - zf);
    return r;
}

Quaternion QuaternionRotationAxis(const Vec3& axis, float angle) {
    const Vec3 n = Vec3Normalize(axis);
    // Half the angle, because the quaternion enters the rotation matrix as products of two
    // components.
    const float s = std::sin(angle / 2.0f);
    return {n.x * s, n.y * s, n.z * s, std::cos(angle / 2.0f)};
}

Quaternion QuaternionNormalize(const Quaternion& q) {
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Written out in full because a default Quaternion has w = 1 and would turn zero input into
    // the identity rotation.
    if (length == 0.0f) return {0, 0, 0, 0};
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

// Order matters, as with matrices. Two unit quaternions give a unit quaternion up to rounding.
Quaternion QuaternionMultiply(const Quaternion& a, const Quaternion& b) {
    // The rotation a followed by b, as the matrix product of their matrices in that order.
    return {b.w * a.x + b.x * a.w + b.y * a.z - b.z * a.y, b.w * a.y - b.x * a.z + b.y * a.w + b.z * a.x,
            b.w * a.z + b.x * a.y - b.y * a.x + b.z * a.w, b.w * a.w - b.x * a.x - b.y * a.y - b.z * a.z};
}

// Expects unit quaternions, so that their dot product is the cosine of the angle between them.
Quaternion QuaternionSlerp(const Quaternion& a, const Quaternion& b, float t) {
    float cosTheta = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    Quaternion end = b;
    // q and -q are the same rotation; negating b picks the shorter way round. At t = 1 the result
    // can therefore be -b.
    if (cosTheta < 0.0f) {
        cosTheta = -cosTheta;
        end = {-b.x, -b.y, -b.z, -b.w};
    }
    float wa = 1.0f - t, wb = t;
    // Close to parallel, s approaches 0 and the divisions lose their meaning, so the linear
    // weights stay. The test also keeps a cosine rounded above 1 away from acos. At 90 degrees and
    // t = 0.5 both weights are 0.7071.
    if (cosTheta < 0.9999f) {
        const float theta = std::acos(cosTheta);
        const float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return {wa * a.x + wb * end.x, wa * a.y + wb * end.y, wa * a.z + wb * end.z, wa * a.w + wb * end.w};
}

}  // namespace plat::gfx
