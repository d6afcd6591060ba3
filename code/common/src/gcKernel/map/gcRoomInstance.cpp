/*
 * Ties a room to the environment and the enter and exit events set for it. Reset pushes the
 * environment into the room and registers the instance as the room's user object; OnRead calls it
 * after loading, and the destructor takes the registration back.
 */
#include "gcKernel/map/gcRoomInstance.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcRoomInstance, cObject>;
template class cReflected<gcRoomInstanceGroup, cGroup>;

gcRoomInstance::~gcRoomInstance()
{
    eRoom* const room = m_room.Get();
    // Another instance may have registered with the same room since, so the link is cleared only
    // if it still points here. Left in place, it would outlive this object.
    if (room != nullptr && room->GetUserObject() == this) {
        room->SetUserObject(nullptr);
    }
}

const cFields& gcRoomInstance::Fields()
{
    static const cFieldTable<5> s_fields("General", cNamed::Properties(), {
        cProperty(cPropertyDesc::Accessors<nullptr, &gcRoomInstance::GetNameValue>(cPropertyKind_Name, "Name",
                                                                                     "Name of the object")
                       .ApplicableIf<&gcRoomInstance::IsNeverEditable>()),
        cField<&gcRoomInstance::m_room>(cPropertyKind_FirstReference, "Room", "Room this instance represents")
            .Shown([](cPropertyDesc& record) {
                record.Accepts(eRoom::Type()).ApplicableIf<&gcRoomInstance::IsNeverEditable>();
            }),
        cField<&gcRoomInstance::m_environment>(cPropertyKind_FirstReference, "Room Environment",
            "Room environment that this room uses")
            .Shown([](cPropertyDesc& record) { record.Accepts(eRoomEnvironment::Type()); }),
        cField<&gcRoomInstance::m_OnRoomEnter>(gcPropertyKind_Event, "OnRoomEnter",
            "Applied when an entity moves into the room"),
        cField<&gcRoomInstance::m_OnRoomExit>(gcPropertyKind_Event, "OnRoomExit", "Applied when an entity leaves the room"),
    });
    return s_fields;
}

void gcRoomInstance::Reset(cMemPool* pool, bool full)
{
    // Only a full reset runs the base class part; the link to the room is renewed either way.
    if (full) {
        cObject::Reset(pool, full);
    }
    if (eRoom* const room = m_room.Get()) {
        room->SetEnvironment(m_environment);
        room->SetUserObject(this);
    }
}

bool gcRoomInstance::OnRead(unsigned int /*version*/)
{
    // Reading fills in the members alone, and the room learns of them only through this call. The
    // reset is not a full one, so the base class part is not run on the loaded object.
    Reset(cMemPool::GetPoolFromPtr(this), false);
    return true;
}
