#pragma once

// eHeightmapGrid: what a heightmap shape reads from the terrain template that owns it: the
// grid's tiles per side and vertex spacing, its height range and the surface of each tile.
// The template implements it and hands itself to its shape (eHeightmapShape::SetTemplate);
// the shape only reads it, and only while the template's handle still resolves.

class eSurface;

class eHeightmapGrid {
public:
    // Tiles along each side of the square grid (n); each tile is 4 × 4 cells.
    virtual int GetTilesPerSide() const = 0;
    // The distance between neighbouring vertices along x and y.
    virtual float GetVertexSpacing() const = 0;
    // The lowest and highest height of any vertex of the grid.
    virtual float GetMinHeight() const = 0;
    virtual float GetMaxHeight() const = 0;
    // The surface of tile t = row × n + column; null when the tile has none.
    virtual const eSurface* GetTileSurface(int tile) const = 0;

protected:
    ~eHeightmapGrid() = default;
};
