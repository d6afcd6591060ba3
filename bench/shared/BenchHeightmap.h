#pragma once

// The benchmarks' heightmap grounds: a square grid of samples at the engine's only sample
// spacing, centred on the origin, whose vertices lie at a function's heights; as the
// heights a peer's heightfield reads, and as an engine heightmap built in a TerrainScene.
// Main thread.

#include "terrain/TerrainTestSupport.h"

#include "eRuntime/collision/shape/eHeightmapShape.h"
#include "eRuntime/terrain/eHeightmapTemplate.h"

#include <algorithm>
#include <vector>

namespace benchheightmap {

constexpr float kSpacing = eHeightmapTemplate::kDefaultSpacing;

// Of the vertices in column or row i of a grid of samples a side.
inline float VertexCoordinate(int samples, int i)
{
    return kSpacing * (float(i) - 0.5f * float(samples - 1));
}

// height(x, y) at vertex i + j * samples, column i and row j.
template <class Height>
std::vector<float> CentredHeights(int samples, Height&& height)
{
    std::vector<float> heights;
    heights.reserve(size_t(samples) * size_t(samples));
    for (int j = 0; j < samples; ++j) {
        for (int i = 0; i < samples; ++i) {
            heights.push_back(height(VertexCoordinate(samples, i), VertexCoordinate(samples, j)));
        }
    }
    return heights;
}

// Builds scene's template of samples a side (a template size) and its heightmap, which
// holds height(x, y) at its vertices, every tile on surface. The collision shape holds the
// heights tile by tile; the height file (named name) only gives the template its height
// range: its samples alternate between the lowest and the highest height, so that any
// window of it does. Heights lie in [0, eHeightmapTemplate::kMaxSampleHeight].
template <class Height>
void BuildCentredHeightmap(TerrainScene* scene, const char* name, int samples, eSurface* surface, Height&& height)
{
    constexpr int kFileSide = eHeightmapTemplate::kSize33; // the smallest side a height file may have
    constexpr int kTileSide = eHeightmapTemplate::kTileCells + 1; // vertices
    const std::vector<float> heights = CentredHeights(samples, height);
    const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
    const float range[2] = {*low, *high};
    scene->WriteHeightFile(name, kFileSide,
        [&range](int x, int y) { return range[(x + y) % 2] / eHeightmapTemplate::kMaxSampleHeight; });
    scene->BuildTemplate(name, samples);
    eHeightmapTemplate* const terrain = scene->heightmapTemplate;
    const int tiles = terrain->GetTilesPerSide();
    cArray<float>& tileHeights = terrain->GetCollisionShape()->GetHeights();
    tileHeights.SetSize(tiles * tiles * eHeightmapShape::kTileVertCount, 0.0f);
    for (int tile = 0; tile < tiles * tiles; ++tile) {
        terrain->GetTile(tile).surface = cHandleT<eSurface>(surface);
        const int column = (tile % tiles) * eHeightmapTemplate::kTileCells;
        const int row = (tile / tiles) * eHeightmapTemplate::kTileCells;
        for (int k = 0; k < eHeightmapShape::kTileVertCount; ++k) {
            const size_t vertex = size_t(column + k % kTileSide) + size_t(row + k / kTileSide) * size_t(samples);
            tileHeights[tile * eHeightmapShape::kTileVertCount + k] = heights[vertex];
        }
    }
    scene->BuildHeightmap();
}

} // namespace benchheightmap
