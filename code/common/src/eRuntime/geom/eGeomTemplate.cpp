/*
 * Makes, replaces and resets the geom that a caller holds for a template.
 */
#include "eRuntime/geom/eGeomTemplate.h"

#include "cFoundation/system/cLog.h"
#include "eRuntime/geom/eGeom.h"

template class cReflected<eGeomTemplate, cObject>;

namespace {

// A new geometry of the template's instance type; null when none can be made.
eGeom* NewInstance(cMemPool* pool, cBase* owner, const eGeomTemplate& geomTemplate)
{
    const cType* const type = geomTemplate.GetInstanceType();
    cBase* const object = type != nullptr ? type->New(pool, owner) : nullptr;
    // A type can make any cBase, so the object is checked before the static cast below relies on
    // it.
    if (object != nullptr && !object->IsA(eGeom::Type())) {
        cLogError_("eGeomTemplate: [%s] makes no geometry.", type->GetName());
        delete object;
        return nullptr;
    }
    return static_cast<eGeom*>(object);
}

} // namespace

// A geom of another template is deleted, a matching one is kept and just reset. The caller's
// pointer is null afterwards if there is no template, no room or no geom could be made. A new geom
// gets its template before Reset, which may read it.
void eGeomTemplate::CreateAndResetInstance(cMemPool* pool, cBase* owner, const eGeomTemplate* geomTemplate,
                                           eGeom** ioGeom)
{
    if (*ioGeom != nullptr && (geomTemplate == nullptr || (*ioGeom)->GetTemplate() != geomTemplate)) {
        delete *ioGeom;
        *ioGeom = nullptr;
    }
    if (geomTemplate == nullptr) {
        return;
    }
    if (*ioGeom == nullptr) {
        if (!geomTemplate->HasRoomForInstance()) {
            return;
        }
        *ioGeom = NewInstance(pool, owner, *geomTemplate);
        if (*ioGeom == nullptr) {
            return;
        }
        (*ioGeom)->m_pTemplate = geomTemplate;
    }
    (*ioGeom)->Reset(pool, true);
}
