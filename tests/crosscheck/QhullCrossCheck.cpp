// The volume and inertia of our hulls of seeded random points against the hull qhull takes of
// the same points: its volume, and the inertia integrated over its own triangulated facets,
// each facet with the origin a tetrahedron. Our hull is built by the tests' own builder, so
// both the builder's faces and our integration over them are checked.

#include "CrossCheckCases.h"

#include <gtest/gtest.h>

extern "C" {
#include <libqhull_r/qhull_ra.h>
}

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kQhullCases = 200;
constexpr int kQhullTable = 10;
constexpr double kQhullAgreement = 1e-4; // relative; our sums run in single precision

// ∫x_i x_j over the tetrahedron of the origin and a, b, c (signed volume det(a, b, c) / 6).
double SecondMoment(const double* a, const double* b, const double* c, int i, int j)
{
    const double det = a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                       a[2] * (b[0] * c[1] - b[1] * c[0]);
    const double sum = a[i] * a[j] + b[i] * b[j] + c[i] * c[j] +
                       0.5 * ((a[i] + b[i] + c[i]) * (a[j] + b[j] + c[j]) - a[i] * a[j] - b[i] * b[j] - c[i] * c[j]);
    return det / 60.0 * sum;
}

// False when qhull refuses the points or leaves a facet that is not a triangle.
bool QhullMass(const std::vector<mVec3>& points, CrossCheck::MassEstimate* out)
{
    std::vector<coordT> coordinates;
    for (const mVec3& p : points) {
        coordinates.insert(coordinates.end(), {p.x, p.y, p.z});
    }
    qhT context;
    qhT* const qh = &context;
    qh_zero(qh, stderr);
    char command[] = "qhull Qt";
    bool made = qh_new_qhull(qh, 3, int(points.size()), coordinates.data(), False, command, nullptr, stderr) == 0;
    if (made) {
        qh_getarea(qh, qh->facet_list);
        const double volume = qh->totvol;
        out->volume = {volume, kQhullAgreement * volume};
        double squares[3] = {0.0, 0.0, 0.0};
        for (facetT* facet = qh->facet_list; facet != nullptr && facet->next != nullptr; facet = facet->next) {
            if (qh_setsize(qh, facet->vertices) != 3) {
                made = false;
                break;
            }
            const double* corners[3];
            for (int k = 0; k < 3; ++k) {
                corners[k] = static_cast<vertexT*>(facet->vertices->e[k].p)->point;
            }
            // Wound counter-clockwise seen from outside, along the facet's outward normal.
            double e1[3], e2[3];
            for (int k = 0; k < 3; ++k) {
                e1[k] = corners[1][k] - corners[0][k];
                e2[k] = corners[2][k] - corners[0][k];
            }
            const double cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                     e1[0] * e2[1] - e1[1] * e2[0]};
            if (cross[0] * facet->normal[0] + cross[1] * facet->normal[1] + cross[2] * facet->normal[2] < 0.0) {
                std::swap(corners[1], corners[2]);
            }
            for (int axis = 0; axis < 3; ++axis) {
                squares[axis] += SecondMoment(corners[0], corners[1], corners[2], axis, axis);
            }
        }
        for (int axis = 0; axis < 3; ++axis) {
            const double inertia = (squares[(axis + 1) % 3] + squares[(axis + 2) % 3]) / volume;
            out->inertia[axis] = {inertia, kQhullAgreement * inertia};
        }
    }
    qh_freeqhull(qh, !qh_ALL);
    int stillLong = 0;
    int totalLong = 0;
    qh_memfreeshort(qh, &stillLong, &totalLong);
    return made;
}

TEST(QhullCrossCheck, HullVolumeAndInertiaAgreeWithQhull)
{
    CrossCheck::CheckHullMasses("qhull hull volume and inertia", kQhullTable, kQhullCases,
        [](const CrossCheck::Solid& solid, CrossCheck::CaseRandom&, CrossCheck::MassEstimate* out) {
            return QhullMass(solid.GetPoints(), out);
        });
}

} // namespace
