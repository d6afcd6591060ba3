#include "eRuntime/render/material/eTexture.h"

#include "cFoundation/object/cEnum.h"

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
