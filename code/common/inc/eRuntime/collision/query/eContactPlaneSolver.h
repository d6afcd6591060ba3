#pragma once

// eContactPlaneSolver: the displacement nearest a desired one that moves into none of a
// set of contact planes (normals pointing away from the obstacles), found by Dantzig's
// principal pivoting on the complementarity problem of the planes. Stateless; its working
// matrices live on the stack. Any thread.

#include "mAlgebra/mVec3.h"

struct eContact;

class eContactPlaneSolver {
public:
    static constexpr int kMaxPlanes = 32;

    // ioDisplacement becomes its projection against the normals of count contacts (at most
    // kMaxPlanes are used); a system the solver cannot solve gives the zero displacement.
    static void Project(mVec3* ioDisplacement, const eContact* contacts, int count);

    // Solves the n × n system matrix (row stride kMaxPlanes) x = rhs into outX by Gaussian
    // elimination with row scaling and partial pivoting; false when a row is all zeros or
    // a pivot is 1e-5 or less.
    static bool Solve(const float* matrix, const float* rhs, int n, float* outX);
};
