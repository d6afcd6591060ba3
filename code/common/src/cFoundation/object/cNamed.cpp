#include "cFoundation/object/cNamed.h"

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
    while (prefix > 0 && IsDigit(base[prefix - 1])) {
        --prefix;
    }
    prefix = std::min(prefix, kMaxGeneratedPrefix);
    const int number = static_cast<int>(cIRand() % 100);
    m_name.Set("%.*s%02i", prefix, prefix > 0 ? base : "", number);
    OnNameChanged();
}

void cNamed::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) { m_name.Write(block); });
}

bool cNamed::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        m_name.Read(block);
        OnNameChanged();
        return true;
    });
}

const char* cNamed::GetCharSet()
{
    return "_1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz*";
}

const cPropertyGroup* cNamed::Properties()
{
    static const cPropertyTable s_general("General", cBase::Properties(), {
        cPropertyDesc::Field<&cNamed::m_name>(cPropertyKind_Name, "Name", "Identifies the object.")
            .CharSet(GetCharSet())
            .OnChanged<&cNamed::OnNameChanged>(),
    });
    return &s_general;
}
