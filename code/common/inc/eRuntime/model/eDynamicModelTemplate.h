#pragma once

// eDynamicModelTemplate: what dynamic models are made from: the dynamic mesh, the skins an
// instance may wear, the look-at, node and physics controllers its instances get, the fade
// and shadow settings and how fire damage changes the look. Holds handles to the mesh and
// skins (they belong to their groups) and owns its look-at and physics controller templates
// and its keyframed controller template; a copy owns copies of them. Loaded on the loader
// thread, read by its models on the main thread.

#include "eRuntime/geom/eDynamicGeomTemplate.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cBasePtr.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/text/cName.h"

#include <cstdint>

class eDynamicMesh;
class eDynamicModelLookAtTemplate;
class eKeyframedControllerTemplate;
class ePhysicsControllerTemplate;
class eSkin;

class eDynamicModelTemplate : public cReflected<eDynamicModelTemplate, eDynamicGeomTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eDynamicModelTemplate", .friendlyName = "Dynamic Model Template",
        .id = 44};
    static constexpr unsigned int kVersion = 18; // of the template's own block
    static constexpr unsigned int kOldestVersion = 9;
    static constexpr int kMaxPartialAnimationControllers = 8;
    static constexpr int kMaxSkins = 100; // the most an editor offers, and the most a block may list
    static constexpr int kMaxNodeControllers = 4; // the most an editor offers
    static constexpr int kMaxPhysicsControllerTemplates = 4; // the most an editor offers
    static constexpr float kMaxDistance = 5000.0f; // metres, the editable range of the distances

    // The plain settings, in their declaration order; the defaults are a fresh template's.
    struct eSettings {
        float secondPassFadeDistance = 1000.0f; // metres, 0 to kMaxDistance
        float nearFadeDistance = 0.0f; // metres, 0 to kMaxDistance; 0: no near fade
        float shadowExtrudeDistance = 3.0f; // metres, 0.1 to 10
        int partialAnimationControllers = 0; // 0 to kMaxPartialAnimationControllers
        bool castShadows = false;
        bool neverDrawShadow = false;
        bool zSort = false;
        bool increaseSecondPassAlpha = false;
        bool decreaseSecondPassAlpha = false;
        bool blacken = true;
        float blackenIntensity = 0.2f; // 0 to 1: the colour intensity when fully burned
    };

    explicit eDynamicModelTemplate(cBase* owner);
    eDynamicModelTemplate(const eDynamicModelTemplate&) = delete;
    // The lists free the controller templates they own.
    ~eDynamicModelTemplate() override;
    // The object part and every field; the owned controller templates are copied, so the
    // copy and the source never share (and never free twice) one of them.
    eDynamicModelTemplate& operator=(const eDynamicModelTemplate& source);

    // "General", "LOD" and "Scorch Effects", after the base's groups. Versions 9 to 18. The
    // fields change only when the whole block reads; a count the block cannot hold (or above
    // the limits models size fixed arrays by) fails it, logged. The visit: the object's own,
    // then the mesh, every skin, every look-at template and every physics controller
    // template; the keyframed controller template is not visited.
    static const cFields& Fields();
    // Reset(pool, false) once a block was read.
    bool OnRead(unsigned int version);
    const cType* GetInstanceType() const override;

    // Hands the mesh to the physics controller templates, makes the keyframed controller
    // template when there is none, and fits the look-at templates and node controller indices
    // to the mesh (look-at templates emptied without a mesh; a mesh that failed to load
    // changes nothing more).
    void Reset(cMemPool* pool, bool full) override;

    // True when the mesh resolves, has visibility data without skin and uses a colour stream.
    bool CanUseColorStream() const;
    // The friendly type name of physics controller template index into out, "<none>" for an
    // empty entry (cPropertyListParams::kLabelSize characters).
    void GetPhysicsControllerType(int index, char* out) const;

    const eSettings& GetSettings() const { return m_settings; }
    const cHandleT<eDynamicMesh>& GetMesh() const { return m_mesh; }
    void SetMesh(const cHandleT<eDynamicMesh>& mesh) { m_mesh = mesh; }
    // An element may be empty or not resolve.
    cArray<cHandleT<eSkin>>& GetSkins() { return m_skins; }
    const cArray<cHandleT<eSkin>>& GetSkins() const { return m_skins; }
    float GetSecondPassFadeDistance() const { return m_settings.secondPassFadeDistance; }
    void SetSecondPassFadeDistance(float distance) { m_settings.secondPassFadeDistance = distance; }
    float GetNearFadeDistance() const { return m_settings.nearFadeDistance; }
    void SetNearFadeDistance(float distance) { m_settings.nearFadeDistance = distance; }
    float GetShadowExtrudeDistance() const { return m_settings.shadowExtrudeDistance; }
    void SetShadowExtrudeDistance(float distance) { m_settings.shadowExtrudeDistance = distance; }
    int GetPartialAnimationControllerCount() const { return m_settings.partialAnimationControllers; }
    void SetPartialAnimationControllerCount(int count) { m_settings.partialAnimationControllers = count; }
    bool IsCastShadows() const { return m_settings.castShadows; }
    void SetCastShadows(bool on) { m_settings.castShadows = on; }
    bool IsNeverDrawShadow() const { return m_settings.neverDrawShadow; }
    void SetNeverDrawShadow(bool on) { m_settings.neverDrawShadow = on; }
    bool IsZSort() const { return m_settings.zSort; }
    void SetZSort(bool on) { m_settings.zSort = on; }
    bool IsIncreaseSecondPassAlpha() const { return m_settings.increaseSecondPassAlpha; }
    void SetIncreaseSecondPassAlpha(bool on) { m_settings.increaseSecondPassAlpha = on; }
    bool IsDecreaseSecondPassAlpha() const { return m_settings.decreaseSecondPassAlpha; }
    void SetDecreaseSecondPassAlpha(bool on) { m_settings.decreaseSecondPassAlpha = on; }
    bool IsBlacken() const { return m_settings.blacken; }
    void SetBlacken(bool on) { m_settings.blacken = on; }
    float GetBlackenIntensity() const { return m_settings.blackenIntensity; }
    void SetBlackenIntensity(float intensity) { m_settings.blackenIntensity = intensity; }

    // Entry i matches look-at record i of the mesh; an entry may be empty.
    cBaseArrayT<eDynamicModelLookAtTemplate>& GetLookAtTemplates() { return m_lookAtTemplates; }
    const cBaseArrayT<eDynamicModelLookAtTemplate>& GetLookAtTemplates() const { return m_lookAtTemplates; }
    // An entry may be empty.
    cBaseArrayT<ePhysicsControllerTemplate>& GetPhysicsControllerTemplates() { return m_physicsControllerTemplates; }
    const cBaseArrayT<ePhysicsControllerTemplate>& GetPhysicsControllerTemplates() const
    {
        return m_physicsControllerTemplates;
    }
    // Null until Reset makes one.
    eKeyframedControllerTemplate* GetKeyframedControllerTemplate() const;
    cArray<cName>& GetNodeControllerNames() { return m_nodeControllerNames; }
    const cArray<cName>& GetNodeControllerNames() const { return m_nodeControllerNames; }
    // One per node controller name after Reset: its node in the mesh, -1 when the mesh has none.
    const cArray<int16_t>& GetNodeControllerIndices() const { return m_nodeControllerIndices; }

private:
    // The template's block after the base's, in the form of the block's version; read
    // aside, so that a block that fails leaves the fields as they were (and the owned
    // lists, read in place, empty once they began).
    void WriteTemplate(cWriteBlock& block) const;
    bool ReadTemplate(cReadBlock& block);
    // An unnamed template takes the name of the mesh chosen.
    void OnMeshChanged();
    // The editor's views of the owned lists.
    cBase* GetLookAtTemplate(int index) const;
    int GetNumLookAtTemplates() const { return m_lookAtTemplates.GetSize(); }
    cBase* GetPhysicsControllerTemplate(int index) const;
    int GetNumPhysicsControllerTemplates() const { return m_physicsControllerTemplates.GetSize(); }

    cHandleT<eDynamicMesh> m_mesh;
    cArray<cHandleT<eSkin>> m_skins;
    eSettings m_settings;
    cBaseArrayT<eDynamicModelLookAtTemplate> m_lookAtTemplates; // owned, one per mesh look-at record
    cBaseArrayT<ePhysicsControllerTemplate> m_physicsControllerTemplates; // owned
    cBasePtrT<eKeyframedControllerTemplate> m_keyframedControllerTemplate; // owned; made by Reset
    cArray<cName> m_nodeControllerNames;
    cArray<int16_t> m_nodeControllerIndices; // built by Reset, one per name
};

extern template class cReflected<eDynamicModelTemplate, eDynamicGeomTemplate>;
