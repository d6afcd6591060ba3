#pragma once

// gcDesiredEntityHelper: the rule by which an entity reference finds its entity in the
// running script: the initiator, a participant, a player's entity (of a fixed slot or of the
// slot a temporary numbers), the map's manager entity, the iterator, a temporary object or
// the entity chosen in the editor; then up to two steps to that entity's parent or
// originator. Every primary, the explicit one too, finds nothing while no script runs. Plain
// values, stored in a block of their own inside the owner's; main thread.

#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cHandle.h"

#include <cstdint>

class cReadBlock;
class cWriteBlock;
template <class T>
class cArray;
class gcEntity;
class gcText;

class gcDesiredEntityHelper {
public:
    static constexpr unsigned int kVersion = 2; // of the stored rule
    // Bytes a stored rule takes at least: its block's frame with the three codes.
    static constexpr unsigned int kStoredSize = 16;
    static constexpr int kNumPlayerSlots = 8; // the game's player slots a temporary may number

    using Object = gcEntity;

    // How the first entity is found; the numbers are stored.
    enum gcPrimary : uint8_t {
        kNone = 0,
        kInitiator = 1,
        kParticipant1 = 2,
        kParticipant2 = 3,
        kParticipant3 = 4,
        kPlayer1 = 5, // to kPlayer4 = 8: player slots 0 to 3
        kPlayer2 = 6,
        kPlayer3 = 7,
        kPlayer4 = 8,
        kExplicit = 9, // the entity of the explicit handle; shown by its name
        kIterator = 10,
        kTempObject1 = 11,
        kTempObject2 = 12,
        kPlayerTemp1 = 13, // the player slot numbered by temporary 1
        kPlayerTemp2 = 14,
        kPlayerTemp3 = 15,
        kTempObject3 = 16,
        kTempObject4 = 17,
        kTempObject5 = 18,
        kPlayerTemp4 = 19,
        kPlayerTemp5 = 20,
        kMap = 21, // the current map's manager entity
    };
    static constexpr int kNumPrimaries = kMap + 1; // numbers from here on find nothing

    // A step from an entity; the numbers are stored, and any other number takes no step.
    enum gcRelationship : uint8_t {
        kSelf = 0,
        kParent = 1,
        kOriginator = 2,
    };
    static constexpr int kNumRelationships = kOriginator + 1;

    // The initiator, no steps.
    gcDesiredEntityHelper() = default;
    explicit gcDesiredEntityHelper(gcPrimary primary, gcRelationship first = kSelf, gcRelationship second = kSelf)
        : m_Primary(primary), m_First(first), m_Second(second)
    {
    }
    // The explicit primary with entity, no steps.
    explicit gcDesiredEntityHelper(const cHandle& entity) : m_Primary(kExplicit), m_Explicit(entity) {}

    gcPrimary GetRule() const { return m_Primary; }
    // The primary alone; the steps and the handle stay.
    void SetRule(gcPrimary primary) { m_Primary = primary; }
    gcRelationship GetFirstStep() const { return m_First; }
    gcRelationship GetSecondStep() const { return m_Second; }
    const cHandle& GetExplicit() const { return m_Explicit; }

    // The primary's entity, then the first step and, after a first step, the second; null
    // when any of them finds none. The flag changes nothing.
    Object* Get(bool report) const;
    // The explicit entity's name ("[???]" when it does not resolve) or the primary's name,
    // then "." and each step's name, as far as the steps go.
    void GetText(gcText& out) const;

    bool operator==(const gcDesiredEntityHelper& other) const
    {
        return m_Primary == other.m_Primary && m_First == other.m_First && m_Second == other.m_Second &&
               m_Explicit == other.m_Explicit;
    }
    bool operator!=(const gcDesiredEntityHelper& other) const { return !(*this == other); }

    // A block of kVersion: the primary and the two steps a byte each, the explicit handle.
    void Write(cWriteBlock& owner) const;
    // The same fields from a block of any version.
    bool Read(cReadBlock& owner);
    // An older owner's block holds only a handle: the explicit primary with the handle read;
    // the steps stay.
    bool ReadExplicit(cReadBlock& block);
    // A list of rules inside an owner's block: the count as a signed 32-bit integer, then
    // each rule's own block.
    static void WriteArray(const cArray<gcDesiredEntityHelper>& array, cWriteBlock& owner);
    // Mirrors WriteArray; new entries start as "<Initiator>". A count below 0 or beyond what
    // the rest of the block holds, or a rule that fails its read, fails the read, the count
    // logged, with the array empty.
    static bool ReadArray(cArray<gcDesiredEntityHelper>& array, cReadBlock& owner);
    // What its owner's field table visits: the explicit entity.
    static constexpr auto ReferencedMember() { return &gcDesiredEntityHelper::m_Explicit; }

    // The primary's name; "?" for the explicit primary and numbers without one.
    static const char* GetPrimaryText(gcPrimary primary);
    // The step's name; "?" for numbers without one.
    static const char* GetRelationshipText(gcRelationship step);
    // The player slot a temporary numbers: cut toward zero, -1 outside 0 to 7.
    static int PlayerSlotOf(float temporary);

private:
    // The entity the primary finds in the current frame, before any step.
    Object* GetPrimaryEntity() const;
    // The entity of player slot; null for a slot without one.
    static Object* GetPlayerEntity(int slot);
    static Object* AsEntity(cBase* object);
    // The entity the step leads to from entity.
    static Object* TakeStep(Object* entity, gcRelationship step);

    gcPrimary m_Primary = kInitiator;
    gcRelationship m_First = kSelf;
    gcRelationship m_Second = kSelf;
    cHandle m_Explicit; // an entity; used only by kExplicit
};
