/*
 * Names the numbered slots that scripts can refer to and carries a call's parameters over a
 * stream. Only params and enumParams are sent; the other members take their default values on the
 * receiving side.
 */
#include "gcKernel/script/gcEventStackData.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

// The argument's type picks the overload and its value is ignored. The table is built on the first
// call and shared afterwards.
const cEnum* cGetEnum(gcEventStackData::gcParam)
{
    static const cEnumTable s_table("Event Params", {
        {"<Param1>", gcEventStackData::kParam1},
        {"<Param2>", gcEventStackData::kParam2},
        {"<Param3>", gcEventStackData::kParam3},
        {"<Param4>", gcEventStackData::kParam4},
    });
    return &s_table;
}

const cEnum* cGetEnum(gcEventStackData::gcTemp)
{
    static const cEnumTable s_table("Event Temps", {
        {"<Temp1>", gcEventStackData::kTemp1},
        {"<Temp2>", gcEventStackData::kTemp2},
        {"<Temp3>", gcEventStackData::kTemp3},
        {"<Temp4>", gcEventStackData::kTemp4},
        {"<Temp5>", gcEventStackData::kTemp5},
    });
    return &s_table;
}

const cEnum* cGetEnum(gcEventStackData::gcTempObject)
{
    static const cEnumTable s_table("Event Temp Objects", {
        {"<TempObject1>", gcEventStackData::kTempObject1},
        {"<TempObject2>", gcEventStackData::kTempObject2},
        {"<TempObject3>", gcEventStackData::kTempObject3},
        {"<TempObject4>", gcEventStackData::kTempObject4},
        {"<TempObject5>", gcEventStackData::kTempObject5},
    });
    return &s_table;
}

const cEnum* cGetEnum(gcEventStackData::gcEnumParam)
{
    static const cEnumTable s_table("Event EnumParams", {
        {"<EnumParam1>", gcEventStackData::kEnumParam1},
        {"<EnumParam2>", gcEventStackData::kEnumParam2},
    });
    return &s_table;
}

void gcEventStackData::Write(cOutStream& stream) const
{
    stream.Write(kNumParams, params, true);
    for (const gcEnumEntryRef& entry : enumParams) {
        entry.handle.Write(stream);
        // The entry is sent as its bare 32-bit id after the enumeration's handle, and Read
        // rebuilds the sub-handle from it.
        stream.Write(entry.sub.GetValue(), 32, true);
    }
}

// The whole object is reset first, so a reused one brings no result or other leftover from an
// earlier call into the next.
void gcEventStackData::Read(cInStream& stream)
{
    *this = gcEventStackData();
    stream.Read(kNumParams, params, true);
    for (gcEnumEntryRef& entry : enumParams) {
        entry.handle.Read(stream);
        unsigned int id = 0;
        stream.Read(id, 32, true);
        entry.sub = cSubHandleT<gcEnumerationEntry>(id);
    }
}
