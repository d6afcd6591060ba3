/*
 * Takes a game's save cycle through its stages: capture into a memory buffer, restore from one,
 * write a buffer to a slot's save file and load it back. A capture or restore call only records a
 * request in the settings' flags; HandleSaveGame, called directly or reached through the running
 * map's update, carries it out. The tests then read the flags, the buffers, the slot headers, the
 * log and the storage status. Maps, play time, update-time scale, open dialogs and storage status
 * are shared by the whole process, so what a test changes there has to be put back.
 */
#include "gcKernel/settings/gcGameSettings.h"

#include "../entity/EntityTestSupport.h"
#include "../kernel/GameTestSupport.h"

#include "gcKernel/action/gcDoReturn.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/script/gcExternalVariable.h"
#include "gcKernel/script/gcVariable.h"
#include "gcKernel/ui/gcUI.h"
#include "gcKernel/ui/gcUIDialog.h"
#include "gcKernel/value/gcValNumber.h"

#include "support/FileSizeLimit.h"

#include "cFoundation/io/cOutStream.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cBuildInfo.h"
#include "eRuntime/system/eConfigBase.h"
#include "eRuntime/system/eMemCard.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The two ids differ only in their second number, which is enough for a capture of one to count as
// another map's.
const cGUIDT<gcMap> kMapA(cGUID(0x4D, 1));
const cGUIDT<gcMap> kMapB(cGUID(0x4D, 2));

using Bytes = std::vector<uint8_t>;

// A game whose settings hold one profile, two save slots, two capture buffers and a save-game
// set of two values ("progress"), over an empty save root, with map A running. The game's
// save events log their names.
class gcGameSettingsSaveGamesTest : public GameTest {
protected:
    // The order matters: the storage is set up and its root emptied first, the value set is added
    // before the counts are set and the settings reset, and the profile pointer is taken only
    // after that reset. The map starts last, when the settings it will serve are complete.
    gcGameSettingsSaveGamesTest() : m_game(NewGame()), m_settings(m_game.GetSettings())
    {
        eMemCard::Initialize();
        gcGameSettings::SaveGameFormat();
        // This single set of two numbers is what gives the profile a value at set 0, index 0, the
        // one Progress and SetProgress use.
        gcFloatSet* const progress = gcFloatSet::New(Pool(), nullptr);
        progress->SetSize(2);
        m_settings.GetSaveGameVariables().Add(progress);
        m_settings.SetCounts(1, 2, 2);
        m_settings.Reset(Pool(), false);
        m_profile = m_settings.GetProfile(0);
        // Logging each event's own name lets a test count how often it fired, as in "Log:
        // OnGameSaved", and also show that it did not fire at all.
        for (const gcGame::gcEvents event : {gcGame::kOnGameSaved, gcGame::kOnGameRestored}) {
            gcDoLog* const log = gcDoLog::New(Pool(), &m_game.GetEvent(event));
            log->SetLogType(gcDoLog::kLogInfo);
            log->SetMessage(gcGame::GetEventName(event));
            m_game.GetEvent(event).GetExpressions().AddExpression(log);
        }
        StartMap(kMapA);
    }
    ~gcGameSettingsSaveGamesTest() override
    {
        // The map goes before the save root, and the process-wide status and play time are reset
        // last so that the next test does not inherit them. The error_code overload keeps a
        // failing removal from throwing out of the destructor.
        gcGame::DeleteMap();
        std::error_code ignored;
        fs::remove_all(Root(), ignored);
        eMemCard::SetStatus(eMemCard::kSuccess);
        gcPlayer::Get(0)->SetPlayTime(0);
    }

    // Objects handed to the settings or the game are allocated from the pool the settings
    // themselves live in.
    cMemPool* Pool() { return cMemPool::GetPoolFromPtr(&m_settings); }
    static fs::path Root() { return eMemCard::s_smydocuments.Get(); }

    // The running flag is set by hand because a capture request is dropped without it. The check
    // is an EXPECT since an ASSERT cannot be used in a function that returns a value.
    gcMap& StartMap(const cGUIDT<gcMap>& guid)
    {
        gcMap* const map = m_game.CreateMap(guid, gcConfig::kWithoutRegions);
        EXPECT_NE(map, nullptr);
        map->SetFlag(gcMap::kFlag_Running, true);
        return *map;
    }

    // Requests and handles in one go, without a map update. A test that needs to look at the state
    // between the two steps calls them separately.
    void Capture(int buffer = 0)
    {
        m_settings.SaveGameCapture(buffer);
        m_settings.HandleSaveGame();
    }
    void Restore(int buffer = 0)
    {
        m_settings.SaveGameRestore(buffer);
        m_settings.HandleSaveGame();
    }

    float Progress() const { return m_profile->GetSaveGameValues().GetNumber(0, 0); }
    void SetProgress(float value) { m_profile->GetSaveGameValues().SetNumber(0, 0, value); }
    // Returns a copy, so a buffer's bytes can be kept and compared after later captures or loads
    // into the same buffer.
    Bytes Buffer(int buffer) const
    {
        const cArray<uint8_t>& bytes = *m_settings.GetSaveBuffer(buffer);
        return Bytes(&bytes[0], &bytes[0] + bytes.GetSize());
    }
    // Counts messages, not occurrences: a message holding the text twice adds one.
    int Logged(const std::string& text) const
    {
        int count = 0;
        for (const std::string& message : m_log.Messages()) {
            count += message.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    // A file of the storage's own holding data in the profile's folder.
    static void Store(const char* name, const Bytes& data)
    {
        // Going through the storage gives the file a valid wrapping, so a test that stores bad
        // data fails on the data alone. The storage adds its own extension: "Profile11.sav"
        // becomes Profile11.sav.sav on disk.
        eMemCard::Save({"Profile1", name, "", "", 0, cGetBuildId(), data.data(), static_cast<int32_t>(data.size()), true,
            true});
        ASSERT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
    }

    // "OnGameCanSave" answers value.
    void CanSaveAnswers(float value)
    {
        gcEvent& event = m_game.GetEvent(gcGame::kOnGameCanSave);
        gcDoReturn* const answer = gcDoReturn::New(Pool(), &event);
        answer->SetChild(0, gcValNumber::Make(Pool(), value, answer));
        // The previous answer is removed first, so a test can call this repeatedly and the last
        // value is the one the event returns.
        event.GetExpressions().DeleteExpressions();
        event.GetExpressions().AddExpression(answer);
    }

    // Declared before m_settings because the constructor initializes the settings reference from
    // this one, and members are initialized in declaration order.
    gcGame& m_game;
    gcGameSettings& m_settings;
    gcProfile* m_profile = nullptr;
};

} // namespace

TEST_F(gcGameSettingsSaveGamesTest, TheMapUpdateCapturesTheProfilesValuesAndARestoreReadsThemBack)
{
    SetProgress(5.0f);
    gcPlayer::Get(0)->SetPlayTime(600);
    m_settings.SaveGameCapture(1);
    // No direct HandleSaveGame here: the test shows that a running map's update picks up the
    // pending request on its own.
    gcMap::Get()->Update(eConfigBase::GetUpdateTime());

    ASSERT_TRUE(m_settings.IsSaveGameAvailable(1));
    // Only the requested buffer is filled; its neighbour stays empty.
    EXPECT_FALSE(m_settings.IsSaveGameAvailable(0));
    EXPECT_EQ(Logged("Log: OnGameSaved"), 1);
    EXPECT_TRUE(m_log.Contains("SaveGameCapture: ["));
    gcSaveGameHeader header;
    header.Load(Buffer(1).data());
    EXPECT_EQ(header.map, kMapA);
    EXPECT_EQ(header.timePlayed, 600);

    // Both values are wiped so that the 5 and the 600 expected below can only have come out of the
    // buffer.
    SetProgress(0.0f);
    gcPlayer::Get(0)->SetPlayTime(0);
    Restore(1);

    EXPECT_EQ(Progress(), 5.0f);
    EXPECT_EQ(int(gcPlayer::Get(0)->GetPlayTime()), 600);
    EXPECT_EQ(Logged("Log: OnGameRestored"), 1);
    EXPECT_TRUE(m_log.Contains("SaveGameRestore: Restored profile [Profile1] from buffer [1]."));
    EXPECT_EQ(m_settings.GetFlags(), 0u) << "nothing pending, not restoring";
    EXPECT_FALSE(gcMap::Get()->IsExiting());
}

// A capture carries the game's replicated state whole: the update-time scale, the game's
// variables and external variables, and the map's variables; a restore puts each back.
TEST_F(gcGameSettingsSaveGamesTest, ACaptureCarriesTheGamesAndTheMapsStateAndARestorePutsItBack)
{
    // Gives each object an id that differs in n alone. The lambda returns nothing because ASSERT
    // needs that, and a failure leaves only the lambda, not the test.
    const auto place = [](cGroup* group, cObject* object, uint32_t n) {
        ASSERT_TRUE(group->AddObject(object, cGUID(0x7A, n), false, true));
    };
    gcVariable* const gameVariable = gcVariable::New(Pool(), m_game.GetGroup(gcGame::kVariables));
    place(m_game.GetGroup(gcGame::kVariables), gameVariable, 1);
    gcExternalVariable* const external = gcExternalVariable::New(Pool(), m_game.GetGroup(gcGame::kExternalVariables));
    place(m_game.GetGroup(gcGame::kExternalVariables), external, 2);
    gcMap& map = *gcMap::Get();
    // The map's variable comes from the map's pool, while the two game variables come from the
    // settings' pool.
    gcVariable* const mapVariable = gcVariable::New(cMemPool::GetPoolFromPtr(&map), map.GetGroup(gcMap::kVariables));
    place(map.GetGroup(gcMap::kVariables), mapVariable, 3);
    // The scale is shared by the whole process, so the value found here is put back at the end.
    const float scale = gcConfig::GetUpdateTimeScale();

    gameVariable->SetValue(2.5f);
    external->SetValue(-7.0f);
    mapVariable->SetValue(100.25f);
    gcConfig::SetUpdateTimeScale(0.5f);
    Capture();
    // Each value is overwritten between capture and restore, otherwise the checks would pass
    // without a restore. The captured numbers are exact in binary floating point, which allows
    // plain equality.
    gameVariable->SetValue(0.0f);
    external->SetValue(0.0f);
    mapVariable->SetValue(0.0f);
    gcConfig::SetUpdateTimeScale(1.0f);
    Restore();

    EXPECT_EQ(gameVariable->GetValue(), 2.5f);
    EXPECT_EQ(external->GetValue(), -7.0f);
    EXPECT_EQ(mapVariable->GetValue(), 100.25f);
    EXPECT_EQ(gcConfig::GetUpdateTimeScale(), 0.5f);
    gcConfig::SetUpdateTimeScale(scale);
}

// A restore takes a stored update-time scale only inside the range the game sets (0..1);
// one past it (a file's 5.76e17 would make every world step 41 days of ticks) keeps the
// running scale, logged.
TEST_F(gcGameSettingsSaveGamesTest, ARestoreRefusesAStoredUpdateTimeScaleOutsideTheGamesRange)
{
    const float running = gcConfig::GetUpdateTimeScale();
    struct Case {
        float stored;
        bool taken;
    };
    // Both ends of the range are accepted, and the refused values lie on either side of it. NaN
    // needs its own case because it compares false with everything: a test for "below 0 or above
    // 1" would let it through.
    for (const Case& c : {Case {0.0f, true}, Case {0.25f, true}, Case {1.0f, true}, Case {1.5f, false},
                          Case {5.76e17f, false}, Case {-0.5f, false}, Case {std::numeric_limits<float>::quiet_NaN(), false}}) {
        gcConfig::SetUpdateTimeScale(c.stored);
        Capture();
        // 0.5 is none of the stored values, so finding it after the restore means the stored one
        // was refused, and finding c.stored means it was taken.
        gcConfig::SetUpdateTimeScale(0.5f);
        // The log grows over the whole loop, so only the difference counts. The case 5.76e17
        // starts with the one refusal that 1.5 left and must end with two.
        const int refusals = Logged("update-time scale of");
        Restore();
        EXPECT_EQ(gcConfig::GetUpdateTimeScale(), c.taken ? c.stored : 0.5f) << c.stored;
        EXPECT_EQ(Logged("update-time scale of") - refusals, c.taken ? 0 : 1) << c.stored;
    }
    gcConfig::SetUpdateTimeScale(running);
}

// Asking for a restore closes every dialog; the restore opens again those the capture saw
// open, with their values.
TEST_F(gcGameSettingsSaveGamesTest, ARestoreReopensTheDialogsThatWereOpen)
{
    cGroup* const dialogs = m_game.GetGroup(gcGame::kDialogs);
    gcUIDialog* const dialog = gcUIDialog::New(Pool(), dialogs);
    ASSERT_TRUE(dialogs->AddObject(dialog, cGUID(0x7A, 9), false, true));
    MarkLoaded(*dialog);
    // This second dialog belongs to no group and is opened only after the capture, so the restore
    // must leave it closed. The test deletes it itself at the end.
    gcUIDialog* const other = gcUIDialog::New(Pool(), nullptr);
    ASSERT_EQ(gcUI::s_fullscreenUI.OpenDialog(dialog, nullptr, {}, {}, 0, 0, 0), dialog);
    dialog->SetParam(0, 3.0f);
    Capture();
    // The changed parameter shows that the restore brings back the captured 3 and does not merely
    // reopen the dialog as it stands.
    dialog->SetParam(0, 0.0f);
    gcUI::s_fullscreenUI.OpenDialog(other, nullptr, {}, {}, 0, 0, 0);
    // Request and handling are split here because closing happens at the first step and reopening
    // at the second.
    m_settings.SaveGameRestore(0);
    EXPECT_EQ(gcUI::s_fullscreenUI.GetTopIndex(), -1) << "closed at the request";
    m_settings.HandleSaveGame();
    EXPECT_EQ(gcUI::s_fullscreenUI.GetTopIndex(), 0);
    EXPECT_EQ(gcUI::s_fullscreenUI.GetDialog(0), dialog);
    EXPECT_EQ(dialog->GetParam(0), 3.0f);
    // A dialog that is not open has no UI, which is how the test sees that the later one was not
    // brought back.
    EXPECT_EQ(other->GetUI(), nullptr);
    // The full-screen UI outlives the test, so it is emptied before its dialogs go away.
    gcUI::s_fullscreenUI.CloseAllDialogs();
    delete other;
}

TEST_F(gcGameSettingsSaveGamesTest, RequestsNeedAValidBufferAProfileAndForACaptureARunningMap)
{
    // With two buffers, 0 and 1 are the valid indices; 2 and -1 are the nearest ones outside.
    m_settings.SaveGameCapture(2);
    m_settings.SaveGameCapture(-1);
    m_settings.SaveGameRestore(0); // holds nothing yet
    EXPECT_EQ(m_settings.GetFlags(), 0u);
    // The buffer index is valid from here on, so the stopped map is the only reason left to drop
    // the request.
    gcMap::Get()->SetFlag(gcMap::kFlag_Running, false);
    m_settings.SaveGameCapture(0);
    EXPECT_EQ(m_settings.GetFlags(), 0u);
    // The extreme values check that asking about a buffer tests the index before using it.
    for (const int index : {-1, 2, INT_MAX, INT_MIN}) {
        EXPECT_FALSE(m_settings.IsSaveGameAvailable(index)) << index;
    }

    // A request whose map stops running stays pending until the map ends.
    gcMap::Get()->SetFlag(gcMap::kFlag_Running, true);
    // The request is accepted while the map runs and the map is stopped only afterwards, so
    // HandleSaveGame finds a pending capture it cannot take. It keeps the flag, and OnMapEnded is
    // what clears it.
    m_settings.SaveGameCapture(0);
    gcMap::Get()->SetFlag(gcMap::kFlag_Running, false);
    m_settings.HandleSaveGame();
    EXPECT_EQ(m_settings.GetFlags(), uint32_t(gcGameSettings::kFlag_CapturePending));
    m_game.OnMapEnded();
    EXPECT_EQ(m_settings.GetFlags(), 0u);
    EXPECT_FALSE(m_settings.IsSaveGameAvailable(0));

    // Map and buffer are both fine in this last part, which leaves the missing profile as the
    // reason for refusing.
    m_settings.SetCounts(0, 2, 2); // no profile left
    gcMap::Get()->SetFlag(gcMap::kFlag_Running, true);
    m_settings.SaveGameCapture(0);
    EXPECT_EQ(m_settings.GetFlags(), 0u);
}

TEST_F(gcGameSettingsSaveGamesTest, OnGameCanSaveAnsweringZeroDropsTheCaptureAndAnyOtherAnswerTakesIt)
{
    // The event is asked when the request is handled, not when it is made, so the answer has to be
    // in place before Capture runs both steps.
    CanSaveAnswers(0.0f);
    Capture();
    EXPECT_FALSE(m_settings.IsSaveGameAvailable(0));
    EXPECT_TRUE(m_log.Contains("SaveGameCapture: Capture ignored. OnGameCanSave returned false"));
    EXPECT_EQ(m_settings.GetFlags(), 0u) << "the request is used up";

    // NaN is not equal to zero and therefore counts as a yes; only an exact zero refuses.
    CanSaveAnswers(std::numeric_limits<float>::quiet_NaN());
    Capture();
    EXPECT_TRUE(m_settings.IsSaveGameAvailable(0));
}

TEST_F(gcGameSettingsSaveGamesTest, ACaptureLargerThanItsBufferLeavesTheBufferAsItWas)
{
    // This first capture fits at the configured size. It shows that capturing works here and
    // accounts for the single OnGameSaved expected at the end.
    Capture();
    ASSERT_TRUE(m_settings.IsSaveGameAvailable(0));
    const cPropertyGroup* const properties = gcConfig::Get()->GetProperties();
    // The buffer's size is the sum of the two properties, so 40 and 0 give 40 bytes, too few for a
    // capture. The Reset below makes the settings take up the new size.
    properties->FindProperty("Map State Buffer Size")->SetValue(*gcConfig::Get(), int32_t {40});
    properties->FindProperty("Region State BufferSize")->SetValue(*gcConfig::Get(), int32_t {0});
    m_settings.Reset(Pool(), false);
    const Bytes before = Buffer(0);
    ASSERT_EQ(before.size(), 40u);

    // A different value from the first capture, so the second one is not simply the same data
    // again.
    SetProgress(3.0f);
    Capture();

    EXPECT_EQ(Buffer(0), before);
    EXPECT_EQ(Logged("Log: OnGameSaved"), 1) << "only the first capture was saved";
}

TEST_F(gcGameSettingsSaveGamesTest, ACaptureOfAnotherMapLoadsThatMapAndIsRestoredWhenItStarts)
{
    SetProgress(7.0f);
    Capture();
    // Map B now runs while buffer 0 still names map A, the mismatch that the restore has to
    // notice.
    gcMap& other = StartMap(kMapB);
    SetProgress(0.0f);

    // With a different map running, the restore reads no values. It sets the captured map as the
    // one to load, asks the current map to exit, and keeps the request under the at-start flag.
    // That is why OnGameRestored has not fired yet.
    Restore();

    EXPECT_EQ(m_game.GetMapToLoad(), kMapA);
    EXPECT_TRUE(other.IsExiting());
    EXPECT_TRUE(m_settings.IsSaveGameRestoreAtStart());
    EXPECT_FALSE(m_settings.IsSaveGameRestoring());
    EXPECT_TRUE(m_log.Contains("SaveGameRestore: Restored. Different map."));
    EXPECT_EQ(Logged("Log: OnGameRestored"), 0);

    // Creating map A by hand plays the part of the requested load. OnMapStarted then turns the
    // waiting restore into a pending one for buffer 0, and the next update carries it out and
    // clears both flags.
    gcMap& captured = StartMap(kMapA);
    captured.OnMapStarted();
    EXPECT_EQ(m_settings.GetFlags(),
        uint32_t(gcGameSettings::kFlag_RestorePending | gcGameSettings::kFlag_RestoreAtStart));
    EXPECT_EQ(m_settings.GetPendingBuffer(), 0);
    captured.Update(eConfigBase::GetUpdateTime());

    EXPECT_EQ(Progress(), 7.0f);
    EXPECT_EQ(m_settings.GetFlags(), 0u);
    EXPECT_EQ(Logged("Log: OnGameRestored"), 1);
}

TEST_F(gcGameSettingsSaveGamesTest, ASavedGameLoadsBackIntoAnotherBufferAndIsListedWithItsMap)
{
    cArray<cGUIDT<gcMap>> maps;
    maps.SetSize(1, kMapA);
    m_game.SetMaps(maps);
    SetProgress(2.0f);
    Capture();

    // The last argument allows overwriting: the same call with false further down stops at the
    // file that already exists.
    m_settings.SaveGameSaveFile(0, 0, true);

    ASSERT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
    // File numbers start at one: slot 0 of "Profile1" is "Profile1" + "1" + ".sav", to which the
    // storage adds another ".sav". Slot 1 likewise gives Profile12.sav.sav.
    EXPECT_TRUE(fs::exists(Root() / "Profile1" / "Profile11.sav.sav"));
    EXPECT_TRUE(fs::exists(Root() / "Profile1" / "Profile12.sav.sav")) << "the profile has all its save files";
    EXPECT_TRUE(fs::exists(Root() / "Profile1" / "Profile1.sav")) << "the profile is saved with it";
    // The header is already right after saving, before any listing; the same check after
    // SaveGameListGames covers the one read from disk.
    EXPECT_EQ(m_settings.SaveGameGetHeader(0)->map, kMapA);
    m_settings.SaveGameListGames();
    EXPECT_EQ(m_settings.SaveGameGetHeader(0)->map, kMapA);
    // Slot 1 has a file but holds no capture, so its header names no map and the slot is left out
    // of the count.
    EXPECT_FALSE(m_settings.SaveGameGetHeader(1)->map.IsValid());
    EXPECT_EQ(m_settings.SaveGameGetCount(), 1);
    EXPECT_EQ(m_settings.SaveGameGetHeader(2), nullptr);
    // An id is the slot index plus one, cast to a pointer: slot 1 gives 2. Slot 0 therefore gives
    // 1 and not null.
    EXPECT_EQ(m_settings.SaveGameGetId(1), reinterpret_cast<void*>(2));

    m_settings.SaveGameLoadFile(0, 1);
    ASSERT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
    EXPECT_TRUE(m_settings.IsSaveGameAvailable(1));
    EXPECT_EQ(Buffer(1), Buffer(0));
    EXPECT_TRUE(m_log.Contains("Save game [Profile1:0] loaded into buffer [1]."));

    // The file from the first save is still there, so saving without permission to overwrite
    // changes only the status.
    m_settings.SaveGameSaveFile(0, 0, false);
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kFileAlreadyExists);
    m_settings.SaveGameDeleteFile(0, true);
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
    EXPECT_FALSE(fs::exists(Root() / "Profile1" / "Profile11.sav.sav"));
    // Deleting also refreshes the list. The profile's own file still exists without its slot 0
    // file, and that combination counts as damage, not as an empty slot.
    EXPECT_EQ(m_settings.SaveGameGetHeader(0)->corrupt, 1) << "listed again: its profile lacks a save file";
}

TEST_F(gcGameSettingsSaveGamesTest, ASaveFileThatDoesNotReadLeavesTheBufferAsItWas)
{
    // Buffer 1 holds a good capture while buffer 0 stays empty, so each bad file is tried against
    // both: the empty one must not become available and the full one must not change.
    Capture(1);
    const Bytes before = Buffer(1);
    const int size = m_settings.GetSaveBufferSize();
    // This data has exactly the expected length, so it passes the size check and can fail only on
    // its contents.
    Bytes badCount(static_cast<size_t>(size));
    {
        cOutStream out(badCount.data(), size, false);
        const uint8_t header[gcSaveGameHeader::kStoredSize] = {};
        out.WriteRaw(gcSaveGameHeader::kStoredSize, header);
        // The first count after the zeroed header claims 1000 number sets, where the fixture's
        // settings have one.
        out.Write(1000, 32, true); // number sets
    }
    struct tCase {
        const char* what;
        Bytes data;
    };
    const tCase cases[] = {
        {"another length", Bytes(100)},
        {"a count out of range", badCount},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        Store("Profile11.sav", c.data);
        m_settings.SaveGameLoadFile(0, 0);
        EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kCorruptedSaveFile);
        EXPECT_FALSE(m_settings.IsSaveGameAvailable(0));
        m_settings.SaveGameLoadFile(0, 1);
        EXPECT_EQ(Buffer(1), before);
    }
    EXPECT_TRUE(m_log.Contains("Save game [Profile1:0] corrupt."));
}

TEST_F(gcGameSettingsSaveGamesTest, ACaptureNamingNoMapIsNotRestored)
{
    m_profile->SetNewName("Profile1");
    m_settings.ProfileSave(m_profile, false, true, true); // empty save files
    // Slot 1 was written without a capture. It loads, and the buffer counts as available, so the
    // missing map is noticed only when the restore is handled.
    m_settings.SaveGameLoadFile(1, 0);
    ASSERT_TRUE(m_settings.IsSaveGameAvailable(0));
    SetProgress(4.0f);

    Restore();

    EXPECT_TRUE(m_log.Contains("SaveGameRestore: buffer [0] names no map; not restored."));
    EXPECT_EQ(Progress(), 4.0f);
    EXPECT_FALSE(gcMap::Get()->IsExiting());
    // An invalid map id must not be taken for a different map either: nothing is queued for
    // loading and the running map does not exit.
    EXPECT_FALSE(m_game.GetMapToLoad().IsValid());
    EXPECT_EQ(m_settings.GetFlags(), 0u);
}

TEST_F(gcGameSettingsSaveGamesTest, TheSlotsOfAProfileWithoutSaveFilesAreCorruptOnlyWhileItsFileExists)
{
    // Only the profile's own file is stored, with the right size and no save files beside it. Both
    // slots are then corrupt, and corrupt slots are included in the count of 2.
    Store("Profile1", Bytes(static_cast<size_t>(gcGameSettings::GetProfileBufferSize())));
    m_settings.SaveGameListGames();
    EXPECT_EQ(m_settings.SaveGameGetHeader(0)->corrupt, 1);
    EXPECT_EQ(m_settings.SaveGameGetHeader(1)->corrupt, 1);
    EXPECT_EQ(m_settings.SaveGameGetCount(), 2);

    // Without the profile's file the same missing saves are just empty slots: nothing corrupt, a
    // count of 0, and -1 as the last modified time.
    fs::remove(Root() / "Profile1" / "Profile1.sav");
    m_settings.SaveGameListGames();
    EXPECT_EQ(m_settings.SaveGameGetHeader(0)->corrupt, 0);
    EXPECT_EQ(m_settings.SaveGameGetCount(), 0);
    EXPECT_EQ(m_settings.SaveGameGetLastModified(), -1);
}

// The storage writes a save whole before it takes the name: a save killed half-way, or one
// that fails, leaves the one before loadable, and the failure is what the status says.
TEST_F(gcGameSettingsSaveGamesTest, ASaveKilledOrFailingHalfWayKeepsTheSaveBeforeIt)
{
    // The two saves differ in progress (1 and 2) and play time (100 and 200), so each later check
    // can tell which of them it sees.
    SetProgress(1.0f);
    gcPlayer::Get(0)->SetPlayTime(100);
    Capture();
    m_settings.SaveGameSaveFile(0, 0, true);
    ASSERT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
    SetProgress(2.0f);
    gcPlayer::Get(0)->SetPlayTime(200);
    Capture();

    // The statement runs in a child process. Writing past 64 KiB raises SIGXFSZ there, which ends
    // the process in the middle of the save. The _Exit(0) is reached only if the save stays below
    // the limit, and the expected signal is then missing.
    EXPECT_EXIT(
        {
            const FileSizeLimit limit(64 * 1024);
            m_settings.SaveGameSaveFile(0, 0, true);
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGXFSZ), "");
    {
        // The same limit in the test's own process, but here the write fails without ending it, so
        // the save can report its error.
        const FileSizeLimit limit(64 * 1024, true);
        m_settings.SaveGameSaveFile(0, 0, true);
    }
    EXPECT_EQ(eMemCard::GetStatus(), eMemCard::kSaveError);
    EXPECT_EQ(m_settings.SaveGameGetHeader(0)->timePlayed, 100) << "the listing keeps the save that stays";

    // Buffer 0 holds the second capture, so the file goes into buffer 1. Progress 1 after the
    // restore proves that the first save is still whole on disk.
    m_settings.SaveGameLoadFile(0, 1);
    ASSERT_EQ(eMemCard::GetStatus(), eMemCard::kSuccess);
    Restore(1);
    EXPECT_EQ(Progress(), 1.0f);
}

TEST_F(gcGameSettingsSaveGamesTest, ClearingARegionSetIsLoggedAndNeedsARunningMap)
{
    // The two arguments appear in the log in call order, so the text shows which set was cleared.
    m_settings.SaveGameClear(1, 2);
    EXPECT_TRUE(m_log.Contains("SaveGameClear: Clearing region set [1 / 2]"));
    gcMap::Get()->SetFlag(gcMap::kFlag_Running, false);
    // Different numbers are needed here because the first message is still in the log; without a
    // running map the call must log nothing.
    m_settings.SaveGameClear(3, 4);
    EXPECT_FALSE(m_log.Contains("[3 / 4]"));
}
