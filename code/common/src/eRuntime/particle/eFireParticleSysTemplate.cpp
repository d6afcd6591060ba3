#include "eRuntime/particle/eFireParticleSysTemplate.h"

#include "cFoundation/io/cCRC.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cLog.h"
#include "eRuntime/particle/eFireParticleSys.h"
#include "eRuntime/particle/eFireParticleSysMgr.h"
#include "eRuntime/render/material/eParticleSystemMtl.h"

#include <cstring>

template class cReflected<eFireParticleSysTemplate, eGeomTemplate>;

namespace {

constexpr float kFarFadeSpan = 2.0f; // metres over which an instance fades out beyond the far fade

} // namespace

eFireParticleSysTemplate::eFireParticleSysTemplate(cBase* owner)
    : cReflected(owner)
{
}

eFireParticleSysTemplate::~eFireParticleSysTemplate() { delete m_pInstance; }

eFireParticleSysTemplate& eFireParticleSysTemplate::operator=(const eFireParticleSysTemplate& source)
{
    eGeomTemplate::operator=(source);
    m_fNearFadeDist0 = source.m_fNearFadeDist0;
    m_fNearFadeDist1 = source.m_fNearFadeDist1;
    m_fFarFadeDist = source.m_fFarFadeDist;
    m_material = source.m_material;
    m_pPool = source.m_pPool;
    return *this;
}

const cPropertyGroup* eFireParticleSysTemplate::Properties()
{
    using T = eFireParticleSysTemplate;
    static const cPropertyTable s_lod("LOD", eGeomTemplate::Properties(), {
        cPropertyDesc::Accessors<&T::SetNearFadeDist0, &T::GetNearFadeDist0>(cPropertyKind_Float,
            "Near Fade Distance 0", "")
            .Range(0.0, 100.0, 2),
        cPropertyDesc::Accessors<&T::SetNearFadeDist1, &T::GetNearFadeDist1>(cPropertyKind_Float,
            "Near Fade Distance 1", "")
            .Range(0.0, 100.0, 2),
        cPropertyDesc::Accessors<&T::SetFarFadeDist, &T::GetFarFadeDist>(cPropertyKind_Float, "Far Fade Distance",
            "")
            .Range(0.0, 1000.0, 2),
    });
    static const cPropertyTable s_material("Particle Material", &s_lod, {
        cPropertyDesc::Field<&T::m_material>(cPropertyKind_Material, "Material", "").Accepts(eParticleSystemMtl::Type()),
    });
    return &s_material;
}

void eFireParticleSysTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(m_fNearFadeDist0);
        block.Write(m_fNearFadeDist1);
        block.Write(m_fFarFadeDist);
        m_material.Write(block);
    });
}

bool eFireParticleSysTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        block.Read(m_fNearFadeDist0);
        block.Read(m_fNearFadeDist1);
        block.Read(m_fFarFadeDist);
        m_material.ReadHeldBy(block, this); // one that does not resolve stays: nothing is drawn
        m_pPool = pool;
        return true;
    });
}

void eFireParticleSysTemplate::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                               unsigned int flags)
{
    eGeomTemplate::VisitReferences(mask, referrer, visit, context, flags);
    VisitReferenced(m_material.cHandle::Get(), mask, this, visit, context, flags);
}

bool eFireParticleSysTemplate::ApplyDistanceFade(float distance, float* ioOpacity) const
{
    if (m_fNearFadeDist1 > 0.0f) {
        if (distance < m_fNearFadeDist0) {
            return false;
        }
        if (distance < m_fNearFadeDist1) {
            *ioOpacity *= (distance - m_fNearFadeDist0) / (m_fNearFadeDist1 - m_fNearFadeDist0);
        }
    }
    if (distance > m_fFarFadeDist + kFarFadeSpan) {
        return false;
    }
    if (distance > m_fFarFadeDist) {
        *ioOpacity *= 1.0f - (distance - m_fFarFadeDist) * (1.0f / kFarFadeSpan);
    }
    return true;
}

uint32_t eFireParticleSysTemplate::GetPrewarmSeed() const
{
    constexpr unsigned int kStandardCrc = 0xFFFFFFFFu;
    const char* const name = GetName();
    return name != nullptr ? cCRC::Calc(name, static_cast<int>(std::strlen(name)), kStandardCrc) : 0u;
}

// The instance is built and run inside an UnlistedScope: reading may happen on the loader
// thread while the main thread walks the manager's table, so the instance never joins it
// nor takes a seed from it.
void eFireParticleSysTemplate::InitializeInstance()
{
    delete m_pInstance;
    m_pInstance = nullptr;
    const eFireParticleSysMgr::UnlistedScope unlisted(GetPrewarmSeed());
    eGeom* instance = nullptr;
    CreateAndResetInstance(m_pPool, this, this, &instance);
    if (instance == nullptr) {
        cLogWarn_("eFireParticleSysTemplate: [%s] has no pre-warmed instance: the pool has no room.", GetName());
        return;
    }
    if (!instance->IsA(eFireParticleSys::Type())) {
        cLogError_("eFireParticleSysTemplate: [%s] makes no fire particle system.", GetName());
        delete instance;
        return;
    }
    m_pInstance = static_cast<eFireParticleSys*>(instance);
    for (int step = 0; step < kPrewarmSteps; ++step) {
        m_pInstance->Update(kPrewarmStepSeconds);
    }
}

bool eFireParticleSysTemplate::IsCountInRange(const char* what, int count, int most) const
{
    if (count < 0 || count > most) {
        cLogError_("eFireParticleSysTemplate: [%s] has %d %s, not 0 to %d.", GetName(), count, what, most);
        return false;
    }
    return true;
}

bool eFireParticleSysTemplate::HasRoomForInstance() const
{
    if (g_FireParticleSysMgr.HasRoom()) {
        return true;
    }
    cLogWarn_("eFireParticleSysMgr: all %d slots are taken; no system is made from [%s].",
        eFireParticleSysMgr::kMaxSystems, GetName());
    return false;
}
