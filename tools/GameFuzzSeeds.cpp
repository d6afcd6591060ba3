// The seeds of the game frame's targets, written by the system's own writers: the game
// configuration's own file as start-up loads it and its parts as blocks in a row, and the
// offline storefront's account file, the game object's, the map's, a region's and a loading
// screen's files, empty and filled, and a region's and a loading screen's old blocks; the
// viewport's and the interface's blocks; the widget base's, the widget group's, the controls'
// and the dialog's blocks, an interface's stream of its open dialogs; the room and static
// instances; the profile files, a profile's options and captures of the running game; the
// map's save-game state and its lists of dynamically loaded objects; entity templates, empty
// and filled with their configurations, and a block of version 16; the save-game capture of
// dynamic entities; scorch files from the exporter.

#include "SeedFolder.h"

#include "builders/StaticModelWorldBuilder.h"

#include "support/FuzzControllerTemplate.h"
#include "support/FuzzEntities.h"
#include "support/FuzzFlameTemplate.h"
#include "support/FuzzMapState.h"
#include "support/FuzzProfile.h"
#include "support/FuzzScorch.h"
#include "support/FuzzSubGeoms.h"
#include "support/FuzzWidget.h"

#include "gcKernel/action/gcDoLog.h"
#include "gcKernel/entity/controller/gcEntityAnimationConfigSet.h"
#include "gcKernel/entity/controller/gcEntityAttackSet.h"
#include "gcKernel/entity/controller/gcEntityAttackState.h"
#include "gcKernel/entity/controller/gcEntityCustomAnimation.h"
#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/entity/controller/gcEntityGeomConfig.h"
#include "gcKernel/entity/controller/gcEntityAnimationConfigSet.h"
#include "gcKernel/entity/controller/gcEntityAttackSet.h"
#include "gcKernel/entity/controller/gcLookAtController.h"
#include "gcKernel/entity/controller/gcLookAtControllerTemplate.h"
#include "gcKernel/entity/controller/gcNPCBipedControllerTemplate.h"
#include "gcKernel/entity/controller/gcNPCFlyingControllerTemplate.h"
#include "gcKernel/entity/controller/gcPCBipedControllerTemplate.h"
#include "gcKernel/entity/controller/gcPartialBodyControllerTemplate.h"
#include "gcKernel/entity/controller/gcPartialEntityController.h"
#include "gcKernel/entity/controller/gcProjectileControllerTemplate.h"
#include "gcKernel/entity/controller/gcRigidBodyControllerTemplate.h"
#include "gcKernel/entity/controller/gcSimpleControllerTemplate.h"
#include "gcKernel/entity/controller/gcStationaryControllerTemplate.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityRelationship.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/entity/gcEntityTemplateRelationship.h"
#include "gcKernel/entity/gcMsgAckEntityState.h"
#include "gcKernel/entity/gcMsgAttachEntity.h"
#include "gcKernel/entity/gcMsgEntityMoveTo.h"
#include "gcKernel/entity/gcMsgEntityDestroy.h"
#include "gcKernel/entity/controller/gcEntityAttackSet.h"
#include "gcKernel/entity/controller/gcEntityCustomAttack.h"
#include "gcKernel/entity/controller/gcSurface.h"
#include "gcKernel/entity/gcMsgEntitySpawn.h"
#include "gcKernel/entity/gcMsgUpdateEntityState.h"
#include "gcKernel/entity/gcMsgUpdateEntityStateSimulated.h"
#include "gcKernel/fire/gcFireCont.h"
#include "gcKernel/fire/gcFireContFireSpreaderTemplate.h"
#include "gcKernel/fire/gcFireContHuman.h"
#include "gcKernel/fire/gcFireContHumanTemplate.h"
#include "gcKernel/fire/gcFireContGasJetTemplate.h"
#include "gcKernel/fire/gcFireContFirePathTemplate.h"
#include "gcKernel/fire/gcFireContSurfaceTemplate.h"
#include "gcKernel/fire/gcFireDetector.h"
#include "gcKernel/fire/gcFireVolume.h"
#include "gcKernel/fire/gcFlameFireSpreaderTemplate.h"
#include "gcKernel/fire/gcFlameGasJetPilotTemplate.h"
#include "gcKernel/fire/gcFlameGasJetTemplate.h"
#include "gcKernel/fire/gcFlameFirePathTemplate.h"
#include "gcKernel/fire/gcFlameSurfaceTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"
#include "gcKernel/fire/gcStaticScorchExporter.h"
#include "gcKernel/fire/gcFireContExplodeableTemplate.h"
#include "gcKernel/fire/gcFlameExplosionTemplate.h"
#include "gcKernel/fire/gcFireContDynamicObjTemplate.h"
#include "gcKernel/fire/gcFlameDynObjTemplate.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/map/gcRegion.h"
#include "gcKernel/map/gcRegionSetGroup.h"
#include "gcKernel/map/gcRoomInstance.h"
#include "gcKernel/map/gcStaticInstance.h"
#include "gcKernel/net/gcReplicationVisitor.h"
#include "gcKernel/script/data/gcFloatSet.h"
#include "gcKernel/script/gcConstant.h"
#include "gcKernel/script/gcEnumerationEntry.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/gcStateMessages.h"
#include "gcKernel/script/gcTimer.h"
#include "gcKernel/script/gcTrigger.h"
#include "gcKernel/script/gcVariable.h"
#include "gcKernel/settings/gcConfig.h"
#include "gcKernel/settings/gcConfiguration.h"
#include "gcKernel/settings/gcGameSettings.h"
#include "gcKernel/settings/gcGenericSubscriber.h"
#include "gcKernel/settings/gcLightingConfig.h"
#include "gcKernel/settings/gcProfileSubscriber.h"
#include "gcKernel/settings/gcSaveGameSubscriber.h"
#include "gcKernel/ui/gcLoadingScreen.h"
#include "gcKernel/ui/gcUI.h"
#include "gcKernel/ui/gcUIDialog.h"
#include "gcKernel/ui/gcUITextControl.h"
#include "gcKernel/ui/gcUIWidgetGroup.h"
#include "gcKernel/ui/gcViewport.h"
#include "gcKernel/value/gcValNumber.h"

#include "nwLink/config/nwLinkConfig.h"

#include "storefront/osStorefrontRecord.h"

#include "eRuntime/geom/eGeom.h"
#include "eRuntime/geom/eStaticModelTemplate.h"
#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/nav/ePoint.h"
#include "eRuntime/system/eMemCard.h"
#include "eRuntime/world/eRoomEnvironment.h"

#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cStaticMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cBuildInfo.h"
#include "mAlgebra/mOCS.h"
#include "cFoundation/text/cStr.h"
#include "cFoundation/text/cString.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every budget and buffer size away from its default, the byte budgets odd ones out.
void ChangeBudgets(gcConfig& config)
{
    // Each property is looked up by its display name and dereferenced at once, so the strings must
    // match names in the config's property table letter for letter. The braces fix the type handed
    // to SetValue: uint32_t for the three budgets, int32_t for the buffer size.
    const cPropertyGroup* const properties = config.GetProperties();
    properties->FindProperty("Game Main")->SetValue(config, uint32_t {0x400000});
    // In numbers: 0x300000 is 3 MiB, against the 4 MiB (0x400000) that "Game Main" got on the line
    // before.
    properties->FindProperty("Region")->SetValue(config, uint32_t {0x300000}); // past half the map's
    // 0x12345 is 74,565, an odd number, so it is no multiple of any power of two and comes back
    // changed from a reader that rounds or aligns budgets.
    properties->FindProperty("Particles")->SetValue(config, uint32_t {0x12345});
    properties->FindProperty("Profile Buffer Size")->SetValue(config, int32_t {512});
}

// The current configuration's file, as Save writes it into a scratch data folder.
std::string SavedConfiguration()
{
    // The folder object stays in scope until the bytes have been read, so the saved file is still
    // there when the stream opens it. The data directory is not set back on return; code that
    // saves later has to set its own, as WriteObjectSeeds does.
    const fuzz::ScratchFolder folder;
    cFile::SetDataDirectory(folder.GetRoot().c_str());
    cFileSystem::EnableBackups(false);
    cStr name;
    // The name is asked for after the data directory has been set, and the same name then serves
    // to create the parent folders and to open the file. Asking earlier could give a path outside
    // the scratch folder.
    gcConfiguration::Get()->GetFilename(&name);
    std::filesystem::create_directories(std::filesystem::path(name.Get()).parent_path());
    gcConfiguration::Get()->Save();
    std::ifstream in(name.Get(), std::ios::binary);
    // The empty braces are the end-of-stream iterator. If the file could not be opened, the first
    // iterator already equals it and the result is an empty string rather than an error.
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    return bytes;
}

} // namespace

// Makes two passes, defaults and then changed, and writes two seeds in each: the file that the
// global configuration saves, and a row of blocks from separate config objects that never touch
// the global one. If the configuration cannot be created the function returns, keeping the seeds
// written so far.
void WriteGameConfigSeeds(const SeedFolder& seeds)
{
    for (const bool changed : {false, true}) {
        // A new configuration per pass means that the changed values are set on fresh defaults. It
        // has to be matched by Uninitialize before the next pass calls Create again.
        gcConfiguration* const configuration = gcConfiguration::Create();
        if (configuration == nullptr) {
            return;
        }
        if (changed) {
            ChangeBudgets(*configuration->GetGameConfig());
            configuration->GetNetworkConfig()->SetGamespyTitleName("seed title");
        }
        // SavedConfiguration takes no argument and works on gcConfiguration::Get(), so it has to
        // run after the changes above and before Uninitialize below.
        seeds.Write(changed ? "file-changed" : "file-defaults", SavedConfiguration());
        gcConfiguration::Uninitialize();

        // These five objects are built on their own, with a null argument, after the global
        // configuration is gone. In the changed pass the game, lighting and PSP ones get new
        // values, while the base network and PS2 ones keep their defaults in both seeds.
        gcConfig game(nullptr);
        gcLightingConfig lighting(nullptr);
        nwConfigBase network(nullptr);
        nwConfigPS2 networkPs2(nullptr);
        nwConfigPSP networkPsp(nullptr);
        if (changed) {
            ChangeBudgets(game);
            lighting.GetProperties()->FindProperty("Lighting Quality")->SetValue(lighting, int32_t {4});
            networkPsp.SetDevSSID("seed network");
        }
        seeds.WriteDataFile(changed ? "blocks-changed" : "blocks-defaults", [&](cFile& file) {
            // The casts give the braced list one element type, const cBase*, which the compiler
            // could not deduce from five different pointer types. They also make the loop call
            // Write through the common base.
            for (const cBase* object : {static_cast<const cBase*>(&game), static_cast<const cBase*>(&lighting),
                                        static_cast<const cBase*>(&network), static_cast<const cBase*>(&networkPs2),
                                        static_cast<const cBase*>(&networkPsp)}) {
                // An object is written twice before the next one follows, so the blocks stand as
                // game, game, lighting, lighting and so on. Whatever reads this seed depends on
                // that order and on the pairs.
                object->Write(file);
                object->Write(file);
            }
        });
    }
}

// Writes the account record as text at two moments of its life: with only a user id, and with two
// achievements unlocked. The same record is used throughout, so the first seed has to be written
// before the first Unlock.
void WriteStorefrontSeeds(const SeedFolder& seeds)
{
    osStorefrontRecord record;
    record.SetUserId(0x0110000100000042u);
    seeds.Write("new-account", record.ToText());
    record.Unlock("TUTORIAL_COMPLETE", 1611129903);
    // 4294967295 is 2^32 - 1, the largest value 32 unsigned bits can hold, so the text carries a
    // number at the very end of that range next to an ordinary one.
    record.Unlock("SLAY_DRAGONS", 4294967295u);
    seeds.Write("two-achievements", record.ToText());
}

namespace {

// Maps, loading screens and an event in every slot, each event a comment naming it.
void FillGame(gcGame& game)
{
    cArray<cGUIDT<gcMap>> maps;
    // The list is first sized with empty references and then filled with the ids 0x100, 0x101 and
    // 0x102, each paired with 7. The initial map is the middle one, so a reader that just takes
    // the first entry gives a different result.
    maps.SetSize(3, {});
    for (int i = 0; i < 3; ++i) {
        maps[i] = cGUIDT<gcMap>(cGUID(0x100u + unsigned(i), 7));
    }
    game.SetMaps(maps);
    game.SetInitialMap(maps[1]);
    cArray<cGUIDT<gcLoadingScreen>> screens;
    // Both entries are filled with the same id, so the list holds a duplicate. The default screen
    // repeats it once more, while the game loading screen takes its id from gcGame::kGUID instead
    // of from this list.
    screens.SetSize(2, cGUIDT<gcLoadingScreen>(cGUID(0x200, 9)));
    game.SetLoadingScreens(screens);
    game.SetDefaultLoadingScreen(screens[0]);
    game.SetGameLoadingScreen(cGUIDT<gcLoadingScreen>(gcGame::kGUID));
    for (int i = 0; i < gcGame::kNumEvents; ++i) {
        gcEvent& event = game.GetEvent(static_cast<gcGame::gcEvents>(i));
        // The pool is found from the event's own address, so this works only on a game that itself
        // lives in a pool, as one made with gcGame::New does. The log is handed to the event's
        // expression list and is not deleted here.
        gcDoLog* const log = gcDoLog::New(cMemPool::GetPoolFromPtr(&event), &event);
        log->SetMessage(gcGame::GetEventName(i));
        event.GetExpressions().AddExpression(log);
    }
}

// The object's saved file ("file-…") and its block alone ("block-…"), "filled" or "empty".
void WriteObjectSeeds(const SeedFolder& seeds, cObject& object, bool filled)
{
    // The seed names depend on nothing but the filled flag, so one seed folder takes one empty and
    // one filled object from this helper. A second call with the same flag would use the same two
    // names again.
    const fuzz::ScratchFolder folder;
    cFile::SetDataDirectory(folder.GetRoot().c_str());
    cFileSystem::EnableBackups(false);
    cStr name;
    // As in SavedConfiguration, the file name is asked for only once the data directory points at
    // the scratch folder. Save is then expected to write to exactly this name, since the stream
    // below opens it.
    object.GetFilename(&name);
    std::filesystem::create_directories(std::filesystem::path(name.Get()).parent_path());
    object.Save();
    std::ifstream in(name.Get(), std::ios::binary);
    seeds.Write(filled ? "file-filled" : "file-empty", std::string(std::istreambuf_iterator<char>(in), {}));
    // The object is not touched between Save and this Write, so the file and the block describe
    // the same state and differ only in what saving puts around the block.
    seeds.WriteDataFile(filled ? "block-filled" : "block-empty", [&](cFile& file) { object.Write(file); });
}

} // namespace

// Sets up what a game needs in a fixed order, the configuration, then the memory of the game pool,
// then the game in that pool, and takes it down in reverse. In between, it writes an untouched
// game and a filled one.
void WriteGameFileSeeds(const SeedFolder& seeds)
{
    // The || stops at the first failure, so the pool asks for its 8 MiB (8,388,608 bytes) only
    // when the configuration exists.
    if (gcConfiguration::Create() == nullptr ||
        !gcGame::GetGamePool().GetAllocator()->AllocPoolMemory(8 * 1024 * 1024, nullptr)) {
        return;
    }
    for (const bool filled : {false, true}) {
        // Each pass makes a game of its own and deletes it at the end, so the filled seed starts
        // from the same defaults as the empty one. When New fails, the loop is left with break and
        // not return, so that the pool and the configuration are still given back below.
        gcGame* const game = gcGame::New(&gcGame::GetGamePool(), nullptr);
        if (game == nullptr) {
            break;
        }
        if (filled) {
            FillGame(*game);
        }
        WriteObjectSeeds(seeds, *game, filled);
        delete game;
    }
    gcGame::GetGamePool().GetAllocator()->FreePoolMemory();
    gcConfiguration::Uninitialize();
}

// A default viewport and a default interface, written in pairs into one file: viewport, viewport,
// interface, interface. Nothing is set on either, and both are const, so the seed holds just what
// the constructors leave.
void WriteViewportSeeds(const SeedFolder& seeds)
{
    const gcViewport viewport(nullptr);
    const gcUI ui(nullptr);
    seeds.WriteDataFile("viewport-and-ui", [&](cFile& file) {
        for (const cBase* object : {static_cast<const cBase*>(&viewport), static_cast<const cBase*>(&ui)}) {
            object->Write(file);
            object->Write(file);
        }
    });
}

namespace {

// Each controller kind's replicated state while it fades, its model scaled and its target a
// point, as the seed "state-<kind index>".
void WriteSubGeomStateSeed(const SeedFolder& seeds, const std::vector<gcSubGeomController*>& controllers)
{
    eDynamicModel model(nullptr);
    for (size_t i = 0; i < controllers.size(); ++i) {
        gcSubGeomController* const controller = controllers[i];
        // The controller gets the shared local model and no first argument. The fade towards
        // opacity 0 over 600 is started afterwards and no time passes before the capture, so the
        // stream holds a fade that has just begun.
        controller->SetUp(nullptr, &model);
        controller->SetOpacity(0.0f, cTimeValue(600));
        // IsA guards the static_cast. A controller that is of neither kind has nothing but the
        // fade to show in its state. The target given to a particle system controller is an empty
        // handle, not a real point.
        if (controller->IsA(gcDynamicModelController::Type())) {
            static_cast<gcDynamicModelController*>(controller)->SetScale(2.5f, eGeom::kGeomScaleAxes);
        } else if (controller->IsA(gcParticleSystemController::Type())) {
            static_cast<gcParticleSystemController*>(controller)->SetTargetPoint(cHandleT<ePoint>());
        }
        // The stream writes into a fixed buffer of 256 bytes, so one controller's state has to fit
        // in it. Afterwards the string is cut to the bytes really written, so no zero padding gets
        // into the seed.
        std::string bytes(256, '\0');
        cOutStream out(bytes.data(), static_cast<int>(bytes.size()), false);
        gcReplicationVisitor capture(gcReplicationVisitor::MemCardWrite);
        capture.SetMemCardStream(&out);
        controller->Replicate(&capture);
        bytes.resize(static_cast<size_t>(out.NumBytesWritten()));
        seeds.Write(("state-" + std::to_string(i)).c_str(), bytes);
        // The controllers outlive this function, because the caller deletes them, but the model is
        // a local. Setting them up with null again takes the model away before it is destroyed;
        // without it they would keep a pointer to a dead object.
        controller->SetUp(nullptr, nullptr);
    }
}

} // namespace

// Builds each configuration type twice, once left alone and once filled, and each controller type
// once. The "plain" and "filled" files then differ only in the configurations; the controllers'
// and the partial controller's blocks are the same in both.
void WriteSubGeomSeeds(const SeedFolder& seeds)
{
    // The pool is declared before the objects made in it, so it is destroyed last, after the
    // deletes at the end of the function.
    cStaticMemPool pool("Sub Geom Seeds", 256 * 1024, 0);
    std::vector<gcEntityGeomConfig*> plain;
    std::vector<gcEntityGeomConfig*> filled;
    for (const cType* type : fuzz::SubGeomConfigTypes()) {
        plain.push_back(static_cast<gcEntityGeomConfig*>(type->New(&pool, nullptr)));
        gcEntityGeomConfig* const config = static_cast<gcEntityGeomConfig*>(type->New(&pool, nullptr));
        config->SetAttachNode(cName("Hand"));
        config->SetStartDelay(cTimeValue(1200));
        config->SetOffset(mVec3(1.0f, -2.0f, 0.5f));
        config->SetHPR(mVec3(90.0f, -45.0f, 10.0f));
        config->SetControllable(true);
        filled.push_back(config);
    }
    // The last entry is cast to gcGeomCurveConfig without a check, so fuzz::SubGeomConfigTypes()
    // has to keep the curve configuration at its end. With another type appended behind it, these
    // setters would write into an object of the wrong class.
    gcGeomCurveConfig* const curve = static_cast<gcGeomCurveConfig*>(filled.back());
    curve->SetCollideEvents(true);
    curve->SetSegments(3);
    curve->SetOverrideParams(gcDesiredEventParams::New(&pool, curve));
    curve->SetSurfaceMask(cBitmask(0x0000F00Fu));
    curve->SetGenerateSurfaceTouch(true);
    // Both entries start as helpers around an empty handle; the second is then switched to the
    // initiator rule. The list so covers an entity named by handle and one named by rule.
    curve->GetIgnoreEntities().SetSize(2, gcDesiredEntityHelper(cHandle()));
    curve->GetIgnoreEntities()[1].SetRule(gcDesiredEntityHelper::kInitiator);
    std::vector<gcSubGeomController*> controllers;
    for (const cType* type : fuzz::SubGeomControllerTypes()) {
        controllers.push_back(static_cast<gcSubGeomController*>(type->New(&pool, nullptr)));
    }
    const gcPartialEntityController* const partial = gcPartialEntityController::New(&pool, nullptr);
    // The loop runs over the addresses of the two vectors, so comparing the pointer with &plain is
    // enough to choose the seed's name.
    for (const std::vector<gcEntityGeomConfig*>* configs : {&plain, &filled}) {
        seeds.WriteDataFile(configs == &plain ? "plain" : "filled", [&](cFile& file) {
            for (const gcEntityGeomConfig* config : *configs) {
                config->Write(file);
                config->Write(file);
            }
            for (const gcSubGeomController* controller : controllers) {
                controller->Write(file);
                controller->Write(file);
            }
            partial->Write(file);
            partial->Write(file);
        });
    }
    // This comes after the two files on purpose: it sets opacity, scale and target on the
    // controllers, and the blocks above are meant to hold them as New made them.
    WriteSubGeomStateSeed(seeds, controllers);
    delete partial;
    // The controllers are deleted from last to first, the reverse of the order in which they were
    // made, and before the configurations.
    for (std::vector<gcSubGeomController*>::reverse_iterator it = controllers.rbegin(); it != controllers.rend(); ++it) {
        delete *it;
    }
    for (gcEntityGeomConfig* config : filled) {
        delete config;
    }
    for (gcEntityGeomConfig* config : plain) {
        delete config;
    }
}

// Sets the fields that all widget kinds share; FillGroup and FillControl both begin with it and
// then add their own. The widget has to live in a pool, because the handlers are allocated in the
// pool found from its address.
void FillWidget(gcUIWidget& widget)
{
    widget.SetName("UIGrpScrollWindow");
    widget.SetOffset(mVec2(12.0f, -7.5f));
    widget.SetCellPadLeftTop(mVec2(2.0f, 3.0f));
    widget.SetCellPadRightBottom(mVec2(4.0f, 5.0f));
    widget.SetRoll(30.0f);
    widget.SetOrigin(eSprite::kLowerRight);
    widget.SetNeighbor(gcUIWidget::kRight, cSubHandleT<gcUIWidget>(0x50003));
    widget.SetWidgetFlag(gcUIWidget::kFocusable | gcUIWidget::kNoConfirm | gcUIWidget::kKeepVisibleSize, true);
    // The message number is not given to the handler; it only chooses the action. As the step of 3
    // flips between even and odd, the actions alternate: from an even start, message 0 traps, 3
    // raises an event, 6 traps again.
    for (int message = gcStateMessages::kUIConfirm; message <= gcStateMessages::kUIUpdate; message += 3) {
        gcMessageHandler* const handler = gcMessageHandler::New(cMemPool::GetPoolFromPtr(&widget), nullptr);
        handler->SetAction(message % 2 == 0 ? gcMessageHandler::kTrap : gcMessageHandler::kEvent);
        widget.GetMessageHandlers().Add(handler);
    }
}

// A 2 x 3 scrollable group with its own frame: a nested group with a widget group inside it,
// two groups sharing a cell, and one stored without a handle (which a read drops).
void FillGroup(gcUIWidgetGroup& group, cMemPool* pool)
{
    FillWidget(group);
    group.SetDimensions(2, 3);
    group.SetWidgetGroupFlag(gcUIWidgetGroup::kScrollable | gcUIWidgetGroup::kResizable3x3Local, true);
    group.SetScrollPos(mVec2(1.25f, -3.0f));
    group.SetFixedSize(0, 120.0f);
    group.SetFixedSize(1, 48.0f);
    // One cell per child, and all of them inside the 2 by 3 grid: children 0 and 1 share the first
    // cell, child 2 takes the cell at the far corner, and child 3, the one without a handle, takes
    // (0, 1).
    const gcUICell cells[] = {{0, 0}, {0, 0}, {1, 2}, {0, 1}};
    for (int n = 0; n < 4; ++n) {
        gcUIWidgetGroup* const child = gcUIWidgetGroup::New(pool, nullptr);
        // The children get the sizes 1 x 1 to 1 x 4, so each can be told from the others after a
        // read. The first three take the handles 1, 2 and 3, and the inner group takes 9, which
        // keeps it clear of them.
        child->SetDimensions(1, n + 1);
        if (n != 3) {
            child->SetHandle(cSubHandleT<gcUIWidget>::Generate(n + 1));
        }
        if (n == 2) {
            gcUIWidgetGroup* const inner = gcUIWidgetGroup::New(pool, nullptr);
            inner->SetDimensions(1, 1);
            inner->SetHandle(cSubHandleT<gcUIWidget>::Generate(9));
            child->InsertInDrawOrder(gcUICell(0, 0), inner, nullptr);
        }
        // From here the group holds the child. Callers delete only the outer group, so nothing in
        // this function may also be deleted elsewhere.
        group.InsertInDrawOrder(cells[n], child, nullptr);
    }
}

// A control sized on its own, tiled and overlaid, with one sprite of its three.
void FillControl(gcUIControl& control)
{
    FillWidget(control);
    // The flag for taking the size from the sprite is cleared first, so that the sizes 96 and 24
    // set below are the control's own.
    control.SetControlFlag(gcUIControl::kUseSpriteSize, false);
    control.SetControlFlag(gcUIControl::kTileTextures | gcUIControl::kOverlayFocus, true);
    control.SetSpriteSize(0, 96.0f);
    control.SetSpriteSize(1, 24.0f);
    control.SetOpacityByte(180);
}

// A text control with a buffer, both parameter lists and every text flag.
void FillTextControl(gcUITextControl& control)
{
    FillControl(control);
    control.SetTextBufferSize(64);
    control.SetNumTextFloatParams(2);
    // The counts come before the sizes, as the indexes 0 and 2 exist only once there are three
    // string parameters. Parameter 1 is left with the size it starts with, and parameter 2 gets
    // size 1, the smallest above zero.
    control.SetNumTextStringParams(3);
    control.SetTextStringParamSize(0, 16);
    control.SetTextStringParamSize(2, 1);
    control.SetTextMarginsLeftTop(mVec2(2.0f, 1.0f));
    control.SetTextMarginsRightBottom(mVec2(3.0f, 4.0f));
    control.SetJustification(eSprite::kUpperRight);
    control.SetWordBreakWidth(200);
    control.SetTextControlFlag(gcUITextControl::kWordBreak | gcUITextControl::kDropShadowText |
                                   gcUITextControl::kEllipsis | gcUITextControl::kPassword,
                               true);
}

// Four kinds of widget, the plain widget, the group, the control and the text control, are each
// made twice, untouched and filled. All eight go into one file, in pairs.
void WriteWidgetSeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("fuzz seeds widgets", 256 * 1024, 0);
    fuzz::PlainWidget* const plain = fuzz::PlainWidget::New(&pool);
    fuzz::PlainWidget* const filled = fuzz::PlainWidget::New(&pool);
    FillWidget(*filled);
    gcUIWidgetGroup* const empty = gcUIWidgetGroup::New(&pool, nullptr);
    gcUIWidgetGroup* const grid = gcUIWidgetGroup::New(&pool, nullptr);
    FillGroup(*grid, &pool);
    gcUIControl* const control = gcUIControl::New(&pool, nullptr);
    gcUIControl* const filledControl = gcUIControl::New(&pool, nullptr);
    FillControl(*filledControl);
    gcUITextControl* const text = gcUITextControl::New(&pool, nullptr);
    gcUITextControl* const filledText = gcUITextControl::New(&pool, nullptr);
    FillTextControl(*filledText);
    // The order is part of the seed: first the four untouched widgets, then the filled ones in the
    // same order of kinds. The same array drives the deletes, so each top widget is freed once and
    // the group's children go with their group.
    const gcUIWidget* const widgets[] = {plain, empty, control, text, filled, grid, filledControl, filledText};
    seeds.WriteDataFile("plain-and-filled", [&](cFile& file) {
        for (const gcUIWidget* widget : widgets) {
            widget->Write(file);
            widget->Write(file);
        }
    });
    for (const gcUIWidget* widget : widgets) {
        delete widget;
    }
}

// Writes an untouched and a filled dialog as pairs of blocks, then a third dialog whose one widget
// carries a handle that does not fit the table. The filled dialog needs three steps in order:
// build the widget tree, enter the widgets in the dialog's table, then look up the focused
// control.
void WriteDialogSeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("fuzz seeds dialogs", 512 * 1024, 0);
    gcUIDialog* const empty = gcUIDialog::New(&pool, nullptr);
    gcUIDialog* const filled = gcUIDialog::New(&pool, nullptr);
    filled->SetName("Menu");
    filled->SetFlag(gcUIDialog::kSpawnable | gcUIDialog::kResizable3x3 | gcUIDialog::kEnableBackdrop, true);
    filled->SetLayout(2, 3);
    filled->SetControlResizablesEnabled(true);
    filled->SetTransition(gcUIDialog::kOffset);
    gcUIWidgetGroup& root = filled->GetWidgetGroup();
    // FillGroup sets the root's dimensions again, to the same 2 by 3 that SetLayout gave. The
    // children come from the dialog's own pool, and at this point they are in the group but not
    // yet in the dialog's table.
    FillGroup(root, &pool);
    // The root's widgets, each with its own widgets, take their places in the table.
    for (int index = 0; index < root.GetNumCells(); ++index) {
        gcUICell cell;
        // Turns a running number into a cell, with the number of columns as the row length. The
        // root has 2 x 3 = 6 cells, so the index runs from 0 to 5; a cell without widgets gives a
        // null head and the inner loop is skipped.
        cell.SetFromIndex(index, root.GetNumCols());
        gcUIWidget* const head = root.GetCellWidget(cell);
        for (gcUIWidget* widget = head; widget != nullptr;) {
            widget->InsertIntoDialog(filled);
            // The widgets of a cell form a ring, so the walk ends when the next one is the head
            // again. In the first cell, with its two groups, the head is entered, then the second,
            // whose next is the head, which ends the loop.
            widget = widget->GetNextZWidget() != head ? widget->GetNextZWidget() : nullptr;
        }
    }
    // This only works after the loop above: the control is looked up by its place in the dialog's
    // table, and the result is dereferenced without a check, so place 1 has to be taken.
    filled->SetInitiallyFocusedControl(filled->GetControlByIndex(1)->GetHandle());
    gcMessageHandler* const handler = gcMessageHandler::New(&pool, nullptr);
    handler->SetAction(gcMessageHandler::kTrap);
    filled->GetMessageHandlers().Add(handler);
    seeds.WriteDataFile("empty-and-filled", [&](cFile& file) {
        for (const gcUIDialog* dialog : {empty, filled}) {
            dialog->Write(file);
            dialog->Write(file);
        }
    });
    delete filled;
    delete empty;

    // A widget whose stored handle lies past the dialog's table of one.
    gcUIDialog* const pastTable = gcUIDialog::New(&pool, nullptr);
    // A grid of one cell with one widget gives a table with a single place, the smallest that can
    // still hold a widget.
    pastTable->GetWidgetGroup().SetDimensions(1, 1);
    gcUIWidgetGroup* const stray = gcUIWidgetGroup::New(&pool, nullptr);
    pastTable->GetWidgetGroup().InsertInDrawOrder(gcUICell(0, 0), stray, nullptr);
    // The widget first gets a real place, and only then is its handle replaced. Table and handle
    // disagree just for the one Write below, and the saved slot can be put back afterwards.
    stray->InsertIntoDialog(pastTable);
    const cSubHandleT<gcUIWidget> slot = stray->GetHandle();
    stray->SetHandle(cSubHandleT<gcUIWidget>::Generate(5));
    seeds.WriteDataFile("widget-past-the-table", [&](cFile& file) { pastTable->Write(file); });
    stray->SetHandle(slot); // its slot again, so that it leaves the table with the dialog
    delete pastTable;
}

// Writes dialogs into a bit stream through the other form of Write, not as blocks in a file. A
// changed dialog stands between two writes of the same untouched one, so a reader that carries
// values over from one dialog to the next would show it in the third.
void WriteDialogStreamSeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("fuzz seeds dialog streams", 256 * 1024, 0);
    gcUIDialog* const plain = gcUIDialog::New(&pool, nullptr);
    gcUIDialog* const set = gcUIDialog::New(&pool, nullptr);
    set->SetFlag(gcUIDialog::kHidden | gcUIDialog::kNoMouse, true);
    set->SetOpacity(0.4f);
    for (int i = 0; i < gcUIDialog::kNumParams; ++i) {
        // The values grow with the index so that swapped entries are noticed: parameters run 0,
        // 2.5, 5 and on, temporaries 1, 0, -1 and on. Together they cover zero, positive and
        // negative numbers.
        set->SetParam(i, 2.5f * static_cast<float>(i));
        set->SetTemp(i, 1.0f - static_cast<float>(i));
    }
    set->SetReturnCode(-1.0f);
    std::string bytes(256, '\0');
    cOutStream out(bytes.data(), static_cast<int>(bytes.size()), false);
    for (const gcUIDialog* dialog : {plain, set, plain}) {
        dialog->Write(out);
    }
    // The offset is counted in bits, so it is rounded up to whole bytes: 17 bits give (17 + 7) / 8
    // = 3 bytes. Without the + 7 the last, partly used byte would be cut off.
    bytes.resize(static_cast<size_t>((out.GetCurrentOffset() + 7) / 8));
    seeds.Write("plain-set-plain", bytes);
    delete set;
    delete plain;
}

// Opens dialogs in one interface and writes its stream for none, for two and for all of them. The
// flags and values are set once, before the first write, and hold for all three seeds.
void WriteInterfaceStreamSeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("fuzz seeds interface streams", 256 * 1024, 0);
    const fuzz::StreamDialogs dialogs(&pool);
    dialogs.Get(1)->SetFlag(gcUIDialog::kHidden, true);
    dialogs.Get(2)->SetFlag(gcUIDialog::kNoFocus, true);
    dialogs.Get(3)->SetParam(0, 2.5f);
    dialogs.Get(3)->SetReturnCode(-1.0f);
    // The interface is declared after the dialogs and so destroyed before them; while it exists,
    // the dialogs it may have open exist too.
    gcUI ui(nullptr);
    const auto write = [&](const char* name, int count) {
        for (int i = 0; i < count; ++i) {
            // Opens the first count dialogs in index order. With a count of 2 these are dialog 0
            // and dialog 1, and dialog 1 is the hidden one, which is the case the seed
            // "hiddenLeftOut" is made for.
            ui.OpenDialog(dialogs.Get(i), nullptr, {}, {}, 0.0f, 0.0f, 0.0f);
        }
        std::string bytes(1024, '\0');
        cOutStream out(bytes.data(), static_cast<int>(bytes.size()), false);
        ui.Write(out);
        bytes.resize(static_cast<size_t>(out.NumBytesWritten()));
        seeds.Write(name, bytes);
        // All dialogs are closed again so that the next call starts from an empty interface;
        // otherwise the count passed in would no longer say how many are open.
        ui.CloseAllDialogs();
    };
    write("none", 0);
    write("hiddenLeftOut", 2);
    write("all", fuzz::StreamDialogs::kCount);
}

// Writes a room instance and two static instances, each alone and then as part of its group. An
// object is added to its group before its fields are set, and is later freed with the group, not
// by a delete of its own.
void WriteRoomInstanceSeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("RoomInstanceFuzzSeeds", 1u << 20, 0);

    // A room instance whose events log, alone and in its group.
    gcRoomInstanceGroup* const rooms = gcRoomInstanceGroup::New(&pool, nullptr);
    gcRoomInstance* const hall = gcRoomInstance::New(&pool, nullptr);
    rooms->AddObject(hall, cGUID(0x5EED, 40), false, true);
    hall->SetName("Hall");
    for (gcEvent* event : {&hall->GetOnRoomEnter(), &hall->GetOnRoomExit()}) {
        gcDoLog* const log = gcDoLog::New(&pool, event);
        // The address of the event tells the two passes apart, so entering logs "in" and leaving
        // logs "out". Different texts let a swap of the two events show.
        log->SetMessage(event == &hall->GetOnRoomEnter() ? "in" : "out");
        event->GetExpressions().AddExpression(log);
    }
    seeds.WriteDataFile("room", [&](cFile& file) { hall->Write(file); });
    seeds.WriteDataFile("roomGroup", [&](cFile& file) { rooms->Write(file); });

    // A static instance of a model template, scaled and kept from the far clip, with its
    // geometry; and one without template or geometry; then their group.
    eStaticModelTemplate* const model = eStaticModelTemplate::New(&pool, nullptr);
    // The id is set before the model is given to cManager, so it is registered with its final id.
    // The static instance below refers to the model through a handle, and the seed stores that
    // reference.
    model->SetGUID(cGUID(0x5EED, 41));
    cManager::Add(model);
    gcStaticInstanceGroup* const statics = gcStaticInstanceGroup::New(&pool, nullptr);
    gcStaticInstance* const pillar = gcStaticInstance::New(&pool, nullptr);
    statics->AddObject(pillar, cGUID(0x5EED, 42), false, true);
    pillar->SetTemplate(cHandleT<eStaticGeomTemplate>(model));
    pillar->SetScale(2.5f);
    pillar->SetNoFarClip(true);
    // Reset comes after the template, the scale and the far clip flag, so the geometry is made
    // with those values in place. The bare instance gets no Reset, as it has no template to make
    // geometry from.
    pillar->Reset(&pool, false);
    gcStaticInstance* const bare = gcStaticInstance::New(&pool, nullptr);
    statics->AddObject(bare, cGUID(0x5EED, 43), false, true);
    seeds.WriteDataFile("static", [&](cFile& file) { pillar->Write(file); });
    seeds.WriteDataFile("staticBare", [&](cFile& file) { bare->Write(file); });
    seeds.WriteDataFile("staticGroup", [&](cFile& file) { statics->Write(file); });

    // The groups go first and the model last, because the pillar inside the statics group still
    // refers to the model as its template.
    delete statics;
    delete rooms;
    delete model;
}

namespace {

// An event that logs, a placed variable, a gravity of its own.
void FillMap(gcMap& map)
{
    // All events get the same text here, unlike in FillGame, where the message names the event.
    // The map must live in a pool, since the logs, the variable and the region sets are all
    // allocated in pools found from addresses inside it.
    for (int i = 0; i < gcMap::kNumEvents; ++i) {
        gcEvent& event = map.GetEvent(static_cast<gcMap::gcEvents>(i));
        gcDoLog* const log = gcDoLog::New(cMemPool::GetPoolFromPtr(&event), &event);
        log->SetMessage("map event");
        event.GetExpressions().AddExpression(log);
    }
    cGroup* const variables = map.GetGroup(gcMap::kVariables);
    variables->AddObject(gcVariable::New(cMemPool::GetPoolFromPtr(&map), variables), cGUID(0x7A, 3), false, true);
    // The vector leans away from a single axis, so a reader that mixes up or drops a component
    // gives a different gravity.
    map.SetGravity(mVec3(0.0f, 1.0f, -3.0f));
    // Two region sets sharing a region, the second the initial one.
    gcRegionSetGroup* const sets = gcRegionSetGroup::New(cMemPool::GetPoolFromPtr(&map), nullptr);
    sets->SetName("Docks");
    for (const uint32_t second : {2u, 3u}) {
        gcRegionSet* const set = gcRegionSet::New(cMemPool::GetPoolFromPtr(&map), nullptr);
        // Region 1 is in both sets, and only the second place changes: the sets are (1, 2) and (1,
        // 3). A reader therefore meets the same region id twice within one group.
        set->SetRegion(0, cGUIDT<gcRegion>(cGUID(0x52, 1)));
        set->SetRegion(1, cGUIDT<gcRegion>(cGUID(0x52, second)));
        sets->AddRegionSet(set);
    }
    map.AddRegionSetGroup(sets);
    // The id is taken from the set itself once both sets are in the group. Index 1 is the set (1,
    // 3), so the initial set is not simply the first one.
    map.SetInitialRegionSet(sets->GetRegionSet(1)->GetId());
}

} // namespace

// Writes the file and the block of an empty and of a filled map. One game serves both passes,
// while the map is made and deleted in each, since both maps use the same id and the game works
// with one map at a time.
void WriteMapFileSeeds(const SeedFolder& seeds)
{
    if (gcConfiguration::Create() == nullptr ||
        !gcGame::GetGamePool().GetAllocator()->AllocPoolMemory(8 * 1024 * 1024, nullptr)) {
        return;
    }
    gcGame* const game = gcGame::New(&gcGame::GetGamePool(), nullptr);
    for (const bool filled : {false, true}) {
        // A failed game simply gives a null map here, so one test below covers both failures.
        // Leaving by break still reaches the teardown, where deleting a null game does nothing.
        gcMap* const map = game != nullptr ? game->CreateMap(cGUIDT<gcMap>(cGUID(0x4D, 1)), gcConfig::kWithRegions)
                                           : nullptr;
        if (map == nullptr) {
            break;
        }
        if (filled) {
            FillMap(*map);
        }
        WriteObjectSeeds(seeds, *map, filled);
        // The map is deleted through the game's static function, not with delete, and before the
        // game itself. The next pass can then create a map with the same id again.
        gcGame::DeleteMap();
    }
    delete game;
    gcGame::GetGamePool().GetAllocator()->FreePoolMemory();
    gcConfiguration::Uninitialize();
}

namespace {

// The id of the region that WriteRegionFileSeeds creates. FillRegion uses the same first number,
// 0x5E, for the objects inside, with the second numbers 10 to 14, so none of them clashes with the
// region's own 1.
const cGUIDT<gcRegion> kSeedRegion(cGUID(0x5E, 1));

// Events that log, a timer that starts with the region, a trigger, a static instance
// without template, a room instance, and an environment that is the region's default.
void FillRegion(gcRegion& region)
{
    // One pool for everything in the region. Each object is created with its group as parent and
    // then added to that group under its own id; neither step replaces the other.
    cMemPool* const pool = cMemPool::GetPoolFromPtr(&region);
    region.SetName("Seed Region");
    for (gcEvent* event : {&region.GetOnRegionLoaded(), &region.GetOnRegionUnloading()}) {
        gcDoLog* const log = gcDoLog::New(pool, event);
        log->SetMessage("region event");
        event->GetExpressions().AddExpression(log);
    }
    cGroup* const timers = region.GetGroup(gcRegion::kTimers);
    gcTimer* const timer = gcTimer::New(pool, timers);
    timers->AddObject(timer, cGUID(0x5E, 10), false, true);
    timer->SetFlag(gcTimer::kFlag_InitiallyActive, true);
    cGroup* const triggers = region.GetGroup(gcRegion::kTriggers);
    triggers->AddObject(gcTrigger::New(pool, triggers), cGUID(0x5E, 11), false, true);
    cGroup* const statics = region.GetGroup(gcRegion::kStaticInstances);
    statics->AddObject(gcStaticInstance::New(pool, statics), cGUID(0x5E, 12), false, true);
    cGroup* const rooms = region.GetGroup(gcRegion::kRoomInstances);
    rooms->AddObject(gcRoomInstance::New(pool, rooms), cGUID(0x5E, 13), false, true);
    cGroup* const environments = region.GetGroup(gcRegion::kRoomEnvironments);
    eRoomEnvironment* const environment = eRoomEnvironment::New(pool, environments);
    environments->AddObject(environment, cGUID(0x5E, 14), false, true);
    // The property is set through its handle type only after the environment has joined its group,
    // so the handle refers to an object that already has its id.
    region.GetProperties()->FindProperty("Default Environment")->SetValue(region,
        cHandleT<eRoomEnvironment>(environment));
}

// The region's block of an old version pair, by hand: the region base of baseVersion (the
// factory block, the group slots, then what that version stores: the old object list of
// version 3 holding one event, the room set from 4, the default environment from 5, and
// the empty record list of the one old streamed cinematic group), then "OnRegionLoaded"
// and, from region version 4, "OnRegionUnloading".
void WriteOldRegionBlock(cFile& file, gcRegion& region, unsigned int version, unsigned int baseVersion)
{
    // The block stays open until the function returns, when its destructor closes it. All that is
    // written to the file in between, the base block and the events, lies inside it.
    cWriteBlock block(file, version);
    {
        // The inner braces end the base block before the events are written. If it stayed open,
        // the events would count as part of the base level and a reader would look for them in the
        // wrong place.
        cWriteBlock base(file, baseVersion);
        // The qualified call writes the factory's level alone. A plain region.Write would put out
        // the present format, the very thing this function avoids.
        region.cFactory::Write(file);
        int count = 0;
        cGroup** const groups = region.GetGroups(&count);
        base.Write(static_cast<unsigned int>(count));
        // Each group slot takes a byte of 1, the id of the group's type and then the group's own
        // block. The count written before the loop has to equal the number of slots that follow.
        for (int i = 0; i < count; ++i) {
            base.Write(static_cast<unsigned char>(1));
            base.Write(static_cast<unsigned int>(groups[i]->GetType()->GetTypeId()));
            groups[i]->Write(file);
        }
        // What follows the groups depends on the base version: 3 stores a count of 1 and one
        // event; 4 stores the room set; 5 stores the room set and the default environment. All
        // three end with the zero count written below.
        if (baseVersion == 3) {
            base.Write(1u);
            base.WriteBase(&region.GetOnRegionLoaded());
        }
        if (baseVersion >= 4) {
            region.GetRoomSet().Write(base);
        }
        if (baseVersion >= 5) {
            region.GetDefaultEnvironment().Write(base);
        }
        base.Write(0u);
    }
    region.GetOnRegionLoaded().Write(file);
    // This tests the outer version, not the base's. For "block-v5" they are 4 and 5, so the
    // unloading event is written there as well; only "block-v3" ends after the loaded event.
    if (version >= 4) {
        region.GetOnRegionUnloading().Write(file);
    }
}

} // namespace

// Uses a single region for five outputs: the empty file and block, the filled ones, and three old
// blocks. Filling cannot be undone, so the empty seeds have to come first, and the old blocks then
// describe the filled region.
void WriteRegionFileSeeds(const SeedFolder& seeds)
{
    if (gcConfiguration::Create() == nullptr ||
        !gcGame::GetGamePool().GetAllocator()->AllocPoolMemory(8 * 1024 * 1024, nullptr)) {
        return;
    }
    gcGame* const game = gcGame::New(&gcGame::GetGamePool(), nullptr);
    // Game, map and region depend on each other, and a failure at one step passes on as null to
    // the next. Only the region has to be tested, and the teardown runs in any case.
    gcMap* const map = game != nullptr ? game->CreateMap(cGUIDT<gcMap>(cGUID(0x4D, 1)), gcConfig::kWithRegions)
                                       : nullptr;
    gcRegion* const region = map != nullptr ? map->CreateRegion(kSeedRegion, 0, true) : nullptr;
    if (region != nullptr) {
        WriteObjectSeeds(seeds, *region, false);
        FillRegion(*region);
        WriteObjectSeeds(seeds, *region, true);
        // The pairs are the outer version and the base version. They do not move together: the
        // last two rows share the outer version 4 and differ only in the base, 4 against 5.
        const struct {
            const char* name;
            unsigned int version;
            unsigned int baseVersion;
        } old[] = {{"block-v3", 3, 3}, {"block-v4", 4, 4}, {"block-v5", 4, 5}};
        for (const auto& entry : old) {
            seeds.WriteDataFile(entry.name, [&](cFile& file) {
                WriteOldRegionBlock(file, *region, entry.version, entry.baseVersion);
            });
        }
    }
    gcGame::DeleteMap();
    delete game;
    gcGame::GetGamePool().GetAllocator()->FreePoolMemory();
    gcConfiguration::Uninitialize();
}

// The screen's groups hold objects stored inside its file; its main dialog is one of its own
// (stored as a reference: dialogs keep files of their own).
void FillLoadingScreen(gcLoadingScreen& screen)
{
    cMemPool* const pool = cMemPool::GetPoolFromPtr(&screen);
    cGroup* const constants = screen.GetGroup(gcLoadingScreen::kConstants);
    // The constant and the dialog follow the same steps: created with the group as parent, then
    // added under an id. The dialog's handle is taken only after that, so the main dialog is
    // stored by an id that is already set.
    gcConstant* const constant = gcConstant::New(pool, constants);
    constants->AddObject(constant, cGUID(0x15, 3), false, true);
    constant->SetName("Loading Tip");
    cGroup* const dialogs = screen.GetGroup(gcLoadingScreen::kDialogs);
    gcUIDialog* const dialog = gcUIDialog::New(pool, dialogs);
    dialogs->AddObject(dialog, cGUID(0x15, 2), false, true);
    screen.SetMainDialog(cHandleT<gcUIDialog>(dialog));
}

// Follows the pattern of the region seeds: one screen, written empty, then filled, then as an old
// block. The screen is created by the game and is not deleted here on its own; it goes when the
// game is deleted.
void WriteLoadingScreenSeeds(const SeedFolder& seeds)
{
    if (gcConfiguration::Create() == nullptr ||
        !gcGame::GetGamePool().GetAllocator()->AllocPoolMemory(8 * 1024 * 1024, nullptr)) {
        return;
    }
    gcGame* const game = gcGame::New(&gcGame::GetGamePool(), nullptr);
    gcLoadingScreen* const screen =
        game != nullptr ? game->CreateLoadingScreen(cGUIDT<gcLoadingScreen>(cGUID(0x15, 1))) : nullptr;
    if (screen != nullptr) {
        WriteObjectSeeds(seeds, *screen, false);
        FillLoadingScreen(*screen);
        WriteObjectSeeds(seeds, *screen, true);
        seeds.WriteDataFile("block-v1", [&](cFile& file) {
            // The version 1 block holds just two things, the factory's level and the main dialog
            // as an untyped handle. It is written after the filling, so the handle names the
            // dialog and is not empty.
            cWriteBlock block(file, 1);
            screen->cFactory::Write(file);
            cHandle(screen->GetMainDialog()).Write(block);
        });
    }
    delete game;
    gcGame::GetGamePool().GetAllocator()->FreePoolMemory();
    gcConfiguration::Uninitialize();
}

// Profile files as the save storage keeps them, each after a line naming its folder: a
// profile whose header the game wrote, one of another folder's name, one in a folder no
// profile can take, and a profile folder holding the lock marker's file of 4 bytes.
void WriteProfileFileSeeds(const SeedFolder& seeds)
{
    const fuzz::ScratchFolder folder;
    // The variable is set before eMemCard::Initialize, so that the storage picks its folder inside
    // the scratch folder and not in the user's real documents. The 1 replaces a value that is
    // already set, and the change stays in the process afterwards.
    setenv("XDG_DOCUMENTS_DIR", (folder.GetRoot() / "Documents").c_str(), 1);
    eMemCard::Initialize();
    std::filesystem::create_directories(eMemCard::s_smydocuments.Get());
    const gcConfig config(nullptr);
    struct Seed {
        const char* seed;
        const char* folder;
        const char* name; // in the header
    };
    // Each row gives the seed's name, the folder written in its first line, and the name in the
    // header. In "otherName" the last two differ, Bob_2 against Profile1; in "badFolder" they
    // agree but the folder's name is the problem.
    for (const Seed& s : {Seed {"profile", "Alice", "Alice"}, Seed {"otherName", "Bob_2", "Profile1"},
             Seed {"badFolder", "a-b", "a-b"}}) {
        gcProfileHeader header;
        cStrCopy(header.name, s.name, gcProfileHeader::kNameSize);
        header.values[0] = 0.75f;
        header.values[1] = 12.0f;
        header.timePlayed = 3600;
        // The buffer has the size of a default configuration's profile buffer and starts as zeros.
        // Store writes the header at its front, and the rest stays zero.
        std::string data(static_cast<size_t>(config.GetProfileBufferSize()), '\0');
        header.Store(reinterpret_cast<uint8_t*>(data.data()));
        // All rows are saved under the same storage name, "Seed", each replacing the one before.
        // The folder name of the row is only text put in front of the file's bytes; no folder of
        // that name is created.
        eMemCard::Save({"Seed", "Seed", "", "", 0, cGetBuildId(), data.data(), static_cast<int32_t>(data.size()), true,
            true});
        std::ifstream in(std::filesystem::path(eMemCard::s_smydocuments.Get()) / "Seed" / "Seed.sav", std::ios::binary);
        seeds.Write(s.seed, std::string(s.folder) + "\n" +
                                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    // The lock file is made by the game's own function, so its size and content are the real ones.
    // Only the line "Carol" in front makes it look like the file of a profile.
    gcGameSettings::SaveLockFile();
    std::ifstream lock(std::filesystem::path(eMemCard::s_smydocuments.Get()) / "Lock" / "Lock.sav", std::ios::binary);
    seeds.Write("lockSized", "Carol\n" + std::string(std::istreambuf_iterator<char>(lock), std::istreambuf_iterator<char>()));

    // A profile the settings saved, its options changed from the defaults.
    cDynamicMemPool pool("profile seeds", 1u << 20, 0);
    gcGameSettings* const settings = gcGameSettings::New(&pool, nullptr);
    // The counts come before Reset, and the profile is fetched after it: the settings have to know
    // that there is one profile before Reset sets them up and index 0 can be used.
    settings->SetCounts(1, 0, 0);
    settings->Reset(&pool, false);
    gcProfile* const profile = settings->GetProfile(0);
    profile->SetTitle(u"Chief");
    settings->ProfileSave(profile, false, true, false);
    // The file is looked for under "Profile1", the name the settings gave the first profile, and
    // not under its title "Chief". The same name then stands in the seed's first line, so folder
    // and file agree.
    std::ifstream saved(std::filesystem::path(eMemCard::s_smydocuments.Get()) / "Profile1" / "Profile1.sav",
        std::ios::binary);
    seeds.Write("saved", "Profile1\n" + std::string(std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>()));
    delete settings;
}

namespace {

// The bytes written, without the zeros that end them (at least keep bytes).
std::string Trimmed(const uint8_t* bytes, int size, int keep)
{
    // Walks back from the end while the last byte is zero. For the bytes 5 0 7 0 0 with keep 1,
    // the end moves from 5 to 3 and the zero in the middle stays. With keep 4 it stops at 4.
    // Because end > keep is tested first, a keep of 0 never reads in front of the buffer.
    int end = size;
    while (end > keep && bytes[end - 1] == 0) {
        --end;
    }
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(end));
}

// The profile's values and texts and the shared table away from their defaults.
void ChangeProfile(fuzz::ProfileSettings& shape)
{
    gcProfile& profile = shape.GetProfile();
    profile.SetTitle(u"Chief");
    profile.SetDescription(u"Engine 9");
    // The options and the save-game values get the same three edits, two numbers and a text. The
    // table set below belongs to the shape and not to the profile, so it is changed once, outside
    // the loop.
    for (gcProfileValues* values : {&profile.GetOptions(), &profile.GetSaveGameValues()}) {
        values->SetNumber(0, 1, 3.5f);
        values->SetNumber(1, 0, 1.0f);
        values->SetText(0, 1, u"Ladder");
    }
    shape.table->GetColumn(0)->Set(1, 9.0f);
}

} // namespace

// A profile's options as it writes them, with the defaults and changed.
void WriteProfileOptionsSeeds(const SeedFolder& seeds)
{
    const gcConfig config(nullptr);
    cDynamicMemPool pool("options seeds", 1u << 20, 0);
    gcGameSettings* const settings = gcGameSettings::New(&pool, nullptr);
    {
        // The inner braces destroy the shape before the settings are deleted, since it was built
        // on a reference to them and works on a profile of theirs.
        fuzz::ProfileSettings shape(*settings);
        // The order matters, because ChangeProfile alters the one shared profile and is not
        // undone: the defaults have to be written before the change.
        for (const bool changed : {false, true}) {
            if (changed) {
                ChangeProfile(shape);
            }
            std::string bytes(static_cast<size_t>(gcGameSettings::kMaxProfileBufferSize), '\0');
            cOutStream out(bytes.data(), static_cast<int>(bytes.size()), false);
            // The options are written into a buffer of the largest size a profile may have, and
            // the string is then cut to the length the stream reports.
            shape.GetProfile().WriteOptions(out);
            bytes.resize(static_cast<size_t>(out.NumBytesWritten()));
            seeds.Write(changed ? "changed" : "defaults", bytes);
        }
    }
    delete settings;
}

// Captures of the running game into a buffer of the shared settings: of the running map,
// with the profile's values changed, of another map, and an empty header as a new
// profile's save files hold.
void WriteSaveGameSeeds(const SeedFolder& seeds)
{
    if (gcConfiguration::Create() == nullptr ||
        !gcGame::GetGamePool().GetAllocator()->AllocPoolMemory(8 * 1024 * 1024, nullptr)) {
        return;
    }
    gcGame* const game = gcGame::New(&gcGame::GetGamePool(), nullptr);
    if (game != nullptr) {
        gcGameSettings& settings = game->GetSettings();
        // The shape works on the settings that belong to the game, and its scope ends before the
        // game is deleted below. The profile is changed once, ahead of the loop, so both captures
        // carry the changed values.
        fuzz::ProfileSettings shape(settings);
        ChangeProfile(shape);
        for (const cGUID& map : {fuzz::ProfileSettings::kRunningMap, fuzz::ProfileSettings::kOtherMap}) {
            gcMap* const running = game->CreateMap(cGUIDT<gcMap>(map), gcConfig::kWithoutRegions);
            if (running == nullptr) {
                break;
            }
            // The map has to count as running before the capture is asked for. The buffer is read
            // only after both calls that follow, the request for slot 0 and the handling of it.
            running->SetFlag(gcMap::kFlag_Running, true);
            settings.SaveGameCapture(0);
            settings.HandleSaveGame();
            // This is a reference to the settings' own buffer, which the next pass captures into
            // again. Trimmed copies the bytes out before that happens.
            const cArray<uint8_t>& capture = *settings.GetSaveBuffer(0);
            // The capture is cut to its used part, but never below the size of the header. A
            // header that ends in zeros so stays whole, and a reader can still take all its
            // fields.
            seeds.Write(map == fuzz::ProfileSettings::kRunningMap ? "runningMap" : "otherMap",
                Trimmed(&capture[0], capture.GetSize(), gcSaveGameHeader::kStoredSize));
            gcGame::DeleteMap();
        }
        uint8_t empty[gcSaveGameHeader::kStoredSize];
        gcSaveGameHeader().Store(empty);
        // Size and keep are the same here, so nothing is cut: the seed is the full default header,
        // with the zeros at its end.
        seeds.Write("empty", Trimmed(empty, gcSaveGameHeader::kStoredSize, gcSaveGameHeader::kStoredSize));
    }
    delete game;
    gcGame::GetGamePool().GetAllocator()->FreePoolMemory();
    gcConfiguration::Uninitialize();
}

namespace {

// The game frame of the map seeds: the configuration and the game in its pool; false when
// either is refused. The frame goes with EndMapSeeds.
gcGame* BeginMapSeeds()
{
    if (gcConfiguration::Create() == nullptr ||
        !gcGame::GetGamePool().GetAllocator()->AllocPoolMemory(8 * 1024 * 1024, nullptr)) {
        return nullptr;
    }
    return gcGame::New(&gcGame::GetGamePool(), nullptr);
}

// The order is fixed by who needs whom: the game lies in the pool, so it is deleted before the
// pool's memory is freed, and the configuration goes last. A null game is accepted by the delete.
void EndMapSeeds(gcGame* game)
{
    delete game;
    gcGame::GetGamePool().GetAllocator()->FreePoolMemory();
    gcConfiguration::Uninitialize();
}

// The variables set, and the regions' triggers on and their timers running: the first
// region's, and with both the second's too.
void ChangeMapState(const fuzz::MapStateScene& scene, bool both)
{
    cGroup* const variables = scene.GetMap()->GetGroup(gcMap::kVariables);
    // Each variable gets a different number, changing sign and shrinking to a third: 2.5, then
    // about -0.833, then about 0.278. Values that are not whole numbers show a loss of precision,
    // and none is repeated.
    float value = 2.5f;
    for (cObject* o = variables->GetFirst(); o != nullptr; o = variables->GetNext(o)) {
        static_cast<gcVariable*>(o)->SetValue(value);
        value = -value / 3.0f;
    }
    for (int i = 0; i < (both ? 2 : 1); ++i) {
        const gcRegion& region = *scene.GetRegion(i);
        // The first trigger and the first timer are used without a test, so each region of the
        // scene has to hold at least one of both.
        static_cast<gcTrigger*>(region.GetGroup(gcRegion::kTriggers)->GetFirst())->Activate(true);
        gcTimer* const timer = static_cast<gcTimer*>(region.GetGroup(gcRegion::kTimers)->GetFirst());
        timer->Activate(true, true);
        // The time is set after Activate, so it is the value that counts in the end: 300 for the
        // first region and 400 for the second. The difference tells the two states apart.
        timer->SetTimeAlive(300 + 100 * i);
    }
}

// Captures the regions in index order, whatever was changed in them. A second call captures them
// again, which is how WriteMapReplicationSeeds gets a first state that has grown in front of the
// second.
void CaptureRegions(const fuzz::MapStateScene& scene)
{
    for (int i = 0; i < fuzz::MapStateScene::kNumRegions; ++i) {
        scene.GetMap()->CaptureRegionState(scene.GetRegion(i));
    }
}

} // namespace

// Nothing captured; both regions captured after a change; both captured, then captured again
// after a change that makes their states longer, so the second state moves.
void WriteMapReplicationSeeds(const SeedFolder& seeds)
{
    gcGame* const game = BeginMapSeeds();
    for (const char* name : {"nothing-captured", "captured", "recaptured-grown"}) {
        if (game == nullptr) {
            break;
        }
        // Each seed gets a scene of its own, destroyed at the end of the pass, so captured states
        // and changed variables do not reach the next seed.
        const fuzz::MapStateScene scene(*game);
        if (scene.GetMap() == nullptr) {
            break;
        }
        const std::string seed = name;
        // Only this seed is captured once before the change; the second capture then replaces
        // states that already exist. It is also the only one in which both regions are changed.
        if (seed == "recaptured-grown") {
            CaptureRegions(scene);
        }
        // The change is made for "nothing-captured" too. That seed so holds a running map with
        // changed values but without any region captured, not an untouched map.
        ChangeMapState(scene, seed == "recaptured-grown");
        if (seed != "nothing-captured") {
            CaptureRegions(scene);
        }
        std::string bytes(4096, '\0');
        // The inner call runs first, on the full 4096 bytes, and returns how many it used; resize
        // then cuts the string to that length.
        bytes.resize(static_cast<size_t>(scene.Write(reinterpret_cast<uint8_t*>(bytes.data()), 4096)));
        seeds.Write(name, bytes);
    }
    EndMapSeeds(game);
}

// The crate's look-at controller, activated; null when the crate has none.
gcLookAtController* ActiveLookAt(gcEntity& crate)
{
    const cArray<gcPartialEntityController*>& partials = crate.GetPartialControllerArray();
    constexpr int kSlot = fuzz::EntityScene::kLookAtPartial;
    // The slot is tested against the size of the array before it is read, and the type is tested
    // before the cast. A crate whose template has another controller in that slot so gives null,
    // and the callers leave the look-at part out.
    gcPartialEntityController* const partial = kSlot < partials.GetSize() ? partials[kSlot] : nullptr;
    if (partial == nullptr || !partial->IsA(gcLookAtController::Type())) {
        return nullptr;
    }
    // The controller is activated before it is returned, so the callers set their target or angles
    // on one that is already active.
    partial->Activate(true);
    return static_cast<gcLookAtController*>(partial);
}

// No dynamic entity; two crates and a marker (a variable changed and one not a number, a
// relationship each way, a crate on the other crate, a time-since counter, a turned marker,
// the first crate looking at the marker and the second at fixed angles); the same with the
// marker being destroyed and the first crate looking along its own head.
void WriteEntityReplicationSeeds(const SeedFolder& seeds)
{
    gcGame* const game = BeginMapSeeds();
    for (const char* name : {"nothing-saved", "crates-and-marker", "marker-destroyed"}) {
        if (game == nullptr) {
            break;
        }
        const fuzz::EntityScene scene(*game);
        if (scene.GetMap() == nullptr) {
            break;
        }
        const std::string seed = name;
        if (seed != "nothing-saved") {
            // The first argument chooses the template, 0 for a crate and 1 for the marker, and the
            // second is a number of its own for each entity. If one cannot be spawned, the loop
            // ends before a seed is written under this name.
            gcEntity* const first = scene.Spawn(0, 1);
            gcEntity* const second = scene.Spawn(0, 2);
            gcEntity* const marker = scene.Spawn(1, 3);
            if (first == nullptr || second == nullptr || marker == nullptr) {
                break;
            }
            first->GetVariables()[0][1] = 4.5f;
            // A number that is not a number passes through the stream next to an ordinary 4.5. It
            // compares unequal even to itself, so a test of read values against written ones has
            // to allow for it.
            second->GetVariables()[0][2] = std::numeric_limits<float>::quiet_NaN();
            // The two crates name each other. Whichever of them is stored first refers to one that
            // comes later, so a reader cannot resolve all relationships while it is still reading
            // entities.
            first->GetRelationshipSets()[0][1] = cHandle(second);
            second->GetRelationshipSets()[0][1] = cHandle(first);
            first->GetTimeSinceSets()[0][0] = 1234;
            second->AttachToParent(first, -1, true);
            first->Activate(true);
            mOCS turned = mOCS::Identity();
            turned.basis.SetHPR(90.0f, 0.0f, 0.0f);
            turned.origin = mVec3(3.0f, -2.0f, 0.5f);
            marker->SnapTo(turned, true);
            const bool destroyed = seed == "marker-destroyed";
            if (gcLookAtController* const lookAt = ActiveLookAt(*first)) {
                if (destroyed) {
                    lookAt->SetAlignToNode(cName("Head"));
                } else {
                    lookAt->SetTargetEntityNode(cHandleT<gcEntity>(marker), cName("Head"));
                }
            }
            if (gcLookAtController* const lookAt = ActiveLookAt(*second)) {
                lookAt->SetHeadingPitch(30.0f, -10.0f, true);
            }
            if (destroyed) {
                // The destruction comes last and with a delay of 300, so the marker still exists
                // when the capture below runs and is stored as an entity on its way out. For the
                // same reason the first crate no longer aims at it in this seed.
                marker->Destroy(cTimeValue(300));
            }
        }
        std::string bytes(1 << 16, '\0');
        cOutStream out(bytes.data(), static_cast<int>(bytes.size()), false);
        gcReplicationVisitor capture(gcReplicationVisitor::MemCardWrite);
        capture.SetMemCardStream(&out);
        // The call is static and names no scene: it captures the dynamic entities that exist at
        // that moment. It has to run while the scene is alive, and for "nothing-saved" it finds
        // none from the scene.
        gcEntity::MemoryCardReplicateDynamic(capture);
        bytes.resize(static_cast<size_t>(out.NumBytesWritten()));
        seeds.Write(name, bytes);
    }
    EndMapSeeds(game);
}

// Writes one seed per kind of entity message, each starting with a byte that says which kind
// follows. The numbers run from 0 to 7; kind 6 is built by hand at the end, and kind 7 appears
// twice, once with a frame and once with a node as the goal.
void WriteEntityMessageSeeds(const SeedFolder& seeds)
{
    gcGame* const game = BeginMapSeeds();
    if (game != nullptr) {
        const fuzz::EntityScene scene(*game);
        // The steps are chained so that a marker that is not null proves the map and the crate
        // exist too; the messages below then use both without further tests.
        gcEntity* const crate = scene.GetMap() != nullptr ? scene.Spawn(0, 1) : nullptr;
        gcEntity* const marker = crate != nullptr ? scene.Spawn(1, 2) : nullptr;
        if (marker != nullptr) {
            const auto write = [&](const char* name, uint8_t which, const nwMsg& message) {
                std::string bytes(4096, '\0');
                bytes[0] = static_cast<char>(which);
                // The stream starts one byte into the buffer and is one byte shorter, so the kind
                // in byte 0 is not overwritten. The final length counts it again: 20 bytes of
                // message make a seed of 21.
                cOutStream out(bytes.data() + 1, static_cast<int>(bytes.size()) - 1, false);
                message.Write(out, nwSocketHandle(), nwAddress(), nwConnectionHandle());
                bytes.resize(1 + static_cast<size_t>(out.NumBytesWritten()));
                seeds.Write(name, bytes);
            };
            write("spawn", 0, gcMsgEntitySpawn(crate));
            write("destroy", 1, gcMsgEntityDestroy(cObjectKey(marker)));
            write("state-full", 2, gcMsgUpdateEntityState(crate, true));
            write("simulated", 3, gcMsgUpdateEntityStateSimulated(marker, true));
            write("ack", 4, gcMsgAckEntityState(crate));
            write("attach", 5, gcMsgAttachEntity(marker, crate, 3, true));
            const mOCS frame(mVec3(4.0f, -2.5f, 1.0f), mBasis::Identity());
            write("move-to-frame", 7, gcMsgEntityMoveTo(marker, frame));
            write("move-to-node", 7, gcMsgEntityMoveTo(marker, crate, 3, cTimeValue::FromSeconds(0.5f), true));
            // A script message's parameters, naming both entities with a location and a
            // text, and its stack data, as the queue carries them.
            mOCS where;
            where.origin = mVec3(1.0f, 2.0f, 3.0f);
            // The array has the full text size and the rest of it is zero. It is declared before
            // the parameters that use it, so it is still alive when they are written.
            char16_t text[gcEventParams::kTextSize] = u"to the crate";
            gcEventParams params(marker, crate, &where);
            params.text = text;
            gcEventStackData stack(1.0f, 0.0f, 2.5f, -4.0f);
            std::string bytes(1024, '\0');
            bytes[0] = 6;
            cOutStream out(bytes.data() + 1, static_cast<int>(bytes.size()) - 1, false);
            // Parameters and stack data go into one stream without a gap, so the second starts at
            // the bit where the first ends. A reader has to take them in this order.
            params.Write(out);
            stack.Write(out);
            bytes.resize(1 + static_cast<size_t>(out.NumBytesWritten()));
            seeds.Write("queued", bytes);
        }
    }
    EndMapSeeds(game);
}

// A crate whose controller plays its second animation from 40 ticks with its first queued,
// while its attack runs with a chained branch and a closed one: captured for a save game, and
// sent as a full and as a delta state update; then captured again with its rigid-body
// controller primary.
void WriteControllerReplicationSeeds(const SeedFolder& saves, const SeedFolder& messages)
{
    // The two folders get different things: saves receives what a save game captures, messages
    // receives state updates led by a kind byte. Crate and controller are shared, so the order of
    // the calls below decides what each seed holds.
    gcGame* const game = BeginMapSeeds();
    if (game != nullptr) {
        const fuzz::EntityScene scene(*game);
        gcEntity* const crate = scene.GetMap() != nullptr ? scene.Spawn(0, 1) : nullptr;
        gcEntityController* const controller = crate != nullptr ? crate->GetController(0) : nullptr;
        const gcEntityControllerTemplate* const controllerTemplate =
            controller != nullptr ? controller->GetTemplate() : nullptr;
        // Both the template and the attack state are needed; without them no seed is written. The
        // animation and attack sets are then used without a test, so the scene's template has to
        // have one of each, with two animations and one attack.
        if (controllerTemplate != nullptr && controller->GetAttackState() != nullptr) {
            crate->SetPrimaryController(0, true);
            const gcEntityAnimationConfigSet& animations = *controllerTemplate->GetAnimationSets()[0];
            const gcEntityAttack* const attack = controllerTemplate->GetAttackSets()[0]->GetAttack(0);
            controller->BeginAttack(attack, true);
            controller->Move(cTimeValue(20));
            // The attack is put back by hand after the move, so whatever the move did to it, it is
            // the current attack when the next two calls chain branch 0 and close branch 1.
            controller->GetAttackState()->m_pAttack = attack;
            controller->ChainAttack(attack, 0);
            controller->CancelAttack(1);
            controller->PlayAnimation(animations.GetConfig(1), cTimeValue(40), false);
            // The move between the two PlayAnimation calls matters: the second animation is
            // already under way when the first is asked for, and the request ends up in the queue.
            controller->Move(cTimeValue(20));
            controller->PlayAnimation(animations.GetConfig(0), cTimeValue(20), false);

            std::string bytes(1 << 16, '\0');
            cOutStream out(bytes.data(), static_cast<int>(bytes.size()), false);
            gcReplicationVisitor capture(gcReplicationVisitor::MemCardWrite);
            capture.SetMemCardStream(&out);
            gcEntity::MemoryCardReplicateDynamic(capture);
            bytes.resize(static_cast<size_t>(out.NumBytesWritten()));
            saves.Write("crate-animating", bytes);

            // Both updates are taken from the same crate without a change in between, the full one
            // first. They so differ in the form of the message and not in what has happened to the
            // crate.
            for (const bool full : {true, false}) {
                std::string message(4096, '\0');
                message[0] = 2; // the state update
                cOutStream stream(message.data() + 1, static_cast<int>(message.size()) - 1, false);
                gcMsgUpdateEntityState(crate, full).Write(stream, nwSocketHandle(), nwAddress(), nwConnectionHandle());
                message.resize(1 + static_cast<size_t>(stream.NumBytesWritten()));
                messages.Write(full ? "crate-animating-full" : "crate-animating-delta", message);
            }

            // The rigid-body controller made primary: the placement streams its body's
            // movement, without a body as the scene has no physics.
            crate->SetPrimaryController(1, true);
            // A second capture with a buffer of its own. It comes after both messages, because the
            // switch of the primary controller would otherwise show in them too.
            std::string rigid(1 << 16, '\0');
            cOutStream rigidOut(rigid.data(), static_cast<int>(rigid.size()), false);
            gcReplicationVisitor rigidCapture(gcReplicationVisitor::MemCardWrite);
            rigidCapture.SetMemCardStream(&rigidOut);
            gcEntity::MemoryCardReplicateDynamic(rigidCapture);
            rigid.resize(static_cast<size_t>(rigidOut.NumBytesWritten()));
            saves.Write("crate-rigid-body", rigid);
        }
    }
    EndMapSeeds(game);
}

// Covers two lists of the map that share one writing helper: the objects already loaded, first
// empty and then with three entries, and the objects still waiting to be loaded, with four.
void WriteDynamicObjectSeeds(const SeedFolder& seeds)
{
    gcGame* const game = BeginMapSeeds();
    gcMap* const map = game != nullptr ? game->CreateMap(cGUIDT<gcMap>(cGUID(0x4D, 1)), gcConfig::kWithoutRegions)
                                       : nullptr;
    if (map != nullptr) {
        const auto write = [&](const char* name, bool toLoad) {
            std::string bytes(4096, '\0');
            cOutStream out(bytes.data(), static_cast<int>(bytes.size()), false);
            // The flag chooses between the two writers. Both branches are calls made for their
            // effect, so the conditional stands as a statement of its own.
            toLoad ? map->WriteDynamicallyLoadedObjectsToLoad(out) : map->WriteDynamicallyLoadedObjects(out);
            bytes.resize(static_cast<size_t>(out.NumBytesWritten()));
            seeds.Write(name, bytes);
        };
        write("nothing-loaded", false);
        // Stand-ins for loaded entity templates: dynamically loaded, forced external.
        cGroup* const templates = map->GetGroup(gcMap::kEntityTemplates);
        for (uint32_t n = 0; n < 3; ++n) {
            gcConstant* const stand = gcConstant::New(cMemPool::GetPoolFromPtr(map), templates);
            templates->AddObject(stand, cGUID(0xE7, 1 + n), false, false);
            stand->SetForceExternal(true);
            // The low bit of n moves the mask by one place, so the three objects get 0x200, 0x400
            // and 0x200 again. The list so holds two different masks, one of them twice.
            stand->VisitReferences(0x200u << (n & 1), nullptr, nullptr, nullptr, 1);
        }
        write("loaded-templates", false);
        // A load is opened for the first template before objects are added to it. The four
        // additions alternate their first argument between 0 and 1 and have the ids 1 to 4, so
        // both values occur twice.
        map->LoadObjectBackgroundBegin(cHandle(templates->GetFirst()));
        for (uint32_t n = 0; n < 4; ++n) {
            map->LoadObjectBackgroundAdd(int(n & 1), gcConstant::Type(), cGUID(0xC0, 1 + n));
        }
        write("waiting", true);
        map->SetFlag(gcMap::kFlag_ObjectLoadOpen, false);
        // The list is opened with an empty handle and ended at once, which clears out the four
        // waiting entries. As it is not tied to this map, they would otherwise still be there
        // after the map is deleted.
        map->LoadObjectBackgroundBegin(cHandle()); // the waiting list is a static of the map's
        map->LoadObjectBackgroundEnd();
        gcGame::DeleteMap();
    }
    EndMapSeeds(game);
}

namespace {

// A template with every configuration and list the library can fill without controller
// classes: a sub-geometry, a sound, a rumble, value sets, names, flags, a replication mode,
// an empty controller slot and default relationship lists.
void FillEntityTemplate(gcEntityTemplate& entityTemplate, cMemPool* pool)
{
    entityTemplate.SetName("Truck");
    entityTemplate.SetFlag(gcEntityTemplate::kUseLightGrid | gcEntityTemplate::kAssignDefaultRelationships, true);
    entityTemplate.SetDefaultController(1);
    entityTemplate.SetNetworkReplication(gcEntityTemplate::kLocalOnly);
    entityTemplate.SetAttachNode(cName("Hitch"));
    entityTemplate.SetSpawnFromNode(cName("Exhaust"));
    // The configurations are made with the template as parent and added to its lists, where they
    // stay until the template is deleted. The caller therefore deletes only the template.
    entityTemplate.GetSubGeoms().Add(gcEntityGeomConfig::New(pool, &entityTemplate));
    entityTemplate.GetSounds().Add(gcEntitySoundConfig::New(pool, &entityTemplate));
    gcEntityRumbleConfig* const rumble = gcEntityRumbleConfig::New(pool, &entityTemplate);
    rumble->SetLifeTime(cTimeValue::FromSeconds(2.0f));
    rumble->SetCameraIntensity(0.5f);
    entityTemplate.GetRumbles().Add(rumble);
    entityTemplate.GetControllers().SetSize(1);
    entityTemplate.GetConstants().Add(gcFloatSet::New(pool, &entityTemplate));
    entityTemplate.GetVariables().Add(gcFloatSet::New(pool, &entityTemplate));
    entityTemplate.GetTimeSinceSets().SetSize(1, cHandleT<gcEnumeration>());
    entityTemplate.GetRelationshipSets().SetSize(2, cHandleT<gcEnumeration>());
    entityTemplate.GetCategories().SetSize(1, gcEnumEntryRef());
    // One default list for each of the two relationship sets: the first stays empty and the second
    // gets three empty handles. A nested list of length zero and one with entries so both occur.
    entityTemplate.GetDefaultRelationships().SetSize(2, {});
    entityTemplate.GetDefaultRelationships()[1].SetSize(3, cHandle());
}

// The template's own block turned into one of version 16: the version word changed and the
// two fields of versions 17 and 18 (an empty handle and an empty list, 8 bytes) taken off
// the end. The file's first block starts at byte 8.
std::string AsVersion16(std::string bytes)
{
    constexpr size_t kBlockStart = 8;
    constexpr size_t kNewerFields = 8;
    uint32_t end = 0;
    // The end is a position in the file, not a length. For a block ending at 200, the bytes 192 to
    // 199 are removed and 192 is written back as the end. If the end were left as it was, it would
    // point 8 bytes past the block.
    std::memcpy(&end, bytes.data() + kBlockStart + 4, sizeof(end));
    const uint32_t version = 16;
    std::memcpy(bytes.data() + kBlockStart + 8, &version, sizeof(version));
    bytes.erase(end - kNewerFields, kNewerFields);
    end -= kNewerFields;
    std::memcpy(bytes.data() + kBlockStart + 4, &end, sizeof(end));
    return bytes;
}

// A bare entity's block of an old version, as the editor once wrote it: two words (version
// 13) or one (version 14) more after the activation mask.
void WriteOldEntityBlock(const gcEntity& entity, cFile& file, unsigned int version)
{
    cWriteBlock block(file, version);
    // Only the level of cObject is written by the class; everything of the entity itself is put in
    // by hand below, in the order the old format had.
    entity.cObject::Write(file);
    cHandle().Write(block); // template
    block.Write(static_cast<char>(-1));
    cHandle().Write(block); // skin override
    // Three different small values, so that fields read in the wrong order do not go unnoticed.
    block.Write(static_cast<unsigned char>(1));
    block.Write(static_cast<unsigned char>(2));
    block.Write(static_cast<unsigned char>(3));
    block.Write(0x5u); // activation mask
    // The number of extra words is the distance to the current version: 13 gives two and 14 gives
    // one, which holds for a kVersion of 15. If kVersion is raised, this loop writes more words
    // and the old layouts no longer come out right.
    for (unsigned int v = version; v < gcEntity::kVersion; ++v) {
        block.Write(0u);
    }
    entity.GetLocalToWorld().Write(block);
    block.Write(0); // message handlers
    // Two levels, each an empty handle and a zero word. They stand between the message handlers
    // and the relationship lists, and both of those are just a count of 0 here.
    for (int level = 0; level < 2; ++level) {
        cHandle().Write(block);
        block.Write(0u);
    }
    block.Write(0); // relationship lists
    entity.GetModel().Write(file);
}

} // namespace

// Writes an untouched and a filled template into one file, once each and not in pairs, and then
// turns the filled one into a block of version 16 by editing its bytes.
void WriteEntityTemplateSeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("fuzz seeds entity templates", 512 * 1024, 0);
    gcEntityTemplate* const empty = gcEntityTemplate::New(&pool, nullptr);
    gcEntityTemplate* const filled = gcEntityTemplate::New(&pool, nullptr);
    FillEntityTemplate(*filled, &pool);
    seeds.WriteDataFile("empty-and-filled", [&](cFile& file) {
        for (const gcEntityTemplate* entityTemplate : {empty, filled}) {
            entityTemplate->Write(file);
        }
    });
    const fuzz::ScratchFolder scratch;
    // For this seed the filled template is written alone, so that its block is the first in the
    // file. AsVersion16 relies on that, since it looks for the block at a fixed position.
    const std::string path = (scratch.GetRoot() / "template.et").string();
    cFile file;
    file.Create(path.c_str());
    filled->Write(file);
    // The file is closed before the stream opens it, so that the block's end has been filled in
    // and all bytes have reached the disk.
    file.Close(false);
    std::ifstream in(path, std::ios::binary);
    seeds.Write("version-16",
        AsVersion16(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())));
    delete filled;
    delete empty;
}

// An animation config with every field: flags, two sounds slots, a sound channel, events with
// one action and a null and a set timed event.
void FillAnimationConfig(gcEntityAnimationConfig& config, cMemPool* pool)
{
    config.SetFlag(gcEntityAnimationConfig::kDisableGravity | gcEntityAnimationConfig::kDisableBlendingOut, true);
    config.GetSounds().SetSize(2, cHandleT<eSoundData>());
    config.GetSoundChannel().SetValue(gcValNumber::Make(pool, 1.0f));
    gcAnimationEvents* const events = gcAnimationEvents::New(pool, &config);
    // The logs get no message here, so their default text is stored. Each has the object holding
    // its event as parent, and the events object is passed to the config only once it is complete.
    events->GetOnCompleted().GetExpressions().AddExpression(gcDoLog::New(pool, events));
    config.SetEvents(events);
    // Two slots are made and only slot 1 is set, so slot 0 stays null. WriteAnimationConfigSeeds
    // relies on this when it takes timed event 1 from the filled config.
    config.GetTimedEvents().SetSize(2);
    gcAnimationEvent* const timed = gcAnimationEvent::New(pool, &config);
    timed->SetTime(cTimeValue(300));
    timed->GetEvent().GetExpressions().AddExpression(gcDoLog::New(pool, timed));
    config.GetTimedEvents().Set(1, timed);
}

// A custom animation, a config set of three slots, a config, the playback events and a timed
// event, in the order the target reads them: with their defaults, filled, and each block of
// the config at versions 4 and 6 in front of the filled form.
void WriteAnimationConfigSeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("AnimationConfigSeeds", 1u << 20, 0);
    for (const bool filled : {false, true}) {
        gcEntityCustomAnimation* const custom = gcEntityCustomAnimation::New(&pool, nullptr);
        gcEntityAnimationConfigSet* const set = gcEntityAnimationConfigSet::New(&pool, nullptr);
        gcEntityAnimationConfig* const config = gcEntityAnimationConfig::New(&pool, nullptr);
        if (filled) {
            FillAnimationConfig(*custom->GetConfig(), &pool);
            FillAnimationConfig(*config, &pool);
            set->SetSize(3);
            // The set gets a copy, because the config is written and deleted on its own below;
            // putting the config itself into the set would give it two owners. Slot 1 stays null
            // between the filled copy in slot 0 and the default config in slot 2.
            set->SetObject(0, static_cast<gcEntityAnimationConfig*>(config->Copy(&pool, nullptr)));
            set->SetObject(2, gcEntityAnimationConfig::New(&pool, nullptr));
        }
        const gcAnimationEvents* const events = filled ? config->GetEvents() : nullptr;
        const gcAnimationEvent* const timed = filled ? config->GetTimedEvent(1) : nullptr;
        // With defaults the config is not asked for events, so these two empty objects are written
        // in their place. Both forms so have the same five blocks, and the reader needs no special
        // case.
        gcAnimationEvents emptyEvents(nullptr);
        gcAnimationEvent emptyTimed(nullptr);
        const auto writeAll = [&](cFile& file) {
            custom->Write(file);
            set->Write(file);
            config->Write(file);
            (events != nullptr ? static_cast<const cBase*>(events) : &emptyEvents)->Write(file);
            (timed != nullptr ? static_cast<const cBase*>(timed) : &emptyTimed)->Write(file);
        };
        seeds.WriteDataFile(filled ? "filled" : "defaults", writeAll);
        if (filled) {
            for (const unsigned int version : {4u, 6u}) {
                const std::string name = "config-version-" + std::to_string(version);
                seeds.WriteDataFile(name.c_str(), [&](cFile& file) {
                    {
                        cWriteBlock block(file, version);
                        // Only the base level goes into the old block, none of the config's own
                        // fields. The braces close the block before the full filled row follows,
                        // so the row starts on a clean block boundary.
                        config->cBase::Write(file);
                    }
                    writeAll(file);
                });
            }
        }
        delete config;
        delete set;
        delete custom;
    }
}

// A controller template as the class writes it: defaults, and with values, an animation set
// holding a config and an attack set holding an attack (null slots around them).
void WriteControllerTemplateSeeds(const SeedFolder& seeds)
{
    // The pool lies outside the loop and outlives both templates. Each template is a local of its
    // pass and takes its animation and attack sets with it when the pass ends.
    cStaticMemPool pool("Controller Template Seeds", 64 * 1024, 0);
    for (const bool filled : {false, true}) {
        fuzz::PlainControllerTemplate controllerTemplate(nullptr);
        if (filled) {
            const cPropertyGroup* const properties = controllerTemplate.GetProperties();
            // The type of the value has to fit the property, here a vector of three, then one of
            // two, then a single float.
            properties->FindProperty("HPR Rot Dampening")->SetValue(controllerTemplate, mVec3 {0.5f, 0.6f, 0.7f});
            properties->FindProperty("HP Move Dampening")->SetValue(controllerTemplate, mVec2 {0.25f, 1.0f});
            properties->FindProperty("MovementScale Dampening")->SetValue(controllerTemplate, 0.9f);
            gcEntityAnimationConfigSet* const animations = gcEntityAnimationConfigSet::New(&pool, &controllerTemplate);
            // Three slots with only the middle one used, and below two slots with only the first
            // used. A reader so meets empty slots before and after a real entry.
            animations->SetSize(3);
            animations->SetObject(1, gcEntityAnimationConfig::New(&pool, animations));
            controllerTemplate.GetAnimationSets().Add(animations);
            gcEntityAttackSet* const attacks = gcEntityAttackSet::New(&pool, &controllerTemplate);
            attacks->SetSize(2);
            attacks->SetObject(0, gcEntityAttack::New(&pool, attacks));
            controllerTemplate.GetAttackSets().Add(attacks);
        }
        seeds.WriteDataFile(filled ? "filled" : "defaults", [&](cFile& file) {
            controllerTemplate.Write(file);
            controllerTemplate.Write(file);
        });
    }
}

// The creature templates' blocks, twice each as the target reads them: the PC biped's with
// its defaults and with "Allow Pitch Change", with its biped level of version 1 (no field,
// written by hand), the NPC biped's and the NPC flyer's.
void WriteCreatureControllerTemplateSeeds(const SeedFolder& seeds)
{
    gcPCBipedControllerTemplate pc(nullptr);
    const gcNPCBipedControllerTemplate npc(nullptr);
    const gcNPCFlyingControllerTemplate flyer(nullptr);
    const auto twice = [&](const char* name, const gcEntityControllerTemplate& controllerTemplate) {
        seeds.WriteDataFile(name, [&](cFile& file) {
            controllerTemplate.Write(file);
            controllerTemplate.Write(file);
        });
    };
    twice("pc-biped-defaults", pc);
    twice("npc-biped", npc);
    twice("npc-flyer", flyer);
    // The same object is changed here, so the seed with the defaults has to be written above. The
    // other two templates are const and written only as they are.
    pc.SetAllowPitchChange(true);
    twice("pc-biped-pitching", pc);
    seeds.WriteDataFile("pc-biped-version-1", [&](cFile& file) {
        for (int pass = 0; pass < 2; ++pass) {
            // The outer level carries the current version and only the biped level inside it is
            // old. Both blocks close at the end of the pass, the inner one first, because locals
            // are destroyed in reverse order.
            const cWriteBlock pcBlock(file, gcPCBipedControllerTemplate::kVersion);
            const cWriteBlock bipedBlock(file, gcBipedControllerTemplate::kOldestVersion);
            pc.gcCreatureControllerTemplate::Write(file);
        }
    });
}

// The movement each creature controller (PC biped, NPC biped, NPC flyer) writes for an entity
// placed and turned, moving at half scale, as a full and as an incremental update; and the
// PC biped's with a zero move scale, which leaves out the move direction.
void WriteCreatureMovementSeeds(const SeedFolder& seeds)
{
    gcGame* const game = BeginMapSeeds();
    if (game == nullptr) {
        return;
    }
    cDynamicMemPool pool("CreatureMovementSeeds", 1u << 20, 0);
    gcEntityTemplate* const creature = gcEntityTemplate::New(&pool, nullptr);
    // The template gets its id and is registered before the entity refers to it through a handle.
    creature->SetGUID(cGUID(0xF0C1, 1));
    cManager::Add(creature);
    // The order of these three lines gives the controllers their indexes: 0 for the PC biped, 1
    // for the NPC biped, 2 for the flyer. The calls of write below use those numbers, so a new
    // controller belongs at the end.
    creature->GetControllers().Add(gcPCBipedControllerTemplate::New(&pool, creature));
    creature->GetControllers().Add(gcNPCBipedControllerTemplate::New(&pool, creature));
    creature->GetControllers().Add(gcNPCFlyingControllerTemplate::New(&pool, creature));
    gcEntity* const entity = gcEntity::New(&pool, nullptr);
    // The template is assigned only once its controller list is complete, as the entity's
    // controllers, fetched by index below, come from it.
    entity->SetTemplate(cHandleT<gcEntityTemplate>(creature));
    mOCS placed = mOCS::Identity();
    placed.basis.SetHPR(45.0f, 0.0f, 0.0f);
    placed.origin = mVec3(12.5f, -3.25f, 1.0f);
    entity->SnapTo(placed, true);
    gcEntityControllerCommonState& common = *entity->GetCommonControllerState();
    const auto write = [&](const char* name, int controller, bool full) {
        // The wanted movement is set anew for each seed, so nothing a previous WriteMovement call
        // may have changed carries over.
        common.m_desiredRot = mVec3(30.0f, -10.0f, 5.0f);
        // The seed's name also decides the speed: a name containing "still" gets a move scale of
        // 0, all others 0.5. Renaming a seed can therefore change its content.
        common.m_fDesiredMoveScale = std::string(name).find("still") != std::string::npos ? 0.0f : 0.5f;
        common.m_fDesiredMoveHeading = 90.0f;
        common.m_fDesiredMovePitch = -20.0f;
        std::string bytes(256, '\0');
        cOutStream out(bytes.data(), static_cast<int>(bytes.size()), false);
        entity->GetController(controller)->WriteMovement(out, full);
        bytes.resize(static_cast<size_t>(out.NumBytesWritten()));
        seeds.Write(name, bytes);
    };
    write("pc-biped-full", 0, true);
    write("pc-biped-incremental", 0, false);
    write("pc-biped-still", 0, false);
    write("npc-biped-incremental", 1, false);
    write("npc-flyer-full", 2, true);
    write("npc-flyer-incremental", 2, false);
    // The entity goes before the template it uses, and both before the game, which was set up
    // first.
    delete entity;
    delete creature;
    EndMapSeeds(game);
}

// A projectile template's block of an older version, as its writer once made it: version 10
// and 11 without their newer fields (11 adds "Hit Soft surfaces").
void WriteProjectileTemplateBlock(const gcProjectileControllerTemplate& projectile, cFile& file, unsigned int version)
{
    // The current version is left to the class itself, so that seed follows the class if its
    // format changes. Only the older versions are laid out by hand below.
    if (version == gcProjectileControllerTemplate::kVersion) {
        projectile.Write(file);
        return;
    }
    cWriteBlock block(file, version);
    projectile.gcEntityControllerTemplate::Write(file);
    projectile.GetSurfaceMask().Write(block);
    block.Write(projectile.GetFlags());
    // After the base level, the surface mask and the flags come five floats in this fixed order. A
    // version 10 block ends with the radius; version 11 has the soft surface value after it.
    for (const float value : {projectile.GetGravityScale(), projectile.GetRestitution(),
                              projectile.GetAttractorInfluence(), projectile.GetAttractorMaxSpeed(),
                              projectile.GetRadius()}) {
        block.Write(value);
    }
    if (version >= gcProjectileControllerTemplate::kFirstHitSoftVersion) {
        block.Write(projectile.HitsSoftSurfaces());
    }
}

// Writes five template classes in one fixed order, each twice, into three seeds. Only the
// projectile changes from seed to seed, by its block version; the other four blocks are the same
// in all three.
void WriteConcreteControllerTemplateSeeds(const SeedFolder& seeds)
{
    const fuzz::PlainControllerTemplate plain(nullptr);
    const gcRigidBodyControllerTemplate rigidBody(nullptr);
    gcProjectileControllerTemplate projectile(nullptr);
    const gcSimpleControllerTemplate simple(nullptr);
    const gcStationaryControllerTemplate stationary(nullptr);
    projectile.SetFlag(gcProjectileControllerTemplate::kUseSphereCollision | gcProjectileControllerTemplate::kGuided,
                       true);
    const cPropertyGroup* const properties = projectile.GetProperties();
    properties->FindProperty("Surface Mask To Hit")->SetValue(projectile, cBitmask(0x5u));
    properties->FindProperty("Gravity Scale")->SetValue(projectile, 1.5f);
    properties->FindProperty("Restitution")->SetValue(projectile, 0.5f);
    properties->FindProperty("Attractor Influence")->SetValue(projectile, 2.0f);
    properties->FindProperty("Attractor Max Speed")->SetValue(projectile, 8.0f);
    properties->FindProperty("Radius")->SetValue(projectile, 0.25f);
    properties->FindProperty("Hit Soft surfaces")->SetValue(projectile, true);
    // The 12 stands for the current projectile version, which makes WriteProjectileTemplateBlock
    // use the class's own writer. 11 and 10 go through the layout by hand, and the values set
    // above appear in all three.
    for (const unsigned int version : {12u, 11u, 10u}) {
        const std::string name = "concrete-projectile-version-" + std::to_string(version);
        seeds.WriteDataFile(name.c_str(), [&](cFile& file) {
            const gcEntityControllerTemplate* const inOrder[] = {&plain, &rigidBody, &projectile, &simple,
                                                                 &stationary};
            for (const gcEntityControllerTemplate* controllerTemplate : inOrder) {
                for (int pass = 0; pass < 2; ++pass) {
                    // The object is recognised by its address, so just this one place in the row
                    // takes the versioned writer and the order of the row is kept.
                    if (controllerTemplate == &projectile) {
                        WriteProjectileTemplateBlock(projectile, file, version);
                    } else {
                        controllerTemplate->Write(file);
                    }
                }
            }
        });
    }
}

// A flammable material then a flame template: as the classes write them (defaults, and
// with values and two flame entries), and each older version the readers take, by hand.
void WriteFireDataSeeds(const SeedFolder& seeds)
{
    for (const bool filled : {false, true}) {
        gcFlammableMaterial material(nullptr);
        fuzz::PlainFlameTemplate flameTemplate(nullptr);
        if (filled) {
            material.GetProperties()->FindProperty("Max Temp")->SetValue(material, 640.0f);
            flameTemplate.GetProperties()->FindProperty("Heat")->SetValue(flameTemplate, 25.0f);
            flameTemplate.GetProperties()->FindProperty("Radius")->SetValue(flameTemplate, 3.0f);
            // Two entries with empty handles: the list has a length but refers to nothing, so the
            // seed needs no particle templates to be loaded.
            flameTemplate.GetFireParticleSysTemplates().SetSize(2, cHandleT<eGeomTemplate>());
        }
        seeds.WriteDataFile(filled ? "filled" : "defaults", [&](cFile& file) {
            material.Write(file);
            material.Write(file);
            flameTemplate.Write(file);
            flameTemplate.Write(file);
        });
    }
    for (const unsigned int version : {1u, 2u, 3u}) {
        const std::string name = "version-" + std::to_string(version);
        seeds.WriteDataFile(name.c_str(), [&](cFile& file) {
            const cObject part(nullptr);
            {
                // The material's block. Version 1 has the base level and one float, versions 2 and
                // 3 have a second float. The braces close it before the flame's block opens.
                cWriteBlock block(file, version);
                part.cObject::Write(file);
                block.Write(150.0f);
                if (version >= 2) {
                    block.Write(2.0f);
                }
            }
            cWriteBlock block(file, version);
            part.cObject::Write(file);
            // The flame's block changes shape as well as length. Version 1 is an untyped list and
            // one float, version 2 adds a float, and version 3 drops the list at the front and
            // puts a typed one at the end.
            if (version <= 2) {
                cArray<cHandle>().Write(block);
            }
            block.Write(12.0f);
            if (version >= 2) {
                block.Write(4.0f);
            }
            if (version >= 3) {
                cArray<cHandleT<eGeomTemplate>>().Write(block);
            }
        });
    }
}

// A surface container template then a surface flame template: as the classes write them
// (defaults, and with a delay, two levels and a spread radius), and a version-1 flame block.
void WriteSurfaceFireSeeds(const SeedFolder& seeds)
{
    for (const bool filled : {false, true}) {
        gcFireContSurfaceTemplate surfaceTemplate(nullptr);
        gcFlameSurfaceTemplate flameTemplate(nullptr);
        if (filled) {
            surfaceTemplate.GetProperties()->FindProperty("Spread Delay")->SetValue(surfaceTemplate, 2.5f);
            // Both levels are empty handles, so the container names two flame templates without
            // any of them having to exist.
            surfaceTemplate.GetFlameTemplates().SetSize(2, cHandleT<gcFlameSurfaceTemplate>());
            flameTemplate.GetProperties()->FindProperty("Spread Radius")->SetValue(flameTemplate, 1.5f);
            flameTemplate.GetProperties()->FindProperty("Heat")->SetValue(flameTemplate, 25.0f);
        }
        seeds.WriteDataFile(filled ? "filled" : "defaults", [&](cFile& file) {
            surfaceTemplate.Write(file);
            surfaceTemplate.Write(file);
            flameTemplate.Write(file);
            flameTemplate.Write(file);
        });
    }
    seeds.WriteDataFile("flame-version-1", [&](cFile& file) {
        const gcFireContSurfaceTemplate surfaceTemplate(nullptr);
        surfaceTemplate.Write(file);
        // The old block holds only the block of the flame's base class, without the spread radius.
        // Container and flame are written once each here, not in pairs as in the other two seeds.
        cWriteBlock block(file, 1);
        fuzz::PlainFlameTemplate(nullptr).Write(file);
    });
}

// A fire detector then a fire volume: as the classes write them (defaults, and a box
// detector watching some kinds with an active box volume), and a version-1 detector.
void WriteFireVolumeSeeds(const SeedFolder& seeds)
{
    for (const bool filled : {false, true}) {
        gcFireDetector detector(nullptr);
        gcFireVolume volume(nullptr);
        if (filled) {
            // The shape is switched to a box and given three different sides, so that swapped axes
            // show. The detector is then told to ignore humans, while the other kinds keep their
            // default.
            detector.GetShape().SetType(gcFireVolumeShape::kBox);
            detector.GetShape().SetBox(mVec3(2.0f, 3.0f, 4.0f));
            detector.SetDetecting(gcFireCont::kHuman, false);
            volume.SetVolumeType(gcFireVolumeShape::kBox);
            volume.SetVolumeBox(mVec3(1.0f, 1.0f, 5.0f));
            volume.Activate(true);
        }
        seeds.WriteDataFile(filled ? "filled" : "defaults", [&](cFile& file) {
            detector.Write(file);
            detector.Write(file);
            volume.Write(file);
            volume.Write(file);
        });
    }
    seeds.WriteDataFile("version-1", [&](cFile& file) {
        gcFireDetector detector(nullptr);
        {
            cWriteBlock block(file, 1);
            const cObject part(nullptr);
            part.cObject::Write(file);
            // In the old layout the extinguish event comes before the ignite event, and the colour
            // and the shape follow. The order of these lines is the format itself.
            detector.GetOnExtinguish().Write(file);
            detector.GetOnIgnite().Write(file);
            eColor(gcFireDetector::kDefaultColor).Write(block);
            detector.GetShape().Write(block);
            // Six values are written: the first for the active state, then one for each of the
            // five kinds, all on. A new kind must not be added here, because version 1 has exactly
            // these.
            for (const bool flag : {false, true, true, true, true, true}) { // active, five kinds
                block.Write(flag);
            }
            block.Write(int32_t {0});
        }
        gcFireVolume(nullptr).Write(file);
    });
}

// A game surface: as the class writes it (defaults, and with flags and a script in each
// event), and the older versions 2 to 4 with the events they stored, by hand.
void WriteGameSurfaceSeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("GameSurfaceFuzzSeeds", 1u << 18, 0);
    gcSurface* const surface = gcSurface::New(&pool, nullptr);
    seeds.WriteDataFile("defaults", [&](cFile& file) { surface->Write(file); });
    surface->SetSurfaceFlag(gcSurface::kNoWallWalking | gcSurface::kForceRelative, true);
    // The array is in the order in which the surface stores its events, and the old versions below
    // take a part of it from the front. Changing the order would change those blocks.
    gcEvent* const events[] = {&surface->GetOnTouched(), &surface->GetOnTouchedCastRay(),
        &surface->GetOnTouchedAttack(), &surface->GetOnTouchedProjectile(), &surface->GetOnTouchedRigidBody()};
    for (gcEvent* const event : events) {
        gcDoLog* const log = gcDoLog::New(&pool, event);
        log->SetMessage(event->GetEventName());
        event->GetExpressions().AddExpression(log);
    }
    seeds.WriteDataFile("filled", [&](cFile& file) { surface->Write(file); });
    for (const unsigned int version : {2u, 3u, 4u}) {
        const std::string name = "version-" + std::to_string(version);
        seeds.WriteDataFile(name.c_str(), [&](cFile& file) {
            cWriteBlock block(file, version);
            surface->eSurface::Write(file);
            // Version 2 stores one event, version 3 two and version 4 four. The fifth, for rigid
            // bodies, is in none of them and appears only in the seed the class writes itself.
            const int stored = version == 2 ? 1 : (version == 3 ? 2 : 4);
            for (int i = 0; i < stored; ++i) {
                events[i]->Write(file);
            }
        });
    }
    delete surface;
}

// A helper, an attack, an attack set and a custom attack, each twice: as the classes write
// them (defaults, and filled: two helpers, a hit script, the surface touch, a set of two
// slots), and with the attack's version-5 block by hand.
void WriteAttackSeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("AttackFuzzSeeds", 1u << 18, 0);
    // Shared by the single attack, the attack in the set and the config of the custom attack, so
    // all three carry the same values. Everything it adds is allocated in this function's pool and
    // goes with the attack.
    const auto fill = [&](gcEntityAttack& attack) {
        attack.SetCollideWindow(cTimeValue(66), cTimeValue(120));
        attack.SetSurfaceMask(0x0Fu);
        // Two helpers, one on a named node and one with an empty name, both with the radius 0.3.
        for (const char* node : {"Hand", ""}) {
            gcEntityAttackHelper* const helper = gcEntityAttackHelper::New(&pool, nullptr);
            helper->SetNode(cName(node));
            helper->SetRadius(0.3f);
            attack.GetHelpers().Add(helper);
        }
        gcDoLog* const log = gcDoLog::New(&pool, &attack.GetOnHit());
        log->SetMessage("hit");
        attack.GetOnHit().GetExpressions().AddExpression(log);
        attack.SetHitSoftSurfaces(true);
        attack.SetGenerateSurfaceTouch(true);
    };
    for (const bool filled : {false, true}) {
        gcEntityAttackHelper* const helper = gcEntityAttackHelper::New(&pool, nullptr);
        gcEntityAttackSet* const set = gcEntityAttackSet::New(&pool, nullptr);
        gcEntityCustomAttack* const custom = gcEntityCustomAttack::New(&pool, nullptr);
        gcEntityAttack* const attack = gcEntityAttack::New(&pool, nullptr);
        if (filled) {
            helper->SetNode(cName("Foot"));
            helper->SetSearchAttached(true);
            fill(*attack);
            set->SetSize(2);
            // The set gets an attack of its own instead of the one above, because both are deleted
            // separately: this one with the set, the other by the delete below. Slot 0 stays null.
            gcEntityAttack* const slot = gcEntityAttack::New(&pool, nullptr);
            fill(*slot);
            set->SetObject(1, slot);
            fill(*custom->GetConfig());
        }
        seeds.WriteDataFile(filled ? "filled" : "defaults", [&](cFile& file) {
            // The list type is written out because the four pointers have different types and the
            // compiler could not find a common one. The order helper, attack, set, custom is the
            // order of the blocks in the file.
            for (const cBase* object : std::initializer_list<const cBase*> {helper, attack, set, custom}) {
                object->Write(file);
                object->Write(file);
            }
        });
        if (filled) {
            seeds.WriteDataFile("attack-version-5", [&](cFile& file) {
                helper->Write(file);
                for (int i = 0; i < 2; ++i) {
                    // The version 5 block ends with the surface mask. The soft surface and surface
                    // touch values that fill sets are left out, so a reader has to supply its own
                    // values for them.
                    cWriteBlock block(file, 5);
                    attack->cBase::Write(file);
                    attack->GetAnimationConfig().Write(file);
                    attack->GetStartCollide().Write(block);
                    attack->GetStopCollide().Write(block);
                    attack->GetHelpers().Write(block);
                    attack->GetOnHit().Write(file);
                    cBitmask(attack->GetSurfaceMask()).Write(block);
                }
            });
        }
        delete attack;
        delete custom;
        delete set;
        delete helper;
    }
}

// The three list subscribers set up in data, each twice: a generic one storage-less or with
// 12 slots.
void WriteSubscriberSeeds(const SeedFolder& seeds)
{
    for (const int slots : {0, 12}) {
        gcGenericSubscriber generic(nullptr);
        // With 0 the subscriber has no slots of its own, with 12 it has some. This is the only
        // difference between the two seeds; the profile and save-game subscribers are the same in
        // both.
        generic.SetMaxItems(slots);
        const gcProfileSubscriber profiles(nullptr);
        const gcSaveGameSubscriber saves(nullptr);
        seeds.WriteDataFile(slots > 0 ? "slots" : "storageless", [&](cFile& file) {
            for (const cBase* subscriber : {static_cast<const cBase*>(&generic), static_cast<const cBase*>(&profiles),
                                            static_cast<const cBase*>(&saves)}) {
                subscriber->Write(file);
                subscriber->Write(file);
            }
        });
    }
}

// Builds a small world of an enumeration with two entries and a template that uses it, then writes
// an entity at several stages, and after it the two kinds of relationship. The bare and old forms
// need the entity before it gets its template, so they come first.
void WriteEntitySeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("EntityFuzzSeeds", 1u << 20, 0);
    gcEnumeration* const doors = gcEnumeration::New(&pool, nullptr);
    doors->SetGUID(cGUID(0x5EED, 60));
    cManager::Add(doors);
    for (const char* name : {"Front", "Back"}) {
        gcEnumerationEntry* const entry = gcEnumerationEntry::New(&pool, doors);
        entry->SetName(name);
        gcEnumEntryRef ref;
        // AddNew gives back a reference to the new entry through its second argument. It is not
        // needed here, since the entries are later fetched by index.
        doors->AddNew(entry, &ref);
    }
    gcEntityTemplate* const guard = gcEntityTemplate::New(&pool, nullptr);
    guard->SetGUID(cGUID(0x5EED, 61));
    cManager::Add(guard);
    guard->GetRelationshipSets().SetSize(1, cHandleT<gcEnumeration>(doors));

    gcEntity* const entity = gcEntity::New(&pool, nullptr);
    entity->SetName("Guard01");
    seeds.WriteDataFile("entityBare", [&](cFile& file) { entity->Write(file); });
    seeds.WriteDataFile("entity13", [&](cFile& file) { WriteOldEntityBlock(*entity, file, 13); });
    seeds.WriteDataFile("entity14", [&](cFile& file) { WriteOldEntityBlock(*entity, file, 14); });
    entity->SetTemplate(cHandleT<gcEntityTemplate>(guard));
    entity->SetInitialControllerIndex(1);
    // The mask 0x80000003 has the bits 0, 1 and 31 set, so both ends of the 32 bits are used and a
    // sign mistake at the top would show.
    entity->SetActivationMask(cBitmask(0x80000003u));
    // One relationship list, matching the one set the template declares, and in it two places,
    // matching the two entries of the enumeration. Both places hold a handle to the enumeration
    // object itself.
    entity->GetRelationshipSets().SetSize(1, cArray<cHandle>());
    entity->GetRelationshipSets()[0].SetSize(2, cHandle(doors));
    entity->GetMessageHandlers().Add(gcMessageHandler::New(&pool, entity));
    seeds.WriteDataFile("entity", [&](cFile& file) { entity->Write(file); });

    // The relationships plain (the target holds none of the seeds' data, so a named entry
    // ends the read before the fields that follow it), then naming the door entries.
    gcEntityRelationship* const inEntity = gcEntityRelationship::New(&pool, nullptr);
    // The entity side uses a rule, the parent of player 1, and no handle, so this plain seed
    // refers to nothing that has to be found by id.
    inEntity->SetEntity(gcDesiredEntityHelper(gcDesiredEntityHelper::kPlayer1, gcDesiredEntityHelper::kParent));
    seeds.WriteDataFile("entityRelationship-plain", [&](cFile& file) { inEntity->Write(file); });
    inEntity->GetRelationship().SetHelper(gcDesiredEnumerationEntryHelper(doors->Get(1)));
    inEntity->SetEntity(gcDesiredEntityHelper(gcDesiredEntityHelper::kPlayer1, gcDesiredEntityHelper::kParent));
    seeds.WriteDataFile("entityRelationship", [&](cFile& file) { inEntity->Write(file); });
    gcEntityTemplateRelationship* const inTemplate = gcEntityTemplateRelationship::New(&pool, nullptr);
    seeds.WriteDataFile("templateRelationship-plain", [&](cFile& file) { inTemplate->Write(file); });
    inTemplate->GetRelationship().SetHelper(gcDesiredEnumerationEntryHelper(doors->Get(0)));
    inTemplate->SetTemplateRule(gcEntityTemplateRelationship::gcTemplateRule(cHandleT<gcEntityTemplate>(guard)));
    seeds.WriteDataFile("templateRelationship", [&](cFile& file) { inTemplate->Write(file); });

    // Deleted in the order of need: the relationships first, then the entity, then its template,
    // and last the enumeration that the others refer to.
    delete inTemplate;
    delete inEntity;
    delete entity;
    delete guard;
    delete doors;
}

// A look-at template's block twice, then a partial body template's twice: with their
// defaults, and with an entry, a slot and an empty animation and attack set each.
void WritePartialControllerTemplateSeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("partial controller template seeds", 256 * 1024, 0);
    for (const bool filled : {false, true}) {
        gcLookAtControllerTemplate* const lookAt = gcLookAtControllerTemplate::New(&pool, nullptr);
        gcPartialBodyControllerTemplate* const body = gcPartialBodyControllerTemplate::New(&pool, nullptr);
        if (filled) {
            // The look-at value and the slot are set to 1 and 3. The two sets are added without
            // any entries, so the lists have one element each and those elements are empty.
            lookAt->SetLookAt(1);
            body->SetSlot(3);
            body->GetAnimationSets().Add(gcEntityAnimationConfigSet::New(&pool, body));
            body->GetAttackSets().Add(gcEntityAttackSet::New(&pool, body));
        }
        seeds.WriteDataFile(filled ? "filled" : "defaults", [&](cFile& file) {
            lookAt->Write(file);
            lookAt->Write(file);
            body->Write(file);
            body->Write(file);
        });
        delete body;
        delete lookAt;
    }
}

// Scorch files as the exporter writes them for the scorch file target's models (four
// colours, none, eight; the last two quads turned a quarter round): with all vertices, with
// a no-scorch volume over the first model's corner, and of a map without models.
void WriteScorchFileSeeds(const SeedFolder& seeds)
{
    const auto write = [&](const char* name, const eWorld& world, gcFireVolume* volume) {
        const fuzz::ScratchFolder scratch;
        const std::filesystem::path previous = std::filesystem::current_path();
        // The exporter writes into the working directory under a fixed name, so the process moves
        // into the scratch folder for the export. The old directory is restored before the scratch
        // folder object goes out of scope.
        std::filesystem::current_path(scratch.GetRoot());
        const auto exporter = std::make_unique<gcStaticScorchExporter>();
        gcFireVolume* const volumes[] = {volume};
        // Without a volume the array holds one null pointer, but the count passed is 0, so the
        // exporter is told that there is none to look at.
        const bool written = exporter->Export(&world, 0, volumes, volume != nullptr ? 1 : 0);
        std::ifstream in(scratch.GetRoot() / gcStaticScorchExporter::GetFileName(0).Get(), std::ios::binary);
        std::filesystem::current_path(previous);
        // When Export reports that it wrote nothing, no seed is made; otherwise a failed export
        // would leave an empty file under this name.
        if (written) {
            seeds.Write(name, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
    };
    StaticModelWorldBuilder models(0x5C3);
    // The first two rows are (0, 1, 0) and (-1, 0, 0) and the third keeps its axis: a turn by a
    // quarter about the third axis. It is used for the model with index 2 only.
    const mBasis turned(mVec3(0, 1, 0), mVec3(-1, 0, 0), mVec3(0, 0, 1));
    for (int m = 0; m < int(std::size(fuzz::kScorchColourCounts)); ++m) {
        StaticMeshBuilder mesh;
        // Four colours make one quad, so counts of 4, 0 and 8 give 1, 1 and 2 quads. The lower
        // limit of 1 gives the model without colours a mesh as well.
        for (int quad = 0; quad < std::max(1, fuzz::kScorchColourCounts[m] / 4); ++quad) {
            mesh.AddQuad(0, mVec3(3.0f * float(quad), 0.0f, 0.0f), mVec3(0.0f, 0.0f, 0.5f), mVec3(0.5f, 0.0f, 0.0f));
        }
        // The models stand 20 apart, at 0, 20 and 40, and the quads within one are 3 apart, so
        // they do not touch. The last argument says whether the model has colours at all.
        models.AddModel(mesh, mOCS(mVec3(20.0f * float(m), 0.0f, 0.0f), m == 2 ? turned : mBasis::Identity()),
                        0xFFC08040u, fuzz::kScorchColourCounts[m] > 0);
    }
    write("filled", models.World(), nullptr);
    gcFireVolume volume(nullptr);
    volume.SetRadius(0.3f);
    write("no-scorch", models.World(), &volume);
    StaticModelWorldBuilder empty(0x5C4);
    write("empty", empty.World(), nullptr);
}

// A fire spreader template then its flame template: as the classes write them (defaults, and
// with path values, two effect slots and player targeting), and the template's blocks of
// versions 1 (the base block alone) and 2 (an object list where the effects stand).
void WriteSpreaderFireSeeds(const SeedFolder& seeds)
{
    for (const bool filled : {false, true}) {
        gcFireContFireSpreaderTemplate spreaderTemplate(nullptr);
        gcFlameFireSpreaderTemplate flameTemplate(nullptr);
        if (filled) {
            const cPropertyGroup& properties = *spreaderTemplate.GetProperties();
            properties.FindProperty("Max Length")->SetValue(spreaderTemplate, 8.0f);
            properties.FindProperty("Heading Variance")->SetValue(spreaderTemplate, 45.0f);
            properties.FindProperty("Target Player")->SetValue(spreaderTemplate, true);
            spreaderTemplate.GetEffectsParticles().SetSize(2, cHandleT<eGeomTemplate>());
            flameTemplate.GetProperties()->FindProperty("Heat")->SetValue(flameTemplate, 25.0f);
        }
        seeds.WriteDataFile(filled ? "filled" : "defaults", [&](cFile& file) {
            spreaderTemplate.Write(file);
            spreaderTemplate.Write(file);
            flameTemplate.Write(file);
            flameTemplate.Write(file);
        });
    }
    for (const unsigned int version : {1u, 2u}) {
        const std::string name = "version-" + std::to_string(version);
        seeds.WriteDataFile(name.c_str(), [&](cFile& file) {
            // For version 1 this block holds nothing but the base block below, so the spreader's
            // own values are all missing from it.
            cWriteBlock block(file, version);
            {
                // The base block carries its current version even inside the old ones; only the
                // outer level is old. It is closed before the values of version 2 follow.
                cWriteBlock base(file, gcFireContTemplate::kVersion);
                const cObject part(nullptr);
                part.cObject::Write(file);
            }
            if (version == 2) {
                cHandle().Write(block);
                cHandle().Write(block);
                // Thirteen floats of the same value stand between the two handles and the list.
                // Their number matters more than the value: one too few would shift the list and
                // all that follows.
                for (int i = 0; i < 13; ++i) {
                    block.Write(1.0f);
                }
                cArray<cHandle>().Write(block);
                block.Write(15.0f);
                block.Write(0.0f);
                block.Write(false);
            }
        });
    }
}

// A human container template twice, then a human container: as the classes write them
// (defaults, and a radius, an insulation and both flags set), and template blocks of versions
// 1, 3 and 5 as their writers laid them out.
void WriteHumanFireSeeds(const SeedFolder& seeds)
{
    // The container is shared by all seeds and never changed; only the template in front of it
    // differs.
    const gcFireContHuman sensor(nullptr);
    for (const bool filled : {false, true}) {
        gcFireContHumanTemplate humanTemplate(nullptr);
        if (filled) {
            const cPropertyGroup& properties = *humanTemplate.GetProperties();
            properties.FindProperty("Detection Radius")->SetValue(humanTemplate, 2.5f);
            properties.FindProperty("Insulation")->SetValue(humanTemplate, 4.0f);
            properties.FindProperty("Ignore water")->SetValue(humanTemplate, true);
            properties.FindProperty("Active Detection")->SetValue(humanTemplate, true);
        }
        seeds.WriteDataFile(filled ? "filled" : "defaults", [&](cFile& file) {
            humanTemplate.Write(file);
            humanTemplate.Write(file);
            sensor.Write(file);
        });
    }
    const gcFireContHumanTemplate base(nullptr);
    for (const unsigned int version : {1u, 3u, 5u}) {
        const std::string name = "version-" + std::to_string(version);
        seeds.WriteDataFile(name.c_str(), [&](cFile& file) {
            {
                cWriteBlock block(file, version);
                base.gcFireContTemplate::Write(file);
                // Versions 1 and 3 have four floats, 0.5, 3, 2 and 0.5; version 5 drops the first
                // and the last and adds a flag. The two floats in the middle are common to all.
                if (version <= 3) {
                    block.Write(0.5f);
                }
                block.Write(3.0f);
                block.Write(2.0f);
                if (version <= 3) {
                    block.Write(0.5f);
                }
                if (version >= 5) {
                    block.Write(true);
                }
            }
            // The second template block is in the current format. The seed so keeps the shape of
            // the others, two template blocks and then the container, and the reader meets an old
            // and a new block in a row.
            base.Write(file);
            sensor.Write(file);
        });
    }
}

// An explodeable container template then an explosion flame template, each twice: as the
// classes write them (defaults, and with a delay, projectiles and a push and rumble), then
// the container template's blocks of versions 1 and 2 and the flame template's of version 1.
void WriteExplodeableFireSeeds(const SeedFolder& seeds)
{
    for (const bool filled : {false, true}) {
        gcFireContExplodeableTemplate containerTemplate(nullptr);
        gcFlameExplosionTemplate flameTemplate(nullptr);
        if (filled) {
            const cPropertyGroup* const projectiles = containerTemplate.GetProperties();
            projectiles->FindProperty("Explosion Delay")->SetValue(containerTemplate, 0.5f);
            // The count is given as an int and its neighbours as floats, following the types of
            // the properties.
            projectiles->FindProperty("Count")->SetValue(containerTemplate, 3);
            projectiles->FindProperty("Min Speed")->SetValue(containerTemplate, 2.0f);
            const cPropertyGroup* const rumble = flameTemplate.GetProperties();
            rumble->FindProperty("LinearForce")->SetValue(flameTemplate, 20.0f);
            rumble->FindProperty("LifeTime")->SetValue(flameTemplate, 0.5f);
            rumble->FindProperty("Camera Intensity")->SetValue(flameTemplate, 0.25f);
        }
        seeds.WriteDataFile(filled ? "filled" : "defaults", [&](cFile& file) {
            containerTemplate.Write(file);
            containerTemplate.Write(file);
            flameTemplate.Write(file);
            flameTemplate.Write(file);
        });
    }
    for (const unsigned int version : {1u, 2u}) {
        // The name is a temporary string. It lives until the whole call has ended, so the pointer
        // stays valid while WriteDataFile runs the lambda.
        seeds.WriteDataFile(("container-version-" + std::to_string(version)).c_str(), [&](cFile& file) {
            {
                cWriteBlock block(file, version);
                const gcFireContExplodeableTemplate plain(nullptr);
                plain.gcFireContTemplate::Write(file);
                // The container's old block is its base level and two empty handles; version 2
                // adds one float. The flame's block after it is of version 1 in both seeds, the
                // base block and two floats.
                cHandle().Write(block);
                cHandle().Write(block);
                if (version >= 2) {
                    block.Write(0.75f);
                }
            }
            {
                cWriteBlock block(file, 1);
                fuzz::PlainFlameTemplate(nullptr).Write(file);
                block.Write(12.0f);
                block.Write(3.0f);
            }
        });
    }
}

// A dynamic-object container template then a dynamic-object flame template: as the classes
// write them (defaults, and with health, no fire damage, two flame templates, a node name,
// damage and delay), and flame blocks of versions 1 to 3 around the flame template's block.
void WriteDynamicObjectFireSeeds(const SeedFolder& seeds)
{
    for (const bool filled : {false, true}) {
        gcFireContDynamicObjTemplate objTemplate(nullptr);
        gcFlameDynObjTemplate flameTemplate(nullptr);
        if (filled) {
            const cPropertyGroup& properties = *objTemplate.GetProperties();
            properties.FindProperty("Health")->SetValue(objTemplate, 250.0f);
            properties.FindProperty("Damaged By Fire")->SetValue(objTemplate, false);
            // Two flame templates as empty handles, so that the list has a length without naming
            // any object.
            objTemplate.GetFlameTemplates().SetSize(2, cHandleT<gcFlameDynObjTemplate>());
            flameTemplate.SetNodeName(cName("Plank"));
            flameTemplate.GetProperties()->FindProperty("Obj Damage")->SetValue(flameTemplate, 3.0f);
            flameTemplate.GetProperties()->FindProperty("Ignite Delay")->SetValue(flameTemplate, 12.0f);
            flameTemplate.GetProperties()->FindProperty("Heat")->SetValue(flameTemplate, 25.0f);
        }
        seeds.WriteDataFile(filled ? "filled" : "defaults", [&](cFile& file) {
            objTemplate.Write(file);
            objTemplate.Write(file);
            flameTemplate.Write(file);
            flameTemplate.Write(file);
        });
    }
    for (const unsigned int version : {1u, 2u, 3u}) {
        seeds.WriteDataFile(("flame-version-" + std::to_string(version)).c_str(), [&](cFile& file) {
            const gcFireContDynamicObjTemplate objTemplate(nullptr);
            objTemplate.Write(file);
            cWriteBlock block(file, version);
            fuzz::PlainFlameTemplate(nullptr).Write(file);
            // The versions differ around the node name: version 1 has a float before it, version 2
            // has the name alone, version 3 has a float behind it. The same reader so has to look
            // on both sides of the name.
            if (version == 1) {
                block.Write(0.75f);
            }
            cName("Plank").Write(block);
            if (version == 3) {
                block.Write(2.0f);
            }
        });
    }
}

// A gas-jet container template, a gas-jet flame template and a pilot flame template: as the
// classes write them (defaults, and with two gas particle slots, its flags, radii and a
// sphere count), and version-1 flame blocks.
void WriteGasJetFireSeeds(const SeedFolder& seeds)
{
    // The pool is declared first and outlives the jet templates, which keep a configuration
    // allocated in it until their pass ends.
    cDynamicMemPool pool("fuzz seeds gas jets", 64 * 1024, 0);
    for (const bool filled : {false, true}) {
        gcFireContGasJetTemplate jetTemplate(nullptr);
        gcFlameGasJetTemplate flameTemplate(nullptr);
        const gcFlameGasJetPilotTemplate pilotTemplate(nullptr);
        if (filled) {
            const cPropertyGroup& properties = *jetTemplate.GetProperties();
            jetTemplate.GetGasParticles().Add(gcEntityGeomConfig::New(&pool, nullptr));
            // The second entry is added as null, so the list is written with one real
            // configuration and one empty slot.
            jetTemplate.GetGasParticles().Add(nullptr);
            properties.FindProperty("Gas On")->SetValue(jetTemplate, true);
            properties.FindProperty("Has Pilot Light")->SetValue(jetTemplate, true);
            const cPropertyGroup& flame = *flameTemplate.GetProperties();
            flame.FindProperty("Start Radius")->SetValue(flameTemplate, 0.5f);
            flame.FindProperty("End Radius")->SetValue(flameTemplate, 1.5f);
            flame.FindProperty("Sphere Count")->SetValue(flameTemplate, 6);
            flame.FindProperty("Heat")->SetValue(flameTemplate, 25.0f);
        }
        seeds.WriteDataFile(filled ? "filled" : "defaults", [&](cFile& file) {
            jetTemplate.Write(file);
            jetTemplate.Write(file);
            flameTemplate.Write(file);
            flameTemplate.Write(file);
            pilotTemplate.Write(file);
            pilotTemplate.Write(file);
        });
    }
    seeds.WriteDataFile("flames-version-1", [&](cFile& file) {
        const gcFireContGasJetTemplate jetTemplate(nullptr);
        jetTemplate.Write(file);
        jetTemplate.Write(file);
        // Two version 1 blocks one after the other, each closed at the end of its pass. They hold
        // only the flame's base block and none of the radii or the sphere count of the current
        // format.
        for (int i = 0; i < 2; ++i) {
            cWriteBlock block(file, 1);
            fuzz::PlainFlameTemplate(nullptr).Write(file);
        }
    });
}

// A fire path container template then a fire path flame template: as the classes write them
// (defaults, and with timers, water and a named flame), and both classes' version-1 blocks
// (no reignite delay; the flame's radius between its base block and the name).
void WriteFirePathSeeds(const SeedFolder& seeds)
{
    for (const bool filled : {false, true}) {
        gcFireContFirePathTemplate pathTemplate(nullptr);
        gcFlameFirePathTemplate flameTemplate(nullptr);
        if (filled) {
            const cPropertyGroup& properties = *pathTemplate.GetProperties();
            properties.FindProperty("Burn Duration")->SetValue(pathTemplate, 6.0f);
            properties.FindProperty("Spread Delay")->SetValue(pathTemplate, 0.5f);
            properties.FindProperty("Water To Destroy")->SetValue(pathTemplate, 20.0f);
            properties.FindProperty("Reignite Delay")->SetValue(pathTemplate, 3.0f);
            flameTemplate.SetNodeName(cName("mh_flame"));
            flameTemplate.GetProperties()->FindProperty("Heat")->SetValue(flameTemplate, 25.0f);
        }
        seeds.WriteDataFile(filled ? "filled" : "defaults", [&](cFile& file) {
            pathTemplate.Write(file);
            pathTemplate.Write(file);
            flameTemplate.Write(file);
            flameTemplate.Write(file);
        });
    }
    seeds.WriteDataFile("version-1", [&](cFile& file) {
        const gcFireContFirePathTemplate pathTemplate(nullptr);
        {
            // The container's old block: base level, two empty handles and three floats. It is
            // closed by the braces, so the flame's block below starts on its own.
            cWriteBlock block(file, 1);
            pathTemplate.gcFireContTemplate::Write(file);
            cHandle().Write(block);
            cHandle().Write(block);
            for (const float value : {2.0f, 0.5f, 10.0f}) {
                block.Write(value);
            }
        }
        const gcFlameFirePathTemplate flameTemplate(nullptr);
        cWriteBlock block(file, 1);
        // The qualified call writes the flame's base block alone. The old radius has to follow
        // directly, and the name comes last; writing the name first would make a reader take its
        // bytes for the radius.
        flameTemplate.gcFlameTemplate::Write(file);
        block.Write(1.5f);
        cName("mh_flame").Write(block);
    });
}
