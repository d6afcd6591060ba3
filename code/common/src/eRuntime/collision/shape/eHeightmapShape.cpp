/*
 * Holds a square terrain of height samples, cut into square tiles, and answers ray, sphere and
 * contact queries about one tile at a time. The heights belong to the shape, while spacing, tiles
 * per side and surfaces come from the template's grid; GetGrid joins the two and yields null
 * unless their sizes agree, so queries on a mismatched pair find nothing. A query takes its tile
 * number from the candidate's primitive, builds that tile's vertices in local space, and tests the
 * triangles that a shared index table makes of them. Pair tests go on to eCollision with the other
 * shape first.
 */
#include "eRuntime/collision/shape/eHeightmapShape.h"

#include "eTriangleQueries.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"
#include "cFoundation/system/cLog.h"
#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eCollisionInfo.h"
#include "eRuntime/collision/shape/eCylinderShape.h"
#include "eRuntime/collision/shape/eMeshShape.h"
#include "mAlgebra/mPlane.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mTriangle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// An explicit instantiation: the reflection template's members for this shape are generated in
// this translation unit.
template class cReflected<eHeightmapShape, eShape>;

namespace {

// Four cells need five vertices, and neighbouring tiles each store their own copy of the border
// they share.
constexpr int kTileSide = eHeightmapShape::kCellsPerTile + 1; // vertices along a tile's side

// Per cell (rows, then columns), with a = 5r + c: (a, a+6, a+5) and (a+6, a, a+1).
struct cTileIndexTable {
    uint16_t indices[eHeightmapShape::kTileTriCount * 3];

    // The indices are zeroed first because a constexpr constructor had to initialise each member
    // before C++20.
    constexpr cTileIndexTable() : indices()
    {
        int k = 0;
        for (int r = 0; r < eHeightmapShape::kCellsPerTile; ++r) {
            for (int c = 0; c < eHeightmapShape::kCellsPerTile; ++c) {
                const int a = kTileSide * r + c;
                // The offsets 5 and 6 are one row down, and one row down plus one column, for a
                // side of 5; they must change along with kCellsPerTile. For r = 1 and c = 2, a is
                // 7, which gives (7, 13, 12) and (13, 7, 8).
                const int cell[6] = {a, a + 6, a + 5, a + 6, a, a + 1};
                for (const int index : cell) {
                    indices[k++] = static_cast<uint16_t>(index);
                }
            }
        }
    }
};

// Being constexpr, the table is filled at compile time and lives as long as the program, so
// pointers to it can be handed out freely.
constexpr cTileIndexTable kTileIndices;

// n with 25 × n² = count, or −1 when there is none.
int TilesPerSideOf(int count)
{
    if (count % eHeightmapShape::kTileVertCount != 0) {
        return -1;
    }
    const int tiles = count / eHeightmapShape::kTileVertCount;
    // Rounding to the nearest integer, not down, keeps a root that comes out just under a whole
    // number from losing one; the multiplication below then decides exactly.
    const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(tiles))));
    return side * side == tiles ? side : -1;
}

// The ray's stretch [enter, leave] through the box, clipped to [0, its limit]; false when
// it misses.
bool ClipRayToBox(const mRay& ray, const mBox& box, float* outEnter, float* outLeave)
{
    float enter = 0.0f;
    float leave = ray.GetLimit();
    for (int axis = 0; axis < 3; ++axis) {
        const float d = ray.direction[axis];
        const float o = ray.origin[axis];
        // A ray parallel to these planes would divide by zero, and by 0/0 when it starts on one,
        // so it is settled by its origin alone.
        if (d == 0.0f) {
            if (o < box.min[axis] || o > box.max[axis]) {
                return false;
            }
            continue;
        }
        const float t1 = (box.min[axis] - o) / d;
        const float t2 = (box.max[axis] - o) / d;
        // Taking the smaller and larger of the two handles a negative direction, where the max
        // plane is met first. With origin −2, direction 1 and planes 0 and 4, the stretch is [2,
        // 6].
        enter = std::max(enter, std::min(t1, t2));
        leave = std::min(leave, std::max(t1, t2));
    }
    *outEnter = enter;
    *outLeave = leave;
    return enter <= leave;
}

} // namespace

const uint16_t* eHeightmapShape::GetTileIndex()
{
    return kTileIndices.indices;
}

const cFields& eHeightmapShape::Fields()
{
    // Built on the first call and shared from then on, with the base shape's properties chained
    // in. The heights go through a write and read pair, whose formats must stay in step.
    static const cFieldTable<1> s_fields("General", eShape::Properties(), {
        cStoredForm<&eHeightmapShape::WriteHeights, &eHeightmapShape::ReadHeights>(),
    });
    return s_fields;
}

void eHeightmapShape::WriteHeights(cWriteBlock& block) const
{
    m_heights.Write(block);
}

bool eHeightmapShape::ReadHeights(cReadBlock& block)
{
    // Read into a local array first, so that a failed or refused read leaves the present heights
    // as they were.
    cArray<float> heights;
    if (!heights.Read(block)) {
        return false;
    }
    const int side = TilesPerSideOf(heights.GetSize());
    // The grid pointer is consulted only while the template resolves. Without a template a square
    // number of tiles is enough, and the match with a grid is left to GetGrid.
    const eHeightmapGrid* const grid = m_template.Get() != nullptr ? m_grid : nullptr;
    if (side < 0 || (grid != nullptr && side != grid->GetTilesPerSide())) {
        cLogError_("eHeightmapShape: %d heights in [%s] do not fill %s.", heights.GetSize(),
            block.GetFile().GetFilename(), grid != nullptr ? "the template's tiles" : "a square of tiles");
        return false;
    }
    m_heights = heights;
    return true;
}

// The gate for the queries that need the grid: it checks anew at each call, since the template and
// the heights are set apart from each other. The size test is what allows TileVerts to index the
// heights with no further check of the array's length.
const eHeightmapGrid* eHeightmapShape::GetGrid() const
{
    if (m_template.Get() == nullptr) {
        return nullptr;
    }
    // Widened to 64 bits so that side × side × 25 cannot overflow before it is compared.
    const int64_t side = m_grid->GetTilesPerSide();
    return side > 0 && side * side * kTileVertCount == m_heights.GetSize() ? m_grid : nullptr;
}

bool eHeightmapShape::GetTileVerts(mVec3* outVertices, int column, int row) const
{
    const eHeightmapGrid* const grid = GetGrid();
    return grid != nullptr && TileVerts(*grid, outVertices, column, row);
}

// Writes the tile's 25 vertices in local space, row by row, x growing with the column and y with
// the row. The caller must have taken the grid from GetGrid, and outVertices must have room for
// kTileVertCount.
bool eHeightmapShape::TileVerts(const eHeightmapGrid& grid, mVec3* outVertices, int column, int row) const
{
    const int n = grid.GetTilesPerSide();
    if (column < 0 || column >= n || row < 0 || row >= n) {
        return false;
    }
    const float spacing = grid.GetVertexSpacing();
    const float tileSize = spacing * kCellsPerTile;
    // Tiles are counted from the middle of the grid: with 4 tiles per side, column 0 starts at −2
    // tile sizes and column 2 at 0. The halving is an integer division, and cGridLayout halves in
    // the same way, so both must change together.
    const float x0 = static_cast<float>(column - n / 2) * tileSize;
    const float y0 = static_cast<float>(row - n / 2) * tileSize;
    // Heights are stored tile by tile, not as one large raster: with n = 4, column 2 of row 1 is
    // tile 6 and its heights start at 150.
    const float* const heights = &m_heights[(row * n + column) * kTileVertCount];
    for (int r = 0; r < kTileSide; ++r) {
        for (int c = 0; c < kTileSide; ++c) {
            const int k = kTileSide * r + c;
            outVertices[k] = mVec3(x0 + static_cast<float>(c) * spacing, y0 + static_cast<float>(r) * spacing,
                heights[k]);
        }
    }
    return true;
}

// Returns the triangle count, or 0 with outIndices untouched when the tile does not exist. The
// indices point into the shared table, so the caller must not free them.
int eHeightmapShape::GetTriangles(int tile, mVec3* outVertices, const uint16_t** outIndices) const
{
    const eHeightmapGrid* const grid = GetGrid();
    if (grid == nullptr || tile < 0) {
        return 0;
    }
    const int n = grid->GetTilesPerSide();
    // GetGrid has ensured n > 0, so the division is defined. A tile number past the end gives a
    // row of n or more, which TileVerts refuses.
    if (!TileVerts(*grid, outVertices, tile % n, tile / n)) {
        return 0;
    }
    *outIndices = kTileIndices.indices;
    return kTileTriCount;
}

// The expanded form for the sphere queries, which take whole triangles with planes. outTriangles
// needs room for kTileTriCount.
bool eHeightmapShape::GetTileTriangles(int tile, mTriangle* outTriangles) const
{
    mVec3 vertices[kTileVertCount];
    const uint16_t* indices = nullptr;
    if (GetTriangles(tile, vertices, &indices) == 0) {
        return false;
    }
    for (int i = 0; i < kTileTriCount; ++i) {
        mTriangle& triangle = outTriangles[i];
        // Heights carry no edge flags of their own, so the triangles get the full set.
        triangle.Set(vertices[indices[3 * i]], vertices[indices[3 * i + 1]], vertices[indices[3 * i + 2]],
            mTriangle::mTriFlag_All);
        mVec3 normal;
        normal.MakeNormal(triangle.v[0], triangle.v[1], triangle.v[2]);
        // The plane's distance is the normal's dot product with a corner; any of the three corners
        // would do, as they lie in one plane.
        triangle.plane = mPlane(normal, normal.Dot(triangle.v[0]));
    }
    return true;
}

const eSurface* eHeightmapShape::GetTileSurface(int tile) const
{
    const eHeightmapGrid* const grid = GetGrid();
    return grid != nullptr ? grid->GetTileSurface(tile) : nullptr;
}

void eHeightmapShape::GetLocalSupport(const mVec3* corners, const mVec3* edges, const mVec3& normal, uint32_t mask,
                                      const mVec3& direction, eCollisionSupport* outFeature)
{
    // A tile triangle follows the same support rule as a mesh triangle, so the rule is kept in one
    // place.
    eMeshShape::GetLocalSupport(corners, edges, normal, mask, direction, outFeature);
}

// The cells under the ray's stretch [enter, leave] through the tile box, widened by a
// margin well above the rounding of the hit points, so that no cell whose triangles the
// ray test would hit is left out.
eHeightmapShape::cCellRange eHeightmapShape::CellsUnderStretch(const mRay& ray, float enter, float leave,
                                                               const mBox& tileBox, float spacing)
{
    // Written as a negated comparison so that a NaN spacing, as well as zero or a negative one,
    // takes this way out before the division; testing the whole tile is slower but leaves nothing
    // out.
    if (!(spacing > 0.0f)) {
        return {0, kCellsPerTile - 1, 0, kCellsPerTile - 1};
    }
    // The second term grows with the distance from the origin, as float rounding does. With
    // spacing 2 and a tile corner at (−100, −100) the margin is 0.02 + 0.002 = 0.022.
    const float margin = 0.01f * spacing + 1e-5f * (std::fabs(tileBox.min.x) + std::fabs(tileBox.min.y));
    mVec3 a;
    mVec3 b;
    ray.GetPointOn(enter, &a);
    ray.GetPointOn(leave, &b);
    const auto cellOf = [&](float position, float origin) {
        const float cell = std::floor((position - origin) / spacing);
        // The range brings a position that the margin pushed past the tile's border back to the
        // border cell.
        return cTruncateToRange<int>(cell, 0, kCellsPerTile - 1);
    };
    // The y pair gives the rows and the x pair the columns. Ordering the two ends by min and max
    // makes the result the same whichever way the ray runs.
    return {cellOf(std::min(a.y, b.y) - margin, tileBox.min.y), cellOf(std::max(a.y, b.y) + margin, tileBox.min.y),
        cellOf(std::min(a.x, b.x) - margin, tileBox.min.x), cellOf(std::max(a.x, b.x) + margin, tileBox.min.x)};
}

bool eHeightmapShape::GetSpanBox(int column, int row, int columns, int rows, mBox* outBox) const
{
    const eHeightmapGrid* const grid = GetGrid();
    if (grid == nullptr) {
        return false;
    }
    SpanBox(cGridLayout(*grid), column, row, columns, rows, outBox);
    return true;
}

eHeightmapShape::cGridLayout::cGridLayout(const eHeightmapGrid& grid)
    : half(grid.GetTilesPerSide() / 2), tileSize(grid.GetVertexSpacing() * kCellsPerTile),
      minHeight(grid.GetMinHeight()), maxHeight(grid.GetMaxHeight())
{
}

// Here info.primitive is the tile number. The outputs are written on a hit and left alone
// otherwise.
bool eHeightmapShape::CastRay(const mRay& ray, const eCollisionInfo& info, mVec3* outPoint, mVec3* outNormal,
                              float* outDistance) const
{
    mVec3 vertices[kTileVertCount];
    const uint16_t* indices = nullptr;
    if (GetTriangles(info.primitive, vertices, &indices) == 0) {
        return false;
    }
    // The tile's own box first: the walk's boxes span the whole grid's height range.
    mBox box(vertices[0], vertices[0]);
    for (const mVec3& vertex : vertices) {
        box.min.SetMin(vertex);
        box.max.SetMax(vertex);
    }
    float enter = 0.0f;
    float leave = 0.0f;
    if (!ClipRayToBox(ray, box, &enter, &leave)) {
        return false;
    }
    // Only the cells under the ray's stretch through the box can hold a hit; they are
    // tested in table order, so that of equal distances the later triangle still wins.
    const cCellRange cells = CellsUnderStretch(ray, enter, leave, box, vertices[1].x - vertices[0].x);
    mRay remaining = ray;
    mRayTriHit hit;
    bool found = false;
    for (int r = cells.firstRow; r <= cells.lastRow; ++r) {
        for (int c = cells.firstColumn; c <= cells.lastColumn; ++c) {
            // A cell owns six indices: row 1, column 2 is cell 6 and starts at index 36.
            const uint16_t* const cell = indices + kTrianglesPerCell * 3 * (kCellsPerTile * r + c);
            if (remaining.Intersect(vertices, cell, kTrianglesPerCell, false, &hit)) {
                // Shortening the copy makes later cells compete with the nearest hit so far; the
                // caller's ray stays as it was.
                remaining.length = hit.t;
                *outPoint = hit.point;
                *outNormal = hit.normal;
                *outDistance = hit.t;
                found = true;
            }
        }
    }
    return found;
}

bool eHeightmapShape::CastSphere(const mSphere& sphere, const mCollideInfo& sweep, const eCollisionInfo& info,
                                 mVec3* outCentre, mVec3* outNormal, float* outDistance) const
{
    mTriangle triangles[kTileTriCount];
    // A tile that cannot be built ends the query here, before the uninitialised triangles are
    // looked at.
    return GetTileTriangles(info.primitive, triangles) &&
        eTriangleQueries::CastSphere(sphere, sweep, triangles, outCentre, outNormal, outDistance);
}

bool eHeightmapShape::GetSweptContacts(int count, const mSphere* spheres, const mCollideInfo* sweeps,
                                       const eCollisionInfo& info, eContactCollector* collector) const
{
    mTriangle triangles[kTileTriCount];
    // A tile has one surface, so it is looked up once and handed on for the contacts of the whole
    // tile.
    return GetTileTriangles(info.primitive, triangles) &&
        eTriangleQueries::AddSweptContacts(count, spheres, sweeps, triangles, info, GetTileSurface(info.primitive),
            collector);
}

bool eHeightmapShape::GetEmbedContacts(int count, const mSphere* spheres, const eCollisionInfo& info,
                                       eContactCollector* collector) const
{
    mTriangle triangles[kTileTriCount];
    return GetTileTriangles(info.primitive, triangles) &&
        eTriangleQueries::AddEmbedContacts(count, spheres, triangles, info, GetTileSurface(info.primitive),
            collector);
}

// Neither this nor GetProjectedMinMax writes its outputs, so a caller gets back what it passed in.
void eHeightmapShape::GetAABB(mBox* /*outBox*/, const mOCS& /*frame*/) const
{
}

void eHeightmapShape::GetProjectedMinMax(const mVec3& /*axis*/, const mOCS& /*frame*/, float* /*outMin*/,
                                         float* /*outMax*/) const
{
}

bool eHeightmapShape::Collide(const eHeightmapShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/,
                              const mOCS& /*thisFrame*/, const mOCS& /*otherFrame*/,
                              eCollisionContactInfo* /*info*/) const
{
    // Two heightmaps yield no contact, and neither does a heightmap with a mesh below.
    return false;
}

bool eHeightmapShape::Collide(const eMeshShape* /*other*/, int /*thisPrimitive*/, int /*otherPrimitive*/,
                              const mOCS& /*thisFrame*/, const mOCS& /*otherFrame*/,
                              eCollisionContactInfo* /*info*/) const
{
    return false;
}

bool eHeightmapShape::Collide(const eCompoundShape* other, int thisPrimitive, int /*otherPrimitive*/,
                              const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    // The eCollision functions take the other shape first and the heightmap second, so the frames
    // are swapped to match; thisPrimitive stays the tile. The overloads below follow the same
    // pattern.
    return eCollision::CompoundHeightmap(*other, *this, thisPrimitive, otherFrame, thisFrame, info);
}

bool eHeightmapShape::Collide(const eCylinderShape* other, int thisPrimitive, int /*otherPrimitive*/,
                              const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    // Cylinders go through the general shape routine, not one of their own.
    return eCollision::ShapeHeightmap(*other, *this, thisPrimitive, otherFrame, thisFrame, info);
}

bool eHeightmapShape::Collide(const eMultiSphereShape* other, int thisPrimitive, int /*otherPrimitive*/,
                              const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::MultiSphereHeightmap(*other, *this, thisPrimitive, otherFrame, thisFrame, info);
}

bool eHeightmapShape::Collide(const eConvexHullShape* other, int thisPrimitive, int /*otherPrimitive*/,
                              const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::ConvexHullHeightmap(*other, *this, thisPrimitive, otherFrame, thisFrame, info);
}

bool eHeightmapShape::Collide(const eBoxShape* other, int thisPrimitive, int /*otherPrimitive*/,
                              const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::BoxHeightmap(*other, *this, thisPrimitive, otherFrame, thisFrame, info);
}

bool eHeightmapShape::Collide(const eCapsuleShape* other, int thisPrimitive, int /*otherPrimitive*/,
                              const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::CapsuleHeightmap(*other, *this, thisPrimitive, otherFrame, thisFrame, info);
}

bool eHeightmapShape::Collide(const eSphereShape* other, int thisPrimitive, int /*otherPrimitive*/,
                              const mOCS& thisFrame, const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    return eCollision::SphereHeightmap(*other, *this, thisPrimitive, otherFrame, thisFrame, info);
}

bool eHeightmapShape::Collide(const eShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                              const mOCS& otherFrame, eCollisionContactInfo* info) const
{
    // The second half of a double dispatch: passing this with its concrete type picks the other
    // shape's overload for heightmaps. Primitives and frames swap along with the shapes, or the
    // tile number would be read as the other's primitive.
    return other->Collide(this, otherPrimitive, thisPrimitive, otherFrame, thisFrame, info);
}

// A height surface encloses no volume, so the mass is ignored and the diagonal is zero.
void eHeightmapShape::GetInertialTensor(float /*mass*/, mVec3* outDiagonal) const
{
    *outDiagonal = mVec3(0.0f);
}

float eHeightmapShape::GetVolume() const
{
    return 0.0f;
}
