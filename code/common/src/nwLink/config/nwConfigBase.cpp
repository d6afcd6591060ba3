#include "nwLink/config/nwLinkConfig.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/text/cString.h"

template class cReflected<nwConfigBase, cBase>;

nwConfigBase* nwConfigBase::s_pInstance = nullptr;

nwConfigBase::nwConfigBase(cBase* owner)
    : cReflected(owner)
    , m_nVersion(101)
    , m_nPort(9876)
    , m_nReliableBufferSize(kDefaultReliableBufferSize)
    , m_bLockStep(false)
    , m_nMemPoolSize(0x29000)
    , m_titleName {}
    , m_secretKey {}
{
    CopyText(m_titleName, kTextFieldSize, "onmsne");
    CopyText(m_secretKey, kTextFieldSize, "Qr7tPw");
    s_pInstance = this;
}

nwConfigBase::nwConfigBase(const nwConfigBase& source) : cReflected(source.GetOwner())
{
    *this = source;
}

// A copy destroyed while the configuration lives must not take Get() with it.
nwConfigBase::~nwConfigBase()
{
    if (s_pInstance == this) {
        s_pInstance = nullptr;
    }
}

unsigned int nwConfigBase::GetMemPoolSize() const
{
    return static_cast<unsigned int>(kPoolBaseSize) + 2u * static_cast<unsigned int>(m_nReliableBufferSize);
}

void nwConfigBase::CopyText(char* field, int size, const char* text)
{
    cStrCopy(field, text, size);
}

void nwConfigBase::SetGamespyTitleName(const char* name)
{
    CopyText(m_titleName, kTextFieldSize, name);
}

void nwConfigBase::SetGamespySecretKey(const char* key)
{
    CopyText(m_secretKey, kTextFieldSize, key);
}

void nwConfigBase::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(m_nVersion);
        block.Write(m_nPort);
        block.Write(m_nReliableBufferSize);
        block.Write(m_bLockStep);
        block.Write(m_nMemPoolSize);
        block.Write(kTextFieldSize, m_titleName);
        block.Write(kTextFieldSize, m_secretKey);
    });
}

// The block is read into a copy, taken only when the whole of it was good.
bool nwConfigBase::Read(cFile& file, cMemPool* pool)
{
    nwConfigBase staged(*this);
    if (!ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) { return staged.ReadFields(block); })) {
        return false;
    }
    *this = staged;
    return true;
}

// The stored texts need not be terminated: the last byte of each field is made the end.
bool nwConfigBase::ReadFields(cReadBlock& block)
{
    block.Read(m_nVersion);
    block.Read(m_nPort);
    block.Read(m_nReliableBufferSize);
    block.Read(m_bLockStep);
    block.Read(m_nMemPoolSize);
    block.Read(kTextFieldSize, m_titleName);
    block.Read(kTextFieldSize, m_secretKey);
    m_titleName[kTextFieldSize - 1] = '\0';
    m_secretKey[kTextFieldSize - 1] = '\0';
    return true;
}

namespace {

bool IsGamespyEditable(const cBase& /*object*/)
{
    return nwConfigBase::IsGamespyEnabled();
}

} // namespace

const cPropertyGroup* nwConfigBase::Properties()
{
    static const cPropertyTable s_general("General", cBase::Properties(), {
        cPropertyDesc::Field<&nwConfigBase::m_nVersion>(cPropertyKind_Int, "Version", "").Range(0.0, 5000.0),
        cPropertyDesc::Field<&nwConfigBase::m_nPort>(cPropertyKind_Port, "Port", "Port used by server")
            .Range(1.0, 65535.0),
        cPropertyDesc::Field<&nwConfigBase::m_nReliableBufferSize>(cPropertyKind_Int, "Reliable Buffer Size",
            "Buffer input/output buffer size per connection. ( used for reliable messages )")
            .Range(0.0, 131072.0),
        cPropertyDesc::Field<&nwConfigBase::m_bLockStep>(cPropertyKind_Bool, "Lock Step", ""),
    });
    static const cPropertyTable s_gamespy("Gamespy", &s_general, {
        cPropertyDesc::Field<&nwConfigBase::m_nMemPoolSize>(cPropertyKind_Int, "Mem Pool Size", "")
            .Range(0.0, 524288.0)
            .ApplicableIf<&IsGamespyEditable>(),
        cPropertyDesc::Accessors<&nwConfigBase::SetGamespyTitleName, &nwConfigBase::GetGamespyTitleName>(
            cPropertyKind_NetText, "Title Name", "")
            .ApplicableIf<&IsGamespyEditable>(),
        cPropertyDesc::Accessors<&nwConfigBase::SetGamespySecretKey, &nwConfigBase::GetGamespySecretKey>(
            cPropertyKind_NetText, "Secret Key", "")
            .ApplicableIf<&IsGamespyEditable>(),
    });
    return &s_gamespy;
}
