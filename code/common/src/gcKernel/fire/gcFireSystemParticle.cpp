/*
 * Builds geoms from a list of configs, puts them in the running map's world and drives them as one
 * group. Placement, time steps, emission and flags all go through ForEachGeom, which skips empty
 * slots. Copying clones the source's geoms slot by slot, and both assignment and destruction first
 * take the current geoms out of view through DeleteGeoms.
 */
#include "gcKernel/fire/gcFireSystemParticle.h"

#include "gcKernel/entity/controller/gcEntityGeomConfig.h"
#include "gcKernel/script/gcRunningMap.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/system/cTimeValue.h"
#include "eRuntime/effect/eParticleSystem.h"
#include "eRuntime/geom/eDynamicGeom.h"
#include "eRuntime/geom/eGeomTemplate.h"

namespace {

constexpr unsigned int kShownFlags = eGeom::kGeomPlaced | eGeom::kGeomNeedsUpdate;

// object as a T, null when it is none.
template <class T, class B>
T* As(B* object)
{
    return object != nullptr && object->IsA(T::Type()) ? static_cast<T*>(object) : nullptr;
}

eWorld* CurrentWorld()
{
    return gcRunningMap::Get().GetWorld();
}

void PlaceAt(eGeom& geom, const mOCS& frame)
{
    // A dynamic geom is placed through its local-to-parent frame and any other geom through its
    // world frame. The same frame is passed to both.
    if (eDynamicGeom* const dynamic = As<eDynamicGeom>(&geom)) {
        dynamic->SetLocalToParent(frame);
    } else {
        geom.SetLocalToWorld(frame);
    }
}

} // namespace

gcFireSystemParticle::gcFireSystemParticle(const Configs& configs, const mOCS& frame, cMemPool* pool)
{
    m_geoms.SetSize(configs.GetSize());
    eWorld* const world = CurrentWorld();
    for (int i = 0; i < configs.GetSize(); ++i) {
        const gcEntityGeomConfig* const config = configs[i];
        // A skipped config still uses up its index: with configs A, null, B, the geom of B lands
        // in slot 2.
        if (config == nullptr) {
            continue;
        }
        eGeom* geom = nullptr;
        const auto* const geomTemplate =
            static_cast<const eGeomTemplate*>(config->GetGeomTemplate().GetIfA(eGeomTemplate::Type()));
        eGeomTemplate::CreateAndResetInstance(pool, nullptr, geomTemplate, &geom);
        if (geom != nullptr) {
            PlaceAt(*geom, frame);
            geom->AddToWorld(world);
            m_geoms.Set(i, geom);
        }
    }
    // The geoms are shown only once all of them have been placed and added to the world.
    SetGeomFlagsOnOff(kShownFlags, 0);
}

gcFireSystemParticle::gcFireSystemParticle(const gcFireSystemParticle& source)
{
    CopyGeoms(source);
}

gcFireSystemParticle& gcFireSystemParticle::operator=(const gcFireSystemParticle& source)
{
    // Without this test a self-assignment would empty m_geoms before CopyGeoms could read it.
    if (this != &source) {
        DeleteGeoms();
        CopyGeoms(source);
    }
    return *this;
}

gcFireSystemParticle::~gcFireSystemParticle()
{
    DeleteGeoms();
}

void gcFireSystemParticle::CopyGeoms(const gcFireSystemParticle& source)
{
    // Clones go into the pool that holds this object. When there is none, each clone goes into the
    // pool of its original.
    cMemPool* const own = cMemPool::GetPoolFromPtr(this);
    m_geoms.SetSize(source.GetGeomCount());
    for (int i = 0; i < source.GetGeomCount(); ++i) {
        const eGeom* const original = source.GetGeom(i);
        if (original == nullptr) {
            continue;
        }
        cMemPool* const pool = own != nullptr ? own : cMemPool::GetPoolFromPtr(original);
        eGeom* const geom = As<eGeom>(original->Copy(pool, nullptr));
        if (geom != nullptr) {
            // The clone joins the world of its original, which need not be the current one.
            geom->AddToWorld(original->GetWorld());
            m_geoms.Set(i, geom);
        }
    }
    SetGeomFlagsOnOff(kShownFlags, 0);
}

void gcFireSystemParticle::DeleteGeoms()
{
    // The placed flag has to be cleared before RemoveAll, since afterwards the loop would find no
    // geoms to clear it on.
    SetGeomFlagsOnOff(0, eGeom::kGeomPlaced);
    m_geoms.RemoveAll();
}

template <class Visit>
void gcFireSystemParticle::ForEachGeom(Visit&& visit)
{
    for (int i = 0; i < m_geoms.GetSize(); ++i) {
        if (eGeom* const geom = m_geoms.Get(i)) {
            visit(*geom);
        }
    }
}

void gcFireSystemParticle::SetLocalToWorld(const mOCS& frame)
{
    ForEachGeom([&](eGeom& geom) {
        PlaceAt(geom, frame);
        geom.SetGeomFlagsOnOff(eGeom::kGeomNeedsUpdate, 0);
    });
}

void gcFireSystemParticle::Update(float seconds)
{
    const cTimeValue elapsed = cTimeValue::FromSeconds(seconds);
    ForEachGeom([&](eGeom& geom) {
        // Only dynamic geoms take a time step; the others are left as they are.
        if (eDynamicGeom* const dynamic = As<eDynamicGeom>(&geom)) {
            dynamic->Update(elapsed);
        }
    });
}

void gcFireSystemParticle::EnableEmitting(bool on)
{
    ForEachGeom([&](eGeom& geom) {
        if (eParticleSystem* const system = As<eParticleSystem>(&geom)) {
            // The flag means "do not emit", so the arguments are inverted: on = true clears
            // kUpdateNoEmit and on = false sets it.
            system->SetUpdateFlagsOnOff(on ? 0 : eParticleSystem::kUpdateNoEmit,
                                        on ? eParticleSystem::kUpdateNoEmit : 0);
        }
    });
}

void gcFireSystemParticle::SetGeomFlagsOnOff(unsigned int on, unsigned int off)
{
    ForEachGeom([&](eGeom& geom) { geom.SetGeomFlagsOnOff(on, off); });
}
