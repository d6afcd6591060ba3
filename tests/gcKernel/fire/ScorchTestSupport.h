#pragma once

// For the static scorch tests: a data folder of the test's own, static models built by hand
// in a world without rooms, an overlap finder and a scorch manager over them, and the words
// of a scorch file spelt out.

#include "builders/StaticModelWorldBuilder.h"
#include "support/DataFileTestSupport.h"

#include "gcKernel/fire/gcStaticScorchMgr.h"
#include "gcKernel/fire/gcSweepAndPrune.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "eRuntime/geom/eStaticModel.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>

// A quad of size × size in the model's x–z plane at each corner: vertices corner, + z, + x,
// + x + z, quad after quad.
inline StaticMeshBuilder Quads(std::initializer_list<mVec3> corners, float size)
{
    StaticMeshBuilder mesh;
    for (const mVec3& corner : corners) {
        mesh.AddQuad(0, corner, mVec3(0.0f, 0.0f, size), mVec3(size, 0.0f, 0.0f));
    }
    return mesh;
}

inline uint32_t FloatWord(float value)
{
    return std::bit_cast<uint32_t>(value);
}

inline mOCS At(const mVec3& origin)
{
    return mOCS(origin, mBasis::Identity());
}

class ScorchTest : public ::testing::Test {
protected:
    static constexpr int kMap = 3;

    uint32_t Colour(const eStaticModel& model, int vertex) const { return model.GetColorStream()->GetColors()[vertex]; }
    Bytes MapFile() const { return ReadFileBytes(m_data.Path("Scorch/3.sch")); }

    TemporaryDataFolder m_data;
    cDynamicMemPool m_pool {"ScorchTest", 1u << 23, 0};
    gcSweepAndPrune m_finder {5136, 90000, &m_pool};
    StaticModelWorldBuilder m_world {0x5C0};
    // Last: it leaves the finder before the finder goes.
    std::unique_ptr<gcStaticScorchMgr> m_mgr = std::make_unique<gcStaticScorchMgr>(&m_pool, &m_finder);
};
