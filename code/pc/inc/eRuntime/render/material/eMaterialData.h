#pragma once

// eMaterialData: the platform state of one material, the render states its Apply sets.
// Owned by its eMaterial, made by the concrete material's CreateData, copied by value when a
// material is assigned (never shared) and freed with the material.

#include "cFoundation/memory/cMemPoolAllocated.h"

#include <cstdint>

enum class osGpuBlend : uint32_t;

class eMaterialData : public cMemPoolAllocated {
public:
    osGpuBlend srcBlend {}; // source and destination factors of the blend mode
    osGpuBlend destBlend {};
    bool alphaTest = false;
    bool depthWrite = true;
    bool depthTest = true;
};
