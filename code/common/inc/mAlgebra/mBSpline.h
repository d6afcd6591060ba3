#pragma once

// mBSpline: the uniform cubic B-spline through a list of mVec3 control points (paths,
// trails). Holds no data. A curve over count points is traced by the segments
// Begin() to End(count) - 1, each with t from 0 to 1; point indices are clamped to
// the list, so the curve starts exactly at the first point and ends exactly at the
// last. Any thread.

#include "mAlgebra/mVec3.h"

class mBSpline {
public:
    static int Begin() { return 0; }
    static int End(int count) { return count + 1; }

    // The weights of the four points of a segment at t in [0, 1]: (1 - t)³/6,
    // (3t³ - 6t² + 4)/6, (-3t³ + 3t² + 3t + 1)/6 and t³/6. They sum to 1.
    static void EvaluateBasis(float t, float outWeights[4]);

    // The point at t of segment i: the weighted sum of the points i - 2, i - 1, i and
    // i + 1, each index clamped to [0, count - 1]. Point j lies j·strideBytes bytes
    // after points, so the points may sit inside larger records. With no points
    // (count < 1) the result is the zero vector.
    static void Interpolate(int segment, float t, const mVec3* points, int count, int strideBytes, mVec3* out);
    // The same with weights from EvaluateBasis, for curves sampled at fixed t.
    static void Interpolate(int segment, const float weights[4], const mVec3* points, int count, int strideBytes,
                            mVec3* out);
};
