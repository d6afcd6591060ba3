// Precache Textures: its listing, its block, and the reference walk that reaches its
// materials.

#include "ScriptDataTestSupport.h"

#include "gcKernel/action/gcDoPrecacheTextures.h"

#include "eRuntime/render/eStandardSpriteMtl.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using PrecacheTextures = gcDoPrecacheTextures;

class gcDoPrecacheTexturesTest : public ScriptDataTest {
protected:
    // Own takes over the new action, so the tests never delete what Make returns.
    PrecacheTextures* Make() { return Own(PrecacheTextures::New(&m_pool, nullptr)); }
};

// An empty list is round-tripped first, then a list of two handles of which one loses its object,
// so the walk meets a live material and a dead handle in the same array.
TEST_F(gcDoPrecacheTexturesTest, ItsMaterialsReadBackAndTheReferenceWalkReachesThoseThatResolve)
{
    PrecacheTextures* const precache = Make();
    EXPECT_EQ(RuleText(*precache), "PrecacheTextures()");
    PrecacheTextures* const empty = Make();
    ASSERT_TRUE(RoundTrip(*precache, *empty));
    EXPECT_EQ(empty->GetMaterials().GetSize(), 0);

    eSpriteMtl* const smoke = MakeLive<eStandardSpriteMtl>("Smoke");
    // The array gets its full size first, filled with empty handles, because the assignments below
    // index existing elements.
    precache->GetMaterials().SetSize(2, {});
    precache->GetMaterials()[0] = cHandleT<eMaterial>(smoke);
    eSpriteMtl* const gone = MakeLive<eStandardSpriteMtl>("Gone");
    precache->GetMaterials()[1] = cHandleT<eMaterial>(gone);
    PrecacheTextures* const read = Make();
    ASSERT_TRUE(RoundTrip(*precache, *read));
    ASSERT_EQ(read->GetMaterials().GetSize(), 2);
    EXPECT_EQ(read->GetMaterials()[0].Get(), smoke);
    cManager::Remove(gone); // its handle now resolves to nothing

    std::set<cBase*> visited;
    // The callback captures nothing, so the set it fills has to travel through the context
    // pointer. A null passed to it would be inserted like any other pointer, which is what the
    // count of nullptr below detects.
    read->VisitReferences(
        ~0u, nullptr,
        [](cBase* /*referrer*/, cBase* object, void* context) { static_cast<std::set<cBase*>*>(context)->insert(object); },
        &visited, 0);
    EXPECT_EQ(visited.count(smoke), 1u);
    EXPECT_EQ(visited.count(nullptr), 0u) << "the unresolved handle is skipped";
}

} // namespace
