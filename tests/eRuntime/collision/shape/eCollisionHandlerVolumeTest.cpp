#include "eRuntime/collision/shape/eCollisionHandlerVolume.h"

#include "ShapeTestSupport.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// The row along a segment of length L with radius r: trunc((2r + L) / 1.2r) spheres, at
// least 2 and at most the maximum, evenly from end to end. Radii that make the quotient
// unbounded or unreadable still give a count in range.
TEST(eCollisionHandlerVolumeTest, SphereRowCountsAndPlaces)
{
    struct Case {
        const char* name;
        float radius;
        float length;
        int maxCount;
        int count;
    };
    const Case cases[] = {
        {"three", 0.5f, 1.0f, 4, 3},
        {"capped at four", 0.3f, 1.8f, 4, 4},
        {"at least two", 1.0f, 0.0f, 4, 2},
        {"capped lower", 0.3f, 1.8f, 3, 3},
        {"zero radius", 0.0f, 1.0f, 4, 4},
        {"negative radius", -1.0f, 1.0f, 4, 2},
        {"unreadable radius", std::numeric_limits<float>::quiet_NaN(), 1.0f, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const mVec3 a(1, 0, 0);
        const mVec3 b(1, c.length, 0);
        int count = 0;
        mSphere spheres[eCollisionHandlerVolume::kMaxSpheres];
        eCollisionHandlerVolume::MakeSphereRow(a, b, c.radius, c.maxCount, &count, spheres);
        ASSERT_EQ(count, c.count);
        for (int k = 0; k < count; ++k) {
            EXPECT_TRUE(VecNear(spheres[k].GetCenter(), mVec3(1, c.length * k / (count - 1), 0)));
        }
    }
}

} // namespace
