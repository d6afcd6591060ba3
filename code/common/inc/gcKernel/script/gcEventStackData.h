#pragma once

// gcEventStackData: the scratch of one script run: the return and break flags, the result,
// four parameters given by whoever starts the run, five temporaries, the for-each iterator,
// five temporary objects and two enumeration-entry parameters. A plain record copied by
// value; lives in the stack memory of whoever starts the run.

#include "gcKernel/script/gcEnumeration.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cHandle.h"

#include <cstdint>

class cBase;
class cInStream;
class cOutStream;

class gcEventStackData {
public:
    static constexpr uint32_t kFlag_Return = 1;
    static constexpr uint32_t kFlag_Break = 2;
    static constexpr int kNumParams = 4;
    static constexpr int kNumTemps = 5;
    static constexpr int kNumTempObjects = 5;
    static constexpr int kNumEnumParams = 2;

    // Script names of the numbered fields ("Event Params", "Event Temps", "Event Temp
    // Objects", "Event EnumParams"), each numbered from 0.
    enum gcParam : int32_t { kParam1, kParam2, kParam3, kParam4 };
    enum gcTemp : int32_t { kTemp1, kTemp2, kTemp3, kTemp4, kTemp5 };
    enum gcTempObject : int32_t { kTempObject1, kTempObject2, kTempObject3, kTempObject4, kTempObject5 };
    enum gcEnumParam : int32_t { kEnumParam1, kEnumParam2 };

    explicit gcEventStackData(float p1 = 0.0f, float p2 = 0.0f, float p3 = 0.0f, float p4 = 0.0f)
        : params {p1, p2, p3, p4}
    {
    }

    // Clears the return and break flags before a run.
    void StackBegin() { flags &= ~(kFlag_Return | kFlag_Break); }
    bool IsReturningOrBreaking() const { return (flags & (kFlag_Return | kFlag_Break)) != 0; }

    // The four parameters (floats, with the short forms of 0 and 1), then each enumeration
    // parameter's handle and entry id.
    void Write(cOutStream& stream) const;
    // Resets the record as the default constructor does, then mirrors Write.
    void Read(cInStream& stream);

    uint32_t flags = 0; // kFlag_Return, kFlag_Break
    float result = 0.0f; // set by a return action
    float params[kNumParams] = {};
    float temps[kNumTemps] = {};
    cBase* iterator = nullptr; // "<Iterator>"
    cBase* tempObjects[kNumTempObjects] = {};
    gcEnumEntryRef enumParams[kNumEnumParams] = {};
};

const cEnum* cGetEnum(gcEventStackData::gcParam);
const cEnum* cGetEnum(gcEventStackData::gcTemp);
const cEnum* cGetEnum(gcEventStackData::gcTempObject);
const cEnum* cGetEnum(gcEventStackData::gcEnumParam);
