#include "gcKernel/entity/controller/gcSurface.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<gcSurface, eSurface>;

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

// Stand-in until the surface's block, visit and properties are built.
void gcSurface::Write(cFile& file) const { eSurface::Write(file); }
bool gcSurface::Read(cFile& file, cMemPool* pool) { return eSurface::Read(file, pool); }
void gcSurface::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                unsigned int flags)
{
    eSurface::VisitReferences(mask, referrer, visit, context, flags);
}
const cPropertyGroup* gcSurface::Properties() { return eSurface::Properties(); }
