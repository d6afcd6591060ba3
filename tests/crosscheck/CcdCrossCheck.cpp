// Our GJK and EPA against libccd's GJK and EPA on seeded random convex pairs, libccd asking
// our shapes for its support points, so that both search exactly the same solids and any
// disagreement lies in the searches. libccd's direction is the one to move B along to
// separate the pair, which is our normal from A to B.

#include "CcdPlacement.h"
#include "CrossCheckCases.h"
#include "PenetrationAgreement.h"

#include <gtest/gtest.h>

namespace {

constexpr int kCcdCases = 200;

CrossCheck::PeerPenetration TheirsByCcd(const CrossCheck::PairCase& pair)
{
    ccd_t ccd = CcdSettings();
    ccd.max_iterations = 1000;
    ccd.epa_tolerance = 1e-7;
    const CcdObject first {&pair.a.GetShape(), pair.frameA};
    const CcdObject second {&pair.b.GetShape(), pair.frameB};
    ccd_real_t depth = 0.0;
    ccd_vec3_t direction;
    ccd_vec3_t position;
    CrossCheck::PeerPenetration answer;
    answer.overlap = ccdGJKPenetration(&first, &second, &ccd, &depth, &direction, &position) == 0;
    answer.normal.Set(float(direction.v[0]), float(direction.v[1]), float(direction.v[2]));
    answer.depth = float(depth);
    // libccd searched our supports, so ours measure its answer too.
    mVec3 w;
    eCollision::GJKGetSupport(answer.normal, first.shape, second.shape, pair.frameA, pair.frameB, &w);
    answer.alongNormal = answer.normal.Dot(w);
    return answer;
}

TEST(CcdCrossCheck, PenetrationAgreesWithLibccd)
{
    CrossCheck::CheckPenetrations("libccd", kCcdCases, TheirsByCcd);
}

} // namespace
