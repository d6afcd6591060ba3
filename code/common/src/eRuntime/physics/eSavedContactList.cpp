/*
 * Copies selected fields of contacts into a fixed-capacity array and tells whether a given object
 * and surface pair is among them.
 */
#include "eRuntime/physics/eSimulatedContact.h"

#include "eRuntime/collision/eContact.h"

void eSavedContactList::AddContact(const eContact& contact)
{
    // A full list drops further contacts silently, so m_nContacts never runs past the array the
    // search walks.
    if (m_nContacts >= kMaxContacts) {
        return;
    }
    eSavedContact& saved = m_contacts[m_nContacts++];
    saved.position = contact.point;
    saved.normal = contact.normal;
    saved.object = contact.owner;
    saved.surface = contact.surface;
}

bool eSavedContactList::IsInList(const cBase* object, const eSurface* surface) const
{
    for (int i = 0; i < m_nContacts; ++i) {
        if (m_contacts[i].object == object && m_contacts[i].surface == surface) {
            return true;
        }
    }
    return false;
}
