/*
 * Draws a static model through a real queue and checks the resulting pixels, to show where its
 * light comes from: the draw record or the model's own colour stream. Each test prepares the model
 * first, then CullAndDraw culls it, counts the records and returns the pixels. A colour stream
 * appears when the mesh asks for one and the model is then reset, in that order. Two tests also
 * pass the model through a file before drawing it.
 */
#include "eRuntime/geom/eStaticModel.h"

#include "geom/LitQuadTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One static model of the scene's quad, 10 ahead of a default camera, culled into a queue
// and drawn by it.
class eStaticModelDrawTest : public LitQuadTest {
protected:
    eStaticModelDrawTest() : LitQuadTest(0x936) {}

    void SetUp() override
    {
        LitQuadTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the code would go on to use a model that may not exist.
        if (HasFatalFailure()) {
            return;
        }
        m_scene.model->SetLocalToWorld(mOCS(mVec3(0, 10, 0), mBasis::Identity()));
    }

    // Uses a new queue for each call and passes clip flags that count the model as wholly inside
    // the frustum. The record count is kept in m_records because the queue is gone once this
    // returns.
    std::vector<uint32_t> CullAndDraw()
    {
        auto bins = std::make_unique<eCameraBins>(eGeomMtl::kCullNormal, nullptr);
        bins->AddCamera(&m_camera, 0);
        m_scene.model->Cull(1, m_camera, m_camera.GetWorldFrustum(), bins.get(), 0x7F, 0, nullptr, 1.0f);
        m_records = bins->GetDrawInfoCount();
        return DrawQueue(*bins);
    }

    TemporaryDataFolder m_folder;
    int m_records = 0;
};

} // namespace

TEST_F(eStaticModelDrawTest, AModelWithoutAColorStreamIsLitByTheRecordsLight)
{
    // The counter is static and runs on across tests, so the difference is checked and not the
    // value.
    const int drawCalls = eVideo::s_nDrawCalls;
    const std::vector<uint32_t> pixels = CullAndDraw();
    EXPECT_EQ(m_records, 1);
    EXPECT_EQ(CountNear(pixels, LitByWhite()), pixels.size()) << std::hex << "first pixel " << pixels[0];
    EXPECT_EQ(eVideo::s_nDrawCalls, drawCalls + 1);
}

// Colours read after the last reset may be fewer than the mesh's vertices: their buffer
// would be read past its end. Such a model draws as one without colours.
TEST_F(eStaticModelDrawTest, AColorStreamThatDoesNotFitTheMeshIsNotDrawn)
{
    m_scene.mesh->SetUsesColorStream(true);
    m_scene.model->Reset(&m_scene.pool, true);
    ASSERT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("model.bin"),
        [&](cFile& file) {
            // Writes the model's data by hand, because its own writer would store the stream at
            // its full size. The order must match what Read expects: the base part, position,
            // basis, a zero, then the colour block with its flag, count and colours.
            cWriteBlock block(file, eStaticModel::kVersion);
            m_scene.model->eStaticGeom::Write(file);
            mVec3(0, 10, 0).Write(block);
            mBasis::Identity().Write(block);
            block.Write(0u);
            cWriteBlock colours(file, eStaticModel::kColorStreamVersion);
            colours.Write(true);
            colours.Write(3);
            for (int i = 0; i < 3; ++i) {
                colours.Write(0xFFC04000u);
            }
        },
        [&](cFile& file) { return m_scene.model->Read(file, &m_scene.pool); }));
    // The short stream is kept by the read, so it is the draw that has to turn it down. Had it
    // been used, the pixels would show C04000 and not the white light.
    ASSERT_EQ(m_scene.model->GetColorStream()->GetCount(), 3);
    const std::vector<uint32_t> pixels = CullAndDraw();
    EXPECT_EQ(CountNear(pixels, LitByWhite()), pixels.size()) << std::hex << "first pixel " << pixels[0];
}

TEST_F(eStaticModelDrawTest, AColorStreamLightsTheModelInsteadOfTheRecord)
{
    m_scene.mesh->SetUsesColorStream(true);
    m_scene.model->Reset(&m_scene.pool, true);
    eStaticModelColorStream* const stream = m_scene.model->GetColorStream();
    ASSERT_NE(stream, nullptr);
    ASSERT_NE(stream->GetVertexBuffer(), nullptr);
    for (int i = 0; i < stream->GetCount(); ++i) {
        stream->GetColors()[i] = 0xFFC04000u;
    }
    // The loop changes the stream's colour array; the upload brings those colours to the vertex
    // buffer before the draw.
    stream->Upload();
    const std::vector<uint32_t> pixels = CullAndDraw();
    EXPECT_EQ(CountNear(pixels, 0xC04000u), pixels.size()) << std::hex << "first pixel " << pixels[0];
}

TEST_F(eStaticModelDrawTest, AModelPastItsLastLevelDrawsNothing)
{
    m_scene.model->SetLocalToWorld(mOCS(mVec3(0, 200, 0), mBasis::Identity()));
    const std::vector<uint32_t> pixels = CullAndDraw();
    EXPECT_EQ(m_records, 0);
    // No record was queued, so the pixels stay at 0.
    EXPECT_EQ(CountNear(pixels, 0u), pixels.size());
}

// A template and a model written by their writers and read back as a room loads them: the
// template first, its model made from it and then read.
TEST_F(eStaticModelDrawTest, AModelReadFromItsFileDrawsAsWritten)
{
    m_scene.mesh->SetUsesColorStream(true);
    m_scene.model->Reset(&m_scene.pool, true);
    eStaticModelColorStream* const stream = m_scene.model->GetColorStream();
    ASSERT_NE(stream, nullptr);
    // No upload is needed here: these colours go to the file, and this model is deleted before
    // anything is drawn.
    for (int i = 0; i < stream->GetCount(); ++i) {
        stream->GetColors()[i] = 0xFF20A040u;
    }
    const std::string path = m_folder.Path("model.gt");
    WriteDataFile(path, [&](cFile& file) {
        m_scene.modelTemplate->Write(file);
        m_scene.model->Write(file);
    });
    // A separate template, so that what is drawn comes from the file and not from the objects that
    // were written.
    eStaticModelTemplate* const readTemplate = eStaticModelTemplate::New(&m_scene.pool, nullptr);
    m_scene.Register(readTemplate);
    eGeom* read = nullptr;
    {
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        ASSERT_TRUE(readTemplate->Read(file, &m_scene.pool));
        // The model has to be created from the template already read, and the same open file then
        // continues with the model's own data.
        eGeomTemplate::CreateAndResetInstance(&m_scene.pool, nullptr, readTemplate, &read);
        ASSERT_NE(read, nullptr);
        ASSERT_TRUE(read->Read(file, &m_scene.pool));
    }
    // The read model takes the old one's place in the scene, since CullAndDraw draws whatever the
    // scene points to.
    delete m_scene.model;
    m_scene.model = static_cast<eStaticModel*>(read);
    // The template read back finds the mesh already in the scene instead of a second copy.
    EXPECT_EQ(readTemplate->GetMesh().Get(), m_scene.mesh);
    const std::vector<uint32_t> pixels = CullAndDraw();
    EXPECT_EQ(m_records, 1);
    EXPECT_EQ(CountNear(pixels, 0x20A040u), pixels.size()) << std::hex << "first pixel " << pixels[0];
    // The model goes before the template it was made from, and the pointer is cleared so that the
    // scene is not left holding a deleted model.
    delete m_scene.model;
    m_scene.model = nullptr;
    delete readTemplate;
}
