/*
 * Skins vertices on the processor with SSE2. BlendAll walks the vertices in groups of one to four
 * bones, decodes each to model units, blends it through the bone matrices and hands the result to
 * a writer, which stores the compact or the full vertex layout. Morph moves stored positions in a
 * work array, so it has to run before the blend that should show it. The group counts must match
 * the order of the vertices, because one pointer runs through all groups.
 */
#include "eRuntime/model/eSkinBlender.h"

#include "eRuntime/geom/eStaticMeshVisData.h"
#include "eRuntime/model/eDynamicMeshVisData.h"

#include "mAlgebra/mOCS.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <emmintrin.h>

namespace {

constexpr float kNormalScale = 16384.0f; // of the packed normal
// A stored normal byte of 64 becomes 1.0, which the packed writer turns into 16384.
constexpr float kStoredNormalScale = 1.0f / 64.0f;
// A stored coordinate of 512 gives 0.5. Only the full writer uses this.
constexpr float kTexCoordScale = 1.0f / 1024.0f;
constexpr float kInt16Min = -32768.0f;
constexpr float kInt16Max = 32767.0f;

// Stored weights are bytes ÷ 255, taken from a table so that no vertex divides.
constexpr std::array<float, 256> kWeights = [] {
    std::array<float, 256> weights {};
    for (int i = 0; i < 256; ++i) {
        weights[size_t(i)] = float(i) / 255.0f;
    }
    return weights;
}();

// The lane is a template argument because the shuffle takes its mask as a compile-time constant.
template <int lane>
__m128 Splat(__m128 v)
{
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(lane, lane, lane, lane));
}

// One vertex in model units, each component broadcast to all four lanes, so that every
// bone transforms it with three multiplies and adds a row.
struct Decoded {
    __m128 px, py, pz;
    __m128 nx, ny, nz;
};

Decoded Decode(const eDynamicMeshSkinVert& vert, __m128 invPositionScale)
{
    // Loads sixteen bytes from the start of the vertex, with no alignment needed. This ties the
    // code to the vertex layout: position in bytes 0 to 5, normal in bytes 8 to 10.
    const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&vert));
    // Words 0 to 2 sign-extended: the position.
    const __m128i position = _mm_srai_epi32(_mm_unpacklo_epi16(raw, raw), 16);
    // Bytes 8 to 10 sign-extended: the normal.
    const __m128i high = _mm_srli_si128(raw, 8);
    const __m128i bytes = _mm_unpacklo_epi8(high, high);
    // Doubling twice fills a 32-bit lane with four copies of the byte, and the arithmetic shift
    // keeps one with its sign: 0xC0 becomes 0xC0C0C0C0, then -64, and after scaling -1.0.
    const __m128i normal = _mm_srai_epi32(_mm_unpacklo_epi16(bytes, bytes), 24);
    const __m128 p = _mm_mul_ps(_mm_cvtepi32_ps(position), invPositionScale);
    const __m128 n = _mm_mul_ps(_mm_cvtepi32_ps(normal), _mm_set1_ps(kStoredNormalScale));
    return {Splat<0>(p), Splat<1>(p), Splat<2>(p), Splat<0>(n), Splat<1>(n), Splat<2>(n)};
}

struct Blended {
    __m128 p;
    __m128 n;
};

// p × bone with its translation, n × its rotation, in mVec3::Xform's order of sums.
Blended Transform(const Decoded& v, const mOCS& bone)
{
    const __m128 r0 = bone.basis[0].Lanes();
    const __m128 r1 = bone.basis[1].Lanes();
    const __m128 r2 = bone.basis[2].Lanes();
    const __m128 p = _mm_add_ps(
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(v.px, r0), _mm_mul_ps(v.py, r1)), _mm_mul_ps(v.pz, r2)),
        bone.origin.Lanes());
    // The normal takes no translation and is not brought back to unit length. The fourth lane of
    // both results has no meaning; the writers drop or overwrite it.
    const __m128 n = _mm_add_ps(_mm_add_ps(_mm_mul_ps(v.nx, r0), _mm_mul_ps(v.ny, r1)), _mm_mul_ps(v.nz, r2));
    return {p, n};
}

// w0 · (v × bone0) + w1 · (v × bone1) + ..., weights as stored (not renormalised); with
// four bones the last weight is what the first three leave.
template <int bones>
Blended Blend(const Decoded& v, const eDynamicMeshSkinVert& vert, const mOCS* matrices)
{
    float weights[4] = {kWeights[vert.weights[0]], kWeights[vert.weights[1]], kWeights[vert.weights[2]], 0.0f};
    if constexpr (bones == 4) {
        // The fourth weight is not stored: bytes 102, 51 and 51 give 0.4, 0.2 and 0.2, which
        // leaves 0.2.
        weights[3] = 1.0f - (weights[0] + weights[1] + weights[2]);
    }
    const uint8_t index[4] = {vert.bone0, vert.bone1, vert.bone2, vert.bone3};
    // The first bone starts the sum, so the loop begins at 1 and adds only the rest.
    Blended sum = Transform(v, matrices[index[0]]);
    __m128 w = _mm_set1_ps(weights[0]);
    sum.p = _mm_mul_ps(w, sum.p);
    sum.n = _mm_mul_ps(w, sum.n);
    for (int b = 1; b < bones; ++b) {
        const Blended part = Transform(v, matrices[index[b]]);
        w = _mm_set1_ps(weights[b]);
        sum.p = _mm_add_ps(sum.p, _mm_mul_ps(w, part.p));
        sum.n = _mm_add_ps(sum.n, _mm_mul_ps(w, part.n));
    }
    return sum;
}

// Clamps before converting, because an out-of-range float would convert to the lowest 32-bit
// integer: 40000 gives 32767, not a large negative number. The order of the max operands matters
// too, as the instruction returns its second operand when one is NaN, so NaN ends at -32768.
__m128i Saturated(__m128 v)
{
    return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(v, _mm_set1_ps(kInt16Min)), _mm_set1_ps(kInt16Max)));
}

struct PackedWriter {
    explicit PackedWriter(const eSkinBlender::eSource& source, eStaticMeshCompactVertex* out)
        : positionScale(_mm_set1_ps(source.positionScale)), next(out)
    {
    }
    void operator()(const Blended& v, const eDynamicMeshTexCoord& uv)
    {
        const __m128i position = Saturated(_mm_mul_ps(v.p, positionScale));
        const __m128i normal = Saturated(_mm_mul_ps(v.n, _mm_set1_ps(kNormalScale)));
        // u and v are 1/1024 units already: stored as they are.
        __m128i packed = _mm_packs_epi32(position, normal);
        // The pack leaves position in words 0 to 2 and normal in words 4 to 6. Words 3 and 7 hold
        // the meaningless fourth lanes, and u and v take their place.
        packed = _mm_insert_epi16(packed, uv.u, 3);
        packed = _mm_insert_epi16(packed, uv.v, 7);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(next++), packed);
    }

    __m128 positionScale;
    eStaticMeshCompactVertex* next;
};

// Positions stay in model units here, so the source's scale is not needed.
struct FullWriter {
    explicit FullWriter(const eSkinBlender::eSource& /*source*/, eStaticMeshFullVertex* out) : next(out) {}
    void operator()(const Blended& v, const eDynamicMeshTexCoord& uv)
    {
        // The aligned store needs a 16-byte boundary and writes four floats, of which three are
        // copied on.
        alignas(16) float p[4];
        alignas(16) float n[4];
        _mm_store_ps(p, v.p);
        _mm_store_ps(n, v.n);
        eStaticMeshFullVertex& vertex = *next++;
        std::copy(p, p + 3, vertex.position);
        std::copy(n, n + 3, vertex.normal);
        vertex.uv[0] = float(uv.u) * kTexCoordScale;
        vertex.uv[1] = float(uv.v) * kTexCoordScale;
    }

    eStaticMeshFullVertex* next;
};

// The groups in their stored order: one-bone runs share their bone, so that no vertex
// branches on its bone count.
template <class Writer>
void BlendAll(const eSkinBlender::eSource& source, const mOCS* bones, Writer write)
{
    const __m128 invScale = _mm_set1_ps(source.invPositionScale);
    const eDynamicMeshSkinVert* vert = source.verts;
    const eDynamicMeshTexCoord* uv = source.texCoords;
    const eDynamicMeshSkinVert* const oneBoneEnd = vert + source.groupCounts[0];
    while (vert < oneBoneEnd) {
        const uint32_t left = uint32_t(oneBoneEnd - vert);
        // The run length comes from the first vertex of the run. Zero would never advance the
        // loop, and a length past the group would blend vertices of the next group with one bone:
        // a length of 8 with 5 vertices left becomes 5.
        const uint32_t length = std::clamp(vert->GetRunLength(), uint32_t(1), left);
        const mOCS& bone = bones[vert->bone0];
        for (const eDynamicMeshSkinVert* const end = vert + length; vert < end; ++vert) {
            write(Transform(Decode(*vert, invScale), bone), *uv++);
        }
    }
    // Goes on from where vert and uv stand, so the calls below must keep the order two, three,
    // four bones.
    const auto blendGroup = [&]<int count>(int vertices) {
        for (const eDynamicMeshSkinVert* const end = vert + vertices; vert < end; ++vert) {
            write(Blend<count>(Decode(*vert, invScale), *vert, bones), *uv++);
        }
    };
    blendGroup.template operator()<2>(source.groupCounts[1]);
    blendGroup.template operator()<3>(source.groupCounts[2]);
    blendGroup.template operator()<4>(source.groupCounts[3]);
}

// Truncated toward zero; NaN gives the lowest value, as the packed writer's conversion does.
int16_t SaturatedInt16(float value)
{
    // Written as a negated comparison so that NaN, which fails every comparison, also lands here.
    if (!(value > kInt16Min)) {
        return INT16_MIN;
    }
    return value < kInt16Max ? int16_t(value) : INT16_MAX;
}

} // namespace

// The output must have room for the sum of the four group counts, as one vertex is written for
// each one read.
void eSkinBlender::BlendPacked(const eSource& source, const mOCS* bones, eStaticMeshCompactVertex* out)
{
    BlendAll(source, bones, PackedWriter(source, out));
}

void eSkinBlender::BlendFull(const eSource& source, const mOCS* bones, eStaticMeshFullVertex* out)
{
    BlendAll(source, bones, FullWriter(source, out));
}

// Adds a weighted target to the stored positions in place, so several targets build up over
// successive calls. The work array must be a copy if the original pose is to survive. Normals do
// not change.
void eSkinBlender::Morph(const eDynamicMeshMorphTarget& target, float weight, float invPositionScale,
    float positionScale, eDynamicMeshSkinVert* work, int count)
{
    for (int i = 0; i < target.verts.GetSize(); ++i) {
        const eDynamicMeshMorphVert& delta = target.verts[i];
        // A target may name vertices beyond the work array; those are passed over.
        if (delta.vert >= count) {
            continue;
        }
        int16_t* const position = work[delta.vert].pos;
        for (int axis = 0; axis < 3; ++axis) {
            // With a scale of 256, a stored 512 is 2.0; an offset of 4 at weight 0.5 moves it to
            // 4.0, stored as 1024.
            const float moved = float(position[axis]) * invPositionScale + float(delta.offset[axis]) * weight;
            position[axis] = SaturatedInt16(moved * positionScale);
        }
    }
}
