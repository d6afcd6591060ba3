#include "nwLink/config/nwLinkConfig.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

template class cReflected<nwConfigPS2, nwConfigBase>;

void nwConfigPS2::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        const char reserved[kReservedFieldSize] = {};
        block.Write(static_cast<unsigned char>(0));
        block.Write(kReservedFieldSize, reserved);
    });
}

bool nwConfigPS2::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        unsigned char first = 0;
        char reserved[kReservedFieldSize] = {};
        block.Read(first);
        block.Read(kReservedFieldSize, reserved);
        return true;
    });
}
