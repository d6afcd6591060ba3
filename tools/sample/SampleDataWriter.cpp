#include "sample/SampleDataWriter.h"

#include "sample/SampleCrateWriter.h"
#include "sample/SampleFiles.h"
#include "sample/SampleLayout.h"
#include "sample/SampleLoadingScreenWriter.h"
#include "sample/SampleMapWriter.h"
#include "sample/SampleParticleWriter.h"
#include "sample/SamplePlayerWriter.h"
#include "sample/SampleSoundWriter.h"
#include "sample/SampleWaterDropWriter.h"
#include "sample/SampleValues.h"

#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcEnumerationEntry.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcStateMessages.h"
#include "gcKernel/script/gcVariable.h"
#include "gcKernel/settings/gcConfig.h"
#include "gcKernel/settings/gcConfiguration.h"
#include "gcKernel/ui/gcLoadingScreen.h"
#include "gcKernel/ui/gcUIDialog.h"
#include "gcKernel/ui/gcUITextControl.h"

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/eSprite.h"
#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cStr.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// A map to write: its GUID, its name, and what it holds beside the empty map's parts.
struct MapFile {
    cGUID guid;
    const char* name;
    bool playScene;
    bool player;
    bool quitTimer;
    bool handsOver; // to the play map, at its start
};

// In the order of the game's "Maps".
constexpr MapFile kMaps[] = {
    {sample::kFrontMap, "Front Map", false, false, false, true},
    {sample::kPlayMap, "Play Map", true, true, false, false},
    {sample::kCiMap, "CI Map", true, false, true, false},
};
static_assert(kMaps[sample::kPlayMapIndex].guid == sample::kPlayMap);
static_assert(kMaps[sample::kCiMapIndex].guid == sample::kCiMap);

// The fire pools' budgets (a pool's range is twice its budget). The fire system's fixed
// tables take about 4.13 MB of "Fire 1"'s range (the overlap finder, the surface kind's
// nodes) and 1.95 MB of "Fire 2"'s; the whole patch burning, with steam over it, takes about
// 0.1 MB more of "Fire 1" (its flames and their particle systems), the crate's flames and
// steam a few KB of "Fire 2". The default 2 MiB leaves "Fire 1" 0.07 MB: too little for the
// patch. 3 MiB leaves it 2.2 MB, "Fire 2" keeps 2.2 MB at 2 MiB.
constexpr uint32_t kFire1Budget = 3u << 20; // bytes
constexpr uint32_t kFire2Budget = 2u << 20;

// The configuration start-up loads: the current platform's defaults, with the images the
// sample textures are made of and the fire pools' budgets.
bool WriteConfiguration()
{
    gcConfiguration* const configuration = gcConfiguration::Create();
    if (configuration == nullptr) {
        return false;
    }
    configuration->GetEngineConfig()->SetImageFileFormat(eConfigBase::kPNG);
    gcConfig& game = *configuration->GetGameConfig();
    const cPropertyGroup& pools = *game.GetProperties();
    if (!pools.FindProperty("Fire 1")->SetValue(game, kFire1Budget) ||
        !pools.FindProperty("Fire 2")->SetValue(game, kFire2Budget)) {
        cLogError_("emSampleData: the fire pools' budgets are refused.");
        gcConfiguration::Uninitialize();
        return false;
    }
    const bool saved = sample::SaveObject(*configuration);
    gcConfiguration::Uninitialize();
    if (!saved) {
        return false;
    }
    if (!gcConfiguration::Initialize()) {
        cLogError_("emSampleData: the configuration does not load.");
        gcConfiguration::Uninitialize();
        return false;
    }
    return true; // current for what follows
}

bool WriteMap(gcGame& game, const MapFile& file)
{
    gcMap* const map = game.CreateMap(cGUIDT<gcMap>(file.guid), gcConfig::kWithoutRegions);
    if (map == nullptr) {
        return false;
    }
    map->SetName(file.name);
    sample::SampleMapWriter writer(*map);
    if (file.handsOver) {
        writer.AddHandOver();
    }
    bool written = (!file.playScene || (writer.AddPlayScene() && writer.AddRound())) && (!file.player || writer.AddPlayer())
        && (!file.quitTimer || (writer.AddFireTimers() && writer.AddCrateFlameLog() && writer.AddCrateShot()
            && writer.AddSaveGame() && writer.AddQuitTimer(sample::kCiFrames)))
        && writer.Save();
    gcGame::DeleteMap();
    if (written && game.LoadMap(cGUIDT<gcMap>(file.guid), true) == nullptr) {
        cLogError_("emSampleData: the map [%s] does not load.", file.name);
        written = false;
    }
    gcGame::DeleteMap();
    return written;
}

static_assert(sample::kLoadingScreen == gcGame::kGUID, "the game object loads behind its default screen");

// The screen's main dialog's first control is a text control whose text is the title.
bool ShowsTitle(const gcLoadingScreen* screen)
{
    const gcUIDialog* const dialog = screen != nullptr ? screen->GetMainDialog() : nullptr;
    const gcUITextControl* const title =
        dialog != nullptr && dialog->GetNumControls() >= 1 ? dynamic_cast<const gcUITextControl*>(dialog->GetControlByIndex(0))
                                                            : nullptr;
    const std::u16string text(sample::kTitle, sample::kTitle + std::char_traits<char>::length(sample::kTitle));
    return title != nullptr && title->GetText() != nullptr && text == title->GetText();
}

// The loading screen, written into the game's loading pool and read back from its file.
bool WriteLoadingScreen(gcGame& game)
{
    const cGUIDT<gcLoadingScreen> guid(sample::kLoadingScreen);
    gcLoadingScreen* const screen = game.CreateLoadingScreen(guid);
    if (screen == nullptr) {
        return false;
    }
    screen->SetName("Loading");
    sample::SampleLoadingScreenWriter writer(*screen);
    bool written = writer.AddDialog() && writer.Save();
    game.DeleteLoadingScreen();
    const gcLoadingScreen* const loaded = written ? game.LoadLoadingScreen(guid) : nullptr;
    if (written && !ShowsTitle(loaded)) {
        cLogError_("emSampleData: the loading screen does not load back with its dialog and title.");
        written = false;
    }
    game.DeleteLoadingScreen();
    return written;
}

// The game object start-up loads, listing the maps; its pools take their sizes from the
// configuration, which is current while it is written.
bool WriteGame(gcGame& game, const sample::FactoryFiles& files)
{
    cArray<cGUIDT<gcMap>> maps;
    for (const MapFile& map : kMaps) {
        maps.SetSize(maps.GetSize() + 1, cGUIDT<gcMap>(map.guid));
    }
    game.SetMaps(maps);
    game.SetInitialMap(cGUIDT<gcMap>(sample::kFrontMap));
    const cGUIDT<gcLoadingScreen> screen(sample::kLoadingScreen);
    cArray<cGUIDT<gcLoadingScreen>> screens;
    screens.SetSize(1, screen);
    game.SetLoadingScreens(screens);
    game.SetDefaultLoadingScreen(screen);
    game.SetGameLoadingScreen(screen);
    if (!files.Save(game)) {
        return false;
    }
    gcGame::DeleteGame();
    gcGame* const loaded = gcGame::Create();
    if (loaded == nullptr || !loaded->Load() || loaded->GetInitialMap() != cGUIDT<gcMap>(sample::kFrontMap) ||
        loaded->GetDefaultLoadingScreen() != screen) {
        cLogError_("emSampleData: the game object [Games/%08X%08X.gam] does not load back.", gcGame::kGUID.word0,
                   gcGame::kGUID.word1);
        return false;
    }
    return true;
}

// The game's "System Messages": entry n names system message n, as the state machines of
// the maps send and handle them.
bool AddSystemMessages(gcGame& game, sample::FactoryFiles& files)
{
    gcEnumeration* const messages = files.AddNew<gcEnumeration>(game.GetGroup(gcGame::kEnumerations),
        &gcGame::GetGamePool(), sample::guid::kSystemMessages, "System Messages");
    if (messages == nullptr) {
        return false;
    }
    const cEnum* const names = cGetEnum(gcStateMessages::gcSystemMessage {});
    for (int n = 0; n < gcStateMessages::kNumSystemMessages; ++n) {
        gcEnumerationEntry* const entry = gcEnumerationEntry::New(&gcGame::GetGamePool(), messages);
        entry->SetName(names->GetEntryName(n));
        gcEnumEntryRef added;
        messages->AddNew(entry, &added);
    }
    game.SetSystemMessages(cHandleT<gcEnumeration>(messages));
    return true;
}

// The game's save games: its settings' one profile and one capture buffer, without save
// slots, and the count of its restores ("Restores"), which its "OnGameRestored" raises.
bool AddSaveGames(gcGame& game, sample::FactoryFiles& files)
{
    game.GetSettings().SetCounts(1, 0, 1);
    gcVariable* const restores = files.AddNew<gcVariable>(game.GetGroup(gcGame::kVariables), &gcGame::GetGamePool(),
        sample::guid::kRestores, sample::kRestoresName);
    if (restores == nullptr) {
        return false;
    }
    const sample::Values v(&gcGame::GetGamePool());
    gcEvent& restored = game.GetEvent(gcGame::kOnGameRestored);
    sample::Values::Append(restored.GetExpressions(), &restored,
        v.Assign(v.Variable(restores), v.Number(1.0f), gcDoSetValue::kAdd));
    return true;
}

bool WriteGameAndMaps()
{
    gcGame* const game = gcGame::Create();
    sample::FactoryFiles files; // the game's
    bool written = game != nullptr && AddSystemMessages(*game, files) && AddSaveGames(*game, files) &&
        sample::SampleSoundWriter(*game, files).AddSounds() && sample::SampleParticleWriter(*game, files).AddParticles() &&
        sample::SampleCrateWriter(*game, files).AddCrateModel() && sample::SampleWaterDropWriter(*game, files).AddWaterDrop() &&
        sample::SamplePlayerWriter(*game, files).AddPlayerTemplate() && WriteLoadingScreen(*game);
    for (const MapFile& map : kMaps) {
        written = written && WriteMap(*game, map);
    }
    written = written && WriteGame(*game, files);
    gcGame::Destroy();
    gcGame::DeleteGame();
    return written;
}

} // namespace

namespace sample {

bool WriteSampleData(const char* folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    cFileSystem::EnableBackups(false);
    cFile::SetDataDirectory(folder);
    // Sizes, offsets and scales are authored for a 720-line screen, and a block stores a
    // value set on another screen brought back to 720 lines: author on one.
    const int screenHeight = eVideoPlatform::s_nBufferHeight;
    eVideoPlatform::s_nBufferHeight = static_cast<int>(eSprite::kAuthoredHeight);
    const bool written = WriteConfiguration() && WriteGameAndMaps();
    eVideoPlatform::s_nBufferHeight = screenHeight;
    gcConfiguration::Uninitialize();
    return written;
}

} // namespace sample
