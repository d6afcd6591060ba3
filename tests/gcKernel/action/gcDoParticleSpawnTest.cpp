// Particle Spawn: the fire particle system it creates at each kind of location (the event's,
// a point, an entity's node, a hose's nozzle), what it refuses (templates that do not resolve
// or make no fire particle system, a fog nozzle's template of any other kind, inactive
// entities, nodes a model lacks), the stream geometry of a fog nozzle, the fog that follows
// the nozzle and ends, the editor's groups and Location rule, its text and its stored
// blocks old and new.

#include "../ScriptTestSupport.h"
#include "../entity/controller/CreatureTestSupport.h"
#include "particle/FireParticleTestSupport.h"
#include "particle/WaterParticleTestSupport.h"
#include "ParticleSpawnOldBlocks.h"

#include "gcKernel/action/gcDoParticleSpawn.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/value/gcValNumber.h"

#include "eRuntime/model/eDynamicModelTemplate.h"
#include "eRuntime/nav/ePoint.h"
#include "eRuntime/particle/eFireParticleSysMgr.h"
#include "eRuntime/particle/eFireParticleSysWaterHoseFog.h"
#include "eRuntime/particle/eFireParticleSysWaterHoseFogTemplate.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using ParticleSpawn = gcDoParticleSpawn;

// Absolute tolerance for positions and unit directions. Comparisons of whole bases, and of points
// found by scaling a direction by the stream's length, use the looser 1e-4f instead.
constexpr float kSpawnTolerance = 1e-5f;

// Fixture with a plain fire template, which is not a fog template, and a hero as the event's
// initiator. A new action already takes its place from the initiator, so a test sets only what it
// varies, notes the manager's count, calls Run and asks Made what came of it.
class gcDoParticleSpawnTest : public testing::Test {
protected:
    gcDoParticleSpawnTest()
    {
        // The manager has to exist before the first Run, because the systems the action makes are
        // held and counted there.
        g_FireParticleSysMgr.Create(256 * 1024);
        File(m_fire, "Embers", 1);
        m_action->SetParticle(cHandleT<eGeomTemplate>(&m_fire));
        m_params.initiator = m_hero;
    }
    ~gcDoParticleSpawnTest() override
    {
        // The action goes first, while m_pool, from which it was allocated, is still alive. The
        // systems are ended next, before m_fire, the template they were made from, is destroyed
        // with the other members.
        delete m_action;
        g_FireParticleSysMgr.OnMapEnded();
        for (cObject* object : m_filed) {
            cManager::Remove(object);
        }
    }

    // The keys must differ among the objects a test files: the fixture's template takes 1, so the
    // tests go on with 2 and 3. A failed Add is reported but does not stop the test.
    void File(cObject& object, const char* name, uint32_t key)
    {
        object.SetName(name);
        object.SetGUID(cGUID(0x9A5, key));
        EXPECT_TRUE(cManager::Add(&object));
        m_filed.push_back(&object);
    }
    // The action evaluated as the running event's, whose initiator is the hero.
    float Run(mOCS* location = nullptr)
    {
        // Written on every run, so a frame given to one evaluation does not carry over to the
        // next. Null stands for an event without a location.
        m_params.location = location;
        // The stack frame must live until Evaluate returns, as it is what makes m_params the
        // running event's parameters and so lets the action find its initiator.
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        return m_action->Evaluate();
    }
    // The frame of the one system the last evaluation made; none when it made none.
    std::optional<mOCS> Made(int before) const
    {
        // Works by difference, so the count has to be taken before the run. With 2 systems before
        // and 3 now, the new one is at index 2; an unchanged count means that nothing was made.
        const int count = g_FireParticleSysMgr.GetCount();
        EXPECT_LE(count, before + 1);
        if (count == before) {
            return std::nullopt;
        }
        return g_FireParticleSysMgr.GetSystem(count - 1)->GetLocalToWorld();
    }
    // An unturned frame, for tests in which only the position matters.
    static mOCS At(const mVec3& origin)
    {
        mOCS frame = mOCS::Identity();
        frame.origin = origin;
        return frame;
    }
    // The names of the records the editor would show for the object as it is now set, in display
    // order. Groups are walked from the most derived one up to gcAction's, which is left out, and
    // records that do not apply are skipped.
    static std::vector<std::string> Offered(const cBase& object)
    {
        std::vector<std::string> names;
        for (const cPropertyGroup* g = object.GetProperties(); g != gcAction::Properties(); g = g->GetParent()) {
            std::vector<std::string> group;
            for (const cPropertyDesc* d = g->GetFirst(); d != nullptr; d = d->GetNext()) {
                if (d->IsApplicable(object)) {
                    group.emplace_back(d->GetName());
                }
            }
            // Each parent group goes in front of what its children gave. General is reached last
            // in the walk, so its Particle and Location end up first in the list.
            names.insert(names.begin(), group.begin(), group.end());
        }
        return names;
    }

    tCreatureScene m_scene;
    gcEntity* const m_hero =
        m_scene.MakeCreature<tTestControllerTemplate>("hero", mVec3(2.0f, 3.0f, tCreatureScene::kStandingHeight), false);
    // Declared before m_action, whose initializer allocates from it: members are initialised in
    // the order of their declaration and destroyed in the reverse order.
    cDynamicMemPool m_pool {"ParticleSpawnTest", 1u << 16, 0};
    tFireParticleSysTemplate m_fire;
    ParticleSpawn* const m_action = ParticleSpawn::New(&m_pool, nullptr);
    gcEventParams m_params;
    gcEventStackData m_data;
    std::vector<cObject*> m_filed;
};

TEST_F(gcDoParticleSpawnTest, FromAnEntityTheNodeFrameOrTheModelsOwnAndNothingForANodeItLacks)
{
    const eDynamicModel& model = m_hero->GetModel();
    const int head = model.GetSubObjectIndex(cName("Head"), 0);
    ASSERT_GE(head, 0);
    mOCS headFrame;
    model.GetSubObjectToWorld(head, &headFrame);
    // The test never sets Location, so it relies on this default and pins it at the same time.
    ASSERT_EQ(m_action->GetLocation(), ParticleSpawn::kFromEntity);

    struct Case {
        const char* node;
        std::optional<mOCS> expected;
    };
    // In turn the model's own frame, the frame of the head and, for a name the model does not
    // have, no system at all rather than a fallback to the model.
    const Case cases[] = {{"", model.GetLocalToWorld()}, {"Head", headFrame}, {"NoSuchNode", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        m_action->SetFromNode(cName(c.node));
        const int before = g_FireParticleSysMgr.GetCount();
        // Evaluate returns 1 whether or not a system was made, so here and in the other tests only
        // the manager's count tells the two apart.
        EXPECT_EQ(Run(), 1.0f);
        const std::optional<mOCS> made = Made(before);
        // Fatal on a mismatch, because the comparisons below read the expected frame whenever a
        // system was made.
        ASSERT_EQ(made.has_value(), c.expected.has_value());
        if (made) {
            EXPECT_TRUE(made->origin.ApproxEqual(c.expected->origin, kSpawnTolerance));
            EXPECT_TRUE(made->basis.ApproxEqual(c.expected->basis, 1e-4f));
        }
    }

    // Back to the setting that made a system in the first case, so that the entity's being
    // inactive is the only thing left to stop the spawn.
    m_action->SetFromNode(cName());
    m_hero->Activate(false);
    const int before = g_FireParticleSysMgr.GetCount();
    EXPECT_EQ(Run(), 1.0f);
    EXPECT_FALSE(Made(before)) << "an inactive entity";
}

TEST_F(gcDoParticleSpawnTest, AtTheEventLocationOrAPointAndNothingWithoutEither)
{
    ePoint* const point = ePoint::New(&m_pool, nullptr);
    point->SetFrame(At(mVec3(7.0f, 8.0f, 9.0f)));
    File(*point, "Spot", 2);
    mOCS event = At(mVec3(-1.0f, 5.0f, 0.5f));

    // One count serves both runs below: the first is expected to make nothing, so the second still
    // starts from the same number.
    int before = g_FireParticleSysMgr.GetCount();
    m_action->SetLocation(ParticleSpawn::kEventLocation);
    EXPECT_EQ(Run(), 1.0f);
    EXPECT_FALSE(Made(before)) << "no event location";
    EXPECT_EQ(Run(&event), 1.0f);
    EXPECT_EQ(Made(before)->origin, event.origin);

    before = g_FireParticleSysMgr.GetCount();
    m_action->SetLocation(ParticleSpawn::kPoint);
    // The event has a location here, which shows that an unset point does not fall back to it.
    EXPECT_EQ(Run(&event), 1.0f);
    EXPECT_FALSE(Made(before)) << "no point chosen";
    m_action->GetPoint().SetHelper(gcDesiredPointHelper(cHandleT<ePoint>(point)));
    EXPECT_EQ(Run(&event), 1.0f);
    EXPECT_EQ(Made(before)->origin, point->GetFrame().origin);
    delete point;
}

// A template of geometry that no manager owns would be made and never deleted.
TEST_F(gcDoParticleSpawnTest, CreatesNothingFromATemplateThatDoesNotResolveOrMakesNoFireParticles)
{
    eDynamicModelTemplate* const model = eDynamicModelTemplate::New(&m_pool, nullptr);
    File(*model, "Crate", 3);
    mOCS event = At(mVec3(0.0f, 0.0f, 0.0f));
    m_action->SetLocation(ParticleSpawn::kEventLocation);
    // Taken once for all the attempts below; the single check at the end then covers every one of
    // them.
    const int before = g_FireParticleSysMgr.GetCount();

    // The event's location is valid throughout, so only the template can be the reason that
    // nothing appears.
    m_action->SetParticle(cHandleT<eGeomTemplate>());
    EXPECT_EQ(Run(&event), 1.0f);
    // CreateAt reports the refusal through its result, while Evaluate returns 1 all the same.
    EXPECT_FALSE(m_action->CreateAt(event));

    m_action->SetParticle(cHandleT<eGeomTemplate>(model));
    {
        // The capture is confined to this block, so the message it finds comes from the run with
        // the model template and not from the empty handle before it.
        const LogCapture log;
        EXPECT_EQ(Run(&event), 1.0f);
        EXPECT_TRUE(log.Contains("'Crate' makes no fire particle system"));
    }
    EXPECT_FALSE(Made(before));
    delete model;
}

TEST_F(gcDoParticleSpawnTest, TheStreamTurnsWithHeadingAndPitchInTheNozzlesFrame)
{
    struct Case {
        float heading;
        float pitch;
        mVec3 direction;
    };
    // Directions in the nozzle's own axes: heading 0 is forward along +Y, a positive heading turns
    // left, so 90 gives -X, and a positive pitch lifts, so 90 gives +Z.
    const Case cases[] = {
        {0.0f, 0.0f, mVec3(0.0f, 1.0f, 0.0f)},
        {90.0f, 0.0f, mVec3(-1.0f, 0.0f, 0.0f)},
        {-90.0f, 0.0f, mVec3(1.0f, 0.0f, 0.0f)},
        {0.0f, 90.0f, mVec3(0.0f, 0.0f, 1.0f)},
        {180.0f, 0.0f, mVec3(0.0f, -1.0f, 0.0f)},
    };
    // A nozzle turned a quarter about Z (its forward is the world's -X), at (1, 2, 3).
    const mOCS nozzle(mVec3(1.0f, 2.0f, 3.0f),
        mBasis(mVec3(0.0f, 1.0f, 0.0f), mVec3(-1.0f, 0.0f, 0.0f), mVec3(0.0f, 0.0f, 1.0f)));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heading << ", " << c.pitch);
        EXPECT_TRUE(ParticleSpawn::StreamDirection(c.heading, c.pitch).ApproxEqual(c.direction, kSpawnTolerance));
        // The expected end is put together by hand from the table's direction, not from
        // StreamDirection: the nozzle's origin plus 4 m times each component along the matching
        // basis vector. An error shared by StreamDirection and StreamEnd would therefore still
        // show.
        mVec3 end;
        end.AddScaled(nozzle.origin, 1.0f, nozzle.basis[0], 4.0f * c.direction.x, nozzle.basis[1], 4.0f * c.direction.y);
        end.AddScaled(nozzle.basis[2], 4.0f * c.direction.z);
        EXPECT_TRUE(ParticleSpawn::StreamEnd(nozzle, c.heading, c.pitch, 4.0f).ApproxEqual(end, 1e-4f));
    }
    // The same result as plain numbers. Heading 90 is (-1, 0, 0) in the nozzle's axes, and its X
    // axis is the world's (0, 1, 0), so 4 m along the stream is (0, -4, 0); added to (1, 2, 3)
    // that gives (1, -2, 3).
    EXPECT_TRUE(ParticleSpawn::StreamEnd(nozzle, 90.0f, 0.0f, 4.0f).ApproxEqual(mVec3(1.0f, -2.0f, 3.0f), 1e-4f));
}

TEST_F(gcDoParticleSpawnTest, AFogNozzleWithATemplateOfAnotherKindCreatesNothing)
{
    m_action->SetLocation(ParticleSpawn::kFogNozzle);
    // A length is given so that the template's kind, and not a missing length, is what the test is
    // about.
    m_action->GetMaxLength() = gcValNumber::Make(&m_pool, 5.0f);
    const int before = g_FireParticleSysMgr.GetCount();
    EXPECT_EQ(Run(), 1.0f);
    // Called directly as well, because Evaluate's 1 does not show that the fog nozzle was refused.
    EXPECT_FALSE(m_action->SpawnFogNozzle());
    EXPECT_FALSE(Made(before));
}

TEST_F(gcDoParticleSpawnTest, TheEditorOffersTheRecordsOfTheLocationAndClearsTheEntityForAnEventOrAPoint)
{
    // Properties returns the most derived group, so the chain reads backwards from the order on
    // display and has to end at gcAction's own group.
    const cPropertyGroup* group = ParticleSpawn::Properties();
    for (const char* name : {"Fog Nozzle", "From Entity", "On Point", "General"}) {
        ASSERT_NE(group, nullptr);
        EXPECT_STREQ(group->GetName(), name);
        group = group->GetParent();
    }
    EXPECT_EQ(group, gcAction::Properties());

    struct Case {
        ParticleSpawn::gcLocation location;
        std::vector<std::string> offered;
    };
    // From Entity and the fog nozzle work on the same stored entity and node under different
    // labels: Hose Entity and Spray Node are what GetFromEntity and GetFromNode return.
    const Case cases[] = {
        {ParticleSpawn::kEventLocation, {"Particle", "Location"}},
        {ParticleSpawn::kPoint, {"Particle", "Location", "Point"}},
        {ParticleSpawn::kFromEntity, {"Particle", "Location", "From Entity", "From Node", "Node Index"}},
        {ParticleSpawn::kFogNozzle, {"Particle", "Location", "Hose Entity", "Spray Node", "Stream Num", "Heading", "Pitch",
                            "Heading Speed", "Pitch Speed", "Min Length", "Max Length", "Last Spawned"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        // A new action for each case, since SetLocation may clear the entity's settings and a
        // cleared action would spoil the cases after it.
        ParticleSpawn* const action = ParticleSpawn::New(&m_pool, nullptr);
        // The node and its index are set before the location, so that there is something for
        // SetLocation to clear. Setting them afterwards would hide whether it did.
        action->SetFromNode(cName("Nozzle"));
        action->GetNodeIndex() = gcValNumber::Make(&m_pool, 1.0f);
        action->SetLocation(c.location);
        EXPECT_EQ(Offered(*action), c.offered);
        const bool cleared = c.location == ParticleSpawn::kEventLocation || c.location == ParticleSpawn::kPoint;
        // The rule goes to None for an event or a point. For the other two locations it keeps the
        // Initiator that a new action starts with.
        EXPECT_EQ(action->GetFromEntity().GetHelper().GetRule(),
            cleared ? gcDesiredEntityHelper::kNone : gcDesiredEntityHelper::kInitiator);
        EXPECT_EQ(action->GetFromNode() == cName(), cleared);
        EXPECT_EQ(action->GetNodeIndex().Get() == nullptr, cleared);
        delete action;
    }
}

TEST_F(gcDoParticleSpawnTest, TextSaysWhereTheParticleGoes)
{
    EXPECT_EQ(TextOf(*m_action), "SpawnParticle(from <Initiator>)");
    m_action->SetFromNode(cName("Hand"));
    EXPECT_EQ(TextOf(*m_action), "SpawnParticle(from <Initiator>.Hand)");
    m_action->GetNodeIndex() = gcValNumber::Make(&m_pool, 2.0f);
    // The index follows the node's name without a separator and is printed as a number with three
    // decimals, hence Hand2.000 for index 2.
    EXPECT_EQ(TextOf(*m_action), "SpawnParticle(from <Initiator>.Hand2.000)");
    m_action->SetLocation(ParticleSpawn::kEventLocation);
    EXPECT_EQ(TextOf(*m_action), "SpawnParticle(at EventLocation)");
    m_action->SetLocation(ParticleSpawn::kPoint);
    // rfind from position 0 tests the beginning only; what the text says for a point that was
    // never chosen is left open.
    EXPECT_EQ(TextOf(*m_action).rfind("SpawnParticle(at ", 0), 0u);
    // No location has the value 4. The text then leaves its brackets empty, and the evaluation
    // below still returns 1.
    m_action->SetLocation(static_cast<ParticleSpawn::gcLocation>(4));
    EXPECT_EQ(TextOf(*m_action), "SpawnParticle()");
    EXPECT_EQ(Run(), 1.0f) << "a Location without an entry does nothing";
}

TEST_F(gcDoParticleSpawnTest, AVersionOneBlockReadsWithoutTemplateOrHoseSettingsAndVersionEightFails)
{
    const TemporaryDataFolder folder;
    ParticleSpawn* const written = ParticleSpawn::New(&m_pool, nullptr);
    written->SetFromNode(cName("Nozzle"));
    written->GetNodeIndex() = gcValNumber::Make(&m_pool, 3.0f);
    // Returns a writer that lays out the oldest block by hand under any version number. The
    // version is captured by value because the returned writer outlives this call; the action is
    // captured by reference and has to stay alive until the last write.
    const auto writeVersion = [&](unsigned int version) {
        return [&, version](cFile& file) {
            cWriteBlock block(file, version);
            // The qualified call writes the base class's part alone. A plain Write would store a
            // whole block of the newest version here.
            written->gcAction::Write(file);
            block.Write(int32_t {ParticleSpawn::kFogNozzle});
            written->GetPoint().Write(file);
            written->GetFromEntity().Write(file);
            written->GetFromNode().Write(block);
            written->GetNodeIndex().Write(block);
        };
    };

    ParticleSpawn* const read = ParticleSpawn::New(&m_pool, nullptr);
    ASSERT_TRUE(WriteThenReadInOuterBlock(folder.Path("v1.dat"), writeVersion(1),
        [&](cFile& file) { return read->Read(file, &m_pool); }));
    EXPECT_EQ(read->GetLocation(), ParticleSpawn::kFogNozzle);
    // A fog nozzle is described by its entity and node just as From Entity is, so this one text
    // checks that the entity, the node and the index were all read.
    EXPECT_EQ(TextOf(*read), "SpawnParticle(from <Initiator>.Nozzle3.000)");
    EXPECT_EQ(read->GetParticle().Get(), nullptr);
    // None of these is in a version 1 block, so each must stay empty after the read instead of
    // taking bytes from whatever follows.
    for (const gcDesiredValue* value : {&read->GetStreamNum(), &read->GetHeadingSpeed(), &read->GetHeading(),
             &read->GetPitch(), &read->GetMaxLength(), &read->GetPitchSpeed(), &read->GetMinLength()}) {
        EXPECT_EQ(value->Get(), nullptr);
    }
    EXPECT_FALSE(read->IsLastSpawned());

    const LogCapture log;
    ParticleSpawn* const newer = ParticleSpawn::New(&m_pool, nullptr);
    // Version 8 is one past the newest, which the last test of this fixture writes by hand as 7.
    // The read has to report failure, and the action it was meant for can still be deleted.
    EXPECT_FALSE(WriteThenReadInOuterBlock(folder.Path("v8.dat"), writeVersion(8),
        [&](cFile& file) { return newer->Read(file, &m_pool); }));
    delete newer;
    delete read;
    delete written;
}

// Each version reads the fields it holds; what came later keeps its default.
TEST_F(gcDoParticleSpawnTest, EachOlderBlockReadsTheFieldsOfItsVersion)
{
    const TemporaryDataFolder folder;
    // One stored value with the first version that holds it. The accessor is a function so that
    // the same row can fill the written action and check the one read back.
    struct Field {
        const char* name;
        unsigned int since;
        std::function<gcDesiredValue&(ParticleSpawn&)> value;
    };
    const Field fields[] = {
        {"Stream Num", 3, [](ParticleSpawn& a) -> gcDesiredValue& { return a.GetStreamNum(); }},
        {"Heading Speed", 3, [](ParticleSpawn& a) -> gcDesiredValue& { return a.GetHeadingSpeed(); }},
        {"Heading", 4, [](ParticleSpawn& a) -> gcDesiredValue& { return a.GetHeading(); }},
        {"Pitch", 4, [](ParticleSpawn& a) -> gcDesiredValue& { return a.GetPitch(); }},
        {"Max Length", 4, [](ParticleSpawn& a) -> gcDesiredValue& { return a.GetMaxLength(); }},
        {"Pitch Speed", 5, [](ParticleSpawn& a) -> gcDesiredValue& { return a.GetPitchSpeed(); }},
        {"Min Length", 6, [](ParticleSpawn& a) -> gcDesiredValue& { return a.GetMinLength(); }},
    };
    for (unsigned int version = ParticleSpawn::kOldestVersion; version <= ParticleSpawn::kVersion; ++version) {
        SCOPED_TRACE(version);
        // Stores itself in the layout of the given version, so each pass of the loop reads a block
        // as that version would have written it.
        tParticleSpawnOfVersion* const written = new (&m_pool, __FILE__, __LINE__) tParticleSpawnOfVersion(nullptr, version);
        written->SetLocation(ParticleSpawn::kFogNozzle);
        written->SetFromNode(cName("Nozzle"));
        written->SetParticle(cHandleT<eGeomTemplate>(&m_fire));
        // Every field is filled whatever the version, so an empty one after the read means that
        // the block did not hold it, not that it was never set.
        for (const Field& field : fields) {
            field.value(*written) = gcValNumber::Make(&m_pool, 1.0f);
        }
        written->SetLastSpawned(true);
        ParticleSpawn* const read = ParticleSpawn::New(&m_pool, nullptr);
        ASSERT_TRUE(StoreAndRead(folder.Path("old.dat"), *written, *read));
        EXPECT_EQ(read->GetLocation(), ParticleSpawn::kFogNozzle);
        EXPECT_EQ(read->GetFromNode(), cName("Nozzle"));
        EXPECT_EQ(read->GetParticle().Get() != nullptr, version >= 2);
        for (const Field& field : fields) {
            // A version 4 block, for example, gives back Stream Num and Heading, while Pitch Speed
            // (since 5) and Min Length (since 6) stay empty.
            EXPECT_EQ(field.value(*read).Get() != nullptr, version >= field.since) << field.name;
        }
        EXPECT_EQ(read->IsLastSpawned(), version >= 7);
        delete read;
        delete written;
    }
}

TEST_F(gcDoParticleSpawnTest, TheNewestBlockKeepsEveryFieldInItsPlace)
{
    const TemporaryDataFolder folder;
    m_action->SetLocation(ParticleSpawn::kFogNozzle);
    m_action->SetFromNode(cName("Nozzle"));
    // Listed in the order in which the block stores them, as the hand-written copy below depends
    // on it.
    gcDesiredValue* const values[] = {&m_action->GetNodeIndex(), &m_action->GetStreamNum(),
        &m_action->GetHeadingSpeed(), &m_action->GetHeading(), &m_action->GetPitch(), &m_action->GetMaxLength(),
        &m_action->GetPitchSpeed(), &m_action->GetMinLength()};
    // The values run from 1 to 8, all different, so two fields that changed places would change
    // the bytes. Equal values would let a swap go unseen.
    float number = 1.0f;
    for (gcDesiredValue* value : values) {
        *value = gcValNumber::Make(&m_pool, number++);
    }
    m_action->SetLastSpawned(true);
    const Bytes stored = WriteDataFile(folder.Path("spawn.dat"), [&](cFile& file) { m_action->Write(file); });
    const Bytes byHand = WriteDataFile(folder.Path("hand.dat"), [&](cFile& file) {
        cWriteBlock block(file, 7);
        m_action->gcAction::Write(file);
        block.Write(int32_t {ParticleSpawn::kFogNozzle});
        m_action->GetPoint().Write(file);
        m_action->GetFromEntity().Write(file);
        m_action->GetFromNode().Write(block);
        m_action->GetNodeIndex().Write(block);
        m_action->GetParticle().Write(block);
        // Starts at 1 because values[0], the node index, has already been written ahead of the
        // template.
        for (int i = 1; i < 8; ++i) {
            values[i]->Write(block);
        }
        block.Write(true);
    });
    EXPECT_EQ(stored, byHand);
}

// A hose fog template of a kind of its own: not exactly the fog template.
class tDerivedFogTemplate : public cReflected<tDerivedFogTemplate, eFireParticleSysWaterHoseFogTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tDerivedFogTemplate", .friendlyName = "Test Derived Fog Template",
        .id = 286};

    explicit tDerivedFogTemplate(cBase* owner = nullptr) : cReflected(owner) {}
};

// A fog nozzle on the hero's head: a spray of one quad a metre over 10 m, drawn from a
// camera at the origin looking along +y.
class gcDoParticleSpawnFogTest
    : public tWaterParticleTest<eFireParticleSysWaterHoseFog, eFireParticleSysWaterHoseFogTemplate> {
protected:
    using Fog = eFireParticleSysWaterHoseFog;

    void SetUp() override
    {
        tWaterParticleTest::SetUp();
        g_FireParticleSysMgr.Create(256 * 1024);
        // Equal densities at both ends keep the quads one metre apart all along the spray, and
        // without random rotation they come out the same on every draw; the tests that work out a
        // quad's position need both.
        fireTemplate.SetDensityStart(1.0f);
        fireTemplate.SetDensityEnd(1.0f);
        fireTemplate.SetUseRandomRotation(false);
        fireTemplate.SetName("Fog");
        fireTemplate.SetGUID(cGUID(0x9A6, 1));
        ASSERT_TRUE(cManager::Add(&fireTemplate));
        m_action->SetLocation(ParticleSpawn::kFogNozzle);
        m_action->SetFromNode(cName("Head"));
        m_action->SetParticle(cHandleT<eGeomTemplate>(&fireTemplate));
        m_action->GetMaxLength() = gcValNumber::Make(&m_actionPool, 10.0f);
        m_params.initiator = m_hero;
    }
    void TearDown() override
    {
        // The systems end while the hero and the template are both still there: the hero is a
        // member and outlives TearDown, and the template is taken out of cManager only afterwards.
        delete m_action;
        g_FireParticleSysMgr.OnMapEnded();
        cManager::Remove(&fireTemplate);
        tWaterParticleTest::TearDown();
    }

    // The fog system one evaluation makes; null when it makes none.
    Fog* Spawn()
    {
        const int before = g_FireParticleSysMgr.GetCount();
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        EXPECT_EQ(m_action->Evaluate(), 1.0f);
        const int count = g_FireParticleSysMgr.GetCount();
        EXPECT_LE(count, before + 1);
        // The downcast relies on the action's location being the fog nozzle, which makes a system
        // only from the fog template. With another location set, it would not hold.
        return count == before ? nullptr : static_cast<Fog*>(g_FireParticleSysMgr.GetSystem(count - 1));
    }
    // The quads one draw of fog writes.
    std::vector<eVertexPCT> DrawnBy(Fog& fog)
    {
        // Drawn works on the base fixture's system, so the fog is lent to it for this one draw.
        system = &fog;
        std::vector<eVertexPCT> drawn = Drawn();
        system = nullptr; // the manager owns it
        return drawn;
    }
    mVec3 Head() const
    {
        const eDynamicModel& model = m_hero->GetModel();
        return model.GetSubObjectToWorld(model.GetSubObjectIndex(cName("Head"), 0))->origin;
    }
    mOCS HeadFrame() const
    {
        const eDynamicModel& model = m_hero->GetModel();
        mOCS frame;
        model.GetSubObjectToWorld(model.GetSubObjectIndex(cName("Head"), 0), &frame);
        // The stream's end is a length times the basis vectors, so any scale or skew in the node's
        // frame would move it. The expected frame is made orthonormal first to rule that out.
        frame.basis.Orthonormalize();
        return frame;
    }
    // The hero stands at position, facing +y, its nodes brought there.
    void MoveHero(const mVec3& position)
    {
        m_hero->SetLocalToWorld(mOCS(position, mBasis::Identity()));
        // Head and the fog read the node's frame from the model, so the pose has to be brought up
        // to date after the entity has moved.
        m_hero->GetModel().Update(30);
    }

    tCreatureScene m_scene;
    gcEntity* const m_hero =
        m_scene.MakeCreature<tTestControllerTemplate>("hero", mVec3(2.0f, 3.0f, tCreatureScene::kStandingHeight), false);
    cDynamicMemPool m_actionPool {"ParticleSpawnFogTest", 1u << 16, 0};
    ParticleSpawn* const m_action = ParticleSpawn::New(&m_actionPool, nullptr);
    gcEventParams m_params;
    gcEventStackData m_data;
};

// The system stands Max Length along the stream from the nozzle and takes the stream's
// settings; Stream Num is cut towards zero.
TEST_F(gcDoParticleSpawnFogTest, AFogStandsAtTheStreamsEndWithTheStreamsSettings)
{
    m_action->GetHeading() = gcValNumber::Make(&m_actionPool, 90.0f);
    m_action->GetStreamNum() = gcValNumber::Make(&m_actionPool, 2.7f);
    m_action->GetMinLength() = gcValNumber::Make(&m_actionPool, 1.5f);
    m_action->SetLastSpawned(true);
    // Taken before the spawn, so the expected end and basis come from the nozzle as the action
    // finds it.
    const mOCS head = HeadFrame();
    Fog* const fog = Spawn();
    ASSERT_NE(fog, nullptr);
    EXPECT_TRUE(fog->GetLocalToWorld().origin.ApproxEqual(ParticleSpawn::StreamEnd(head, 90.0f, 0.0f, 10.0f), 1e-4f));
    EXPECT_TRUE(fog->GetLocalToWorld().basis.ApproxEqual(head.basis, 1e-4f)) << "turned as the nozzle is";
    // The system itself stands 10 m away at the stream's end; the nozzle's position is kept beside
    // it.
    EXPECT_TRUE(fog->GetHosePosCopy().ApproxEqual(Head(), kSpawnTolerance));
    // 2.7 gives 2, where rounding to the nearest would have given 3.
    EXPECT_EQ(fog->GetStreamNum(), 2);
    EXPECT_FLOAT_EQ(fog->GetMinLength(), 1.5f);
    EXPECT_TRUE(fog->IsLastSpawned());

    // A negative number tells cutting from rounding down: -1.5 becomes -1, where rounding down
    // would have given -2. Clearing the flag as well shows that it is passed on in both states.
    m_action->GetStreamNum() = gcValNumber::Make(&m_actionPool, -1.5f);
    m_action->SetLastSpawned(false);
    Fog* const next = Spawn();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetStreamNum(), -1);
    EXPECT_FALSE(next->IsLastSpawned());
}

// The spray's near end is drawn from where the nozzle is now: one metre from the head
// wherever the hero has walked since the spawn.
TEST_F(gcDoParticleSpawnFogTest, TheFogFollowsTheNozzleAsTheEntityMoves)
{
    MoveHero(mVec3(0.0f, 5.0f, 0.0f));
    Fog* const fog = Spawn();
    ASSERT_NE(fog, nullptr);
    // The far end stays where it was at the spawn; only the near end moves with the nozzle. The
    // expected quad therefore lies on the line from the head's present place to this fixed point.
    const mVec3 end = fog->GetLocalToWorld().origin;
    for (const mVec3& position : {mVec3(0.0f, 5.0f, 0.0f), mVec3(1.5f, 6.0f, 0.0f), mVec3(-2.0f, 4.0f, 0.5f)}) {
        SCOPED_TRACE(testing::Message() << position.x << ", " << position.y << ", " << position.z);
        MoveHero(position);
        const mVec3 nozzle = Head();
        mVec3 walked;
        // GetHosePosCopy keeps the nozzle's place at the spawn, so this is how far the head has
        // gone since. For the second position the hero's step is (1.5, 1, 0), about 1.80 m, and
        // the head must have covered the same distance.
        walked.Sub(nozzle, fog->GetHosePosCopy());
        mVec3 step;
        step.Sub(position, mVec3(0.0f, 5.0f, 0.0f));
        EXPECT_NEAR(walked.Length(), step.Length(), 1e-3f) << "the head went where the hero did";
        const std::vector<eVertexPCT> drawn = DrawnBy(*fog);
        ASSERT_FALSE(drawn.empty());
        // Four vertices make a quad, and quads are written from the far end towards the nozzle, so
        // the last one is the nearest. The check above matters, as an empty draw would give index
        // -1.
        const int last = int(drawn.size() / 4) - 1;
        mVec3 towardsEnd;
        towardsEnd.Sub(end, nozzle);
        towardsEnd.Normalize();
        mVec3 nearest;
        nearest.AddScaled(nozzle, towardsEnd, 1.0f);
        EXPECT_TRUE(QuadCentre(drawn, last).ApproxEqual(nearest, 1e-3f))
            << "the quad nearest the nozzle lies a metre from the head";
    }
}

// The hose may go while its last fog still recedes: the fog no longer reads the node frame
// that went with it, draws nothing more and is still ended by the manager.
TEST_F(gcDoParticleSpawnFogTest, AFogWhoseHoseGoesFirstStopsFollowingItsNode)
{
    // A hose of a model without nodes sprays from the model's own frame.
    tEntityScope& scope = m_scene.Scope();
    gcEntity* const hose = scope.MakeEntity(scope.MakeTemplate("hose"), "hose");
    hose->SetLocalToWorld(mOCS(mVec3(-3.0f, 3.0f, 1.0f), mBasis::Identity()));
    // An inactive hose makes no fog, so without this there would be nothing to follow.
    hose->Activate(true);
    ASSERT_TRUE(hose->IsActive());
    m_params.initiator = hose;
    m_action->SetLastSpawned(true);
    m_action->SetFromNode(cName());
    Fog* const fog = Spawn();
    // The second fog, from the hero's head, is the control: deleting the first hose must leave it
    // drawing.
    m_params.initiator = m_hero;
    m_action->SetFromNode(cName("Head"));
    Fog* const other = Spawn();
    ASSERT_NE(fog, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(fog->GetOwner(), hose);
    // Shows that the fog draws while its hose exists, so that the empty draw further down can only
    // come from the hose's going.
    EXPECT_FALSE(DrawnBy(*fog).empty());

    delete hose;
    EXPECT_EQ(fog->GetOwner(), nullptr);
    EXPECT_TRUE(DrawnBy(*fog).empty());
    EXPECT_FALSE(DrawnBy(*other).empty()) << "another hose's fog follows its own";
    const int before = g_FireParticleSysMgr.GetCount();
    // Min Length was never set, so both fogs start from 0 and gain a metre an update; the tenth
    // update brings them to the Max Length of 10 and releases them.
    for (int update = 0; update < 10; ++update) {
        g_FireParticleSysMgr.Update(1.0f / 60.0f);
    }
    EXPECT_EQ(g_FireParticleSysMgr.GetCount(), before - 2) << "both receded and ended";
}

// An ordinary puff is released at its second update; the last spawned recedes a metre an
// update from its Min Length and is released once that reaches Max Length.
TEST_F(gcDoParticleSpawnFogTest, APuffEndsAtItsSecondUpdateAndTheLastSpawnedOnceItHasReceded)
{
    struct Case {
        bool lastSpawned;
        float minLength;
        int updatesLived; // updates the manager keeps it for
    } const cases[] = {{false, 0.0f, 1}, {true, 7.0f, 2}, {true, 12.0f, 0}};
    // With Max Length 10, a last fog starting at 7 is at 8 and 9 after two updates and is released
    // by the third, at 10. One starting at 12 is already past the limit, so the first update
    // releases it.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lastSpawned << " " << c.minLength);
        m_action->SetLastSpawned(c.lastSpawned);
        m_action->GetMinLength() = gcValNumber::Make(&m_actionPool, c.minLength);
        const int before = g_FireParticleSysMgr.GetCount();
        ASSERT_NE(Spawn(), nullptr);
        for (int update = 0; update < c.updatesLived; ++update) {
            g_FireParticleSysMgr.Update(1.0f / 60.0f);
            EXPECT_EQ(g_FireParticleSysMgr.GetCount(), before + 1) << "after update " << update + 1;
        }
        // The one update more than the case allows, which has to be the one that releases the
        // system.
        g_FireParticleSysMgr.Update(1.0f / 60.0f);
        EXPECT_EQ(g_FireParticleSysMgr.GetCount(), before) << "released";
    }
}

// Only exactly the fog template makes a fog: a kind derived from it, a template that does
// not resolve, an inactive hose and a spray node its model lacks make nothing.
TEST_F(gcDoParticleSpawnFogTest, NothingIsMadeWithoutExactlyAFogTemplateAnActiveHoseAndItsNode)
{
    tDerivedFogTemplate derived;
    derived.SetName("DerivedFog");
    derived.SetGUID(cGUID(0x9A6, 2));
    ASSERT_TRUE(cManager::Add(&derived));
    struct Case {
        const char* what;
        // Spoils one thing in a fog nozzle that otherwise works.
        std::function<void()> arrange;
    } const cases[] = {
        {"a derived template", [&] { m_action->SetParticle(cHandleT<eGeomTemplate>(&derived)); }},
        {"no template", [&] { m_action->SetParticle(cHandleT<eGeomTemplate>()); }},
        {"a node the model lacks", [&] { m_action->SetFromNode(cName("Nozzle")); }},
        {"an inactive hose", [&] { m_hero->Activate(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes whatever the case before spoiled, so that only one thing is wrong at a time.
        m_action->SetParticle(cHandleT<eGeomTemplate>(&fireTemplate));
        m_action->SetFromNode(cName("Head"));
        m_hero->Activate(true);
        // The control: the same setup does make a fog until arrange changes it.
        ASSERT_NE(Spawn(), nullptr) << "the fog nozzle as it stands";
        c.arrange();
        EXPECT_EQ(Spawn(), nullptr);
        EXPECT_FALSE(m_action->SpawnFogNozzle());
    }
    // The derived template is a local, so it has to leave cManager before it goes out of scope. By
    // now the action points to the fixture's template again.
    cManager::Remove(&derived);
}

} // namespace
