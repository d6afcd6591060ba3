// Loading screens: the type record, the 23 groups and the table naming twenty of them, the
// current screen and the pools it is the factory of, the stored form in both versions, and
// the game's creating, loading and deleting of screens in its "Loading/Cinematic" pool.

#include "gcKernel/ui/gcLoadingScreen.h"

#include "kernel/GameTestSupport.h"

#include "gcKernel/script/gcConstant.h"
#include "gcKernel/ui/gcUI.h"
#include "gcKernel/ui/gcUIDialog.h"

#include "eRuntime/render/device/eVideo.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cGroup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr cGUID kScreen {0x15, 1};
constexpr cGUID kDialog {0x15, 2};
constexpr cGUID kConstant {0x15, 3};

class gcLoadingScreenTest : public GameTest {
protected:
    gcLoadingScreenTest() : m_game(NewGame()) {}

    // The video pool of the game's loading pool.
    cMemPool* LoadingVideoPool() const
    {
        void* video = nullptr;
        m_game.GetLoadingPool().GetValue(eVideo::GetVideoPoolId(), &video);
        return static_cast<cMemPool*>(video);
    }

    // A new object of T in group of screen, with guid; saved to its own file when external.
    template <class T>
    T* Add(gcLoadingScreen& screen, int group, const cGUID& guid)
    {
        cGroup* const owner = screen.GetGroup(group);
        T* const object = T::New(cMemPool::GetPoolFromPtr(&screen), owner);
        EXPECT_TRUE(owner->AddObject(object, guid, false, true));
        if (object->GetType()->IsExternal()) {
            GameFileOf(*object);
            EXPECT_TRUE(object->Save());
        }
        return object;
    }

    // The object's file path, its folder made.
    static std::string GameFileOf(const cObject& object)
    {
        cStr name;
        object.GetFilename(&name);
        std::filesystem::create_directories(std::filesystem::path(name.Get()).parent_path());
        return name.Get();
    }

    // A screen with a constant and a main dialog, saved, and deleted again.
    void SaveScreen(bool withDialog)
    {
        gcLoadingScreen* const screen = m_game.CreateLoadingScreen(cGUIDT<gcLoadingScreen>(kScreen));
        ASSERT_NE(screen, nullptr);
        Add<gcConstant>(*screen, gcLoadingScreen::kConstants, kConstant);
        if (withDialog) {
            screen->SetMainDialog(cHandleT<gcUIDialog>(Add<gcUIDialog>(*screen, gcLoadingScreen::kDialogs, kDialog)));
        }
        GameFileOf(*screen);
        ASSERT_TRUE(screen->Save());
        m_game.DeleteLoadingScreen();
    }

    gcGame& m_game;
};

} // namespace

// The slots keep their group classes' ids, built or not, so a stored group list lines up.
TEST_F(gcLoadingScreenTest, TheTypeAndEveryGroupSlotWithItsClassAndType)
{
    const cType* const type = cType::GetTypeFromId(399);
    ASSERT_EQ(type, gcLoadingScreen::Type());
    EXPECT_STREQ(type->GetName(), "gcLoadingScreen");
    EXPECT_STREQ(type->GetFriendlyName(), "Loading Screen");
    EXPECT_EQ(type->GetParentType(), cFactory::Type());
    EXPECT_STREQ(type->GetDataDirectory(), "LoadingScreens");
    EXPECT_STREQ(type->GetFileExtension(), "ls");

    struct cSlot {
        gcLoadingScreen::gcGroups slot;
        unsigned int groupId;
        const char* managed;
    };
    const cSlot slots[] = {{gcLoadingScreen::kTextures, 11, "eTexture"},
        {gcLoadingScreen::kSprites, 0, "eSprite"}, {gcLoadingScreen::kDialogs, 139, "gcUIDialog"},
        {gcLoadingScreen::kFunctions, 117, "gcFunction"}, {gcLoadingScreen::kFonts, 65, "eFont"},
        {gcLoadingScreen::kCustomAnimations, 407, "gcEntityCustomAnimation"},
        {gcLoadingScreen::kConstants, 124, "gcConstant"}, {gcLoadingScreen::kEntityTemplates, 143, "gcEntityTemplate"},
        {gcLoadingScreen::kFireContTemplates, 620, "gcFireContTemplate"},
        {gcLoadingScreen::kFlammableMaterials, 622, "gcFlammableMaterial"},
        {gcLoadingScreen::kFlameTemplates, 624, "gcFlameTemplate"}};
    gcLoadingScreen* const screen = m_game.CreateLoadingScreen(cGUIDT<gcLoadingScreen>(kScreen));
    ASSERT_NE(screen, nullptr);
    int count = 0;
    cGroup** const groups = screen->GetGroups(&count);
    ASSERT_EQ(count, gcLoadingScreen::kNumGroups);
    ASSERT_EQ(count, 23);
    for (int i = 0; i < count; ++i) {
        ASSERT_NE(groups[i], nullptr) << i;
        EXPECT_EQ(groups[i], screen->GetGroup(i));
        EXPECT_EQ(groups[i]->GetOwner(), screen);
        EXPECT_EQ(cMemPool::GetPoolFromPtr(groups[i]), &m_game.GetLoadingPool());
    }
    for (const cSlot& slot : slots) {
        SCOPED_TRACE(slot.managed);
        const cGroup* const group = screen->GetGroup(slot.slot);
        if (slot.groupId != 0) {
            EXPECT_EQ(group->GetType()->GetTypeId(), slot.groupId);
        }
        EXPECT_STREQ(group->GetManagedType()->GetName(), slot.managed);
    }
    EXPECT_EQ(screen->GetGroup(-1), nullptr);
    EXPECT_EQ(screen->GetGroup(count), nullptr);
}

// "Groups" names the first twenty slots; the three fire groups have no entry.
TEST_F(gcLoadingScreenTest, TheGroupsTableNamesTheFirstTwentySlots)
{
    const cEnum* const groups = cGetEnum(gcLoadingScreen::gcGroups());
    EXPECT_STREQ(groups->GetName(), "Groups");
    int value = 0;
    for (const cEnum::cEntry* entry = groups->GetFirst(); entry != nullptr; entry = entry->GetNext(), ++value) {
        EXPECT_EQ(entry->GetValue(), value) << entry->GetName();
    }
    EXPECT_EQ(value, 20);
    EXPECT_EQ(groups->FindByName("Enumeration")->GetValue(), gcLoadingScreen::kEnumerations);
    EXPECT_EQ(groups->FindByName("Entity Templates")->GetValue(), gcLoadingScreen::kEntityTemplates);
}

// The newest screen is current and its pools' factory; deleting either screen clears the
// current one, and no pool keeps a factory that is gone.
TEST_F(gcLoadingScreenTest, TheNewestScreenIsCurrentAndDeletingEitherClearsIt)
{
    for (const bool deleteNewest : {false, true}) {
        SCOPED_TRACE(deleteNewest);
        cMemPool& pool = m_game.GetLoadingPool();
        gcLoadingScreen* const first = gcLoadingScreen::New(&pool, nullptr);
        EXPECT_EQ(gcLoadingScreen::Get(), first);
        gcLoadingScreen* const second = gcLoadingScreen::New(&pool, nullptr);
        EXPECT_EQ(gcLoadingScreen::Get(), second);
        EXPECT_EQ(pool.GetFactory(), second);
        ASSERT_NE(LoadingVideoPool(), nullptr);
        EXPECT_EQ(LoadingVideoPool()->GetFactory(), second);

        delete (deleteNewest ? second : first);
        EXPECT_EQ(gcLoadingScreen::Get(), nullptr);
        EXPECT_EQ(pool.GetFactory(), deleteNewest ? nullptr : second);
        delete (deleteNewest ? first : second);
        EXPECT_EQ(pool.GetFactory(), nullptr);
        EXPECT_EQ(LoadingVideoPool()->GetFactory(), nullptr);
    }
}

// A saved screen loads back with its groups' objects and its main dialog, resolved in its
// own dialog group; one without a main dialog names none.
TEST_F(gcLoadingScreenTest, AScreenLoadsBackWithItsGroupsAndMainDialog)
{
    for (const bool withDialog : {true, false}) {
        SCOPED_TRACE(withDialog);
        SaveScreen(withDialog);
        EXPECT_EQ(gcLoadingScreen::Get(), nullptr);
        gcLoadingScreen* const loaded = m_game.LoadLoadingScreen(cGUIDT<gcLoadingScreen>(kScreen));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(gcLoadingScreen::Get(), loaded);
        EXPECT_NE(loaded->FindObject(gcConstant::Type(), kConstant, false), nullptr);
        if (withDialog) {
            ASSERT_NE(loaded->GetMainDialog(), nullptr);
            EXPECT_EQ(loaded->GetMainDialog()->GetGUID(), kDialog);
            EXPECT_EQ(loaded->GetMainDialog()->GetOwner(), loaded->GetGroup(gcLoadingScreen::kDialogs));
        } else {
            EXPECT_EQ(loaded->GetMainDialog(), nullptr);
        }
        m_game.DeleteLoadingScreen();
    }
}

// Version 1 stores no groups: the main dialog is read from its own file into the screen's
// dialog group, and the groups keep what they hold. A version outside 1 to 2 (written in
// version 1's form) fails, leaves the groups empty and skips the block.
TEST_F(gcLoadingScreenTest, VersionOneReadsWithoutGroupsAndOtherVersionsFail)
{
    SaveScreen(true);
    struct cCase {
        unsigned int version;
        bool reads;
    };
    for (const cCase c : {cCase {1, true}, cCase {0, false}, cCase {3, false}}) {
        SCOPED_TRACE(c.version);
        gcLoadingScreen* const source = m_game.LoadLoadingScreen(cGUIDT<gcLoadingScreen>(kScreen));
        ASSERT_NE(source, nullptr);
        const std::string path = m_folder.Path("old.ls");
        WriteDataFile(path, [&](cFile& file) {
            {
                cWriteBlock block(file, c.version);
                source->cFactory::Write(file);
                cHandle(source->GetMainDialog()).Write(block);
            }
            cWriteBlock after(file, 1);
            after.Write(kOuterSentinel);
        });
        m_game.DeleteLoadingScreen();

        gcLoadingScreen* const read = m_game.CreateLoadingScreen(cGUIDT<gcLoadingScreen>(kScreen));
        Add<gcConstant>(*read, gcLoadingScreen::kConstants, kConstant); // what a failed read must not keep
        cFile in;
        ASSERT_TRUE(in.Open(path.c_str()));
        EXPECT_EQ(read->Read(in, &m_game.GetLoadingPool()), c.reads);
        EXPECT_EQ(read->FindObject(gcConstant::Type(), kConstant, false) != nullptr, c.reads);
        EXPECT_EQ(read->GetMainDialog() != nullptr, c.reads);
        if (c.reads) {
            EXPECT_EQ(read->GetMainDialog()->GetGUID(), kDialog);
        }
        cReadBlock after(in, 1, false);
        int sentinel = 0;
        after.Read(sentinel);
        EXPECT_EQ(sentinel, kOuterSentinel);
        m_game.DeleteLoadingScreen();
    }
}

// The game's own screen (its GUID) has no owner, any other the game; the current screen is
// given again without a new read; an invalid GUID or a missing file gives none and keeps none.
TEST_F(gcLoadingScreenTest, TheGameCreatesLoadsAndDeletesScreensInItsLoadingPool)
{
    gcLoadingScreen* const own = m_game.CreateLoadingScreen(cGUIDT<gcLoadingScreen>(m_game.GetGUID()));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetOwner(), nullptr);
    EXPECT_EQ(own->GetGUID(), m_game.GetGUID());
    gcLoadingScreen* const other = m_game.CreateLoadingScreen(cGUIDT<gcLoadingScreen>(kScreen));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetOwner(), &m_game);
    EXPECT_EQ(cMemPool::GetPoolFromPtr(other), &m_game.GetLoadingPool());
    EXPECT_EQ(m_game.LoadLoadingScreen(cGUIDT<gcLoadingScreen>(kScreen)), other) << "the current one, not read";

    m_game.ResetLoadingCinematicPools();
    EXPECT_EQ(gcLoadingScreen::Get(), nullptr);
    EXPECT_EQ(m_game.GetLoadingPool().GetFactory(), nullptr);

    EXPECT_EQ(m_game.LoadLoadingScreen({}), nullptr);
    EXPECT_EQ(m_game.LoadLoadingScreen(cGUIDT<gcLoadingScreen>(cGUID(0x15, 9))), nullptr);
    EXPECT_EQ(gcLoadingScreen::Get(), nullptr);
    EXPECT_TRUE(m_log.Contains("loading screen [0000001500000009] is missing"));
}

// The reset that deletes the screen takes its open dialog off the full-screen interface,
// which would otherwise keep a stack entry into the freed pool.
TEST_F(gcLoadingScreenTest, TheResetTakesTheScreensDialogOffTheFullScreenInterface)
{
    gcLoadingScreen* const screen = m_game.CreateLoadingScreen(cGUIDT<gcLoadingScreen>(kScreen));
    ASSERT_NE(screen, nullptr);
    gcUIDialog* const dialog = Add<gcUIDialog>(*screen, gcLoadingScreen::kDialogs, kDialog);
    dialog->SetFlag(gcUIDialog::kPausesGame, false);
    const gcUIDialog* const opened =
        gcUI::s_fullscreenUI.OpenDialog(dialog, nullptr, cHandle(), cHandle(), 0.0f, 0.0f, 0.0f);
    ASSERT_EQ(opened, dialog);
    ASSERT_GE(gcUI::s_fullscreenUI.FindDialog(opened), 0);
    m_game.ResetLoadingCinematicPools();
    EXPECT_EQ(gcUI::s_fullscreenUI.FindDialog(opened), -1);
    EXPECT_EQ(gcUI::s_fullscreenUI.GetTopIndex(), -1);
}
