#pragma once

// SeedFolder: the seed folder of one fuzz target below the corpus root, made on first use;
// each seed is written whole under its name. And the seed writers kept in files of their own.

#include "support/FuzzSupport.h"

#include "cFoundation/io/cFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class SeedFolder {
public:
    SeedFolder(const std::filesystem::path& root, const char* target) : m_folder(root / target)
    {
        std::filesystem::create_directories(m_folder);
    }

    void Write(const char* name, const std::string& bytes) const
    {
        std::ofstream out(m_folder / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // What write(cFile&) puts into a data file, as the seed called name.
    template <class WriteFile>
    void WriteDataFile(const char* name, WriteFile&& write) const
    {
        const fuzz::ScratchFolder scratch;
        const std::string path = (scratch.GetRoot() / "seed.bin").string();
        cFile file;
        file.Create(path.c_str());
        write(file);
        file.Close(false);
        std::ifstream in(path, std::ios::binary);
        Write(name, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }

private:
    std::filesystem::path m_folder;
};

// The game library's script blocks and script data (tools/ScriptFuzzSeeds.cpp).
void WriteScriptSeeds(const SeedFolder& seeds);
void WriteEnumerationSeeds(const SeedFolder& seeds);
void WriteStringTableSeeds(const SeedFolder& seeds);
void WriteSetSeeds(const SeedFolder& seeds);
// The script data stored as objects of their own or in state machines (the same file).
void WriteScriptDataSeeds(const SeedFolder& seeds);
// The game frame's configuration (tools/GameFuzzSeeds.cpp).
void WriteGameConfigSeeds(const SeedFolder& seeds);
// The offline storefront's account file (the same file).
void WriteStorefrontSeeds(const SeedFolder& seeds);
// Timers and triggers (tools/ScriptFuzzSeeds.cpp).
void WriteTimerTriggerSeeds(const SeedFolder& seeds);
// State machine families and message handlers (tools/ScriptFuzzSeeds.cpp).
void WriteStateMachineSeeds(const SeedFolder& seeds);
// Table templates as files of their own and their cells' stream form (tools/ScriptFuzzSeeds.cpp).
void WriteTableTemplateSeeds(const SeedFolder& seeds);
// The network library's datagrams as a listening socket receives them (tools/NetFuzzSeeds.cpp).
void WriteNetPacketSeeds(const SeedFolder& seeds);
// The player slots' replicated state (the same file).
void WritePlayerStateSeeds(const SeedFolder& seeds);
void WriteGameFileSeeds(const SeedFolder& seeds);
// The viewport's and the interface's stored blocks (tools/GameFuzzSeeds.cpp).
void WriteViewportSeeds(const SeedFolder& seeds);
// An entity's sub-geometry configuration, controller and partial controller blocks, plain
// and filled, and each controller kind's replicated state (tools/GameFuzzSeeds.cpp).
void WriteSubGeomSeeds(const SeedFolder& seeds);
// The widget base's and the widget group's stored blocks, plain and filled (the same file).
void WriteWidgetSeeds(const SeedFolder& seeds);
// Dialogs, empty and filled with a widget tree (the same file).
void WriteDialogSeeds(const SeedFolder& seeds);
// Dialogs in the interface's stream, a plain one and one with its state set, in a row.
void WriteDialogStreamSeeds(const SeedFolder& seeds);
// An interface's stream of its open dialogs: none, some with a hidden one left out, and the
// whole set (the same file).
void WriteInterfaceStreamSeeds(const SeedFolder& seeds);
// Room and static instances and their groups (tools/GameFuzzSeeds.cpp).
void WriteRoomInstanceSeeds(const SeedFolder& seeds);
// A map's data file and its block alone, empty and filled (tools/GameFuzzSeeds.cpp).
void WriteMapFileSeeds(const SeedFolder& seeds);
// A region's data file and its block alone, empty and filled, and its old blocks of versions
// 3 to 5 (the same file).
void WriteRegionFileSeeds(const SeedFolder& seeds);
// A loading screen's data file and its block alone, empty and filled, and its version-1 block
// (the same file).
void WriteLoadingScreenSeeds(const SeedFolder& seeds);
// The map's save-game state stream, and its lists of dynamically loaded objects (the same
// file).
void WriteMapReplicationSeeds(const SeedFolder& seeds);
void WriteDynamicObjectSeeds(const SeedFolder& seeds);
// Save-game captures of the dynamic entities (GameFuzzSeeds.cpp).
void WriteEntityReplicationSeeds(const SeedFolder& seeds);
void WriteEntityMessageSeeds(const SeedFolder& seeds);
// A crate's controller playing animations and attacks, in a save game and in state updates
// (the same file).
void WriteControllerReplicationSeeds(const SeedFolder& saves, const SeedFolder& messages);
// Profile files, a profile's options stream and captures of the running game (the same file).
void WriteProfileFileSeeds(const SeedFolder& seeds);
void WriteProfileOptionsSeeds(const SeedFolder& seeds);
void WriteSaveGameSeeds(const SeedFolder& seeds);
// Entity templates with their configurations, and an old block (tools/GameFuzzSeeds.cpp).
void WriteEntityTemplateSeeds(const SeedFolder& seeds);
// A primary controller template's block, twice in a row: with its defaults and with values
// (tools/GameFuzzSeeds.cpp).
void WriteControllerTemplateSeeds(const SeedFolder& seeds);
// The PC biped, NPC biped and NPC flying templates' blocks, twice each, and the PC biped's
// with a biped level of version 1 (tools/GameFuzzSeeds.cpp).
void WriteCreatureControllerTemplateSeeds(const SeedFolder& seeds);
// The movement streams of the creature controllers, full and incremental
// (tools/GameFuzzSeeds.cpp).
void WriteCreatureMovementSeeds(const SeedFolder& seeds);
// The plain controller template's block twice, then those of the rigid-body, projectile,
// simple and stationary templates twice each, with the projectile's tuning stored in each
// version its reader takes (tools/GameFuzzSeeds.cpp).
void WriteConcreteControllerTemplateSeeds(const SeedFolder& seeds);
// A custom animation, an animation config set, a config and its two event holders: defaults,
// filled, and behind refused config blocks (tools/GameFuzzSeeds.cpp).
void WriteAnimationConfigSeeds(const SeedFolder& seeds);
void WriteFireDataSeeds(const SeedFolder& seeds);
void WriteFireVolumeSeeds(const SeedFolder& seeds);
// A surface container template then a surface flame template: defaults, filled, and the
// flame template's version-1 block (tools/GameFuzzSeeds.cpp).
void WriteSurfaceFireSeeds(const SeedFolder& seeds);
// The game surface's block, the attack data's blocks (tools/GameFuzzSeeds.cpp).
void WriteGameSurfaceSeeds(const SeedFolder& seeds);
void WriteAttackSeeds(const SeedFolder& seeds);
// The list subscribers set up in data (tools/GameFuzzSeeds.cpp).
void WriteSubscriberSeeds(const SeedFolder& seeds);
// A placed entity's block, bare and filled, and its old blocks of versions 13 and 14; the
// entity and template relationships' blocks (tools/GameFuzzSeeds.cpp).
void WriteEntitySeeds(const SeedFolder& seeds);
// The look-at and partial body templates' blocks, twice each: with their defaults and with
// values (tools/GameFuzzSeeds.cpp).
void WritePartialControllerTemplateSeeds(const SeedFolder& seeds);
// Scorch files from the exporter for the scorch file target (tools/GameFuzzSeeds.cpp).
void WriteScorchFileSeeds(const SeedFolder& seeds);
// A fire spreader template then its flame template: defaults, filled, and the template's
// blocks of versions 1 and 2 (tools/GameFuzzSeeds.cpp).
void WriteSpreaderFireSeeds(const SeedFolder& seeds);
// Human container templates, as written and of versions 1, 3 and 5, then a human container
// (tools/GameFuzzSeeds.cpp).
void WriteHumanFireSeeds(const SeedFolder& seeds);
// An explodeable container template then an explosion flame template: defaults, filled, and
// the older blocks each reads (tools/GameFuzzSeeds.cpp).
void WriteExplodeableFireSeeds(const SeedFolder& seeds);
// A dynamic-object container template then a dynamic-object flame template: defaults,
// filled, and the flame template's older blocks (tools/GameFuzzSeeds.cpp).
void WriteDynamicObjectFireSeeds(const SeedFolder& seeds);
// A gas-jet container template, a gas-jet flame template and a pilot flame template:
// defaults, filled, and the flame templates' version-1 blocks (tools/GameFuzzSeeds.cpp).
void WriteGasJetFireSeeds(const SeedFolder& seeds);
// A fire path container template then a fire path flame template: defaults, filled, and
// both classes' version-1 blocks (tools/GameFuzzSeeds.cpp).
void WriteFirePathSeeds(const SeedFolder& seeds);
