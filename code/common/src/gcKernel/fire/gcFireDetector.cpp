/*
 * Watches a volume and tells how many flames burn in it and how much heat they give, running one
 * event when the first flame appears and another when the last one goes. Activate registers the
 * detector with the managers of the selected kinds of fire through g_FireMgr. UpdateObjStatus and
 * RemoveObj keep the list of containers inside the volume, while AddNode and RemoveNode keep
 * running totals for single nodes. Update adds both sources together and compares the flame count
 * with the previous one.
 */
#include "gcKernel/fire/gcFireDetector.h"

#include "gcKernel/fire/gcFireCont.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/fire/gcFireNode.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"

template class cReflected<gcFireDetector, cObject>;

namespace {

// Handed to Since for the fire path flag alone; the other fields of the table carry no such mark.
constexpr unsigned int kFirePathSince = 2;

} // namespace

gcFireDetector::gcFireDetector(cBase* owner) : cReflected(owner) {}

gcFireDetector& gcFireDetector::operator=(const gcFireDetector& source)
{
    cObject::operator=(source);
    m_onExtinguish = source.m_onExtinguish;
    m_onIgnite = source.m_onIgnite;
    m_color = source.m_color;
    m_shape = source.m_shape;
    m_bActive = source.m_bActive;
    m_bDetectDynamicObj = source.m_bDetectDynamicObj;
    m_bDetectExplodeable = source.m_bDetectExplodeable;
    m_bDetectFirePath = source.m_bDetectFirePath;
    m_bDetectGasJet = source.m_bDetectGasJet;
    m_bDetectHuman = source.m_bDetectHuman;
    m_bDetectSurface = source.m_bDetectSurface;
    m_nFlameCount = source.m_nFlameCount;
    m_nNodeFlameCount = source.m_nNodeFlameCount;
    m_fHeatTotal = source.m_fHeatTotal;
    m_fNodeHeatTotal = source.m_fNodeHeatTotal;
    // Only the used part of the array is copied. The entries are pointers, so both detectors then
    // refer to the same containers.
    std::copy(source.m_pContainers, source.m_pContainers + source.m_nContainerCount, m_pContainers);
    m_nContainerCount = source.m_nContainerCount;
    return *this;
}

// ---- Registration ----

void gcFireDetector::Activate(bool active)
{
    // A repeated call with the same state must not reach the managers, or the detector would be
    // added or removed twice.
    if (active == m_bActive) {
        return;
    }
    m_bActive = active;
    Register(active);
}

void gcFireDetector::Register(bool add)
{
    // Adding and removing take the same arguments, so one call serves both. The flags are read at
    // the moment of the call and decide which managers hear of it.
    const auto change = add ? &gcFireMgr::AddFireDetector : &gcFireMgr::RemoveFireDetector;
    (g_FireMgr.*change)(this, m_bDetectDynamicObj, m_bDetectExplodeable, m_bDetectFirePath, m_bDetectGasJet,
                        m_bDetectHuman, m_bDetectSurface);
}

bool gcFireDetector::IsDetecting(int kind) const
{
    switch (kind) {
    case gcFireCont::kDynamicObject:
        return m_bDetectDynamicObj;
    case gcFireCont::kExplodeable:
        return m_bDetectExplodeable;
    case gcFireCont::kFirePath:
        return m_bDetectFirePath;
    case gcFireCont::kGasJet:
        return m_bDetectGasJet;
    case gcFireCont::kHuman:
        return m_bDetectHuman;
    case gcFireCont::kSurface:
        return m_bDetectSurface;
    default:
        return false; // no detector watches the fire spreaders
    }
}

void gcFireDetector::SetDetecting(int kind, bool on)
{
    // Indexed by the kind numbers of gcFireCont. The null entry stands at the place of the fire
    // spreaders, which have no flag.
    bool* const flags[gcFireCont::kNumTypes] = {&m_bDetectDynamicObj, &m_bDetectExplodeable, &m_bDetectFirePath,
                                                nullptr, &m_bDetectGasJet, &m_bDetectHuman, &m_bDetectSurface};
    // A kind out of range, or one without a flag, is ignored. Only the flag changes here; the
    // managers learn of it through Register.
    if (kind >= 0 && kind < gcFireCont::kNumTypes && flags[kind] != nullptr) {
        *flags[kind] = on;
    }
}

// ---- Counting ----

// The totals are recounted, not accumulated, so that every manager's call in a frame gives
// the same ones; the first call that sees a change runs its event.
void gcFireDetector::Update()
{
    // The node totals are the starting values, since AddNode and RemoveNode already keep them up
    // to date; the containers are asked anew.
    float heat = m_fNodeHeatTotal;
    int flames = m_nNodeFlameCount;
    for (int i = 0; i < m_nContainerCount; ++i) {
        heat += m_pContainers[i]->GetHeatTotal();
        flames += m_pContainers[i]->GetFlameCount();
    }
    m_fHeatTotal = heat;
    // Only a change from or to zero counts. With 1 node flame and containers of 2 and 0 flames the
    // sum is 3: after a count of 0 OnIgnite runs, and a second call, which finds 3 stored, runs
    // nothing. Going from 3 to 1 is silent as well.
    if (flames >= 1 && m_nFlameCount == 0) {
        m_onIgnite.Apply();
    } else if (flames == 0 && m_nFlameCount >= 1) {
        m_onExtinguish.Apply();
    }
    // Stored after the comparison, which needs the previous count. While an event is applied the
    // heat total is already new but the flame count is still the old one.
    m_nFlameCount = flames;
}

int gcFireDetector::FindContainer(const gcFireCont* container) const
{
    for (int i = 0; i < m_nContainerCount; ++i) {
        if (m_pContainers[i] == container) {
            return i;
        }
    }
    return -1;
}

// Brings the list in line with the container's present position, so it may be called repeatedly:
// an entry is added once, kept while inside and dropped when outside.
void gcFireDetector::UpdateObjStatus(const gcFireCont* container)
{
    const int found = FindContainer(container);
    if (!IsPosInside(container->GetPos())) {
        if (found >= 0) {
            // The last entry fills the gap, so the order is not kept. With 3 entries and found at
            // 0, entry 2 moves to 0 and the count becomes 2; if found is the last, it is copied
            // onto itself.
            m_pContainers[found] = m_pContainers[--m_nContainerCount];
        }
        return;
    }
    if (found >= 0) {
        return;
    }
    // The array has a fixed size. A container turned away here is tried again at its next status
    // update, and gets in if a place has become free.
    if (m_nContainerCount >= kMaxContainers) {
        cLogWarn_("gcFireDetector: [%s] holds [%i] containers, its most; another one inside is not counted.",
                  GetName(), kMaxContainers);
        return;
    }
    m_pContainers[m_nContainerCount++] = container;
}

// Drops the container without looking at its position; one that is not listed changes nothing.
void gcFireDetector::RemoveObj(const gcFireCont* container)
{
    const int found = FindContainer(container);
    if (found >= 0) {
        m_pContainers[found] = m_pContainers[--m_nContainerCount];
    }
}

// Flame and heat are counted separately, as a node may have either one without the other.
void gcFireDetector::AddNode(const gcFireNode& node)
{
    if (node.m_bHasFlame) {
        ++m_nNodeFlameCount;
    }
    if (node.m_bEmitsHeat) {
        m_fNodeHeatTotal += node.m_fHeatRate;
    }
}

// Mirrors AddNode. The node's flags and heat rate must be the same as when it was added, otherwise
// the totals keep a remainder.
void gcFireDetector::RemoveNode(const gcFireNode& node)
{
    if (node.m_bHasFlame) {
        --m_nNodeFlameCount;
    }
    if (node.m_bEmitsHeat) {
        m_fNodeHeatTotal -= node.m_fHeatRate;
    }
}

// ---- Stored form ----

// The counts are the run's, not the file's: they start at 0. A detector stored as active
// registers as it reads.

const cFields& gcFireDetector::Fields()
{
    using T = gcFireDetector;
    // The three volume properties are views of the single m_shape and have no stored place of
    // their own; the shape is stored whole at 3. Box and radius apply only to their own type of
    // volume. The last three entries have a stored place but no name or description.
    static const cFieldTable<17, 3> s_fields("Fire Types", cObject::Properties(), {
        cField<&T::m_bDetectDynamicObj>(cPropertyKind_Bool, "Dynamic Object", "Detect dynamic object fires.")
            .StoredAt(5),
        cField<&T::m_bDetectExplodeable>(cPropertyKind_Bool, "Explodeable", "Detect explosion fires.").StoredAt(6),
        cField<&T::m_bDetectFirePath>(cPropertyKind_Bool, "Fire Path", "Detect fire path fires.")
            .Since(kFirePathSince)
            .StoredAt(7),
        cField<&T::m_bDetectGasJet>(cPropertyKind_Bool, "Gas Jet", "Detect gas jet fires.").StoredAt(8),
        cField<&T::m_bDetectHuman>(cPropertyKind_Bool, "Human", "Detect human fires.").StoredAt(9),
        cField<&T::m_bDetectSurface>(cPropertyKind_Bool, "Surface", "Detect surface fires.").StoredAt(10),
        cGroupStart("Volume"),
        cProperty(cPropertyDesc::Accessors<&T::SetVolumeType, &T::GetVolumeType>(cPropertyKind_Enum, "Type",
            "Type of volume")
                      .Enum(cGetEnum(gcFireVolumeShape::kSphere))),
        cProperty(cPropertyDesc::Accessors<&T::SetVolumeBox, &T::GetVolumeBox>(cPropertyKind_Vec3, "Box",
            "Size of box")
                      .Range(0.0, 1000.0)
                      .ApplicableIf<&T::IsBox>()),
        cProperty(cPropertyDesc::Accessors<&T::SetVolumeRadius, &T::GetVolumeRadius>(cPropertyKind_Float, "Radius",
            "Size of sphere")
                      .Range(0.0, 1000.0)
                      .ApplicableIf<&T::IsSphere>()),
        cField<&T::m_color>(cPropertyKind_Color, "Color", "Color of the fire detector").StoredAt(2),
        cGroupStart("Events"),
        cField<&T::m_onIgnite>(gcPropertyKind_Event, "OnIgnite", "Applied when the first fire in the volume ignites")
            .StoredAt(1),
        cField<&T::m_onExtinguish>(gcPropertyKind_Event, "OnExtinguish", "Applied all fires are extinguished")
            .StoredAt(0),
        cField<&T::m_shape>().StoredAt(3),
        cField<&T::m_bActive>().StoredAt(4),
        cField<&T::m_nNodeFlameCount>().StoredAt(11),
    });
    return s_fields;
}
