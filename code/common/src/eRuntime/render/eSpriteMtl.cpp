#include "eRuntime/render/eSpriteMtl.h"

#include "cFoundation/object/cEnum.h"

template class cReflected<eSpriteMtl, eMaterial>;

const cEnum* cGetEnum(eSpriteMtl::eSpriteMtlFlags)
{
    static const cEnumTable s_table("Sprite Flags", {
        {"Alpha Test", "Sprite will not be drawn where alpha is 0.", eSpriteMtl::kAlphaTest},
        {"No Z-Write", "Sprite be rendered without writing to the depth buffer.", eSpriteMtl::kNoZWrite},
        {"No Z-Test", "Sprite be rendered regardless of depth buffer checks.", eSpriteMtl::kNoZTest},
    });
    return &s_table;
}

eSpriteMtl& eSpriteMtl::operator=(const eSpriteMtl& source)
{
    eMaterial::operator=(source);
    m_spriteFlags = source.m_spriteFlags;
    m_diffuseColor = source.m_diffuseColor;
    return *this;
}

void eSpriteMtl::SetSpriteFlag(int flag, bool on)
{
    const uint32_t bits = static_cast<uint32_t>(flag);
    m_spriteFlags = on ? (m_spriteFlags | bits) : (m_spriteFlags & ~bits);
}

void eSpriteMtl::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(m_spriteFlags);
        block.Write(static_cast<uint32_t>(m_diffuseColor));
    });
}

// The fields are taken only when the whole block read, so a failed read leaves them as they were.
bool eSpriteMtl::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        uint32_t flags = 0;
        uint32_t color = 0;
        block.Read(flags);
        block.Read(color);
        m_spriteFlags = flags;
        m_diffuseColor = eColor(color);
        return true;
    });
}
