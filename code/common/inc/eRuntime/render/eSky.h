#pragma once

// eSky: the data object whose geometry is drawn behind and around everything else: a list
// of pre-scene geometry, drawn first in the pre-scene layer, and a list of effect geometry
// drawn in the layers of its own materials. It owns the instances in both lists. A room
// environment culls it once per cull pass. So far the sky holds the two lists and culls
// them; its templates and stored form come with the rest of the sky. Main thread.

#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cObject.h"
#include "eRuntime/render/material/eResourceGroup.h"

#include "cFoundation/object/cPropertyDesc.h"

class eCamera;
class eCameraBins;
class eGeom;
class mFrustum;

// The property kind of references to skies.
inline constexpr cPropertyKind ePropertyKind_Sky = cPropertyKind(71);

class eSky : public cReflected<eSky, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eSky", .friendlyName = "Sky", .id = 473,
        .dataDirectory = "Skies", .fileExtension = "sky"};
    static constexpr unsigned int kCullClipFlags = 64; // the clip flags every instance is culled with

    explicit eSky(cBase* owner) : cReflected(owner), m_preSceneGeoms(this), m_effectGeoms(this) {}
    eSky(const eSky&) = delete;
    eSky& operator=(const eSky& source);

    // The pre-scene instances with the layer override on in PreScene, then the override off
    // (Normal) and the effect instances, each with clip flags 64, no override materials
    // and opacity 1. Empty slots are skipped.
    void Cull(unsigned int cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins) const;

    const cBaseArrayT<eGeom>& GetPreSceneGeoms() const { return m_preSceneGeoms; }
    cBaseArrayT<eGeom>& GetPreSceneGeoms() { return m_preSceneGeoms; }
    const cBaseArrayT<eGeom>& GetEffectGeoms() const { return m_effectGeoms; }
    cBaseArrayT<eGeom>& GetEffectGeoms() { return m_effectGeoms; }

private:
    // Culls each instance of geoms into bins.
    static void CullList(const cBaseArrayT<eGeom>& geoms, unsigned int cullId, const eCamera& camera,
                         const mFrustum& frustum, eCameraBins* bins);

    cBaseArrayT<eGeom> m_preSceneGeoms; // one instance per pre-scene template; not stored
    cBaseArrayT<eGeom> m_effectGeoms; // one instance per effect entry; not stored
};

class eSkyGroup : public eResourceGroup<eSkyGroup, eSky, 474, "eSkyGroup"> { using eResourceGroup::eResourceGroup; };

extern template class cReflected<eSky, cObject>;
extern template class cReflected<eSkyGroup, cGroup>;
