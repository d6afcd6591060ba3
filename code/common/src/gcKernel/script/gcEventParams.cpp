/*
 * Gives numbered access to an event's participants and carries the parameters over a stream. Write
 * and Read must agree step by step: the participant handles, a flag for the location, its
 * quantised position and angles if present, and last the text. Read fills a location and text
 * buffer that the caller has attached beforehand.
 */
#include "gcKernel/script/gcEventParams.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cObject.h"

#include "mAlgebra/mOCS.h"

namespace {

// The location's quantised forms: the position without the short forms, the angles with them.
constexpr int kPositionIntBits = 14;
constexpr int kPositionFracBits = 11;
constexpr int kAngleIntBits = 9;
constexpr int kAngleFracBits = 2;

cHandle HandleOf(cBase* object)
{
    // The type test must come before the cast; an object that is not a cObject travels as an empty
    // handle, just like null.
    return object != nullptr && object->IsA(cObject::Type()) ? cHandle(static_cast<cObject*>(object)) : cHandle();
}

} // namespace

const cEnum* cGetEnum(gcEventParams::gcParticipant)
{
    static const cEnumTable s_table("Participant", {
        {"<Initiator>", gcEventParams::kInitiator},
        {"<Participant1>", gcEventParams::kParticipant1},
        {"<Participant2>", gcEventParams::kParticipant2},
        {"<Participant3>", gcEventParams::kParticipant3},
    });
    return &s_table;
}

cBase* gcEventParams::GetParticipant(int number) const
{
    if (number == kInitiator) {
        return initiator;
    }
    // The array leaves out the initiator, so numbers are shifted by one: number 2 is
    // participants[1]. Other numbers give null.
    return number > 0 && number < kNumParticipants ? participants[number - 1] : nullptr;
}

void gcEventParams::SetParticipant(int number, cBase* object)
{
    if (number == kInitiator) {
        initiator = object;
    } else if (number > 0 && number < kNumParticipants) {
        participants[number - 1] = object;
    }
}

void gcEventParams::Write(cOutStream& stream) const
{
    for (int i = 0; i < kNumParticipants; ++i) {
        HandleOf(GetParticipant(i)).Write(stream);
    }
    stream.Write(location != nullptr);
    if (location != nullptr) {
        for (int axis = 0; axis < 3; ++axis) {
            stream.Write(location->origin[axis], kPositionIntBits, kPositionFracBits, false);
        }
        float angles[3];
        location->basis.GetHPR(&angles[0], &angles[1], &angles[2]);
        stream.Write(3, angles, kAngleIntBits, kAngleFracBits, true);
    }
    // Null text goes out as an empty string because the reader expects a text in every case.
    stream.Write(text != nullptr ? text : u"");
}

void gcEventParams::Read(cInStream& stream)
{
    for (int i = 0; i < kNumParticipants; ++i) {
        cHandle handle;
        handle.Read(stream);
        SetParticipant(i, handle.Get());
    }
    bool hasLocation = false;
    stream.Read(hasLocation);
    if (hasLocation) {
        mVec3 origin;
        for (int axis = 0; axis < 3; ++axis) {
            stream.Read(origin[axis], kPositionIntBits, kPositionFracBits, false);
        }
        float angles[3];
        stream.Read(3, angles, kAngleIntBits, kAngleFracBits, true);
        // The values have been taken from the stream even if there is nowhere to put them;
        // otherwise the text would be read from the wrong position.
        if (location != nullptr) {
            location->origin = origin;
            location->basis.SetHPR(angles[0], angles[1], angles[2]);
        }
    } else {
        // A null pointer tells the receiver that the sender had no location.
        location = nullptr;
    }
    stream.Read(text, kTextSize);
}
