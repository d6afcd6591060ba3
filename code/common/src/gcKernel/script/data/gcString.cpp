/*
 * Stores a localized text as 16-bit characters and exposes it as an editable property. The array
 * is either empty or ends in a terminator, and both Set and Read keep to that.
 */
#include "gcKernel/script/data/gcString.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cString.h"

template class cReflected<gcString, cBase>;

const cFields& gcString::Fields()
{
    static const cFieldTable<2> s_fields("General", cBase::Properties(), {
        cField<&gcString::m_Text>(
            cPropertyDesc::Accessors<&gcString::Set, &gcString::Get>(cPropertyKind_Text, "String", "Localized String")),
        cField<&gcString::m_SubHandle>(),
    });
    return s_fields;
}

void gcString::GetName(char* out) const
{
    if (out != nullptr) {
        cStrCopy(out, Get(), kNameSize);
    }
}

void gcString::gcChars::Set(const char16_t* text)
{
    const int length = cStrLength(text);
    if (length == 0) {
        m_chars.Clear();
        return;
    }
    // One more than the length, for the terminator: "Hi" takes 3. The size is checked afterwards,
    // so a failed resize skips the copy.
    m_chars.SetSize(length + 1, u'\0');
    if (m_chars.GetSize() == length + 1) {
        cStrCopy(&m_chars[0], text);
    }
}

bool gcString::gcChars::Read(cReadBlock& block)
{
    // Blocks before version 4 hold one byte per character, widened below; later ones hold two.
    const bool narrow = block.GetVersion() < 4;
    int count = 0;
    m_chars.Clear();
    if (!block.ReadCount(narrow ? 1 : 2, cArray<char16_t>::kMaxSize, "gcString", "characters", &count)) {
        return false;
    }
    m_chars.SetSize(count, u'\0');
    if (m_chars.GetSize() != count) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (narrow) {
            unsigned char byte = 0;
            block.Read(byte);
            m_chars[i] = byte;
        } else {
            block.Read(m_chars[i]);
        }
    }
    // Text without a terminator is rejected and cleared, as readers of the array would run past
    // its end. A count of 0 passes as empty text.
    if (count > 0 && m_chars[count - 1] != u'\0') {
        cLogError_("gcString: a text of [%i] characters in [%s] does not end in its terminator.", count,
                   block.GetFile().GetFilename());
        m_chars.Clear();
        return false;
    }
    if (count == 1) {
        m_chars.Clear(); // the terminator alone is no text
    }
    return true;
}
