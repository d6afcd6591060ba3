/*
 * Resolves a scripted reference to an enumeration and one of its entries. The helper finds a pair
 * from its explicit handles, an enumeration parameter of the event, or a participant or temporary
 * object that is itself an enumeration. Its secondary code may then swap the entry for the first
 * or last one, and the owning reference finally moves the entry by an evaluated offset. The read
 * methods check the stored codes before taking them, and also accept an older layout without a
 * secondary code.
 */
#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"

#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"
#include "cFoundation/system/cLog.h"

template class cReflected<gcDesiredEnumerationEntry, cBase>;

using H = gcDesiredEnumerationEntryHelper;

// The argument only selects the overload; its value is not used. kExplicit has no name here
// because GetText prints the pair itself in that case.
const cEnum* cGetEnum(H::gcPrimary)
{
    static const cEnumTable s_table("Primary", {
        {"<none>", H::kNone},
        {"<EnumParam1>", H::kEnumParam1},
        {"<EnumParam2>", H::kEnumParam2},
        {"<Initiator>", H::kInitiator},
        {"<Participant1>", H::kParticipant1},
        {"<Participant2>", H::kParticipant2},
        {"<Participant3>", H::kParticipant3},
        {"<TempObject1>", H::kTempObject1},
        {"<TempObject2>", H::kTempObject2},
        {"<TempObject3>", H::kTempObject3},
        {"<TempObject4>", H::kTempObject4},
        {"<TempObject5>", H::kTempObject5},
    });
    return &s_table;
}

const cEnum* cGetEnum(H::gcSecondary)
{
    // kAsFound is left out because GetText appends a secondary name only for the other codes.
    static const cEnumTable s_table("Secondary", {
        {"<First>", H::kFirst},
        {"<Last>", H::kLast},
    });
    return &s_table;
}

// The rule

gcEnumEntryRef H::Find() const
{
    const gcEventParams* const params = gcEvent::GetCurParams();
    const gcEventStackData* const data = gcEvent::GetCurStackData();
    // The range check protects the index arithmetic below, which turns the code directly into an
    // array position.
    if (params == nullptr || data == nullptr || m_Primary <= kNone || m_Primary > kLastPrimary) {
        return gcEnumEntryRef();
    }
    if (m_Primary == kExplicit) {
        return GetExplicit();
    }
    // The comparisons from here on depend on the order of the enum: enumeration parameters, then
    // the initiator and participants, then the temporary objects.
    if (m_Primary <= kEnumParam2) {
        return data->enumParams[m_Primary - kEnumParam1];
    }
    // Each run is counted from its own first code, so kParticipant2 reads participant 2 and
    // kTempObject3 reads tempObjects[2].
    cBase* const object = m_Primary <= kParticipant3 ? params->GetParticipant(m_Primary - kInitiator)
                                                     : data->tempObjects[m_Primary - kTempObject1];
    if (object == nullptr || !object->IsA(gcEnumeration::Type())) {
        return gcEnumEntryRef();
    }
    // An object names a whole enumeration, so the entry stays empty until a secondary code or an
    // offset selects one.
    return gcEnumEntryRef(cHandleT<gcEnumeration>(static_cast<gcEnumeration*>(object)), {});
}

void H::Get(gcEnumEntryRef* out) const
{
    *out = Find();
    if (m_Secondary == kAsFound) {
        return;
    }
    // The entry that was found is discarded and only its enumeration is used. With five entries,
    // kFirst takes index 0 and kLast index 4. If the enumeration is not available, the pair stays
    // as it was found.
    if (const gcEnumeration* const enumeration = out->Get()) {
        *out = enumeration->Get(m_Secondary == kFirst ? 0 : enumeration->GetSize() - 1);
    }
}

bool H::IsMissingExplicit() const
{
    // With kFirst or kLast the stored entry is not used, so it cannot be missing. The other rules
    // depend on the running event and are not judged here.
    if (m_Primary != kExplicit || m_Secondary != kAsFound) {
        return false;
    }
    const gcEnumeration* const enumeration = m_Enumeration.Get();
    return enumeration == nullptr || !enumeration->IsValid(m_Entry, 0);
}

void H::AppendPair(gcText& out, bool any) const
{
    out.AppendReference(m_Enumeration);
    const gcEnumeration* const enumeration = m_Enumeration.Get();
    if (enumeration == nullptr) {
        return;
    }
    out.Append(".");
    // An empty entry can mean a wildcard or nothing at all; the caller knows which and passes it
    // in any.
    if (m_Entry.IsEmpty()) {
        out.Append(any ? "<any>" : "<none>");
    } else if (!enumeration->IsValid(m_Entry, 0)) {
        out.Append("???");
    } else if (const gcEnumerationEntry* const entry = enumeration->GetSubObject(m_Entry, 0)) {
        out.Append(entry->GetName());
    } else {
        // The handle is valid but gives no entry object to take a name from, so the index is
        // shown, as in "<3>".
        out.AppendF("<%i>", m_Entry.GetIndex());
    }
}

void H::GetText(gcText& out, bool any) const
{
    if (m_Primary != kExplicit) {
        out.AppendEnum(m_Primary);
    } else if (m_Secondary != kAsFound) {
        // The stored entry is left out because the secondary name appended below takes its place.
        out.AppendReference(m_Enumeration);
    } else {
        AppendPair(out, any);
    }
    if (m_Secondary != kAsFound) {
        out.Append(".").AppendEnum(m_Secondary);
    }
}

void H::Write(cWriteBlock& owner) const
{
    cWriteBlock block(owner.GetFile(), kVersion);
    block.Write(static_cast<unsigned char>(m_Primary));
    block.Write(static_cast<unsigned char>(m_Secondary));
    m_Enumeration.Write(block);
    block.Write(m_Entry.GetValue());
}

bool H::TakeCodes(const cReadBlock& block, int primary, int secondary)
{
    // Both codes are checked before either is assigned, so a refused rule leaves the helper's old
    // codes intact.
    if (primary < kNone || primary > kLastPrimary || secondary < kAsFound || secondary > kLastSecondary) {
        cLogWarn_("gcDesiredEnumerationEntryHelper: rule [%d.%d] refused in [%s].", primary, secondary,
            block.GetFile().GetFilename());
        return false;
    }
    m_Primary = static_cast<gcPrimary>(primary);
    m_Secondary = static_cast<gcSecondary>(secondary);
    return true;
}

bool H::ReadPair(cReadBlock& block)
{
    const bool handle = m_Enumeration.Read(block);
    uint32_t entry = 0;
    // The entry is read even if the handle failed, so that the block ends up behind the whole pair
    // either way.
    block.Read(entry);
    m_Entry = cSubHandleT<gcEnumerationEntry>(entry);
    return handle;
}

bool H::Read(cReadBlock& owner)
{
    cReadBlock block(owner.GetFile(), kVersion, false);
    unsigned char primary = 0; // stored as signed bytes
    unsigned char secondary = 0;
    if (cAcceptBlockVersion(block, "gcDesiredEnumerationEntryHelper", kVersion, kVersion)) {
        block.Read(primary);
        block.Read(secondary);
        // The cast restores the sign, so a stored byte of 255 is checked as -1 and not as 255.
        // TakeCodes runs first, so a refused rule does not touch the pair.
        if (TakeCodes(block, static_cast<int8_t>(primary), static_cast<int8_t>(secondary)) && ReadPair(block)) {
            return true;
        }
    }
    // Reached on each failure, so that the rest of this block is passed over and the owner can go
    // on with what follows.
    block.Skip();
    return false;
}

bool H::ReadHandle(cReadBlock& owner, unsigned int fullSince)
{
    if (owner.GetVersion() >= fullSince) {
        return Read(owner);
    }
    int32_t primary = 0;
    owner.Read(primary);
    // The older layout has a 32-bit primary and no secondary, directly in the owner's block. Only
    // the low byte counts, and it is signed: 0x000000FF becomes -1 and 0x00000102 becomes 2.
    return TakeCodes(owner, static_cast<int8_t>(primary & 0xFF), kAsFound) && ReadPair(owner);
}

// The reference

const cFields& gcDesiredEnumerationEntry::Fields()
{
    static const cFieldTable<2> s_fields("General", cBase::Properties(), {
        cField<&gcDesiredEnumerationEntry::m_Helper>(gcPropertyKind_DesiredEnumerationEntry, "Enumeration", "")
            .Shown([](cPropertyDesc& record) {
                record.Accepts(gcEnumerationEntry::Type(), 1, gcEnumeration::Type());
            })
            .ReadBy<&gcDesiredEnumerationEntry::ReadRule>(),
        cField<&gcDesiredEnumerationEntry::m_Offset>(cPropertyKind_OwnedValue, "Offset",
            "Specifies an offset from the specified enumeration entry to use."),
    });
    return s_fields;
}

void gcDesiredEnumerationEntry::GetSubObject(gcEnumEntryRef* out) const
{
    *out = gcEnumEntryRef();
    if (m_Helper.GetPrimary() == H::kNone) {
        return;
    }
    m_Helper.Get(out);
    // Without an offset the pair is returned as the helper found it, even if its enumeration is
    // not available. With one, a missing enumeration gives an empty pair.
    if (m_Offset.GetValue() == nullptr) {
        return;
    }
    // The offset is evaluated on each call and loses its fraction, so 1.9 moves by one entry.
    const int offset = cTruncateToInt32(m_Offset.Evaluate());
    const gcEnumeration* const enumeration = out->Get();
    *out = enumeration != nullptr ? enumeration->GetSubObjectHandle(out->sub, offset) : gcEnumEntryRef();
}

void gcDesiredEnumerationEntry::GetText(gcText& out, bool any) const
{
    m_Helper.GetText(out, any);
    if (m_Offset.GetValue() != nullptr) {
        out.Append(" + ");
        m_Offset.GetText(out);
    }
}

bool gcDesiredEnumerationEntry::GetTextEx(gcText& out, bool separator, bool prefix) const
{
    // Nothing has been appended at this point, so a false result tells the caller not to count an
    // item or expect a separator.
    if (m_Helper.GetPrimary() == H::kNone || m_Helper.IsMissingExplicit()) {
        return false;
    }
    out.Append(separator ? ", " : "").Append(prefix ? "Enum=" : "");
    GetText(out, false);
    return true;
}

void gcDesiredEnumerationEntry::Empty()
{
    // The cleared state is an explicit rule without a pair, not a rule of none, because that is
    // what IsEmpty tests for. The secondary code is kept.
    m_Helper = H(H::kExplicit, m_Helper.GetSecondary());
    m_Offset.Clear();
}

bool gcDesiredEnumerationEntry::IsEmpty() const
{
    // A rule of none is not empty by this test, and neither is a cleared rule that still has an
    // offset. The secondary code is not considered.
    return m_Helper.GetPrimary() == H::kExplicit && m_Helper.GetExplicit().handle == cHandle() &&
           m_Offset.GetValue() == nullptr;
}
