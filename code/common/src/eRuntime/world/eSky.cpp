/*
 * Builds the sky's geometry from two lists of templates and sends it to the camera's bins. Reset
 * makes one instance per template entry, at the same index in a parallel list, and Cull walks
 * those instances, the pre-scene ones under an override layer and the effect ones without it.
 * ReadTemplates accepts several block versions and turns the older forms into the current lists.
 * OnRead then relies on Reset to bring the instances into line with the templates.
 */
#include "eRuntime/world/eSky.h"

#include "eRuntime/geom/eGeom.h"
#include "eRuntime/geom/eStaticGeomTemplate.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/render/material/eGeomMtl.h"
#include "eRuntime/system/eReadHandles.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFieldTable.h"
#include "mAlgebra/mOCS.h"

#include <algorithm>

template class cReflected<eSky, cObject>;
template class cReflected<eSkyGroup, cGroup>;

eSky& eSky::operator=(const eSky& source)
{
    if (this != &source) {
        cObject::operator=(source);
        m_preSceneTemplates = source.m_preSceneTemplates;
        m_effectTemplates = source.m_effectTemplates;
        m_preSceneGeoms = source.m_preSceneGeoms;
        m_effectGeoms = source.m_effectGeoms;
    }
    return *this;
}

const cFields& eSky::Fields()
{
    using T = eSky;
    static const cFieldTable<3> s_fields("General", cNamed::Properties(), {
        cField<&T::m_preSceneTemplates>(cPropertyDesc::List<&T::m_preSceneTemplates>(cPropertyKind_FirstReference,
            "Pre-scene geom templates", "List of geom templates to draw first", kListLimit)
                                            .Accepts(eStaticGeomTemplate::Type()))
            .NotStored(),
        cField<&T::m_effectTemplates>(cPropertyDesc::ListAccessors<nullptr, &T::GetEffectTemplate,
            &T::GetNumEffectTemplates>(cPropertyKind_SubObject, "Effect geom templates",
            "List of geom templates used to apply glow and other effects to the sky", kListLimit)
                                          .Accepts(eSkyGeomTemplate::Type(), 1))
            .NotStored(),
        cStoredForm<&T::WriteTemplates, &T::ReadTemplates>(),
    });
    return s_fields;
}

// The const_cast is needed because the property list works with a non-const cBase pointer, while
// this accessor is const.
cBase* eSky::GetEffectTemplate(int index) const { return const_cast<eSkyGeomTemplate*>(m_effectTemplates.Get(index)); }

void eSky::WriteTemplates(cWriteBlock& block) const
{
    m_preSceneTemplates.Write(block);
    m_effectTemplates.Write(block);
}

// Instances come from the pool the sky itself lives in. Passing false skips the base class's Reset
// and rebuilds only the geometry.
bool eSky::OnRead(unsigned int /*version*/)
{
    Reset(cMemPool::GetPoolFromPtr(this), false);
    return true;
}

// A failed read empties all four lists, because ReadTemplateLists writes straight into the members
// and may stop halfway. Without this, instances and templates from different states could be left
// side by side.
bool eSky::ReadTemplates(cReadBlock& block)
{
    if (ReadTemplateLists(block)) {
        return true;
    }
    m_preSceneTemplates.Clear();
    m_effectTemplates.RemoveAll();
    m_preSceneGeoms.RemoveAll();
    m_effectGeoms.RemoveAll();
    return false;
}

// The version decides what surrounds the pre-scene handles. Version 4 puts one scale for all
// effects before them and a list of effect handles after; version 3 puts an unused word before
// them; version 5 follows them with complete effect entries. Versions other than 4 and 5 are
// followed by stored pre-scene geometry.
bool eSky::ReadTemplateLists(cReadBlock& block)
{
    const unsigned int version = block.GetVersion();
    float sharedScale = 1.0f;
    if (version == 4) {
        block.Read(sharedScale);
    } else if (version == 3) {
        // The word is read only to move past it; otherwise the handles would be read from the
        // wrong position.
        uint32_t dropped = 0;
        block.Read(dropped);
    }
    if (!eReadHandles(block, this, "eSky", &m_preSceneTemplates)) {
        return false;
    }
    if (version == 5) {
        return m_effectTemplates.Read(block);
    }
    m_effectTemplates.RemoveAll();
    if (version == 4) {
        cArray<cHandleT<eStaticGeomTemplate>> effectHandles;
        if (!eReadHandles(block, this, "eSky", &effectHandles)) {
            return false;
        }
        MakeEffectTemplates(effectHandles, sharedScale, cMemPool::GetPoolFromPtr(this));
        return true;
    }
    if (!m_preSceneGeoms.Read(block)) {
        return false;
    }
    // The two lists are read separately and can differ in length, so only the common part is
    // paired: five geometries with three templates attach templates to the first three.
    const int templated = std::min(m_preSceneGeoms.GetSize(), m_preSceneTemplates.GetSize());
    for (int i = 0; i < templated; ++i) {
        if (eGeom* const geom = m_preSceneGeoms.Get(i)) {
            geom->SetTemplate(cHandleT<eGeomTemplate>(m_preSceneTemplates[i].Get()), true);
        }
    }
    return true;
}

// Gives every handle an entry of its own, owned by this sky and carrying the shared scale. Entries
// are appended, so the caller empties the list first.
void eSky::MakeEffectTemplates(const cArray<cHandleT<eStaticGeomTemplate>>& handles, float scale, cMemPool* pool)
{
    for (int i = 0; i < handles.GetSize(); ++i) {
        eSkyGeomTemplate* const entry = eSkyGeomTemplate::New(pool, this);
        entry->SetGeomTemplate(handles[i]);
        entry->SetScale(scale);
        m_effectTemplates.Add(entry);
    }
}

// The instance is taken out of its slot while CreateAndResetInstance works on it through a pointer
// passed by address. Whatever that pointer then holds goes back into the same slot, null included.
eGeom* eSky::ResetInstance(cMemPool* pool, cBaseArrayT<eGeom>& geoms, int index, const eGeomTemplate* geomTemplate)
{
    eGeom* geom = geoms.Take(index);
    eGeomTemplate::CreateAndResetInstance(pool, this, geomTemplate, &geom);
    geoms.Set(index, geom);
    return geom;
}

// Both instance lists are sized to their template lists first, since the loops store by template
// index. Calling it again passes the existing instances through ResetInstance.
void eSky::Reset(cMemPool* pool, bool full)
{
    if (full) {
        cObject::Reset(pool, full);
    }
    m_preSceneGeoms.SetSize(m_preSceneTemplates.GetSize());
    for (int i = 0; i < m_preSceneTemplates.GetSize(); ++i) {
        if (eGeom* const geom = ResetInstance(pool, m_preSceneGeoms, i, m_preSceneTemplates[i].Get())) {
            geom->SetGeomFlagsOnOff(eGeom::kGeomSky, 0);
            geom->SetScale(1.0f, eGeom::kGeomScaleAxes);
        }
    }
    m_effectGeoms.SetSize(m_effectTemplates.GetSize());
    for (int i = 0; i < m_effectTemplates.GetSize(); ++i) {
        const eSkyGeomTemplate* const entry = m_effectTemplates.Get(i);
        eGeom* const geom =
            entry != nullptr ? ResetInstance(pool, m_effectGeoms, i, entry->GetGeomTemplate().Get()) : nullptr;
        // Reached for a missing entry or when no instance came back. Clearing the slot drops an
        // instance left there by an earlier Reset, which Cull would otherwise go on drawing.
        if (geom == nullptr) {
            m_effectGeoms.Set(i, nullptr);
            continue;
        }
        geom->SetScale(entry->GetScale(), eGeom::kGeomScaleAxes); // no less than eGeom::kMinScale
        // A world-relative entry is placed by its own position, heading and pitch and is not given
        // the sky flag here. Other entries get the flag and no placement.
        if (entry->IsWorldRelative()) {
            mBasis basis;
            basis.SetHP(entry->GetHeading(), entry->GetPitch());
            geom->SetLocalToWorld(mOCS(entry->GetPosition(), basis));
        } else {
            geom->SetGeomFlagsOnOff(eGeom::kGeomSky, 0);
        }
    }
}

void eSky::CullList(const cBaseArrayT<eGeom>& geoms, unsigned int cullId, const eCamera& camera,
                    const mFrustum& frustum, eCameraBins* bins)
{
    for (int i = 0; i < geoms.GetSize(); ++i) {
        if (const eGeom* const geom = geoms.Get(i)) {
            geom->Cull(cullId, camera, frustum, bins, kCullClipFlags, 0, nullptr, 1.0f);
        }
    }
}

// The override has to be switched off between the lists, or the effect geometry would land in the
// pre-scene layer too. Leaving it off also returns the bins without an override to whoever fills
// them next.
void eSky::Cull(unsigned int cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins) const
{
    bins->SetOverrideLayer(true, static_cast<eGeomMtl::eLayer>(eDrawInfo::kLayerPreScene));
    CullList(m_preSceneGeoms, cullId, camera, frustum, bins);
    bins->SetOverrideLayer(false, eGeomMtl::kLayerNormal);
    CullList(m_effectGeoms, cullId, camera, frustum, bins);
}
