#include "eRuntime/collision/shape/eShape.h"

#include "ShapeTestSupport.h"
#include "support/QueuedGeom.h"

#include "eRuntime/collision/eCollisionInfo.h"
#include "eRuntime/collision/eContactCollector.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mSphere.h"

#include "cFoundation/object/cNamed.h"

namespace {

// A geometry that remembers which surface it was asked for.
struct AskedGeom : QueuedGeom {
    void Draw(const eDrawInfo& /*info*/) const override {}
    cHandleT<eSurface> GetSurface(int index) override
    {
        askedIndex = index;
        return {};
    }
    int askedIndex = -1;
};

// Shapes of size 1 about their local origin, and two query spheres of radius 0.25 that
// sweep along −x into them from x = 3 and x = 2 (so the second would hit first), or rest
// overlapping the +x and the +y side.
class eShapeContactsTest : public testing::Test {
protected:
    eShapeContactsTest()
    {
        m_geom.SetOwner(&m_owner);
        m_info.geom = &m_geom;
        m_info.collider = 3;
        m_info.surface = 5;
        m_collector.SetSweep(mVec3(-1, 0, 0), 4.0f);
        m_sphere.SetRadius(1.0f);
        m_box.SetHalfExtents(mVec3(1, 1, 1));
        m_capsule.SetSize(1.0f, 1.0f);
    }

    bool Sweep(const eShape& shape)
    {
        const mSphere spheres[2] = {mSphere(mVec3(3, 0, 0), 0.25f), mSphere(mVec3(2, 0, 0), 0.25f)};
        const mCollideInfo sweeps[2] = {mCollideInfo(mVec3(3, 0, 0), mVec3(-1, 0, 0)),
            mCollideInfo(mVec3(2, 0, 0), mVec3(-2, 0, 0))};
        return shape.GetSweptContacts(2, spheres, sweeps, m_info, &m_collector);
    }

    bool Rest(const eShape& shape)
    {
        const mSphere spheres[2] = {mSphere(mVec3(1.1f, 0, 0), 0.25f), mSphere(mVec3(0, 1.1f, 0), 0.25f)};
        return shape.GetEmbedContacts(2, spheres, m_info, &m_collector);
    }

    cNamed m_owner {nullptr};
    AskedGeom m_geom;
    eCollisionInfo m_info;
    eContactCollector m_collector;
    eSphereShape m_sphere {nullptr};
    eBoxShape m_box {nullptr};
    eCapsuleShape m_capsule {nullptr};
};

// A sphere or a capsule answers for every query sphere, a box only for the first one that
// touches it; every contact names the candidate's geometry, collider, owner and surface.
TEST_F(eShapeContactsTest, SweptAndEmbeddedContactsPerQuerySphere)
{
    struct Case {
        const char* name;
        const eShape& shape;
        float earliestTime; // list 0 keeps the earliest
        int embedded; // distinct normals
    };
    const Case cases[] = {
        {"sphere", m_sphere, 0.75f, 2},
        {"box", m_box, 1.75f, 1},
        {"capsule", m_capsule, 0.75f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_collector.ResetCounts();
        m_geom.askedIndex = -1;
        ASSERT_TRUE(Sweep(c.shape));
        ASSERT_EQ(m_collector.GetCount(eContactCollector::eList_Swept), 1);
        const eContact& swept = m_collector.GetContacts(eContactCollector::eList_Swept)[0];
        EXPECT_NEAR(swept.time, c.earliestTime, 1e-4f);
        EXPECT_TRUE(VecNear(swept.point, mVec3(1, 0, 0), 1e-4f));
        EXPECT_TRUE(VecNear(swept.normal, mVec3(1, 0, 0), 1e-4f));
        EXPECT_EQ(swept.geom, &m_geom);
        EXPECT_EQ(swept.collider, 3);
        EXPECT_EQ(swept.owner, &m_owner);
        EXPECT_EQ(swept.surface, nullptr);
        EXPECT_EQ(swept.location, 0u);
        EXPECT_EQ(m_geom.askedIndex, 5);

        ASSERT_TRUE(Rest(c.shape));
        ASSERT_EQ(m_collector.GetCount(eContactCollector::eList_Normals), c.embedded);
        const eContact& resting = m_collector.GetContacts(eContactCollector::eList_Normals)[0];
        EXPECT_TRUE(VecNear(resting.normal, mVec3(1, 0, 0), 1e-4f));
        EXPECT_NEAR(resting.time, 0.15f, 1e-4f) << "the depth";
        EXPECT_EQ(resting.owner, &m_owner);
    }
}

TEST_F(eShapeContactsTest, NothingTouchedAddsNothing)
{
    const mSphere away(mVec3(0, 5, 0), 0.25f);
    const mCollideInfo past(mVec3(3, 5, 0), mVec3(-3, 5, 0));
    for (const eShape* shape : {static_cast<const eShape*>(&m_sphere), static_cast<const eShape*>(&m_box),
             static_cast<const eShape*>(&m_capsule)}) {
        EXPECT_FALSE(shape->GetSweptContacts(1, &away, &past, m_info, &m_collector));
        EXPECT_FALSE(shape->GetEmbedContacts(1, &away, m_info, &m_collector));
    }
    for (int list = 0; list < eContactCollector::kNumLists; ++list) {
        EXPECT_EQ(m_collector.GetCount(list), 0);
    }
}

} // namespace
