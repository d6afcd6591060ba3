#include "nwLink/config/nwLinkConfig.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cSetPlatform.h"

template class cReflected<nwConfigPSP, nwConfigBase>;

namespace {

constexpr unsigned int kPSPPlatform = 4;
// The development network a psp target joins until one is configured.
constexpr const char* kDefaultDevSSID = "EmberlakeDev";
constexpr const char* kDefaultDevSSIDKey = "Lm#40kpTz";

bool IsPSPTarget(const cBase& /*object*/)
{
    return cGetCurrentPlatform() == kPSPPlatform;
}

} // namespace

nwConfigPSP::nwConfigPSP(cBase* owner) : cReflected(owner), m_devSSID {}, m_devSSIDKey {}
{
    SetDevSSID(kDefaultDevSSID);
    SetDevSSID_Key(kDefaultDevSSIDKey);
}

void nwConfigPSP::SetDevSSID(const char* ssid)
{
    CopyText(m_devSSID, kSSIDFieldSize, ssid);
}

void nwConfigPSP::SetDevSSID_Key(const char* key)
{
    CopyText(m_devSSIDKey, kSSIDKeyFieldSize, key);
}

void nwConfigPSP::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(kSSIDFieldSize, m_devSSID);
        block.Write(kSSIDKeyFieldSize, m_devSSIDKey);
    });
}

// Read in place: the base's part is taken only whole, and a failure of this class's own
// fields cannot happen once its block was accepted.
bool nwConfigPSP::Read(cFile& file, cMemPool* pool)
{
    char ssid[kSSIDFieldSize] = {};
    char key[kSSIDKeyFieldSize] = {};
    if (!ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
            block.Read(kSSIDFieldSize, ssid);
            block.Read(kSSIDKeyFieldSize, key);
            return true;
        })) {
        return false;
    }
    ssid[kSSIDFieldSize - 1] = '\0';
    key[kSSIDKeyFieldSize - 1] = '\0';
    SetDevSSID(ssid);
    SetDevSSID_Key(key);
    return true;
}

const cPropertyGroup* nwConfigPSP::Properties()
{
    static const cPropertyTable s_psp("PSP", nwConfigBase::Properties(), {
        cPropertyDesc::Accessors<&nwConfigPSP::SetDevSSID, &nwConfigPSP::GetDevSSID>(
            cPropertyKind_NetText, "SSID (development)", "")
            .ApplicableIf<&IsPSPTarget>(),
        cPropertyDesc::Accessors<&nwConfigPSP::SetDevSSID_Key, &nwConfigPSP::GetDevSSID_Key>(
            cPropertyKind_NetText, "SSID Key (development)", "")
            .ApplicableIf<&IsPSPTarget>(),
    });
    return &s_psp;
}
