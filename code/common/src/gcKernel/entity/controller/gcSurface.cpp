#include "gcKernel/entity/controller/gcSurface.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<gcSurface, eSurface>;

const cEnum* cGetEnum(gcSurface::gcSurfaceFlags)
{
    static const cEnumTable s_table("Surface Flags", {
        {"Soft Contact", gcSurface::kSoftContact},
        {"No Wall Walking", gcSurface::kNoWallWalking},
        {"Force slide", gcSurface::kForceSlide},
        {"ApplyPositionedForce", gcSurface::kApplyPositionedForce},
        {"Force Relative", "Force Heading relative to owner orientation", gcSurface::kForceRelative},
    });
    return &s_table;
}

gcSurface::gcSurface(cBase* owner) : cReflected(owner) {}

gcSurface& gcSurface::operator=(const gcSurface& source)
{
    eSurface::operator=(source);
    m_onTouched = source.m_onTouched;
    m_onTouchedCastRay = source.m_onTouchedCastRay;
    m_onTouchedAttack = source.m_onTouchedAttack;
    m_onTouchedProjectile = source.m_onTouchedProjectile;
    m_onTouchedRigidBody = source.m_onTouchedRigidBody;
    return *this;
}

gcSurface* gcSurface::FromHandle(const cHandleT<eSurface>& surface)
{
    eSurface* const found = surface.Get();
    return found != nullptr && found->IsA(Type()) ? static_cast<gcSurface*>(found) : nullptr;
}

const cPropertyGroup* gcSurface::Properties()
{
    using T = gcSurface;
    static const cPropertyTable s_general("General", eSurface::Properties(), {
        cPropertyDesc::Accessors<&eSurface::SetSurfaceFlag, &eSurface::GetSurfaceFlag>(cPropertyKind_Bool, "Flags",
            nullptr)
            .Enum(cGetEnum(kSoftContact)),
    });
    static const cPropertyTable s_events("Events", &s_general, {
        cPropertyDesc::Embedded<&T::m_onTouched>(gcPropertyKind_Event, "OnTouched",
            "Applied when a surface is touched (Biped or GeomCurve)"),
        cPropertyDesc::Embedded<&T::m_onTouchedCastRay>(gcPropertyKind_Event, "OnTouchedCastRay",
            "Applied when a surface is touched by EntityCastRay action"),
        cPropertyDesc::Embedded<&T::m_onTouchedAttack>(gcPropertyKind_Event, "OnTouchedAttack",
            "Applied when a surface is touched an attack"),
        cPropertyDesc::Embedded<&T::m_onTouchedProjectile>(gcPropertyKind_Event, "OnTouchedProjectile",
            "Applied when a surface is touched by a projectile"),
        cPropertyDesc::Embedded<&T::m_onTouchedRigidBody>(gcPropertyKind_Event, "OnTouchedRigidBody",
            "Applied when a surface is touched by a rigid-body"),
    });
    return &s_events;
}

void gcSurface::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& /*block*/) {
        m_onTouched.Write(file);
        m_onTouchedCastRay.Write(file);
        m_onTouchedAttack.Write(file);
        m_onTouchedProjectile.Write(file);
        m_onTouchedRigidBody.Write(file);
    });
}

// The events keep their own framing: one that fails to read stays as its reader left it and
// the block's end is still found, so only the version and the engine part decide.
bool gcSurface::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        const unsigned int version = block.GetVersion();
        m_onTouched.Read(file, pool);
        if (version >= 3) {
            m_onTouchedCastRay.Read(file, pool);
        }
        if (version >= 4) {
            m_onTouchedAttack.Read(file, pool);
            m_onTouchedProjectile.Read(file, pool);
        }
        if (version >= 5) {
            m_onTouchedRigidBody.Read(file, pool);
        }
        return true;
    });
}

void gcSurface::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                unsigned int flags)
{
    eSurface::VisitReferences(mask, referrer, visit, context, flags);
    for (gcEvent* const event :
         {&m_onTouched, &m_onTouchedCastRay, &m_onTouchedAttack, &m_onTouchedProjectile, &m_onTouchedRigidBody}) {
        cObject::VisitReferenced(event, mask, this, visit, context, flags);
    }
}
