#pragma once

// eHeightmapShape: the collision shape of heightmap terrain. It holds only the heights, 25
// per tile of 4 × 4 cells (5 × 5 vertices, 32 triangles), tile after tile, each row by row;
// the grid's layout and the tiles' surfaces belong to the terrain template that owns the
// shape, reached through the template's handle (eHeightmapGrid). A tile is the shape's
// primitive: casts and contact queries test one tile, and VisitTiles walks a quadtree over
// the tiles for the world's queries. Heights run along local z. No volume, no inertia,
// never a moving body. Main thread only.

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cHandle.h"
#include "eRuntime/collision/shape/eHeightmapGrid.h"
#include "eRuntime/collision/shape/eShape.h"
#include "mAlgebra/mBox.h"

#include <cstdint>

class mTriangle;

class eHeightmapShape : public cReflected<eHeightmapShape, eShape> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eHeightmapShape", .friendlyName = "HeightmapShape", .id = 743};
    static constexpr unsigned int kVersion = 1; // the only one read
    static constexpr int kCellsPerTile = 4; // along each side
    static constexpr int kTileVertCount = 25;
    static constexpr int kTileTriCount = 32;

    explicit eHeightmapShape(cBase* owner) : cReflected(owner) {}

    // The shape block, the height count and the heights; the template is not stored.
    // Version 1 only. A height count that is not 25 × n² for a whole n (n the template's
    // tiles per side once the shape has one), or that the block cannot hold, refuses the
    // block, logged, and leaves the shape as it was.
    static const cFields& Fields();
    bool OnRead(unsigned int /*version*/)
    {
        KeepReadFields();
        return true;
    }
    void OnReadFailed() { RestoreReadFields(); }

    // The owning template, which must be both a data object (for its handle) and the grid.
    template <class Template>
    void SetTemplate(const Template* owner)
    {
        m_template = cHandle(owner);
        m_grid = owner;
    }
    const cHandle& GetTemplateHandle() const { return m_template; }
    // The template's grid while its handle resolves and the heights fill exactly its n² tiles;
    // null otherwise, and every query then answers false.
    const eHeightmapGrid* GetGrid() const;
    // The template sizes the heights to n² × 25 and fills them.
    cArray<float>& GetHeights() { return m_heights; }
    const cArray<float>& GetHeights() const { return m_heights; }

    // The 25 vertices of tile (column, row), row by row; nothing without a grid or for a
    // tile outside it (then false).
    bool GetTileVerts(mVec3* outVertices, int column, int row) const;
    // Tile t's vertices and the shared table of its triangles: 32, or 0 (nothing written)
    // without a grid or for a tile outside it.
    int GetTriangles(int tile, mVec3* outVertices, const uint16_t** outIndices) const;
    // The 32 triangles of every tile: three indices into its 25 vertices each.
    static const uint16_t* GetTileIndex();
    static int GetTileTriCount() { return kTileTriCount; }
    int GetNumSurfaces() const { return 0; }
    // The triangle support the mesh shape gives (eMeshShape::GetLocalSupport).
    static void GetLocalSupport(const mVec3* corners, const mVec3* edges, const mVec3& normal, uint32_t mask,
                                const mVec3& direction, eCollisionSupport* outFeature);

    // The box over columns [column, column + columns) and rows [row, row + rows) from the
    // grid's lowest to its highest height, in local space. False without a grid.
    bool GetSpanBox(int column, int row, int columns, int rows, mBox* outBox) const;
    // Walks a quadtree over all tiles, from the box over the whole grid. classify(box) gives
    // 0 (drop the span), 1 (look inside) or 2 (take every tile below untested); a span of
    // one tile goes to visit(tile, classification), which returns false to stop the walk.
    // Spans split at their middle, the lower half taking the odd tile, and the lowest
    // quadrant is walked first; a quadrant the fixed stack cannot hold is dropped (a grid
    // an int can count never needs that). False when visit stopped it.
    template <class Classify, class Visit>
    bool VisitTiles(int classification, Classify&& classify, Visit&& visit) const;

    bool CastRay(const mRay& ray, const eCollisionInfo& info, mVec3* outPoint, mVec3* outNormal,
                 float* outDistance) const override;
    bool CastSphere(const mSphere& sphere, const mCollideInfo& sweep, const eCollisionInfo& info, mVec3* outCentre,
                    mVec3* outNormal, float* outDistance) const override;
    // Contacts carry the surface the template records for the tile.
    bool GetSweptContacts(int count, const mSphere* spheres, const mCollideInfo* sweeps, const eCollisionInfo& info,
                          eContactCollector* collector) const override;
    bool GetEmbedContacts(int count, const mSphere* spheres, const eCollisionInfo& info,
                          eContactCollector* collector) const override;
    // Leaves the box as it is: the tiles give their own boxes.
    void GetAABB(mBox* outBox, const mOCS& frame) const override;
    // Leaves both values as they are.
    void GetProjectedMinMax(const mVec3& axis, const mOCS& frame, float* outMin, float* outMax) const override;
    // The terrain is always the second shape: the box, capsule, sphere, compound and (through
    // the generic test) cylinder tests get this shape's primitive; a terrain partner (mesh or
    // heightmap) gives no test: false, no contacts.
    using eShape::Collide;
    bool Collide(const eHeightmapShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eMeshShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eCompoundShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eCylinderShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eMultiSphereShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eConvexHullShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eBoxShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eCapsuleShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eSphereShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    void GetInertialTensor(float mass, mVec3* outDiagonal) const override;
    float GetVolume() const override;

private:
    // Tile t's 32 triangles with their planes (normal (p1 − p0) × (p2 − p1)) and every
    // feature enabled; false without a grid or for a tile outside it.
    bool GetTileTriangles(int tile, mTriangle* outTriangles) const;
    const eSurface* GetTileSurface(int tile) const;
    static constexpr int kTrianglesPerCell = 2;
    // A block of a tile's cells: rows and columns, both ends included.
    struct cCellRange {
        int firstRow, lastRow, firstColumn, lastColumn;
    };
    static cCellRange CellsUnderStretch(const mRay& ray, float enter, float leave, const mBox& tileBox, float spacing);
    // What the span boxes need of the grid, read once per walk.
    struct cGridLayout {
        int half; // tiles on the low side of the origin
        float tileSize;
        float minHeight;
        float maxHeight;

        explicit cGridLayout(const eHeightmapGrid& grid);
    };
    // GetSpanBox and GetTileVerts for a grid already resolved; the span box inline, as the
    // walk builds one for every span it tests.
    static void SpanBox(const cGridLayout& layout, int column, int row, int columns, int rows, mBox* outBox)
    {
        // The tiles' own corners: with an odd n the grid reaches one tile further on the
        // high side than on the low one.
        const float size = layout.tileSize;
        outBox->min = mVec3(static_cast<float>(column - layout.half) * size,
            static_cast<float>(row - layout.half) * size, layout.minHeight);
        outBox->max = mVec3(static_cast<float>(column + columns - layout.half) * size,
            static_cast<float>(row + rows - layout.half) * size, layout.maxHeight);
    }
    bool TileVerts(const eHeightmapGrid& grid, mVec3* outVertices, int column, int row) const;
    // The heights, kept only when their count fits the grid.
    void WriteHeights(cWriteBlock& block) const;
    bool ReadHeights(cReadBlock& block);

    static constexpr int kWalkStackSize = 64; // spans; the walk holds at most 3 per level + 1

    cArray<float> m_heights;
    cHandle m_template; // of the owning terrain template
    const eHeightmapGrid* m_grid = nullptr; // the same template; read only while m_template resolves
};

template <class Classify, class Visit>
bool eHeightmapShape::VisitTiles(int classification, Classify&& classify, Visit&& visit) const
{
    const eHeightmapGrid* const grid = GetGrid();
    if (grid == nullptr) {
        return true;
    }
    const int n = grid->GetTilesPerSide();
    const cGridLayout layout(*grid);
    struct Span {
        int column, row, columns, rows, classification;
    };
    Span stack[kWalkStackSize];
    int depth = 0;
    stack[depth++] = {0, 0, n, n, classification};
    while (depth > 0) {
        Span span = stack[--depth];
        if (span.classification != 2) {
            mBox box;
            SpanBox(layout, span.column, span.row, span.columns, span.rows, &box);
            span.classification = classify(static_cast<const mBox&>(box));
            if (span.classification == 0) {
                continue;
            }
        }
        if (span.columns == 1 && span.rows == 1) {
            if (!visit(span.row * n + span.column, span.classification)) {
                return false;
            }
            continue;
        }
        const int lowColumns = (span.columns + 1) / 2;
        const int lowRows = (span.rows + 1) / 2;
        const int highColumns = span.columns - lowColumns;
        const int highRows = span.rows - lowRows;
        const Span quadrants[4] = {
            {span.column + lowColumns, span.row + lowRows, highColumns, highRows, span.classification},
            {span.column + lowColumns, span.row, highColumns, lowRows, span.classification},
            {span.column, span.row + lowRows, lowColumns, highRows, span.classification},
            {span.column, span.row, lowColumns, lowRows, span.classification},
        };
        for (const Span& quadrant : quadrants) {
            if (quadrant.columns > 0 && quadrant.rows > 0 && depth < kWalkStackSize) {
                stack[depth++] = quadrant;
            }
        }
    }
    return true;
}

extern template class cReflected<eHeightmapShape, eShape>;
