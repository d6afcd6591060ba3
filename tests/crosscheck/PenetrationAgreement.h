#pragma once

// Whether our GJK and EPA agree with a peer's on how deep a pair of convex solids overlaps,
// shared by the libccd and Bullet cross-checks. The measure of a way out is exact: pushed
// along a unit normal n, B leaves A after the support of A − B along n, so any answer can be
// judged by itself. Where both find an overlap deeper than a graze, ours must be a true way
// out, the depths agree within 1e-3 relative, and the normals within 1e-3 or else both are
// true ways out of that same depth (the shallowest way out is not unique there, or, on a
// rounded solid, the depth changes only to second order with the normal). Left out,
// and counted: grazes (depth below 1e-3, where either side may call the pair apart), cases
// the peer gives up on, and answers of the peer that by its own supports are no way out
// (its EPA stopped on a face inside A − B; ours must then be no deeper than the overlap
// along the peer's normal).

#include "CrossCheckCases.h"

#include "collision/pair/ConvexPenetration.h"
#include "eRuntime/collision/eCollision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace CrossCheck {

struct PeerPenetration {
    bool failed = false; // the peer gave up on the case
    bool overlap = false;
    mVec3 normal {0.0f, 0.0f, 0.0f}; // unit, from A to B
    float depth = 0.0f;
    float alongNormal = 0.0f; // the overlap along the normal, by the peer's own supports
};

class PenetrationAgreement {
public:
    static constexpr float kAgreement = 1e-3f;
    static constexpr float kGraze = 1e-3f;
    // Our EPA stops once a new support point gains less than this on the nearest face, so
    // on a rounded solid its depth may fall that far short of the overlap along its normal.
    static constexpr float kOurConvergence = 1e-5f;

    // Compares our answer on the case with the peer's.
    void Check(const PairCase& pair, const PeerPenetration& theirs)
    {
        if (theirs.failed) {
            ++m_peerFailures;
            return;
        }
        const eShape& a = pair.a.GetShape();
        const eShape& b = pair.b.GetShape();
        const ConvexPenetration ours(a, b, pair.frameA, pair.frameB);
        if (ours.overlap != theirs.overlap || (ours.overlap && std::min(ours.depth, theirs.depth) < kGraze)) {
            EXPECT_LT(std::max(ours.depth, theirs.depth), kGraze)
                << "only a graze may be seen by one side alone; ours " << ours.depth << " theirs " << theirs.depth
                << "; " << pair.Describe();
            ++m_grazes;
            return;
        }
        ++m_checked;
        if (!ours.overlap) {
            return;
        }
        const float oursAlongOurs = SupportDepth(pair, ours.normal);
        EXPECT_NEAR(oursAlongOurs, ours.depth, std::max(kAgreement * ours.depth, kOurConvergence))
            << "our normal " << Describe(ours.normal) << " is no way out; " << pair.Describe();
        if (theirs.alongNormal > theirs.depth * (1.0f + kAgreement)) {
            // The peer's normal is still a way out, of its true overlap: ours may be no deeper.
            EXPECT_LE(ours.depth, theirs.alongNormal * (1.0f + kAgreement))
                << "theirs " << Describe(theirs.normal) << "; " << pair.Describe();
            --m_checked;
            ++m_peerFailures;
            return;
        }
        m_otherNormals += ours.normal.ApproxEqual(theirs.normal, kAgreement) ? 0 : 1;
        EXPECT_NEAR(ours.depth, theirs.depth, kAgreement * theirs.depth)
            << "ours " << Describe(ours.normal) << " theirs " << Describe(theirs.normal) << " (ours along theirs "
            << SupportDepth(pair, theirs.normal) << "); " << pair.Describe();
    }

    void Report(const std::string& kind) const
    {
        ReportChecked(kind, m_checked,
            std::to_string(m_otherNormals) + " of them with normals apart that are both ways out of that depth; left out " + std::to_string(m_grazes) +
                " grazes, " + std::to_string(m_peerFailures) + " where the peer failed or answered no way out");
    }

private:
    static float SupportDepth(const PairCase& pair, const mVec3& normal)
    {
        mVec3 w;
        eCollision::GJKGetSupport(normal, &pair.a.GetShape(), &pair.b.GetShape(), pair.frameA, pair.frameB, &w);
        return normal.Dot(w);
    }

    int m_checked = 0;
    int m_grazes = 0;
    int m_peerFailures = 0;
    int m_otherNormals = 0;
};

// The convex pairs whose penetrations are compared: polytopes, and rounded solids on them.
constexpr PairKinds kConvexPairs[] = {
    {SolidKind::Box, SolidKind::Box},
    {SolidKind::Box, SolidKind::Hull},
    {SolidKind::Hull, SolidKind::Hull},
    {SolidKind::Sphere, SolidKind::Hull},
    {SolidKind::Capsule, SolidKind::Box},
};

// Compares ours with theirs(pair) on a table of seeded cases for each kind of pair, and
// reports each table under the peer's name.
template <class Theirs>
void CheckPenetrations(const char* peer, int cases, Theirs&& theirs)
{
    for (size_t table = 0; table < std::size(kConvexPairs); ++table) {
        const PairKinds kinds = kConvexPairs[table];
        PenetrationAgreement agreement;
        for (int i = 0; i < cases; ++i) {
            const PairCase pair(SeedBase(int(table)) + uint32_t(i), kinds.a, kinds.b);
            ASSERT_TRUE(pair.a.IsMade() && pair.b.IsMade()) << pair.Describe();
            agreement.Check(pair, theirs(pair));
        }
        agreement.Report(std::string(peer) + " " + Name(kinds));
    }
}

} // namespace CrossCheck
