/*
 * Joins child shapes, placed by their own local frames, into one shape. Queries mostly loop over
 * the children, bring the question into a child's space or compose its frame, and merge the
 * answers: the nearest hit for casts, contacts gathered in one collector, sums for volume and
 * inertia. Update derives the bounding radius, the stored box and the minimum axis from the
 * children. AddChild does not run it, so it has to follow the last child added, before projections
 * or GetBoxShape are used.
 */
#include "eRuntime/collision/shape/eCompoundShape.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"
#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eContactCollector.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eConvexHullShape.h"
#include "eRuntime/collision/shape/eCylinderShape.h"
#include "eRuntime/collision/shape/eDragAreaUtil.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mPlane.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mSphere.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

template class cReflected<eCompoundShape, eShape>;

namespace {

// Compound reads under way on this thread: a file cannot nest compounds without bound.
thread_local int t_readNesting = 0;

// Counts a read for as long as the object lives, so that the early returns of ReadChildren give
// the level back too. A copy would count down once more than was counted up, hence the deleted
// copy operations.
class cNestedRead {
public:
    cNestedRead() { ++t_readNesting; }
    ~cNestedRead() { --t_readNesting; }
    cNestedRead(const cNestedRead&) = delete;
    cNestedRead& operator=(const cNestedRead&) = delete;
};

// m·(y² + z², x² + z², x² + y²): the diagonal of a point mass at offset.
mVec3 ParallelAxisTerm(float mass, const mVec3& offset)
{
    // A mass of 2 at (1, 0, 0) gives (0, 2, 2): moving along X adds nothing to the turn about X.
    const float x2 = offset.x * offset.x;
    const float y2 = offset.y * offset.y;
    const float z2 = offset.z * offset.z;
    return mVec3(mass * (y2 + z2), mass * (x2 + z2), mass * (x2 + y2));
}

} // namespace

eCompoundShape::eCompoundShape(cBase* owner)
    : cReflected(owner)
    , m_children(this)
{
}

eCompoundShape& eCompoundShape::operator=(const eCompoundShape& source)
{
    // Without this check the child list would be assigned from the very list it is replacing.
    if (this == &source) {
        return *this;
    }
    eShape::operator=(source);
    m_children = source.m_children;
    // The box is copied along with the children it was derived from, so it is as current here as
    // it was in the source.
    m_boxCentre = source.m_boxCentre;
    m_boxHalfExtents = source.m_boxHalfExtents;
    return *this;
}

const cFields& eCompoundShape::Fields()
{
    static const cFieldTable<1> s_fields("General", eShape::Properties(), {
        cStoredForm<&eCompoundShape::WriteChildren, &eCompoundShape::ReadChildren>(),
    });
    return s_fields;
}

bool eCompoundShape::OnRead(unsigned int /*version*/)
{
    // The box is not among this class's stored fields, so it is worked out again from the children
    // just read.
    Update();
    KeepReadFields();
    return true;
}

void eCompoundShape::OnReadFailed()
{
    RestoreReadFields();
    // A failed read can leave a partial list behind, null entries included, and Update
    // dereferences each entry. Emptying the list first lets Update bring the compound down to a
    // point at the origin.
    m_children.RemoveAll();
    Update();
}

void eCompoundShape::WriteChildren(cWriteBlock& block) const
{
    m_children.Write(block);
}

bool eCompoundShape::ReadChildren(cReadBlock& block)
{
    // Counted before the list is read, because a child that is itself a compound comes back into
    // this method. The outermost read sees 1, so kMaxNesting levels pass and the next one is
    // refused.
    const cNestedRead nested;
    if (t_readNesting > kMaxNesting) {
        cLogError_("%s: compounds nest deeper than %d in [%s].", kTypeInfo.name, kMaxNesting,
            block.GetFile().GetFilename());
        return false;
    }
    if (!m_children.Read(block)) {
        return false;
    }
    // The size is known only once the list is read, so a refused list is still held at this point;
    // OnReadFailed is what empties it.
    if (m_children.GetSize() > kMaxChildren) {
        cLogError_("%s: %d children in [%s]; at most %d are taken.", kTypeInfo.name, m_children.GetSize(),
            block.GetFile().GetFilename(), kMaxChildren);
        return false;
    }
    // The loops over the children use the pointers unchecked, so no null entry may get past the
    // read.
    for (int i = 0; i < m_children.GetSize(); ++i) {
        if (m_children[i] == nullptr) {
            cLogError_("%s: child %d in [%s] is no shape.", kTypeInfo.name, i, block.GetFile().GetFilename());
            return false;
        }
    }
    return true;
}

// Takes over child in both outcomes: a full list deletes it, so the pointer must not be used after
// false. The child must not be null, and the derived radius and box stay as they were until Update
// runs.
bool eCompoundShape::AddChild(eShape* child)
{
    if (m_children.GetSize() >= kMaxChildren) {
        cLogError_("%s: already holds %d children; no more are taken.", kTypeInfo.name, kMaxChildren);
        delete child;
        return false;
    }
    m_children.Add(child);
    return true;
}

// Without children the stored box is a point at the origin, so that projections and the
// separation box stay finite.
void eCompoundShape::Update()
{
    float radius = 0.0f;
    for (int i = 0; i < m_children.GetSize(); ++i) {
        const eShape& child = *m_children[i];
        // The sphere is centred on the compound's origin and has to enclose each child's own
        // bounding sphere, whatever the child's rotation. A child at (3, 4, 0) with bounding
        // radius 1 asks for 5 + 1 = 6.
        radius = std::max(radius, child.GetLocalFrame().origin.Length() + child.GetBoundingRadius());
    }
    SetBoundingRadius(radius);
    m_boxCentre = mVec3(0.0f);
    m_boxHalfExtents = mVec3(0.0f);
    // For an empty list GetAABB leaves its inverted start values of ±FLT_MAX, from which no usable
    // centre or extent could be formed.
    if (m_children.GetSize() > 0) {
        mBox box;
        // The identity frame keeps the box in compound space. A box from (−1, 0, 0) to (3, 2, 2)
        // is stored as centre (1, 1, 1) and half extents (2, 1, 1).
        GetAABB(&box, mOCS::Identity());
        m_boxCentre.Add(box.min, box.max);
        m_boxCentre.Scale(0.5f);
        m_boxHalfExtents.Sub(box.max, box.min);
        m_boxHalfExtents.Scale(0.5f);
    }
    ComputeMinAxis();
}

mOCS eCompoundShape::GetChildFrame(int index, const mOCS& frame) const
{
    mOCS childFrame;
    // The child's local frame is placed by the compound's, so the result leads from child space
    // straight to the space frame is given in.
    childFrame.Xform(m_children[index]->GetLocalFrame(), frame);
    return childFrame;
}

void eCompoundShape::GetBoxShape(const mOCS& frame, eBoxShape* outBox, mOCS* outFrame) const
{
    // A box shape is centred on its frame, while the stored box can lie off the compound's origin.
    // The axes are therefore taken over unchanged and only the origin moves, to the box centre
    // placed by frame.
    outBox->SetHalfExtents(m_boxHalfExtents);
    *outFrame = frame;
    outFrame->origin.Xform(m_boxCentre, frame);
}

// The nearest of the children's hits, turned from the child's space into the compound's.
class eCompoundShape::cNearestHit {
public:
    cNearestHit(mVec3* outPoint, mVec3* outNormal, float* outDistance)
        : m_pPoint(outPoint)
        , m_pNormal(outNormal)
        , m_pDistance(outDistance)
    {
    }

    void Offer(const mVec3& point, const mVec3& normal, float distance, const mOCS& place)
    {
        // On equal distances the earlier child keeps the hit, and the caller's outputs stay
        // untouched until a first hit arrives. Distances are compared as the children report them,
        // which relies on local frames that do not scale.
        if (distance < m_best) {
            m_best = distance;
            m_pPoint->Xform(point, place);
            // A normal is only turned; moving it by the child's origin as well would spoil it.
            m_pNormal->XformVec(normal, place);
            *m_pDistance = distance;
        }
    }
    bool Found() const { return m_best < FLT_MAX; }

private:
    mVec3* m_pPoint;
    mVec3* m_pNormal;
    float* m_pDistance;
    float m_best = FLT_MAX;
};

bool eCompoundShape::CastRay(const mRay& ray, const eCollisionInfo& info, mVec3* outPoint, mVec3* outNormal,
                             float* outDistance) const
{
    cNearestHit nearest(outPoint, outNormal, outDistance);
    for (int i = 0; i < m_children.GetSize(); ++i) {
        const eShape& child = *m_children[i];
        mRay local;
        // The ray is brought into the child's space, since a child's cast knows nothing of its
        // local frame; Offer turns the hit back.
        local.XformInv(ray, child.GetLocalFrame());
        mVec3 point;
        mVec3 normal;
        float distance = 0.0f;
        if (child.CastRay(local, info, &point, &normal, &distance)) {
            nearest.Offer(point, normal, distance, child.GetLocalFrame());
        }
    }
    return nearest.Found();
}

bool eCompoundShape::CastSphere(const mSphere& sphere, const mCollideInfo& sweep, const eCollisionInfo& info,
                                mVec3* outCentre, mVec3* outNormal, float* outDistance) const
{
    cNearestHit nearest(outCentre, outNormal, outDistance);
    for (int i = 0; i < m_children.GetSize(); ++i) {
        const eShape& child = *m_children[i];
        mSphere localSphere;
        localSphere.XformInv(sphere, child.GetLocalFrame());
        mCollideInfo localSweep;
        // Sphere and sweep have to move together, or the child would test a path that does not
        // belong to the sphere.
        localSweep.XformInv(sweep, child.GetLocalFrame());
        mVec3 centre;
        mVec3 normal;
        float distance = 0.0f;
        if (child.CastSphere(localSphere, localSweep, info, &centre, &normal, &distance)) {
            nearest.Offer(centre, normal, distance, child.GetLocalFrame());
        }
    }
    return nearest.Found();
}

// Asks every child through query(child, its query spheres) with the query spheres brought
// into the child's space and the collector's frame composed with the child's, then gives
// the collector its frame back.
template <class ChildQuery>
bool eCompoundShape::QueryChildren(int count, const mSphere* spheres, eContactCollector* collector,
                                   ChildQuery&& query) const
{
    // The local copies live in an array of fixed size, so a larger count is refused before the
    // collector is touched.
    if (count > kMaxQuerySpheres) {
        return false;
    }
    // A copy, not a reference, so that it survives the SetFrame calls below and can be put back at
    // the end.
    const mOCS saved = collector->GetFrame();
    bool added = false;
    for (int i = 0; i < m_children.GetSize(); ++i) {
        const eShape& child = *m_children[i];
        mSphere localSpheres[kMaxQuerySpheres];
        for (int k = 0; k < count; ++k) {
            localSpheres[k].XformInv(spheres[k], child.GetLocalFrame());
        }
        // Composed from the saved frame and not from the collector's current one, or the
        // children's transforms would pile up from one child to the next.
        collector->SetFrame(GetChildFrame(i, saved));
        // The |= asks each child even after an earlier one has added contacts; a short-circuiting
        // || would stop at the first success.
        added |= query(child, localSpheres);
    }
    collector->SetFrame(saved);
    return added;
}

bool eCompoundShape::GetSweptContacts(int count, const mSphere* spheres, const mCollideInfo* sweeps,
                                      const eCollisionInfo& info, eContactCollector* collector) const
{
    return QueryChildren(count, spheres, collector, [&](const eShape& child, const mSphere* localSpheres) {
        // QueryChildren converts the spheres only, so the sweeps follow here. The count fits the
        // array because the query is called only after QueryChildren has checked it.
        mCollideInfo localSweeps[kMaxQuerySpheres];
        for (int k = 0; k < count; ++k) {
            localSweeps[k].XformInv(sweeps[k], child.GetLocalFrame());
        }
        return child.GetSweptContacts(count, localSpheres, localSweeps, info, collector);
    });
}

bool eCompoundShape::GetEmbedContacts(int count, const mSphere* spheres, const eCollisionInfo& info,
                                      eContactCollector* collector) const
{
    return QueryChildren(count, spheres, collector, [&](const eShape& child, const mSphere* localSpheres) {
        return child.GetEmbedContacts(count, localSpheres, info, collector);
    });
}

bool eCompoundShape::Collide(const eHeightmapShape* other, int /*thisPrimitive*/, int otherPrimitive, const mOCS& thisFrame,
                             const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    // The compound is the test's first shape here, so the normals are reversed; the tests below
    // that get the other shape first need no reversal.
    return ReverseNormals(
        eCollision::CompoundHeightmap(*this, *other, otherPrimitive, thisFrame, otherFrame, info), info);
}

bool eCompoundShape::Collide(const eMeshShape* other, int /*thisPrimitive*/, int otherPrimitive, const mOCS& thisFrame,
                             const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return ReverseNormals(
        eCollision::CompoundMesh(*this, *other, otherPrimitive, thisFrame, otherFrame, info), info);
}

bool eCompoundShape::Collide(const eCompoundShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/,
                             const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::CompoundCompound(*other, *this, otherFrame, thisFrame, info);
}

// A hull first: child by child through the hull's own tests (a compound has no support
// for the generic test).
bool eCompoundShape::Collide(const eConvexHullShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/,
                             const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::ShapeCompound(*other, *this, otherFrame, thisFrame, info);
}

bool eCompoundShape::Collide(const eCylinderShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/,
                             const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::ShapeCompound(*other, *this, otherFrame, thisFrame, info);
}

bool eCompoundShape::Collide(const eCapsuleShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/,
                             const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::CapsuleCompound(*other, *this, otherFrame, thisFrame, info);
}

bool eCompoundShape::Collide(const eMultiSphereShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/,
                             const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::MultiSphereCompound(*other, *this, otherFrame, thisFrame, info);
}

bool eCompoundShape::Collide(const eSphereShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/,
                             const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::SphereCompound(*other, *this, otherFrame, thisFrame, info);
}

bool eCompoundShape::Collide(const eBoxShape* other, int /*thisPrimitive*/, int /*otherPrimitive*/,
                             const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::BoxCompound(*other, *this, otherFrame, thisFrame, info);
}

bool eCompoundShape::Collide(const eShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                             const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    // Hands the pair to other's class with this typed as a compound, which selects the overload
    // for compounds there. Primitives and frames change places too.
    return other->Collide(this, otherPrimitive, thisPrimitive, otherFrame, thisFrame, info);
}

// Without volume there is no share to give: the tensor stays zero.
void eCompoundShape::GetInertialTensor(float mass, mVec3* outDiagonal) const
{
    *outDiagonal = mVec3(0.0f);
    const float volume = GetVolume();
    // Written as a negation so that a volume that is not a number is turned away as well as zero
    // and negative ones, before it is used as a divisor.
    if (!(volume > 0.0f)) {
        return;
    }
    for (int i = 0; i < m_children.GetSize(); ++i) {
        const eShape& child = *m_children[i];
        // Mass is shared by volume, as for one common density: children of volume 1 and 3 split a
        // mass of 8 into 2 and 6. Each share first gives the child's own tensor and then the term
        // for its distance from the compound's origin.
        const float share = mass * child.GetVolume() / volume;
        mVec3 own;
        child.GetInertialTensor(share, &own);
        outDiagonal->Add(own);
        outDiagonal->Add(ParallelAxisTerm(share, child.GetLocalFrame().origin));
    }
}

float eCompoundShape::GetVolume() const
{
    float volume = 0.0f;
    for (int i = 0; i < m_children.GetSize(); ++i) {
        // A plain sum: space covered by two overlapping children counts twice.
        volume += m_children[i]->GetVolume();
    }
    return volume;
}

// Each child answers with a drag record of its own, whose triangles are brought into
// compound space; a child's base area is not carried over.
void eCompoundShape::GetVolumeUnderPlane(eDragAreaUtil* drag, const mPlane& plane, const mOCS& frame,
                                         float* outVolume, mVec3* outCentre) const
{
    float volume = 0.0f;
    mVec3 weighted(0.0f);
    for (int i = 0; i < m_children.GetSize(); ++i) {
        const eShape& child = *m_children[i];
        // Declared inside the loop so that each child starts with an empty record and no triangle
        // is handed on twice.
        eDragAreaUtil childDrag;
        float childVolume = 0.0f;
        mVec3 childCentre(0.0f);
        child.GetVolumeUnderPlane(&childDrag, plane, GetChildFrame(i, frame), &childVolume, &childCentre);
        volume += childVolume;
        // The child was given the composed frame, so its centre needs no further transform before
        // averaging, unlike the drag triangles below. Volumes 1 at x = 0 and 3 at x = 4 add up to
        // 12, which divided by 4 gives x = 3.
        weighted.AddScaled(weighted, childCentre, childVolume);
        // A null drag is allowed and skips the copying. Corners are stored in threes, so triangle
        // t starts at t·3.
        for (int t = 0; drag != nullptr && t < childDrag.triangleCount; ++t) {
            mVec3 corners[3];
            for (int c = 0; c < 3; ++c) {
                corners[c].Xform(childDrag.triangles[t * 3 + c], child.GetLocalFrame());
            }
            drag->AddTriangle(corners[0], corners[1], corners[2]);
        }
    }
    *outVolume = volume;
    *outCentre = mVec3(0.0f);
    // With nothing under the plane the centre stays at zero and the division is avoided.
    if (volume > 0.0f) {
        outCentre->AddScaled(*outCentre, weighted, 1.0f / volume);
    }
}

void eCompoundShape::GetAABB(mBox* outBox, const mOCS& frame) const
{
    // The box starts inside out, so the first child sets both corners. Without children it stays
    // that way, which is why Update asks only when there is a child.
    outBox->min = mVec3(FLT_MAX);
    outBox->max = mVec3(-FLT_MAX);
    for (int i = 0; i < m_children.GetSize(); ++i) {
        mBox childBox;
        m_children[i]->GetAABB(&childBox, GetChildFrame(i, frame));
        outBox->Extend(childBox);
    }
}

// Projects the stored box instead of the children: the range can be wider than the children
// themselves, and it is only as current as the last Update.
void eCompoundShape::GetProjectedMinMax(const mVec3& axis, const mOCS& frame, float* outMin, float* outMax) const
{
    mVec3 centre;
    centre.Xform(m_boxCentre, frame);
    const float c = axis.Dot(centre);
    float e = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // The farthest corner takes each half extent with the sign that helps, hence the absolute
        // values. Half extents (2, 1, 1) and axis (0.6, 0.8, 0) in an identity frame reach 1.2 +
        // 0.8 = 2 to either side of the centre.
        e += std::fabs(axis.Dot(frame.basis[i])) * m_boxHalfExtents[i];
    }
    *outMin = c - e;
    *outMax = c + e;
}
