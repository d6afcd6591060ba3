/*
 * Fills one entry of the collision view; the object is kept as a pointer, not copied, and active
 * becomes 1 or 0.
 */
#include "eRuntime/collision/debug/eCollisionViewObject.h"

eCollisionViewObject::eCollisionViewObject(const cObject* object, const cName& name, const cName& shapeName,
                                           const cName& colliderName, uint32_t mask, uint32_t type, bool active)
    : m_pObject(object), m_name(name), m_shapeName(shapeName), m_colliderName(colliderName), m_type(type),
      m_mask(mask), m_active(active ? 1 : 0)
{
}
