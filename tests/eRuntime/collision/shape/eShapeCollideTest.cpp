#include "eRuntime/collision/shape/eShape.h"

#include "ShapeTestSupport.h"

#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eCollisionContactInfo.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/collision/shape/eCylinderShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"
#include "eRuntime/collision/shape/eTriangleShape.h"

#include <cmath>

namespace {

// A box, a sphere and a capsule of size 1, the first at the origin and the second 1.5
// along +x, so every pair overlaps by about half a unit.
class eShapeCollideTest : public testing::Test {
protected:
    eShapeCollideTest()
    {
        m_box.SetHalfExtents(mVec3(1, 1, 1));
        m_sphere.SetRadius(1.0f);
        m_capsule.SetSize(1.0f, 1.0f);
        m_cylinder.SetSize(1.0f, 1.0f);
        m_triangle.SetVertices(mVec3(-1, -1, 0), mVec3(1, -1, 0), mVec3(0, 1, 0));
    }

    eBoxShape m_box {nullptr};
    eSphereShape m_sphere {nullptr};
    eCapsuleShape m_capsule {nullptr};
    eCylinderShape m_cylinder {nullptr};
    eTriangleShape m_triangle {nullptr};
    const mOCS m_first = Frame(mVec3(0, 0, 0));
    const mOCS m_second = Frame(mVec3(1.5f, 0, 0));
};

// In either order the untyped entry of the first shape reaches one pair test and the
// normals run from the first shape to the second.
TEST_F(eShapeCollideTest, NormalsRunFromTheFirstShapeToTheSecondInEitherOrder)
{
    const eShape* const shapes[] = {&m_box, &m_sphere, &m_capsule};
    for (const eShape* first : shapes) {
        for (const eShape* second : shapes) {
            SCOPED_TRACE(std::string(first->GetType()->GetFriendlyName()) + " then " +
                second->GetType()->GetFriendlyName());
            eCollisionContactInfo info;
            ASSERT_TRUE(first->Collide(second, 0, 0, m_first, m_second, &info));
            ASSERT_GT(info.GetNumContacts(), 0);
            for (int i = 0; i < info.GetNumContacts(); ++i) {
                EXPECT_TRUE(VecNear(info.GetContact(i)->normal, mVec3(1, 0, 0), 1e-4f));
            }
        }
    }
}

// A capsule first and a sphere second: the sphere runs its test with itself first, so the
// points stay in the test's order while the normals are turned.
TEST_F(eShapeCollideTest, ASwappedTestKeepsItsPointsAndTurnsItsNormals)
{
    eCollisionContactInfo direct;
    ASSERT_TRUE(eCollision::SphereCapsule(m_sphere, m_capsule, m_second, m_first, &direct));
    eCollisionContactInfo routed;
    const eShape* const second = &m_sphere; // the untyped entry, as the physics pair calls it
    ASSERT_TRUE(m_capsule.Collide(second, 0, 0, m_first, m_second, &routed));
    ASSERT_EQ(routed.GetNumContacts(), direct.GetNumContacts());
    for (int i = 0; i < routed.GetNumContacts(); ++i) {
        mVec3 turned;
        turned.Negate(direct.GetContact(i)->normal);
        EXPECT_TRUE(VecNear(routed.GetContact(i)->normal, turned));
        EXPECT_TRUE(VecNear(routed.GetContact(i)->pointA, direct.GetContact(i)->pointA));
        EXPECT_TRUE(VecNear(routed.GetContact(i)->pointB, direct.GetContact(i)->pointB));
        EXPECT_NEAR(routed.GetContact(i)->depth, direct.GetContact(i)->depth, kShapeTolerance);
    }
}

TEST_F(eShapeCollideTest, ApartShapesGiveNoContacts)
{
    eCollisionContactInfo info;
    const eShape* const box = &m_box;
    EXPECT_FALSE(m_sphere.Collide(box, 0, 0, m_first, Frame(mVec3(5, 0, 0)), &info));
    EXPECT_EQ(info.GetNumContacts(), 0);
}

// A triangle never starts a pair.
TEST_F(eShapeCollideTest, ATriangleFirstAnswersNoContact)
{
    eCollisionContactInfo info;
    const eShape* const second = &m_sphere;
    EXPECT_FALSE(m_triangle.Collide(second, 0, 0, m_first, m_second, &info));
    EXPECT_EQ(info.GetNumContacts(), 0);
}

// Pairs without a test of their own go to the generic convex test through the partner's
// slot, and their normals still run from the first shape to the second.
TEST_F(eShapeCollideTest, GenericPairsGiveNormalsFromTheFirstShape)
{
    struct Case {
        const char* name;
        const eShape& first;
        const eShape& second;
    };
    const Case cases[] = {
        {"cylinder then box", m_cylinder, m_box},
        {"box then cylinder", m_box, m_cylinder},
        {"capsule then cylinder", m_capsule, m_cylinder},
        {"cylinder then cylinder", m_cylinder, m_cylinder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eCollisionContactInfo info;
        const eShape* const second = &c.second;
        ASSERT_TRUE(c.first.Collide(second, 0, 0, m_first, m_second, &info));
        ASSERT_GT(info.GetNumContacts(), 0);
        for (int i = 0; i < info.GetNumContacts(); ++i) {
            EXPECT_GT(info.GetContact(i)->normal.x, 0.5f);
        }
    }
    // A triangle lies where its vertices say, whatever its frame: across the sphere's centre.
    eCollisionContactInfo info;
    const eShape* const triangle = &m_triangle;
    ASSERT_TRUE(m_sphere.Collide(triangle, 0, 0, m_first, m_second, &info));
    ASSERT_GT(info.GetNumContacts(), 0);
    EXPECT_NEAR(std::fabs(info.GetContact(0)->normal.z), 1.0f, 1e-4f);
}

} // namespace
