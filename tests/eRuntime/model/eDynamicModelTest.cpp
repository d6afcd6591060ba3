/*
 * Checks how an eDynamicModel instance follows its template and mesh, how its block is written and
 * read, and what a copy owns. Tests change the scene's template or mesh first and then call Reset
 * on the model, because that is when the model sizes its arrays, controllers and colour stream.
 * The reading tests write a block to a temporary file and read it into a second model, and the log
 * is captured where a refusal or warning is expected. The fixture owns the scene and the extra
 * models.
 */
#include "eRuntime/model/eDynamicModel.h"

#include "model/DynamicModelSample.h"
#include "support/DataFileTestSupport.h"

#include "eRuntime/geom/eStaticModel.h"
#include "eRuntime/physics/controller/eKeyframedControllerTemplate.h"
#include "eRuntime/physics/controller/ePhysicsController.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The sample mesh without its skinned part: its rigid vertices may carry a colour stream.
MeshParts RigidParts()
{
    // The skin lists and morph targets go together with the skinned vertices they refer to. What
    // remains is a mesh of three rigid vertices, the count that the colour tests below expect.
    MeshParts parts = SampleMeshParts();
    parts.skinVerts.clear();
    parts.slots[0].skinLists.clear();
    parts.slots[0].morphTargets.clear();
    return parts;
}

// A mesh whose data did not load: a placeholder that keeps its reference.
class tFailedDynamicMesh : public eDynamicMesh {
public:
    // The failure flag is raised directly, so the state after a failed load is there without any
    // file being read.
    tFailedDynamicMesh() : eDynamicMesh(nullptr) { SetFlag(kFlag_LoadFailed, true); }
};

// Copies the stream into a vector, so that one comparison covers both the number of colours and
// their values.
std::vector<uint32_t> Colors(const eStaticModelColorStream& stream)
{
    std::vector<uint32_t> out;
    for (int i = 0; i < stream.GetCount(); ++i) {
        out.push_back(stream.GetColors()[i]);
    }
    return out;
}

// Extra models come from NewModel and are deleted in TearDown. A test that deletes one itself must
// first take it out of m_others.
class eDynamicModelTest : public ::testing::Test {
protected:
    void SetUp() override { m_scene.Build(); }
    eDynamicModel& model() const { return *m_scene.model; }

    // A second model of the scene's template.
    eDynamicModel* NewModel()
    {
        // The new model has no template and no mesh until a test sets a template or reads a block
        // into it.
        eDynamicModel* const other = eDynamicModel::New(&m_scene.pool, nullptr);
        m_others.push_back(other);
        return other;
    }
    void TearDown() override
    {
        // TearDown runs before the members of the fixture are destroyed, so these models go while
        // the scene and its pool still exist.
        for (eDynamicModel* other : m_others) {
            delete other;
        }
    }

    // Writes model.bin with the given function, then lets the target read it back. The target may
    // already hold data, which lets a test see what a refused read leaves behind.
    template <class Write>
    bool ReadInto(eDynamicModel* target, Write&& write)
    {
        return WriteThenReadInOuterBlock(m_folder.Path("model.bin"), write,
            [&](cFile& file) { return target->Read(file, &m_scene.pool); });
    }

    TemporaryDataFolder m_folder;
    DynamicModelScene m_scene {0x7060};
    std::vector<eDynamicModel*> m_others;
};

} // namespace

TEST_F(eDynamicModelTest, TypeRecordAndConstruction)
{
    const cType* const type = eDynamicModel::Type();
    // The lookup by id must lead to the very same record, not just to one with equal names.
    EXPECT_EQ(cType::GetTypeFromId(45), type);
    EXPECT_STREQ(type->GetName(), "eDynamicModel");
    EXPECT_STREQ(type->GetFriendlyName(), "Dynamic Model");
    EXPECT_EQ(type->GetParentType(), eDynamicGeom::Type());

    const eDynamicModel& fresh = *NewModel();
    EXPECT_EQ(fresh.GetColorStream(), nullptr);
    EXPECT_EQ(fresh.GetLightingId(), 0u);
    EXPECT_EQ(fresh.GetNodeFrames().GetSize(), 0);
    EXPECT_EQ(fresh.GetColliderState()->GetSize(), 0);
    EXPECT_EQ(fresh.GetKeyframedController(), nullptr);
    EXPECT_EQ(fresh.GetSecondPassOpacity(), 1.0f);
    EXPECT_EQ(fresh.GetOpacity(), 1.0f);
    // GetObjColor cannot be called on a const model, hence the cast; the value is only read.
    EXPECT_EQ(uint32_t(const_cast<eDynamicModel&>(fresh).GetObjColor()), 0xFFFFFFFFu);
    EXPECT_EQ(fresh.GetMesh(), nullptr);
    EXPECT_EQ(fresh.GetDynamicModelTemplate(), nullptr);
}

TEST_F(eDynamicModelTest, ResetSizesTheInstanceFromTemplateAndMesh)
{
    // The order matters: the template is filled, then reset, and the model is reset last, since it
    // takes its counts from the template. Two partial controllers and three node names therefore
    // show up below as 2 and 3.
    eDynamicModelTemplate& modelTemplate = *m_scene.modelTemplate;
    modelTemplate.SetPartialAnimationControllerCount(2);
    modelTemplate.GetNodeControllerNames().SetSize(3, cName("Head"));
    modelTemplate.GetPhysicsControllerTemplates().Add(eKeyframedControllerTemplate::New(&m_scene.pool, nullptr));
    modelTemplate.SetNeverDrawShadow(true);
    modelTemplate.Reset(&m_scene.pool, false);
    model().Reset(&m_scene.pool, false);

    EXPECT_EQ(model().GetDynamicModelTemplate(), &modelTemplate);
    EXPECT_EQ(model().GetMesh(), m_scene.mesh);
    EXPECT_EQ(model().GetNodeFrames().GetSize(), 4);
    EXPECT_EQ(model().GetRadius(), 2.5f) << "the mesh's";
    EXPECT_EQ(model().GetNumPartialAnimationControllers(), 2);
    // This count is not set above; it comes with the scene as built.
    EXPECT_EQ(model().GetNumLookAtControllers(), 1);
    EXPECT_EQ(model().GetNumNodeControllers(), 3);
    EXPECT_EQ(model().GetPhysicsControllers().GetSize(), 1);
    EXPECT_NE(model().GetPhysicsControllers().Get(0), nullptr);
    ASSERT_EQ(model().GetColliderState()->GetSize(), 2) << "one per collision shape";
    ASSERT_NE(model().GetKeyframedController(), nullptr);
    // Each collider must point back to this model and its keyframed controller. The size is
    // asserted first because the loop indexes the array.
    for (int i = 0; i < 2; ++i) {
        const eRigidBodyState& collider = (*model().GetColliderState())[i];
        EXPECT_EQ(collider.GetController(), model().GetKeyframedController());
        EXPECT_EQ(collider.GetGeom(), &model());
        EXPECT_NE(collider.GetFlags() & 0x20u, 0u) << "placed at the next update";
    }
    EXPECT_NE(model().GetDynamicGeomFlags() & eDynamicGeom::kDynGeomFrameChanged, 0u);
    EXPECT_NE(model().GetDynamicGeomFlags() & eDynamicGeom::kDynGeomCullAlone, 0u) << "never draws a shadow";
}

// A Reset with an unchanged template must not rebuild the controllers. The addresses are noted
// before the second Reset and compared after it, and the second argument differs between the two
// calls.
TEST_F(eDynamicModelTest, ResettingAgainKeepsTheControllers)
{
    m_scene.modelTemplate->GetPhysicsControllerTemplates().Add(
        eKeyframedControllerTemplate::New(&m_scene.pool, nullptr));
    m_scene.modelTemplate->Reset(&m_scene.pool, false);
    model().Reset(&m_scene.pool, false);
    const ePhysicsController* const physics = model().GetPhysicsControllers().Get(0);
    const ePhysicsController* const keyframed = model().GetKeyframedController();
    model().Reset(&m_scene.pool, true);
    EXPECT_EQ(model().GetPhysicsControllers().Get(0), physics);
    EXPECT_EQ(model().GetKeyframedController(), keyframed);

    // With its template gone, the one physics controller has no counterpart, so the next Reset
    // must shrink the list to zero.
    m_scene.modelTemplate->GetPhysicsControllerTemplates().RemoveAll();
    model().Reset(&m_scene.pool, false);
    EXPECT_EQ(model().GetPhysicsControllers().GetSize(), 0) << "surplus controllers go";
}

TEST_F(eDynamicModelTest, WithoutAUsableMeshTheModelStaysEmpty)
{
    tFailedDynamicMesh failed;
    // The failed mesh is registered so that a handle made from it can be resolved; otherwise the
    // second case would be no different from the first.
    m_scene.Register(&failed);
    struct Case {
        const char* what;
        const eDynamicMesh* mesh;
    };
    const Case cases[] = {
        {"no mesh", nullptr},
        {"a mesh that failed to load", &failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fills the model from the good mesh first, so that the Reset below has to clear existing
        // data instead of merely finding nothing to do.
        model().Reset(&m_scene.pool, false);
        m_scene.modelTemplate->SetMesh(cHandleT<eDynamicMesh>(c.mesh));
        model().Reset(&m_scene.pool, false);
        EXPECT_EQ(model().GetRadius(), -1.0f);
        EXPECT_EQ(model().GetGeomCullFlags(), 0u);
        EXPECT_EQ(model().GetNodeFrames().GetSize(), 0);
        EXPECT_EQ(model().GetNumPartialAnimationControllers(), 0);
        EXPECT_EQ(model().GetNumLookAtControllers(), 0);
        EXPECT_EQ(model().GetNumNodeControllers(), 0);
        EXPECT_FALSE(model().HasCollision());
        EXPECT_EQ(model().GetKeyframedController(), nullptr);
        EXPECT_NE(model().GetDynamicGeomFlags() & eDynamicGeom::kDynGeomFrameChanged, 0u);
        // Puts the good mesh back, so that the first Reset of the next case fills the model again.
        m_scene.modelTemplate->SetMesh(cHandleT<eDynamicMesh>(m_scene.mesh));
    }
}

// Only a rigid mesh that asks for one gets a colour stream: one white colour per rigid vertex.
TEST_F(eDynamicModelTest, TheColourStreamFollowsTheMesh)
{
    struct Case {
        const char* what;
        bool rigid;
        bool uses;
        int count; // -1: no stream
    };
    const Case cases[] = {
        {"a rigid mesh that uses one", true, true, 3},
        {"a rigid mesh that does not", true, false, -1},
        {"a skinned mesh", false, true, -1},
    };
    // The first case leaves the model with a stream, so the other two also show that Reset removes
    // one that the mesh no longer calls for.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The mesh is rebuilt in place, so the template's handle keeps naming it.
        BuildMesh(c.rigid ? RigidParts() : SampleMeshParts(), *m_scene.mesh);
        m_scene.mesh->SetUsesColorStream(c.uses);
        model().Reset(&m_scene.pool, false);
        const eStaticModelColorStream* const stream = model().GetColorStream();
        if (c.count < 0) {
            EXPECT_EQ(stream, nullptr);
            continue;
        }
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(Colors(*stream), std::vector<uint32_t>(size_t(c.count), 0xFFFFFFFFu));
        // A marked colour tells a kept stream from a new one, which would be white again.
        model().GetColorStream()->GetColors()[1] = 0xFF123456u;
        model().Reset(&m_scene.pool, false);
        EXPECT_EQ(model().GetColorStream()->GetColors()[1], 0xFF123456u) << "a stream that fits is kept";
    }
}

TEST_F(eDynamicModelTest, TheBlockRoundTripsLightingIdAndColours)
{
    BuildMesh(RigidParts(), *m_scene.mesh);
    m_scene.mesh->SetUsesColorStream(true);
    model().Reset(&m_scene.pool, false);
    model().SetLightingId(0xC0FFEEu);
    // Only the last colour is changed, so the expected result also shows that the order of the
    // colours survives.
    model().GetColorStream()->GetColors()[2] = 0x80402010u;

    eDynamicModel* const read = NewModel();
    ASSERT_TRUE(ReadInto(read, [&](cFile& file) { model().Write(file); }));
    EXPECT_EQ(read->GetLightingId(), 0xC0FFEEu);
    ASSERT_NE(read->GetColorStream(), nullptr);
    EXPECT_EQ(Colors(*read->GetColorStream()), (std::vector<uint32_t> {0xFFFFFFFFu, 0xFFFFFFFFu, 0x80402010u}));
}

namespace {

// The model's block around the geometry block, as another version wrote it, with the given
// colour stream block.
void WriteModelBlock(cFile& file, const eDynamicModel& model, unsigned int version, uint32_t lightingId,
                     const std::function<void(cFile&)>& colours)
{
    cWriteBlock block(file, version);
    // The qualified call writes only the base class's part; a plain call would reach the model's
    // own Write and nest a whole model block here.
    model.eDynamicGeom::Write(file);
    // Before version 3 the block goes straight from the geometry to the colours, without a
    // lighting id.
    if (version >= 3) {
        block.Write(lightingId);
    }
    colours(file);
}

} // namespace

TEST_F(eDynamicModelTest, OtherVersionsAndColourBlocks)
{
    const auto noColours = [](cFile& file) {
        cWriteBlock colours(file, 1);
        colours.Write(false);
    };
    // The stated count and the number of colours that really follow are separate, so a block can
    // promise more than it holds.
    const auto colourCount = [](int count, int written) {
        return [count, written](cFile& file) {
            cWriteBlock colours(file, 1);
            colours.Write(true);
            colours.Write(count);
            for (int i = 0; i < written; ++i) {
                colours.Write(0xFF00FF00u);
            }
        };
    };
    struct Case {
        const char* what;
        unsigned int version;
        std::function<void(cFile&)> colours;
        bool read;
        uint32_t lightingId;
        int colourCount; // -1: no stream
    };
    // Version 2 does not store the 99 passed to the writer, so the 7 from the earlier read stays,
    // while the colours are still replaced. A refused block must change neither: id 7 and one
    // colour remain. The count 0x10000000 would need 0x40000000 bytes at four bytes a colour, yet
    // only one colour follows.
    const Case cases[] = {
        {"version 2 keeps the lighting id", 2, noColours, true, 7u, -1},
        {"version 3", 3, noColours, true, 99u, -1},
        {"colours, count 0: a record without buffer", 3, colourCount(0, 0), true, 99u, 0},
        {"two colours", 3, colourCount(2, 2), true, 99u, 2},
        {"version 4 is skipped", 4, noColours, false, 7u, 1},
        {"more colours than the block holds", 3, colourCount(0x10000000, 1), false, 7u, 1},
        {"a negative colour count", 3, colourCount(-1, 0), false, 7u, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eDynamicModel* const read = NewModel();
        // A first, good read gives the model lighting id 7 and one colour, so that the second read
        // has something to replace or to leave alone.
        ASSERT_TRUE(ReadInto(read, [&](cFile& file) { WriteModelBlock(file, model(), 3, 7u, colourCount(1, 1)); }));
        // Capturing starts after the first read, so only messages from the read under test count.
        const LogCapture log;
        EXPECT_EQ(ReadInto(read, [&](cFile& file) { WriteModelBlock(file, model(), c.version, 99u, c.colours); }),
            c.read);
        EXPECT_EQ(read->GetLightingId(), c.lightingId);
        if (c.colourCount < 0) {
            EXPECT_EQ(read->GetColorStream(), nullptr);
        } else {
            ASSERT_NE(read->GetColorStream(), nullptr);
            EXPECT_EQ(read->GetColorStream()->GetCount(), c.colourCount);
            EXPECT_EQ(read->GetColorStream()->GetVertexBuffer(), nullptr) << "no device here";
        }
        // A read that succeeds is silent, and a refused one must say something.
        EXPECT_EQ(log.Messages().empty(), c.read);
    }
}

TEST_F(eDynamicModelTest, WithoutColoursThePlatformBlockHoldsOnlyTheFlag)
{
    // The comparison below only makes sense without a stream, which the scene's mesh does not ask
    // for by default.
    ASSERT_EQ(model().GetColorStream(), nullptr);
    model().SetLightingId(5u);
    const Bytes written = WriteDataFile(m_folder.Path("a.bin"), [&](cFile& file) { model().Write(file); });
    // The expected bytes are put together by hand, which pins the version, the order of the parts
    // and the single false flag.
    const Bytes expected = WriteDataFile(m_folder.Path("b.bin"), [&](cFile& file) {
        WriteModelBlock(file, model(), 3, 5u, [](cFile& inner) {
            cWriteBlock colours(inner, 1);
            colours.Write(false);
        });
    });
    EXPECT_EQ(written, expected);
}

// A copy owns what the source owns: its own colour stream and controllers, and colliders
// that belong to them; destroying the source leaves the copy whole.
TEST_F(eDynamicModelTest, ACopyOwnsItsColourStreamAndControllers)
{
    BuildMesh(RigidParts(), *m_scene.mesh);
    m_scene.mesh->SetUsesColorStream(true);
    m_scene.modelTemplate->GetPhysicsControllerTemplates().Add(
        eKeyframedControllerTemplate::New(&m_scene.pool, nullptr));
    m_scene.modelTemplate->Reset(&m_scene.pool, false);
    eDynamicModel* const source = NewModel();
    // This call alone readies the instance: the colour stream is used just below without a Reset.
    source->SetTemplate(cHandleT<eGeomTemplate>(m_scene.modelTemplate), true);
    source->SetSkin(0, 1, 0, cTimeValue(0));
    source->GetColorStream()->GetColors()[0] = 0x11223344u;
    source->SetSecondPassOpacity(0.5f);

    eDynamicModel& copy = model();
    copy = *source;
    // The source is the last model in the list and is deleted by hand below; left in, it would be
    // deleted again in TearDown.
    m_others.pop_back();
    ASSERT_NE(copy.GetColorStream(), nullptr);
    EXPECT_NE(copy.GetColorStream(), source->GetColorStream());
    ASSERT_NE(copy.GetKeyframedController(), nullptr);
    EXPECT_NE(copy.GetKeyframedController(), source->GetKeyframedController());
    EXPECT_EQ(copy.GetKeyframedController()->GetModel(), &copy);
    ASSERT_EQ(copy.GetPhysicsControllers().GetSize(), 1);
    EXPECT_NE(copy.GetPhysicsControllers().Get(0), source->GetPhysicsControllers().Get(0));
    // The checks that follow run after the source is gone, so anything the copy still shared with
    // it would now be dangling.
    delete source;

    EXPECT_EQ(Colors(*copy.GetColorStream()), (std::vector<uint32_t> {0x11223344u, 0xFFFFFFFFu, 0xFFFFFFFFu}));
    EXPECT_EQ(copy.GetMaterialSetIndex(), 1);
    EXPECT_EQ(copy.GetSecondPassOpacity(), 0.5f);
    EXPECT_EQ(copy.GetNodeFrames().GetSize(), 4);
    ASSERT_EQ(copy.GetColliderState()->GetSize(), 2);
    for (int i = 0; i < 2; ++i) {
        const eRigidBodyState& collider = (*copy.GetColliderState())[i];
        EXPECT_EQ(collider.GetController(), copy.GetKeyframedController());
        EXPECT_EQ(collider.GetGeom(), &copy);
    }
}

// The block is written for any platform; one that has no writer gets no colour block.
TEST_F(eDynamicModelTest, WritingForAnotherPlatformWarnsOfAnUnlitMesh)
{
    m_scene.mesh->SetUsesColorStream(true);
    m_scene.mesh->SetLightingId(3);
    struct Case {
        unsigned int platform;
        uint32_t lightingId;
        bool warned;
    };
    // The mesh has lighting id 3. For platform 1 the model's id 2 differs and warns, while 3
    // matches and stays silent. For platform 0 even the differing id gives no warning.
    const Case cases[] = {{1, 2, true}, {1, 3, false}, {0, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "platform " << c.platform << ", lighting id " << c.lightingId);
        model().SetLightingId(c.lightingId);
        // The target platform is static state shared by all files, so the previous value is kept
        // and restored right after the write.
        const unsigned int previous = cFile::SetTargetPlatformId(c.platform);
        const LogCapture log;
        WriteDataFile(m_folder.Path("other.bin"), [&](cFile& file) { model().Write(file); });
        cFile::SetTargetPlatformId(previous);
        EXPECT_EQ(log.Contains("Mesh [SampleMesh] is not lit."), c.warned);
    }
}
