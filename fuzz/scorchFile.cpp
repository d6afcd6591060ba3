// Scorch files: the input as a map's "Scorch/<index>.sch", bound against three models (four
// colours, none, eight). A refused file must leave no object live and nothing in the overlap
// finder; a bound one names only colours that exist, its objects' entries add up to its
// total and every object is in the finder. Heat then writes every bound colour.

#include "support/FuzzScorch.h"
#include "support/FuzzSupport.h"

#include "gcKernel/fire/gcStaticScorchMgr.h"
#include "gcKernel/fire/gcSweepAndPrune.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "eRuntime/geom/eStaticModel.h"

#include <memory>

namespace {

constexpr size_t kMaxInput = 1024 * 1024; // bytes: past 75,000 entries of 8

struct ScorchScene {
    ScorchScene()
    {
        for (const int count : fuzz::kScorchColourCounts) {
            mgr->AddVisibilityData(count > 0 ? eStaticModelColorStream::Create(&pool, count, 0xFFFFFFFFu) : nullptr);
        }
    }

    cDynamicMemPool pool {"scorchFile", 1u << 23, 0};
    gcSweepAndPrune finder {5136, 90000, &pool};
    std::unique_ptr<gcStaticScorchMgr> mgr = std::make_unique<gcStaticScorchMgr>(&pool, &finder);
};

// The streams stay in the pool for the whole run.
ScorchScene& Scene()
{
    static ScorchScene* const scene = new ScorchScene();
    return *scene;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kMaxInput) {
        return 0;
    }
    gcStaticScorchMgr& mgr = *Scene().mgr;
    const gcSweepAndPrune& finder = Scene().finder;
    if (!mgr.ReadScorchData(data, static_cast<unsigned int>(size))) {
        fuzz::Require(mgr.GetObjectCount() == 0 && mgr.GetVertCount() == 0 && finder.GetObjectCount() == 0);
        return 0;
    }
    int entries = 0;
    for (int i = 0; i < mgr.GetObjectCount(); ++i) {
        const gcStaticScorch& object = mgr.GetObject(i);
        fuzz::Require(finder.IsRegistered(object.GetSweepAndPruneIdx()));
        for (int e = 0; e < object.GetVertCount(); ++e) {
            const gcStaticScorch::SVert& vert = object.GetVerts()[e];
            fuzz::Require(vert.model >= 0 && vert.model < mgr.GetVisibilityCount() &&
                          vert.vertex >= 0 && vert.vertex < fuzz::kScorchColourCounts[vert.model]);
        }
        entries += object.GetVertCount();
    }
    fuzz::Require(entries == mgr.GetVertCount() && finder.GetObjectCount() == mgr.GetObjectCount());
    mgr.ApplyHeat(10.0f, mVec3(0.0f), 1e30f); // a reach whose square is infinite: every object
    return 0;
}
