/*
 * Adds no settings to the base configuration, but stores a block of zeros, one byte and then
 * kReservedFieldSize chars, which reading consumes and discards.
 */
#include "nwLink/config/nwLinkConfig.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<nwConfigPS2, nwConfigBase>;

void nwConfigPS2::WriteReserved(cWriteBlock& block) const
{
    const char reserved[kReservedFieldSize] = {};
    block.Write(static_cast<unsigned char>(0));
    block.Write(kReservedFieldSize, reserved);
}

bool nwConfigPS2::ReadReserved(cReadBlock& block)
{
    // Sizes and order mirror WriteReserved, so whatever follows in the block is read from the
    // right place.
    unsigned char first = 0;
    char reserved[kReservedFieldSize] = {};
    block.Read(first);
    block.Read(kReservedFieldSize, reserved);
    return true;
}

const cFields& nwConfigPS2::Fields()
{
    static const cFieldTable<1> s_fields("General", nwConfigBase::Properties(), {
        cStoredForm<&nwConfigPS2::WriteReserved, &nwConfigPS2::ReadReserved>(),
    });
    return s_fields;
}
