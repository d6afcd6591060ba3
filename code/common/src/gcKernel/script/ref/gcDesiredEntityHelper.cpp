/*
 * Turns a stored rule into an entity while a script event is running. The primary code picks a
 * starting entity from the event's participants, its stack data, the player slots or an explicit
 * handle, and up to two steps then move on to a parent or originator. GetText prints the same
 * chain, and Write and Read store the three codes followed by the handle. Since the lookup uses
 * the current event, one rule can give different entities from one event to the next.
 */
#include "gcKernel/script/ref/gcDesiredEntityHelper.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/system/cFloatToInt.h"

#include <iterator>

namespace {

// Indexed by the primary code, so the order has to follow the enum. The "?" holds the place of the
// explicit rule, for which GetText prints the object's name instead.
constexpr const char* kPrimaryNames[] = {"<none>", "<Initiator>", "<Participant1>", "<Participant2>",
    "<Participant3>", "<Player1>", "<Player2>", "<Player3>", "<Player4>", "?", "<Iterator>", "<TempObject1>",
    "<TempObject2>", "<Player[Temp1]>", "<Player[Temp2]>", "<Player[Temp3]>", "<TempObject3>", "<TempObject4>",
    "<TempObject5>", "<Player[Temp4]>", "<Player[Temp5]>", "<Map>"};
// Catches a code added without a name, but not two names in the wrong order.
static_assert(std::size(kPrimaryNames) == gcDesiredEntityHelper::kNumPrimaries);

constexpr const char* kRelationshipNames[] = {"Self", "Parent", "Originator"};
static_assert(std::size(kRelationshipNames) == gcDesiredEntityHelper::kNumRelationships);

} // namespace

const char* gcDesiredEntityHelper::GetPrimaryText(gcPrimary primary)
{
    // A code past the end of the table prints as "?" instead of indexing outside it.
    return primary < kNumPrimaries ? kPrimaryNames[primary] : "?";
}

const char* gcDesiredEntityHelper::GetRelationshipText(gcRelationship step)
{
    return step < kNumRelationships ? kRelationshipNames[step] : "?";
}

int gcDesiredEntityHelper::PlayerSlotOf(float temporary)
{
    // Script temporaries are floats, so the fraction is dropped: 2.9 selects slot 2. A number
    // outside the slot range becomes -1.
    const int32_t slot = cTruncateToInt32(temporary);
    return slot >= 0 && slot < kNumPlayerSlots ? slot : -1;
}

gcDesiredEntityHelper::Object* gcDesiredEntityHelper::AsEntity(cBase* object)
{
    return gcEntity::Cast(object);
}

gcDesiredEntityHelper::Object* gcDesiredEntityHelper::GetPlayerEntity(int slot)
{
    const gcPlayer* const player = gcPlayer::Get(slot);
    return player != nullptr ? AsEntity(player->GetEntity().Get()) : nullptr;
}

gcDesiredEntityHelper::Object* gcDesiredEntityHelper::GetPrimaryEntity() const
{
    const gcEventParams* const params = gcEvent::GetCurParams();
    const gcEventStackData* const data = gcEvent::GetCurStackData();
    // Both halves of the event context are required before the rule is looked at, so even an
    // explicit object resolves to null outside an event.
    if (params == nullptr || data == nullptr) {
        return nullptr;
    }
    switch (m_Primary) {
    case kInitiator:
    case kParticipant1:
    case kParticipant2:
    case kParticipant3:
        // The initiator is participant 0, so kParticipant2 becomes index 2. This needs the four
        // codes to stay consecutive.
        return AsEntity(params->GetParticipant(m_Primary - kInitiator));
    case kPlayer1:
    case kPlayer2:
    case kPlayer3:
    case kPlayer4:
        return GetPlayerEntity(m_Primary - kPlayer1);
    case kExplicit:
        return AsEntity(m_Explicit.Get());
    case kIterator:
        return AsEntity(data->iterator);
    case kTempObject1:
    case kTempObject2:
        return AsEntity(data->tempObjects[m_Primary - kTempObject1]);
    case kTempObject3:
    case kTempObject4:
    case kTempObject5:
        // The temporary object codes come in two separate runs, so the second run starts at index
        // 2: kTempObject4 gives 1 + 2 = 3.
        return AsEntity(data->tempObjects[m_Primary - kTempObject3 + 2]);
    case kPlayerTemp1:
    case kPlayerTemp2:
    case kPlayerTemp3:
        return GetPlayerEntity(PlayerSlotOf(data->temps[m_Primary - kPlayerTemp1]));
    case kPlayerTemp4:
    case kPlayerTemp5:
        // Same split as for the objects, with three codes in the first run: kPlayerTemp5 gives 1 +
        // 3 = 4.
        return GetPlayerEntity(PlayerSlotOf(data->temps[m_Primary - kPlayerTemp4 + 3]));
    case kMap:
        // The map's manager entity; no map is current before the map object exists.
        return nullptr;
    case kNone:
        break;
    }
    return nullptr;
}

// The entity must not be null, since the steps call straight into it. A step code that is not
// handled leaves the entity where it is.
gcDesiredEntityHelper::Object* gcDesiredEntityHelper::TakeStep(Object* entity, gcRelationship step)
{
    switch (step) {
    case kParent:
        return entity->GetParent();
    case kOriginator:
        return entity->GetOriginator();
    case kSelf:
        break;
    }
    return entity;
}

gcDesiredEntityHelper::Object* gcDesiredEntityHelper::Get(bool /*report*/) const
{
    Object* entity = GetPrimaryEntity();
    // A first step of kSelf ends the chain, so a second step stored behind it has no effect.
    // GetText stops at the same point.
    if (m_First == kSelf || entity == nullptr) {
        return entity;
    }
    entity = TakeStep(entity, m_First);
    // The first step may lead to null, for example where there is no parent, and TakeStep cannot
    // start from null.
    if (m_Second == kSelf || entity == nullptr) {
        return entity;
    }
    return TakeStep(entity, m_Second);
}

void gcDesiredEntityHelper::GetText(gcText& out) const
{
    if (m_Primary == kExplicit) {
        const cObject* const entity = m_Explicit.GetIfA(gcEntity::Type());
        out.Append(entity != nullptr ? entity->GetName() : "[???]");
    } else {
        out.Append(GetPrimaryText(m_Primary));
    }
    if (m_First == kSelf) {
        return;
    }
    out.Append(".").Append(GetRelationshipText(m_First));
    if (m_Second != kSelf) {
        out.Append(".").Append(GetRelationshipText(m_Second));
    }
}

void gcDesiredEntityHelper::Write(cWriteBlock& owner) const
{
    // The order of the fields is the stored format: three single bytes, then the handle. Read has
    // to take them in the same order, and a change here needs a new kVersion.
    cWriteBlock block(owner.GetFile(), kVersion);
    block.Write(static_cast<uint8_t>(m_Primary));
    block.Write(static_cast<uint8_t>(m_First));
    block.Write(static_cast<uint8_t>(m_Second));
    m_Explicit.Write(block);
}

bool gcDesiredEntityHelper::Read(cReadBlock& owner)
{
    cReadBlock block(owner.GetFile(), kVersion, false);
    uint8_t primary = 0;
    uint8_t first = 0;
    uint8_t second = 0;
    block.Read(primary);
    block.Read(first);
    block.Read(second);
    // The codes go into locals first, so a failed handle leaves the previous primary and steps in
    // place.
    if (!m_Explicit.Read(block)) {
        return false;
    }
    m_Primary = static_cast<gcPrimary>(primary);
    m_First = static_cast<gcRelationship>(first);
    m_Second = static_cast<gcRelationship>(second);
    return true;
}

bool gcDesiredEntityHelper::ReadExplicit(cReadBlock& block)
{
    // For data that holds just a handle. The two steps are not touched, so they keep the values
    // they had before the call.
    m_Primary = kExplicit;
    return m_Explicit.Read(block);
}

void gcDesiredEntityHelper::WriteArray(const cArray<gcDesiredEntityHelper>& array, cWriteBlock& owner)
{
    array.Write(owner);
}

// As cArray's own read, but a rule that fails its read fails the list.
bool gcDesiredEntityHelper::ReadArray(cArray<gcDesiredEntityHelper>& array, cReadBlock& owner)
{
    int count = 0;
    bool read = owner.ReadCount(kStoredSize, cArrayStorage::kMaxCount, "gcDesiredEntityHelper", "entity references",
                                &count);
    array.SetSize(count, gcDesiredEntityHelper());
    // The loop below indexes up to count, so an array that did not reach that size is treated as a
    // failed read.
    read = read && array.GetSize() == count;
    for (int i = 0; read && i < count; ++i) {
        read = array[i].Read(owner);
    }
    // A list is kept whole or not at all; entries read before the failure are dropped too.
    if (!read) {
        array.Clear();
    }
    return read;
}
