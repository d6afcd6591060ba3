/*
 * Checks that a compound gathers its children into one box, radius, volume and inertia, passes
 * casts and contact queries on to them in their own places, and survives writing, reading and
 * copying. Children are made in the fixture's pool and handed over with AddChild; Update must
 * follow once the last one is in, since the stored bounds come from the children. The files with
 * errors are written by hand, block by block, because the shape's own writer starts from a
 * compound that already exists.
 */
#include "eRuntime/collision/shape/eCompoundShape.h"

#include "ShapeTestSupport.h"
#include "support/CountingAllocator.h"

#include "cFoundation/io/cWriteBlock.h"
#include "eRuntime/collision/eCollisionInfo.h"
#include "eRuntime/collision/eContactCollector.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eDragAreaUtil.h"
#include "eRuntime/collision/shape/eSphereShape.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mPlane.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mSphere.h"

#include <cfloat>
#include <cmath>
#include <functional>

namespace {

// Local x turned onto +y: a quarter turn about z.
mOCS QuarterAboutZ(const mVec3& origin)
{
    // After the origin come the images of local x, y and z. Local x goes to +y and local y to -x,
    // which keeps the frame right-handed.
    return Frame(origin, mVec3(0, 1, 0), mVec3(-1, 0, 0), mVec3(0, 0, 1));
}

class eCompoundShapeTest : public ShapeFileFixture {
protected:
    // The box comes back without an owner; the caller passes it to a compound's AddChild.
    eBoxShape* NewBox(const mVec3& halfExtents, const mOCS& place)
    {
        eBoxShape* const box = eBoxShape::New(&m_pool, nullptr);
        box->SetHalfExtents(halfExtents);
        box->SetLocalFrame(place);
        return box;
    }
    eSphereShape* NewSphere(float radius, const mOCS& place)
    {
        eSphereShape* const sphere = eSphereShape::New(&m_pool, nullptr);
        sphere->SetRadius(radius);
        sphere->SetLocalFrame(place);
        return sphere;
    }
    // Two unit boxes at x = ±2.
    void MakeTwoBoxes(eCompoundShape* compound)
    {
        compound->AddChild(NewBox(mVec3(1, 1, 1), Frame(mVec3(-2, 0, 0))));
        compound->AddChild(NewBox(mVec3(1, 1, 1), Frame(mVec3(2, 0, 0))));
        // Called once, after both children are in place, so that the box and radius cover the
        // pair.
        compound->Update();
    }
    // A compound in the pool, so that what it reads has a pool to live in; kept by m_nested.
    eCompoundShape* NewCompound()
    {
        eCompoundShape* const compound = eCompoundShape::New(&m_pool, nullptr);
        // m_nested serves purely as an owner here. It is never updated or queried, so what it
        // holds does not affect a result.
        m_nested.AddChild(compound);
        return compound;
    }
    // levels compounds, each the only child of the next, around a unit sphere at z = 1;
    // kept by m_nested.
    const eCompoundShape* NestedCompound(int levels)
    {
        eShape* inner = NewSphere(1.0f, Frame(mVec3(0, 0, 1)));
        // Each round wraps the previous result, so the sphere ends up innermost. Two levels give a
        // compound holding a compound holding the sphere.
        for (int level = 0; level < levels; ++level) {
            eCompoundShape* const outer = eCompoundShape::New(&m_pool, nullptr);
            outer->AddChild(inner);
            outer->Update();
            inner = outer;
        }
        m_nested.AddChild(inner);
        // Valid for levels of at least 1. With 0 the loop does not run and inner is still the
        // sphere.
        return static_cast<const eCompoundShape*>(inner);
    }
    bool WriteThenReadCompound(const eShape& written, eCompoundShape* read)
    {
        return WriteThenRead([&](cFile& file) { written.Write(file); },
            [&](cFile& file) { return read->Read(file, &m_pool); });
    }

    // Both compounds are destroyed before the base fixture that holds m_pool, so the pool outlives
    // the children made in it.
    eCompoundShape m_compound {nullptr};
    eCompoundShape m_nested {nullptr}; // owns what NestedCompound builds
};

TEST_F(eCompoundShapeTest, TwoBoxesGiveTheirBoxAndBoundingRadius)
{
    MakeTwoBoxes(&m_compound);
    EXPECT_TRUE(VecNear(m_compound.GetBoxCentre(), mVec3(0, 0, 0)));
    EXPECT_TRUE(VecNear(m_compound.GetBoxHalfExtents(), mVec3(3, 1, 1)));
    // The radius is the distance to a child's centre plus that child's own radius, 2 + √3 = 3.73.
    // This is more than the √11 = 3.32 to the corner of the joint box.
    EXPECT_NEAR(m_compound.GetBoundingRadius(), 2.0f + std::sqrt(3.0f), kShapeTolerance);
    EXPECT_NEAR(m_compound.GetThickness(), 0.49f * 2.0f, kShapeTolerance);
    // Two boxes of 2 by 2 by 2, so 8 each. The gap between them is not counted, although the joint
    // box covers it.
    EXPECT_NEAR(m_compound.GetVolume(), 16.0f, kShapeTolerance);

    // The projection is the stored box's, placed and turned by the frame.
    float low = 0.0f;
    float high = 0.0f;
    // The quarter turn lays the long side, half extent 3, along y, giving 10 ± 3.
    m_compound.GetProjectedMinMax(mVec3(0, 1, 0), QuarterAboutZ(mVec3(0, 10, 0)), &low, &high);
    EXPECT_NEAR(low, 7.0f, kShapeTolerance);
    EXPECT_NEAR(high, 13.0f, kShapeTolerance);
    mBox box;
    m_compound.GetAABB(&box, QuarterAboutZ(mVec3(0, 10, 0)));
    EXPECT_TRUE(VecNear(box.min, mVec3(-1, 7, -1)));
    EXPECT_TRUE(VecNear(box.max, mVec3(1, 13, 1)));

    eBoxShape boxShape(nullptr);
    mOCS boxFrame;
    // The stored box is centred on the compound's origin, so the frame returned has the same
    // origin as the one passed in.
    m_compound.GetBoxShape(Frame(mVec3(0, 0, 5)), &boxShape, &boxFrame);
    EXPECT_TRUE(VecNear(boxShape.GetHalfExtents(), mVec3(3, 1, 1)));
    EXPECT_TRUE(VecNear(boxFrame.origin, mVec3(0, 0, 5)));
}

// A dumbbell along x: the children's own tensors plus m·(y² + z², x² + z², x² + y²) for
// their offsets, so it turns easily about x and hard about y and z.
TEST_F(eCompoundShapeTest, InertiaMovesEachChildByTheParallelAxisTerm)
{
    m_compound.AddChild(NewSphere(0.5f, Frame(mVec3(-2, 0, 0))));
    m_compound.AddChild(NewSphere(0.5f, Frame(mVec3(2, 0, 0))));
    m_compound.Update();
    mVec3 inertia;
    // The spheres are equal, so each takes 1 of the mass of 2. About x that leaves 2 · 0.4 · 0.25
    // = 0.2; about y and z each sphere adds 1 · 2² = 4, for 8.2 in all.
    m_compound.GetInertialTensor(2.0f, &inertia);
    const float own = 2 * 0.4f * 1.0f * 0.25f; // two spheres of mass 1, radius 0.5
    EXPECT_NEAR(inertia.x, own, 1e-5f);
    EXPECT_NEAR(inertia.y, own + 2 * 1.0f * 4.0f, 1e-5f);
    EXPECT_NEAR(inertia.z, own + 2 * 1.0f * 4.0f, 1e-5f);
}

TEST_F(eCompoundShapeTest, ReadsItsChildrenBack)
{
    MakeTwoBoxes(&m_compound);
    eCompoundShape& read = *NewCompound();
    ASSERT_TRUE(WriteThenReadCompound(m_compound, &read));
    ASSERT_EQ(read.GetChildCount(), 2);
    EXPECT_EQ(read.GetChild(1)->GetType(), eBoxShape::Type());
    // Reading must set the owner as well as the shape, and keep the order: child 1 is still the
    // box at x = 2.
    EXPECT_EQ(read.GetChild(1)->GetOwner(), &read);
    EXPECT_TRUE(VecNear(read.GetChild(1)->GetLocalFrame().origin, mVec3(2, 0, 0)));
    // No Update is called here: the box and radius must be usable as soon as Read returns.
    EXPECT_TRUE(VecNear(read.GetBoxHalfExtents(), mVec3(3, 1, 1)));
    EXPECT_NEAR(read.GetBoundingRadius(), 2.0f + std::sqrt(3.0f), kShapeTolerance);

    eCompoundShape copy(nullptr);
    // Assignment gives the copy new child shapes whose owner is the copy, so neither compound
    // depends on the other's children.
    copy = read;
    ASSERT_EQ(copy.GetChildCount(), 2);
    EXPECT_NE(copy.GetChild(0), read.GetChild(0)) << "the copy owns children of its own";
    EXPECT_EQ(copy.GetChild(0)->GetOwner(), &copy);
    EXPECT_TRUE(VecNear(copy.GetBoxHalfExtents(), mVec3(3, 1, 1)));
}

// A compound block written by hand: the shape block, then writeChildren's bytes.
template <class WriteChildren>
void WriteCompoundBlock(cFile& file, WriteChildren&& writeChildren)
{
    cWriteBlock block(file, eShape::kVersion);
    // The qualified name bypasses the sphere's own Write, so only the part common to all shapes
    // goes into the block.
    eSphereShape(nullptr).eShape::Write(file);
    writeChildren(block);
}

// Every refused compound keeps no children and an empty box.
TEST_F(eCompoundShapeTest, RefusesTooManyChildrenTooDeepANullChildOrABadChild)
{
    eSphereShape sphere(nullptr);
    sphere.SetRadius(1.0f);
    struct Case {
        const char* name;
        std::function<void(cFile& file)> write;
    };
    const Case cases[] = {
        {"257 children",
            [&](cFile& file) {
                WriteCompoundBlock(file, [&](cWriteBlock& block) {
                    block.Write(uint32_t {eCompoundShape::kMaxChildren + 1});
                    // The loop runs to kMaxChildren inclusive, so the children really present
                    // match the count written. The number of them is the one thing wrong with the
                    // block.
                    for (int i = 0; i <= eCompoundShape::kMaxChildren; ++i) {
                        block.WriteBase(&sphere);
                    }
                });
            }},
        {"nine nested compounds", [&](cFile& file) { NestedCompound(eCompoundShape::kMaxNesting + 1)->Write(file); }},
        {"a null child",
            [&](cFile& file) {
                WriteCompoundBlock(file, [&](cWriteBlock& block) {
                    block.Write(uint32_t {1});
                    // The count promises one child, and the null written in its place must be
                    // refused, not skipped.
                    block.WriteBase(nullptr);
                });
            }},
        {"a child of a refused version",
            [&](cFile& file) {
                WriteCompoundBlock(file, [&](cWriteBlock& block) {
                    block.Write(uint32_t {1});
                    // The type id and the child's block are written separately, so that the block
                    // can carry a version of the test's choosing. Nothing follows in it: the
                    // version is what must be refused.
                    block.Write(uint32_t {eSphereShape::kTypeInfo.id});
                    const cWriteBlock child(file, 2);
                });
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eCompoundShape& read = *NewCompound();
        // The compound is filled first, so the zeros checked below show that a failed Read cleared
        // it. An eBspTree, by contrast, keeps what it held.
        MakeTwoBoxes(&read);
        EXPECT_FALSE(WriteThenRead(c.write, [&](cFile& file) { return read.Read(file, &m_pool); }));
        EXPECT_EQ(read.GetChildCount(), 0);
        EXPECT_EQ(read.GetBoundingRadius(), 0.0f);
        EXPECT_TRUE(VecNear(read.GetBoxHalfExtents(), mVec3(0.0f)));
    }
}

TEST_F(eCompoundShapeTest, CompoundsNestedToTheLimitAreRead)
{
    eCompoundShape& read = *NewCompound();
    EXPECT_TRUE(WriteThenReadCompound(*NestedCompound(eCompoundShape::kMaxNesting), &read));
    // The sphere's centre is 1 from the origin and its radius is 1, giving 2. The wrapping
    // compounds have no offset of their own, so the depth adds nothing.
    EXPECT_NEAR(read.GetBoundingRadius(), 2.0f, kShapeTolerance);
}

TEST_F(eCompoundShapeTest, AddingBeyondTheLimitIsRefused)
{
    for (int i = 0; i < eCompoundShape::kMaxChildren; ++i) {
        ASSERT_TRUE(m_compound.AddChild(NewSphere(1.0f, Frame(mVec3(0.0f)))));
    }
    // The refusal is reported by the return value and leaves the count at the limit, so callers
    // that may reach it have to check.
    EXPECT_FALSE(m_compound.AddChild(NewSphere(1.0f, Frame(mVec3(0.0f)))));
    EXPECT_EQ(m_compound.GetChildCount(), eCompoundShape::kMaxChildren);
}

TEST_F(eCompoundShapeTest, WithoutChildrenItAnswersNothing)
{
    // Update has to accept a compound without children too.
    m_compound.Update();
    const eCollisionInfo info;
    mVec3 point;
    mVec3 normal;
    float distance = 0.0f;
    EXPECT_FALSE(m_compound.CastRay(mRay(mVec3(-5, 0, 0), mVec3(1, 0, 0), 10.0f), info, &point, &normal, &distance));
    const mSphere sphere(mVec3(0.0f), 1.0f);
    const mCollideInfo sweep(mVec3(0.0f), mVec3(1, 0, 0));
    EXPECT_FALSE(m_compound.CastSphere(sphere, sweep, info, &point, &normal, &distance));
    eContactCollector collector;
    EXPECT_FALSE(m_compound.GetEmbedContacts(1, &sphere, info, &collector));
    mBox box;
    m_compound.GetAABB(&box, mOCS::Identity());
    // The box comes back inverted, its min above its max, so merging it into another box by min
    // and max changes nothing.
    EXPECT_EQ(box.min.x, FLT_MAX);
    EXPECT_EQ(box.max.x, -FLT_MAX);
    EXPECT_EQ(m_compound.GetVolume(), 0.0f);
    mVec3 inertia;
    m_compound.GetInertialTensor(1.0f, &inertia);
    EXPECT_TRUE(VecNear(inertia, mVec3(0.0f)));
}

// A child box turned a quarter about z, hit on its local +x face: the normal comes back
// in compound space. Nothing is allocated on the way.
TEST_F(eCompoundShapeTest, CastsAnswerInCompoundSpace)
{
    // Turned a quarter, the box reaches ±1 along y and ±2 along x; its local +x face looks up
    // along +y.
    m_compound.AddChild(NewBox(mVec3(1, 2, 3), QuarterAboutZ(mVec3(0, 0, 0))));
    m_compound.AddChild(NewSphere(0.5f, Frame(mVec3(0, 10, 0))));
    m_compound.Update();
    const eCollisionInfo info;
    mVec3 point;
    mVec3 normal;
    float distance = 0.0f;
    // Starts counting after the children are added and Update has run, so only the casts are
    // measured.
    const CountAllocations heap;
    ASSERT_TRUE(m_compound.CastRay(mRay(mVec3(0, 20, 0), mVec3(0, -1, 0), 30.0f), info, &point, &normal, &distance));
    // The sphere's top is at 10.5, 9.5 below the start. The box lies on the same line, 19 away,
    // and must lose although it was added first.
    EXPECT_NEAR(distance, 9.5f, kShapeTolerance) << "the nearer child wins";
    // From y = 5 the sphere is behind the ray, and the box's upper face at y = 1 is 4 away.
    ASSERT_TRUE(m_compound.CastRay(mRay(mVec3(0, 5, 0), mVec3(0, -1, 0), 30.0f), info, &point, &normal, &distance));
    EXPECT_TRUE(VecNear(point, mVec3(0, 1, 0)));
    EXPECT_TRUE(VecNear(normal, mVec3(0, 1, 0)));
    EXPECT_NEAR(distance, 4.0f, kShapeTolerance);

    const mSphere sphere(mVec3(5, 0, 0), 0.5f);
    const mCollideInfo sweep(mVec3(5, 0, 0), mVec3(-5, 0, 0));
    ASSERT_TRUE(m_compound.CastSphere(sphere, sweep, info, &point, &normal, &distance));
    // For a swept sphere the point is its centre at the moment of contact: the face at x = 2 plus
    // the radius 0.5.
    EXPECT_TRUE(VecNear(point, mVec3(2.5f, 0, 0)));
    EXPECT_TRUE(VecNear(normal, mVec3(1, 0, 0)));
    EXPECT_NEAR(distance, 2.5f, kShapeTolerance);
    EXPECT_EQ(heap.Count(), 0);
}

// The contacts of each child are placed by the collector's frame composed with the
// child's; the collector's frame is given back afterwards.
TEST_F(eCompoundShapeTest, ContactQueriesPlaceEachChildUnderTheCollectorFrame)
{
    MakeTwoBoxes(&m_compound);
    const eCollisionInfo info;
    eContactCollector collector;
    const mOCS world = Frame(mVec3(0, 0, 10));
    collector.SetFrame(world);
    // The first sphere dips 0.25 into the top of the right box, since 1.25 - 0.5 = 0.75 is below
    // 1. The second does the same to the left box from underneath.
    const mSphere spheres[] = {mSphere(mVec3(2, 0, 1.25f), 0.5f), mSphere(mVec3(-2, 0, -1.25f), 0.5f)};
    const CountAllocations heap;
    ASSERT_TRUE(m_compound.GetEmbedContacts(2, spheres, info, &collector));
    EXPECT_EQ(heap.Count(), 0);
    // Placing each child changes the collector's frame, so the caller's frame must be back in
    // place when the query returns.
    EXPECT_EQ(collector.GetFrame(), world);
    ASSERT_EQ(collector.GetCount(eContactCollector::eList_Normals), 2);
    const eContact* const contacts = collector.GetContacts(eContactCollector::eList_Normals);
    // Contacts follow the order of the children, not of the spheres: the left box was added first,
    // though its sphere comes second. Its lower face at z = -1 becomes 9 under the frame at z =
    // 10.
    EXPECT_TRUE(VecNear(contacts[0].point, mVec3(-2, 0, 9))) << "the first child first";
    EXPECT_TRUE(VecNear(contacts[0].normal, mVec3(0, 0, -1)));
    EXPECT_TRUE(VecNear(contacts[1].point, mVec3(2, 0, 11)));
    EXPECT_TRUE(VecNear(contacts[1].normal, mVec3(0, 0, 1)));

    const mSphere five[5] = {spheres[0], spheres[0], spheres[0], spheres[0], spheres[0]};
    EXPECT_FALSE(m_compound.GetEmbedContacts(5, five, info, &collector)) << "more than four query spheres";

    eContactCollector swept;
    swept.SetFrame(world);
    const mSphere moving(mVec3(2, 0, 5), 0.5f);
    const mCollideInfo sweep(mVec3(2, 0, 5), mVec3(2, 0, -5));
    // The collector is told the direction and length of the sweep before the query fills it.
    swept.SetSweep(sweep.direction, sweep.length);
    ASSERT_TRUE(m_compound.GetSweptContacts(1, &moving, &sweep, info, &swept));
    ASSERT_EQ(swept.GetCount(eContactCollector::eList_Swept), 1);
    // The contact lies on the box's top face, local z = 1, which the frame raises to 11.
    EXPECT_TRUE(VecNear(swept.GetContacts(eContactCollector::eList_Swept)[0].point, mVec3(2, 0, 11)));
}

TEST_F(eCompoundShapeTest, VolumeUnderPlaneSumsTheChildren)
{
    MakeTwoBoxes(&m_compound);
    const mPlane water(mVec3(0, 0, 1), 0.0f);
    eDragAreaUtil drag;
    float volume = -1.0f;
    mVec3 centre;
    // The frame lifts the boxes to z = 0 to 2, so they only touch the plane. The volume started at
    // -1, which shows that 0 is written and not just left there.
    m_compound.GetVolumeUnderPlane(&drag, water, Frame(mVec3(0, 0, 1)), &volume, &centre);
    EXPECT_EQ(volume, 0.0f) << "entirely above";
    EXPECT_EQ(drag.triangleCount, 0);

    // Turned a quarter about z and half under: the right box's half lies at (0, 2, −0.5).
    m_compound.GetVolumeUnderPlane(&drag, water, QuarterAboutZ(mVec3(0, 0, 0)), &volume, &centre);
    // Each box has 2 · 2 · 1 = 4 under the plane. The halves are centred at y = 2 and y = -2, so
    // the sideways parts cancel and the joint centre is at y = 0.
    EXPECT_NEAR(volume, 8.0f, 1e-4f);
    EXPECT_TRUE(VecNear(centre, mVec3(0, 0, -0.5f), 1e-4f));
    ASSERT_GT(drag.triangleCount, 0);
    // Three vertices are stored for each triangle, hence the factor.
    for (int i = 0; i < drag.triangleCount * 3; ++i) {
        EXPECT_LE(drag.triangles[i].z, 1e-5f) << "wetted faces lie in compound space, below the plane";
    }

    // Only the right box lies where x > 1 (−x < −1).
    m_compound.GetVolumeUnderPlane(nullptr, mPlane(mVec3(-1, 0, 0), -1.0f), Frame(mVec3(0.0f)), &volume, &centre);
    EXPECT_NEAR(volume, 8.0f, 1e-4f);
    EXPECT_TRUE(VecNear(centre, mVec3(2, 0, 0), 1e-4f));
}

} // namespace
