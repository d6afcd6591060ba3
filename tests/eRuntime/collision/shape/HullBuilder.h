#pragma once

// A small convex hull builder for the hull tests and benchmarks: every plane through three
// of the points that has all points on one side is a face; the points on it, ordered
// counter-clockwise seen from outside, are its corners. Cubic in the point count, meant
// for a few dozen points in general position (no three corners of a face on one line).

#include "cFoundation/system/cRandom.h"
#include "eRuntime/collision/shape/eConvexHullShape.h"
#include "mAlgebra/mVec3.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace HullBuilder {

struct Tables {
    std::vector<mVec3> vertices;
    std::vector<uint8_t> edgePairs;
    std::vector<uint8_t> faceIndices;
    std::vector<uint8_t> faceSizes;
};

inline Tables Build(const std::vector<mVec3>& points, float tolerance = 1e-5f)
{
    const int n = int(points.size());
    std::vector<std::vector<int>> faces;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            for (int k = j + 1; k < n; ++k) {
                mVec3 e1;
                e1.Sub(points[j], points[i]);
                mVec3 e2;
                e2.Sub(points[k], points[i]);
                mVec3 normal;
                normal.Cross(e1, e2);
                if (normal.Normalize() < tolerance) {
                    continue;
                }
                float d = normal.Dot(points[i]);
                int above = 0;
                int below = 0;
                for (int p = 0; p < n && (above == 0 || below == 0); ++p) {
                    const float s = normal.Dot(points[p]) - d;
                    above += s > tolerance ? 1 : 0;
                    below += s < -tolerance ? 1 : 0;
                }
                if (above > 0 && below > 0) {
                    continue;
                }
                if (above > 0) {
                    normal.Negate();
                    d = -d;
                }
                // The plane of three corners of a face found before is that face again. (Telling
                // planes apart by their normals and offsets would drop a face that leans on a
                // neighbour by less than the tolerance, and leave a hole.)
                const bool known = std::any_of(faces.begin(), faces.end(), [&](const std::vector<int>& face) {
                    const auto holds = [&](int p) { return std::find(face.begin(), face.end(), p) != face.end(); };
                    return holds(i) && holds(j) && holds(k);
                });
                if (known) {
                    continue;
                }
                std::vector<int> corners;
                mVec3 centre(0.0f);
                for (int p = 0; p < n; ++p) {
                    if (std::fabs(normal.Dot(points[p]) - d) <= tolerance) {
                        corners.push_back(p);
                        centre.Add(points[p]);
                    }
                }
                centre.Scale(1.0f / float(corners.size()));
                mVec3 u;
                u.Sub(points[corners[0]], centre);
                u.Normalize();
                mVec3 v;
                v.Cross(normal, u);
                auto angle = [&](int p) {
                    mVec3 r;
                    r.Sub(points[p], centre);
                    return std::atan2(r.Dot(v), r.Dot(u));
                };
                std::sort(corners.begin(), corners.end(), [&](int x, int y) { return angle(x) < angle(y); });
                faces.push_back(corners);
            }
        }
    }
    Tables tables;
    std::vector<int> remap(points.size(), -1);
    std::set<std::pair<int, int>> edges;
    for (const std::vector<int>& face : faces) {
        for (const int p : face) {
            if (remap[p] < 0) {
                remap[p] = int(tables.vertices.size());
                tables.vertices.push_back(points[p]);
            }
        }
        tables.faceSizes.push_back(uint8_t(face.size()));
        for (size_t c = 0; c < face.size(); ++c) {
            const int from = remap[face[c]];
            const int to = remap[face[(c + 1) % face.size()]];
            tables.faceIndices.push_back(uint8_t(from));
            edges.insert({std::min(from, to), std::max(from, to)});
        }
    }
    for (const auto& [from, to] : edges) {
        tables.edgePairs.push_back(uint8_t(from));
        tables.edgePairs.push_back(uint8_t(to));
    }
    return tables;
}

inline bool Make(const Tables& tables, eConvexHullShape* hull)
{
    return hull->MakeShape(int(tables.vertices.size()), int(tables.edgePairs.size() / 2),
        int(tables.faceIndices.size()), int(tables.faceSizes.size()), tables.vertices.data(), tables.edgePairs.data(),
        tables.faceIndices.data(), tables.faceSizes.data());
}

// The hull of count points drawn from the shared generator inside the box of half extents
// (main thread only: the caller seeds it).
inline Tables RandomPoints(int count, const mVec3& halfExtents)
{
    std::vector<mVec3> points;
    for (int i = 0; i < count; ++i) {
        points.emplace_back(halfExtents.x * (2.0f * cRandUnit() - 1.0f), halfExtents.y * (2.0f * cRandUnit() - 1.0f),
            halfExtents.z * (2.0f * cRandUnit() - 1.0f));
    }
    return Build(points);
}

// The box of half extents as a hull: six quads.
inline Tables Box(const mVec3& h)
{
    std::vector<mVec3> corners;
    for (const float x : {-h.x, h.x}) {
        for (const float y : {-h.y, h.y}) {
            for (const float z : {-h.z, h.z}) {
                corners.emplace_back(x, y, z);
            }
        }
    }
    return Build(corners);
}

} // namespace HullBuilder
