/*
 * Writes an embedded object as its type id followed by its own data, the order in which cReadBlock
 * reads it back; a missing object is the null id alone.
 */
#include "cFoundation/io/cWriteBlock.h"

#include "cFoundation/object/cBase.h"
#include "cFoundation/io/cFile.h"
#include "cFoundation/system/cLog.h"

static_assert(sizeof(bool) == 1 && sizeof(short) == 2 && sizeof(int) == 4 && sizeof(float) == 4,
    "block fields are written as they lie in memory");

void cWriteBlock::WriteBase(const cBase* object)
{
    const cType* const type = object != nullptr ? object->GetType() : nullptr;
    // Only the log tells this case from a null object.
    if (object != nullptr && type == nullptr) {
        cLogError_("cWriteBlock: an object of an unregistered class is written as none in [%s].",
            m_file.GetFilename());
    }
    if (type == nullptr) {
        Write(static_cast<unsigned int>(kNullTypeId));
        return;
    }
    Write(type->GetTypeId());
    object->Write(m_file);
}
