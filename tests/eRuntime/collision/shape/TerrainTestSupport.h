#pragma once

// A stand-in for the terrain template that owns a heightmap shape: a data object with a
// handle that answers the grid's size, spacing, height range and tile surfaces, and fills
// its shape with heights from a function of the local position.

#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cObject.h"
#include "eRuntime/collision/shape/eHeightmapShape.h"

#include <algorithm>
#include <cfloat>
#include <vector>

// The height of flat ground at any local position.
inline float FlatHeight(float, float)
{
    return 0.0f;
}

class TestTerrain : public cObject, public eHeightmapGrid {
public:
    TestTerrain(int tilesPerSide, float spacing) : cObject(nullptr), m_tilesPerSide(tilesPerSide), m_spacing(spacing)
    {
        if (!cManager::Add(this)) {
            m_tilesPerSide = 0; // no handle: the shape sees no grid
        }
        m_surfaces.assign(static_cast<size_t>(tilesPerSide * tilesPerSide), nullptr);
    }

    int GetTilesPerSide() const override { return m_tilesPerSide; }
    float GetVertexSpacing() const override { return m_spacing; }
    float GetMinHeight() const override { return m_minHeight; }
    float GetMaxHeight() const override { return m_maxHeight; }
    const eSurface* GetTileSurface(int tile) const override { return m_surfaces[static_cast<size_t>(tile)]; }

    void SetTileSurface(int tile, const eSurface* surface) { m_surfaces[static_cast<size_t>(tile)] = surface; }

    // Points shape at this template and gives it the height height(x, y) at every vertex.
    template <class Height>
    void Fill(eHeightmapShape* shape, Height&& height)
    {
        shape->SetTemplate(this);
        const int n = m_tilesPerSide;
        shape->GetHeights().SetSize(n * n * eHeightmapShape::kTileVertCount, 0.0f);
        m_minHeight = FLT_MAX;
        m_maxHeight = -FLT_MAX;
        const float tileSize = 4.0f * m_spacing;
        for (int tile = 0; tile < n * n; ++tile) {
            const float x0 = static_cast<float>(tile % n - n / 2) * tileSize;
            const float y0 = static_cast<float>(tile / n - n / 2) * tileSize;
            for (int k = 0; k < eHeightmapShape::kTileVertCount; ++k) {
                const float z =
                    height(x0 + static_cast<float>(k % 5) * m_spacing, y0 + static_cast<float>(k / 5) * m_spacing);
                shape->GetHeights()[tile * eHeightmapShape::kTileVertCount + k] = z;
                m_minHeight = std::min(m_minHeight, z);
                m_maxHeight = std::max(m_maxHeight, z);
            }
        }
    }

private:
    int m_tilesPerSide;
    float m_spacing;
    float m_minHeight = 0.0f;
    float m_maxHeight = 0.0f;
    std::vector<const eSurface*> m_surfaces;
};
