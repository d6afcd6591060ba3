/*
 * Builds in code, rather than loading from files, the small map that entities are spawned from,
 * and tears it down again. The constructor makes the map, then an enumeration, then two templates,
 * of which only the first gets script data, a model and controllers. The enumeration, mesh, model
 * and templates are each allocated from the map's own pool, filled, added to a map group under a
 * fixed GUID and marked loaded, so that handles made to them resolve. Spawn relies on those
 * templates, and the destructor removes the dynamic entities before the map.
 */
#include "support/FuzzEntities.h"

#include "gcKernel/entity/controller/gcEntityAnimationConfigSet.h"
#include "gcKernel/entity/controller/gcEntityAttack.h"
#include "gcKernel/entity/controller/gcEntityAttackSet.h"
#include "gcKernel/entity/controller/gcLookAtControllerTemplate.h"
#include "gcKernel/entity/controller/gcPartialBodyControllerTemplate.h"
#include "gcKernel/entity/controller/gcRigidBodyControllerTemplate.h"
#include "gcKernel/script/data/gcFloatSet.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcEnumerationEntry.h"
#include "gcKernel/settings/gcConfig.h"

#include "eRuntime/anim/eDynamicModelLookAtTemplate.h"
#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/model/eDynamicModelTemplate.h"

// The header declares both as extern templates, so whatever includes it needs these definitions
// linked in.
template class cReflected<fController, gcEntityController>;
template class cReflected<fControllerTemplate, gcEntityControllerTemplate>;

namespace {

// Entries are added in this order, which puts "Fuel" first: AddTemplate gives it a value by index
// 0.
constexpr const char* kEntryNames[] = {"Fuel", "Owner", "Heat"};

// As the factory marks an object it read: stream handles resolve only to loaded objects.
struct LoadedMark : cObject {
    // Naming SetFlag through the derived type is what lets a protected member be reached; the
    // member pointer still applies to any cObject.
    static void Mark(cObject& object) { (object.*&LoadedMark::SetFlag)(kFlag_Loaded, true); }
};

gcEnumeration* AddEnumeration(gcMap& map)
{
    cGroup* const group = map.GetGroup(gcMap::kEnumerations);
    cMemPool* const pool = cMemPool::GetPoolFromPtr(&map);
    gcEnumeration* const enumeration = gcEnumeration::New(pool, group);
    enumeration->SetName("Crate Data");
    gcEnumEntryRef ref;
    for (const char* name : kEntryNames) {
        gcEnumerationEntry* const entry = gcEnumerationEntry::New(pool, enumeration);
        entry->SetName(name);
        enumeration->AddNew(entry, &ref);
    }
    // Reset waits until every entry is in, and the loaded mark is set before the caller builds
    // handles from the result.
    enumeration->Reset(pool, false);
    group->AddObject(enumeration, cGUID(0xE9, 1), false, false);
    LoadedMark::Mark(*enumeration);
    return enumeration;
}

// An animation set of kAnimations configs and an attack set of one attack, none of them
// with an animation (the scene loads none).
template <class Template>
void AddSets(cMemPool* pool, Template& owner)
{
    gcEntityAnimationConfigSet* const animations = gcEntityAnimationConfigSet::New(pool, &owner);
    // Sized first, then filled by index; each config is owned by its set, and the set by the
    // template.
    animations->SetSize(fuzz::EntityScene::kAnimations);
    for (int i = 0; i < fuzz::EntityScene::kAnimations; ++i) {
        animations->SetObject(i, gcEntityAnimationConfig::New(pool, animations));
    }
    owner.GetAnimationSets().Add(animations);
    gcEntityAttackSet* const attacks = gcEntityAttackSet::New(pool, &owner);
    attacks->SetSize(1);
    attacks->SetObject(0, gcEntityAttack::New(pool, attacks));
    owner.GetAttackSets().Add(attacks);
}

// The crate's model: a mesh of the nodes "Root" and "Head" with one look-at record on the
// head, and a model template that holds that record's settings.
eDynamicModelTemplate* AddLookAtModel(gcMap& map)
{
    cMemPool* const pool = cMemPool::GetPoolFromPtr(&map);
    eDynamicMesh* const mesh = eDynamicMesh::New(pool, map.GetGroup(gcMap::kMeshes));
    mesh->SetName("Crate Mesh");
    mesh->SetRadius(1.0f);
    cArray<eDynamicMeshNode>& nodes = mesh->EditNodes();
    // Both nodes start from defaults. Node 0, the root, keeps its default parent, while node 1
    // names node 0 as its parent and rests one unit along z from it.
    nodes.SetSize(2, eDynamicMeshNode());
    nodes[0].name = cName("Root");
    nodes[1].parent = 0;
    nodes[1].name = cName("Head");
    nodes[1].restPos = mVec3(0.0f, 0.0f, 1.0f);
    cArray<eDynamicMeshLookAt>& lookAts = mesh->EditLookAts();
    lookAts.SetSize(1, eDynamicMeshLookAt());
    lookAts[0].name = cName("Head");
    // An index into the nodes above: 1 is "Head", so reordering the nodes means changing this too.
    lookAts[0].node = 1;
    map.GetGroup(gcMap::kMeshes)->AddObject(mesh, cGUID(0xE5, 1), false, false);
    LoadedMark::Mark(*mesh);

    cGroup* const group = map.GetGroup(gcMap::kGeomTemplates);
    eDynamicModelTemplate* const model = eDynamicModelTemplate::New(pool, group);
    model->SetName("Crate Model");
    // The mesh is already in its group and marked loaded here, which this handle needs in order to
    // resolve. The model is reset with the mesh in place, and only then is look-at slot 0 filled,
    // matching the mesh's single look-at record.
    model->SetMesh(cHandleT<eDynamicMesh>(mesh));
    model->Reset(pool, false);
    model->GetLookAtTemplates().Set(0, eDynamicModelLookAtTemplate::New(pool, model));
    group->AddObject(model, cGUID(0xE6, 1), false, false);
    LoadedMark::Mark(*model);
    return model;
}

// The crate's controllers: its own with the sets, a rigid-body one, a partial body
// controller on slot 0 with the sets, and a look-at controller on the model's look-at entry.
void AddControllers(cMemPool* pool, gcEntityTemplate& entityTemplate)
{
    fControllerTemplate* const controllerTemplate = fControllerTemplate::New(pool, &entityTemplate);
    AddSets(pool, *controllerTemplate);
    // Order counts: fController has to stay the first primary controller, ahead of the rigid-body
    // one.
    entityTemplate.GetControllers().Add(controllerTemplate);
    entityTemplate.GetControllers().Add(gcRigidBodyControllerTemplate::New(pool, &entityTemplate));
    gcPartialBodyControllerTemplate* const body = gcPartialBodyControllerTemplate::New(pool, &entityTemplate);
    body->SetSlot(0);
    AddSets(pool, *body);
    entityTemplate.GetPartialControllers().Add(body);
    gcLookAtControllerTemplate* const lookAt = gcLookAtControllerTemplate::New(pool, &entityTemplate);
    lookAt->SetLookAt(0);
    // Added second, so it lands at index 1, which is EntityScene::kLookAtPartial; inserting
    // another partial controller before it would break that constant.
    entityTemplate.GetPartialControllers().Add(lookAt);
}

// With null data the template gets only its name. The id is the second half of the GUID, so it
// must differ between templates.
gcEntityTemplate* AddTemplate(gcMap& map, const char* name, uint32_t id, const gcEnumeration* data)
{
    cGroup* const group = map.GetGroup(gcMap::kEntityTemplates);
    cMemPool* const pool = cMemPool::GetPoolFromPtr(&map);
    gcEntityTemplate* const entityTemplate = gcEntityTemplate::New(pool, group);
    entityTemplate->SetName(name);
    if (data != nullptr) {
        const cHandleT<gcEnumeration> handle(data);
        gcFloatSet* const variables = gcFloatSet::New(pool, entityTemplate);
        variables->SetEnumeration(handle);
        entityTemplate->GetVariables().Add(variables);
        entityTemplate->GetTimeSinceSets().SetSize(1, handle);
        entityTemplate->GetRelationshipSets().SetSize(1, handle);
        // The model comes before the controllers, since the look-at controller refers to the
        // model's entry 0.
        entityTemplate->SetModelTemplate(cHandleT<eDynamicModelTemplate>(AddLookAtModel(map)));
        AddControllers(pool, *entityTemplate);
        entityTemplate->Reset(pool, false); // the sets' values follow their enumerations
        // Set after Reset, once the values are laid out by the enumeration; index 0 is "Fuel", so
        // a crate's fuel is 10.
        variables->SetValue(0, 10.0f);
    }
    group->AddObject(entityTemplate, cGUID(0xE7, id), false, false);
    LoadedMark::Mark(*entityTemplate);
    return entityTemplate;
}

} // namespace

namespace fuzz {

EntityScene::EntityScene(gcGame& game)
{
    // Without a configuration no map is requested. When the map is null the constructor stops
    // early and both template pointers stay null, so callers check GetMap() before using the
    // scene.
    m_pMap = gcConfig::Get() != nullptr ? game.CreateMap(cGUIDT<gcMap>(cGUID(0x4D, 1)), gcConfig::kWithoutRegions)
                                        : nullptr;
    if (m_pMap == nullptr) {
        return;
    }
    const gcEnumeration* const data = AddEnumeration(*m_pMap);
    m_pTemplates[0] = AddTemplate(*m_pMap, "Crate", 1, data);
    m_pTemplates[1] = AddTemplate(*m_pMap, "Marker", 2, nullptr);
    m_pMap->SetFlag(gcMap::kFlag_Running, true);
}

// Entities go first because they were made from templates that live in the map. DeleteMap takes no
// argument, so it is called only if this scene got a map.
EntityScene::~EntityScene()
{
    RemoveDynamic();
    if (m_pMap != nullptr) {
        gcGame::DeleteMap();
    }
}

// Nothing is checked here: the map must have been made, and index must be 0 or 1.
gcEntity* EntityScene::Spawn(int index, uint32_t id) const
{
    return m_pTemplates[index]->CreateDynamicInstance(cGUID(0xD1, id), -1, -1);
}

void EntityScene::RemoveDynamic()
{
    // Destroying comes before removal: the second call deletes the entities that the first has
    // made inactive.
    gcEntity::DestroyAllDynamic();
    gcEntity::RemoveAllInactive();
}

} // namespace fuzz
