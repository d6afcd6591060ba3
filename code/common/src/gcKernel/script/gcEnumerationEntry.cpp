/*
 * Describes an enumeration entry's fields to the property and storage code and changes its flag
 * bits. The property table lists the flags before the id, while StoredAt gives the block its own
 * order.
 */
#include "gcKernel/script/gcEnumerationEntry.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcEnumerationEntry, cNamed>;

const cEnum* cGetEnum(gcEnumerationEntry::gcEnumerationEntryFlags)
{
    static const cEnumTable s_table("Flags", {
        {"Net Replicate", "Set if variables or relationships that use this enumeration should be net replicated.",
         gcEnumerationEntry::kNetReplicate},
    });
    return &s_table;
}

const cFields& gcEnumerationEntry::Fields()
{
    // The block holds the id before the flags.
    static const cFieldTable<2> s_fields("General", cNamed::Properties(), {
        cField<&gcEnumerationEntry::m_Flags>(
            cPropertyDesc::Accessors<&gcEnumerationEntry::SetFlag, &gcEnumerationEntry::GetFlag>(cPropertyKind_Bool,
                                                                                                 "Flags", "")
                .Enum(cGetEnum(kNetReplicate)))
            .StoredAt(1),
        cField<&gcEnumerationEntry::m_Id>().StoredAt(0),
    });
    return s_fields;
}

void gcEnumerationEntry::SetFlag(int bits, bool on)
{
    // Only the low eight bits take part, as m_Flags is one byte wide.
    const auto mask = static_cast<uint8_t>(bits);
    // Bits outside the mask survive: with m_Flags 5 and bits 4, switching off leaves 1.
    m_Flags = static_cast<uint8_t>(on ? (m_Flags | mask) : (m_Flags & ~mask));
}
