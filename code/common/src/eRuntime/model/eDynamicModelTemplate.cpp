#include "eRuntime/model/eDynamicModelTemplate.h"

#include "eRuntime/anim/eDynamicModelLookAtTemplate.h"
#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/model/eDynamicMeshVisData.h"
#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/model/eSkin.h"
#include "eRuntime/physics/controller/eKeyframedControllerTemplate.h"
#include "eRuntime/physics/controller/ePhysicsControllerTemplate.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cPropertyGroup.h"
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
constexpr unsigned int kKeyframedTemplateVersion = 16;
constexpr unsigned int kZSortVersion = 17;
constexpr unsigned int kScorchVersion = 18;

} // namespace

eDynamicModelTemplate::eDynamicModelTemplate(cBase* owner)
    : cReflected(owner), m_lookAtTemplates(this), m_physicsControllerTemplates(this),
      m_keyframedControllerTemplate(this)
{
}

eDynamicModelTemplate::~eDynamicModelTemplate() = default;

eDynamicModelTemplate& eDynamicModelTemplate::operator=(const eDynamicModelTemplate& source)
{
    if (this == &source) {
        return *this;
    }
    eDynamicGeomTemplate::operator=(source);
    m_mesh = source.m_mesh;
    m_skins = source.m_skins;
    m_fSecondPassFadeDistance = source.m_fSecondPassFadeDistance;
    m_fNearFadeDistance = source.m_fNearFadeDistance;
    m_fShadowExtrudeDistance = source.m_fShadowExtrudeDistance;
    m_nPartialAnimationControllers = source.m_nPartialAnimationControllers;
    m_bCastShadows = source.m_bCastShadows;
    m_bNeverDrawShadow = source.m_bNeverDrawShadow;
    m_bZSort = source.m_bZSort;
    m_bIncreaseSecondPassAlpha = source.m_bIncreaseSecondPassAlpha;
    m_bDecreaseSecondPassAlpha = source.m_bDecreaseSecondPassAlpha;
    m_bBlacken = source.m_bBlacken;
    m_fBlackenIntensity = source.m_fBlackenIntensity;
    m_lookAtTemplates = source.m_lookAtTemplates;
    m_physicsControllerTemplates = source.m_physicsControllerTemplates;
    m_keyframedControllerTemplate = source.m_keyframedControllerTemplate;
    m_nodeControllerNames = source.m_nodeControllerNames;
    m_nodeControllerIndices = source.m_nodeControllerIndices;
    return *this;
}

const cPropertyGroup* eDynamicModelTemplate::Properties()
{
    static const cPropertyTable s_general("General", eDynamicGeomTemplate::Properties(), {
        cPropertyDesc::Field<&eDynamicModelTemplate::m_mesh>(kMeshKind, "Mesh", "The mesh used for this template.")
            .Accepts(eDynamicMesh::Type())
            .OnChanged<&eDynamicModelTemplate::OnMeshChanged>(),
        cPropertyDesc::Field<&eDynamicModelTemplate::m_bNeverDrawShadow>(cPropertyKind_Bool, "Never Draw Shadow",
            "If Selected, object will not draw shadows, even if attached to something that does"),
        cPropertyDesc::Field<&eDynamicModelTemplate::m_bCastShadows>(cPropertyKind_Bool, "Cast Shadows",
            "If selected, all instances will cast shadows during lighting"),
        cPropertyDesc::Field<&eDynamicModelTemplate::m_bZSort>(cPropertyKind_Bool, "Z Sort",
            "Sort by Z distance at the object level."),
        cPropertyDesc::Field<&eDynamicModelTemplate::m_nPartialAnimationControllers>(cPropertyKind_Int,
            "Partial Animation Controllers", "The number of available partial animation controllers.")
            .Range(0.0, kMaxPartialAnimationControllers),
        cPropertyDesc::List<&eDynamicModelTemplate::m_skins>(kSkinKind, "Skins",
            "List of skins that model instances can use.", kMaxSkins)
            .Accepts(eSkin::Type()),
        cPropertyDesc::ListAccessors<nullptr, &eDynamicModelTemplate::GetLookAtTemplate,
            &eDynamicModelTemplate::GetNumLookAtTemplates>(cPropertyKind_SubObject, "LookAt Controller Templates",
            "LookAt Controller templates for entities using this template.", 0)
            .ListFlags(kListFollowsMesh)
            .Accepts(eDynamicModelLookAtTemplate::Type(), kAcceptsOwned),
        cPropertyDesc::List<&eDynamicModelTemplate::m_nodeControllerNames>(cPropertyKind_Name,
            "Node Controller Names", "Node names for node controller.", kMaxNodeControllers),
        cPropertyDesc::ListAccessors<nullptr, &eDynamicModelTemplate::GetPhysicsControllerTemplate,
            &eDynamicModelTemplate::GetNumPhysicsControllerTemplates>(cPropertyKind_SubObject,
            "Physics Controller Templates", "Physics Controller templates for entities using this template.",
            kMaxPhysicsControllerTemplates)
            .Accepts(ePhysicsControllerTemplate::Type(), kAcceptsOwned)
            .ElementLabels<&eDynamicModelTemplate::GetPhysicsControllerType>(),
        cPropertyDesc::SubObject<&eDynamicModelTemplate::m_keyframedControllerTemplate>(
            "Keyframed Controller Template", "Physics Controller templates for entities using this template.")
            .Accepts(eKeyframedControllerTemplate::Type(), kAcceptsOwned),
    });
    static const cPropertyTable s_lod("LOD", &s_general, {
        cPropertyDesc::Field<&eDynamicModelTemplate::m_fSecondPassFadeDistance>(cPropertyKind_Float,
            "Second Pass Fade Distance", "The distance from the camera at which the second pass will fade.")
            .Range(0.0, kMaxDistance),
        cPropertyDesc::Field<&eDynamicModelTemplate::m_fNearFadeDistance>(cPropertyKind_Float, "Near Fade Distance",
            "The distance from the camera at which the hi-res model will fade out. ( 0.0 for no near fade ).")
            .Range(0.0, kMaxDistance),
        cPropertyDesc::Field<&eDynamicModelTemplate::m_fShadowExtrudeDistance>(cPropertyKind_Float,
            "Shadow Extrude Distance", "The distance shadow volumes are extruded")
            .Range(0.1, 10.0),
    });
    static const cPropertyTable s_scorch("Scorch Effects", &s_lod, {
        cPropertyDesc::Field<&eDynamicModelTemplate::m_bIncreaseSecondPassAlpha>(cPropertyKind_Bool,
            "Increase 2nd Pass Alpha", "Fire damage increases the alpha of the second pass material."),
        cPropertyDesc::Field<&eDynamicModelTemplate::m_bDecreaseSecondPassAlpha>(cPropertyKind_Bool,
            "Decrease 2nd Pass Alpha", "Fire damage decreases the alpha of the second pass material."),
        cPropertyDesc::Field<&eDynamicModelTemplate::m_bBlacken>(cPropertyKind_Bool, "Blacken",
            "Fire damage decreases the color intensitys of all materials."),
        cPropertyDesc::Field<&eDynamicModelTemplate::m_fBlackenIntensity>(cPropertyKind_Float, "Blacken Intensity",
            "The lowest color intensity reached when fully burned.")
            .Range(0.0, 1.0)
            .ApplicableIf<&eDynamicModelTemplate::IsBlacken>(),
    });
    return &s_scorch;
}

const cType* eDynamicModelTemplate::GetInstanceType() const
{
    return eDynamicModel::Type();
}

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
    std::strncpy(out, name, cPropertyListParams::kLabelSize - 1);
    out[cPropertyListParams::kLabelSize - 1] = '\0';
}

bool eDynamicModelTemplate::CanUseColorStream() const
{
    const eDynamicMesh* const mesh = m_mesh.Get();
    return mesh != nullptr && mesh->GetVisData() != nullptr && !mesh->HasSkin() && mesh->UsesColorStream();
}

void eDynamicModelTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_mesh.Write(block);
        m_skins.Write(block);
        block.Write(m_bCastShadows);
        block.Write(m_bZSort);
        block.Write(m_fSecondPassFadeDistance);
        block.Write(m_nPartialAnimationControllers);
        m_lookAtTemplates.Write(block);
        m_nodeControllerNames.Write(block);
        block.Write(m_bNeverDrawShadow);
        block.Write(m_fNearFadeDistance);
        m_physicsControllerTemplates.Write(block);
        block.Write(m_fShadowExtrudeDistance);
        block.Write(m_bIncreaseSecondPassAlpha);
        block.Write(m_bDecreaseSecondPassAlpha);
        block.Write(m_bBlacken);
        block.Write(m_fBlackenIntensity);
        m_keyframedControllerTemplate.Write(block);
    });
}

bool eDynamicModelTemplate::Read(cFile& file, cMemPool* pool)
{
    // The plain fields are read aside, starting from the current values (an old version
    // keeps what it does not carry), so a block that fails half way leaves them as they were.
    cHandleT<eDynamicMesh> mesh = m_mesh;
    cArray<cHandleT<eSkin>> skins;
    bool storesColorStream = false;
    bool oldUsesColorStream = false;
    bool castShadows = m_bCastShadows;
    bool zSort = m_bZSort;
    float secondPassFade = m_fSecondPassFadeDistance;
    int partialControllers = m_nPartialAnimationControllers;
    cArray<cName> nodeNames;
    bool neverDrawShadow = m_bNeverDrawShadow;
    float nearFade = m_fNearFadeDistance;
    float shadowExtrude = m_fShadowExtrudeDistance;
    bool increaseAlpha = m_bIncreaseSecondPassAlpha;
    bool decreaseAlpha = m_bDecreaseSecondPassAlpha;
    bool blacken = m_bBlacken;
    float blackenIntensity = m_fBlackenIntensity;
    cMemPool* const ownPool = cMemPool::GetPoolFromPtr(this);

    const bool read = ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        const unsigned int version = block.GetVersion();
        mesh.ReadHeldBy(block, this);
        if (!skins.Read(block)) {
            return false;
        }
        if (version <= kLastExtraHandleVersion) {
            cHandle::SkipRead(block, ownPool);
        }
        storesColorStream = version <= kLastColorStreamVersion;
        if (storesColorStream) {
            block.Read(oldUsesColorStream);
        }
        block.Read(castShadows);
        if (version >= kZSortVersion) {
            block.Read(zSort);
        }
        block.Read(secondPassFade);
        block.Read(partialControllers);
        if (partialControllers < 0 || partialControllers > kMaxPartialAnimationControllers) {
            cLogError_("eDynamicModelTemplate: [%s] asks for [%d] partial animation controllers; at most [%d].",
                GetName(), partialControllers, kMaxPartialAnimationControllers);
            return false;
        }
        if (!m_lookAtTemplates.Read(block)) {
            return false;
        }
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
        block.Read(neverDrawShadow);
        block.Read(nearFade);
        if (version >= kPhysicsTemplatesVersion && !m_physicsControllerTemplates.Read(block)) {
            return false;
        }
        if (version >= kShadowExtrudeVersion) {
            block.Read(shadowExtrude);
        }
        if (version <= kLastOwnSecondPassVersion) {
            secondPassFade = GetFadeDistance();
        }
        if (version >= kScorchVersion) {
            block.Read(increaseAlpha);
            block.Read(decreaseAlpha);
            block.Read(blacken);
            block.Read(blackenIntensity);
        }
        return version < kKeyframedTemplateVersion || m_keyframedControllerTemplate.Read(block);
    });
    if (!read) {
        // The owned lists were read in place; what a failed block left in them goes.
        m_lookAtTemplates.RemoveAll();
        m_physicsControllerTemplates.RemoveAll();
        return false;
    }
    m_mesh = mesh;
    m_skins = skins;
    m_bCastShadows = castShadows;
    m_bZSort = zSort;
    m_fSecondPassFadeDistance = secondPassFade;
    m_nPartialAnimationControllers = partialControllers;
    m_nodeControllerNames = nodeNames;
    m_bNeverDrawShadow = neverDrawShadow;
    m_fNearFadeDistance = nearFade;
    m_fShadowExtrudeDistance = shadowExtrude;
    m_bIncreaseSecondPassAlpha = increaseAlpha;
    m_bDecreaseSecondPassAlpha = decreaseAlpha;
    m_bBlacken = blacken;
    m_fBlackenIntensity = blackenIntensity;
    // The colour-stream setting moved to the mesh: an old template can only turn it on there.
    eDynamicMesh* const loadedMesh = m_mesh.Get();
    if (storesColorStream && loadedMesh != nullptr && !loadedMesh->UsesColorStream()) {
        loadedMesh->SetUsesColorStream(oldUsesColorStream && loadedMesh->GetVisData() != nullptr &&
                                       !loadedMesh->HasSkin());
    }
    Reset(pool, false);
    return true;
}

void eDynamicModelTemplate::Reset(cMemPool* pool, bool full)
{
    if (full) {
        eDynamicGeomTemplate::Reset(pool, full);
    }
    const cHandleT<eMesh> meshHandle(m_mesh);
    for (int i = 0; i < m_physicsControllerTemplates.GetSize(); ++i) {
        if (ePhysicsControllerTemplate* const entry = m_physicsControllerTemplates.Get(i)) {
            entry->SetMesh(meshHandle);
        }
    }
    if (m_keyframedControllerTemplate == nullptr) {
        cMemPool* const templatePool = pool != nullptr ? pool : cMemPool::GetPoolFromPtr(this);
        m_keyframedControllerTemplate = eKeyframedControllerTemplate::New(templatePool, this);
        if (m_keyframedControllerTemplate != nullptr) {
            m_keyframedControllerTemplate->SetMesh(meshHandle);
        }
    }
    const eDynamicMesh* const mesh = m_mesh.Get();
    if (mesh == nullptr) {
        m_lookAtTemplates.RemoveAll();
        return;
    }
    if (mesh->DidLoadFail()) {
        return;
    }
    m_lookAtTemplates.SetSize(mesh->GetLookAtCount());
    for (int i = 0; i < m_lookAtTemplates.GetSize(); ++i) {
        if (eDynamicModelLookAtTemplate* const entry = m_lookAtTemplates.Get(i)) {
            entry->SetName(mesh->GetLookAt(i).name.Get());
        }
    }
    m_nodeControllerIndices.SetSize(m_nodeControllerNames.GetSize(), int16_t(-1));
    for (int i = 0; i < m_nodeControllerNames.GetSize(); ++i) {
        m_nodeControllerIndices[i] = static_cast<int16_t>(mesh->GetNodeIndex(m_nodeControllerNames[i], 0));
    }
}

void eDynamicModelTemplate::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                            unsigned int flags)
{
    cObject::VisitReferences(mask, referrer, visit, context, flags);
    VisitReferenced(m_mesh.Get(), mask, this, visit, context, flags);
    for (int i = 0; i < m_skins.GetSize(); ++i) {
        VisitReferenced(m_skins[i].Get(), mask, this, visit, context, flags);
    }
    for (int i = 0; i < m_lookAtTemplates.GetSize(); ++i) {
        VisitReferenced(m_lookAtTemplates.Get(i), mask, this, visit, context, flags);
    }
    for (int i = 0; i < m_physicsControllerTemplates.GetSize(); ++i) {
        VisitReferenced(m_physicsControllerTemplates.Get(i), mask, this, visit, context, flags);
    }
}
