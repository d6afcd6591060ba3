#pragma once

// gcReplicateNumbers: the one record form of a group of script numbers (variables, external
// variables): each value of the group, in group order, as a quantised float of 17 integer and
// 11 fraction bits, written or read through visitor in record at interval. Writer and reader
// must hold the same objects in the same order. Main thread only.

#include "gcKernel/net/gcReplicationVisitor.h"
#include "gcKernel/script/gcDataNumber.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/object/cGroup.h"

inline constexpr int kReplicatedNumberIntBits = 17;
inline constexpr int kReplicatedNumberFracBits = 11;

template <class T>
void gcReplicateNumbers(gcReplicationVisitor& visitor, gcReplicationGroup* record, int interval, const cGroup& group)
{
    visitor.ReplicateGroup(record, interval,
        [&](cOutStream& out) {
            for (cObject* o = group.GetFirst(); o != nullptr; o = group.GetNext(o)) {
                out.Write(static_cast<const gcDataNumber<T>*>(static_cast<T*>(o))->GetValue(),
                          kReplicatedNumberIntBits, kReplicatedNumberFracBits, true);
            }
        },
        [&](cInStream& in) {
            for (cObject* o = group.GetFirst(); o != nullptr; o = group.GetNext(o)) {
                float value = 0.0f;
                in.Read(value, kReplicatedNumberIntBits, kReplicatedNumberFracBits, true);
                static_cast<T*>(o)->SetValue(value);
            }
        });
}
