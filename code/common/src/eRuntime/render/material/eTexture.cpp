#include "eRuntime/render/material/eTexture.h"

#include "cFoundation/object/cEnum.h"
#include "mAlgebra/mVec4.h"

template class cReflected<eTexture, cObject>;

namespace {
// The settings are stored as signed bytes.
void WriteSigned(cWriteBlock& block, int8_t value) { block.Write(static_cast<char>(value)); }

int8_t ReadSigned(cReadBlock& block)
{
    char value = 0;
    block.Read(value);
    return static_cast<int8_t>(value);
}
} // namespace

eTexture& eTexture::operator=(const eTexture& source)
{
    cObject::operator=(source);
    m_format = source.m_format;
    m_wrapMode = source.m_wrapMode;
    m_filterMode = source.m_filterMode;
    m_stateFlags = source.m_stateFlags;
    m_width = source.m_width;
    m_height = source.m_height;
    return *this;
}

void eTexture::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        WriteSigned(block, m_format);
        WriteSigned(block, m_wrapMode);
        WriteSigned(block, m_filterMode);
        block.Write(m_width);
        block.Write(m_height);
    });
}

bool eTexture::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        m_format = ReadSigned(block);
        m_wrapMode = ReadSigned(block);
        m_filterMode = ReadSigned(block);
        block.Read(m_width);
        block.Read(m_height);
        return true;
    });
}

void eTexture::GetFullTexCoords(mVec4* out) const { out->Set(0.0f, 0.0f, 1.0f, 1.0f); }

const cEnum* cGetEnum(eTexture::eFormat)
{
    static const cEnumTable s_table("Format", {
        {"Color", "RGB", eTexture::kColor},
        {"Color & Alpha", "RGBA", eTexture::kColorAlpha},
        {"Alpha", "A", eTexture::kAlpha},
        {"Color & Alpha Uncompressed", "RGBAU", eTexture::kColorAlphaUncompressed},
    });
    return &s_table;
}

const cEnum* cGetEnum(eTexture::eWrapMode)
{
    static const cEnumTable s_table("Wrap Mode", {
        {"Repeat X & Y", eTexture::kRepeatXY},
        {"Clamp X & Y", eTexture::kClampXY},
        {"Clamp X, Repeat Y", eTexture::kClampXRepeatY},
        {"Repeat X, Clamp Y", eTexture::kRepeatXClampY},
    });
    return &s_table;
}

const cEnum* cGetEnum(eTexture::eFilterMode)
{
    static const cEnumTable s_table("Filter Mode ", {
        {"Bilinear", eTexture::kBilinear},
        {"Point", eTexture::kPoint},
    });
    return &s_table;
}
