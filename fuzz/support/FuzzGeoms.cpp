/*
 * Instantiates the two geometry kinds' reflection bases and takes a template and its instance
 * through repeated reads.
 */
#include "support/FuzzGeoms.h"

template class cReflected<fDynamicGeom, eDynamicGeom>;
template class cReflected<fDynamicGeomTemplate, eDynamicGeomTemplate>;

void fuzz::ReadTemplateAndInstance(eGeomTemplate* geomTemplate, cFile& file, cDynamicMemPool* pool)
{
    geomTemplate->Read(file, pool);
    geomTemplate->Read(file, pool);
    eGeom* instance = nullptr;
    eGeomTemplate::CreateAndResetInstance(pool, nullptr, geomTemplate, &instance);
    // When no instance was made the loop is skipped, and deleting null does nothing.
    for (int pass = 0; pass < 2 && instance != nullptr; ++pass) {
        instance->Read(file, pool);
        instance->Reset(pool, true);
    }
    delete instance;
    delete geomTemplate;
}
