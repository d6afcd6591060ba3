#pragma once

// gcDesiredObjectHelper: the rule by which a reference finds its object in the running script
// (the initiator, a participant, the iterator, a temporary object) or the object chosen in the
// editor, with that object's handle. Every rule, the explicit one too, finds nothing while no
// script runs. gcDesiredObjectHelperT<Target, kDefault> is the rule of one reference class:
// it finds only objects of Target (a class, or a gcTargetRecord) and starts from that
// class's default rule. Plain values, stored in a block of their own inside the reference's.

#include "gcKernel/script/gcTargetRecord.h"

#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cHandle.h"

#include <cstdint>

class cReadBlock;
class cWriteBlock;
class gcText;

class gcDesiredObjectHelper {
public:
    static constexpr unsigned int kVersion = 3; // of the stored rule

    // The rules; the numbers are stored.
    enum gcPrimary : uint32_t {
        kNone = 0,
        kInitiator = 1,
        kParticipant1 = 2,
        kParticipant2 = 3,
        kParticipant3 = 4,
        kIterator = 5,
        kTempObject1 = 6,
        kExplicit = 7, // the object of the explicit handle; not in the "Primary" table
        kTempObject2 = 8,
        kTempObject3 = 9,
        kTempObject4 = 10,
        kTempObject5 = 11,
    };
    static constexpr uint32_t kLastRule = kTempObject5;

    gcDesiredObjectHelper() = default;
    explicit gcDesiredObjectHelper(gcPrimary rule) : m_Rule(rule) {}
    // The explicit rule with object.
    explicit gcDesiredObjectHelper(const cHandle& object) : m_Rule(kExplicit), m_Explicit(object) {}

    gcPrimary GetRule() const { return m_Rule; }
    const cHandle& GetExplicit() const { return m_Explicit; }
    // The object the rule finds in the current frame, of any class; null when none.
    cBase* GetObject() const { return GetDesiredObject(m_Rule, m_Explicit); }
    // The explicit object's name for the explicit rule, else the rule's name ("???" for a
    // number without one).
    void GetText(gcText& out) const;

    bool operator==(const gcDesiredObjectHelper& other) const
    {
        return m_Rule == other.m_Rule && m_Explicit == other.m_Explicit;
    }
    bool operator!=(const gcDesiredObjectHelper& other) const { return !(*this == other); }

    // A block of kVersion: the rule as a 32-bit word, then the explicit handle.
    void Write(cWriteBlock& block) const;
    // kVersion only: another fails the read (logged).
    bool Read(cReadBlock& block);
    // An older owner's block holds only a handle: the explicit rule with the handle read.
    bool ReadExplicit(cReadBlock& block);
    // What its owner's field table visits: the explicit object.
    static constexpr auto ReferencedMember() { return &gcDesiredObjectHelper::m_Explicit; }

    // The object rule names in the current frame: null without a frame, for rule 0 or a
    // number above 11, for an empty field or a handle that does not resolve.
    static cBase* GetDesiredObject(gcPrimary rule, const cHandle& explicitObject);
    // The same object when it is an object of type or a type derived from it; null otherwise.
    // report changes nothing.
    static cObject* GetDesiredObject(gcPrimary rule, const cHandle& explicitObject, const cType* type, bool report);
    // The name of rule in the "Primary" table; "???" for the explicit rule and numbers
    // without one.
    static const char* GetPrimaryText(gcPrimary rule);
    // The start of a stored rule's block, open as block: true with the rule read when the
    // block is of version and the rule is one of the numbers above; else the block skipped,
    // logged as name's, and false.
    static bool ReadRule(cReadBlock& block, unsigned int version, const char* name, gcPrimary* rule);

private:
    gcPrimary m_Rule = kInitiator;
    cHandle m_Explicit; // the explicit rule's object
};

const cEnum* cGetEnum(gcDesiredObjectHelper::gcPrimary);

template <class Target, gcDesiredObjectHelper::gcPrimary kDefaultRule>
class gcDesiredObjectHelperT : public gcDesiredObjectHelper {
public:
    using Object = gcTargetObject<Target>;

    gcDesiredObjectHelperT() : gcDesiredObjectHelper(kDefaultRule) {}
    explicit gcDesiredObjectHelperT(gcPrimary rule) : gcDesiredObjectHelper(rule) {}
    explicit gcDesiredObjectHelperT(const cHandleT<Object>& object) : gcDesiredObjectHelper(object) {}

    // The object the rule finds, when it is a Target; null otherwise.
    Object* Get(bool /*report*/) const
    {
        cBase* const object = GetObject();
        return object != nullptr && object->IsA(Target::Type()) ? static_cast<Object*>(object) : nullptr;
    }
};
