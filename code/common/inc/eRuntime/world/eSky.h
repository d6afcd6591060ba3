#pragma once

// eSky: the data object whose geometry is drawn behind and around everything else: a list
// of pre-scene geometry, drawn first in the pre-scene layer, and a list of effect geometry
// drawn in the layers of its own materials. It owns the instances in both lists. A room
// environment culls it once per cull pass. Each list entry names a geometry template; the
// sky owns its effect entries and one instance per entry, made in its read pool. Main thread.

#include "cFoundation/container/cArray.h"
#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cObject.h"
#include "eRuntime/system/eResourceGroup.h"
#include "eRuntime/world/eSkyGeomTemplate.h"

#include "cFoundation/object/cPropertyDesc.h"

class eCamera;
class eCameraBins;
class eGeom;
class eGeomTemplate;
class eStaticGeomTemplate;
class mFrustum;

// The property kind of references to skies.
inline constexpr cPropertyKind ePropertyKind_Sky = cPropertyKind(71);

class eSky : public cReflected<eSky, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eSky", .friendlyName = "Sky", .id = 473,
        .dataDirectory = "Skies", .fileExtension = "sky"};
    static constexpr unsigned int kCullClipFlags = 64; // the clip flags every instance is culled with
    static constexpr unsigned int kVersion = 5; // of the stored block
    static constexpr unsigned int kOldestVersion = 3; // the oldest block read
    static constexpr uint32_t kListLimit = 50; // entries an editor offers in each list

    explicit eSky(cBase* owner)
        : cReflected(owner), m_effectTemplates(this), m_preSceneGeoms(this), m_effectGeoms(this)
    {
    }
    eSky(const eSky&) = delete;
    // Every field; the copy holds copies of the source's entries and instances of its own.
    eSky& operator=(const eSky& source);

    // Stored: the pre-scene templates, then the effect entries. Versions 3 to 5; false,
    // logged, with the block skipped, for another version or (both lists and the instances
    // emptied) a bad count. The visit: cObject's, then every pre-scene template and every
    // effect entry.
    static const cFields& Fields();
    // Reset(pool, false) once a block was read.
    bool OnRead(unsigned int version);
    // Rebuilds one instance per entry of each list: an instance of an unchanged template is
    // kept, a missing entry or an unresolved template leaves its slot empty.
    void Reset(cMemPool* pool, bool full) override;

    const cArray<cHandleT<eStaticGeomTemplate>>& GetPreSceneTemplates() const { return m_preSceneTemplates; }
    cArray<cHandleT<eStaticGeomTemplate>>& GetPreSceneTemplates() { return m_preSceneTemplates; }
    const cBaseArrayT<eSkyGeomTemplate>& GetEffectTemplates() const { return m_effectTemplates; }
    cBaseArrayT<eSkyGeomTemplate>& GetEffectTemplates() { return m_effectTemplates; }

    // The pre-scene instances with the layer override on in PreScene, then the override off
    // (Normal) and the effect instances, each with clip flags 64, no override materials
    // and opacity 1. Empty slots are skipped.
    void Cull(unsigned int cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins) const;

    const cBaseArrayT<eGeom>& GetPreSceneGeoms() const { return m_preSceneGeoms; }
    cBaseArrayT<eGeom>& GetPreSceneGeoms() { return m_preSceneGeoms; }
    const cBaseArrayT<eGeom>& GetEffectGeoms() const { return m_effectGeoms; }
    cBaseArrayT<eGeom>& GetEffectGeoms() { return m_effectGeoms; }

private:
    // The two lists as the block's version stores them: version 5 the entries whole,
    // version 4 bare handles after one scale for all, version 3 the instances after a
    // dropped word. False when a count is refused.
    // ReadTemplates empties both lists and the instances when ReadTemplateLists fails.
    void WriteTemplates(cWriteBlock& block) const;
    bool ReadTemplates(cReadBlock& block);
    bool ReadTemplateLists(cReadBlock& block);
    // Version 4 stores bare template handles with one scale for all: an entry for each.
    void MakeEffectTemplates(const cArray<cHandleT<eStaticGeomTemplate>>& handles, float scale, cMemPool* pool);
    // Makes slot index of geoms the instance of geomTemplate (see CreateAndResetInstance).
    eGeom* ResetInstance(cMemPool* pool, cBaseArrayT<eGeom>& geoms, int index, const eGeomTemplate* geomTemplate);
    // The number of effect entries and entry index, for the editor.
    int GetNumEffectTemplates() const { return m_effectTemplates.GetSize(); }
    cBase* GetEffectTemplate(int index) const;

    // Culls each instance of geoms into bins.
    static void CullList(const cBaseArrayT<eGeom>& geoms, unsigned int cullId, const eCamera& camera,
                         const mFrustum& frustum, eCameraBins* bins);

    cArray<cHandleT<eStaticGeomTemplate>> m_preSceneTemplates;
    cBaseArrayT<eSkyGeomTemplate> m_effectTemplates; // owned, null where an entry was removed
    cBaseArrayT<eGeom> m_preSceneGeoms; // one instance per pre-scene template; not stored
    cBaseArrayT<eGeom> m_effectGeoms; // one instance per effect entry; not stored
};

class eSkyGroup : public eResourceGroup<eSkyGroup, eSky, 474, "eSkyGroup"> { using eResourceGroup::eResourceGroup; };

extern template class cReflected<eSky, cObject>;
extern template class cReflected<eSkyGroup, cGroup>;
