// A save game as restore reads it: the input is a capture's data (zeros fill it up to the
// capture-buffer size), saved as the profile's save file of slot 0 in the storage's container,
// loaded into capture buffer 0 and restored into the running map of a game whose settings are
// fuzz::ProfileSettings. A file that does not load must leave the buffer as it was and not
// holding a capture; a restore must end with nothing pending and nothing restoring, and a
// capture naming no map must leave the running map running. The restored game then runs a
// few frames.

#include "support/FuzzGame.h"
#include "support/FuzzProfile.h"

#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/ui/gcViewport.h"

#include "cFoundation/system/cBuildInfo.h"
#include "eRuntime/system/eConfigBase.h"
#include "eRuntime/system/eMemCard.h"
#include "eRuntime/system/eSaveFile.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kFrames = 3;

struct Scope {
    Scope()
    {
        setenv("XDG_DOCUMENTS_DIR", (folder.GetRoot() / "Documents").c_str(), 1);
        eMemCard::Initialize();
        std::filesystem::create_directories(std::filesystem::path(eMemCard::s_smydocuments.Get()) / "Profile1");
        saveFile = (std::filesystem::path(eMemCard::s_smydocuments.Get()) / "Profile1" / "Profile11.sav.sav").string();
        game = gcGame::New(&gcGame::GetGamePool(), nullptr);
        if (game == nullptr) {
            return;
        }
        gcViewport::ConstructAll(); // as the game loop does once: the frames update the interface
        shape = new fuzz::ProfileSettings(game->GetSettings());
        map = game->CreateMap(cGUIDT<gcMap>(fuzz::ProfileSettings::kRunningMap), gcConfig::kWithoutRegions);
    }
    // The map leaves its pools' ring before the engine's pools go at exit.
    ~Scope()
    {
        gcGame::DeleteMap();
        delete shape;
        delete game;
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    const cArray<uint8_t>& Buffer() const { return *game->GetSettings().GetSaveBuffer(0); }

    fuzz::ScratchFolder folder;
    std::string saveFile;
    gcGame* game = nullptr;
    fuzz::ProfileSettings* shape = nullptr;
    gcMap* map = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!fuzz::GameFrameReady()) {
        return 0;
    }
    static Scope scope;
    if (scope.map == nullptr || size > size_t(fuzz::ProfileSettings::kCaptureBytes)) {
        return 0;
    }
    gcGameSettings& settings = scope.game->GetSettings();
    Bytes capture(size_t(fuzz::ProfileSettings::kCaptureBytes), 0);
    if (size > 0) {
        std::memcpy(capture.data(), data, size);
    }
    if (eSaveFile::Write(scope.saveFile.c_str(), cGetBuildId(), capture.data(), static_cast<int32_t>(capture.size()))
        != eMemCard::kSuccess) {
        return 0;
    }
    const cArray<uint8_t>& buffer = scope.Buffer();
    const Bytes before(&buffer[0], &buffer[0] + buffer.GetSize());
    const bool held = settings.IsSaveGameAvailable(0);

    settings.SaveGameLoadFile(0, 0);
    if (eMemCard::GetStatus() != eMemCard::kSuccess) {
        fuzz::Require(Bytes(&buffer[0], &buffer[0] + buffer.GetSize()) == before);
        fuzz::Require(settings.IsSaveGameAvailable(0) == held);
        return 0;
    }
    fuzz::Require(settings.IsSaveGameAvailable(0));
    fuzz::Require(Bytes(&buffer[0], &buffer[0] + buffer.GetSize()) == capture);

    scope.map->SetFlag(gcMap::kFlag_Running, true);
    scope.map->SetFlag(gcMap::kFlag_Exiting, false);
    settings.SaveGameRestore(0);
    settings.HandleSaveGame();
    gcSaveGameHeader header;
    header.Load(capture.data());
    fuzz::Require(!settings.IsSaveGameRestoring());
    fuzz::Require((settings.GetFlags() & (gcGameSettings::kFlag_CapturePending | gcGameSettings::kFlag_RestorePending)) == 0);
    fuzz::Require(header.map.IsValid() || !scope.map->IsExiting());
    // The restored game runs on: its world steps by the restored update-time scale, its
    // interfaces update with whatever dialogs the capture opened.
    for (int frame = 0; frame < kFrames; ++frame) {
        scope.map->Update(eConfigBase::GetUpdateTime());
    }
    return 0;
}
