#include "gcKernel/map/gcStaticInstance.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cPropertyGroup.h"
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
    m_pGeom = nullptr;
}

gcStaticInstance& gcStaticInstance::operator=(const gcStaticInstance& source)
{
    cObject::operator=(source);
    m_template = source.m_template;
    m_fScale = source.m_fScale;
    m_bNoFarClip = source.m_bNoFarClip; // kept, so the copy is drawn as the source is
    Reset(cMemPool::GetPoolFromPtr(this), false);
    if (m_pGeom != nullptr && source.m_pGeom != nullptr) {
        m_pGeom->SetLocalToWorld(source.m_pGeom->GetLocalToWorld());
    }
    if (const eStaticGeomTemplate* const geomTemplate = m_template.Get()) {
        GenerateName(geomTemplate->GetName());
    }
    return *this;
}

const cPropertyGroup* gcStaticInstance::Properties()
{
    static const cPropertyTable s_general("General", cNamed::Properties(), {
        cPropertyDesc::Field<&gcStaticInstance::m_template>(cPropertyKind_FirstReference, "Template",
            "Static Geom Template")
            .Accepts(eStaticGeomTemplate::Type()),
        cPropertyDesc::Field<&gcStaticInstance::m_bNoFarClip>(cPropertyKind_Bool, "No Far Clip",
            "When checked, far clip will be ignored"),
    });
    return &s_general;
}

void gcStaticInstance::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_template.Write(block);
        block.WriteBase(m_pGeom);
        block.Write(m_fScale);
        block.Write(m_bNoFarClip);
    });
}

bool gcStaticInstance::Read(cFile& file, cMemPool* pool)
{
    const bool read = ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        if (!m_template.Read(block) || !ReadGeom(block, pool)) {
            return false;
        }
        block.Read(m_fScale);
        if (block.GetVersion() == kOldestVersion) {
            uint32_t dropped = 0;
            block.Read(dropped);
            block.Read(dropped);
        }
        block.Read(m_bNoFarClip);
        return true;
    });
    if (!read) {
        DestroyGeom();
        return false;
    }
    Reset(pool, false);
    return true;
}

bool gcStaticInstance::ReadGeom(cReadBlock& block, cMemPool* pool)
{
    cBase* geom = m_pGeom;
    const bool made = block.CreateBase(pool, this, geom, eGeom::Type());
    m_pGeom = static_cast<eGeom*>(geom);
    if (!made) {
        return false;
    }
    if (m_pGeom == nullptr) {
        return true;
    }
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
    const mOCS frame = m_pGeom != nullptr ? m_pGeom->GetLocalToWorld() : mOCS::Identity();
    const eStaticGeomTemplate* const geomTemplate = m_template.Get();
    if (m_pGeom != nullptr && geomTemplate != nullptr && m_pGeom->GetTemplate() == geomTemplate) {
        m_pGeom->SetTemplate(cHandleT<eGeomTemplate>(m_template), true);
    } else {
        eGeomTemplate::CreateAndResetInstance(pool, this, geomTemplate, &m_pGeom);
    }
    if (m_pGeom != nullptr) {
        m_pGeom->SetLocalToWorld(frame);
        m_pGeom->SetScale(m_fScale, eGeom::kGeomScaleAxes);
        m_pGeom->SetGeomFlagsOnOff(m_bNoFarClip ? eGeom::kGeomBinned : 0, m_bNoFarClip ? 0 : eGeom::kGeomBinned);
    }
    if (geomTemplate != nullptr) {
        SetName(geomTemplate->GetName());
    }
}

void gcStaticInstance::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                       unsigned int flags)
{
    cObject::VisitReferences(mask, referrer, visit, context, flags);
    cObject::VisitReferenced(m_template.Get(), mask, this, visit, context, flags);
}

void gcStaticInstance::Activate(bool on, eWorld* world)
{
    if (m_pGeom == nullptr) {
        return;
    }
    constexpr unsigned int kInWorld = eGeom::kGeomPlaced | eGeom::kGeomCollidable;
    if (on) {
        m_pGeom->AddToWorld(world);
        m_pGeom->SetGeomFlagsOnOff(kInWorld, 0);
    } else {
        m_pGeom->SetGeomFlagsOnOff(0, kInWorld);
        m_pGeom->RemoveFromWorld();
    }
}
