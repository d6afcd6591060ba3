#pragma once

// mFrustum: a view volume of six planes, near, far, left, right, top and bottom, each
// facing inward: a point is inside when it is in front of all six. Frusta are set up
// in the camera's own space (looking along +Y, Z up, angles in degrees) and carried
// into the world with Xform. The clip tests work with masks in which bit 1 << i
// stands for plane i; bits from 64 up are never touched, so callers start with 64 and
// read 0 as outside, 127 as wholly inside. Not an mVolume: its planes are, and a
// second empty base at offset 0 would grow the frustum by 16 bytes. A plain value:
// any thread may use distinct values.

#include "mAlgebra/mPlane.h"
#include "mAlgebra/mVec3.h"

class cReadBlock;
class cWriteBlock;
class mBox;
class mOCS;
class mSphere;

class mFrustum {
public:
    // Plane indices; the clip-mask bit of plane i is 1 << i.
    enum mFrustumPlane : int {
        mFrustumPlane_Near = 0,
        mFrustumPlane_Far = 1,
        mFrustumPlane_Left = 2,
        mFrustumPlane_Right = 3,
        mFrustumPlane_Top = 4,
        mFrustumPlane_Bottom = 5,
        mFrustumPlane_Count = 6,
    };

    // Leaves the planes uninitialised.
    mFrustum() = default;

    void Set(const mFrustum& fr) { *this = fr; }
    // Plane i, an mFrustumPlane; no bounds check.
    mPlane& operator[](int i) { return m_planes[i]; }
    const mPlane& operator[](int i) const { return m_planes[i]; }

    // The stored form inside the owner's block: the six planes in index order, each
    // as mPlane stores it.
    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);

    // The side planes of a perspective view through the camera, from the full
    // horizontal and vertical angles in degrees; near and far are left as they were.
    void SetFOV(float hDeg, float vDeg);
    // The same, with the near plane at y = nearDist and the far plane at y = farDist.
    void SetFOV(float hDeg, float vDeg, float nearDist, float farDist);
    // A perspective view from its extents on the near plane: x from left to right, z
    // from bottom to top at y = nearDist. A zero-length side normal is kept as it is.
    void SetPerspective(float nearDist, float farDist, float left, float right, float top, float bottom);
    // A box-shaped view: y from nearDist to farDist, x from left to right, z from bottom
    // to top.
    void SetOrtho(float nearDist, float farDist, float left, float right, float top, float bottom);

    // The full angles in degrees (twice the arcsine of the left and top normals' y,
    // clamped to [−1, 1]).
    void GetFOV(float* outH, float* outV) const;
    // The values SetPerspective and SetOrtho take, read back from the planes. A side
    // plane that meets the near plane on the view axis (near 0) gives the extent 0; one
    // parallel to the view axis gives an infinite extent.
    void GetPerspective(float* outNear, float* outFar, float* outLeft, float* outRight, float* outTop,
                        float* outBottom) const;
    void GetOrtho(float* outNear, float* outFar, float* outLeft, float* outRight, float* outTop,
                  float* outBottom) const;
    // |right − left| and |top − bottom| of GetOrtho.
    void GetOrthoWidthHeight(float* outWidth, float* outHeight) const;
    // True when the left and right planes face exactly away from each other (within
    // 1e-5).
    bool IsOrtho() const;
    // Corner i meets the far plane when i has bit 4 (else the near plane), the top with
    // bit 2 (else the bottom), the right with bit 1 (else the left). A corner whose
    // three planes do not meet in one point is the origin.
    void GetCorners(mVec3 out[8]) const;
    // The distance from the origin to the near top left corner (0 when it does not
    // exist).
    float GetNearCornerDistance() const;

    // True when the sphere lies wholly behind one of the planes (all six, or the four
    // sides only).
    bool IsOutside(const mSphere& s) const;
    bool IsOutsideNoNearFar(const mVec3& centre, float radius) const;
    // Tests the volume against each plane whose bit is clear in mask, in plane order:
    // returns 0 at once when it lies wholly behind one, sets the bit of each plane it
    // lies wholly in front of, and returns the mask. Planes it straddles stay clear.
    unsigned int Clip(const mBox& b, unsigned int mask) const;
    unsigned int Clip(const mSphere& s, unsigned int mask) const;

    // Every plane carried by mPlane::Xform or XformInv. fr may be this frustum.
    void Xform(const mFrustum& fr, const mOCS& f);
    void XformInv(const mFrustum& fr, const mOCS& f);

private:
    mPlane m_planes[mFrustumPlane_Count];
};

static_assert(sizeof(mFrustum) == 96 && alignof(mFrustum) == 16, "mFrustum is six planes");
