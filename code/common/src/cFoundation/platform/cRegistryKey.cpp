/*
 * Reads, writes, enumerates and deletes entries of the settings store through a key named by a
 * root and a path. An object keeps that path and the handle it last opened, but operations do not
 * rely on the handle: each one opens the path again first, reads and deletions through Open,
 * writes through Create. A key that does not exist yet can therefore be constructed, read without
 * success and later written through the same object. Integers, floats and bools all travel as one
 * 32-bit dword.
 */
#include "cFoundation/platform/cRegistryKey.h"

#include "cFoundation/platform/cConfigPC.h"
#include "cFoundation/system/cLog.h"

#include "settings/osSettingsReport.h"
#include "settings/osSettingsStore.h"

#include <bit>
#include <cstdint>
#include <type_traits>

// The address of osSettingsUserRoot stands for the root. constinit fixes it at compile time, so
// keys built by static initialisers of other files already find it set.
constinit const HKEY HKEY_CURRENT_USER = &osSettingsUserRoot;

namespace {

constexpr const char* kDefaultCompany = cConfigBase::kDefaultCompany;
constexpr const char* kDefaultTitle = cConfigBase::kDefaultTitle;

bool IsEmpty(const char* text)
{
    return text == nullptr || *text == '\0';
}

osSettingsStore& Store()
{
    return osSettingsStore::GetDefault();
}

void ReportToLog(void* /*user*/, osSettingsReportKind kind, const char* text)
{
    if (kind == osSettingsReportKind::Error) {
        // The text goes in as an argument, not as the format, so a percent sign in it is printed
        // as it stands.
        cLogError_("%s", text);
    } else {
        cLogWarn_("%s", text);
    }
}

// The settings store says what it cannot do in the foundation's log, from the library's load on.
const struct StoreReportsToLog {
    StoreReportsToLog() { osSettingsSetReporter(ReportToLog, nullptr); }
} s_storeReportsToLog;

} // namespace

cStr cRegistryKey::s_sPath("%s\\%s", kDefaultCompany, kDefaultTitle);

// Each part falls back on its own: a company "A" with a null or empty title gives "A\" followed by
// kDefaultTitle. Keys already constructed keep their path, since the constructor copies this one
// into m_sPath.
void cRegistryKey::SetProductPath(const char* company, const char* title)
{
    s_sPath.Set("%s\\%s", IsEmpty(company) ? kDefaultCompany : company, IsEmpty(title) ? kDefaultTitle : title);
}

// Builds the path from the outside in: with the product path "A\B" and the relative path "Video"
// the key is Software\A\B\Video. A null or empty relative path names the product's own key.
cRegistryKey::cRegistryKey(const char* relativePath) : m_sPath("Software"), m_root(HKEY_CURRENT_USER)
{
    // The pc configuration names the product; the path it set outlives it.
    const cConfigBase* const config = cConfigBase::Get();
    if (config != nullptr && config->IsA(cConfigPC::Type())) {
        // This runs at every such construction, so while a pc configuration exists its names
        // replace whatever an earlier SetProductPath call set.
        SetProductPath(config->GetCompanyName(), config->GetTitleName());
    }
    if (!s_sPath.IsEmpty()) {
        m_sPath.Append("\\%s", s_sPath.Get());
    }
    if (!IsEmpty(relativePath)) {
        m_sPath.Append("\\%s", relativePath);
    }
    // The result is ignored on purpose of use: a missing key only makes reads fail, and the first
    // write creates it.
    Open();
}

// Takes the path as given, without the "Software" and product parts. The root may be the open
// handle of another key, as in DeleteRecursive; that handle must then stay open as long as this
// object is used, because every operation resolves the path from it again.
cRegistryKey::cRegistryKey(const char* path, HKEY root) : m_sPath("%s", path != nullptr ? path : ""), m_root(root)
{
    Open();
}

// Copies only where the key is, not the handle: each object closes its own handle, so a shared one
// would be closed twice. The copy opens its own at its first operation.
cRegistryKey::cRegistryKey(const cRegistryKey& other) : m_sPath(other.m_sPath), m_root(other.m_root) { }

cRegistryKey& cRegistryKey::operator=(const cRegistryKey& other)
{
    if (this != &other) {
        // The old handle belongs to the old path and must go before the path changes. The next
        // operation opens the new one.
        Close();
        m_sPath = other.m_sPath;
        m_root = other.m_root;
    }
    return *this;
}

cRegistryKey::~cRegistryKey()
{
    Close();
}

void cRegistryKey::Close()
{
    osSettingsStore::CloseKey(m_key);
    // Open, Create and the destructor all call Close, so a handle left here would be handed to
    // CloseKey again.
    m_key = nullptr;
}

bool cRegistryKey::Open()
{
    // Dropping the old handle and looking the path up again lets this object notice a key that was
    // created or deleted through another one. The false below asks the store not to create a
    // missing key; Create differs only in passing true.
    Close();
    m_key = Store().OpenKey(m_root, m_sPath, false);
    return m_key != nullptr;
}

bool cRegistryKey::Create()
{
    Close();
    m_key = Store().OpenKey(m_root, m_sPath, true);
    return m_key != nullptr;
}

// Shared by all the numeric Read overloads. On failure the value is left untouched, so a caller
// can preset a default and ignore the result.
template <typename T>
bool cRegistryKey::ReadDwordAs(const char* name, T& value)
{
    uint32_t dword = 0;
    if (IsEmpty(name) || !Open() || !Store().ReadDword(m_key, name, &dword)) {
        return false;
    }
    if constexpr (std::is_same_v<T, float>) {
        // The dword holds the float's bit pattern, not a rounded number: 0x3F800000 reads as 1.0f.
        // Write stores it the same way, so the two must change together.
        value = std::bit_cast<float>(dword);
    } else if constexpr (std::is_same_v<T, bool>) {
        value = dword != 0;
    } else if constexpr (std::is_signed_v<T>) {
        value = static_cast<int32_t>(dword); // sign-extended into a 64-bit long
    } else {
        value = dword;
    }
    return true;
}

bool cRegistryKey::WriteDword(const char* name, uint32_t value)
{
    // The name is checked before Create, so a call with an empty name leaves no new key behind.
    return !IsEmpty(name) && Create() && Store().WriteDword(m_key, name, value);
}

bool cRegistryKey::Read(const char* name, int& value)
{
    return ReadDwordAs(name, value);
}

bool cRegistryKey::Read(const char* name, unsigned int& value)
{
    return ReadDwordAs(name, value);
}

bool cRegistryKey::Read(const char* name, long& value)
{
    return ReadDwordAs(name, value);
}

bool cRegistryKey::Read(const char* name, unsigned long& value)
{
    return ReadDwordAs(name, value);
}

bool cRegistryKey::Read(const char* name, float& value)
{
    return ReadDwordAs(name, value);
}

bool cRegistryKey::Read(const char* name, bool& value)
{
    return ReadDwordAs(name, value);
}

bool cRegistryKey::Read(const char* name, char* buffer, int size)
{
    return !IsEmpty(name) && Open() && Store().ReadText(m_key, name, buffer, size);
}

bool cRegistryKey::Read(const char* name, void* buffer, int size)
{
    return !IsEmpty(name) && Open() && Store().ReadBinary(m_key, name, buffer, size);
}

bool cRegistryKey::Write(const char* name, const char* text)
{
    // A null text is refused before Create for the same reason: a refused write must not create
    // the key.
    return !IsEmpty(name) && text != nullptr && Create() && Store().WriteText(m_key, name, text);
}

bool cRegistryKey::Write(const char* name, int value)
{
    return WriteDword(name, static_cast<uint32_t>(value));
}

bool cRegistryKey::Write(const char* name, unsigned int value)
{
    return WriteDword(name, value);
}

bool cRegistryKey::Write(const char* name, long value)
{
    // Only the low 32 bits are stored: where long has 64 bits, 4294967297 is read back as 1.
    return WriteDword(name, static_cast<uint32_t>(value));
}

bool cRegistryKey::Write(const char* name, unsigned long value)
{
    return WriteDword(name, static_cast<uint32_t>(value));
}

bool cRegistryKey::Write(const char* name, float value)
{
    return WriteDword(name, std::bit_cast<uint32_t>(value));
}

bool cRegistryKey::Write(const char* name, bool value)
{
    return WriteDword(name, value ? 1u : 0u);
}

bool cRegistryKey::Write(const char* name, const void* data, int size)
{
    return !IsEmpty(name) && Create() && Store().WriteBinary(m_key, name, data, size);
}

bool cRegistryKey::Delete(const char* name)
{
    // Uses Open rather than Create, so deleting from a missing key returns false instead of
    // creating it.
    return Open() && Store().DeleteValue(m_key, name);
}

// The key is opened again for each call, so the index counts the sub keys as they are now, not as
// they were when an enumeration began. A key that cannot be opened reports End, as if it had no
// sub keys.
cRegistryKey::EnumResult cRegistryKey::EnumKey(int index, char* outName, int size)
{
    if (!Open()) {
        return EnumResult::End;
    }
    switch (Store().EnumKey(m_key, index, outName, size)) {
    case osSettingsStore::EnumResult::Found: return EnumResult::Found;
    case osSettingsStore::EnumResult::NameTooLong: return EnumResult::NameTooLong;
    case osSettingsStore::EnumResult::End: break;
    }
    return EnumResult::End;
}

// Works depth first: a sub key with children X and Y loses X, then Y, each with all its own
// children, and is deleted last. A sub key that cannot be opened enumerates as empty and goes
// straight to DeleteKey.
bool cRegistryKey::DeleteRecursive(const char* name)
{
    if (!Open()) {
        return false;
    }
    // The sub key's path is resolved from m_key, so this object must not close or reopen its own
    // handle until the loop is done.
    cRegistryKey subKey(name, m_key);
    cStr first;
    cStr previous;
    for (;;) {
        // Always index 0: the previous first child has been deleted by now, so the next one has
        // moved up. Counting upwards would skip children.
        const EnumResult found = subKey.EnumKey(0, first, cStr::kSize);
        if (found == EnumResult::End) {
            break;
        }
        // A key that cannot be named, or that is still there after its deletion, would be
        // met again and again: it cannot be deleted, so neither can the sub key.
        const bool stuck = found == EnumResult::NameTooLong || first == previous;
        if (stuck || !subKey.DeleteRecursive(first)) {
            return false;
        }
        previous = first;
    }
    // Lets go of the sub key's handle before the store is asked to delete that key.
    subKey.Close();
    Store().DeleteKey(m_key, name);
    return true;
}
