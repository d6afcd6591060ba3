/*
 * Tests, compares and streams a position tied to one triangle of a navigation mesh. The triangle
 * index decides how much goes through a stream: Write first puts out a flag saying whether there
 * is a triangle and stops there if not, and Read takes the same fields back in the same order and
 * bit widths.
 */
#include "eRuntime/nav/eNavMeshPos.h"

#include "eRuntime/nav/eNavMesh.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

namespace {

constexpr int kIntBits = 14;
constexpr int kFracBits = 10;

} // namespace

bool eNavMeshPos::IsValid() const { return navMesh.Get() != nullptr && tri < eNavTri::kNone; }

void eNavMeshPos::Empty()
{
    // pos keeps its old value, which IsValid does not look at.
    navMesh.Empty();
    tri = eNavTri::kNone;
}

bool eNavMeshPos::CompareEqual(const eNavMeshPos& other, bool comparePosition, float tolerance) const
{
    if (navMesh != other.navMesh || tri != other.tri) {
        return false;
    }
    return !comparePosition || pos.ApproxEqual(other.pos, tolerance);
}

float eNavMeshPos::XYDistanceSquared(const mVec3& point) const
{
    const float dx = pos.x - point.x;
    const float dy = pos.y - point.y;
    return dx * dx + dy * dy;
}

void eNavMeshPos::Write(cOutStream& stream) const
{
    const bool hasTri = tri < eNavTri::kNone;
    stream.Write(hasTri);
    if (!hasTri) {
        return;
    }
    navMesh.Write(stream);
    for (int axis = 0; axis < 3; ++axis) {
        stream.Write(pos[axis], kIntBits, kFracBits, true);
    }
    stream.Write(tri, 8, true);
}

void eNavMeshPos::Read(cInStream& stream)
{
    bool hasTri = false;
    stream.Read(hasTri);
    // navMesh and pos keep what they held before; tri alone makes the result invalid.
    if (!hasTri) {
        tri = eNavTri::kNone;
        return;
    }
    navMesh.Read(stream);
    for (int axis = 0; axis < 3; ++axis) {
        float value = 0.0f;
        stream.Read(value, kIntBits, kFracBits, true);
        pos[axis] = value;
    }
    stream.Read(tri, 8, true);
}
