#include "eRuntime/physics/controller/eBipedControllerConfig.h"

#include "cFoundation/io/cReadBlock.h"

#include <cstdint>

template class cReflected<eBipedControllerConfig, ePhysicsControllerConfig>;

namespace {

constexpr unsigned int kMassVersion = 3;
constexpr unsigned int kNoMaskVersion = 4;

} // namespace

const cPropertyGroup* eBipedControllerConfig::Properties()
{
    using C = eBipedControllerConfig;
    static const cPropertyTable s_general("General", ePhysicsControllerConfig::Properties(), {
        cPropertyDesc::Field<&C::m_fMass>(cPropertyKind_Float, "Mass", "Mass of the biped.").Range(0.0, 10000.0, 2),
    });
    return &s_general;
}

void eBipedControllerConfig::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) { block.Write(m_fMass); });
}

bool eBipedControllerConfig::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        if (block.GetVersion() < kNoMaskVersion) {
            uint32_t mask = 0;
            block.Read(mask);
            TakeOldCollisionMask(mask);
        }
        if (block.GetVersion() >= kMassVersion) {
            block.Read(m_fMass);
        }
        return true;
    });
}
