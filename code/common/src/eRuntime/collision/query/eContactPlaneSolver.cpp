/*
 * Corrects a displacement so that it no longer runs into a set of contact planes, adding just
 * enough push along their normals. One plane is handled by direct projection; several are posed as
 * a complementarity problem, where each plane either pushes with its remaining approach at zero or
 * does not push at all. Project builds that problem and solves it by driving one violated plane at
 * a time. Each drive step needs a small linear system solved for the planes already held, which is
 * done by the public Solve. If a drive fails, the displacement becomes zero.
 */
#include "eRuntime/collision/query/eContactPlaneSolver.h"

#include "eRuntime/collision/eContact.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace {

// These two limits bound the work, since rounding could otherwise make indices swap sets without
// end.
constexpr int kMaxPasses = 16;
constexpr int kMaxDriveSteps = 22;
// Approaches smaller than this count as resolved, so rounding noise left by earlier drives does
// not start new ones.
constexpr float kViolation = -1e-5f;
// Compared after Solve has scaled its rows, so it is relative to each row's largest entry rather
// than an absolute size.
constexpr float kPivotLimit = 1e-5f;

// The complementarity problem a = A f + b, a ≥ 0, f ≥ 0, a·f = 0, with the clamped set C
// (a = 0) and the free set NC (f = 0), worked index by index.
class Dantzig {
public:
    // With all forces at 0, a equals b, the displacement along each normal; a negative value means
    // motion into that plane. The count must not exceed kMaxPlanes, which Project ensures.
    Dantzig(const eContact* contacts, int count, const mVec3& displacement) : m_n(count)
    {
        for (int i = 0; i < m_n; ++i) {
            for (int j = 0; j < m_n; ++j) {
                m_A[i][j] = contacts[i].normal.Dot(contacts[j].normal);
            }
            m_a[i] = contacts[i].normal.Dot(displacement);
            m_f[i] = 0.0f;
            m_set[i] = Set::None;
        }
    }

    // False when a drive failed.
    bool Solve()
    {
        // Driving one index can make another one negative, even one already passed, so the scan
        // repeats until a whole pass finds nothing to drive.
        for (int pass = 0; pass < kMaxPasses; ++pass) {
            bool drove = false;
            for (int i = 0; i < m_n; ++i) {
                if (m_a[i] < kViolation) {
                    drove = true;
                    if (!Drive(i)) {
                        return false;
                    }
                }
            }
            if (!drove) {
                break;
            }
        }
        return true;
    }

    float Force(int i) const { return m_f[i]; }

private:
    // None marks an index not yet driven: its a may go negative during other drives, and it never
    // limits a step.
    enum class Set { None, Clamped, Free };

    // Raises f_d until a_d reaches 0, keeping the clamped indices at a = 0 and moving
    // indices between the sets as they reach their bounds.
    bool Drive(int d)
    {
        for (int step = 0; step < kMaxDriveSteps; ++step) {
            // Zeroed because ForceDirection writes only the entries for d and the clamped indices;
            // the others must contribute nothing to da.
            float df[eContactPlaneSolver::kMaxPlanes] = {};
            float da[eContactPlaneSolver::kMaxPlanes];
            if (!ForceDirection(d, df)) {
                return false;
            }
            for (int i = 0; i < m_n; ++i) {
                da[i] = 0.0f;
                for (int j = 0; j < m_n; ++j) {
                    da[i] += m_A[i][j] * df[j];
                }
            }
            float s = FLT_MAX;
            int limit = -1;
            if (da[d] > 0.0f) {
                // The step that brings a_d to exactly 0: with a_d = -2 and da_d = 0.5, s is 4.
                s = -m_a[d] / da[d];
                limit = d;
            }
            for (int i = 0; i < m_n; ++i) {
                float si = FLT_MAX;
                // A clamped plane whose force is falling may go only as far as 0, since contacts
                // push and never pull. A free plane whose a is falling must likewise stop at 0.
                if (m_set[i] == Set::Clamped && df[i] < 0.0f) {
                    si = -m_f[i] / df[i];
                } else if (m_set[i] == Set::Free && da[i] < 0.0f) {
                    si = -m_a[i] / da[i];
                }
                if (si < s) {
                    s = si;
                    limit = i;
                }
            }
            // Nothing bounds the step, so raising the force would never bring a_d to 0 and the
            // drive has no solution.
            if (limit < 0) {
                return false;
            }
            for (int i = 0; i < m_n; ++i) {
                m_f[i] += s * df[i];
                m_a[i] += s * da[i];
            }
            if (limit == d) {
                m_set[d] = Set::Clamped;
                return true;
            }
            // The index that stopped the step changes sets and the drive goes on with a new
            // direction. Only clamped or free indices can get here, so two cases are enough.
            m_set[limit] = m_set[limit] == Set::Clamped ? Set::Free : Set::Clamped;
        }
        return false;
    }

    // Δf with Δf_d = 1 and A_CC Δf_C = −A_Cd.
    bool ForceDirection(int d, float* df) const
    {
        int clamped[eContactPlaneSolver::kMaxPlanes];
        int count = 0;
        // Packs the clamped indices together so that the system holds only their rows; the results
        // are scattered back through the same list.
        for (int i = 0; i < m_n; ++i) {
            if (m_set[i] == Set::Clamped) {
                clamped[count++] = i;
            }
        }
        df[d] = 1.0f;
        if (count == 0) {
            return true;
        }
        float matrix[eContactPlaneSolver::kMaxPlanes * eContactPlaneSolver::kMaxPlanes];
        float rhs[eContactPlaneSolver::kMaxPlanes];
        float x[eContactPlaneSolver::kMaxPlanes];
        for (int r = 0; r < count; ++r) {
            for (int c = 0; c < count; ++c) {
                matrix[r * eContactPlaneSolver::kMaxPlanes + c] = m_A[clamped[r]][clamped[c]];
            }
            rhs[r] = -m_A[clamped[r]][d];
        }
        if (!eContactPlaneSolver::Solve(matrix, rhs, count, x)) {
            return false;
        }
        for (int r = 0; r < count; ++r) {
            df[clamped[r]] = x[r];
        }
        return true;
    }

    int m_n;
    float m_A[eContactPlaneSolver::kMaxPlanes][eContactPlaneSolver::kMaxPlanes];
    float m_a[eContactPlaneSolver::kMaxPlanes];
    float m_f[eContactPlaneSolver::kMaxPlanes];
    Set m_set[eContactPlaneSolver::kMaxPlanes];
};

} // namespace

void eContactPlaneSolver::Project(mVec3* ioDisplacement, const eContact* contacts, int count)
{
    // Contacts past kMaxPlanes are ignored, as the solver's arrays have fixed size.
    count = std::min(count, kMaxPlanes);
    if (count <= 0) {
        return;
    }
    if (count == 1) {
        // Removes the component along the normal, which must have unit length: (3, -2, 0) against
        // (0, 1, 0) becomes (3, 0, 0).
        ioDisplacement->AddScaled(contacts[0].normal, -ioDisplacement->Dot(contacts[0].normal));
        return;
    }
    // Example: (-1, -1, 0) against normals (1, 0, 0) and (0, 1, 0) starts with a = (-1, -1). Two
    // drives give forces 1 and 1, and the result is no motion, as in a corner.
    Dantzig problem(contacts, count, *ioDisplacement);
    if (!problem.Solve()) {
        *ioDisplacement = mVec3::Zero();
        return;
    }
    for (int i = 0; i < count; ++i) {
        ioDisplacement->AddScaled(contacts[i].normal, problem.Force(i));
    }
}

// Gaussian elimination with partial pivoting on a scaled copy, so the inputs stay intact. Rows of
// matrix are kMaxPlanes apart whatever n is, and n must not exceed kMaxPlanes. outX is written
// only on success.
bool eContactPlaneSolver::Solve(const float* matrix, const float* rhs, int n, float* outX)
{
    constexpr int kColumns = kMaxPlanes + 1;
    float work[kMaxPlanes][kColumns];
    for (int r = 0; r < n; ++r) {
        float largest = 0.0f;
        for (int c = 0; c < n; ++c) {
            work[r][c] = matrix[r * kMaxPlanes + c];
            largest = std::max(largest, std::fabs(work[r][c]));
        }
        work[r][n] = rhs[r];
        largest = std::max(largest, std::fabs(rhs[r]));
        // An all-zero row would be divided by zero below and determines no unknown.
        if (largest == 0.0f) {
            return false;
        }
        for (int c = 0; c <= n; ++c) {
            // Scaling a whole row, right-hand side included, keeps the solution and makes pivots
            // comparable between rows.
            work[r][c] /= largest;
        }
    }
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int r = col + 1; r < n; ++r) {
            if (std::fabs(work[r][col]) > std::fabs(work[pivot][col])) {
                pivot = r;
            }
        }
        // Linearly dependent rows end here: two equal rows (1, 1) leave a pivot of 0 after the
        // first elimination.
        if (std::fabs(work[pivot][col]) <= kPivotLimit) {
            return false;
        }
        if (pivot != col) {
            std::swap(work[pivot], work[col]);
        }
        for (int r = col + 1; r < n; ++r) {
            const float factor = work[r][col] / work[col][col];
            for (int c = col; c <= n; ++c) {
                work[r][c] -= factor * work[col][c];
            }
        }
    }
    // Back substitution runs upwards because each row needs the unknowns of the rows below it.
    for (int r = n - 1; r >= 0; --r) {
        float sum = work[r][n];
        for (int c = r + 1; c < n; ++c) {
            sum -= work[r][c] * outX[c];
        }
        outX[r] = sum / work[r][r];
    }
    return true;
}
