#pragma once

// A small builder of mesh shapes for tests and benchmarks: a collider tree over indexed
// triangles by median splits along the longest axis, one leaf per terminal node, and
// feature masks that switch off the edges (and corners) a triangle shares with a coplanar
// neighbour, so that flat ground has no seams. Each leaf holds triangles of one surface slot:
// a node whose triangles name more than one is split by slot first. Also a flat or rolling
// grid of triangles.

#include "eRuntime/collision/shape/eMeshShape.h"
#include "mAlgebra/mTriangle.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

struct MeshSource {
    std::vector<mVec3> vertices;
    std::vector<std::array<uint16_t, 3>> triangles;
    // Each triangle's surface slot of the geometry; empty: all slot 0.
    std::vector<uint8_t> surfaces;
};

// A grid of cellsX × cellsY square cells of side spacing starting at (x0, y0), two
// triangles per cell facing +z, at the height height(x, y).
template <class Height>
MeshSource GridMesh(int cellsX, int cellsY, float spacing, float x0, float y0, Height&& height)
{
    MeshSource mesh;
    for (int j = 0; j <= cellsY; ++j) {
        for (int i = 0; i <= cellsX; ++i) {
            const float x = x0 + static_cast<float>(i) * spacing;
            const float y = y0 + static_cast<float>(j) * spacing;
            mesh.vertices.emplace_back(x, y, height(x, y));
        }
    }
    const auto at = [&](int i, int j) { return static_cast<uint16_t>(j * (cellsX + 1) + i); };
    for (int j = 0; j < cellsY; ++j) {
        for (int i = 0; i < cellsX; ++i) {
            mesh.triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            mesh.triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
    return mesh;
}

class MeshColliderBuilder {
public:
    // Builds shape over mesh with at most maxLeafTriangles per leaf; false when the mesh
    // does not fit the shape's 13-bit node and leaf indices.
    static bool Build(const MeshSource& mesh, eMeshShape* shape, int maxLeafTriangles = 8)
    {
        MeshColliderBuilder builder(mesh);
        return builder.BuildTree(maxLeafTriangles) && builder.Store(shape);
    }

private:
    explicit MeshColliderBuilder(const MeshSource& mesh) : m_mesh(mesh)
    {
        for (size_t t = 0; t < mesh.triangles.size(); ++t) {
            m_order.push_back(static_cast<int>(t));
        }
    }

    uint8_t SurfaceOf(int triangle) const
    {
        return m_mesh.surfaces.empty() ? 0 : m_mesh.surfaces[static_cast<size_t>(triangle)];
    }

    mVec3 Corner(int triangle, int k) const { return m_mesh.vertices[m_mesh.triangles[triangle][k]]; }

    mVec3 Normal(int triangle) const
    {
        mVec3 normal;
        normal.MakeNormal(Corner(triangle, 0), Corner(triangle, 1), Corner(triangle, 2));
        return normal;
    }

    mBox BoxOf(int begin, int end) const
    {
        mBox box(mVec3(FLT_MAX), mVec3(-FLT_MAX));
        for (int i = begin; i < end; ++i) {
            for (int k = 0; k < 3; ++k) {
                box.min.SetMin(Corner(m_order[i], k));
                box.max.SetMax(Corner(m_order[i], k));
            }
        }
        return box;
    }

    int AddBox(const mBox& box)
    {
        m_boxes.push_back(box);
        return static_cast<int>(m_boxes.size()) - 1;
    }

    // Breadth first, so that the two children of a node are consecutive and after it.
    bool BuildTree(int maxLeafTriangles)
    {
        struct Pending {
            int node, begin, end;
        };
        std::vector<Pending> queue {{0, 0, static_cast<int>(m_order.size())}};
        m_nodes.resize(1);
        for (size_t q = 0; q < queue.size(); ++q) {
            const Pending pending = queue[q];
            const mBox box = BoxOf(pending.begin, pending.end);
            eMeshNode& node = m_nodes[static_cast<size_t>(pending.node)];
            node.box = static_cast<uint16_t>(AddBox(box));
            const auto begin = m_order.begin() + pending.begin;
            const auto end = m_order.begin() + pending.end;
            const uint8_t surface = SurfaceOf(*begin);
            const auto otherSurface = std::stable_partition(begin, end, [&](int t) { return SurfaceOf(t) == surface; });
            if (otherSurface == end && pending.end - pending.begin <= maxLeafTriangles) {
                eMeshLeaf leaf;
                leaf.count = static_cast<uint8_t>((pending.end - pending.begin) | eMeshLeaf::kLastBit);
                leaf.surface = surface;
                leaf.firstTri = static_cast<uint16_t>(pending.begin);
                leaf.box = static_cast<uint16_t>(AddBox(box));
                node.code = static_cast<uint16_t>(m_leaves.size());
                m_leaves.push_back(leaf);
                continue;
            }
            int mid = static_cast<int>(otherSurface - m_order.begin());
            if (otherSurface == end) {
                mVec3 size;
                size.Sub(box.max, box.min);
                const int axis = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
                mid = (pending.begin + pending.end) / 2;
                std::nth_element(begin, m_order.begin() + mid, end,
                    [&](int a, int b) { return Centroid(a)[axis] < Centroid(b)[axis]; });
            }
            const int children = static_cast<int>(m_nodes.size());
            node.code = static_cast<uint16_t>(0xC000 | children);
            m_nodes.resize(m_nodes.size() + 2);
            queue.push_back({children, pending.begin, mid});
            queue.push_back({children + 1, mid, pending.end});
        }
        return m_nodes.size() <= eMeshNode::kIndexMask && m_leaves.size() <= eMeshNode::kIndexMask &&
            m_boxes.size() <= 0xFFFF && m_mesh.vertices.size() <= 0xFFFF;
    }

    mVec3 Centroid(int triangle) const
    {
        mVec3 sum(0.0f);
        for (int k = 0; k < 3; ++k) {
            sum.Add(Corner(triangle, k));
        }
        sum.Scale(1.0f / 3.0f);
        return sum;
    }

    // Edge k (corner k to k + 1) is enabled unless a coplanar neighbour shares it; a corner
    // is enabled with either of its edges.
    std::vector<uint16_t> Masks() const
    {
        std::map<std::pair<int, int>, std::vector<int>> edgeOwners;
        for (size_t t = 0; t < m_mesh.triangles.size(); ++t) {
            for (int k = 0; k < 3; ++k) {
                const int a = m_mesh.triangles[t][k];
                const int b = m_mesh.triangles[t][(k + 1) % 3];
                edgeOwners[{std::min(a, b), std::max(a, b)}].push_back(static_cast<int>(t));
            }
        }
        std::vector<uint16_t> masks(m_mesh.triangles.size(), 0);
        for (size_t t = 0; t < m_mesh.triangles.size(); ++t) {
            uint16_t edges = 0;
            for (int k = 0; k < 3; ++k) {
                const int a = m_mesh.triangles[t][k];
                const int b = m_mesh.triangles[t][(k + 1) % 3];
                bool seam = false;
                for (const int other : edgeOwners[{std::min(a, b), std::max(a, b)}]) {
                    const bool coplanar = Normal(other).Dot(Normal(static_cast<int>(t))) > 0.99999f;
                    seam = seam || (other != static_cast<int>(t) && coplanar);
                }
                edges |= seam ? 0 : static_cast<uint16_t>(1u << k);
            }
            uint16_t corners = 0;
            for (int k = 0; k < 3; ++k) {
                const bool enabled = (edges & (1u << k)) != 0 || (edges & (1u << ((k + 2) % 3))) != 0;
                corners |= enabled ? static_cast<uint16_t>(mTriangle::mTriFlag_Vertex0 << k) : 0;
            }
            masks[t] = edges | corners;
        }
        return masks;
    }

    bool Store(eMeshShape* shape) const
    {
        const std::vector<uint16_t> masks = Masks();
        cArray<mVec3> vertices;
        vertices.SetSize(static_cast<int>(m_mesh.vertices.size()), mVec3(0.0f));
        mBox bounds(mVec3(FLT_MAX), mVec3(-FLT_MAX));
        for (size_t v = 0; v < m_mesh.vertices.size(); ++v) {
            vertices[static_cast<int>(v)] = m_mesh.vertices[v];
            bounds.min.SetMin(m_mesh.vertices[v]);
            bounds.max.SetMax(m_mesh.vertices[v]);
        }
        const int count = static_cast<int>(m_order.size());
        cArray<mPlane> planes;
        planes.SetSize(count, mPlane(0, 0, 1, 0));
        cArray<eMeshTri> triangles;
        triangles.SetSize(count, eMeshTri {});
        for (int i = 0; i < count; ++i) {
            const int t = m_order[static_cast<size_t>(i)];
            const mVec3 normal = Normal(t);
            planes[i] = mPlane(normal, normal.Dot(Corner(t, 0)));
            eMeshTri& triangle = triangles[i];
            for (int k = 0; k < 3; ++k) {
                triangle.vertices[k] = m_mesh.triangles[static_cast<size_t>(t)][k];
            }
            triangle.plane = static_cast<uint16_t>(i);
            triangle.mask = masks[static_cast<size_t>(t)];
        }
        const uint16_t surfaceCount = m_mesh.surfaces.empty()
            ? 1
            : static_cast<uint16_t>(*std::max_element(m_mesh.surfaces.begin(), m_mesh.surfaces.end()) + 1);
        return shape->SetData(vertices, planes, triangles, ToArray(m_boxes), ToArray(m_nodes), ToArray(m_leaves),
            surfaceCount, bounds);
    }

    template <class T>
    static cArray<T> ToArray(const std::vector<T>& values)
    {
        cArray<T> array;
        array.SetSize(static_cast<int>(values.size()), T {});
        for (size_t i = 0; i < values.size(); ++i) {
            array[static_cast<int>(i)] = values[i];
        }
        return array;
    }

    const MeshSource& m_mesh;
    std::vector<int> m_order; // triangles, leaf after leaf
    std::vector<mBox> m_boxes;
    std::vector<eMeshNode> m_nodes;
    std::vector<eMeshLeaf> m_leaves;
};
