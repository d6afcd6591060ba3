/*
 * Checks the quads a sprite writes by reading vertices back from a recorded stream instead of
 * looking at pixels. Each test sets up the shared sprite, runs a draw through Drawn, and compares
 * positions, texture coordinates and colours with values worked out by hand. Quads are four
 * vertices each, in the order lower left, lower right, upper left, upper right. Positions are
 * centred on the identity frame, so the expected numbers are plain half extents.
 */
#include "eRuntime/render/eSprite.h"

#include "render/device/VertexStreamTestSupport.h"
#include "render/material/MaterialTestSupport.h"

#include "eRuntime/render/device/eVertexBuffer.h"
#include "eRuntime/render/eStandardSpriteMtl.h"
#include "eRuntime/view/eCamera.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

// A sprite with a live material over a 64 x 64 texture, drawn into the recording vertex
// stream; the vertices a draw wrote are read back from the stream.
class eSpriteDrawTest : public eVertexBufferRecordingTest {
protected:
    void SetUp() override
    {
        eVertexBufferRecordingTest::SetUp();
        m_texture.SetSize(64, 64);
        ASSERT_TRUE(cManager::Add(&m_texture));
        ASSERT_TRUE(cManager::Add(m_material));
        m_material->SetTexture(0, &m_texture);
        m_sprite->SetMaterial(m_material);
        // Half of a 64-pixel texture on each axis makes the region 32 x 32 pixels, with s running
        // 0 to 0.5 from left to right and t running 0 to 0.5 from top to bottom.
        m_sprite->SetNormalizedTexCoords(mVec2(0.0f, 0.0f), mVec2(0.5f, 0.5f));
        m_frame.MakeIdentity();
    }
    void TearDown() override
    {
        // A draw leaves m_material as the last material, so BeginRender runs while that material
        // still exists. The sprite is then deleted before the material it holds, and the material
        // before the texture is unregistered.
        eMaterial::BeginRender();
        delete m_sprite;
        cManager::Remove(m_material);
        delete m_material;
        cManager::Remove(&m_texture);
        eVertexBufferRecordingTest::TearDown();
    }

    // Finds what a draw wrote from the stream cursor before and after it: one quad moves the
    // cursor by 4. An unmoved cursor gives an empty vector without asking the stream for a range
    // of no vertices.
    std::vector<eVertexPCT> Drawn(const std::function<void()>& draw) const
    {
        const int first = eVertexBuffer::GetStream(eVertexBuffer::kStream0).cursor;
        draw();
        const int end = eVertexBuffer::GetStream(eVertexBuffer::kStream0).cursor;
        return end == first ? std::vector<eVertexPCT> {} : StreamVertices(static_cast<unsigned>(first), end - first);
    }

    cDynamicMemPool m_pool {"eSpriteDrawTest", 64 * 1024, 0};
    tTestTexture m_texture {nullptr};
    eStandardSpriteMtl* m_material = eStandardSpriteMtl::New(&m_pool, nullptr);
    eSprite* m_sprite = eSprite::New(&m_pool, nullptr);
    const eCamera m_camera;
    mOCS m_frame;
};

} // namespace

TEST_F(eSpriteDrawTest, OneQuadCentredOnTheFrameWithTheOrientedCorners)
{
    struct Case {
        eSprite::eOrientation orientation;
        mVec2 uv[4]; // lower left, lower right, upper left, upper right
    };
    // (s1, t1) = (0.25, 0.125), (s2, t2) = (0.75, 0.5).
    const Case cases[] = {
        {eSprite::kNormal, {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.25f, 0.125f}, {0.75f, 0.125f}}},
        {eSprite::kRotateClockwise, {{0.75f, 0.5f}, {0.75f, 0.125f}, {0.25f, 0.5f}, {0.25f, 0.125f}}},
        {eSprite::kRotateCounterClockwise, {{0.25f, 0.125f}, {0.25f, 0.5f}, {0.75f, 0.125f}, {0.75f, 0.5f}}},
    };
    // The four values differ, so a swapped corner shows up. Turned clockwise, the region's lower
    // right corner (0.75, 0.5) lands at the quad's lower left; turned counter-clockwise, its upper
    // left corner (0.25, 0.125) lands there.
    m_sprite->SetNormalizedTexCoords(mVec2(0.25f, 0.125f), mVec2(0.75f, 0.5f));
    m_sprite->SetSize(mVec2(20.0f, 10.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        m_sprite->SetOrientation(c.orientation);
        // The last argument scales the size: 20 x 10 times 2 is 40 x 20, which gives corners at 20
        // and 10 either side of the centre.
        const std::vector<eVertexPCT> v = Drawn([&] { m_sprite->Draw(m_camera, m_frame, nullptr, 1.0f, 2.0f); });
        ASSERT_EQ(v.size(), 4u);
        ExpectCorner(v[0], -20.0f, -10.0f, c.uv[0].x, c.uv[0].y, kWhite);
        ExpectCorner(v[1], 20.0f, -10.0f, c.uv[1].x, c.uv[1].y, kWhite);
        ExpectCorner(v[2], -20.0f, 10.0f, c.uv[2].x, c.uv[2].y, kWhite);
        ExpectCorner(v[3], 20.0f, 10.0f, c.uv[3].x, c.uv[3].y, kWhite);
    }
    EXPECT_EQ(eMaterial::GetLastMaterial(), m_material);
}

TEST_F(eSpriteDrawTest, AGivenSizeReplacesTheSpritesOwn)
{
    const mVec2 size(8.0f, 6.0f);
    // Half of 8 x 6 puts the corners at 4 and 3. Two opposite corners are enough to fix both the
    // extent and the region.
    const std::vector<eVertexPCT> v = Drawn([&] { m_sprite->Draw(m_camera, m_frame, &size, 1.0f, 1.0f); });
    ASSERT_EQ(v.size(), 4u);
    ExpectCorner(v[0], -4.0f, -3.0f, 0.0f, 0.5f, kWhite);
    ExpectCorner(v[3], 4.0f, 3.0f, 0.5f, 0.0f, kWhite);
}

TEST_F(eSpriteDrawTest, TheShadowLiesRightOfAndBelowTheSprite)
{
    m_sprite->SetSize(mVec2(10.0f, 4.0f));
    const std::vector<eVertexPCT> v = Drawn([&] { m_sprite->DrawShadowed(m_camera, m_frame, nullptr, 1.0f, 1.0f); });
    // The shadow's quad comes first, so the sprite is drawn over it. It is the same 10 x 4 quad
    // moved by (1.5, -1.5): the lower left corner goes from (-5, -2) to (-3.5, -3.5).
    ASSERT_EQ(v.size(), 8u);
    ExpectCorner(v[0], -3.5f, -3.5f, 0.0f, 0.5f, kBlack);
    ExpectCorner(v[3], 6.5f, 0.5f, 0.5f, 0.0f, kBlack);
    ExpectCorner(v[4], -5.0f, -2.0f, 0.0f, 0.5f, kWhite);
    ExpectCorner(v[7], 5.0f, 2.0f, 0.5f, 0.0f, kWhite);
}

// 80 x 40 of a 32 x 32 sprite whose region is 32 x 32 texture pixels: 3 columns, 2 rows;
// the last column is 16 wide and shows half the region, the last row 8 high.
TEST_F(eSpriteDrawTest, TilesCoverTheAreaAndTheLastOnesAreCut)
{
    const mVec2 area(80.0f, 40.0f);
    const std::vector<eVertexPCT> v = Drawn([&] { m_sprite->DrawTiled(m_camera, m_frame, &area, 1.0f, 1.0f); });
    // Six tiles of 4 vertices, row by row from the bottom and left to right, so tile n starts at
    // vertex 4n: v[8] opens the third column and v[12] the second row. The cut column spans 80 -
    // 64 = 16 units, so s stops at 0.5 * 16 / 32 = 0.25. The cut row spans 40 - 32 = 8, so t goes
    // from 0.5 to 0.5 - 0.5 * 8 / 32 = 0.375.
    ASSERT_EQ(v.size(), 24u);
    ExpectCorner(v[0], -40.0f, -20.0f, 0.0f, 0.5f, kWhite);
    ExpectCorner(v[3], -8.0f, 12.0f, 0.5f, 0.0f, kWhite);
    ExpectCorner(v[8], 24.0f, -20.0f, 0.0f, 0.5f, kWhite);
    ExpectCorner(v[11], 40.0f, 12.0f, 0.25f, 0.0f, kWhite);
    ExpectCorner(v[12], -40.0f, 12.0f, 0.0f, 0.5f, kWhite);
    ExpectCorner(v[15], -8.0f, 20.0f, 0.5f, 0.375f, kWhite);
    ExpectCorner(v[23], 40.0f, 20.0f, 0.25f, 0.375f, kWhite);
}

TEST_F(eSpriteDrawTest, DrawsThatWouldShowNothingWriteNothing)
{
    using DrawFunc = void (eSprite::*)(const eCamera&, const mOCS&, const mVec2*, float, float) const;
    const DrawFunc draws[] = {&eSprite::Draw, &eSprite::DrawShadowed, &eSprite::DrawTiled};
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> restore;
    };
    // The render flags are static and outlive the fixture, so the value found here is what the
    // last case puts back.
    const uint32_t flags = eCamera::GetRenderFlags();
    const Case cases[] = {
        {"opacity 0", [] {}, [] {}},
        {"no material", [&] { m_sprite->SetMaterial({}); }, [&] { m_sprite->SetMaterial(m_material); }},
        {"tiny width", [&] { m_sprite->SetSize(mVec2(1e-6f, 32.0f)); }, [&] { m_sprite->SetSize(mVec2(32, 32)); }},
        {"tiny height", [&] { m_sprite->SetSize(mVec2(32.0f, -1e-6f)); }, [&] { m_sprite->SetSize(mVec2(32, 32)); }},
        {"sprite drawing off", [] { eCamera::SetRenderFlagsOnOff(0, eCamera::kRender_SpritesFont); },
            [&] { eCamera::s_nRenderFlags = flags; }},
    };
    // Each case spoils one thing and restores it afterwards, so an empty result has a single
    // cause. Opacity is an argument of the draw and not sprite state, which is why the first case
    // has nothing to prepare.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        const float opacity = c.what == cases[0].what ? 0.0f : 1.0f;
        for (const DrawFunc draw : draws) {
            EXPECT_TRUE(Drawn([&] { (m_sprite->*draw)(m_camera, m_frame, nullptr, opacity, 1.0f); }).empty());
        }
        c.restore();
    }
    // Sizes as a file may give them: tile counts that are no number or beyond any chunk.
    const mVec2 sizes[] = {{std::nanf(""), 32.0f}, {32.0f, std::numeric_limits<float>::infinity()}};
    // A comparison such as width < limit is false for NaN, so a check for tiny sizes written that
    // way does not catch the first entry.
    for (const mVec2& size : sizes) {
        m_sprite->SetSize(size);
        EXPECT_TRUE(Drawn([&] { m_sprite->DrawTiled(m_camera, m_frame, nullptr, 1.0f, 1.0f); }).empty());
    }
    m_sprite->SetSize(mVec2(1e-3f, 1e-3f));
    const mVec2 area(1e30f, 1e30f);
    // Whether 1e30 is divided by the size of 1e-3 or by the region's 32 pixels, it gives more than
    // 1e28 tiles along an axis. That is far beyond a 32-bit count, and converting such a float to
    // int is undefined in C++.
    EXPECT_TRUE(Drawn([&] { m_sprite->DrawTiled(m_camera, m_frame, &area, 1.0f, 1.0f); }).empty());

    // A tile region without extent draws no tiles.
    m_sprite->SetNormalizedTexCoords(mVec2(0.25f, 0.0f), mVec2(0.25f, 0.5f));
    // Here s runs from 0.25 to 0.25, so the region is 0 pixels wide although it is still 32 high.
    EXPECT_TRUE(Drawn([&] { m_sprite->DrawTiled(m_camera, m_frame, nullptr, 1.0f, 1.0f); }).empty());
}
