#pragma once

// eTexCoordGen: the generator a material owns to animate its texture coordinates, either
// stepping through the frames of a grid laid out in the texture or moving them by a
// texture matrix driven by five wave generators. Embedded in its owner and read and written
// inside the owner's block; one thread at a time, as its owner.

#include "cFoundation/object/cBasePtr.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cReflected.h"
#include "cFoundation/system/cTimeValue.h"
#include "mAlgebra/mWaveGen.h"

#include <cstdint>

class cEnum;
class mMatrix4;
class mVec4;

// The property kind of a generator embedded in its owner.
inline constexpr cPropertyKind ePropertyKind_TexCoordGen = cPropertyKind(67);

class eTexCoordGen : public cReflected<eTexCoordGen, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "eTexCoordGen", .friendlyName = "Texture Coordinate Generator", .id = 71};
    static constexpr unsigned int kVersion = 2; // of the stored block, the only one read

    enum eMode : int {
        kFrameAnimation = 0,
        kAnimatedTextureMatrix = 1,
    };

    // The five wave generators of the texture matrix.
    enum eWaveGen : int {
        kScaleU = 0,
        kScaleV = 1,
        kOffsetU = 2,
        kOffsetV = 3,
        kRotate = 4,
    };
    static constexpr int kNumWaveGens = 5;

    explicit eTexCoordGen(cBase* owner);
    // Copies every field.
    eTexCoordGen& operator=(const eTexCoordGen& source) = default;

    // "General": the mode, the frame grid and rate, the wave generators; stored in
    // declaration order.
    static const cFields& Fields();
    // Keeps a grid of at least one frame across and down.
    bool OnRead(unsigned int version);

    eMode GetMode() const { return static_cast<eMode>(m_mode); }
    void SetMode(eMode mode) { m_mode = static_cast<int8_t>(mode); }
    // The mode's name; "???" for a mode without one. out holds at least 64 characters.
    void GetText(char* out) const;

    uint8_t GetXFrames() const { return m_nXFrames; }
    uint8_t GetYFrames() const { return m_nYFrames; }
    mWaveGen& GetWaveGen(eWaveGen index) { return m_waveGens[index]; }
    const mWaveGen& GetWaveGen(eWaveGen index) const { return m_waveGens[index]; }

    // The generator a material owns while its type wants one: a new one with the defaults
    // (owned by owner, in owner's pool) when wanted and none is held, none when not wanted.
    static void Follow(cBasePtrT<eTexCoordGen>& generator, bool wanted, cBase* owner);

    // True when the generator moves nothing: the Animated Texture Matrix mode with every
    // wave generator as a new generator has it.
    bool IsIdentity() const;

    // The texture matrix at time (row vectors, translation in row 3). A mode without a
    // matrix leaves out as it was.
    void GetTextureMatrix(cTimeValue time, mMatrix4* out) const;
    // The matrix at time as the two rows vertex programs apply to a texture coordinate:
    // u' = rows[0].x·u + rows[0].y·v + rows[0].w, v' the same with rows[1] (columns 0 and 1
    // of the matrix). A mode without a matrix gives the identity rows.
    void GetTextureRows(cTimeValue time, mVec4 (&rows)[2]) const;

private:
    bool IsFrameAnimation() const { return GetMode() == kFrameAnimation; }
    bool IsAnimatedTextureMatrix() const { return GetMode() == kAnimatedTextureMatrix; }
    void GetFrameMatrix(float seconds, mMatrix4* out) const;
    void GetWaveMatrix(float seconds, mMatrix4* out) const;

    int8_t m_mode = kAnimatedTextureMatrix;
    uint8_t m_nXFrames = 1;
    uint8_t m_nYFrames = 1;
    uint8_t m_nStartFrame = 0;
    uint8_t m_nEndFrame = 0;
    uint8_t m_nFrameRate = 1;
    mWaveGen m_waveGens[kNumWaveGens];
};

extern template class cReflected<eTexCoordGen, cBase>;

// The tables "Mode" and "Texcoord Gen".
const cEnum* cGetEnum(eTexCoordGen::eMode);
const cEnum* cGetEnum(eTexCoordGen::eWaveGen);
