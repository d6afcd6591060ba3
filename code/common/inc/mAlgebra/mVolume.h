#pragma once

// mVolume: the common base of the bounding and culling volumes (planes, spheres,
// boxes, frusta, capsules, cylinders). It holds no data; it names the result of the
// containment tests, so every volume answers in the same three values.

class mVolume {
public:
    // What a Contains test found; each test says what "inside" means for it.
    enum mContainment : int {
        mContainment_Outside = 0,       // no overlap
        mContainment_Intersecting = 1,  // partial overlap
        mContainment_Inside = 2,
    };
};
