/*
 * Resolves a rule to an object of the running event: a participant, the iterator, a temporary
 * object or an explicit handle. One overload returns whatever the rule finds, and the other also
 * filters it by type. ReadRule and GetPrimaryText are used by the string helper as well, so a
 * change to them affects both.
 */
#include "gcKernel/script/ref/gcDesiredObjectHelper.h"

#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cReflected.h"
#include "cFoundation/system/cLog.h"

// The argument only selects the overload. kExplicit is missing because GetText prints a reference
// to the object instead.
const cEnum* cGetEnum(gcDesiredObjectHelper::gcPrimary)
{
    using H = gcDesiredObjectHelper;
    static const cEnumTable s_table("Primary", {
        {"<none>", H::kNone},
        {"<Initiator>", H::kInitiator},
        {"<Participant1>", H::kParticipant1},
        {"<Participant2>", H::kParticipant2},
        {"<Participant3>", H::kParticipant3},
        {"<Iterator>", H::kIterator},
        {"<TempObject1>", H::kTempObject1},
        {"<TempObject2>", H::kTempObject2},
        {"<TempObject3>", H::kTempObject3},
        {"<TempObject4>", H::kTempObject4},
        {"<TempObject5>", H::kTempObject5},
    });
    return &s_table;
}

cBase* gcDesiredObjectHelper::GetDesiredObject(gcPrimary rule, const cHandle& explicitObject)
{
    const gcEventParams* const params = gcEvent::GetCurParams();
    const gcEventStackData* const data = gcEvent::GetCurStackData();
    // Both parts of the event are required for each rule, including the explicit one, so nothing
    // resolves outside an event.
    if (params == nullptr || data == nullptr) {
        return nullptr;
    }
    switch (rule) {
    case kInitiator:
    case kParticipant1:
    case kParticipant2:
    case kParticipant3:
        // The initiator is participant 0, so kParticipant3 reads index 3.
        return params->GetParticipant(static_cast<int>(rule) - kInitiator);
    case kIterator:
        return data->iterator;
    case kTempObject1:
        return data->tempObjects[0];
    case kExplicit:
        return explicitObject.Get();
    case kTempObject2:
    case kTempObject3:
    case kTempObject4:
    case kTempObject5:
        // kTempObject1 is handled on its own, so this run starts at index 1: kTempObject4 gives 2
        // + 1 = 3.
        return data->tempObjects[rule - kTempObject2 + 1];
    case kNone:
        break;
    }
    return nullptr;
}

cObject* gcDesiredObjectHelper::GetDesiredObject(gcPrimary rule, const cHandle& explicitObject, const cType* type,
                                                 bool /*report*/)
{
    cBase* const object = GetDesiredObject(rule, explicitObject);
    // The first check makes the cast from cBase valid, and the second applies the type the caller
    // asked for. An object of the wrong type gives null, like no object at all.
    return object != nullptr && object->IsA(cObject::Type()) && object->IsA(type) ? static_cast<cObject*>(object)
                                                                                 : nullptr;
}

const char* gcDesiredObjectHelper::GetPrimaryText(gcPrimary rule)
{
    return cGetEnum(rule)->GetEntryName(static_cast<int32_t>(rule));
}

void gcDesiredObjectHelper::GetText(gcText& out) const
{
    if (m_Rule == kExplicit) {
        out.AppendReference(m_Explicit);
    } else {
        out.Append(GetPrimaryText(m_Rule));
    }
}

void gcDesiredObjectHelper::Write(cWriteBlock& owner) const
{
    cWriteBlock block(owner.GetFile(), kVersion);
    block.Write(static_cast<unsigned int>(m_Rule));
    m_Explicit.Write(block);
}

// The caller supplies its own version and name, the name being used in the log. On failure the
// rest of the block is skipped and the rule keeps its old value.
bool gcDesiredObjectHelper::ReadRule(cReadBlock& block, unsigned int version, const char* name, gcPrimary* rule)
{
    if (!cAcceptBlockVersion(block, name, version, version)) {
        block.Skip();
        return false;
    }
    unsigned int stored = 0;
    block.Read(stored);
    // The value is unsigned, so this one test also refuses a stored negative number, which appears
    // as a very large one.
    if (stored > kLastRule) {
        cLogWarn_("%s: rule [%u] refused in [%s].", name, stored, block.GetFile().GetFilename());
        block.Skip();
        return false;
    }
    *rule = static_cast<gcPrimary>(stored);
    return true;
}

bool gcDesiredObjectHelper::Read(cReadBlock& owner)
{
    cReadBlock block(owner.GetFile(), kVersion, false);
    // The handle is read only after an accepted rule, because ReadRule has already skipped the
    // block otherwise.
    return ReadRule(block, kVersion, "gcDesiredObjectHelper", &m_Rule) && m_Explicit.Read(block);
}

bool gcDesiredObjectHelper::ReadExplicit(cReadBlock& block)
{
    // Used for data that has no rule code, just the handle.
    m_Rule = kExplicit;
    return m_Explicit.Read(block);
}
