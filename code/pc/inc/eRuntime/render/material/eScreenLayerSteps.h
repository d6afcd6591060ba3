#pragma once

// eScreenLayerSteps: the device steps the reflection and refraction materials share: the
// blend mode and pixel program their blend choice selects, and the texture projection that
// maps each vertex onto the screen-aligned texture of their second layer. Stateless; main
// thread only, as the constant blocks it writes.

#include "eRuntime/render/material/eMaterial.h"

#include <cstdint>

class eScreenLayerSteps {
public:
    // The pixel programs of one family, by blend choice.
    struct PixelPrograms {
        const ePixelShader* add;
        const ePixelShader* transparent;
        const ePixelShader* subtract;
    };

    // "Add / Add" (3) adds the first layer to the frame; every other choice writes it.
    static eMaterial::eBlendMode GetBlendMode(int32_t choice);
    // "Normal / Add" and "Add / Add" add the layers, "Normal / Transparent" blends them by
    // the second layer's alpha, "Normal / Subtract" subtracts; null for another value.
    static const ePixelShader* GetPixelProgram(int32_t choice, const PixelPrograms& programs);

    // The four rows of texMatrix1 from row on: the camera's texture projection onto itself,
    // so a camera-space position maps to its own screen position once the pixel program
    // divides by w. Program row i is column i of the projection.
    static void WriteScreenProjection(const eCamera& camera, eShaderConstantBlock& block, uint32_t row);
};
