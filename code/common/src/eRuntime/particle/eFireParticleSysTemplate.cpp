/*
 * Keeps what fire particle templates share: fade distances, a material and one pre-warmed instance
 * that the template owns. InitializeInstance replaces that instance and runs it for a fixed number
 * of steps, seeded from the template's name. ApplyDistanceFade turns a distance into an opacity
 * factor or a refusal. Two further checks serve derived templates: one for counts that were read,
 * one for free slots in the manager.
 */
#include "eRuntime/particle/eFireParticleSysTemplate.h"

#include "cFoundation/io/cCRC.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFieldTable.h"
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

// The template owns its pre-warmed instance; deleting a null pointer is harmless if none was made.
eFireParticleSysTemplate::~eFireParticleSysTemplate() { delete m_pInstance; }

// The pre-warmed instance is not copied: each template deletes its own, and a shared pointer would
// be deleted twice.
eFireParticleSysTemplate& eFireParticleSysTemplate::operator=(const eFireParticleSysTemplate& source)
{
    eGeomTemplate::operator=(source);
    m_fNearFadeDist0 = source.m_fNearFadeDist0;
    m_fNearFadeDist1 = source.m_fNearFadeDist1;
    m_fFarFadeDist = source.m_fFarFadeDist;
    m_material = source.m_material;
    return *this;
}

const cFields& eFireParticleSysTemplate::Fields()
{
    using T = eFireParticleSysTemplate;
    static const cFieldTable<5, 2> s_fields("LOD", eGeomTemplate::Properties(), {
        cField<&T::m_fNearFadeDist0>(cPropertyDesc::Accessors<&T::SetNearFadeDist0, &T::GetNearFadeDist0>(
            cPropertyKind_Float, "Near Fade Distance 0", "")
                .Range(0.0, 100.0, 2)),
        cField<&T::m_fNearFadeDist1>(cPropertyDesc::Accessors<&T::SetNearFadeDist1, &T::GetNearFadeDist1>(
            cPropertyKind_Float, "Near Fade Distance 1", "")
                .Range(0.0, 100.0, 2)),
        cField<&T::m_fFarFadeDist>(cPropertyDesc::Accessors<&T::SetFarFadeDist, &T::GetFarFadeDist>(
            cPropertyKind_Float, "Far Fade Distance", "")
                .Range(0.0, 1000.0, 2)),
        cGroupStart("Particle Material"),
        cField<&T::m_material>(cPropertyDesc::Field<&T::m_material>(cPropertyKind_Material, "Material", "")
                .Accepts(eParticleSystemMtl::Type()))
            .ReadBy<&cReadLooseHandle<cHandleT<eParticleSystemMtl>>>(),
    });
    return s_fields;
}

// Returns false where nothing is to be seen, and otherwise multiplies the opacity by the fade.
// With near distances 2 and 4 and a far fade at 50, a distance of 3 halves the opacity, 51 halves
// it too, and anything under 2 or over 52 returns false.
bool eFireParticleSysTemplate::ApplyDistanceFade(float distance, float* ioOpacity) const
{
    // A second near distance of 0 switches the near fade off altogether.
    if (m_fNearFadeDist1 > 0.0f) {
        if (distance < m_fNearFadeDist0) {
            return false;
        }
        // Here the distance is at least the first near distance and below the second, so the
        // divisor is above zero.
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

// The seed depends on the name alone, so a template pre-warms from the same seed on each load. A
// template without a name gets 0.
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
    // Cleared at once, so that the early returns below leave no pointer to the deleted instance.
    m_pInstance = nullptr;
    // Must live to the end of the function, because the pre-warm steps below have to run inside it
    // as well as the creation.
    const eFireParticleSysMgr::UnlistedScope unlisted(GetPrewarmSeed());
    cMemPool* const pool = cMemPool::GetPoolFromPtr(this);
    eGeom* instance = nullptr;
    CreateAndResetInstance(pool, this, this, &instance);
    if (instance == nullptr) {
        cLogWarn_("eFireParticleSysTemplate: [%s] has no pre-warmed instance: %s.", GetName(),
            pool != nullptr ? "the pool has no room" : "the template lies in no pool");
        return;
    }
    // Checked before the cast. An instance of another type is not kept, so it has to be deleted
    // here.
    if (!instance->IsA(eFireParticleSys::Type())) {
        cLogError_("eFireParticleSysTemplate: [%s] makes no fire particle system.", GetName());
        delete instance;
        return;
    }
    m_pInstance = static_cast<eFireParticleSys*>(instance);
    // The result of Update is ignored: a system that ends during these steps is still kept as the
    // template's instance.
    for (int step = 0; step < kPrewarmSteps; ++step) {
        m_pInstance->Update(kPrewarmStepSeconds);
    }
}

// Both limits are allowed: with most = 10, counts of 0 and 10 pass while -1 and 11 are logged and
// refused. The caller must then drop what it has read.
bool eFireParticleSysTemplate::IsCountInRange(const char* what, int count, int most) const
{
    if (count < 0 || count > most) {
        cLogError_("eFireParticleSysTemplate: [%s] has %d %s, not 0 to %d.", GetName(), count, what, most);
        return false;
    }
    return true;
}

// Asks without reserving a slot, so a true result holds only until another system takes the last
// one.
bool eFireParticleSysTemplate::HasRoomForInstance() const
{
    if (g_FireParticleSysMgr.HasRoom()) {
        return true;
    }
    cLogWarn_("eFireParticleSysMgr: all %d slots are taken; no system is made from [%s].",
        eFireParticleSysMgr::kMaxSystems, GetName());
    return false;
}
