/*
 * Keeps a geom's world frame, radius and scale, and puts off placing it in the world until the
 * result is needed. A changed frame or radius sets kGeomNeedsUpdate and, for a geom with a world,
 * joins it to one static ring. CleanNeedsUpdateList empties that ring, while GetLocalToWorld and
 * GetPrimaryRoom first bring their own geom up to date if it is marked. Collision queries are
 * handed to the candidate's shape.
 */
#include "eRuntime/geom/eGeom.h"

#include "cFoundation/memory/cMemPool.h"
#include "eRuntime/collision/eCollisionInfo.h"
#include "eRuntime/collision/shape/eShape.h"
#include "eRuntime/geom/eGeomTemplate.h"
#include "eRuntime/world/eRoom.h"
#include "eRuntime/world/eWorld.h"
#include "mAlgebra/mCollideHit.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mSphere.h"

template class cReflected<eGeom, cBase>;

// Head of the ring shared by the geoms that wait for placement; null when none waits.
eGeom* eGeom::s_pFirstUpdate = nullptr;

eGeom::eGeom(cBase* owner)
    : cReflected(owner)
    , m_localToWorld(mVec3(0.0f, 0.0f, 0.0f), mBasis::Identity())
    , m_worldSphere(mVec3(0.0f, 0.0f, 0.0f), -1.0f)
{
}

eGeom::~eGeom()
{
    // The ring and the room or world were given this pointer, so both must be left before the
    // memory goes.
    RemoveFromNeedsUpdateList();
    LeavePlacement();
}

// The world, the room, the world sphere and the ring link are not assigned here, so the target
// keeps its own placement.
eGeom& eGeom::operator=(const eGeom& source)
{
    cBase::operator=(source);
    m_localToWorld = source.m_localToWorld;
    m_pTemplate = source.m_pTemplate;
    m_fRadius = source.m_fRadius;
    m_fScale = source.m_fScale;
    m_nLastCullId = source.m_nLastCullId;
    m_geomFlags = source.m_geomFlags;
    m_geomCullFlags = source.m_geomCullFlags;
    return *this;
}

// A bit named in both masks ends up cleared. Only a change of kGeomPlaced goes on to the placement
// work below.
void eGeom::SetGeomFlagsOnOff(unsigned int on, unsigned int off)
{
    const uint8_t old = m_geomFlags;
    const auto flags = static_cast<uint8_t>((old | on) & ~off);
    if (flags == old) {
        return;
    }
    if ((flags & kGeomNeedsUpdate) != 0) {
        AddToNeedsUpdateList();
    }
    m_geomFlags = flags;
    if (((old ^ flags) & kGeomPlaced) == 0) {
        return;
    }
    // A geom flagged as placed but without a positive radius falls through: it keeps the flag, yet
    // leaves its room or world until it has a volume.
    if ((flags & kGeomPlaced) != 0 && GetRadius() > 0.0f) {
        m_geomFlags |= kGeomNeedsUpdate;
        AddToNeedsUpdateList();
        UpdateLocalToWorld();
        return;
    }
    LeavePlacement();
    // The mark stays, so that the next reader of the frame still brings it up to date.
    if ((m_geomFlags & kGeomNeedsUpdate) != 0) {
        RemoveFromNeedsUpdateList();
    }
    m_worldSphere.SetEmpty();
}

// The candidate's collider shape answers, in its own frame.
bool eGeom::CastRay(const eCollisionInfo& info, const mRay& ray, mCollideHit* outHit) const
{
    mVec3 point;
    mVec3 normal;
    float distance = 0.0f;
    // On a miss outHit is left untouched.
    if (info.shape == nullptr || !info.shape->CastRay(ray, info, &point, &normal, &distance)) {
        return false;
    }
    outHit->Set(point, point, normal, distance, false);
    return true;
}

bool eGeom::CastSphere(const eCollisionInfo& info, const mRay& ray, float sphereRadius, mCollideHit* outHit) const
{
    mVec3 end;
    // The shape takes the sweep as two end points, so the ray's length is turned into an end
    // position.
    end.AddScaled(ray.origin, ray.direction, ray.length);
    const mSphere sphere(ray.origin, sphereRadius);
    const mCollideInfo sweep(ray.origin, end);
    mVec3 centre;
    mVec3 normal;
    float distance = 0.0f;
    if (info.shape == nullptr || !info.shape->CastSphere(sphere, sweep, info, &centre, &normal, &distance)) {
        return false;
    }
    mVec3 contact;
    // The contact lies one radius from the centre against the normal: centre z 5, normal +z and
    // radius 2 give z 3.
    contact.AddScaled(centre, normal, -sphereRadius);
    outHit->Set(centre, contact, normal, distance, false);
    return true;
}

bool eGeom::GetSweptContacts(const eCollisionInfo& info, int sphereCount, const mSphere* spheres,
                             const mCollideInfo* sweeps, eContactCollector* collector) const
{
    return info.shape != nullptr && info.shape->GetSweptContacts(sphereCount, spheres, sweeps, info, collector);
}

bool eGeom::GetEmbedContacts(const eCollisionInfo& info, int sphereCount, const mSphere* spheres,
                             eContactCollector* collector) const
{
    return info.shape != nullptr && info.shape->GetEmbedContacts(sphereCount, spheres, info, collector);
}

cHandleT<eSurface> eGeom::GetSurface(int /*index*/)
{
    return {};
}

void eGeom::UpdateIfMarked() const
{
    if ((m_geomFlags & kGeomNeedsUpdate) != 0) {
        // The const getters place the geom on demand, which changes its placement but not the
        // frame the caller asked for.
        const_cast<eGeom*>(this)->UpdateLocalToWorld();
    }
}

bool eGeom::TakeCullId(unsigned int cullId) const
{
    // Just the last id is remembered, so a geom met twice in a row under one id is taken once.
    if (m_nLastCullId == cullId) {
        return false;
    }
    m_nLastCullId = cullId;
    return true;
}

const mOCS& eGeom::GetLocalToWorld() const
{
    UpdateIfMarked();
    return m_localToWorld;
}

void eGeom::SetLocalToWorld(const mOCS& frame)
{
    // == is false for a component that is not a number, so such a frame always applies.
    if ((m_geomFlags & kGeomNeedsUpdate) != 0 || !(frame == m_localToWorld)) {
        ApplyLocalToWorld(frame);
    }
}

void eGeom::SetTemplate(cHandleT<eGeomTemplate> handle, bool reset)
{
    m_pTemplate = handle.Get();
    if (reset) {
        Reset(cMemPool::GetPoolFromPtr(this), true);
    }
}

eRoom* eGeom::GetPrimaryRoom() const
{
    UpdateIfMarked();
    return m_pPrimaryRoom;
}

void eGeom::GetScale(mVec3* out) const
{
    const auto axis = [this](unsigned int flag) { return (m_geomFlags & flag) != 0 ? m_fScale : 1.0f; };
    // An axis without its flag reports 1: a scale of 2 with kGeomScaleX alone gives (2, 1, 1).
    out->Set(axis(kGeomScaleX), axis(kGeomScaleY), axis(kGeomScaleZ));
}

void eGeom::SetScale(float scale, unsigned int axisFlags)
{
    // Written so that a scale that is not a number becomes the smallest one too.
    m_fScale = scale > kMinScale ? scale : kMinScale;
    // All axis bits are replaced together, and other bits in axisFlags are dropped.
    m_geomFlags = static_cast<uint8_t>((m_geomFlags & ~kGeomScaleAxes) | (axisFlags & kGeomScaleAxes));
}

void eGeom::SetVolume(float radius)
{
    if (!(radius == m_fRadius)) {
        m_fRadius = radius;
        SetGeomFlagsOnOff(kGeomNeedsUpdate, 0);
    }
}

void eGeom::AddToWorld(eWorld* world)
{
    if (world == m_pWorld) {
        return;
    }
    m_pWorld = world;
    SetGeomFlagsOnOff(kGeomNeedsUpdate, 0);
    // A geom marked before it had a world makes the call above return early, so it has to join the
    // ring here.
    AddToNeedsUpdateList();
    OnAddedToWorld();
}

void eGeom::RemoveFromWorld()
{
    // The hook runs while m_pWorld is still set, so it can still reach the world being left.
    OnRemovedFromWorld();
    m_pWorld = nullptr;
}

void eGeom::ApplyLocalToWorld(const mOCS& frame)
{
    m_localToWorld = frame;
    SetGeomFlagsOnOff(kGeomNeedsUpdate, 0);
}

void eGeom::UpdateLocalToWorld()
{
    PlaceAgain();
}

void eGeom::PlaceAgain()
{
    // The mark goes before the world is called, so a GetLocalToWorld made during the placement
    // does not start it again.
    m_geomFlags &= static_cast<uint8_t>(~kGeomNeedsUpdate);
    RemoveFromNeedsUpdateList();
    if ((m_geomFlags & kGeomPlaced) != 0 && m_pWorld != nullptr) {
        m_pWorld->UpdateGeomLocation(this);
    }
}

void eGeom::JoinRoomlessList()
{
    if (m_pWorld != nullptr) {
        m_pWorld->AddRoomlessGeom(this);
    }
}

void eGeom::LeaveRoomlessList()
{
    if (m_pWorld != nullptr) {
        m_pWorld->RemoveGeom(this);
    }
}

// A geom with a primary room leaves through that room; one without is held by the world itself.
void eGeom::LeavePlacement()
{
    if (m_pPrimaryRoom != nullptr) {
        m_pPrimaryRoom->RemoveGeom(this);
    } else if (m_pWorld != nullptr) {
        m_pWorld->RemoveGeom(this);
    }
}

void eGeom::MarkForUpdate()
{
    m_geomFlags |= kGeomNeedsUpdate;
    AddToNeedsUpdateList();
}

void eGeom::AddToNeedsUpdateList()
{
    if (m_pWorld != nullptr) {
        UpdateRing::Append(s_pFirstUpdate, this);
    }
}

void eGeom::RemoveFromNeedsUpdateList()
{
    UpdateRing::Remove(s_pFirstUpdate, this);
}

// UpdateLocalToWorld must take its geom off the ring, as PlaceAgain does, or this loop would not
// end.
void eGeom::CleanNeedsUpdateList()
{
    while (s_pFirstUpdate != nullptr) {
        s_pFirstUpdate->UpdateLocalToWorld();
    }
}
