#pragma once

// For the surface target and its seeds: a surface kind with no fields of its own (the game
// makes the real ones), so a surface's stored form is read and written as every kind's.

#include "eRuntime/collision/eSurface.h"

class fSurface : public eSurface {
public:
    explicit fSurface(cBase* owner) : eSurface(owner) {}
};
