// Decal Spawn: the decal it puts into the running map at the event's location, what it does
// without a location or a running map, its text, the records an editor offers and its stored
// block.

#include "../kernel/GameTestSupport.h"
#include "../ScriptTestSupport.h"
#include "particle/FireParticleTestSupport.h"

#include "gcKernel/action/gcDoDecalSpawn.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/value/gcValNumber.h"

#include "eRuntime/effect/eDecalSystem.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using DecalSpawn = gcDoDecalSpawn;

// Fixture that starts a game, registers a named material with the object manager and keeps one
// action to test. The material is registered under a GUID, so a handle read back from a file can
// resolve to this very object, as the storage test expects.
class gcDoDecalSpawnTest : public GameTest {
protected:
    gcDoDecalSpawnTest()
    {
        NewGame();
        m_material.SetName("Scorch");
        m_material.SetGUID(cGUID(0xDEC, 1));
        EXPECT_TRUE(cManager::Add(&m_material));
    }
    // The action goes first, while its pool and the material its handle may name still exist. The
    // material is a plain member, so it has to leave the manager before it is destroyed with the
    // fixture.
    ~gcDoDecalSpawnTest() override
    {
        delete m_action;
        cManager::Remove(&m_material);
    }

    // Makes a map without regions and sets its running flag, which decides whether the action
    // leaves a decal. The GUID is fixed, so a test calls this once.
    gcMap& RunningMap()
    {
        gcMap* const map = gcGame::Get()->CreateMap(cGUIDT<gcMap>(cGUID(0x6B, 1)), gcConfig::kWithoutRegions);
        map->SetFlag(gcMap::kFlag_Running, true);
        return *map;
    }
    // The action evaluated in a script frame whose event is at location (null: none).
    float RunAt(mOCS* location)
    {
        gcEventParams params;
        params.location = location;
        gcEventStackData data;
        // The action takes no arguments and finds the event through the current script frame, so
        // Evaluate has to run while this object is in scope.
        const gcEvent::gcStack frame(nullptr, params, data);
        return m_action->Evaluate();
    }
    // Walks the property list and keeps the names that apply to the object in its present state.
    // List order is kept, so the comparisons check the order too.
    static std::vector<std::string> Offered(const cBase& object)
    {
        std::vector<std::string> names;
        for (const cPropertyDesc* d = object.GetProperties()->GetFirst(); d != nullptr; d = d->GetNext()) {
            if (d->IsApplicable(object)) {
                names.emplace_back(d->GetName());
            }
        }
        return names;
    }

    // Declared ahead of m_action, whose initialiser already allocates from it.
    cDynamicMemPool m_pool {"DecalSpawnTest", 1u << 16, 0};
    tParticleMtl m_material;
    DecalSpawn* const m_action = DecalSpawn::New(&m_pool, nullptr);
};

TEST_F(gcDoDecalSpawnTest, ANewActionHasARandomRollSoItsRollIsOfferedOnlyOnceThatIsCleared)
{
    EXPECT_EQ(m_action->GetSize(), 0.1f);
    EXPECT_TRUE(m_action->IsRandomRoll());
    EXPECT_EQ(Offered(*m_action), (std::vector<std::string> {"Size", "Random Roll", "Material"}));
    // Clearing the flag makes Roll appear between Random Roll and Material, so four names are
    // offered instead of three.
    m_action->SetRandomRoll(false);
    EXPECT_EQ(Offered(*m_action), (std::vector<std::string> {"Size", "Random Roll", "Roll", "Material"}));
    const cPropertyDesc* const material = DecalSpawn::Properties()->FindProperty("Material");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetParams()->acceptedType, eParticleSystemMtl::Type());
    const cPropertyParams* const size = DecalSpawn::Properties()->FindProperty("Size")->GetParams();
    EXPECT_EQ(size->maximum, 20.0);
    EXPECT_EQ(size->precision, 2);
}

TEST_F(gcDoDecalSpawnTest, PutsOneDecalOfItsMaterialAtTheEventLocation)
{
    const gcMap& map = RunningMap();
    m_action->SetMaterial(cHandleT<eMaterial>(&m_material));
    m_action->SetSize(2.0f);
    // A set roll replaces the random one. The check below averages the corners, which a turn about
    // the decal's centre would not change.
    m_action->SetRandomRoll(false);
    m_action->GetRoll() = gcValNumber::Make(&m_pool, 90.0f);
    mOCS location = mOCS::Identity();
    location.origin = mVec3(3.0f, 4.0f, 5.0f);
    EXPECT_EQ(RunAt(&location), 1.0f);

    const eDecalSystem& decals = *map.GetDecalSystem();
    ASSERT_EQ(decals.GetDecalCount(), 1);
    // With a single decal stored, the start of the ring is that decal.
    const eDecal& decal = decals.GetDecal(decals.GetRingStart());
    EXPECT_EQ(decals.GetBucket(decal.bucket).material.Get(), &m_material);
    mVec3 centre(0.0f, 0.0f, 0.0f);
    // Four corners weighted 0.25 each add up to the centre. For the event at (3, 4, 5) in an
    // unturned frame that is (3, 4 + kLift, 5): the decal is raised along y.
    for (const mVec3& corner : decal.corners) {
        centre.AddScaled(corner, 0.25f);
    }
    EXPECT_TRUE(centre.ApproxEqual(mVec3(3.0f, 4.0f + eDecalSystem::kLift, 5.0f), 1e-4f));
}

TEST_F(gcDoDecalSpawnTest, AnswersZeroWithoutAnEventLocationAndOneWithoutARunningMap)
{
    // The map is running here, so the zeros come from the absent frame or location and not from
    // the map.
    const gcMap& map = RunningMap();
    EXPECT_EQ(m_action->Evaluate(), 0.0f) << "no script frame";
    EXPECT_EQ(RunAt(nullptr), 0.0f) << "a frame without a location";
    EXPECT_EQ(map.GetDecalSystem()->GetDecalCount(), 0);

    // With the flag cleared and a valid location the action still answers 1, yet the decal count
    // stays 0. The answer tells that a location was found, not that a decal was made.
    const_cast<gcMap&>(map).SetFlag(gcMap::kFlag_Running, false);
    mOCS location = mOCS::Identity();
    EXPECT_EQ(RunAt(&location), 1.0f);
    EXPECT_EQ(map.GetDecalSystem()->GetDecalCount(), 0);
}

TEST_F(gcDoDecalSpawnTest, TextNamesTheMaterialOrNone)
{
    EXPECT_EQ(TextOf(*m_action), "DecalSpawn( <none> )");
    m_action->SetMaterial(cHandleT<eMaterial>(&m_material));
    EXPECT_EQ(TextOf(*m_action), "DecalSpawn( Scorch )");
}

TEST_F(gcDoDecalSpawnTest, StoresRandomRollSizeMaterialRollAndReadsOnlyVersionThree)
{
    const TemporaryDataFolder folder;
    m_action->SetSize(0.5f);
    m_action->SetRandomRoll(false);
    m_action->SetMaterial(cHandleT<eMaterial>(&m_material));
    m_action->GetRoll() = gcValNumber::Make(&m_pool, 30.0f);
    const Bytes written = WriteDataFile(folder.Path("decal.dat"), [&](cFile& file) { m_action->Write(file); });
    // Builds the expected block field by field: version 3, the base action's part, the random roll
    // flag, size, material and roll. Comparing bytes pins both the order and the width of the
    // fields.
    const Bytes byHand = WriteDataFile(folder.Path("hand.dat"), [&](cFile& file) {
        cWriteBlock block(file, 3);
        // The qualified name bypasses the override, so just the base class part is written here.
        m_action->gcAction::Write(file);
        block.Write(false);
        block.Write(0.5f);
        m_action->GetMaterial().Write(block);
        m_action->GetRoll().Write(block);
    });
    EXPECT_EQ(written, byHand);

    // The stored size 0.5, cleared random roll and set material differ from a new action's 0.1,
    // set flag and empty material, so a read that changed nothing would fail.
    DecalSpawn* const read = DecalSpawn::New(&m_pool, nullptr);
    ASSERT_TRUE(StoreAndRead(folder.Path("back.dat"), *m_action, *read));
    EXPECT_EQ(read->GetSize(), 0.5f);
    EXPECT_FALSE(read->IsRandomRoll());
    EXPECT_EQ(read->GetMaterial().Get(), &m_material);
    EXPECT_EQ(read->GetRoll().Evaluate(), 30.0f);
    delete read;

    // The versions on either side of 3. Reading has to fail for both the older and the newer
    // block.
    for (const unsigned int version : {2u, 4u}) {
        const LogCapture log;
        DecalSpawn* const other = DecalSpawn::New(&m_pool, nullptr);
        EXPECT_FALSE(WriteThenReadInOuterBlock(
            folder.Path("other.dat"),
            [&](cFile& file) {
                const cWriteBlock block(file, version);
                m_action->gcAction::Write(file);
            },
            [&](cFile& file) { return other->Read(file, &m_pool); }))
            << version;
        delete other;
    }
}

} // namespace
