#pragma once

// The type records of the classes the game object and the map name that the game library
// does not build yet: the streamed cinematics it loads, and the objects its groups manage
// (cinematics, entity data, fire data). Each is a record
// without a factory until its class registers under the id (gcTargetRecord), so a file that
// stores one makes nothing; the change that builds a class replaces its record here.

#include "gcKernel/script/gcTargetRecord.h"

#include "cFoundation/object/cFactory.h"
#include "cFoundation/object/cGroup.h"
#include "cFoundation/object/cNamed.h"

struct gcStreamedCinematicRecord : gcTargetRecord<gcStreamedCinematicRecord, cFactory> {
    static constexpr cTypeInfo kTypeInfo {.name = "gcStreamedCinematic", .friendlyName = "StreamedCinematic",
        .id = 363, .dataDirectory = "Cinematics", .fileExtension = "cin", .flags = 1};
};

// Managed types of the game's groups.
struct gcExternalCinematicRecord : gcTargetRecord<gcExternalCinematicRecord> {
    static constexpr cTypeInfo kTypeInfo {.name = "gcExternalCinematic", .friendlyName = "External Cinematic",
        .id = 521, .dataDirectory = "Cinematics", .fileExtension = "ecn", .flags = 1};
};
struct gcFireContTemplateRecord : gcTargetRecord<gcFireContTemplateRecord> {
    static constexpr cTypeInfo kTypeInfo {.name = "gcFireContTemplate", .friendlyName = "Fire Cont Template",
        .id = 614, .dataDirectory = "FireControllerTemplates", .fileExtension = "fct", .flags = 5};
};

// Group classes not built yet; every group's record has flags 8.
struct gcExternalCinematicGroupRecord : gcTargetRecord<gcExternalCinematicGroupRecord, cGroup> {
    static constexpr cTypeInfo kTypeInfo {.name = "gcExternalCinematicGroup",
        .friendlyName = "ExternalCinematicGroup", .id = 522, .flags = 8};
};
struct gcFireContTemplateGroupRecord : gcTargetRecord<gcFireContTemplateGroupRecord, cGroup> {
    static constexpr cTypeInfo kTypeInfo {.name = "gcFireContTemplateGroup",
        .friendlyName = "FireContTemplateGroup", .id = 620, .flags = 8};
};

// Managed types of the map's groups, the groups themselves, and what the regions hold.
struct gcCinematicRecord : gcTargetRecord<gcCinematicRecord> {
    static constexpr cTypeInfo kTypeInfo {.name = "gcCinematic", .friendlyName = "Cinematic", .id = 355,
        .dataDirectory = "Cinematics", .fileExtension = "cin"};
};
struct gcCinematicGroupRecord : gcTargetRecord<gcCinematicGroupRecord, cGroup> {
    static constexpr cTypeInfo kTypeInfo {.name = "gcCinematicGroup", .friendlyName = "CinematicGroup", .id = 360,
        .flags = 8};
};
struct gcFireDetectorGroupRecord : gcTargetRecord<gcFireDetectorGroupRecord, cGroup> {
    static constexpr cTypeInfo kTypeInfo {.name = "gcFireDetectorGroup", .friendlyName = "FireDetectorGroup",
        .id = 646, .flags = 8};
};
struct gcFireVolumeGroupRecord : gcTargetRecord<gcFireVolumeGroupRecord, cGroup> {
    static constexpr cTypeInfo kTypeInfo {.name = "gcFireVolumeGroup", .friendlyName = "FireVolumeGroup", .id = 716,
        .flags = 8};
};
struct gcStreamedCinematicConfigGroupRecord : gcTargetRecord<gcStreamedCinematicConfigGroupRecord, cNamed> {
    static constexpr cTypeInfo kTypeInfo {.name = "gcStreamedCinematicConfigGroup",
        .friendlyName = "StreamedCinematicConfig Group", .id = 276};
};
