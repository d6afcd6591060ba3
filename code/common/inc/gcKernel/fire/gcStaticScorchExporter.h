#pragma once

// gcStaticScorchExporter: the offline build of a map's scorch file. It walks the map's
// scorchable static models (gcStaticScorchModels, which numbers them as the reader does),
// groups the world positions of their vertices into scorch objects whose points lie at least
// 1.0 apart, and writes "Scorch/<map index>.sch" below the data folder:
//
//   int32 object count, int32 total vertex count, then per object float x, y, z, int32 n
//   and n entries of int32 model index, int32 vertex index; little-endian, no header.
//
// A vertex inside a no-scorch volume is left out, and so is every vertex of a model without
// a colour stream of one colour per vertex (nothing of it could darken). Made on demand by
// the static scorch manager under the fire lock, in one block from the general allocator
// (it is too large for the fire pools), and deleted after one Export. Main thread only.

#include "cFoundation/io/cFilename.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class eStaticModel;
class eWorld;
class gcFireVolume;

class gcStaticScorchExporter {
public:
    static constexpr int kMaxObjects = 3100;
    static constexpr int kMaxVerts = 75000; // entries of all objects together
    static constexpr float kMergeDistanceSq = 1.0f; // square metres: a vertex joins an object strictly nearer

    // "Scorch/<mapIndex>.sch", -1 for a map outside the game's list.
    static cFilename GetFileName(int mapIndex);

    gcStaticScorchExporter() = default;
    virtual ~gcStaticScorchExporter() = default;
    gcStaticScorchExporter(const gcStaticScorchExporter&) = delete;
    gcStaticScorchExporter& operator=(const gcStaticScorchExporter&) = delete;

    // Gathers world's models outside volumes[0, volumeCount) and writes the map's file
    // (its folder made, backups off while it is created). False, logged, with no file
    // written, when the objects or entries do not fit, or when the file cannot be
    // created or written. Logs the counts when it is written.
    bool Export(const eWorld* world, int mapIndex, gcFireVolume* const* volumes, int volumeCount);

private:
    struct sObject {
        mVec3 pos; // world, metres
        int32_t count;
        int32_t firstEntry; // newest first through sEntry::next; -1 ends
    };
    struct sEntry {
        int32_t vertex;
        int32_t model;
        int32_t next;
    };

    // The vertices of model number; false once the data sets are full.
    bool AddModel(const eStaticModel& model, int number, gcFireVolume* const* volumes, int volumeCount);
    // The entry joins the first object nearer than 1.0 to pos, or starts one there.
    bool AddVertex(const mVec3& pos, int vertex, int model);
    bool Write(const char* path) const;

    sObject m_objects[kMaxObjects];
    sEntry m_entries[kMaxVerts];
    int32_t m_nObjectCount = 0;
    int32_t m_nEntryCount = 0;
};
