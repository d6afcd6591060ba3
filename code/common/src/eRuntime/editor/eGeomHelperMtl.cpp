/*
 * Provides the one material that gizmos share, created on first use.
 */
#include "eRuntime/editor/eGeomHelperMtl.h"

#include "cFoundation/memory/cMemPool.h"

template class cReflected<eGeomHelperMtl, eMaterial>;

eGeomHelperMtl::eGeomHelperMtl(cBase* owner) : cReflected(owner) { CreateData(); }

eGeomHelperMtl& eGeomHelperMtl::operator=(const eGeomHelperMtl& source)
{
    eMaterial::operator=(source);
    // Runs after the base assignment, so this object builds its own data again instead of taking
    // the source's.
    CreateData();
    return *this;
}

eGeomHelperMtl* eGeomHelperMtl::Get()
{
    // Never freed: gizmos may be drawn until the process ends.
    static eGeomHelperMtl* const s_pShared = New(cMemPool::GetGlobalPool(), nullptr);
    return s_pShared;
}
