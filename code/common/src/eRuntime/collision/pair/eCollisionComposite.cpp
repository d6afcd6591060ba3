// The pair tests of shapes made of parts: a compound's children and a multi-sphere's
// spheres meet the other shape one part at a time through the existing tests, and each
// part's contacts are tagged with its index and merged into the caller's record.

#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eCollisionContactInfo.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/collision/shape/eCompoundShape.h"
#include "eRuntime/collision/shape/eMultiSphereShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"

namespace {

// Appends the part's contacts while the record has room; the rest are dropped.
void Merge(const eCollisionContactInfo& part, eCollisionContactInfo* info)
{
    for (int i = 0; i < part.GetNumContacts(); ++i) {
        info->AddContact(*part.GetContact(i));
    }
}

// For a test run with the pair's second shape first: when it touched, its normals are
// turned to run from the first shape. Its result.
bool Reversed(bool touched, eCollisionContactInfo* part)
{
    if (touched) {
        part->NegateNormals();
    }
    return touched;
}

// One sphere of a multi-sphere as a sphere shape of its own, placed by the multi-sphere's
// frame.
struct cPartSphere {
    eSphereShape shape {nullptr};
    mOCS frame;

    cPartSphere(const eMultiSphereShape& multiSphere, int index, const mOCS& multiSphereFrame)
        : frame(multiSphere.GetSphereFrame(index, multiSphereFrame))
    {
        shape.SetRadius(multiSphere.GetSphere(index).GetRadius());
    }
};

// Every part i of the first shape against every part j of the second through
// partTest(i, j, part), which writes normals from the first shape to the second into a
// cleared record; each touching pair's contacts are tagged (i, j) and merged. A shape of
// one part counts 1.
template <class PartTest>
bool CollideParts(const char* statistic, int firstParts, int secondParts, eCollisionContactInfo* info,
                  PartTest&& partTest)
{
    eCollision::IncrementStat(statistic);
    bool touched = false;
    for (int i = 0; i < firstParts; ++i) {
        for (int j = 0; j < secondParts; ++j) {
            eCollisionContactInfo part;
            if (partTest(i, j, &part)) {
                touched = true;
                part.SetSubObjectFeature(static_cast<unsigned>(i), static_cast<unsigned>(j));
                Merge(part, info);
            }
        }
    }
    return touched;
}

// For shapes that touched nowhere: the axis that separates first from the compound's
// box, when GJK finds one, goes into the record, so that the pair can skip later tests
// while they stay apart. Always false, the pair's answer.
bool StoreSeparation(const eShape& first, const mOCS& firstFrame, const eCompoundShape& compound,
                     const mOCS& compoundFrame, eCollisionContactInfo* info)
{
    eBoxShape box(nullptr);
    mOCS boxFrame;
    compound.GetBoxShape(compoundFrame, &box, &boxFrame);
    mVec3 axis;
    if (eCollision::GetSeperationAxis(&first, &box, firstFrame, boxFrame, &axis)) {
        info->SetSeperationAxis(axis);
    }
    return false;
}

// Shape first against every child of compound through the shape's untyped entry, so the
// full dispatch runs for each child.
bool ShapeAgainstCompound(const char* statistic, const eShape& shape, const eCompoundShape& compound,
                          const mOCS& shapeFrame, const mOCS& compoundFrame, eCollisionContactInfo* info)
{
    return CollideParts(statistic, 1, compound.GetChildCount(), info, [&](int, int j, eCollisionContactInfo* part) {
        const eShape* const child = compound.GetChild(j);
        return shape.Collide(child, 0, 0, shapeFrame, compound.GetChildFrame(j, compoundFrame), part);
    }) || StoreSeparation(shape, shapeFrame, compound, compoundFrame, info);
}

// Every child against a mesh or heightmap through the child's typed slot for it, which
// writes normals from the partner to the child: they are turned to run from the compound.
template <class Partner>
bool CompoundAgainstPrimitives(const char* statistic, const eCompoundShape& compound, const Partner& partner,
                               int primitive, const mOCS& compoundFrame, const mOCS& partnerFrame,
                               eCollisionContactInfo* info)
{
    eCollision::IncrementStat(statistic);
    bool touched = false;
    for (int j = 0; j < compound.GetChildCount(); ++j) {
        eCollisionContactInfo part;
        if (compound.GetChild(j)->Collide(&partner, 0, primitive, compound.GetChildFrame(j, compoundFrame),
                partnerFrame, &part)) {
            touched = true;
            part.NegateNormals();
            part.SetSubObjectFeatureA(static_cast<unsigned>(j));
            Merge(part, info);
        }
    }
    return touched;
}

// Every sphere against the partner through sphereTest(sphere, frame, part), which writes
// normals from the pair's first shape. Tagged (0, sphere) whichever shape is first.
template <class SphereTest>
bool SpheresAgainstShape(const char* statistic, const eMultiSphereShape& multiSphere,
                         const mOCS& multiSphereFrame, eCollisionContactInfo* info, SphereTest&& sphereTest)
{
    return CollideParts(statistic, 1, multiSphere.GetSphereCount(), info,
        [&](int, int k, eCollisionContactInfo* part) {
            const cPartSphere sphere(multiSphere, k, multiSphereFrame);
            return sphereTest(sphere.shape, sphere.frame, part);
        });
}

// Shape first against every sphere through the shape's typed sphere slot, which writes
// normals from the sphere: they are turned to run from the shape.
bool ShapeAgainstSpheres(const char* statistic, const eShape& shape, const eMultiSphereShape& multiSphere,
                         const mOCS& shapeFrame, const mOCS& multiSphereFrame, eCollisionContactInfo* info)
{
    return SpheresAgainstShape(statistic, multiSphere, multiSphereFrame, info,
        [&](const eSphereShape& sphere, const mOCS& sphereFrame, eCollisionContactInfo* part) {
            return Reversed(shape.Collide(&sphere, 0, 0, shapeFrame, sphereFrame, part), part);
        });
}

} // namespace

bool eCollision::BoxCompound(const eBoxShape& a, const eCompoundShape& b, const mOCS& frameA, const mOCS& frameB,
                             eCollisionContactInfo* info)
{
    return ShapeAgainstCompound("NP_BoxCompound", a, b, frameA, frameB, info);
}

bool eCollision::SphereCompound(const eSphereShape& a, const eCompoundShape& b, const mOCS& frameA,
                                const mOCS& frameB, eCollisionContactInfo* info)
{
    return ShapeAgainstCompound("NP_SphereCompound", a, b, frameA, frameB, info);
}

bool eCollision::CapsuleCompound(const eCapsuleShape& a, const eCompoundShape& b, const mOCS& frameA,
                                 const mOCS& frameB, eCollisionContactInfo* info)
{
    return ShapeAgainstCompound("NP_CapsuleCompound", a, b, frameA, frameB, info);
}

bool eCollision::ShapeCompound(const eShape& a, const eCompoundShape& b, const mOCS& frameA, const mOCS& frameB,
                               eCollisionContactInfo* info)
{
    return ShapeAgainstCompound("NP_ShapeCompound", a, b, frameA, frameB, info);
}

bool eCollision::CompoundCompound(const eCompoundShape& a, const eCompoundShape& b, const mOCS& frameA,
                                  const mOCS& frameB, eCollisionContactInfo* info)
{
    const bool touched = CollideParts("NP_CompoundCompound", a.GetChildCount(), b.GetChildCount(), info,
        [&](int i, int j, eCollisionContactInfo* part) {
            const eShape* const second = b.GetChild(j);
            return a.GetChild(i)->Collide(second, 0, 0, a.GetChildFrame(i, frameA), b.GetChildFrame(j, frameB), part);
        });
    if (touched) {
        return true;
    }
    eBoxShape firstBox(nullptr);
    mOCS firstBoxFrame;
    a.GetBoxShape(frameA, &firstBox, &firstBoxFrame);
    return StoreSeparation(firstBox, firstBoxFrame, b, frameB, info);
}

bool eCollision::CompoundHeightmap(const eCompoundShape& a, const eHeightmapShape& b, int primitive,
                                   const mOCS& frameA, const mOCS& frameB, eCollisionContactInfo* info)
{
    return CompoundAgainstPrimitives("NP_CompoundHeightmap", a, b, primitive, frameA, frameB, info);
}

bool eCollision::CompoundMesh(const eCompoundShape& a, const eMeshShape& b, int primitive, const mOCS& frameA,
                              const mOCS& frameB, eCollisionContactInfo* info)
{
    return CompoundAgainstPrimitives("NP_CompoundMesh", a, b, primitive, frameA, frameB, info);
}

bool eCollision::BoxMultiSphere(const eBoxShape& a, const eMultiSphereShape& b, const mOCS& frameA,
                                const mOCS& frameB, eCollisionContactInfo* info)
{
    return ShapeAgainstSpheres("NP_BoxMultiSphere", a, b, frameA, frameB, info);
}

bool eCollision::SphereMultiSphere(const eSphereShape& a, const eMultiSphereShape& b, const mOCS& frameA,
                                   const mOCS& frameB, eCollisionContactInfo* info)
{
    return ShapeAgainstSpheres("NP_SphereMultiSphere", a, b, frameA, frameB, info);
}

bool eCollision::ShapeMultiSphere(const eShape& a, const eMultiSphereShape& b, const mOCS& frameA,
                                  const mOCS& frameB, eCollisionContactInfo* info)
{
    return ShapeAgainstSpheres("NP_ShapeMultiSphere", a, b, frameA, frameB, info);
}

bool eCollision::MultiSphereCapsule(const eMultiSphereShape& a, const eCapsuleShape& b, const mOCS& frameA,
                                    const mOCS& frameB, eCollisionContactInfo* info)
{
    return SpheresAgainstShape("NP_MultiSphereCapsule", a, frameA, info,
        [&](const eSphereShape& sphere, const mOCS& sphereFrame, eCollisionContactInfo* part) {
            return SphereCapsule(sphere, b, sphereFrame, frameB, part);
        });
}

bool eCollision::MultiSphereHeightmap(const eMultiSphereShape& a, const eHeightmapShape& b, int primitive,
                                      const mOCS& frameA, const mOCS& frameB, eCollisionContactInfo* info)
{
    return SpheresAgainstShape("NP_MultiSphereHeightmap", a, frameA, info,
        [&](const eSphereShape& sphere, const mOCS& sphereFrame, eCollisionContactInfo* part) {
            return SphereHeightmap(sphere, b, primitive, sphereFrame, frameB, part);
        });
}

bool eCollision::MultiSphereMesh(const eMultiSphereShape& a, const eMeshShape& b, int primitive, const mOCS& frameA,
                                 const mOCS& frameB, eCollisionContactInfo* info)
{
    return SpheresAgainstShape("NP_MultiSphereMesh", a, frameA, info,
        [&](const eSphereShape& sphere, const mOCS& sphereFrame, eCollisionContactInfo* part) {
            return SphereMesh(sphere, b, primitive, sphereFrame, frameB, part);
        });
}

bool eCollision::MultiSphereMultiSphere(const eMultiSphereShape& a, const eMultiSphereShape& b, const mOCS& frameA,
                                        const mOCS& frameB, eCollisionContactInfo* info)
{
    return CollideParts("NP_MultiSphereMultiSphere", a.GetSphereCount(), b.GetSphereCount(), info,
        [&](int i, int j, eCollisionContactInfo* part) {
            const cPartSphere first(a, i, frameA);
            const cPartSphere second(b, j, frameB);
            // The test runs with the second sphere first: its points stay in that order.
            return Reversed(SphereSphere(second.shape, first.shape, second.frame, first.frame, part), part);
        });
}

// The child's typed sphere slot takes the sphere as the first shape: its normals already
// run from the multi-sphere.
bool eCollision::MultiSphereCompound(const eMultiSphereShape& a, const eCompoundShape& b, const mOCS& frameA,
                                     const mOCS& frameB, eCollisionContactInfo* info)
{
    const bool touched = CollideParts("NP_MultiSphereCompound", a.GetSphereCount(), b.GetChildCount(), info,
        [&](int i, int j, eCollisionContactInfo* part) {
            const cPartSphere sphere(a, i, frameA);
            return b.GetChild(j)->Collide(&sphere.shape, 0, 0, b.GetChildFrame(j, frameB), sphere.frame, part);
        });
    if (touched) {
        return true;
    }
    eCapsuleShape capsule(nullptr);
    capsule.SetSize(a.GetRadius(), a.GetHalfHeight());
    return StoreSeparation(capsule, frameA, b, frameB, info);
}
