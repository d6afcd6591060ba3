/*
 * Checks what the mouse and joystick classes add to a recording vertex stream when they draw. Each
 * test puts the static device state into one situation, runs a draw call through Drawn and looks
 * at the vertices it wrote. That state outlives a test, so the fixture resets it on both sides of
 * the test body.
 */
#include "eRuntime/input/eInputJoystick.h"
#include "eRuntime/input/eInputMouse.h"

#include "render/device/VertexStreamTestSupport.h"
#include "render/material/MaterialTestSupport.h"

#include "eRuntime/render/eSprite.h"
#include "eRuntime/render/eStandardSpriteMtl.h"
#include "eRuntime/view/eCamera.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr uint32_t kCursorWhite = 0xFFFFFFFFu;

// A cursor sprite and a drag material, live, drawn into the recording vertex stream; the
// vertices a draw wrote are read back from the stream. The device states start at rest.
class eInputDrawTest : public eVertexBufferRecordingTest {
protected:
    void SetUp() override
    {
        eVertexBufferRecordingTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on both
        // objects being registered.
        ASSERT_TRUE(cManager::Add(m_material));
        ASSERT_TRUE(cManager::Add(m_sprite));
        m_sprite->SetMaterial(m_material);
        m_sprite->SetSize(mVec2(16.0f, 16.0f));
        eInputMouse::Reset();
        eInputJoystick::Reset();
    }
    void TearDown() override
    {
        // The drag and the cursors are static state that refers to m_material and m_sprite, so
        // they are ended and cleared before those two are deleted.
        eInputMouse::EndDrag();
        eInputMouse::SetCursor(cHandleT<eSprite>());
        eInputMouse::Reset();
        for (int slot = 0; slot < eInputJoystick::kNumSlots; ++slot) {
            eInputJoystick::SetPointerCursor(slot, cHandleT<eSprite>());
        }
        eInputJoystick::Reset();
        eMaterial::BeginRender();
        cManager::Remove(m_sprite);
        delete m_sprite;
        cManager::Remove(m_material);
        delete m_material;
        eVertexBufferRecordingTest::TearDown();
    }

    static std::vector<eVertexPCT> Drawn(const std::function<void()>& draw)
    {
        // The stream cursor before and after the draw bounds its output: 100 and then 108 means
        // eight vertices starting at 100. This needs a draw that only moves the cursor forward.
        const int first = eVertexBuffer::GetStream(eVertexBuffer::kStream0).cursor;
        draw();
        const int end = eVertexBuffer::GetStream(eVertexBuffer::kStream0).cursor;
        return end == first ? std::vector<eVertexPCT> {} : StreamVertices(static_cast<unsigned>(first), end - first);
    }

    // Declared ahead of the two objects allocated from it, because members are initialized in
    // declaration order.
    cDynamicMemPool m_pool {"eInputDrawTest", 64 * 1024, 0};
    eStandardSpriteMtl* m_material = eStandardSpriteMtl::New(&m_pool, nullptr);
    eSprite* m_sprite = eSprite::New(&m_pool, nullptr);
    const eCamera m_camera;
};

TEST_F(eInputDrawTest, DragBoxIsFourLinesAroundTheDraggedCorners)
{
    eInputMouse::BeginDrag(mVec2(10.0f, 10.0f), eColor(0x80FF0000u), cHandleT<eMaterial>(m_material));
    eInputMouse::UpdateDrag(mVec2(4.0f, 30.0f));
    const std::vector<eVertexPCT> v = Drawn([&] { eInputMouse::Draw(m_camera); });
    ASSERT_EQ(v.size(), 8u);
    // Two vertices for each line: down from the start, across to the dragged corner, up, and back.
    // The drag goes left, from x 10 to x 4, and the corners are not sorted.
    const float corners[8][2] = {{10, 10}, {10, 30}, {10, 30}, {4, 30}, {4, 30}, {4, 10}, {4, 10}, {10, 10}};
    for (size_t i = 0; i < v.size(); ++i) {
        ExpectCorner(v[i], corners[i][0], corners[i][1], 0.0f, 0.0f, kCursorWhite);
    }
    EXPECT_EQ(eMaterial::GetLastMaterial(), m_material);
    // Without a material that resolves, or once the drag ended, nothing is drawn.
    eInputMouse::BeginDrag(mVec2(0.0f, 0.0f), eColor(0xFF00FF00u), cHandleT<eMaterial>());
    EXPECT_TRUE(Drawn([&] { eInputMouse::Draw(m_camera); }).empty());
    // The material is valid again here, so the empty draw can only come from the ended drag.
    eInputMouse::BeginDrag(mVec2(0.0f, 0.0f), eColor(0xFF00FF00u), cHandleT<eMaterial>(m_material));
    eInputMouse::EndDrag();
    EXPECT_TRUE(Drawn([&] { eInputMouse::Draw(m_camera); }).empty());
}

TEST_F(eInputDrawTest, CursorShowsWhileTheMouseIsFree)
{
    eInputMouse::SetCursor(cHandleT<eSprite>(m_sprite));
    eInputMouse::Reset(); // keeps the cursor
    EXPECT_EQ(Drawn([&] { eInputMouse::Draw(m_camera); }).size(), 4u);
    eInputMouse::Trap(true);
    EXPECT_TRUE(Drawn([&] { eInputMouse::Draw(m_camera); }).empty());
    // Freed again first, so that the missing device alone accounts for the next empty draw.
    eInputMouse::Trap(false);
    eInputMouse::s_state.present = false;
    EXPECT_TRUE(Drawn([&] { eInputMouse::Draw(m_camera); }).empty());
}

TEST_F(eInputDrawTest, PointerOfASlotThatJustWentShowsWhereItWas)
{
    eInputJoystick::SetPointerCursor(1, cHandleT<eSprite>(m_sprite));
    eInputJoystick::s_state[1].pointerEnabled = true;
    EXPECT_EQ(Drawn([&] { eInputJoystick::Draw(m_camera); }).size(), 4u);
    // The last frame still has the pointer and the current one has lost the device, which is the
    // one frame where the previous state is drawn.
    eInputJoystick::s_prevState[1] = eInputJoystick::s_state[1];
    eInputJoystick::s_state[1].present = false;
    EXPECT_EQ(Drawn([&] { eInputJoystick::DrawPointer(1, m_camera); }).size(), 4u);
    eInputJoystick::s_prevState[1].pointerEnabled = false;
    EXPECT_TRUE(Drawn([&] { eInputJoystick::Draw(m_camera); }).empty());
}

} // namespace
