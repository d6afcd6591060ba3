// A dialog's life on an interface: whether it pauses the game and whether it draws, and its form in the interface's stream
// with a stream that ends early or holds an opacity that is not a number.

#include "script/StateMachineTestSupport.h"

#include "gcKernel/net/gcNetGame.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/ui/gcUIDialog.h"

#include "eRuntime/render/device/eVideoPlatform.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// An object a stream's key finds: filed and loaded.
class tLoadedEnumeration : public gcEnumeration {
public:
    using gcEnumeration::gcEnumeration;
    void MarkLoaded() { cObject::SetFlag(kFlag_Loaded, true); }
};

class gcUIDialogLifeTest : public StateMachineTest {
protected:
    gcUIDialogLifeTest() { eVideoPlatform::s_nBufferHeight = 720; }
    ~gcUIDialogLifeTest() override
    {
        for (auto it = m_dialogs.rbegin(); it != m_dialogs.rend(); ++it) {
            delete *it;
        }
        for (cObject* object : m_loaded) {
            delete object;
        }
        eVideoPlatform::s_nBufferHeight = m_savedHeight;
    }

    gcUIDialog* Dialog()
    {
        m_dialogs.push_back(gcUIDialog::New(&m_pool, nullptr));
        return m_dialogs.back();
    }

    // The dialog's stream form; its size in whole bytes.
    static std::vector<uint8_t> Stream(const gcUIDialog& dialog)
    {
        std::vector<uint8_t> bytes(256, 0);
        cOutStream out(bytes.data(), static_cast<int>(bytes.size()), false);
        dialog.Write(out);
        EXPECT_FALSE(out.HasBufferOverflowed());
        bytes.resize(static_cast<size_t>((out.GetCurrentOffset() + 7) / 8));
        return bytes;
    }

    gcEnumeration* MakeLoaded()
    {
        tLoadedEnumeration* const object = gcEnumeration::New<tLoadedEnumeration>(&m_pool, nullptr);
        object->SetGUID(cGUID(0x71FEu, static_cast<uint32_t>(m_loaded.size() + 1)));
        object->MarkLoaded();
        EXPECT_TRUE(cManager::Add(object));
        m_loaded.push_back(object);
        return object;
    }

    std::vector<gcUIDialog*> m_dialogs;
    std::vector<cObject*> m_loaded;
    const int m_savedHeight = eVideoPlatform::s_nBufferHeight;
};

TEST_F(gcUIDialogLifeTest, ItPausesTheGameUnlessANetGameOrTwoPlayersKeepItRunning)
{
    struct Case {
        const char* name;
        uint32_t flags;
        uint32_t netState;
        int maxConnections;
        int players;
        bool pauses;
    };
    const uint32_t both = gcUIDialog::kPausesGame | gcUIDialog::kDoesNotPauseNetGame;
    const Case cases[] = {
        {"without Pauses Game", gcUIDialog::kDoesNotPauseNetGame, 0, 1, 0, false},
        {"Pauses Game alone, in a net game", gcUIDialog::kPausesGame, kNetState_Networked, 4, 2, true},
        {"both, one player alone", both, 0, 1, 1, true},
        {"both, two players alone", both, 0, 1, 2, false},
        {"both, in a net game", both, kNetState_Networked, 1, 1, false},
        {"both, networked with no connection allowed", both, kNetState_Networked, 0, 0, true},
    };
    const int savedConnections = gcNetGame::GetMaxConnections();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int slot = 0; slot < gcPlayer::kMaxPlayers; ++slot) {
            *gcPlayer::Get(slot) = gcPlayer(nullptr, slot);
        }
        for (int slot = 0; slot < c.players; ++slot) {
            gcPlayer::Get(slot)->SetController(slot, false);
        }
        g_NetState = c.netState;
        gcNetGame::SetMaxConnections(c.maxConnections);
        gcUIDialog* const dialog = Dialog();
        dialog->SetFlag(gcUIDialog::kPausesGame, false);
        dialog->SetFlag(static_cast<int>(c.flags), true);
        EXPECT_EQ(dialog->PausesGame(), c.pauses);
    }
    for (int slot = 0; slot < gcPlayer::kMaxPlayers; ++slot) {
        *gcPlayer::Get(slot) = gcPlayer(nullptr, slot);
    }
    g_NetState = 0;
    gcNetGame::SetMaxConnections(savedConnections);
}

TEST_F(gcUIDialogLifeTest, ItDrawsWhenVisibleAndSomethingShows)
{
    struct Case {
        const char* name;
        std::function<void(gcUIDialog&)> set;
        bool draws;
    };
    const std::vector<Case> cases {
        {"nothing to show", [](gcUIDialog&) {}, false},
        {"a background row", [](gcUIDialog& d) { d.SetLayout(1, 0); }, true},
        {"a background column", [](gcUIDialog& d) { d.SetLayout(0, 2); }, true},
        {"the 3x3 frame", [](gcUIDialog& d) { d.SetFlag(gcUIDialog::kResizable3x3, true); }, true},
        {"a backdrop without its material", [](gcUIDialog& d) { d.SetFlag(gcUIDialog::kEnableBackdrop, true); },
            false},
        {"hidden with a background", [](gcUIDialog& d) {
             d.SetLayout(1, 1);
             d.SetFlag(gcUIDialog::kHidden, true);
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gcUIDialog* const dialog = Dialog();
        c.set(*dialog);
        EXPECT_EQ(dialog->ShouldDraw(), c.draws);
    }
}

TEST_F(gcUIDialogLifeTest, AVisibleWidgetMakesItDraw)
{
    gcUIDialog* const dialog = Dialog();
    gcUIWidgetGroup& root = dialog->GetWidgetGroup();
    root.SetDimensions(1, 1);
    gcUIWidgetGroup* const group = gcUIWidgetGroup::New(&m_pool, nullptr);
    root.InsertInDrawOrder(gcUICell(0, 0), group, nullptr);
    group->InsertIntoDialog(dialog);
    root.Show(true);
    ASSERT_GT(root.GetNumChildrenVisible(), 0);
    EXPECT_TRUE(dialog->ShouldDraw());
    group->Show(false);
    EXPECT_FALSE(dialog->ShouldDraw());
}

TEST_F(gcUIDialogLifeTest, TheStreamFormKeepsTheStateAndShowsTheRootGroup)
{
    gcUIDialog* const source = Dialog();
    gcEnumeration* const first = MakeLoaded();
    gcEnumeration* const second = MakeLoaded();
    source->SetParticipants(first, second);
    source->SetFlag(gcUIDialog::kHidden | gcUIDialog::kNoMouse, true);
    source->SetOpacity(0.25f);
    for (int i = 0; i < gcUIDialog::kNumParams; ++i) {
        source->SetParam(i, 1.5f + static_cast<float>(i));
        source->SetTemp(i, i == 0 ? 1.0f : -2.0f * static_cast<float>(i));
    }
    source->SetReturnCode(-3.0f);

    gcUIDialog* const copy = Dialog();
    copy->GetWidgetGroup().Show(false);
    const std::vector<uint8_t> bytes = Stream(*source);
    cInStream in(bytes.data(), static_cast<int>(bytes.size()));
    ASSERT_TRUE(copy->Read(in));
    EXPECT_FALSE(in.HasBufferOverflowed());
    EXPECT_EQ(copy->GetParticipant1().Get(), first);
    EXPECT_EQ(copy->GetParticipant2().Get(), second);
    EXPECT_TRUE(copy->GetFlag(gcUIDialog::kHidden));
    EXPECT_TRUE(copy->GetFlag(gcUIDialog::kNoMouse));
    EXPECT_TRUE(copy->GetFlag(gcUIDialog::kPausesGame));
    EXPECT_EQ(copy->GetOpacity(), 0.25f);
    for (int i = 0; i < gcUIDialog::kNumParams; ++i) {
        EXPECT_EQ(copy->GetParam(i), source->GetParam(i));
        EXPECT_EQ(copy->GetTemp(i), source->GetTemp(i));
    }
    EXPECT_EQ(copy->GetReturnCode(), -3.0f);
    EXPECT_EQ(copy->GetTimeShown(), 0);
    EXPECT_TRUE(copy->GetWidgetGroup().IsInitiallyVisible());
    EXPECT_EQ(Stream(*copy), bytes);
}

TEST_F(gcUIDialogLifeTest, AStreamThatEndsEarlyLeavesTheDialogAsItWas)
{
    gcUIDialog* const source = Dialog();
    source->SetOpacity(0.5f);
    source->SetReturnCode(4.0f);
    std::vector<uint8_t> bytes = Stream(*source);
    bytes.pop_back();

    gcUIDialog* const dialog = Dialog();
    const LogCapture log;
    cInStream in(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_FALSE(dialog->Read(in));
    EXPECT_TRUE(log.Contains("ends early in its stream"));
    EXPECT_EQ(dialog->GetOpacity(), 1.0f);
    EXPECT_EQ(dialog->GetReturnCode(), 0.0f);
}

TEST_F(gcUIDialogLifeTest, AnOpacityThatIsNotANumberFailsTheStream)
{
    // The stream holds what a dialog writes with the opacity's bits in place of its own.
    std::vector<uint8_t> bytes(64, 0);
    cOutStream out(bytes.data(), static_cast<int>(bytes.size()), false);
    cHandle().Write(out);
    cHandle().Write(out);
    out.Write(0u, 32, true);
    out.Write(std::nanf(""), true);
    for (int i = 0; i < 2 * gcUIDialog::kNumParams + 1; ++i) {
        out.Write(0.0f, true);
    }
    cTimeValue().Write(out);
    ASSERT_FALSE(out.HasBufferOverflowed());

    gcUIDialog* const dialog = Dialog();
    const LogCapture log;
    cInStream in(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_FALSE(dialog->Read(in));
    EXPECT_TRUE(log.Contains("has an opacity that is not a number"));
    EXPECT_EQ(dialog->GetOpacity(), 1.0f);
    EXPECT_TRUE(dialog->GetFlag(gcUIDialog::kPausesGame));
}

} // namespace
