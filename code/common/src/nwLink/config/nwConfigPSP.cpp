/*
 * Adds a development network name and its key to the base configuration. The constructor fills
 * both through the setters, which pass the field size on to the copy, and the property table makes
 * them applicable just when psp is the current platform.
 */
#include "nwLink/config/nwLinkConfig.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cFieldTable.h"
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
    // Asks for the platform current at the time of the call; the object plays no part.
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

bool nwConfigPSP::OnRead(unsigned int /*version*/)
{
    // A stored text may fill its field completely, so the last byte is given up for the
    // terminator.
    m_devSSID[kSSIDFieldSize - 1] = '\0';
    m_devSSIDKey[kSSIDKeyFieldSize - 1] = '\0';
    return true;
}

const cFields& nwConfigPSP::Fields()
{
    // The 2 is the number of entries below and changes with them.
    static const cFieldTable<2> s_fields("PSP", nwConfigBase::Properties(), {
        cField<&nwConfigPSP::m_devSSID>(cPropertyDesc::Accessors<&nwConfigPSP::SetDevSSID, &nwConfigPSP::GetDevSSID>(
                                            cPropertyKind_NetText, "SSID (development)", "")
                                            .ApplicableIf<&IsPSPTarget>()),
        cField<&nwConfigPSP::m_devSSIDKey>(
            cPropertyDesc::Accessors<&nwConfigPSP::SetDevSSID_Key, &nwConfigPSP::GetDevSSID_Key>(
                cPropertyKind_NetText, "SSID Key (development)", "")
                .ApplicableIf<&IsPSPTarget>()),
    });
    return s_fields;
}
