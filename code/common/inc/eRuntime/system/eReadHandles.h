#pragma once

// eReadHandles: reads a counted list of handles (cArray's stored form: a 32-bit count, then
// each handle's reference form) into an array set aside, each handle read as the holder
// would read it (into the holder's pool), so a reader can check the rest of its block
// before it takes the list; and eReadHandleOrEmpty, a field table's reader of one handle
// whose object may not be loaded. Used by the readers of assets that list others, on their
// loader thread.

#include "cFoundation/container/cArray.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/system/cLog.h"

// H is cHandle or a cHandleT. False, logged for the class named, with out emptied, when the
// count does not fit the rest of the block.
template <class H>
bool eReadHandles(cReadBlock& block, const void* holder, const char* className, cArray<H>* out)
{
    unsigned int count = 0;
    block.Read(count);
    if (count > block.GetBytesLeft() / H::kStoredSize) {
        cLogError_("%s: %u handles do not fit the %u bytes left in the block of [%s].", className, count,
                   block.GetBytesLeft(), block.GetFile().GetFilename());
        out->Clear();
        return false;
    }
    out->SetSize(int(count), H());
    if (out->GetSize() != int(count)) {
        return false;
    }
    for (int i = 0; i < int(count); ++i) {
        (*out)[i].ReadHeldBy(block, holder);
    }
    return true;
}

// A table's reader of a handle field whose object may not be loaded: the reference is read
// as the handle reads it, and the block reads on with the handle empty when the object it
// names is not there. H is cHandle or a cHandleT.
template <class H>
bool eReadHandleOrEmpty(H& handle, cReadBlock& block)
{
    static_cast<void>(handle.Read(block));
    return true;
}

// A table's reader of a handle list taken whole: read aside by eReadHandles (logged for the
// class T), so the list keeps what it held when the count does not fit.
template <class T, class H>
bool eReadHandleList(cArray<H>& list, cReadBlock& block)
{
    cArray<H> read;
    if (!eReadHandles(block, &list, T::kTypeInfo.name, &read)) {
        return false;
    }
    list = read;
    return true;
}
