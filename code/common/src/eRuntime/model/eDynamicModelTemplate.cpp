/*
 * Holds what the instances of a dynamic model share: a mesh, skins, draw settings, owned look-at,
 * physics and keyframed templates, and names of nodes to control. The field table serves the
 * editor, while WriteTemplate and ReadTemplate lay out the stored block by hand and must agree on
 * its order. ReadTemplate accepts older versions and gathers most values aside before taking them.
 * Reset then derives what hangs on the mesh: it passes the mesh to the physics templates, makes a
 * missing keyframed template, sizes and names the look-at list and turns node names into indices.
 * OnRead runs that step, so indices and look-at names are not stored as facts of their own.
 */
#include "eRuntime/model/eDynamicModelTemplate.h"

#include "eRuntime/anim/eDynamicModelLookAtTemplate.h"
#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/model/eDynamicMeshVisData.h"
#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/model/eSkin.h"
#include "eRuntime/physics/controller/eKeyframedControllerTemplate.h"
#include "eRuntime/physics/controller/ePhysicsControllerTemplate.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"

#include <cstring>

template class cReflected<eDynamicModelTemplate, eDynamicGeomTemplate>;

namespace {

// The reference kinds of the records: meshes and skins.
constexpr cPropertyKind kMeshKind = cPropertyKind(57);
constexpr cPropertyKind kSkinKind = cPropertyKind(163);
// Option words of the owned-object lists: the look-at templates follow the mesh's records.
constexpr uint32_t kListFollowsMesh = 1;
constexpr uint8_t kAcceptsOwned = 1;
// The least a stored handle or embedded object takes: one 32-bit word.
constexpr unsigned int kMinStoredSize = 4;

// Versions that changed the block.
constexpr unsigned int kLastSkippedListVersion = 9; // a list of objects nothing reads any more
constexpr unsigned int kPhysicsTemplatesVersion = 11;
constexpr unsigned int kLastExtraHandleVersion = 11; // a handle nothing reads any more
constexpr unsigned int kLastColorStreamVersion = 12; // the colour-stream bool, now the mesh's
constexpr unsigned int kShadowExtrudeVersion = 14;
constexpr unsigned int kLastOwnSecondPassVersion = 14; // up to here the fade distance stands in
// Blocks below this version hold no keyframed template; Reset makes one when the member is null.
constexpr unsigned int kKeyframedTemplateVersion = 16;
constexpr unsigned int kZSortVersion = 17;
constexpr unsigned int kScorchVersion = 18;

} // namespace

// The owned lists and the keyframed holder are given this template as their owner at construction.
eDynamicModelTemplate::eDynamicModelTemplate(cBase* owner)
    : cReflected(owner), m_lookAtTemplates(this), m_physicsControllerTemplates(this),
      m_keyframedControllerTemplate(this)
{
}

eDynamicModelTemplate::~eDynamicModelTemplate() = default;

eDynamicModelTemplate& eDynamicModelTemplate::operator=(const eDynamicModelTemplate& source)
{
    // Without this test the owned lists would be assigned from themselves.
    if (this == &source) {
        return *this;
    }
    eDynamicGeomTemplate::operator=(source);
    m_mesh = source.m_mesh;
    m_skins = source.m_skins;
    m_settings = source.m_settings;
    m_lookAtTemplates = source.m_lookAtTemplates;
    m_physicsControllerTemplates = source.m_physicsControllerTemplates;
    m_keyframedControllerTemplate = source.m_keyframedControllerTemplate;
    m_nodeControllerNames = source.m_nodeControllerNames;
    // The indices are copied with the names and the mesh they were looked up in, so they match in
    // the copy without a Reset.
    m_nodeControllerIndices = source.m_nodeControllerIndices;
    return *this;
}

// The rows stand in the editor's order; one form stores the block. The visit reaches the
// mesh, the skins and the two owned lists, in that order.
const cFields& eDynamicModelTemplate::Fields()
{
    using T = eDynamicModelTemplate;
    // Built once, on the first call. The 20 equals the entries listed: seventeen properties, two
    // group headings and the stored form. Moving a row changes what the editor shows but not the
    // block, whose layout is WriteTemplate's.
    static const cFieldTable<20, 3> s_fields("General", eDynamicGeomTemplate::Properties(), {
        cField<&T::m_mesh>(cPropertyDesc::Field<&T::m_mesh>(kMeshKind, "Mesh", "The mesh used for this template.")
                               .Accepts(eDynamicMesh::Type())
                               .OnChanged<&T::OnMeshChanged>())
            .NotStored(),
        cProperty(cPropertyDesc::Accessors<&T::SetNeverDrawShadow, &T::IsNeverDrawShadow>(cPropertyKind_Bool,
            "Never Draw Shadow", "If Selected, object will not draw shadows, even if attached to something that does")),
        cProperty(cPropertyDesc::Accessors<&T::SetCastShadows, &T::IsCastShadows>(cPropertyKind_Bool, "Cast Shadows",
            "If selected, all instances will cast shadows during lighting")),
        cProperty(cPropertyDesc::Accessors<&T::SetZSort, &T::IsZSort>(cPropertyKind_Bool, "Z Sort",
            "Sort by Z distance at the object level.")),
        cProperty(cPropertyDesc::Accessors<&T::SetPartialAnimationControllerCount,
            &T::GetPartialAnimationControllerCount>(cPropertyKind_Int, "Partial Animation Controllers",
            "The number of available partial animation controllers.")
                      .Range(0.0, kMaxPartialAnimationControllers)),
        cField<&T::m_skins>(cPropertyDesc::List<&T::m_skins>(kSkinKind, "Skins",
            "List of skins that model instances can use.", kMaxSkins)
                                .Accepts(eSkin::Type()))
            .NotStored(),
        cField<&T::m_lookAtTemplates>(cPropertyDesc::ListAccessors<nullptr, &T::GetLookAtTemplate,
            &T::GetNumLookAtTemplates>(cPropertyKind_SubObject, "LookAt Controller Templates",
            "LookAt Controller templates for entities using this template.", 0)
                                          .ListFlags(kListFollowsMesh)
                                          .Accepts(eDynamicModelLookAtTemplate::Type(), kAcceptsOwned))
            .NotStored(),
        cProperty(cPropertyDesc::List<&T::m_nodeControllerNames>(cPropertyKind_Name, "Node Controller Names",
            "Node names for node controller.", kMaxNodeControllers)),
        cField<&T::m_physicsControllerTemplates>(cPropertyDesc::ListAccessors<nullptr,
            &T::GetPhysicsControllerTemplate, &T::GetNumPhysicsControllerTemplates>(cPropertyKind_SubObject,
            "Physics Controller Templates", "Physics Controller templates for entities using this template.",
            kMaxPhysicsControllerTemplates)
                                                     .Accepts(ePhysicsControllerTemplate::Type(), kAcceptsOwned)
                                                     .ElementLabels<&T::GetPhysicsControllerType>())
            .NotStored(),
        cProperty(cPropertyDesc::SubObject<&T::m_keyframedControllerTemplate>("Keyframed Controller Template",
            "Physics Controller templates for entities using this template.")
                      .Accepts(eKeyframedControllerTemplate::Type(), kAcceptsOwned)),
        cGroupStart("LOD"),
        cProperty(cPropertyDesc::Accessors<&T::SetSecondPassFadeDistance, &T::GetSecondPassFadeDistance>(
            cPropertyKind_Float, "Second Pass Fade Distance",
            "The distance from the camera at which the second pass will fade.")
                      .Range(0.0, kMaxDistance)),
        cProperty(cPropertyDesc::Accessors<&T::SetNearFadeDistance, &T::GetNearFadeDistance>(cPropertyKind_Float,
            "Near Fade Distance",
            "The distance from the camera at which the hi-res model will fade out. ( 0.0 for no near fade ).")
                      .Range(0.0, kMaxDistance)),
        cProperty(cPropertyDesc::Accessors<&T::SetShadowExtrudeDistance, &T::GetShadowExtrudeDistance>(
            cPropertyKind_Float, "Shadow Extrude Distance", "The distance shadow volumes are extruded")
                      .Range(0.1, 10.0)),
        cGroupStart("Scorch Effects"),
        cProperty(cPropertyDesc::Accessors<&T::SetIncreaseSecondPassAlpha, &T::IsIncreaseSecondPassAlpha>(
            cPropertyKind_Bool, "Increase 2nd Pass Alpha",
            "Fire damage increases the alpha of the second pass material.")),
        cProperty(cPropertyDesc::Accessors<&T::SetDecreaseSecondPassAlpha, &T::IsDecreaseSecondPassAlpha>(
            cPropertyKind_Bool, "Decrease 2nd Pass Alpha",
            "Fire damage decreases the alpha of the second pass material.")),
        cProperty(cPropertyDesc::Accessors<&T::SetBlacken, &T::IsBlacken>(cPropertyKind_Bool, "Blacken",
            "Fire damage decreases the color intensitys of all materials.")),
        cProperty(cPropertyDesc::Accessors<&T::SetBlackenIntensity, &T::GetBlackenIntensity>(cPropertyKind_Float,
            "Blacken Intensity", "The lowest color intensity reached when fully burned.")
                      .Range(0.0, 1.0)
                      .ApplicableIf<&T::IsBlacken>()),
        cStoredForm<&T::WriteTemplate, &T::ReadTemplate>(),
    });
    return s_fields;
}

const cType* eDynamicModelTemplate::GetInstanceType() const
{
    return eDynamicModel::Type();
}

// Called through the mesh row's OnChanged. A template with an empty name takes the mesh's name;
// one that already has a name keeps it, and clearing the mesh changes nothing.
void eDynamicModelTemplate::OnMeshChanged()
{
    const eDynamicMesh* const mesh = m_mesh.Get();
    if (GetName()[0] == '\0' && mesh != nullptr) {
        SetName(mesh->GetName());
    }
}

eKeyframedControllerTemplate* eDynamicModelTemplate::GetKeyframedControllerTemplate() const
{
    return m_keyframedControllerTemplate;
}

// The list row has no setter and reads its elements through this const getter, which must yield a
// plain cBase pointer; hence the cast that drops const.
cBase* eDynamicModelTemplate::GetLookAtTemplate(int index) const
{
    return const_cast<eDynamicModelLookAtTemplate*>(m_lookAtTemplates.Get(index));
}

cBase* eDynamicModelTemplate::GetPhysicsControllerTemplate(int index) const
{
    return const_cast<ePhysicsControllerTemplate*>(m_physicsControllerTemplates.Get(index));
}

void eDynamicModelTemplate::GetPhysicsControllerType(int index, char* out) const
{
    const cBase* const entry = m_physicsControllerTemplates.cBaseArray::Get(index);
    const char* const name = entry != nullptr ? entry->GetType()->GetFriendlyName() : "<none>";
    // strncpy writes no terminator when the name fills the space it is given, so the last
    // character is set by hand on the next line. A longer name is cut to kLabelSize - 1
    // characters.
    std::strncpy(out, name, cPropertyListParams::kLabelSize - 1);
    out[cPropertyListParams::kLabelSize - 1] = '\0';
}

// True only when the mesh has vis data, has no skin and asks for the stream itself. ReadTemplate
// applies the same vis data and skin tests before it turns the setting on, so the two should
// change together.
bool eDynamicModelTemplate::CanUseColorStream() const
{
    const eDynamicMesh* const mesh = m_mesh.Get();
    return mesh != nullptr && mesh->GetVisData() != nullptr && !mesh->HasSkin() && mesh->UsesColorStream();
}

// Writes the newest layout, with no version tests. The order is the format: a field added, dropped
// or moved here needs a new version constant and a matching test in ReadTemplate, or blocks
// already stored will be read out of step.
void eDynamicModelTemplate::WriteTemplate(cWriteBlock& block) const
{
    m_mesh.Write(block);
    m_skins.Write(block);
    block.Write(m_settings.castShadows);
    block.Write(m_settings.zSort);
    block.Write(m_settings.secondPassFadeDistance);
    block.Write(m_settings.partialAnimationControllers);
    m_lookAtTemplates.Write(block);
    m_nodeControllerNames.Write(block);
    block.Write(m_settings.neverDrawShadow);
    block.Write(m_settings.nearFadeDistance);
    m_physicsControllerTemplates.Write(block);
    block.Write(m_settings.shadowExtrudeDistance);
    block.Write(m_settings.increaseSecondPassAlpha);
    block.Write(m_settings.decreaseSecondPassAlpha);
    block.Write(m_settings.blacken);
    block.Write(m_settings.blackenIntensity);
    m_keyframedControllerTemplate.Write(block);
}

// Follows WriteTemplate's order and tests the version wherever a field came or went. A version 12
// block, for instance, has no extra handle (12 > 11), has the colour-stream bool, lacks z sort (12
// < 17), has physics templates (12 >= 11), lacks shadow extrusion, takes its second-pass distance
// from the fade distance, and ends without scorch fields or keyframed template.
bool eDynamicModelTemplate::ReadTemplate(cReadBlock& block)
{
    // The plain fields are read aside, starting from the current values (an old version
    // keeps what it does not carry), so a block that fails half way leaves them as they were.
    cHandleT<eDynamicMesh> mesh = m_mesh;
    cArray<cHandleT<eSkin>> skins;
    bool storesColorStream = false;
    bool oldUsesColorStream = false;
    eSettings settings = m_settings;
    cArray<cName> nodeNames;
    cMemPool* const ownPool = cMemPool::GetPoolFromPtr(this);
    bool listsRead = false; // the owned lists are read in place

    // The lambda gives all the early failures one way out, so the clean-up below is written once.
    const bool read = [&] {
        const unsigned int version = block.GetVersion();
        mesh.ReadHeldBy(block, this);
        if (!skins.Read(block)) {
            return false;
        }
        // The old handle must still be read past, or each later field would start at the wrong
        // place.
        if (version <= kLastExtraHandleVersion) {
            cHandle::SkipRead(block, ownPool);
        }
        // Only noted here. The value belongs to the mesh, and it is applied at the end, once the
        // whole block has proved readable.
        storesColorStream = version <= kLastColorStreamVersion;
        if (storesColorStream) {
            block.Read(oldUsesColorStream);
        }
        block.Read(settings.castShadows);
        if (version >= kZSortVersion) {
            block.Read(settings.zSort);
        }
        block.Read(settings.secondPassFadeDistance);
        block.Read(settings.partialAnimationControllers);
        const int partialControllers = settings.partialAnimationControllers;
        // Zero up to the maximum is accepted, the same range as the editor's row. The test comes
        // before the owned lists are touched, so a refused count leaves them as they were.
        if (partialControllers < 0 || partialControllers > kMaxPartialAnimationControllers) {
            cLogError_("eDynamicModelTemplate: [%s] asks for [%d] partial animation controllers; at most [%d].",
                GetName(), partialControllers, kMaxPartialAnimationControllers);
            return false;
        }
        // Set before the first list is read, not after, so that a failure in the middle of that
        // very read also leads to the clearing below.
        listsRead = true;
        if (!m_lookAtTemplates.Read(block)) {
            return false;
        }
        // The objects of the old list are stepped over one by one. ReadCount gets the least size
        // an entry can take and the highest count allowed, and a count it refuses fails the whole
        // read.
        if (version <= kLastSkippedListVersion) {
            int count = 0;
            if (!block.ReadCount(kMinStoredSize, cArrayStorage::kMaxCount, "eDynamicModelTemplate", "old objects",
                    &count)) {
                return false;
            }
            for (int i = 0; i < count; ++i) {
                block.SkipBase();
            }
        }
        if (!nodeNames.Read(block)) {
            return false;
        }
        block.Read(settings.neverDrawShadow);
        block.Read(settings.nearFadeDistance);
        // For versions below 11 the first half is false, so the list is not read and the block
        // goes on. From 11 on, a failed list fails the block.
        if (version >= kPhysicsTemplatesVersion && !m_physicsControllerTemplates.Read(block)) {
            return false;
        }
        if (version >= kShadowExtrudeVersion) {
            block.Read(settings.shadowExtrudeDistance);
        }
        // The stored second-pass distance was read above all the same, to get past it; for
        // versions up to 14 it is then replaced with the fade distance.
        if (version <= kLastOwnSecondPassVersion) {
            settings.secondPassFadeDistance = GetFadeDistance();
        }
        // Older blocks leave these four at the values the template had before the read.
        if (version >= kScorchVersion) {
            block.Read(settings.increaseSecondPassAlpha);
            block.Read(settings.decreaseSecondPassAlpha);
            block.Read(settings.blacken);
            block.Read(settings.blackenIntensity);
        }
        // The keyframed template stands last in the block although the scorch fields before it are
        // newer: in versions 16 and 17 it follows the shadow extrude distance directly.
        return version < kKeyframedTemplateVersion || m_keyframedControllerTemplate.Read(block);
    }();
    if (!read) {
        // What a block that failed after the lists began left in them goes.
        if (listsRead) {
            m_lookAtTemplates.RemoveAll();
            m_physicsControllerTemplates.RemoveAll();
        }
        return false;
    }
    // Reached only after the last read succeeded, so mesh, skins, settings and names change
    // together or not at all. The mesh must be taken before the colour-stream step below, which
    // works on m_mesh.
    m_mesh = mesh;
    m_skins = skins;
    m_settings = settings;
    m_nodeControllerNames = nodeNames;
    // The colour-stream setting moved to the mesh: an old template can only turn it on there.
    eDynamicMesh* const loadedMesh = m_mesh.Get();
    // A mesh that already uses the stream is left alone, so a template stored with the setting off
    // cannot undo what another one turned on. Where it is off, it goes on only if the old bool was
    // true and the mesh has vis data and no skin.
    if (storesColorStream && loadedMesh != nullptr && !loadedMesh->UsesColorStream()) {
        loadedMesh->SetUsesColorStream(oldUsesColorStream && loadedMesh->GetVisData() != nullptr &&
                                       !loadedMesh->HasSkin());
    }
    return true;
}

// Needs the mesh handle and node names in place, since Reset works from them. The version is
// ignored because ReadTemplate has already turned old layouts into current fields; passing false
// leaves out the base class's Reset.
bool eDynamicModelTemplate::OnRead(unsigned int /*version*/)
{
    Reset(cMemPool::GetPoolFromPtr(this), false);
    return true;
}

// Brings everything that depends on the mesh back in line with it. The physics and keyframed
// templates come first because they need only the handle; the look-at list and node indices need
// the mesh itself and are reached only when it is there and did not fail to load.
void eDynamicModelTemplate::Reset(cMemPool* pool, bool full)
{
    if (full) {
        eDynamicGeomTemplate::Reset(pool, full);
    }
    const cHandleT<eMesh> meshHandle(m_mesh);
    // Slots of the list may be empty, so each entry is tested before it receives the mesh.
    for (int i = 0; i < m_physicsControllerTemplates.GetSize(); ++i) {
        if (ePhysicsControllerTemplate* const entry = m_physicsControllerTemplates.Get(i)) {
            entry->SetMesh(meshHandle);
        }
    }
    if (m_keyframedControllerTemplate == nullptr) {
        // A caller may pass no pool; the new template then comes from the pool this one lives in.
        // The creation can yield null, which is why the result is tested before use.
        cMemPool* const templatePool = pool != nullptr ? pool : cMemPool::GetPoolFromPtr(this);
        m_keyframedControllerTemplate = eKeyframedControllerTemplate::New(templatePool, this);
        if (m_keyframedControllerTemplate != nullptr) {
            m_keyframedControllerTemplate->SetMesh(meshHandle);
        }
    }
    const eDynamicMesh* const mesh = m_mesh.Get();
    // With no mesh there are no look-ats to match, so the list is emptied. A mesh that failed to
    // load is treated differently below: the list is kept, because the counts of such a mesh say
    // nothing about it.
    if (mesh == nullptr) {
        m_lookAtTemplates.RemoveAll();
        return;
    }
    if (mesh->DidLoadFail()) {
        return;
    }
    // Entry i of the list stands for look-at i of the mesh. The list is cut or grown to the mesh's
    // count, and the names are copied again each time, so a name edited on an entry does not
    // outlast a Reset.
    m_lookAtTemplates.SetSize(mesh->GetLookAtCount());
    for (int i = 0; i < m_lookAtTemplates.GetSize(); ++i) {
        if (eDynamicModelLookAtTemplate* const entry = m_lookAtTemplates.Get(i)) {
            entry->SetName(mesh->GetLookAt(i).name.Get());
        }
    }
    // Index i belongs to name i, so both arrays must have the same length. Each slot is then
    // overwritten with the lookup's result, narrowed to 16 bits: node indices must stay at or
    // below 32767.
    m_nodeControllerIndices.SetSize(m_nodeControllerNames.GetSize(), int16_t(-1));
    for (int i = 0; i < m_nodeControllerNames.GetSize(); ++i) {
        m_nodeControllerIndices[i] = static_cast<int16_t>(mesh->GetNodeIndex(m_nodeControllerNames[i], 0));
    }
}
