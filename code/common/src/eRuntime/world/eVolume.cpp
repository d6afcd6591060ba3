/*
 * Tests a moving query against a sphere, box or plane shape and reports whether the movement
 * entered, left or stayed inside it. QueryVolume does the cheap rejections, then QueryVolumeType
 * classifies the two end points and adds the volume to the query's lists. The rest keeps the
 * volume's placement current: while it has a world, moving or activating it asks that world to
 * place it again, and deactivating or destroying it takes it out. Rooms hold links back to the
 * volume, so it must leave them before it goes away.
 */
#include "eRuntime/world/eVolume.h"

#include "cFoundation/system/cLog.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/memory/cMemPool.h"
#include "eRuntime/world/eVolumeQuery.h"
#include "eRuntime/world/eRoom.h"
#include "eRuntime/world/eWorld.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mPlane.h"

#include <cmath>

template class cReflected<eVolume, cBase>;

const cEnum* cGetEnum(eVolume::eVolumeType)
{
    static const cEnumTable s_table("Volume Type", {
        {"Sphere", eVolume::kSphere},
        {"Box", eVolume::kBox},
        {"Plane", eVolume::kPlane},
    });
    return &s_table;
}

eVolume::eVolume(cBase* owner)
    : cReflected(owner)
    , m_localToWorld(mOCS::Identity())
{
}

// Copies shape, frame, filter and flags but not the world, the primary room or the room links.
// Those describe where the target itself is registered, and nothing is placed again here.
eVolume& eVolume::operator=(const eVolume& source)
{
    cBase::operator=(source);
    m_type = source.m_type;
    m_fRadius = source.m_fRadius;
    m_size = source.m_size;
    m_localToWorld = source.m_localToWorld;
    m_pFilterObject = source.m_pFilterObject;
    m_volumeFlags = source.m_volumeFlags;
    m_category = source.m_category;
    return *this;
}

eVolume::~eVolume()
{
    LeavePlacement();
}

namespace {

// The type word, the radius, the size's three floats and the frame's twelve.
constexpr unsigned int kVolumeFieldBytes = 4 + 4 + 3 * 4 + 12 * 4;

// The type, read only from a block that holds every field and only when it names a shape,
// so that a refused block leaves the volume as it was.
bool ReadVolumeType(eVolume::eVolumeType& type, cReadBlock& block)
{
    // The whole 68 bytes (4 + 4 + 12 + 48) are required before the first field is read, so a short
    // block is refused before the radius, size or frame can be changed.
    if (block.GetBytesLeft() < kVolumeFieldBytes) {
        cLogError_("eVolume: its block holds %u bytes of fields in [%s]; %u are needed.", block.GetBytesLeft(),
            block.GetFile().GetFilename(), kVolumeFieldBytes);
        return false;
    }
    int32_t stored = 0;
    block.Read(stored);
    // The range test relies on kSphere being the lowest and kPlane the highest enumerator. A new
    // shape outside that range would be refused until the test is widened.
    if (stored < eVolume::kSphere || stored > eVolume::kPlane) {
        cLogError_("eVolume: unknown volume type %d in [%s].", stored, block.GetFile().GetFilename());
        return false;
    }
    type = static_cast<eVolume::eVolumeType>(stored);
    return true;
}

} // namespace

const cFields& eVolume::Fields()
{
    static const cFieldTable<4> s_fields("General", cBase::Properties(), {
        cField<&eVolume::m_type>().ReadBy<&ReadVolumeType>(),
        cField<&eVolume::m_fRadius>(),
        cField<&eVolume::m_size>(),
        cField<&eVolume::m_localToWorld>(),
    });
    return s_fields;
}

void eVolume::Write(cWriteBlock& block) const
{
    Write(block.GetFile());
}

bool eVolume::Read(cReadBlock& block)
{
    return Read(block.GetFile(), cMemPool::GetPoolFromPtr(this));
}

// Only stores the values. The room links still reflect the earlier shape until the volume is
// placed again, for example by SetLocalToWorld.
void eVolume::SetShape(eVolumeType type, float radius, const mVec3& size)
{
    m_type = type;
    m_fRadius = radius;
    m_size = size;
}

// A volume with a primary room is linked into rooms, so the room has to undo those links;
// otherwise the world holds it directly. The room branch leaves m_pWorld set, which lets a later
// activation place the volume again.
void eVolume::LeavePlacement()
{
    if (m_pPrimaryRoom != nullptr) {
        m_pPrimaryRoom->RemoveVolume(this);
    } else if (m_pWorld != nullptr) {
        m_pWorld->RemoveVolume(this);
    }
}

// Adding to the world it is already in does nothing, so the placement is not repeated.
void eVolume::AddToWorld(eWorld* world)
{
    if (world == m_pWorld) {
        return;
    }
    m_pWorld = world;
    if (world != nullptr) {
        world->UpdateVolumeLocation(this);
    }
}

void eVolume::SetLocalToWorld(const mOCS& frame)
{
    m_localToWorld = frame;
    if (m_pWorld != nullptr) {
        m_pWorld->UpdateVolumeLocation(this);
    }
}

// Bits in off win over the same bits in on: from 0, on = 3 with off = 1 gives 2. Only a change of
// kVolumeActive affects placement; setting it again while set does nothing further.
void eVolume::SetVolumeFlagsOnOff(unsigned int on, unsigned int off)
{
    const uint8_t old = m_volumeFlags;
    // Stored before any placement call, because eRoom::AddVolume reads the flags and links nothing
    // while the volume is inactive.
    m_volumeFlags = static_cast<uint8_t>((old & ~off) | (on & ~off));
    const bool wasActive = (old & kVolumeActive) != 0;
    const bool isActive = (m_volumeFlags & kVolumeActive) != 0;
    if (!wasActive && isActive && m_pWorld != nullptr) {
        m_pWorld->UpdateVolumeLocation(this);
    } else if (wasActive && !isActive) {
        LeavePlacement();
    }
}

void eVolume::SetFilter(unsigned int category, const cBase* object)
{
    // Only the low eight bits survive, so a category of 0x101 is kept as 1 and a mask bit above
    // the eighth can never match.
    m_category = static_cast<uint8_t>(category);
    m_pFilterObject = object;
}

// The stamp is recorded before any other test, so a volume rejected in one room is not examined
// again in the next. Each query therefore needs a stamp different from the last one this volume
// saw.
void eVolume::QueryVolume(uint32_t stamp, eVolumeQuery* query, const cBase* owner) const
{
    if (m_nQueryStamp == stamp) {
        return;
    }
    m_nQueryStamp = stamp;
    if ((query->GetTypeMask() & m_category) == 0) {
        return;
    }
    if (m_pFilterObject != nullptr && m_pFilterObject != owner) {
        return;
    }
    // Written as a negation so that a NaN radius is turned away along with zero and negative ones.
    if (!(m_fRadius > 0.0f)) {
        return;
    }
    const mSphere& sphere = query->GetWorldVolume();
    mVec3 offset;
    offset.Sub(sphere.GetCenter(), m_localToWorld.origin);
    // The radius bounds every shape here, boxes and planes included, so it must enclose them or
    // real hits are lost. Radii 3 and 2 reach 5, and a squared distance of exactly 25 still
    // passes.
    const float reach = sphere.GetRadius() + m_fRadius;
    if (offset.Dot(offset) > reach * reach) {
        return;
    }
    QueryVolumeType(query);
}

void eVolume::QueryVolumeType(eVolumeQuery* query) const
{
    bool fromInside = false;
    bool toInside = false;
    // A plane has no interior for an end point to lie in, so it counts only when the ray crosses
    // its rectangle, and the sides of the two ends stand in for inside and outside.
    if (m_type == kPlane) {
        if (!CrossesRectangle(*query, &fromInside, &toInside)) {
            return;
        }
    } else {
        fromInside = Contains(query->GetFrom());
        toInside = Contains(query->GetTo());
    }

    const unsigned int flags = query->GetFlags();
    // With no flag, staying inside is reported in the inside list alone. kReportStayAsEntered adds
    // the entered list to that, while kReportStayAsExited replaces the inside list with the exited
    // one.
    if (fromInside && toInside) {
        if ((flags & eVolumeQuery::kReportStayAsExited) == 0) {
            query->m_inside.Add(this);
        }
        if ((flags & eVolumeQuery::kReportStayAsEntered) != 0) {
            query->m_entered.Add(this);
        }
        if ((flags & eVolumeQuery::kReportStayAsExited) != 0) {
            query->m_exited.Add(this);
        }
    } else if (toInside) {
        query->m_entered.Add(this);
    } else if (fromInside) {
        // Both ends are outside from here on, yet a fast movement can pass right through a sphere
        // or box. That counts as entering and leaving in the same query.
        query->m_exited.Add(this);
    } else if (m_type != kPlane && IsCrossedBy(*query)) {
        query->m_entered.Add(this);
        query->m_exited.Add(this);
    }
}

// The surface counts as inside. Every type but the sphere gets the box test, where the size is the
// full extent: a size of 4 on x accepts local x from -2 to 2.
bool eVolume::Contains(const mVec3& point) const
{
    if (m_type == kSphere) {
        mVec3 offset;
        offset.Sub(point, m_localToWorld.origin);
        return offset.Dot(offset) <= m_fRadius * m_fRadius;
    }
    mVec3 local;
    local.XformInv(point, m_localToWorld);
    return std::fabs(local.x) <= 0.5f * m_size.x && std::fabs(local.y) <= 0.5f * m_size.y &&
           std::fabs(local.z) <= 0.5f * m_size.z;
}

// Both ends lie outside, so a ray that enters the shape within its length leaves it again.
bool eVolume::IsCrossedBy(const eVolumeQuery& query) const
{
    mRay local;
    local.XformInv(query.GetRay(), m_localToWorld);
    mRayVolHit hit;
    bool originInside = false;
    if (m_type == kSphere) {
        return local.Intersect(mSphere(mVec3(0.0f), m_fRadius), &hit, &originInside);
    }
    mVec3 half;
    half.Scale(m_size, 0.5f);
    mVec3 low;
    low.Negate(half);
    return local.Intersect(mBox(low, half), &hit, &originInside);
}

// The rectangle lies in the local xz plane, with size.x across x and size.y across z, and the side
// where y is zero or less counts as inside. With a size of 4 by 6, a ray from (0, 1, 0) to (0, -1,
// 0) hits at the origin, within 2 and 3, and gives outside then inside, which is reported as
// entered. The outputs are written only when it returns true.
bool eVolume::CrossesRectangle(const eVolumeQuery& query, bool* fromInside, bool* toInside) const
{
    mRay local;
    local.XformInv(query.GetRay(), m_localToWorld);
    mRayVolHit hit;
    const mPlane plane(mVec3(0.0f, -1.0f, 0.0f), 0.0f);
    if (!local.Intersect(plane, &hit, false, false) || std::fabs(hit.point.x) > 0.5f * m_size.x ||
        std::fabs(hit.point.z) > 0.5f * m_size.y) {
        return false;
    }
    mVec3 end;
    local.GetEndPoint(&end);
    *fromInside = local.origin.y <= 0.0f;
    *toInside = end.y <= 0.0f;
    return true;
}
