/*
 * Sets up a loading screen that owns a fixed array of resource groups and acts as the factory of
 * the memory pool it lies in. Construction publishes the screen in s_pLoadingScreen, takes over
 * the pools and then creates the groups from a table of types; destruction undoes this, groups
 * first. The field table ties the groups and the main dialog to saving, loading and property
 * access. A failed read drops both again.
 */
#include "gcKernel/ui/gcLoadingScreen.h"

#include "gcKernel/entity/controller/gcEntityCustomAnimationGroup.h"
#include "gcKernel/entity/gcEntityTemplateGroup.h"
#include "gcKernel/fire/gcFireContTemplateGroup.h"
#include "gcKernel/fire/gcFlameTemplateGroup.h"
#include "gcKernel/fire/gcFlammableMaterialGroup.h"
#include "gcKernel/kernel/gcPendingGroup.h"
#include "gcKernel/script/data/gcStringTableGroup.h"
#include "gcKernel/script/gcConstant.h"
#include "gcKernel/script/gcEnumerationGroup.h"
#include "gcKernel/script/gcFunction.h"
#include "gcKernel/script/gcStateMachine.h"
#include "gcKernel/ui/gcUIDialog.h"

#include "eRuntime/anim/eAnimation.h"
#include "eRuntime/collision/eSurface.h"
#include "eRuntime/collision/eSurfaceGroups.h"
#include "eRuntime/collision/eSurfaceSet.h"
#include "eRuntime/geom/eGeomTemplate.h"
#include "eRuntime/geom/eGeomTemplateGroup.h"
#include "eRuntime/geom/eMesh.h"
#include "eRuntime/geom/eMeshGroup.h"
#include "eRuntime/model/eSkin.h"
#include "eRuntime/model/eSkinGroup.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/eFont.h"
#include "eRuntime/render/eSprite.h"
#include "eRuntime/render/material/eHandles.h"
#include "eRuntime/render/material/eMaterial.h"
#include "eRuntime/render/material/eMaterialSet.h"
#include "eRuntime/render/material/eTexture.h"
#include "eRuntime/sound/eSoundData.h"
#include "eRuntime/sound/eSoundDataGroup.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcLoadingScreen, cFactory>;

gcLoadingScreen* gcLoadingScreen::s_pLoadingScreen = nullptr;

namespace {

// Each row pairs a group type with an element type, and the rows stand in the same order as the
// names in cGetEnum. The table holds the addresses of the Type functions, so building it calls
// none of them. A new group needs its row at the position of its index.
constexpr gcPendingGroup::gcSlot kGroupSlots[gcLoadingScreen::kNumGroups] = {
    {&eTextureGroup::Type, &eTexture::Type},
    {&eMaterialGroup::Type, &eMaterial::Type},
    {&eSpriteGroup::Type, &eSprite::Type},
    {&gcUIDialogGroup::Type, &gcUIDialog::Type},
    {&gcFunctionGroup::Type, &gcFunction::Type},
    {&gcStringTableGroup::Type, &gcStringTable::Type},
    {&eSoundDataGroup::Type, &eSoundData::Type},
    {&eFontGroup::Type, &eFont::Type},
    {&eAnimationGroup::Type, &eAnimation::Type},
    {&gcEntityCustomAnimationGroup::Type, &gcEntityCustomAnimation::Type},
    {&eMaterialSetGroup::Type, &eMaterialSet::Type},
    {&eMeshGroup::Type, &eMesh::Type},
    {&eSurfaceGroup::Type, &eSurface::Type},
    {&eSurfaceSetGroup::Type, &eSurfaceSet::Type},
    {&eSkinGroup::Type, &eSkin::Type},
    {&gcConstantGroup::Type, &gcConstant::Type},
    {&gcEnumerationGroup::Type, &gcEnumeration::Type},
    {&gcStateMachineGroup::Type, &gcStateMachine::Type},
    {&eGeomTemplateGroup::Type, &eGeomTemplate::Type},
    {&gcEntityTemplateGroup::Type, &gcEntityTemplate::Type},
    {&gcFireContTemplateGroup::Type, &gcFireContTemplate::Type},
    {&gcFlammableMaterialGroup::Type, &gcFlammableMaterial::Type},
    {&gcFlameTemplateGroup::Type, &gcFlameTemplate::Type},
};

// The video pool pool names, null when it names none.
cMemPool* VideoPoolOf(const cMemPool& pool)
{
    // The value comes back as an untyped pointer, so the cast relies on a cMemPool having been
    // stored under this id.
    void* video = nullptr;
    return pool.GetValue(eVideo::GetVideoPoolId(), &video) ? static_cast<cMemPool*>(video) : nullptr;
}

} // namespace

gcLoadingScreen::gcLoadingScreen(cBase* owner) : cReflected(owner)
{
    s_pLoadingScreen = this;
    // A null first argument means that the present factory of the pools does not matter.
    SetPoolFactory(nullptr, this);
    gcPendingGroup::CreateAll(this, kGroupSlots, m_pGroups);
}

gcLoadingScreen::~gcLoadingScreen()
{
    // The groups go first, while the pools still name this screen as their factory and
    // s_pLoadingScreen still points to it.
    DeleteGroups();
    SetPoolFactory(this, nullptr);
    s_pLoadingScreen = nullptr;
}

// Constructing takes the pools over whatever factory they had; deleting gives up only
// what is still this screen's, so no pool keeps a factory that is gone.
void gcLoadingScreen::SetPoolFactory(cFactory* from, cFactory* to)
{
    // The pool is found from the screen's own address. A screen that lies in no pool changes no
    // factory.
    cMemPool* const pool = cMemPool::GetPoolFromPtr(this);
    if (pool == nullptr) {
        return;
    }
    // Either entry may be null or have another factory by now. With from set to this screen, a
    // pool that has since been given a different factory is left as it is.
    for (cMemPool* each : {pool, VideoPoolOf(*pool)}) {
        if (each != nullptr && (from == nullptr || each->GetFactory() == from)) {
            each->SetFactory(to);
        }
    }
}

// Hands out the screen's own array, not a copy, so changes made through it change the screen. The
// count is written without a null check and is the fixed array size, not the number of filled
// groups.
cGroup** gcLoadingScreen::GetGroups(int* count)
{
    *count = kNumGroups;
    return m_pGroups;
}

gcUIDialog* gcLoadingScreen::GetMainDialog() const
{
    return m_mainDialog.Get();
}

void gcLoadingScreen::WriteGroupList(cWriteBlock& block) const { WriteGroups(block); }

// Passes on the pool this screen lies in, which is null for a screen outside the pools.
bool gcLoadingScreen::ReadGroupList(cReadBlock& block) { return ReadGroups(block, cMemPool::GetPoolFromPtr(this)); }

const cFields& gcLoadingScreen::Fields()
{
    // Built once, on the first call. The groups are stored through WriteGroupList and
    // ReadGroupList, from kGroupsVersion on; the Groups property gives access to them through
    // GetGroup.
    static const cFieldTable<3> s_fields("General", cFactory::Properties(), {
        cStoredForm<&gcLoadingScreen::WriteGroupList, &gcLoadingScreen::ReadGroupList>().Since(kGroupsVersion),
        cField<&gcLoadingScreen::m_mainDialog>(cPropertyDesc::Field<&gcLoadingScreen::m_mainDialog>(
            cPropertyKind_FirstReference, "Main Dialog", "Dialog shown when the loading screen is used")
            .Accepts(gcUIDialog::Type())),
        cProperty(cPropertyDesc::Accessors<nullptr, &gcLoadingScreen::GetGroup>(cPropertyKind_SubObject, "Groups", "")
            .Enum(cGetEnum(gcGroups()))
            .Accepts(cGroup::Type())),
    });
    return s_fields;
}

void gcLoadingScreen::OnReadFailed()
{
    // A read can fail halfway, so the groups and the dialog reference are emptied together rather
    // than left partly filled.
    EmptyGroups();
    m_mainDialog.Empty();
}

// The argument's value is unused: its type alone picks this overload, which is why Fields passes a
// default gcGroups().
const cEnum* cGetEnum(gcLoadingScreen::gcGroups)
{
    using L = gcLoadingScreen;
    // The three fire groups at the end of kGroupSlots have no name in this table.
    static const cEnumTable s_table("Groups", {
        {"Textures", L::kTextures}, {"Materials", L::kMaterials}, {"Sprites", L::kSprites},
        {"Dialogs", L::kDialogs}, {"Functions", L::kFunctions}, {"String Tables", L::kStringTables},
        {"Sounds", L::kSounds}, {"Fonts", L::kFonts}, {"Animations", L::kAnimations},
        {"Custom Animations", L::kCustomAnimations}, {"Material Sets", L::kMaterialSets}, {"Meshes", L::kMeshes},
        {"Surfaces", L::kSurfaces}, {"Surface Sets", L::kSurfaceSets}, {"Skins", L::kSkins},
        {"Constants", L::kConstants}, {"Enumeration", L::kEnumerations}, {"State Machines", L::kStateMachines},
        {"Geom Templates", L::kGeomTemplates}, {"Entity Templates", L::kEntityTemplates},
    });
    return &s_table;
}
