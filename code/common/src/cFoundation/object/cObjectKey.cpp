/*
 * Takes a key from an object's GUID, or keeps its initial value when the object is null, and
 * streams it as 32 bits.
 */
#include "cFoundation/object/cObjectKey.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/io/cOutStream.h"

cObjectKey::cObjectKey(const cObject* object)
{
    if (object != nullptr) {
        *this = cObjectKey(object->GetGUID());
    }
}

void cObjectKey::Write(cOutStream& stream) const
{
    stream.Write(static_cast<unsigned int>(m_key), 32, true);
}

void cObjectKey::Read(cInStream& stream)
{
    unsigned int key = 0;
    stream.Read(key, 32, true);
    m_key = key;
}
