#pragma once

// gcObjectLoad: one entry of a list of dynamically loaded objects (gcMap::cObjectLoad): the
// type and GUID asked for, the object group's reference bit, and the object the load found
// or made. The map's waiting list and the loader's object job hold arrays of them; the
// loader thread fills in the objects of its own copy only.

#include "cFoundation/system/cGUID.h"

#include <cstdint>

class cObject;
class cType;

struct gcObjectLoad {
    static constexpr int kMaxObjects = 100; // entries of a list

    const cType* type = nullptr;
    cObject* object = nullptr; // null until loaded, or when the load failed; not owned
    cGUID guid;
    uint32_t mask = 0; // 0x200 for object group 0, 0x400 for group 1
};
