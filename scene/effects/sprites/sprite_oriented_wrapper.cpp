/*
 * Computes the world matrix that makes a quad or a text face the camera, in place of the node's
 * own. getWorldMatrix chooses one of three constructions by orientationMode, takes the main
 * camera's place or view matrix, and assembles the result from three axis rows and a position.
 * Rows 0 to 2 of a matrix are its axes and row 3 is its translation. Nothing is cached here, so a
 * call reflects the camera and the owner as they stand at that moment.
 */
#include "scene/effects/sprites/sprite_oriented_wrapper.h"

#include "scene/links/view_camera.h"

namespace gfx = plat::gfx;

namespace {

gfx::Matrix SpriteRows(const gfx::Vec3& r0, const gfx::Vec3& r1, const gfx::Vec3& r2, const gfx::Matrix& at) {
    gfx::Matrix out = gfx::MatrixIdentity();
    const gfx::Vec3 rows[3] = {r0, r1, r2};
    for (int r = 0; r < 3; ++r) {
        out.m[r][0] = rows[r].x;
        out.m[r][1] = rows[r].y;
        out.m[r][2] = rows[r].z;
    }
    out.m[3][0] = at.m[3][0];
    out.m[3][1] = at.m[3][1];
    out.m[3][2] = at.m[3][2];
    return out;
}

// A zero-length input stays zero instead of being normalised. That input arises when the camera
// sits on the sprite, or when the line of sight runs along the turning axis and the cross product
// vanishes.
gfx::Vec3 SpriteSafeNormalize(const gfx::Vec3& v) {
    return gfx::Vec3Length(v) > 0.0f ? gfx::Vec3Normalize(v) : gfx::Vec3{0, 0, 0};
}

}  // namespace

gfx::Vec3 SpriteCameraPosition() {
    gfx::Matrix inverse;
    if (!gfx::MatrixInverse(MainSceneCamera().viewMatrix(), &inverse)) return {0, 0, 0};
    return {inverse.m[3][0], inverse.m[3][1], inverse.m[3][2]};
}

gfx::Matrix enOrientedGeometryWrapper::getWorldMatrix() {
    const gfx::Matrix local = getLocalMatrix();
    switch (orientationMode) {
        case kAboutAxis: {
            // Without an owner the local matrix itself is the base, and the product below is
            // skipped so that it is not applied twice.
            gfx::Matrix base = owner ? owner->getWorldMatrix() : local;
            if (!axisInLocalSpace) {
                // The owner's turn plays no part: only its position carries the sprite.
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 3; ++c) base.m[r][c] = r == c ? 1.0f : 0.0f;
            }
            const gfx::Matrix o = owner ? gfx::MatrixMultiply(local, base) : base;
            const gfx::Vec3 a = gfx::Vec3TransformNormal(orientationAxis, o);
            const gfx::Vec3 q = SpriteCameraPosition();
            const gfx::Vec3 t = SpriteSafeNormalize({o.m[3][0] - q.x, o.m[3][1] - q.y, o.m[3][2] - q.z});
            // With a = (0,1,0) and the sprite straight ahead along t = (0,0,1), side is (1,0,0)
            // and front is (0,0,1). The axis goes into row 1 without being normalised, so its
            // length scales the quad's y.
            const gfx::Vec3 side = SpriteSafeNormalize(gfx::Vec3Cross(a, t));
            const gfx::Vec3 front = SpriteSafeNormalize(gfx::Vec3Cross(side, a));
            return SpriteRows(side, a, front, o);
        }
        case kFixedToOwner: {
            if (!owner || axisInLocalSpace) return enEffect::getWorldMatrix();
            gfx::Matrix h = owner->getWorldMatrix();
            // Dropping y from the owner's forward row keeps its pitch and roll out of the sprite's
            // frame.
            const gfx::Vec3 f = SpriteSafeNormalize({h.m[2][0], 0.0f, h.m[2][2]});
            const gfx::Vec3 up{0, 1, 0};
            h = SpriteRows(gfx::Vec3Cross(up, f), up, f, h);
            h = gfx::MatrixMultiply(local, h);
            const gfx::Vec3 a = gfx::Vec3TransformNormal(orientationAxis, h);
            const gfx::Vec3 b = gfx::Vec3TransformNormal(bindAxis, h);
            return SpriteRows(SpriteSafeNormalize(gfx::Vec3Cross(a, b)), a, b, h);
        }
        default: {
            const gfx::Matrix o = enEffect::getWorldMatrix();
            gfx::Matrix view = ignoreCamera ? gfx::MatrixIdentity() : MainSceneCamera().viewMatrix();
            // With the translation cleared, the inverse holds just the camera's turn; the node's
            // position is put in afterwards.
            view.m[3][0] = view.m[3][1] = view.m[3][2] = 0.0f;
            gfx::Matrix out;
            if (!gfx::MatrixInverse(view, &out)) out = gfx::MatrixIdentity();
            out.m[3][0] = o.m[3][0];
            out.m[3][1] = o.m[3][1];
            out.m[3][2] = o.m[3][2];
            return out;
        }
    }
}
