/*
 * Notifies of each object's creation, before derived constructors run, and on destruction removes
 * it from the manager if its handle was set.
 */
#include "cFoundation/cObject.h"

#include "cFoundation/cBaseNotify.h"
#include "cFoundation/cManager.h"

template class cReflected<cObject, cNamed>;

cObject::cObject(cBase* owner) : cReflected(owner)
{
    cBaseNotify::Notify(cBaseNotify::kObjectCreated, this);
}

cObject::~cObject()
{
    if (m_handle != cHandle()) {
        cManager::Remove(this);
    }
}
