/*
 * Describes a kind of entity to the property and file system and turns that description into live
 * entities. The field table says how each member is read, stored and shown; once a block is read,
 * OnRead fits the lists to it and measures how many pool bytes one instance takes.
 * CreateDynamicInstance depends on that measure: it opens a block of that size in the running
 * game's pool, builds the entity inside it, registers it with the manager and adds it to the
 * current world. A measured size of 0 means "not measured", and nothing spawns until a measurement
 * succeeds.
 */
#include "gcKernel/entity/gcEntityTemplate.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/fire/gcFireContTemplate.h"
#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcRunningGame.h"
#include "gcKernel/script/gcRunningMap.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cMemBlockAllocation.h"
#include "cFoundation/memory/cStaticMemPool.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cRandom.h"

#include <cstdio>

// The explicit instantiation emits the reflection base's members in this translation unit, where
// the complete field table is known.
template class cReflected<gcEntityTemplate, cObject>;

namespace {

// The most elements the editor offers in each list.
constexpr uint32_t kMaxConfigs = 50; // sub-geometries, sounds, rumble
constexpr uint32_t kMaxControllers = 8; // primary and partial
constexpr uint32_t kMaxSets = 16; // constants, variables, time-since sets, categories
constexpr uint32_t kMaxRelationshipSets = 32;
constexpr uint32_t kMaxParticles = 4;

// The first block version that carries each field, as given to Since in the field table: a block
// of version 17 holds the fire controller template but no particles.
constexpr unsigned int kFireContTemplateSince = 17;
constexpr unsigned int kParticlesSince = 18;

// "Network Replication" as one of its modes; another fails the block.
bool ReadNetworkReplication(gcEntityTemplate::gcNetworkReplication& mode, cReadBlock& block)
{
    // The number is read as a plain int and tested before the cast, so mode keeps its earlier
    // value when the test fails.
    int stored = gcEntityTemplate::kReplicated;
    block.Read(stored);
    if (stored < gcEntityTemplate::kReplicated || stored > gcEntityTemplate::kSimulatedReliable) {
        cLogError_("gcEntityTemplate: network replication [%d] is unknown.", stored);
        return false;
    }
    mode = static_cast<gcEntityTemplate::gcNetworkReplication>(stored);
    return true;
}

} // namespace

// The unnamed parameter only selects the overload by its type; its value is ignored, so any
// enumerator may be passed. The table is built on the first call and lives until the program ends,
// so the returned pointer stays valid.
const cEnum* cGetEnum(gcEntityTemplate::gcFlags)
{
    static const cEnumTable s_table("EntityTemplateFlags", {
        {"Use Light Grid", "Causes the entity to be lighted by the light grid", gcEntityTemplate::kUseLightGrid},
        {"No Memory Card Save", "Does not save spawned entities of this type to the memory card",
         gcEntityTemplate::kNoMemoryCardSave},
        {"Assign Default Relationships", "Enables setting default relationship values on the entity template.",
         gcEntityTemplate::kAssignDefaultRelationships},
        {"No Far Clip", "When checked, far clip will be ignored", gcEntityTemplate::kNoFarClip},
    });
    return &s_table;
}

const cEnum* cGetEnum(gcEntityTemplate::gcNetworkReplication)
{
    static const cEnumTable s_table("NetworkReplication", {
        {"Replicated", gcEntityTemplate::kReplicated},
        {"Simulated", gcEntityTemplate::kSimulated},
        {"Simulated Reliable", gcEntityTemplate::kSimulatedReliable},
        {"Local Only", gcEntityTemplate::kLocalOnly},
    });
    return &s_table;
}

gcEntityTemplate::gcEntityTemplate(cBase* owner) : cReflected(owner) {}

// ---- Fields ----

template <auto M>
cBase* gcEntityTemplate::GetOwned(int i) const
{
    // Seen through the common array base, so the same body serves each list of owned elements. An
    // index outside the array gives null.
    const cBaseArray& array = this->*M;
    return i >= 0 && i < array.GetSize() ? const_cast<cBase*>(array.Get(i)) : nullptr;
}

// Stores an element in an existing slot of the list M. The value arrives as a plain cBase, so its
// type is tested against the list's element type here; null passes and empties the slot. A bad
// index or a wrong type changes nothing and is not reported, and the list never grows through this
// call.
template <auto M>
void gcEntityTemplate::SetOwned(int i, cBase* element)
{
    auto& array = this->*M;
    using Element = cFieldDetail::cOwnedElement<M>;
    if (i >= 0 && i < array.GetSize() && (element == nullptr || element->IsA(Element::Type()))) {
        array.Set(i, element);
    }
}

template <auto M>
int gcEntityTemplate::GetOwnedCount() const
{
    return (this->*M).GetSize();
}

// Builds the property record of one owned list from the three accessors above. M is a template
// argument, so each list gets its own set of accessor functions. The limit only goes into the
// record: SetOwned checks against the array's present size, not against it.
template <auto M>
cPropertyDesc gcEntityTemplate::OwnedList(const char* name, const char* description, uint32_t limit)
{
    using T = gcEntityTemplate;
    using Element = cFieldDetail::cOwnedElement<M>;
    return cPropertyDesc::ListAccessors<&T::SetOwned<M>, &T::GetOwned<M>, &T::GetOwnedCount<M>>(
        cPropertyKind_SubObject, name, description, limit)
        .Accepts(Element::Type());
}

// Rows in the visit's order; the fire controller template and the particles, visited right
// after the model template, are shown last, under "Misc".
const cFields& gcEntityTemplate::Fields()
{
    using T = gcEntityTemplate;
    // The 28 counts the rows together with the three group starts, so it has to follow when a row
    // is added or removed. The StoredAt numbers run from 0 to 20, each used once, and are
    // independent of the row order; giving a field another number changes the stored layout and no
    // longer matches blocks already written. Rows made with cProperty have no such number and are
    // there for display and editing.
    static const cFieldTable<28, 4> s_fields("General", cNamed::Properties(), {
        cField<&T::m_hModelTemplate>(gcPropertyKind_Handle, "Model Template", "Selects the primary model template.")
            .Shown([](cPropertyDesc& record) { record.Accepts(eDynamicModelTemplate::Type()); })
            .StoredAt(1),
        cField<&T::m_hFireContTemplate>().Since(kFireContTemplateSince).StoredAt(19),
        cField<&T::m_particles>().Since(kParticlesSince).StoredAt(20),
        cField<&T::m_subGeoms>(OwnedList<&T::m_subGeoms>("Sub-Geoms", "Configurations for dynamic sub-geoms.",
            kMaxConfigs))
            .StoredAt(2),
        cField<&T::m_sounds>(OwnedList<&T::m_sounds>("Sounds", "Configurations for attached sounds.", kMaxConfigs))
            .StoredAt(8),
        cField<&T::m_rumbles>(OwnedList<&T::m_rumbles>("Rumble", "Configurations for rumble effects.", kMaxConfigs))
            .StoredAt(9),
        cField<&T::m_nFlags>(
            cPropertyDesc::Accessors<&T::SetFlag, &T::GetFlag>(cPropertyKind_Bool, "Flags", nullptr)
                .Enum(cGetEnum(kUseLightGrid)))
            .StoredAt(0),
        cProperty(cPropertyDesc::Accessors<&cObject::SetForceExternal, &cObject::IsForceExternal>(cPropertyKind_Bool,
            "Force External", "Converts this object to its own file (outside of owner factory)")),
        cField<&T::m_eNetworkReplication>(cPropertyKind_Enum, "Network Replication",
            "Replicated: Continuously copies network state. Simulated: One-time/initial copy of network state. "
            "Local Only: Network state never copied.")
            .ReadBy<&ReadNetworkReplication>()
            .StoredAt(16),
        cGroupStart("Controllers"),
        cField<&T::m_nDefaultController>(
            cPropertyDesc::Accessors<&T::SetDefaultController, &T::GetDefaultController>(cPropertyKind_Int,
                "Default Controller", "")
                .Choices<&T::BuildControllerList>())
            .StoredAt(15),
        cField<&T::m_controllers>(OwnedList<&T::m_controllers>("Controllers",
            "Controller templates for entities using this template.", kMaxControllers))
            .StoredAt(3),
        cField<&T::m_partialControllers>(OwnedList<&T::m_partialControllers>("Partial Controllers",
            "Partial entity controller templates for entities using this template.", kMaxControllers))
            .StoredAt(4),
        cGroupStart("Attributes"),
        cField<&T::m_constants>(OwnedList<&T::m_constants>("Constants",
            "User-defined attribute lists ( read-only at run-time ).", kMaxSets))
            .StoredAt(5),
        cField<&T::m_variables>(OwnedList<&T::m_variables>("Variables", "User-defined attribute lists.", kMaxSets))
            .StoredAt(6),
        cField<&T::m_timeSinceSets>(cPropertyDesc::List<&T::m_timeSinceSets>(gcPropertyKind_Enumeration,
            "Time Since Sets", "User-defined time-since counters.", kMaxSets)
                                         .Accepts(gcEnumeration::Type()))
            .StoredAt(7),
        cField<&T::m_relationshipSets>(cPropertyDesc::List<&T::m_relationshipSets>(gcPropertyKind_Enumeration,
            "Relationship Sets", "User-defined object relationships", kMaxRelationshipSets)
                                            .Accepts(gcEnumeration::Type()))
            .StoredAt(10),
        // A value may be an entity template, sprite, dialog, sound, custom animation, string
        // table, skin, custom attack or enumeration.
        cProperty(
            cPropertyDesc::ListAccessors<&T::SetRelationshipData, &T::GetRelationshipData, &T::GetNumRelationships>(
                cPropertyKind_ObjectRelationship, "Relationships", "Default relationship values.", 0)
                .Accepts(cObject::Type())
                .ElementLabels<&T::GetRelationshipName>()),
        cField<&T::m_categories>(cPropertyDesc::List<&T::m_categories>(gcPropertyKind_EnumEntryRef, "Categories",
            "User-defined Categories for this template", kMaxSets)
                                      .Accepts(gcEnumeration::Type()))
            .StoredAt(11),
        cGroupStart("Misc"),
        cField<&T::m_attachNode>(cPropertyKind_Name, "Attach Node",
            "Can be used when attaching an instance of this template to another entity.")
            .StoredAt(13),
        cField<&T::m_spawnFromNode>(cPropertyKind_Name, "Spawn From Node",
            "Used when spawning an instance of this template to a node.")
            .StoredAt(14),
        cProperty(cPropertyDesc::Field<&T::m_hFireContTemplate>(gcPropertyKind_Handle, "Fire Controller Template",
            "Selects the fire controller template.")
                       .Accepts(gcFireContTemplate::Type())),
        cProperty(cPropertyDesc::List<&T::m_particles>(gcPropertyKind_Handle, "Particles", "New particle systems.",
            kMaxParticles)
                       .Accepts(eGeomTemplate::Type())),
        // Stored, not shown. The stored instance size is measured afresh once a block is read.
        cField<&T::m_nInstanceSize>().StoredAt(12),
        cField<&T::m_layerMask>().StoredAt(17),
        cField<&T::m_relationships>().StoredAt(18),
    });
    return s_fields;
}

// A read that fails midway may have filled some members already, so they are all put back to the
// cleared state rather than left half loaded.
bool gcEntityTemplate::Read(cFile& file, cMemPool* pool)
{
    if (!cReflected::Read(file, pool)) {
        ClearFields();
        return false;
    }
    return true;
}

// Finishes a template whose fields were just read. The pool is found from the object's own
// address, so the lists are reset in the pool that holds the template. Reset has to come before
// the measurement, because the trial entity is built from this template's lists.
bool gcEntityTemplate::OnRead(unsigned int /*version*/)
{
    Reset(cMemPool::GetPoolFromPtr(this), false);
    CalcInstanceSize();
    return true;
}

// Puts the members declared by this class back to their empty state; what the base classes hold is
// not touched. The instance size goes back to 0 as well, so a later spawn measures again instead
// of using the size of the old content.
void gcEntityTemplate::ClearFields()
{
    m_nInstanceSize = 0;
    m_hModelTemplate.Empty();
    m_subGeoms.RemoveAll();
    m_sounds.RemoveAll();
    m_rumbles.RemoveAll();
    m_controllers.RemoveAll();
    m_partialControllers.RemoveAll();
    m_nDefaultController = 0;
    m_nFlags = 0;
    m_constants.RemoveAll();
    m_variables.RemoveAll();
    m_timeSinceSets.Clear();
    m_relationshipSets.Clear();
    m_categories.Clear();
    m_relationships.Clear();
    m_attachNode = cName();
    m_spawnFromNode = cName();
    m_eNetworkReplication = kReplicated;
    m_layerMask = cBitmask(1);
    m_hFireContTemplate.Empty();
    m_particles.Clear();
}

// ---- Reset ----

void gcEntityTemplate::Reset(cMemPool* pool, bool full)
{
    // OnRead passes false here, which leaves the base object's state alone and resets only the
    // lists below.
    if (full) {
        cObject::Reset(pool, full);
    }
    m_constants.Reset(pool);
    m_variables.Reset(pool);
    m_controllers.Reset(pool);
    m_partialControllers.Reset(pool);
    // Without the flag there are no default values at all: GetRelationship then gives null for
    // every key and GetNumRelationships gives 0.
    if (!GetFlag(kAssignDefaultRelationships)) {
        m_relationships.Clear();
        return;
    }
    // One row for each relationship set, at the same index, and in it one handle for each entry of
    // the set's enumeration. Two sets with 3 and 2 entries give rows of 3 and 2, which the editor
    // sees as 5 values in a flat list. The lookups use a set's index directly as the row index, so
    // the two lists must keep the same order.
    m_relationships.SetSize(m_relationshipSets.GetSize(), {});
    for (int set = 0; set < m_relationships.GetSize(); ++set) {
        const gcEnumeration* const enumeration = m_relationshipSets[set].Get();
        // An enumeration that is missing or failed to load has no entry count to go by, so its row
        // is not resized. The row itself stays, or the rows after it would shift against their
        // sets.
        if (enumeration != nullptr && !enumeration->DidLoadFail()) {
            m_relationships[set].SetSize(enumeration->GetSize(), cHandle());
        }
    }
}

// ---- Queries ----

void gcEntityTemplate::SetFlag(int bits, bool on)
{
    // Several bits may be set or cleared at once. The flags are kept in eight bits, so a bit above
    // 0x80 would be lost in the cast.
    m_nFlags = static_cast<uint8_t>(on ? (m_nFlags | bits) : (m_nFlags & ~bits));
}

int gcEntityTemplate::BuildControllerList(char** names) const
{
    // Writes one line for each slot, such as "0: <unnamed>", and returns how many. The caller
    // provides a buffer of kControllerNameSize characters for each controller. Empty slots are
    // listed too, so that a line's position stays equal to the controller's index in the array.
    for (int i = 0; i < m_controllers.GetSize(); ++i) {
        constexpr int kIndexRoom = 16; // "%i: " of any index
        char name[kControllerNameSize - kIndexRoom] = "<unnamed>";
        if (const gcEntityControllerTemplate* const controller = m_controllers[i]) {
            controller->GetName(name);
        }
        std::snprintf(names[i], kControllerNameSize, "%i: %s", i, name);
    }
    return m_controllers.GetSize();
}

namespace {

// The index of the first set whose enumeration is enumeration; -1 when none.
int FindSetIndex(const cBaseArrayT<gcFloatSet>& sets, const cHandleT<gcEnumeration>& enumeration)
{
    for (int i = 0; i < sets.GetSize(); ++i) {
        // Empty slots are passed over but still count, so the result indexes the list itself.
        if (sets[i] != nullptr && sets[i]->GetEnumeration() == enumeration) {
            return i;
        }
    }
    return -1;
}

} // namespace

int gcEntityTemplate::FindConstantsIndex(const cHandleT<gcEnumeration>& enumeration) const
{
    return FindSetIndex(m_constants, enumeration);
}

int gcEntityTemplate::FindVariablesIndex(const cHandleT<gcEnumeration>& enumeration) const
{
    return FindSetIndex(m_variables, enumeration);
}

int gcEntityTemplate::FindTimeSinceSetIndex(const cHandleT<gcEnumeration>& enumeration) const
{
    for (int i = 0; i < m_timeSinceSets.GetSize(); ++i) {
        if (m_timeSinceSets[i] == enumeration) {
            return i;
        }
    }
    return -1;
}

bool gcEntityTemplate::HasCategory(const gcEnumEntryRef& entry) const
{
    // The entry is checked before the list is searched: one whose enumeration cannot be resolved,
    // or whose sub-entry is not valid in it, counts as no category even if the same reference
    // stands in the list.
    const gcEnumeration* const enumeration = entry.Get();
    if (enumeration == nullptr || !enumeration->IsValid(entry.sub, 0)) {
        return false;
    }
    for (int i = 0; i < m_categories.GetSize(); ++i) {
        if (m_categories[i] == entry) {
            return true;
        }
    }
    return false;
}

// ---- Measuring and spawning ----

void gcEntityTemplate::CalcInstanceSize()
{
    // Cleared first, so that leaving early means "not measured" instead of keeping an outdated
    // size.
    m_nInstanceSize = 0;
    // A trial entity is built in this temporary pool, and what it takes there becomes the instance
    // size. The trial is given its template and a full Reset, so the memory taken by Reset is part
    // of the measure.
    cStaticMemPool pool("Spawn Size", kMeasurePoolBytes, 0);
    unsigned int used = 0;
    if (gcEntity* const trial = gcEntity::New(&pool, this)) {
        trial->m_hTemplate = cHandleT<gcEntityTemplate>(this);
        trial->Reset(&pool, true);
        // Read while the trial still exists, since deleting it gives its memory back.
        used = pool.GetAllocator()->GetUsedSize();
        delete trial;
    }
    // The allocator's range is larger than the pool's budget: what the budget does not
    // hold did not fit, even where the allocations succeeded.
    if (used == 0 || used > kMeasurePoolBytes) {
        cLogWarn_("gcEntityTemplate: an instance of [%s] does not fit the [%u] bytes it is measured in.", GetName(),
                  kMeasurePoolBytes);
        return;
    }
    m_nInstanceSize = used;
}

gcEntity* gcEntityTemplate::CreateDynamicInstance(const cGUID& guid, int initialController, int netClientId)
{
    // The limit is tested before the pool is touched. Unlike the failures below, this one is
    // silent, so callers must expect null without a log line.
    if (gcEntity::s_nActiveEntities >= gcEntity::kMaxActiveEntities) {
        return nullptr;
    }
    cMemPool* const pool = gcRunningGame::Get().GetDynamicInstancesPool();
    if (pool == nullptr) {
        cLogWarn_("gcEntityTemplate: no game to spawn [%s] in.", GetName());
        return nullptr;
    }
    if (m_nInstanceSize == 0) {
        CalcInstanceSize(); // a template made in code, never read
        // The measurement itself can fail, and without a size no block can be reserved.
        if (m_nInstanceSize == 0) {
            cLogWarn_("gcEntityTemplate: [%s] has no measured instance size; nothing spawned.", GetName());
            return nullptr;
        }
    }
    gcEntity* entity = nullptr;
    {
        // The braces bound the life of this block: construction, identity and OnSpawned happen
        // inside it, and it is closed before the manager and the world get the entity. Whatever
        // these steps allocate has to fit in the measured size.
        const cMemBlockAllocation block(pool, m_nInstanceSize, true);
        entity = block ? gcEntity::New(pool, this) : nullptr;
        if (entity == nullptr) {
            cLogWarn_("Unable to spawn Entity: [%s].  Out of memory.", GetName());
            return nullptr;
        }
        // A valid identity from the caller is kept as it is; otherwise one is made from two random
        // words.
        if (guid.IsValid()) {
            entity->SetGUID(guid);
        } else {
            // A local-only entity draws from cIRand, so spawning one takes nothing from the cRand
            // sequence. The words are drawn in separate statements because the order in which
            // function arguments are evaluated is not fixed, and the two draws must not change
            // places.
            const bool local = m_eNetworkReplication == kLocalOnly;
            const uint32_t word0 = local ? cIRand() : cRand();
            const uint32_t word1 = local ? cIRand() : cRand();
            entity->SetGUID(cGUID(word0, word1));
        }
        entity->m_hTemplate = cHandleT<gcEntityTemplate>(this);
        // A negative index leaves the entity's own initial controller in place. The member has
        // eight signed bits, so an index must not exceed 127.
        if (initialController >= 0) {
            entity->m_nInitialController = static_cast<int8_t>(initialController);
        }
        entity->OnSpawned(pool, cName(GetName()), netClientId);
    }
    // When the manager refuses the entity, it is deleted within a block scope opened on the entity
    // itself, to match the block it was built in, and the caller gets null.
    if (!cManager::Add(entity)) {
        const cMemBlockAllocation scope(entity, true);
        delete entity;
        return nullptr;
    }
    // Without a current world the entity is still returned, registered but placed in no world.
    if (eWorld* const world = gcRunningMap::Get().GetWorld()) {
        entity->AddToWorld(world);
    }
    return entity;
}
