/*
 * Holds what the instances of a static model share: mesh, material set, surface set, near fade
 * distance and the distances that end each level of detail. The field table describes these
 * members for editing, while WriteTemplate and ReadTemplate alone handle their stored form,
 * including older versions of it. After a read, OnRead calls Reset, which fits the distance list
 * to the number of levels in the mesh. The cull of the instances then picks its level from that
 * list.
 */
#include "eRuntime/geom/eStaticModelTemplate.h"

#include "eRuntime/collision/eSurfaceSet.h"
#include "eRuntime/geom/eStaticMesh.h"
#include "eRuntime/geom/eStaticModel.h"
#include "eRuntime/render/material/eModelMtlSet.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"

template class cReflected<eStaticModelTemplate, eStaticGeomTemplate>;

namespace {

// The reference kinds of the records: meshes and material sets.
constexpr cPropertyKind kMeshKind = cPropertyKind(57);
constexpr cPropertyKind kMaterialSetKind = cPropertyKind(59);
constexpr uint32_t kMaxLODDistances = 32; // the most an editor offers
// The least a stored handle takes: the word of a handle that did not resolve.
constexpr unsigned int kMinReferenceSize = 4;

} // namespace

eStaticModelTemplate& eStaticModelTemplate::operator=(const eStaticModelTemplate& source)
{
    cObject::operator=(source);
    m_mesh = source.m_mesh;
    m_materialSet = source.m_materialSet;
    m_surfaceSet = source.m_surfaceSet;
    m_fNearFadeDistance = source.m_fNearFadeDistance;
    m_lodDistances = source.m_lodDistances;
    return *this;
}

// Every field is marked NotStored because the stored form at the end of the table writes them all.
// A new field has to be added there as well, or it will not be saved.
const cFields& eStaticModelTemplate::Fields()
{
    using T = eStaticModelTemplate;
    static const cFieldTable<6> s_fields("General", cNamed::Properties(), {
        cField<&T::m_mesh>(cPropertyDesc::Field<&T::m_mesh>(kMeshKind, "Mesh", "The mesh used for this template.")
                               .Accepts(eStaticMesh::Type())
                               .OnChanged<&T::OnMeshChanged>())
            .NotStored(),
        cField<&T::m_materialSet>(cPropertyDesc::Field<&T::m_materialSet>(kMaterialSetKind, "Material Set",
            "Material sets ( skin ) that model instances can use.")
                                      .Accepts(eModelMtlSet::Type()))
            .NotStored(),
        cField<&T::m_surfaceSet>(cPropertyDesc::Field<&T::m_surfaceSet>(ePropertyKind_SurfaceSet, "Surface Set",
            "Surfaces sets.")
                                     .Accepts(eSurfaceSet::Type()))
            .NotStored(),
        cField<&T::m_fNearFadeDistance>(cPropertyDesc::Field<&T::m_fNearFadeDistance>(cPropertyKind_Float,
            "Near Fade Distance",
            "The distance from the camera at which the hi-res model will fade out. ( 0.0 for no near fade ).")
                                            .Range(0.0, kMaxDistance))
            .NotStored(),
        cField<&T::m_lodDistances>(cPropertyDesc::List<&T::m_lodDistances>(cPropertyKind_Float, "LOD Distances",
            "The distance from the camera when the specified LOD will fade out.", kMaxLODDistances)
                                       .Range(0.0, kMaxDistance))
            .NotStored(),
        cStoredForm<&T::WriteTemplate, &T::ReadTemplate>(),
    });
    return s_fields;
}

const cType* eStaticModelTemplate::GetInstanceType() const
{
    return eStaticModel::Type();
}

void eStaticModelTemplate::OnMeshChanged()
{
    const eStaticMesh* const mesh = m_mesh.Get();
    // Only a template without a name takes the mesh's name, so one that was already named keeps it
    // when its mesh is swapped.
    if (GetName()[0] == '\0' && mesh != nullptr) {
        SetName(mesh->GetName());
    }
}

// The order must match the newest branch of ReadTemplate: mesh, one material set, one surface set,
// near fade, distances. The colour stream flag of older versions is no longer written.
void eStaticModelTemplate::WriteTemplate(cWriteBlock& block) const
{
    m_mesh.Write(block);
    m_materialSet.Write(block);
    m_surfaceSet.Write(block);
    block.Write(m_fNearFadeDistance);
    m_lodDistances.Write(block);
}

// Older blocks stored a list of sets where the template now keeps one. The first entry goes to
// outFirst, which stays untouched when the list is empty.
bool eStaticModelTemplate::ReadFirstOfList(cReadBlock& block, cHandle* outFirst) const
{
    int count = 0;
    block.Read(count);
    // Bounds the count before the loop trusts it: with 20 bytes left, at most 20 / 4 = 5 handles
    // can follow. Dividing the bytes, rather than multiplying the count, cannot overflow.
    if (count < 0 || static_cast<unsigned int>(count) > block.GetBytesLeft() / kMinReferenceSize) {
        cLogError_("eStaticModelTemplate: [%s] lists [%d] sets, more than its block holds.", GetName(), count);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (i == 0) {
            outFirst->ReadHeldBy(block, this);
        } else {
            // The other entries are still read past, because the next field starts right after the
            // list.
            cHandle::SkipRead(block, cMemPool::GetPoolFromPtr(this));
        }
    }
    return true;
}

bool eStaticModelTemplate::ReadTemplate(cReadBlock& block)
{
    // Read aside, so that a block that fails half way leaves the template as it was.
    cHandleT<eStaticMesh> mesh;
    cHandleT<eModelMtlSet> materialSet;
    cHandleT<eSurfaceSet> surfaceSet;
    float nearFade = 0.0f;
    cArray<float> distances;
    bool usesColorStream = false;
    bool storesColorStreamFlag = false;
    // The lambda lets each failing step return early to a single test, ahead of the first change
    // to a member.
    const bool read = [&] {
        mesh.ReadHeldBy(block, this);
        if (block.GetVersion() <= kLastSetListVersion) {
            if (!ReadFirstOfList(block, &materialSet) || !ReadFirstOfList(block, &surfaceSet)) {
                return false;
            }
        } else {
            materialSet.ReadHeldBy(block, this);
            surfaceSet.ReadHeldBy(block, this);
        }
        block.Read(nearFade);
        if (!distances.Read(block)) {
            return false;
        }
        // Set only for versions that hold the flag, so that a newer block does not touch the
        // mesh's setting.
        storesColorStreamFlag = block.GetVersion() <= kLastColorStreamVersion;
        if (storesColorStreamFlag) {
            block.Read(usesColorStream);
        }
        return true;
    }();
    if (!read) {
        return false;
    }
    m_mesh = mesh;
    m_materialSet = materialSet;
    m_surfaceSet = surfaceSet;
    m_fNearFadeDistance = nearFade;
    m_lodDistances = distances;
    // The flag moved to the mesh: an old template can only turn it on there.
    eStaticMesh* const loadedMesh = m_mesh.Get();
    if (storesColorStreamFlag && loadedMesh != nullptr && !loadedMesh->UsesColorStream()) {
        loadedMesh->SetUsesColorStream(usesColorStream);
    }
    return true;
}

bool eStaticModelTemplate::OnRead(unsigned int /*version*/)
{
    // A partial reset: the base class is left alone and just the distance list is fitted to the
    // mesh that was read.
    Reset(cMemPool::GetPoolFromPtr(this), false);
    return true;
}

void eStaticModelTemplate::Reset(cMemPool* pool, bool full)
{
    if (full) {
        eStaticGeomTemplate::Reset(pool, full);
    }
    const eStaticMesh* const mesh = m_mesh.Get();
    if (mesh == nullptr) {
        m_lodDistances.Clear();
        return;
    }
    // The level count of a mesh that failed to load says nothing about the real one, so the
    // distances are kept as they are.
    if (mesh->DidLoadFail()) {
        return;
    }
    // Has to be noted before SetSize, after which an untouched list could not be told from an
    // edited one.
    const bool wasEmpty = m_lodDistances.GetSize() == 0;
    m_lodDistances.SetSize(mesh->GetNumLODs(), 0.0f);
    if (wasEmpty) {
        for (int i = 0; i < m_lodDistances.GetSize(); ++i) {
            // Default distances are evenly spaced: three levels end at 1, 2 and 3 times
            // kDefaultLODSpacing. A list that already had entries keeps its values and is only cut
            // or extended to the level count.
            m_lodDistances[i] = static_cast<float>(i + 1) * kDefaultLODSpacing;
        }
    }
}
