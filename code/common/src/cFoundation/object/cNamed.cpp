/*
 * Gives an object a name and calls OnNameChanged when SetName, GenerateName or OnRead has run, so
 * that derived classes can follow the change. The name is also published as a property with its
 * own character set and the same change hook.
 */
#include "cFoundation/object/cNamed.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cRandom.h"
#include "cFoundation/text/cString.h"

#include <algorithm>

template class cReflected<cNamed, cBase>;

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

void cNamed::GetName(char* out) const
{
    if (out != nullptr) {
        cStrCopy(out, m_name.Get(), cName::kTextSize);
    }
}

void cNamed::SetName(const char* text)
{
    m_name = cName(text);
    OnNameChanged();
}

void cNamed::GenerateName(const char* base)
{
    int prefix = cStrLength(base);
    // Drops trailing digits so that numbers don't pile up: "Crate07" keeps "Crate" and may become
    // "Crate42". A base of digits alone keeps nothing and yields just the two digits. The number
    // is random, so the result need not be unique.
    while (prefix > 0 && IsDigit(base[prefix - 1])) {
        --prefix;
    }
    prefix = std::min(prefix, kMaxGeneratedPrefix);
    const int number = static_cast<int>(cIRand() % 100);
    m_name.Set("%.*s%02i", prefix, prefix > 0 ? base : "", number);
    OnNameChanged();
}

bool cNamed::OnRead(unsigned int /*version*/)
{
    OnNameChanged();
    return true;
}

const char* cNamed::GetCharSet()
{
    return "_1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz*";
}

const cFields& cNamed::Fields()
{
    // Built once, on the first call, and chained to the properties of cBase.
    static const cFieldTable<1> s_fields("General", cBase::Properties(), {
        cField<&cNamed::m_name>(cPropertyDesc::Field<&cNamed::m_name>(cPropertyKind_Name, "Name", "Identifies the object.")
                                    .CharSet(GetCharSet())
                                    .OnChanged<&cNamed::OnNameChanged>()),
    });
    return s_fields;
}
