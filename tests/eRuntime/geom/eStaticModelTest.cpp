/*
 * Checks a static model's reset, stored form, copying, surfaces, removal from the world and
 * culling. The fixture builds a scene with a one-level mesh, a template and a model; the model
 * reaches mesh, material set and surfaces through the template, so many tests change those and
 * then call Reset, GetSurface or Cull. WriteModel lays out the model's block by hand, both as
 * input for Read and as the bytes Write is compared with. Colours enter a model by reading such a
 * block, and Colors turns its stream back into a vector for comparison.
 */
#include "eRuntime/geom/eStaticModel.h"

#include "geom/GeomTestSupport.h"
#include "geom/StaticModelTestSupport.h"
#include "support/DataFileTestSupport.h"

#include "eRuntime/collision/eSurfaceSet.h"
#include "eRuntime/physics/ePhysics.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/world/eWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// A physics world that records what it is told to forget.
class tRecordingPhysics : public ePhysics {
public:
    // Records the call without passing it on to ePhysics, so the list holds the models in the
    // order they were reported.
    void InvalidateCacheEntries(eGeom* geom) override { forgotten.push_back(geom); }
    std::vector<eGeom*> forgotten;
};

// A surface to fill surface sets with; it is of the surface class's own type.
class tTestSurface : public eSurface {
public:
    tTestSurface() : eSurface(nullptr) {}
};

constexpr uint32_t kRed = 0xFFFF0000u;
// Also the value Reset gives each vertex when it makes a new colour stream.
constexpr uint32_t kWhiteVertex = 0xFFFFFFFFu;

// One level of one node drawing list 0 of material 0.
const std::vector<LevelShape> kOneLevel {{0, 1, {Node(0)}, {}}};

// A model without a stream and one whose stream holds no colours both give an empty vector; a test
// that must tell them apart checks GetColorStream itself.
std::vector<uint32_t> Colors(const eStaticModel& model)
{
    std::vector<uint32_t> out;
    if (const eStaticModelColorStream* const stream = model.GetColorStream()) {
        for (int i = 0; i < stream->GetCount(); ++i) {
            out.push_back(stream->GetColors()[i]);
        }
    }
    return out;
}

// The model's block of version as a tool writes it: frame at (1, 2, 3) with the
// identity basis, lighting id 7 (version 2 on), then the colour stream block of
// colourVersion holding colors (none: the bool false) under their count or storedCount.
constexpr int kTheirCount = INT32_MIN;
void WriteModel(cFile& file, const eStaticModel& model, unsigned int version, unsigned int colourVersion,
                const std::vector<uint32_t>* colors, int storedCount = kTheirCount)
{
    cWriteBlock block(file, version);
    // Only the base class's part, through a qualified call that bypasses the virtual Write. It
    // comes from the model passed in, while the fields after it are fixed values.
    model.eStaticGeom::Write(file);
    mVec3(1, 2, 3).Write(block);
    mBasis::Identity().Write(block);
    // Keyed on the number alone, so a block of version 0 has no lighting id and one of version 3
    // does.
    if (version >= 2) {
        block.Write(7u);
    }
    // The colour block is nested in the model's block and has its own version. Being declared
    // later, it is destroyed first, before the block around it.
    cWriteBlock colourBlock(file, colourVersion);
    colourBlock.Write(colors != nullptr);
    if (colors != nullptr) {
        // INT32_MIN stands for "use the real count", which leaves other negative numbers, such as
        // -5, free to be stored as bad counts. The colours written below are still those of the
        // vector, whatever count is stored.
        colourBlock.Write(storedCount != kTheirCount ? storedCount : static_cast<int>(colors->size()));
        for (const uint32_t colour : *colors) {
            colourBlock.Write(colour);
        }
    }
}

class eStaticModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One node and one material. The tests below also count on this mesh having 4 vertices,
        // the number of colours a fitting stream holds.
        m_scene.BuildMesh(kOneLevel, {0}, 1);
        m_scene.BuildModel({100.0f});
    }

    template <class Write>
    bool ReadInto(eStaticModel* model, Write&& write)
    {
        return WriteThenReadInOuterBlock(m_folder.Path("model.bin"), write,
            [&](cFile& file) { return model->Read(file, &m_scene.pool); });
    }
    // Loads colours into the scene's model as a file would.
    void LoadColors(const std::vector<uint32_t>& colors)
    {
        // Besides the colours this leaves lighting id 7 and the frame at (1, 2, 3) in the model,
        // which later checks rely on. A failed ASSERT_TRUE here leaves only this helper, not the
        // test that called it.
        ASSERT_TRUE(ReadInto(m_scene.model, [&](cFile& file) { WriteModel(file, *m_scene.model, 2, 1, &colors); }));
    }

    TemporaryDataFolder m_folder;
    StaticModelScene m_scene {0x931};
};

} // namespace

TEST_F(eStaticModelTest, TypeRecord)
{
    const cType* const type = eStaticModel::Type();
    EXPECT_EQ(cType::GetTypeFromId(29), type);
    EXPECT_STREQ(type->GetName(), "eStaticModel");
    EXPECT_STREQ(type->GetFriendlyName(), "Static Model");
    EXPECT_EQ(type->GetParentType(), eStaticGeom::Type());
    ASSERT_NE(m_scene.model, nullptr);
    EXPECT_TRUE(m_scene.model->IsExactlyA(type)) << "the template's factory makes static models";
}

TEST_F(eStaticModelTest, ResetTakesRadiusCullFlagsAndOneStampPerNode)
{
    m_scene.materialList[0]->SetGeometryCullFlag(eGeomMtl::kCullReflected, true);
    cArray<eStaticMeshVisLOD>& lods = m_scene.mesh->GetLODs();
    // A second level with 3 nodes beside the fixture's single-node level, so the stamps must come
    // out as lists of 1 and 3.
    lods.SetSize(2, eStaticMeshVisLOD());
    lods[1].nodes.SetSize(3, Node(0));
    lods[1].boxes.SetSize(3, mBox(mVec3(-1, -1, -1), mVec3(1, 1, 1)));
    m_scene.model->Reset(&m_scene.pool, true);
    EXPECT_EQ(m_scene.model->GetRadius(), 20.0f);
    EXPECT_EQ(m_scene.model->GetGeomCullFlags(), unsigned(eGeomMtl::kCullNormal | eGeomMtl::kCullReflected));
    const cArray<cArray<uint32_t>>& stamps = m_scene.model->GetNodeStamps();
    ASSERT_EQ(stamps.GetSize(), 2);
    EXPECT_EQ(stamps[0].GetSize(), 1);
    EXPECT_EQ(stamps[1].GetSize(), 3);

    // Without a mesh the model is reset to nothing: the radius becomes -1 and the stamps of the
    // earlier mesh are dropped.
    m_scene.modelTemplate->SetMesh({});
    m_scene.model->Reset(&m_scene.pool, true);
    EXPECT_EQ(m_scene.model->GetRadius(), -1.0f);
    EXPECT_EQ(m_scene.model->GetNodeStamps().GetSize(), 0);
}

TEST_F(eStaticModelTest, ResetKeepsOnlyAColorStreamThatFitsTheMesh)
{
    struct Case {
        const char* what;
        bool meshUsesStream;
        std::vector<uint32_t> loaded; // empty: none loaded
        std::vector<uint32_t> after;
    };
    // Fitting means one colour per mesh vertex, here 4: three reds are replaced by four whites,
    // not padded. In the last case the four reds would fit, so only the mesh's flag can be the
    // reason they go.
    const Case cases[] = {
        {"a mesh that wants one gets a white one", true, {}, {kWhiteVertex, kWhiteVertex, kWhiteVertex, kWhiteVertex}},
        {"one of the mesh's vertex count stays", true, {kRed, kRed, kRed, kRed}, {kRed, kRed, kRed, kRed}},
        {"one of another count is replaced", true, {kRed, kRed, kRed},
            {kWhiteVertex, kWhiteVertex, kWhiteVertex, kWhiteVertex}},
        {"a mesh that wants none frees it", false, {kRed, kRed, kRed, kRed}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_scene.mesh->SetUsesColorStream(c.meshUsesStream);
        // An empty vector becomes a null pointer, so the file says there is no stream; passing the
        // vector itself would store a stream with a count of 0.
        const std::vector<uint32_t>* const loaded = c.loaded.empty() ? nullptr : &c.loaded;
        ASSERT_TRUE(ReadInto(m_scene.model, [&](cFile& file) { WriteModel(file, *m_scene.model, 2, 1, loaded); }));
        m_scene.model->Reset(&m_scene.pool, true);
        EXPECT_EQ(Colors(*m_scene.model), c.after);
    }
}

TEST_F(eStaticModelTest, TheStoredFormRoundTripsByteForByte)
{
    m_scene.mesh->SetUsesColorStream(true);
    // Four different colours, so that entries swapped or repeated on the way would change the
    // bytes.
    LoadColors({kRed, 0xFF00FF00u, 0xFF0000FFu, kWhiteVertex});
    const Bytes written =
        WriteDataFile(m_folder.Path("written.bin"), [&](cFile& file) { m_scene.model->Write(file); });
    const std::vector<uint32_t> colors {kRed, 0xFF00FF00u, 0xFF0000FFu, kWhiteVertex};
    // The same model supplies the base part of both files, so a difference points to the frame,
    // the lighting id or the colour block.
    const Bytes expected =
        WriteDataFile(m_folder.Path("expected.bin"), [&](cFile& file) { WriteModel(file, *m_scene.model, 2, 1, &colors); });
    EXPECT_EQ(written, expected);

    // A new model that has not been given the scene's template; the read must manage without one.
    eStaticModel* const read = eStaticModel::New(&m_scene.pool, nullptr);
    ASSERT_TRUE(ReadInto(read, [&](cFile& file) { m_scene.model->Write(file); }));
    EXPECT_EQ(read->GetLightingId(), 7u);
    EXPECT_EQ(Colors(*read), colors);
    EXPECT_TRUE(read->GetLocalToWorld().origin == mVec3(1, 2, 3));
    EXPECT_EQ(read->GetGeomFlags() & eGeom::kGeomNeedsUpdate, 0u) << "the frame is stored, not marked";
    delete read;
}

TEST_F(eStaticModelTest, OlderAndEmptyFormsRead)
{
    eStaticModel* const read = eStaticModel::New(&m_scene.pool, nullptr);
    ASSERT_TRUE(ReadInto(read, [&](cFile& file) { WriteModel(file, *read, 1, 1, nullptr); }));
    EXPECT_EQ(read->GetLightingId(), 0u) << "version 1 has no lighting id";
    EXPECT_TRUE(read->GetLocalToWorld().origin == mVec3(1, 2, 3));

    const std::vector<uint32_t> colors {kRed};
    // The skipped block still holds true, a count and a colour. The read has to succeed all the
    // same and produce no stream.
    ASSERT_TRUE(ReadInto(read, [&](cFile& file) { WriteModel(file, *read, 2, 0, &colors); }));
    EXPECT_EQ(read->GetColorStream(), nullptr) << "a version-0 colour block is skipped";

    // An empty list is not the same as no stream: the bool is true and the count 0, so a stream
    // object exists, but without a vertex buffer.
    const std::vector<uint32_t> none;
    ASSERT_TRUE(ReadInto(read, [&](cFile& file) { WriteModel(file, *read, 2, 1, &none); }));
    ASSERT_NE(read->GetColorStream(), nullptr);
    EXPECT_EQ(read->GetColorStream()->GetCount(), 0);
    EXPECT_EQ(read->GetColorStream()->GetVertexBuffer(), nullptr) << "no colours, no buffer";
    delete read;
}

TEST_F(eStaticModelTest, BadBlocksFailAndChangeNothing)
{
    m_scene.mesh->SetUsesColorStream(true);
    LoadColors({kRed, kRed, kRed, kRed});
    // White, unlike the four reds already loaded, so a stream replaced before the failure would
    // show.
    const std::vector<uint32_t> one {kWhiteVertex};
    struct Case {
        const char* what;
        unsigned int version;
        unsigned int colourVersion;
        int storedCount;
    };
    // In the two version cases the stored count of 1 matches the single colour written, which
    // leaves the model version as the only thing wrong.
    const Case cases[] = {
        {"a colour count far beyond the block", 2, 1, 0x40000000},
        {"a negative colour count", 2, 1, -5},
        {"model version 3", 3, 1, 1},
        {"model version 0", 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LogCapture log;
        EXPECT_FALSE(ReadInto(m_scene.model,
            [&](cFile& file) { WriteModel(file, *m_scene.model, c.version, c.colourVersion, &one, c.storedCount); }));
        EXPECT_FALSE(log.Messages().empty());
        EXPECT_EQ(Colors(*m_scene.model), (std::vector<uint32_t> {kRed, kRed, kRed, kRed}));
        EXPECT_EQ(m_scene.model->GetLightingId(), 7u);
    }
}

// Copies used to share the colour stream, which both then freed.
TEST_F(eStaticModelTest, ACopyOwnsItsOwnColorStream)
{
    m_scene.mesh->SetUsesColorStream(true);
    LoadColors({kRed, kRed, kRed, kRed});
    eStaticModel* const copy = eStaticModel::New(&m_scene.pool, nullptr);
    *copy = *m_scene.model;
    ASSERT_NE(copy->GetColorStream(), nullptr);
    EXPECT_NE(copy->GetColorStream(), m_scene.model->GetColorStream());
    EXPECT_EQ(Colors(*copy), Colors(*m_scene.model));
    EXPECT_EQ(copy->GetLightingId(), 7u);
    // One level, as in the fixture's mesh: the copy has its stamps without a Reset of its own.
    EXPECT_EQ(copy->GetNodeStamps().GetSize(), 1);
    EXPECT_EQ(copy->GetTemplate(), m_scene.modelTemplate);
    // Ownership is tested from both sides: a write to the copy must not reach the original, and
    // deleting the original must leave the copy's colours readable.
    copy->GetColorStream()->GetColors()[0] = kWhiteVertex;
    EXPECT_EQ(Colors(*m_scene.model)[0], kRed);
    delete m_scene.model;
    // Cleared so that the scene does not keep a pointer to the deleted model.
    m_scene.model = nullptr;
    EXPECT_EQ(Colors(*copy)[0], kWhiteVertex);
    delete copy;
}

TEST_F(eStaticModelTest, SurfacesComeFromTheTemplatesSet)
{
    tTestSurface first;
    tTestSurface second;
    eSurfaceSet* const surfaces = eSurfaceSet::New(&m_scene.pool, nullptr);
    m_scene.Register(&first);
    m_scene.Register(&second);
    m_scene.Register(surfaces);
    // SetSize fills both entries with the first surface; the next line replaces the second one.
    surfaces->GetSurfaces().SetSize(2, cHandleT<eSurface>(&first));
    surfaces->GetSurfaces()[1] = cHandleT<eSurface>(&second);
    EXPECT_EQ(m_scene.model->GetSurface(0).Get(), nullptr) << "no surface set";
    m_scene.modelTemplate->SetSurfaceSet(cHandleT<eSurfaceSet>(surfaces));
    // Indices from 0 up to the set's size less one give a surface. Both 2, just past the end, and
    // -1 must give an empty handle.
    const struct {
        int index;
        eSurface* surface;
    } cases[] = {{0, &first}, {1, &second}, {2, nullptr}, {-1, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(m_scene.model->GetSurface(c.index).Get(), c.surface);
    }
    eStaticModel* const untemplated = eStaticModel::New(&m_scene.pool, nullptr);
    EXPECT_EQ(untemplated->GetSurface(0).Get(), nullptr);
    delete untemplated;
    // The template lets go of the set before it is deleted, and the set is deleted while the two
    // local surfaces it refers to still exist.
    m_scene.modelTemplate->SetSurfaceSet({});
    delete surfaces;
}

TEST_F(eStaticModelTest, LeavingTheWorldTellsPhysics)
{
    eWorld world;
    m_scene.model->AddToWorld(&world);
    m_scene.model->RemoveFromWorld(); // no physics world: nothing to tell
    // Constructing the object is enough to make it the one ePhysics::Get returns. The earlier
    // removal happened before that, so exactly one entry is expected at the end.
    tRecordingPhysics physics;
    EXPECT_EQ(ePhysics::Get(), &physics);
    m_scene.model->AddToWorld(&world);
    m_scene.model->RemoveFromWorld();
    EXPECT_EQ(physics.forgotten, (std::vector<eGeom*> {m_scene.model}));
}

TEST_F(eStaticModelTest, WritingForAnotherPlatformWarnsOfAnUnlitMesh)
{
    m_scene.mesh->SetUsesColorStream(true);
    m_scene.mesh->SetLightingId(3);
    // The target platform is static state shared by all file writing. The old value is put back
    // before the check, so a failure here cannot change what later tests write.
    const unsigned int previous = cFile::SetTargetPlatformId(1);
    const LogCapture log;
    WriteDataFile(m_folder.Path("other.bin"), [&](cFile& file) { m_scene.model->Write(file); });
    cFile::SetTargetPlatformId(previous);
    EXPECT_TRUE(log.Contains("Mesh [") && log.Contains("] is not lit."));
}

TEST_F(eStaticModelTest, ValidityIsLoggedAndGatesTheCull)
{
    // meshMaterials and setMaterials are the sizes compared during the cull. A set may be longer
    // than the mesh's list but not shorter: 3 for 2 draws one record, 2 for 3 draws none and logs
    // a warning.
    struct Case {
        const char* what;
        int meshMaterials;
        int setMaterials; // -1: no set
        const char* warning; // null: valid
        int records;
    };
    const Case cases[] = {
        {"set shorter than the mesh", 3, 2, "does not have an equal number of materials", 0},
        {"set longer than the mesh", 2, 3, nullptr, 1},
        {"no set", 2, -1, "uses an NULL material set.", 0},
        {"no materials: valid without a set, draws nothing", 0, -1, nullptr, 0},
    };
    eCamera camera;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StaticModelScene scene(0x932);
        // For the -1 cases std::max passes 0 as the set's size, and the set itself is taken off
        // the template below.
        scene.BuildMesh(kOneLevel, {0}, c.meshMaterials, std::max(c.setMaterials, 0));
        scene.BuildModel({100.0f});
        if (c.setMaterials < 0) {
            scene.modelTemplate->SetMaterialSet({});
        }
        // At this place the default camera sees the model, as the valid case with its one record
        // shows; a count of 0 is therefore not due to the model being out of view.
        scene.model->SetLocalToWorld(mOCS(mVec3(0, 10, 0), mBasis::Identity()));
        auto bins = std::make_unique<eCameraBins>(eGeomMtl::kCullNormal, nullptr);
        // Opened after the scene is built, so that only messages from Cull are counted.
        const LogCapture log;
        scene.model->Cull(1, camera, camera.GetWorldFrustum(), bins.get(), 0x40, 0, nullptr, 1.0f);
        EXPECT_EQ(bins->GetDrawInfoCount(), c.records);
        EXPECT_EQ(log.Messages().empty(), c.warning == nullptr);
        if (c.warning != nullptr) {
            EXPECT_TRUE(log.Contains(c.warning));
        }
    }
    const LogCapture log;
    eStaticModel* const untemplated = eStaticModel::New(&m_scene.pool, nullptr);
    auto bins = std::make_unique<eCameraBins>(eGeomMtl::kCullNormal, nullptr);
    untemplated->Cull(1, camera, camera.GetWorldFrustum(), bins.get(), 0x40, 0, nullptr, 1.0f);
    EXPECT_TRUE(log.Contains("StaticModel has no assigned template!"));
    // The model still has its template but the template has no mesh, which gives a different
    // warning. Both culls share the same bins, so the final count of 0 covers the two of them.
    m_scene.modelTemplate->SetMesh({});
    m_scene.model->Cull(1, camera, camera.GetWorldFrustum(), bins.get(), 0x40, 0, nullptr, 1.0f);
    EXPECT_TRUE(log.Contains("uses an invalid mesh"));
    EXPECT_EQ(bins->GetDrawInfoCount(), 0);
    delete untemplated;
}
