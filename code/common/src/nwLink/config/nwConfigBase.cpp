/*
 * Keeps the network settings that the platform configurations build on and makes one object
 * reachable through a static pointer. The constructor sets defaults and registers the object, the
 * setters copy text into fixed-size fields, and Fields describes the members in one table. After a
 * read, OnRead terminates the text fields so that they can be used as C strings.
 */
#include "nwLink/config/nwLinkConfig.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cFieldTable.h"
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
    // The newest object built here takes over the pointer; destroying it leaves null and does not
    // bring back an earlier one.
    s_pInstance = this;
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
    // Room for an input and an output reliable buffer on top of the base size: a setting of 8192
    // adds 16384 bytes.
    return static_cast<unsigned int>(kPoolBaseSize) + 2u * static_cast<unsigned int>(m_nReliableBufferSize);
}

void nwConfigBase::CopyText(char* field, int size, const char* text)
{
    // The size comes last for cStrCopy but in the middle for CopyText.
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

// The stored texts need not be terminated: the last byte of each field is made the end.
bool nwConfigBase::OnRead(unsigned int /*version*/)
{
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

const cFields& nwConfigBase::Fields()
{
    // Built at the first call and shared afterwards. The 8 counts the table entries, the group
    // start included, and has to follow when one is added or removed. Text edits pass through the
    // setters, which hand the field size to the copy.
    static const cFieldTable<8, 2> s_fields("General", cBase::Properties(), {
        cField<&nwConfigBase::m_nVersion>(cPropertyKind_Int, "Version", "").Shown([](cPropertyDesc& d) {
            d.Range(0.0, 5000.0);
        }),
        cField<&nwConfigBase::m_nPort>(cPropertyKind_Port, "Port", "Port used by server").Shown([](cPropertyDesc& d) {
            d.Range(1.0, 65535.0);
        }),
        cField<&nwConfigBase::m_nReliableBufferSize>(cPropertyKind_Int, "Reliable Buffer Size",
            "Buffer input/output buffer size per connection. ( used for reliable messages )")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 131072.0); }),
        cField<&nwConfigBase::m_bLockStep>(cPropertyKind_Bool, "Lock Step", ""),
        cGroupStart("Gamespy"),
        cField<&nwConfigBase::m_nMemPoolSize>(cPropertyKind_Int, "Mem Pool Size", "").Shown([](cPropertyDesc& d) {
            d.Range(0.0, 524288.0).ApplicableIf<&IsGamespyEditable>();
        }),
        cField<&nwConfigBase::m_titleName>(
            cPropertyDesc::Accessors<&nwConfigBase::SetGamespyTitleName, &nwConfigBase::GetGamespyTitleName>(
                cPropertyKind_NetText, "Title Name", "")
                .ApplicableIf<&IsGamespyEditable>()),
        cField<&nwConfigBase::m_secretKey>(
            cPropertyDesc::Accessors<&nwConfigBase::SetGamespySecretKey, &nwConfigBase::GetGamespySecretKey>(
                cPropertyKind_NetText, "Secret Key", "")
                .ApplicableIf<&IsGamespyEditable>()),
    });
    return s_fields;
}
