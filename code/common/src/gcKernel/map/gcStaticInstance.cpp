/*
 * Places one piece of static geometry, built from a template, in the world. The instance owns its
 * geometry and deletes it; Reset is the central step that reuses or rebuilds it and applies the
 * frame, scale and far clip switch again. Loading and assignment both end in Reset, so the
 * geometry follows the members. Activate then adds it to a world or removes it, and does nothing
 * while there is no geometry.
 */
#include "gcKernel/map/gcStaticInstance.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFieldTable.h"
#include "eRuntime/geom/eGeom.h"
#include "mAlgebra/mOCS.h"

#include <cstdint>

template class cReflected<gcStaticInstance, cObject>;
template class cReflected<gcStaticInstanceGroup, cGroup>;

gcStaticInstance::~gcStaticInstance()
{
    DestroyGeom();
}

void gcStaticInstance::DestroyGeom()
{
    delete m_pGeom;
    // Cleared because a failed read calls this first and the destructor calls it again later.
    m_pGeom = nullptr;
}

gcStaticInstance& gcStaticInstance::operator=(const gcStaticInstance& source)
{
    cObject::operator=(source);
    m_template = source.m_template;
    m_fScale = source.m_fScale;
    m_bNoFarClip = source.m_bNoFarClip; // kept, so the copy is drawn as the source is
    // The geometry is not shared with the source: this builds the copy's own from the template and
    // scale, which therefore have to be assigned first. The frame follows below, as Reset knows
    // only the one this instance had.
    Reset(cMemPool::GetPoolFromPtr(this), false);
    if (m_pGeom != nullptr && source.m_pGeom != nullptr) {
        m_pGeom->SetLocalToWorld(source.m_pGeom->GetLocalToWorld());
    }
    if (const eStaticGeomTemplate* const geomTemplate = m_template.Get()) {
        // Reset has just set the plain template name, so the generated one must come after it.
        GenerateName(geomTemplate->GetName());
    }
    return *this;
}

namespace {

// Version 9 holds two words before the switch, read and dropped.
bool ReadNoFarClip(bool& noFarClip, cReadBlock& block)
{
    if (block.GetVersion() == gcStaticInstance::kOldestVersion) {
        uint32_t dropped = 0;
        block.Read(dropped);
        block.Read(dropped);
    }
    block.Read(noFarClip);
    return true;
}

} // namespace

const cFields& gcStaticInstance::Fields()
{
    using T = gcStaticInstance;
    // The template stands before the geometry because ReadGeom already uses m_template.
    static const cFieldTable<4> s_fields("General", cNamed::Properties(), {
        cField<&T::m_template>(cPropertyKind_FirstReference, "Template", "Static Geom Template")
            .Shown([](cPropertyDesc& record) { record.Accepts(eStaticGeomTemplate::Type()); }),
        cStoredForm<&T::WriteGeom, &T::ReadGeom>(),
        cField<&T::m_fScale>(),
        cField<&T::m_bNoFarClip>(cPropertyKind_Bool, "No Far Clip", "When checked, far clip will be ignored")
            .ReadBy<&ReadNoFarClip>(),
    });
    return s_fields;
}

bool gcStaticInstance::OnRead(unsigned int /*version*/)
{
    Reset(cMemPool::GetPoolFromPtr(this), false);
    return true;
}

void gcStaticInstance::OnReadFailed()
{
    DestroyGeom();
}

void gcStaticInstance::WriteGeom(cWriteBlock& block) const
{
    block.WriteBase(m_pGeom);
}

bool gcStaticInstance::ReadGeom(cReadBlock& block)
{
    cMemPool* const pool = cMemPool::GetPoolFromPtr(this);
    cBase* geom = m_pGeom;
    const bool made = block.CreateBase(pool, this, geom, eGeom::Type());
    // Stored before the result is tested, so that whatever CreateBase left in the pointer is what
    // OnReadFailed deletes.
    m_pGeom = static_cast<eGeom*>(geom);
    if (!made) {
        return false;
    }
    // A block without geometry is valid; the Reset in OnRead can then create it from the template.
    if (m_pGeom == nullptr) {
        return true;
    }
    // The template has to be in place before the geometry reads its own data.
    if (m_template.Get() != nullptr) {
        m_pGeom->SetTemplate(cHandleT<eGeomTemplate>(m_template), false);
    }
    return m_pGeom->Read(block.GetFile(), pool);
}

void gcStaticInstance::Reset(cMemPool* pool, bool full)
{
    if (full) {
        cObject::Reset(pool, full);
    }
    // Saved first, because the geometry may be replaced below and a new one would lose its place.
    // With no geometry yet, the identity frame is used.
    const mOCS frame = m_pGeom != nullptr ? m_pGeom->GetLocalToWorld() : mOCS::Identity();
    const eStaticGeomTemplate* const geomTemplate = m_template.Get();
    // Geometry that already has this template is kept and only given it again; any other case goes
    // through creation, which receives the member's address and can change the pointer.
    if (m_pGeom != nullptr && geomTemplate != nullptr && m_pGeom->GetTemplate() == geomTemplate) {
        m_pGeom->SetTemplate(cHandleT<eGeomTemplate>(m_template), true);
    } else {
        eGeomTemplate::CreateAndResetInstance(pool, this, geomTemplate, &m_pGeom);
    }
    if (m_pGeom != nullptr) {
        m_pGeom->SetLocalToWorld(frame);
        m_pGeom->SetScale(m_fScale, eGeom::kGeomScaleAxes);
        // The two arguments are the flags to set and the flags to clear, so exactly one of them
        // carries kGeomBinned: with No Far Clip checked it is set, otherwise cleared.
        m_pGeom->SetGeomFlagsOnOff(m_bNoFarClip ? eGeom::kGeomBinned : 0, m_bNoFarClip ? 0 : eGeom::kGeomBinned);
    }
    if (geomTemplate != nullptr) {
        SetName(geomTemplate->GetName());
    }
}

void gcStaticInstance::Activate(bool on, eWorld* world)
{
    if (m_pGeom == nullptr) {
        return;
    }
    constexpr unsigned int kInWorld = eGeom::kGeomPlaced | eGeom::kGeomCollidable;
    if (on) {
        m_pGeom->AddToWorld(world);
        // The flags are set only once the geometry is in the world, and leaving runs in reverse,
        // so it is never flagged as placed while outside.
        m_pGeom->SetGeomFlagsOnOff(kInWorld, 0);
    } else {
        m_pGeom->SetGeomFlagsOnOff(0, kInWorld);
        m_pGeom->RemoveFromWorld();
    }
}
