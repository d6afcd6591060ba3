#pragma once

// The scorch benchmarks' models: 31 models 30 m apart along x, each 10 × 10 objects 2 m apart
// of six stacked quads (24 vertices), so their scorch file holds the exporter's most, 3,100
// objects, in 74,400 vertex entries.

#include "builders/StaticModelWorldBuilder.h"

#include "mAlgebra/mOCS.h"

constexpr int kScorchModels = 31;

inline void AddScorchModels(StaticModelWorldBuilder& world)
{
    constexpr int kObjectsPerSide = 10;
    constexpr int kQuadsPerObject = 6;
    StaticMeshBuilder mesh;
    for (int y = 0; y < kObjectsPerSide; ++y) {
        for (int x = 0; x < kObjectsPerSide; ++x) {
            for (int q = 0; q < kQuadsPerObject; ++q) {
                mesh.AddQuad(0, mVec3(2.0f * float(x), 0.0f, 2.0f * float(y)), mVec3(0, 0, 0.5f), mVec3(0.5f, 0, 0));
            }
        }
    }
    for (int m = 0; m < kScorchModels; ++m) {
        world.AddModel(mesh, mOCS(mVec3(30.0f * float(m), 0.0f, 0.0f), mBasis::Identity()), 0xFFC0A080u);
    }
}
