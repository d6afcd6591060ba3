/*
 * Compares addresses by all their words but checksums the body alone, so two that differ just in
 * the first word share a CRC.
 */
#include "nwLink/transport/nwAddress.h"

#include "cFoundation/io/cCRC.h"

nwAddress::nwAddress(uint32_t first, const uint32_t (&body)[kBodyWords]) : m_first(first)
{
    for (int i = 0; i < kBodyWords; ++i) {
        m_body[i] = body[i];
    }
}

bool nwAddress::operator==(const nwAddress& other) const
{
    if (m_first != other.m_first) {
        return false;
    }
    for (int i = 0; i < kBodyWords; ++i) {
        if (m_body[i] != other.m_body[i]) {
            return false;
        }
    }
    return true;
}

uint32_t nwAddress::CRC() const
{
    uint8_t bytes[kBodyWords * 4];
    for (int i = 0; i < kBodyWords; ++i) {
        for (int b = 0; b < 4; ++b) {
            // Low byte first on any host: 0x11223344 is stored as 44 33 22 11.
            bytes[i * 4 + b] = static_cast<uint8_t>(m_body[i] >> (8 * b));
        }
    }
    return cCRC::Calc(bytes, sizeof(bytes), 0xFFFFFFFFu);
}
