#pragma once

// gcEntityTemplate: the designer's recipe every entity is built from (gcEntity::Reset): its
// model, sub-geometries, sounds and rumble, primary and partial controller templates, script
// constants, variables, time-since sets, relationship sets with their default values and
// categories, network replication mode, fire container template and particle systems; and
// the creation of dynamic instances, each in one block of the measured instance size in the
// game's "Dynamic Instances" pool. Loaded by GUID from "EntityTemplates" ("et") by its
// group; it owns its arrays and their objects and never tracks its instances. Main thread,
// except that the loader thread may read it.
//
// The operations live in files by concern: gcEntityTemplate.cpp (fields, properties, the
// stored block, reset, visiting, measuring, spawning) and gcEntityTemplateRelationships.cpp
// (the default relationship values).

#include "gcKernel/entity/controller/gcEntityGeomConfig.h"
#include "gcKernel/entity/gcEntityRumbleConfig.h"
#include "gcKernel/entity/gcEntitySoundConfig.h"
#include "gcKernel/entity/controller/gcEntityControllerTemplate.h"
#include "gcKernel/entity/controller/gcPartialEntityControllerTemplate.h"
#include "gcKernel/script/data/gcFloatSet.h"
#include "gcKernel/script/gcEnumeration.h"

#include "eRuntime/geom/eGeomTemplate.h"
#include "eRuntime/model/eDynamicModelTemplate.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/container/cBitmask.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cReflected.h"
#include "cFoundation/system/cGUID.h"
#include "cFoundation/text/cName.h"

#include <cstdint>

class cEnum;
class cPropertyDesc;
class gcEntity;

class gcEntityTemplate : public cReflected<gcEntityTemplate, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcEntityTemplate", .friendlyName = "Entity Template", .id = 142,
        .dataDirectory = "EntityTemplates", .fileExtension = "et", .flags = 5};
    static constexpr unsigned int kVersion = 18; // of the stored block, written and newest read
    static constexpr unsigned int kOldestVersion = 16; // no fire container template, no particles
    static constexpr unsigned int kMeasurePoolBytes = 32768; // of the "Spawn Size" scratch pool

    // "EntityTemplateFlags".
    enum gcFlags : uint8_t {
        kUseLightGrid = 1,
        kNoMemoryCardSave = 2,
        kAssignDefaultRelationships = 4,
        kNoFarClip = 8,
    };

    // "NetworkReplication".
    enum gcNetworkReplication : int32_t {
        kReplicated = 0,
        kSimulated = 1,
        kLocalOnly = 2,
        kSimulatedReliable = 3,
    };

    explicit gcEntityTemplate(cBase* owner);
    gcEntityTemplate& operator=(const gcEntityTemplate& source) = default;

    // ---- Data object (gcEntityTemplate.cpp) ----

    void Reset(cMemPool* pool, bool full) override;
    // "General", "Controllers", "Attributes", "Misc" (returned). The block (versions 16 to
    // 18) and the reference visit have orders of their own: the rows give the visit's, their
    // places the block's.
    static const cFields& Fields();
    // After a block was read: a reset and a fresh measurement of the instance size.
    bool OnRead(unsigned int version);
    // The table's read; a block that failed leaves the defaults of a new template.
    bool Read(cFile& file, cMemPool* pool) override;

    bool GetFlag(int bits) const { return (m_nFlags & bits) != 0; }
    void SetFlag(int bits, bool on);
    // Writes "%i: %s" for each controller template ("<unnamed>" for an empty slot) into
    // names[i], which holds kControllerNameSize characters; returns their count.
    static constexpr int kControllerNameSize = 256;
    int BuildControllerList(char** names) const;
    int FindConstantsIndex(const cHandleT<gcEnumeration>& enumeration) const;
    int FindVariablesIndex(const cHandleT<gcEnumeration>& enumeration) const;
    int FindTimeSinceSetIndex(const cHandleT<gcEnumeration>& enumeration) const;
    bool HasCategory(const gcEnumEntryRef& entry) const;

    // A new dynamic instance in the game's "Dynamic Instances" pool, named after the template
    // and added to the current map's world (to none without a map); null when 1,000 entities
    // are active, the pool is full or the template could not be measured (both logged), or
    // the object manager refuses it. An invalid guid draws a new one; a negative
    // initialController keeps the template's "Default Controller".
    gcEntity* CreateDynamicInstance(const cGUID& guid, int initialController, int netClientId);
    uint32_t GetInstanceSize() const { return m_nInstanceSize; }

    // ---- Default relationships (gcEntityTemplateRelationships.cpp) ----

    int FindRelationshipSetIndex(const cHandleT<gcEnumeration>& enumeration) const;
    bool HasRelationshipSet(const cHandleT<gcEnumeration>& enumeration) const
    {
        return FindRelationshipSetIndex(enumeration) >= 0;
    }
    void FindRelationshipSet(const gcEnumEntryRef& key, bool report, int* outSet, int* outEntry) const;
    cObject* GetRelationship(const gcEnumEntryRef& key) const;
    cObject* GetRelationship(int set, int entry) const;
    int GetRelationships(const cHandleT<gcEnumeration>& enumeration, int max, cObject** out) const;
    int GetNumRelationships() const;
    bool GetRelationshipArrayIndex(int flatIndex, int& outSet, int& outEntry) const;
    cHandle GetRelationshipData(int flatIndex) const;
    void SetRelationshipData(int flatIndex, const cHandle& value);
    void GetRelationshipName(int flatIndex, char* out) const;
    // The place of a flat index in the walk the names use: the sets whose enumeration
    // resolves, in order, each covering its entry count. False beyond the last.
    bool FindRelationshipNamePlace(int flatIndex, const gcEnumeration** outEnumeration, int* outSet,
                                   int* outEntry) const;
    // The flat numbering over lists of values (a template's defaults, an entity's own):
    // the total count, and the list and place of flatIndex (false when it lies beyond).
    static int CountRelationshipValues(const cArray<cArray<cHandle>>& lists);
    static bool FindRelationshipValue(const cArray<cArray<cHandle>>& lists, int flatIndex, int& outSet,
                                      int& outEntry);

    // ---- Fields ----

    const cHandleT<eDynamicModelTemplate>& GetModelTemplate() const { return m_hModelTemplate; }
    void SetModelTemplate(const cHandleT<eDynamicModelTemplate>& model) { m_hModelTemplate = model; }
    cBaseArrayT<gcEntityGeomConfig>& GetSubGeoms() { return m_subGeoms; }
    const cBaseArrayT<gcEntityGeomConfig>& GetSubGeoms() const { return m_subGeoms; }
    cBaseArrayT<gcEntitySoundConfig>& GetSounds() { return m_sounds; }
    const cBaseArrayT<gcEntitySoundConfig>& GetSounds() const { return m_sounds; }
    cBaseArrayT<gcEntityRumbleConfig>& GetRumbles() { return m_rumbles; }
    const cBaseArrayT<gcEntityRumbleConfig>& GetRumbles() const { return m_rumbles; }
    cBaseArrayT<gcEntityControllerTemplate>& GetControllers() { return m_controllers; }
    const cBaseArrayT<gcEntityControllerTemplate>& GetControllers() const { return m_controllers; }
    cBaseArrayT<gcPartialEntityControllerTemplate>& GetPartialControllers() { return m_partialControllers; }
    const cBaseArrayT<gcPartialEntityControllerTemplate>& GetPartialControllers() const
    {
        return m_partialControllers;
    }
    int GetDefaultController() const { return m_nDefaultController; }
    void SetDefaultController(int index) { m_nDefaultController = static_cast<int8_t>(index); }
    uint8_t GetFlags() const { return m_nFlags; }
    cBaseArrayT<gcFloatSet>& GetConstants() { return m_constants; }
    const cBaseArrayT<gcFloatSet>& GetConstants() const { return m_constants; }
    cBaseArrayT<gcFloatSet>& GetVariables() { return m_variables; }
    const cBaseArrayT<gcFloatSet>& GetVariables() const { return m_variables; }
    cArray<cHandleT<gcEnumeration>>& GetTimeSinceSets() { return m_timeSinceSets; }
    const cArray<cHandleT<gcEnumeration>>& GetTimeSinceSets() const { return m_timeSinceSets; }
    cArray<cHandleT<gcEnumeration>>& GetRelationshipSets() { return m_relationshipSets; }
    const cArray<cHandleT<gcEnumeration>>& GetRelationshipSets() const { return m_relationshipSets; }
    cArray<gcEnumEntryRef>& GetCategories() { return m_categories; }
    const cArray<gcEnumEntryRef>& GetCategories() const { return m_categories; }
    cArray<cArray<cHandle>>& GetDefaultRelationships() { return m_relationships; }
    const cArray<cArray<cHandle>>& GetDefaultRelationships() const { return m_relationships; }
    const cName& GetAttachNode() const { return m_attachNode; }
    void SetAttachNode(const cName& node) { m_attachNode = node; }
    const cName& GetSpawnFromNode() const { return m_spawnFromNode; }
    void SetSpawnFromNode(const cName& node) { m_spawnFromNode = node; }
    gcNetworkReplication GetNetworkReplication() const { return m_eNetworkReplication; }
    void SetNetworkReplication(gcNetworkReplication mode) { m_eNetworkReplication = mode; }
    const cBitmask& GetLayerMask() const { return m_layerMask; }
    const cHandle& GetFireContTemplate() const { return m_hFireContTemplate; } // gcFireContTemplate
    void SetFireContTemplate(const cHandle& fireContTemplate) { m_hFireContTemplate = fireContTemplate; }
    cArray<cHandleT<eGeomTemplate>>& GetParticles() { return m_particles; }
    const cArray<cHandleT<eGeomTemplate>>& GetParticles() const { return m_particles; }

protected:
    // The bytes one instance uses, measured by resetting a trial entity in the scratch pool
    // "Spawn Size"; 0, logged, when the trial entity does not fit that pool.
    void CalcInstanceSize();

private:
    // gcEntityTemplate.cpp
    // Back to the defaults of a new template, for a block that failed half-way.
    void ClearFields();
    // The editor's view of an owned array member M: element i (null outside), a new
    // element i (owned from now on; outside the array, or of a class the array does not
    // hold, it is refused and stays the caller's), the count.
    template <auto M>
    cBase* GetOwned(int i) const;
    template <auto M>
    void SetOwned(int i, cBase* element);
    template <auto M>
    int GetOwnedCount() const;
    // The property record of the owned array M.
    template <auto M>
    static cPropertyDesc OwnedList(const char* name, const char* description, uint32_t limit);

    uint32_t m_nInstanceSize = 0;
    cHandleT<eDynamicModelTemplate> m_hModelTemplate;
    cBaseArrayT<gcEntityGeomConfig> m_subGeoms {this};
    cBaseArrayT<gcEntitySoundConfig> m_sounds {this};
    cBaseArrayT<gcEntityRumbleConfig> m_rumbles {this};
    cBaseArrayT<gcEntityControllerTemplate> m_controllers {this};
    cBaseArrayT<gcPartialEntityControllerTemplate> m_partialControllers {this};
    int8_t m_nDefaultController = 0;
    uint8_t m_nFlags = 0; // gcFlags
    cBaseArrayT<gcFloatSet> m_constants {this};
    cBaseArrayT<gcFloatSet> m_variables {this};
    cArray<cHandleT<gcEnumeration>> m_timeSinceSets;
    cArray<cHandleT<gcEnumeration>> m_relationshipSets;
    cArray<gcEnumEntryRef> m_categories;
    cArray<cArray<cHandle>> m_relationships; // defaults, one list per relationship set
    cName m_attachNode;
    cName m_spawnFromNode;
    gcNetworkReplication m_eNetworkReplication = kReplicated;
    cBitmask m_layerMask {1};
    cHandle m_hFireContTemplate; // gcFireContTemplate, built with the fire containers
    cArray<cHandleT<eGeomTemplate>> m_particles;
};

const cEnum* cGetEnum(gcEntityTemplate::gcFlags);
const cEnum* cGetEnum(gcEntityTemplate::gcNetworkReplication);

extern template class cReflected<gcEntityTemplate, cObject>;
