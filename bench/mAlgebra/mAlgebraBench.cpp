// The math library against Eigen's fixed-size types on the same data, in one run:
// 4x4 products, quaternion to basis, slerp, 1M points carried through a frame, and
// boxes clipped against a view frustum.

#include "mAlgebra/mBasis.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mFrustum.h"
#include "mAlgebra/mMatrix4.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mQuat.h"
#include "mAlgebra/mVec3.h"

#include <Eigen/Dense>
#include <Eigen/Geometry>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Each small operation walks arrays of this length, so one timed iteration covers 1,024 values and
// the cost of the loop around it is spread thin.
constexpr int kBatch = 1024;          // values per iteration of the small operations
// 1,048,576 points. At three 4-byte floats each, Eigen's input and output take 12 MiB apiece, so
// moving memory is part of what the point rows measure.
constexpr int kPointCount = 1 << 20;  // points carried through one frame
constexpr int kBoxCount = 4096;       // boxes clipped against one frustum

// One set of random inputs; each side converts it into its own types once.
struct Inputs {
    std::vector<float> matrices;  // 2·kBatch row-major 4x4 matrices
    std::vector<float> quats;     // 2·kBatch unit quaternions (x, y, z, w)
    std::vector<float> blends;    // kBatch slerp parameters in [0, 1]
    std::vector<float> points;    // kPointCount points (x, y, z)
    std::vector<float> boxes;     // kBoxCount boxes (min x, y, z, max x, y, z)
    // Entries 0 to 8 are the basis row by row, and 9 to 11 the origin. OurFrame and EigenFrame
    // both rely on this layout.
    float frame[12];              // basis rows, then the origin
    float planes[24];             // a world frustum's six planes (normal, d)

    // All the random data comes from one engine in a fixed order, so adding, removing or moving a
    // draw changes everything generated after it. The fixed seed gives both libraries, and
    // repeated runs of the same build, the same inputs.
    Inputs()
    {
        std::mt19937 engine(1234);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        // The first kBatch matrices are left operands and the second kBatch right ones: product i
        // takes matrices i and 1024 + i. The slerps split the quaternions the same way.
        matrices.resize(2 * kBatch * 16);
        for (float& m : matrices) {
            m = unit(engine);
        }
        quats.resize(2 * kBatch * 4);
        for (int i = 0; i < 2 * kBatch; ++i) {
            float* q = &quats[i * 4];
            float lengthSquared = 0.0f;
            for (int j = 0; j < 4; ++j) {
                q[j] = unit(engine);
                lengthSquared += q[j] * q[j];
            }
            // Scales the four draws to length 1, which the conversion to a rotation matrix relies
            // on. For example (0.3, 0, 0.4, 0) has squared length 0.25, so the scale is 2 and the
            // result (0.6, 0, 0.8, 0).
            const float scale = 1.0f / std::sqrt(lengthSquared);
            for (int j = 0; j < 4; ++j) {
                q[j] *= scale;
            }
        }
        blends.resize(kBatch);
        for (float& t : blends) {
            // Maps the draw from [-1, 1] to [0, 1]: -1 gives 0, and 0.5 gives 0.75.
            t = 0.5f + 0.5f * unit(engine);
        }
        points.resize(kPointCount * 3);
        for (float& p : points) {
            p = 100.0f * unit(engine);
        }
        // Boxes of 0.5 to 10 units scattered around the camera, so that some lie
        // inside, some straddle a plane and some are culled early or late.
        std::uniform_real_distribution<float> size(0.5f, 10.0f);
        boxes.resize(kBoxCount * 6);
        for (int i = 0; i < kBoxCount; ++i) {
            float* b = &boxes[i * 6];
            for (int j = 0; j < 3; ++j) {
                b[j] = 120.0f * unit(engine);
                // The size added is positive, so max stays above min on each axis. EigenClip needs
                // that order to pick the nearest and farthest corners.
                b[j + 3] = b[j] + size(engine);
            }
        }
        mBasis basis;
        basis.SetHPR(37.0f, -12.0f, 5.0f);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                frame[i * 3 + j] = basis[i][j];
            }
        }
        // The origin has to be in place before the world frustum is built below, because that
        // reads it through frame + 9.
        frame[9] = 10.0f;
        frame[10] = -20.0f;
        frame[11] = 30.0f;
        mFrustum view;
        view.SetFOV(90.0f, 60.0f, 1.0f, 100.0f);
        mFrustum world;
        // The frustum is set up in its own space and then carried into the frame that the point
        // benchmarks also use.
        world.Xform(view, mOCS(mVec3(frame + 9), basis));
        for (int i = 0; i < 6; ++i) {
            const mVec3 normal = world[i].GetNormal();
            planes[i * 4] = normal.x;
            planes[i * 4 + 1] = normal.y;
            planes[i * 4 + 2] = normal.z;
            // Plane i fills entries 4i to 4i + 3. EigenClip compares this offset directly with
            // normal · p, so its sign must be kept as it is.
            planes[i * 4 + 3] = world[i].GetOffset();
        }
    }
};

// Built on the first call and kept until the program ends. The benchmarks call it before their
// timing loops, so generating the data is not timed.
const Inputs& SharedInputs()
{
    static const Inputs inputs;
    return inputs;
}

mMatrix4 OurMatrix(const float* m)
{
    return mMatrix4(mVec4(m), mVec4(m + 4), mVec4(m + 8), mVec4(m + 12));
}

Eigen::Matrix4f EigenMatrix(const float* m)
{
    // The map must say RowMajor because Eigen's own matrices are column-major by default. With it,
    // m[1] lands in row 0, column 1; without it every matrix would arrive transposed.
    return Eigen::Map<const Eigen::Matrix<float, 4, 4, Eigen::RowMajor>>(m);
}

mQuat OurQuat(const float* q)
{
    return mQuat(q);
}

Eigen::Quaternionf EigenQuat(const float* q)
{
    // Eigen's constructor takes w first, while the shared data stores it last.
    return Eigen::Quaternionf(q[3], q[0], q[1], q[2]);
}

mOCS OurFrame()
{
    const float* f = SharedInputs().frame;
    return mOCS(mVec3(f + 9), mBasis(mVec3(f), mVec3(f + 3), mVec3(f + 6)));
}

// Our rows are the images of the axes (p·B); Eigen's columns are (B·p).
Eigen::Affine3f EigenFrame()
{
    const float* f = SharedInputs().frame;
    Eigen::Affine3f frame = Eigen::Affine3f::Identity();
    // This map is column-major on purpose: the first basis row, f[0] to f[2], becomes the first
    // column, which is the transpose that Eigen's column vectors need. Marking it RowMajor, as in
    // EigenMatrix, would turn the points the opposite way.
    frame.linear() = Eigen::Map<const Eigen::Matrix3f>(f);
    frame.translation() = Eigen::Vector3f(f[9], f[10], f[11]);
    return frame;
}

void Matrix4Product_mAlgebra(benchmark::State& state)
{
    const Inputs& in = SharedInputs();
    std::vector<mMatrix4> a;
    std::vector<mMatrix4> b;
    for (int i = 0; i < kBatch; ++i) {
        a.push_back(OurMatrix(&in.matrices[i * 16]));
        b.push_back(OurMatrix(&in.matrices[(kBatch + i) * 16]));
    }
    std::vector<mMatrix4> out(kBatch);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            out[i].Xform(a[i], b[i]);
        }
        // Exposing the output pointer and then clobbering memory makes the compiler treat the
        // results as read. Otherwise it could drop the work as unused.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Counts single products, not batches, so the reported rate does not depend on the size of
    // kBatch.
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void Matrix4Product_Eigen(benchmark::State& state)
{
    const Inputs& in = SharedInputs();
    std::vector<Eigen::Matrix4f> a;
    std::vector<Eigen::Matrix4f> b;
    for (int i = 0; i < kBatch; ++i) {
        a.push_back(EigenMatrix(&in.matrices[i * 16]));
        b.push_back(EigenMatrix(&in.matrices[(kBatch + i) * 16]));
    }
    std::vector<Eigen::Matrix4f> out(kBatch);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            // By default Eigen evaluates a matrix product into a temporary and then copies it.
            // noalias() writes straight into the output, which is correct only because out shares
            // no storage with a or b.
            out[i].noalias() = a[i] * b[i];
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// Uses only the first kBatch quaternions; the second half serves as the slerps' end points.
void QuatToBasis_mAlgebra(benchmark::State& state)
{
    const Inputs& in = SharedInputs();
    std::vector<mQuat> q;
    for (int i = 0; i < kBatch; ++i) {
        q.push_back(OurQuat(&in.quats[i * 4]));
    }
    std::vector<mBasis> out(kBatch);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            out[i].SetQuat(q[i]);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void QuatToBasis_Eigen(benchmark::State& state)
{
    const Inputs& in = SharedInputs();
    std::vector<Eigen::Quaternionf> q;
    for (int i = 0; i < kBatch; ++i) {
        q.push_back(EigenQuat(&in.quats[i * 4]));
    }
    std::vector<Eigen::Matrix3f> out(kBatch);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            out[i] = q[i].toRotationMatrix();
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void Slerp_mAlgebra(benchmark::State& state)
{
    const Inputs& in = SharedInputs();
    std::vector<mQuat> a;
    std::vector<mQuat> b;
    for (int i = 0; i < kBatch; ++i) {
        a.push_back(OurQuat(&in.quats[i * 4]));
        b.push_back(OurQuat(&in.quats[(kBatch + i) * 4]));
    }
    std::vector<mQuat> out(kBatch);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            out[i].Slerp(a[i], b[i], in.blends[i]);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void Slerp_Eigen(benchmark::State& state)
{
    const Inputs& in = SharedInputs();
    std::vector<Eigen::Quaternionf> a;
    std::vector<Eigen::Quaternionf> b;
    for (int i = 0; i < kBatch; ++i) {
        a.push_back(EigenQuat(&in.quats[i * 4]));
        b.push_back(EigenQuat(&in.quats[(kBatch + i) * 4]));
    }
    std::vector<Eigen::Quaternionf> out(kBatch);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            // Eigen takes the blend first and the end point second, the reverse of the call in
            // Slerp_mAlgebra. It follows the shorter arc, negating one side's weight when the two
            // quaternions' dot product is negative.
            out[i] = a[i].slerp(in.blends[i], b[i]);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void FramePoints_mAlgebra(benchmark::State& state)
{
    const Inputs& in = SharedInputs();
    const mOCS frame = OurFrame();
    std::vector<mVec3> points;
    // Reserving keeps the million insertions from reallocating; like the rest of the setup, they
    // happen before timing starts.
    points.reserve(kPointCount);
    for (int i = 0; i < kPointCount; ++i) {
        points.emplace_back(&in.points[i * 3]);
    }
    std::vector<mVec3> out(kPointCount);
    for (auto _ : state) {
        for (int i = 0; i < kPointCount; ++i) {
            out[i].Xform(points[i], frame);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPointCount);
}

void FramePoints_Eigen(benchmark::State& state)
{
    const Inputs& in = SharedInputs();
    const Eigen::Affine3f frame = EigenFrame();
    std::vector<Eigen::Vector3f> points;
    points.reserve(kPointCount);
    for (int i = 0; i < kPointCount; ++i) {
        points.emplace_back(in.points[i * 3], in.points[i * 3 + 1], in.points[i * 3 + 2]);
    }
    std::vector<Eigen::Vector3f> out(kPointCount);
    for (auto _ : state) {
        for (int i = 0; i < kPointCount; ++i) {
            // Applies the linear part and then adds the translation.
            out[i] = frame * points[i];
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPointCount);
}

// Bit 6, just above the six plane bits 0 to 5. It keeps a visible box's result from being 0, which
// means culled: in EigenClip a box straddling all six planes returns 64, and one wholly inside
// returns 64 + 63 = 127.
constexpr unsigned int kClipStart = 64;  // the marker culling starts with

void BoxFrustum_mAlgebra(benchmark::State& state)
{
    const Inputs& in = SharedInputs();
    mFrustum frustum;
    for (int i = 0; i < 6; ++i) {
        const float* p = &in.planes[i * 4];
        // The planes are rebuilt from the shared floats, so both sides clip against the same
        // numbers.
        frustum[i].Set(p[0], p[1], p[2], p[3]);
    }
    std::vector<mBox> boxes;
    for (int i = 0; i < kBoxCount; ++i) {
        boxes.emplace_back(mVec3(&in.boxes[i * 6]), mVec3(&in.boxes[i * 6 + 3]));
    }
    std::vector<unsigned int> out(kBoxCount);
    for (auto _ : state) {
        for (int i = 0; i < kBoxCount; ++i) {
            out[i] = frustum.Clip(boxes[i], kClipStart);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBoxCount);
}

// The same clip test in Eigen's terms: per plane, the box corners nearest and
// farthest along the normal decide.
unsigned int EigenClip(const Eigen::Vector4f* planes, const Eigen::AlignedBox3f& box, unsigned int mask)
{
    for (int i = 0; i < 6; ++i) {
        // A set bit means the box is already known to lie wholly inside that plane. Starting from
        // kClipStart none of the six is set, so planes are tested until one culls the box.
        if (mask & (1u << i)) {
            continue;
        }
        const Eigen::Vector3f normal = planes[i].head<3>();
        // An unevaluated Eigen expression that refers to normal, so normal has to stay a named
        // variable that outlives both selects.
        const auto facing = normal.array() >= 0.0f;
        // Picks a corner axis by axis from the normal's signs. For a box from (0, 0, 0) to (2, 3,
        // 4) and normal (1, 0, -1), nearest is (0, 0, 4) with dot product -4 and farthest is (2,
        // 3, 0) with dot product 2.
        const Eigen::Vector3f nearest = facing.select(box.min(), box.max());
        const Eigen::Vector3f farthest = facing.select(box.max(), box.min());
        const float d = planes[i].w();
        // Even the farthest corner falls short of the plane, so the box is outside and the
        // remaining planes are skipped. In the example above d = 3 culls, d = 0 straddles and d =
        // -5 sets the plane's bit. The comparison is strict, so a box just touching the plane is
        // kept.
        if (d > normal.dot(farthest)) {
            return 0;
        }
        if (d <= normal.dot(nearest)) {
            mask |= 1u << i;
        }
    }
    return mask;
}

void BoxFrustum_Eigen(benchmark::State& state)
{
    const Inputs& in = SharedInputs();
    Eigen::Vector4f planes[6];
    for (int i = 0; i < 6; ++i) {
        // Copies the normal into x, y, z and the offset into w, where EigenClip looks for them.
        planes[i] = Eigen::Map<const Eigen::Vector4f>(&in.planes[i * 4]);
    }
    std::vector<Eigen::AlignedBox3f> boxes;
    for (int i = 0; i < kBoxCount; ++i) {
        boxes.emplace_back(Eigen::Map<const Eigen::Vector3f>(&in.boxes[i * 6]),
                           Eigen::Map<const Eigen::Vector3f>(&in.boxes[i * 6 + 3]));
    }
    std::vector<unsigned int> out(kBoxCount);
    for (auto _ : state) {
        for (int i = 0; i < kBoxCount; ++i) {
            out[i] = EigenClip(planes, boxes[i], kClipStart);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBoxCount);
}

// Medians of five runs: the machine is shared, and one slow run should not decide.
void Register(const char* name, void (*function)(benchmark::State&))
{
    benchmark::RegisterBenchmark(name, function)->Repetitions(5)->ReportAggregatesOnly(true);
}

// The initializer runs before main's body, so the benchmarks are registered by the time they are
// run. A new benchmark function must be added here or it will not run.
const bool registered = [] {
    Register("Matrix4Product_mAlgebra", Matrix4Product_mAlgebra);
    Register("Matrix4Product_Eigen", Matrix4Product_Eigen);
    Register("QuatToBasis_mAlgebra", QuatToBasis_mAlgebra);
    Register("QuatToBasis_Eigen", QuatToBasis_Eigen);
    Register("Slerp_mAlgebra", Slerp_mAlgebra);
    Register("Slerp_Eigen", Slerp_Eigen);
    Register("FramePoints_mAlgebra", FramePoints_mAlgebra);
    Register("FramePoints_Eigen", FramePoints_Eigen);
    Register("BoxFrustum_mAlgebra", BoxFrustum_mAlgebra);
    Register("BoxFrustum_Eigen", BoxFrustum_Eigen);
    return true;
}();

} // namespace

// Expands to main, so it has to stay outside the unnamed namespace.
BENCHMARK_MAIN();
