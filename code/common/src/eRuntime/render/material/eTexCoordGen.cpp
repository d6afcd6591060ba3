/*
 * Turns a time into a 2D texture matrix in one of two ways: by stepping through a grid of frames
 * within the texture, or by evaluating five wave generators for scale, offset and rotation.
 * GetTextureMatrix picks the way from the stored mode, and GetTextureRows repacks the result as
 * two rows, one for U and one for V. Fields describes the settings for both editing and storage,
 * and OnRead repairs the grid after loading. DefaultWave ties the constructor to IsIdentity: a
 * generator counts as identity while its waves equal the ones it was built with.
 */
#include "eRuntime/render/material/eTexCoordGen.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "mAlgebra/mBasis.h"
#include "mAlgebra/mMatrix4.h"
#include "mAlgebra/mVec4.h"

#include <algorithm>
#include <cstring>

template class cReflected<eTexCoordGen, cBase>;

// The rows stand in the editor's order, the frame rate second; the block keeps it after the
// frames.
const cFields& eTexCoordGen::Fields()
{
    using T = eTexCoordGen;
    // The order of the rows is what the editor shows, while StoredAt gives each value its place in
    // the block. The places run from 0 to 6 without gaps or repeats. Renumbering one changes how
    // blocks already written are read.
    static const cFieldTable<7> s_fields("General", cBase::Properties(), {
        cField<&T::m_mode>(cPropertyDesc::Accessors<&T::SetMode, &T::GetMode>(cPropertyKind_Enum, "Mode",
            "Selects the mode of texture coordinate usage."))
            .StoredAt(0),
        cField<&T::m_nFrameRate>(cPropertyKind_SmallInt, "Framerate", "Rate at which the animation is played")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 100.0).ApplicableIf<&T::IsFrameAnimation>(); })
            .StoredAt(5),
        cField<&T::m_nXFrames>(cPropertyKind_SmallInt, "X Frames", "Number of frames in X")
            .Shown([](cPropertyDesc& record) { record.Range(1.0, 32.0).ApplicableIf<&T::IsFrameAnimation>(); })
            .StoredAt(1),
        cField<&T::m_nYFrames>(cPropertyKind_SmallInt, "Y Frames ", "Number of frames in Y")
            .Shown([](cPropertyDesc& record) { record.Range(1.0, 32.0).ApplicableIf<&T::IsFrameAnimation>(); })
            .StoredAt(2),
        cField<&T::m_nStartFrame>(cPropertyKind_SmallInt, "StartFrame", "Frame to start on")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 255.0).ApplicableIf<&T::IsFrameAnimation>(); })
            .StoredAt(3),
        cField<&T::m_nEndFrame>(cPropertyKind_SmallInt, "EndFrame", "Frame to end on")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 255.0).ApplicableIf<&T::IsFrameAnimation>(); })
            .StoredAt(4),
        cField<&T::m_waveGens>(cPropertyDesc::Array<&T::m_waveGens>(cPropertyKind_TexCoordGen, "Wave generation",
            "Wave generation for texture coordinates.")
                                   .Enum(cGetEnum(eWaveGen {}))
                                   .ApplicableIf<&T::IsAnimatedTextureMatrix>())
            .StoredAt(6),
    });
    return s_fields;
}

// The grid divides by its frames across and down.
bool eTexCoordGen::OnRead(unsigned int /*version*/)
{
    // GetFrameMatrix takes a remainder and divides by these counts, so a stored 0 would be an
    // integer division by zero. The editor's range also starts at 1, but does not cover values
    // that come from a stored block.
    m_nXFrames = std::max<uint8_t>(m_nXFrames, 1);
    m_nYFrames = std::max<uint8_t>(m_nYFrames, 1);
    return true;
}

namespace {
constexpr int kTextSize = 64;

// The scales start at one (base + amplitude), the offsets and the rotation at zero.
mWaveGen DefaultWave(eTexCoordGen::eWaveGen index)
{
    const bool scale = index == eTexCoordGen::kScaleU || index == eTexCoordGen::kScaleV;
    return mWaveGen(scale ? mWaveGen::mWaveFunction_One : mWaveGen::mWaveFunction_Zero, 0.0f, 1.0f, 0.0f, 1.0f);
}
} // namespace

// The unnamed parameter only selects the overload by its type; its value is never looked at, so
// callers pass an empty eMode {}. The table is built on the first call and shared by later ones.
const cEnum* cGetEnum(eTexCoordGen::eMode)
{
    static const cEnumTable s_table("Mode", {
        {"Frame Animation", "Texture coordiate  is animated with subframes in the texture", eTexCoordGen::kFrameAnimation},
        {"Animated Texture Matrix", "Texture coordiates are modified using some function",
         eTexCoordGen::kAnimatedTextureMatrix},
    });
    return &s_table;
}

const cEnum* cGetEnum(eTexCoordGen::eWaveGen)
{
    static const cEnumTable s_table("Texcoord Gen", {
        {"Scale U", "Wavegen for scaling the U coordinate", eTexCoordGen::kScaleU},
        {"Scale V", "Wavegen for scaling the V coordinate", eTexCoordGen::kScaleV},
        {"Offset U", "Wavegen for offseting the U coordinate", eTexCoordGen::kOffsetU},
        {"Offset V", "Wavegen for offseting the V coordinate", eTexCoordGen::kOffsetV},
        {"Rotate", "Wavegen for rotating UV coordinates", eTexCoordGen::kRotate},
    });
    return &s_table;
}

eTexCoordGen::eTexCoordGen(cBase* owner) : cReflected(owner)
{
    for (int i = 0; i < kNumWaveGens; ++i) {
        m_waveGens[i] = DefaultWave(static_cast<eWaveGen>(i));
    }
}

// Keeps an optional generator in step with whether it is wanted. One that already exists is left
// alone, so its settings survive repeated calls, and an unwanted one is dropped together with its
// settings. A new one is allocated from the pool that holds its owner.
void eTexCoordGen::Follow(cBasePtrT<eTexCoordGen>& generator, bool wanted, cBase* owner)
{
    if (!wanted) {
        generator = nullptr;
    } else if (generator.Get() == nullptr) {
        generator = new (cMemPool::GetPoolFromPtr(owner), __FILE__, __LINE__) eTexCoordGen(owner);
    }
}

bool eTexCoordGen::IsIdentity() const
{
    // A frame animation never counts as identity, not even with a grid of one frame. For waves the
    // generators themselves are compared with the defaults; they are not evaluated at some moment
    // in time.
    if (!IsAnimatedTextureMatrix()) {
        return false;
    }
    for (int i = 0; i < kNumWaveGens; ++i) {
        if (!(m_waveGens[i] == DefaultWave(static_cast<eWaveGen>(i)))) {
            return false;
        }
    }
    return true;
}

void eTexCoordGen::GetText(char* out) const
{
    // The buffer must hold kTextSize characters even for a short name, because strncpy fills the
    // rest of its range with zeros. It adds no terminator when the name takes up the whole range,
    // hence the explicit one below.
    std::strncpy(out, cGetEnum(eMode {})->GetEntryName(m_mode), kTextSize - 1);
    out[kTextSize - 1] = '\0';
}

void eTexCoordGen::GetTextureMatrix(cTimeValue time, mMatrix4* out) const
{
    const float seconds = time.GetSeconds();
    switch (GetMode()) {
    case kFrameAnimation:
        GetFrameMatrix(seconds, out);
        break;
    case kAnimatedTextureMatrix:
        GetWaveMatrix(seconds, out);
        break;
    // An unknown mode leaves the matrix as the caller passed it, so callers must initialise it
    // first, as GetTextureRows does with the identity.
    default:
        break;
    }
}

void eTexCoordGen::GetTextureRows(cTimeValue time, mVec4 (&rows)[2]) const
{
    mMatrix4 matrix = mMatrix4::Identity();
    GetTextureMatrix(time, &matrix);
    // The matrix keeps its translation in m[3], so each output row gathers one component across
    // all four matrix rows. U is then a single dot product with rows[0], and V with rows[1].
    rows[0] = mVec4(matrix[0].x, matrix[1].x, matrix[2].x, matrix[3].x);
    rows[1] = mVec4(matrix[0].y, matrix[1].y, matrix[2].y, matrix[3].y);
}

void eTexCoordGen::GetFrameMatrix(float seconds, mMatrix4* out) const
{
    // An end frame before the start frame would make the count zero or negative; such an
    // animation stays on its start frame.
    const int count = std::max(m_nEndFrame - m_nStartFrame + 1, 1);
    // Example: a 4 by 4 grid, frames 2 to 5, rate 10, at 0.75 seconds. The step is 7 and the count
    // 4, so the frame is 7 % 4 + 2 = 5, which is column 1, row 1. The scale is 0.25 and the offset
    // 0.25 on both axes. The last remainder wraps frame numbers that lie beyond the grid.
    const int step = static_cast<int>(seconds * static_cast<float>(m_nFrameRate));
    const int frame = (step % count + m_nStartFrame) % (m_nXFrames * m_nYFrames);
    const int column = frame % m_nXFrames;
    const int row = frame / m_nXFrames;
    out->MakeIdentity();
    mMatrix4& m = *out;
    m[0].x = 1.0f / static_cast<float>(m_nXFrames);
    m[1].y = 1.0f / static_cast<float>(m_nYFrames);
    m[2].z = 0.0f;
    m[3].z = 1.0f;
    m[3].x = static_cast<float>(column) * m[0].x;
    m[3].y = static_cast<float>(row) * m[1].y;
}

void eTexCoordGen::GetWaveMatrix(float seconds, mMatrix4* out) const
{
    const float su = m_waveGens[kScaleU].Calculate(seconds);
    const float sv = m_waveGens[kScaleV].Calculate(seconds);
    const float ou = m_waveGens[kOffsetU].Calculate(seconds);
    const float ov = m_waveGens[kOffsetV].Calculate(seconds);
    mBasis basis;
    // The rotation wave counts in full turns: a value of 0.25 is 90 degrees.
    basis.SetH(m_waveGens[kRotate].Calculate(seconds) * 360.0f);
    // Scales about the texture's centre, rotates, then moves by the offsets.
    mMatrix4& m = *out;
    m[0].Set(basis[0].x * su, basis[0].y * su, 0.0f, 0.0f);
    m[1].Set(basis[1].x * sv, basis[1].y * sv, 0.0f, 0.0f);
    m[2].Set(basis[2].x, basis[2].y, 0.0f, 0.0f);
    // The translation keeps the centre in place: whatever the scale and rotation, the point (0.5,
    // 0.5) lands on (0.5 + ou, 0.5 + ov). With su = 2 and no rotation or offset it is 0.5 - 1 =
    // -0.5, so U runs from -0.5 to 1.5 around an unmoved 0.5.
    m[3].Set(ou + 0.5f - 0.5f * su * basis[0].x - 0.5f * sv * basis[1].x,
             ov + 0.5f - 0.5f * su * basis[0].y - 0.5f * sv * basis[1].y, 1.0f, 1.0f);
}
