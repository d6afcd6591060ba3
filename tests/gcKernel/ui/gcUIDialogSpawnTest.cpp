// A dialog's spawned copies: what one needs, where it lives, what it shares with its
// template and what it does not, and a copy that does not fit.

#include "UITestSupport.h"
#include "script/StateMachineTestSupport.h"

#include "gcKernel/ui/gcUIDialog.h"

#include "cFoundation/memory/cMemAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Exercises spawning from a gcUIDialog: measuring the size of a copy, creating it in the game's
// dynamic instance pool, sending it a message and giving its memory back. A template is built in
// m_pool and kept in m_dialogs until teardown, while copies are freed inside each test with
// FreeDynamicInstance. The tests compare a copy with its template, fill the pool until a spawn
// fails, and round-trip a template through a file whose stored size has been overwritten.
class gcUIDialogSpawnTest : public StateMachineTest {
protected:
    ~gcUIDialogSpawnTest() override
    {
        // This body runs before the members are destroyed, so m_game still exists while the
        // dialogs are deleted, newest first.
        for (auto it = m_dialogs.rbegin(); it != m_dialogs.rend(); ++it) {
            delete *it;
        }
    }

    // A spawnable template named "Menu" with two widget groups and a handler of
    // "UIShown" that logs "shown".
    gcUIDialog* Template()
    {
        gcUIDialog* const dialog = gcUIDialog::New(&m_pool, nullptr);
        // Registered at once, so the destructor deletes the dialog even if an ASSERT ends the test
        // early.
        m_dialogs.push_back(dialog);
        dialog->SetName("Menu");
        dialog->SetFlag(gcUIDialog::kSpawnable, true);
        gcUIWidgetGroup& root = dialog->GetWidgetGroup();
        root.SetDimensions(2, 1);
        for (int row = 0; row < 2; ++row) {
            gcUIWidgetGroup* const group = gcUIWidgetGroup::New(&m_pool, nullptr);
            group->SetDimensions(1, 1);
            // The root is 2 by 1, so rows 0 and 1 each receive one group. Each group is placed in
            // the root before it is inserted into the dialog.
            root.InsertInDrawOrder(gcUICell(row, 0), group, nullptr);
            group->InsertIntoDialog(dialog);
        }
        gcMessageHandler* const handler = gcMessageHandler::New(&m_pool, nullptr);
        handler->SetMessage(Sys(gcStateMessages::kUIShown));
        handler->SetAction(gcMessageHandler::kEvent);
        tStep* const step = tStep::New(&m_pool, nullptr);
        step->tag = "shown";
        handler->GetEvent()->GetExpressions().AddExpression(step);
        dialog->GetMessageHandlers().Add(handler);
        // Measured last, so the size is taken with the groups and the handler already in place.
        dialog->CalcInstanceSize();
        return dialog;
    }

    cMemPool* Instances() const { return m_game.Game().GetDynamicInstancesPool(); }

    const tGameScope m_game;
    // Holds templates only. A spawned copy must not be added, because it goes back through
    // FreeDynamicInstance and not through delete.
    std::vector<gcUIDialog*> m_dialogs;
};

TEST_F(gcUIDialogSpawnTest, OnlyASpawnableDialogMeasuresACopy)
{
    gcUIDialog* const unmeasured = gcUIDialog::New(&m_pool, nullptr);
    m_dialogs.push_back(unmeasured);
    unmeasured->SetFlag(gcUIDialog::kSpawnable, true);
    ASSERT_EQ(unmeasured->GetSpawnSize(), 0u) << "made in code, never read";
    gcUIDialog* const copy = unmeasured->CreateDynamicInstance(cGUID());
    ASSERT_NE(copy, nullptr) << "measured when first spawned";
    EXPECT_GT(unmeasured->GetSpawnSize(), 0u);
    gcUIDialog::FreeDynamicInstance(copy);

    gcUIDialog* const dialog = Template();
    EXPECT_GT(dialog->GetSpawnSize(), 0u);
    // The flag is cleared first, since CalcInstanceSize must see it to bring the size down to 0.
    dialog->SetFlag(gcUIDialog::kSpawnable, false);
    dialog->CalcInstanceSize();
    EXPECT_EQ(dialog->GetSpawnSize(), 0u);
    EXPECT_EQ(dialog->CreateDynamicInstance(cGUID()), nullptr);
}

TEST_F(gcUIDialogSpawnTest, ACopyLivesInTheInstancePoolAndSharesTheTemplatesHandlers)
{
    gcUIDialog* const dialog = Template();
    // Taken after the template is built and before the first copy, so the final comparison covers
    // just the two copies.
    const unsigned int usedBefore = Instances()->GetAllocator()->GetUsedSize();
    gcUIDialog* const copy = dialog->CreateDynamicInstance(cGUID(0xD1A1u, 7u));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(cMemPool::GetPoolFromPtr(copy), Instances());
    EXPECT_EQ(copy->GetOwner(), dialog);
    EXPECT_TRUE(copy->IsSpawned());
    EXPECT_FALSE(copy->IsSpawnable()) << "a copy spawns nothing";
    EXPECT_EQ(copy->GetGUID(), cGUID(0xD1A1u, 7u));
    EXPECT_EQ(cHandle(copy).Get(), copy) << "filed in the object table";
    EXPECT_STRNE(copy->GetName(), "Menu");
    EXPECT_EQ(std::string(copy->GetName()).substr(0, 4), "Menu");
    EXPECT_EQ(copy->GetNumControls(), dialog->GetNumControls());
    EXPECT_EQ(copy->GetMessageHandlers().GetSize(), 0) << "no handlers of its own";

    // The copy has no handlers of its own, so a logged "shown" must come from the template's
    // handler.
    gcEventParams params;
    copy->GetEventParams(&params);
    copy->Send(Sys(gcStateMessages::kUIShown), params, m_data);
    EXPECT_EQ(TakeLog(), std::vector<std::string> {"shown"});

    // A default cGUID still has to yield a valid id, different from the first copy's.
    gcUIDialog* const other = dialog->CreateDynamicInstance(cGUID());
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->GetGUID().IsValid());
    EXPECT_NE(other->GetGUID(), copy->GetGUID());
    gcUIDialog::FreeDynamicInstance(other);
    gcUIDialog::FreeDynamicInstance(copy);
    EXPECT_EQ(Instances()->GetAllocator()->GetUsedSize(), usedBefore) << "both blocks given back";
}

TEST_F(gcUIDialogSpawnTest, ACopyThatDoesNotFitIsNotMade)
{
    gcUIDialog* const dialog = Template();
    // The pool is taken up to less than one copy.
    std::vector<void*> taken;
    cMemAllocator& allocator = *Instances()->GetAllocator();
    // Sizes halve from 16777216 down to 64 bytes, and each is requested until Malloc returns null.
    // The large blocks take up most of the space quickly and the small ones fill the remaining
    // gaps.
    for (unsigned int size = 1u << 24; size >= 64; size /= 2) {
        while (void* const block = allocator.Malloc(size, 16, __FILE__, __LINE__)) {
            taken.push_back(block);
        }
    }
    const LogCapture log;
    EXPECT_EQ(dialog->CreateDynamicInstance(cGUID()), nullptr);
    EXPECT_TRUE(log.Contains("Unable to spawn Dialog: [Menu].  Out of memory."));
    // The blocks must go back before the next spawn, which shows that the failure came from lack
    // of space alone.
    for (void* block : taken) {
        allocator.Free(block);
    }
    gcUIDialog* const copy = dialog->CreateDynamicInstance(cGUID());
    EXPECT_NE(copy, nullptr) << "fits again";
    gcUIDialog::FreeDynamicInstance(copy);
}

// The size a file gives is not what this build's copies need: a read measures again.
TEST_F(gcUIDialogSpawnTest, AReadDialogMeasuresItsCopiesItself)
{
    gcUIDialog* const dialog = Template();
    const uint32_t size = dialog->GetSpawnSize();
    const std::string path = m_folder.Path("menu.dlg");
    Bytes bytes = WriteDataFile(path, [&](cFile& file) { dialog->Write(file); });
    // The size is the block's last word: made far larger than any pool.
    const uint8_t stored[4] = {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24)};
    // The stored bytes run from low to high, so a size of 0x1234 would be 34 12 00 00. The same
    // four bytes could also occur earlier in the file, hence the search for the last match.
    const auto at = std::find_end(bytes.begin(), bytes.end(), std::begin(stored), std::end(stored));
    ASSERT_NE(at, bytes.end());
    // Four bytes of 0xF0 read as 0xF0F0F0F0, or 4042322160.
    std::fill(at, at + 4, uint8_t {0xF0});
    WriteFileBytes(path, bytes);

    gcUIDialog* const read = gcUIDialog::New(&m_pool, nullptr);
    m_dialogs.push_back(read);
    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    ASSERT_TRUE(read->Read(file, &m_pool));
    // Equality with the template's own measurement shows that the overwritten value was not kept.
    EXPECT_EQ(read->GetSpawnSize(), size);
    gcUIDialog* const copy = read->CreateDynamicInstance(cGUID());
    EXPECT_NE(copy, nullptr);
    gcUIDialog::FreeDynamicInstance(copy);
}

} // namespace
