#pragma once

// Paths for tests, built point by point through the stored form (the running game never
// edits a path), so that tests can give any position, roll and distance.

#include "eRuntime/nav/ePath.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cWriteBlock.h"

#include <vector>

struct StoredPath {
    unsigned int version = ePath::kVersion;
    std::vector<ePathPoint> points;
    float length = 0.0f;

    // Distances and length from the positions.
    StoredPath& Measure()
    {
        length = 0.0f;
        for (size_t k = 0; k < points.size(); ++k) {
            if (k > 0) {
                length += points[k].pos.Distance(points[k - 1].pos);
            }
            points[k].distance = length;
        }
        return *this;
    }

    void Write(cFile& file) const
    {
        cWriteBlock block(file, version);
        ePath(nullptr).cObject::Write(file);
        block.Write(int(points.size()));
        for (const ePathPoint& point : points) {
            point.Write(block);
        }
        block.Write(length);
    }
};

inline ePathPoint PathPoint(float x, float y, float z, float roll = 0.0f)
{
    ePathPoint point;
    point.pos = mVec3(x, y, z);
    point.roll = roll;
    return point;
}

inline bool ReadPath(const TemporaryDataFolder& folder, ePath& path, const StoredPath& stored)
{
    return WriteThenReadInOuterBlock(folder.Path("path.pth"), [&](cFile& file) { stored.Write(file); },
                                     [&](cFile& file) { return path.Read(file, nullptr); });
}

// Three points along +Y then +X: (0,0) (0,10) (10,10), 20 m long.
inline StoredPath MakeCornerPath()
{
    StoredPath path;
    path.points = {PathPoint(0, 0, 0, 170.0f), PathPoint(0, 10, 0, -170.0f), PathPoint(10, 10, 0, 0.0f)};
    path.Measure();
    return path;
}
