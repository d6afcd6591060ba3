// Our GJK and EPA against libccd's GJK and EPA on the same seeded pairs of boxes and random
// hulls, libccd asking our shapes for its support points, so that both look at exactly the
// same solids: where both find an overlap and libccd's answer separates the pair, the
// depths agree within 1e-3 relative and the normals within 1e-3, or ours is the shallower
// way out. libccd's direction is the one to move the second shape along to separate them,
// which is our normal from the first shape to the second.

#ifdef EM_HAVE_CCD

#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eConvexHullShape.h"

#include "collision/pair/CcdPlacement.h"
#include "collision/pair/ConvexPairs.h"
#include "collision/pair/ConvexPenetration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr int kPairs = 300;

struct Answer {
    bool overlap = false;
    mVec3 normal {0.0f, 0.0f, 0.0f};
    float depth = 0.0f;
};

Answer Theirs(const eShape& a, const eShape& b, const mOCS& frameA, const mOCS& frameB)
{
    ccd_t ccd = CcdSettings();
    ccd.max_iterations = 1000;
    ccd.epa_tolerance = 1e-7;
    const CcdObject first {&a, frameA};
    const CcdObject second {&b, frameB};
    ccd_real_t depth = 0.0;
    ccd_vec3_t direction;
    ccd_vec3_t position;
    Answer answer;
    answer.overlap = ccdGJKPenetration(&first, &second, &ccd, &depth, &direction, &position) == 0;
    answer.normal.Set(float(direction.v[0]), float(direction.v[1]), float(direction.v[2]));
    answer.depth = float(depth);
    return answer;
}

// How deep the pair overlaps along a unit normal: the support of their difference.
float SupportDepth(const ConvexPairs::Pair& pair, size_t pose, const mVec3& normal)
{
    mVec3 w;
    eCollision::GJKGetSupport(normal, pair.a, pair.b, pair.poses[pose].a, pair.poses[pose].b, &w);
    return normal.Dot(w);
}

void Compare(const char* name, const ConvexPairs::Pair& pair)
{
    int compared = 0;
    int notWaysOut = 0;
    for (size_t i = 0; i < pair.poses.size(); ++i) {
        SCOPED_TRACE(std::string(name) + " pose " + std::to_string(i));
        const mOCS& frameA = pair.poses[i].a;
        const mOCS& frameB = pair.poses[i].b;
        const ConvexPenetration ours(*pair.a, *pair.b, frameA, frameB);
        const Answer theirs = Theirs(*pair.a, *pair.b, frameA, frameB);
        if (ours.overlap != theirs.overlap) {
            // Only a graze may be seen by one side alone.
            EXPECT_LT(std::max(ours.depth, theirs.depth), 1e-4f);
            continue;
        }
        if (!ours.overlap || theirs.depth < 1e-3f) {
            continue;
        }
        // Both answers must be true ways out: pushed by its depth along its normal, the
        // second shape no longer overlaps the first. libccd's EPA sometimes stops on a face
        // inside the difference, whose push does not separate; such poses are counted, not
        // compared.
        EXPECT_NEAR(SupportDepth(pair, i, ours.normal), ours.depth, 1e-4f);
        const float theirsAlongTheirs = SupportDepth(pair, i, theirs.normal);
        if (theirsAlongTheirs > theirs.depth * (1.0f + 1e-3f) + 1e-5f) {
            ++notWaysOut;
            continue;
        }
        ++compared;
        EXPECT_NEAR(ours.depth, theirs.depth, 1e-3f * theirs.depth);
        mVec3 difference;
        difference.Sub(ours.normal, theirs.normal);
        if (difference.Length() > 1e-3f) {
            // libccd's normal may stop a little short of the face it converges on; then ours
            // must be the shallower true way out.
            EXPECT_LE(ours.depth, theirsAlongTheirs) << "ours (" << ours.normal.x << ", " << ours.normal.y << ", "
                                                     << ours.normal.z << ") theirs (" << theirs.normal.x << ", "
                                                     << theirs.normal.y << ", " << theirs.normal.z << ")";
        }
    }
    EXPECT_GT(compared, int(pair.poses.size()) / 2);
    EXPECT_LT(notWaysOut, int(pair.poses.size()) / 10);
}

TEST(eCollisionCcdTest, PenetrationAgreesWithLibccd)
{
    const ConvexPairs::Shapes shapes;
    for (const ConvexPairs::Kind kind : ConvexPairs::kKinds) {
        Compare(ConvexPairs::Name(kind), shapes.Make(kind, kPairs));
    }
}

} // namespace

#endif
