#pragma once

// eTexture: what a material samples. For now only the sampling settings every texture shares,
// as the enumerations through which the editor and data files name them; the tables are
// built once, on first request, and read-only afterwards, so any thread may read them.

class cEnum;

class eTexture {
public:
    // Colour and alpha layout of the pixels.
    enum eFormat : int {
        kColorAlpha = 0,
        kColor = 1,
        kAlpha = 2,
        kColorAlphaUncompressed = 3,
    };

    // Addressing outside 0 to 1; X is the u direction, Y the v direction.
    enum eWrapMode : int {
        kRepeatXY = 0,
        kClampXY = 1,
        kClampXRepeatY = 2,
        kRepeatXClampY = 3,
    };

    // Sampling filter.
    enum eFilterMode : int {
        kPoint = 0,
        kBilinear = 1,
    };
};

// The tables "Format", "Wrap Mode" and "Filter Mode " (its trailing blank is part of the name).
const cEnum* cGetEnum(eTexture::eFormat);
const cEnum* cGetEnum(eTexture::eWrapMode);
const cEnum* cGetEnum(eTexture::eFilterMode);
