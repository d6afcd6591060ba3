#pragma once

// For the terrain tests: a fresh data folder holding height files written by our own
// writer, and a scene of one heightmap template read from such a file, its tiles given one
// material, and the heightmap the factory makes from it. Every object is in the object
// table, so handles resolve. Main test thread.

#include "eRuntime/render/material/eMaterial.h"
#include "eRuntime/terrain/eHeightFile.h"
#include "eRuntime/terrain/eHeightmap.h"
#include "eRuntime/terrain/eHeightmapTemplate.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/io/cFilename.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class TerrainScene {
public:
    // sample(x, y): the normalised height at sample (x, y), y up from the file's last row.
    using Sampler = std::function<float(int x, int y)>;

    explicit TerrainScene(uint32_t guidBase) : m_guidBase(guidBase) {}
    ~TerrainScene()
    {
        delete heightmap;
        delete heightmapTemplate;
    }
    TerrainScene(const TerrainScene&) = delete;
    TerrainScene& operator=(const TerrainScene&) = delete;

    // "<data>/Heightmaps/<name>.raw" of side samples a side.
    void WriteHeightFile(const char* name, int side, const Sampler& sample) const
    {
        std::vector<float> samples(static_cast<size_t>(side) * static_cast<size_t>(side));
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                samples[static_cast<size_t>(eHeightmapTemplate::GetHeightmapIndex(x, y, side))] = sample(x, y);
            }
        }
        const cFilename path("%s/%s/%s.raw", cFile::GetDataDirectory(), eHeightmapTemplate::kFolder, name);
        ASSERT_TRUE(eHeightFile::Write(path, side, samples.data()));
    }

    // A template of size samples over the named file, built, every tile drawn with material.
    void BuildTemplate(const char* file, int size, eMaterial* material = nullptr, int offsetX = 0, int offsetY = -1)
    {
        heightmapTemplate = eHeightmapTemplate::New(&pool, nullptr);
        Register(heightmapTemplate);
        heightmapTemplate->SetFilename(cFilename("%s.raw", file));
        heightmapTemplate->SetSize(size);
        heightmapTemplate->SetOffsetX(offsetX);
        heightmapTemplate->CreateData();
        if (offsetY >= 0) {
            heightmapTemplate->SetOffsetY(offsetY);
            heightmapTemplate->CreateData();
        }
        SetTileMaterial(material);
    }
    void SetTileMaterial(eMaterial* material)
    {
        for (int i = 0; i < heightmapTemplate->GetNumTiles(); ++i) {
            heightmapTemplate->GetTile(i).material = cHandleT<eMaterial>(material);
        }
    }
    void BuildHeightmap()
    {
        eGeom* geom = nullptr;
        eGeomTemplate::CreateAndResetInstance(&pool, nullptr, heightmapTemplate, &geom);
        heightmap = static_cast<eHeightmap*>(geom);
    }

    // Gives object a GUID of its own and puts it in the object table.
    void Register(cObject* object)
    {
        object->SetGUID(cGUID(m_guidBase, static_cast<uint32_t>(++m_registered)));
        ASSERT_TRUE(cManager::Add(object));
    }

    TemporaryDataFolder folder;
    cDynamicMemPool pool {"TerrainScene", 2 * 1024 * 1024, 0};
    eHeightmapTemplate* heightmapTemplate = nullptr;
    eHeightmap* heightmap = nullptr;

private:
    uint32_t m_guidBase;
    uint32_t m_registered = 0;
};
