// Animations: the bytes as a file holding an animation's stored form (its object block,
// frames, flags, key streams, index tables and morph tables), read twice in a row. Counts,
// indices and track layouts that do not fit must fail the read, and nothing may stay
// behind once the animation is deleted. An animation that reads must sample, blend and
// measure root motion anywhere, in full-body and partial layers, inside its arrays.

#include "support/FuzzDataFile.h"

#include "eRuntime/anim/eAnimation.h"
#include "eRuntime/anim/eAnimationKey.h"
#include "eRuntime/anim/eModelMorphState.h"

#include <vector>

namespace {

void Sample(const eAnimation& animation)
{
    std::vector<eAnimationKey> pose(animation.GetNumNodesUsed());
    eModelMorphState morph;
    morph.weights.SetSize(eModelMorphState::kMaxTargets, 0.0f);
    const int length = animation.GetLength();
    for (const int t : {0, 1, length / 2, length - 1, length, length + 7}) {
        for (const bool partial : {false, true}) {
            animation.Apply(t, 1.0f, pose.data(), &morph, partial);
            animation.Apply(t, 0.5f, pose.data(), &morph, partial);
        }
        for (int node = 0; node < animation.GetNumNodesUsed(); ++node) {
            mVec3 position(0.0f, 0.0f, 0.0f);
            mQuat rotation = mQuat::Identity();
            animation.CalcNodeDelta(node, t, length - t, 1.0f, &position, &rotation);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz animationBlocks", 4 * 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.anm", data, size, [&](cFile& file) {
        fuzz::ReadTwiceAndDelete(eAnimation::New(pool, nullptr), file, pool, Sample);
    });
    return 0;
}
