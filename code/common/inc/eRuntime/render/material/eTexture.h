#pragma once

// eTexture: the abstract base of everything a material samples (image textures, bump-offset
// maps, render targets): the sampling settings every texture shares and its size in pixels.
// The enumeration tables are built once, on first request, and read-only afterwards, so any
// thread may read them; a texture itself is read on the loader thread or the main thread,
// one at a time, and bound to the device on the main thread.

#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cPropertyDesc.h"

#include <cstdint>

class cEnum;
class eCamera;
class eWorld;
class mVec4;

// The property kind of references to textures and render targets.
inline constexpr cPropertyKind ePropertyKind_Texture = static_cast<cPropertyKind>(cPropertyKind_FirstReference);

class eTexture : public cReflected<eTexture, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eTexture",
                                          .friendlyName = "Texture",
                                          .id = 10,
                                          .dataDirectory = "Textures",
                                          .fileExtension = "txr",
                                          .flags = 5,
                                          .isAbstract = true};
    static constexpr unsigned int kVersion = 2; // of the stored block, the only one read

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

    // State flag bits (not stored).
    static constexpr uint8_t kState_Virtual = 0x01; // produced at draw time
    static constexpr uint8_t kState_PlatformTexture = 0x02; // the device texture exists

    // The format, wrap and filter modes as signed bytes, then the width and height; the state
    // flags are not stored.
    static const cFields& Fields();
    explicit eTexture(cBase* owner) : cReflected(owner) {}
    // Copies the object part, the settings, the state flags and the size.
    eTexture& operator=(const eTexture& source);

    eFormat GetFormat() const { return static_cast<eFormat>(m_format); }
    void SetFormat(eFormat format) { m_format = static_cast<int8_t>(format); }
    eWrapMode GetWrapMode() const { return static_cast<eWrapMode>(m_wrapMode); }
    void SetWrapMode(eWrapMode mode) { m_wrapMode = static_cast<int8_t>(mode); }
    eFilterMode GetFilterMode() const { return static_cast<eFilterMode>(m_filterMode); }
    void SetFilterMode(eFilterMode mode) { m_filterMode = static_cast<int8_t>(mode); }

    uint8_t GetStateFlags() const { return m_stateFlags; }
    bool IsVirtual() const { return (m_stateFlags & kState_Virtual) != 0; }
    bool HasPlatformTexture() const { return (m_stateFlags & kState_PlatformTexture) != 0; }
    void SetStateFlag(uint8_t mask, bool on)
    {
        m_stateFlags = static_cast<uint8_t>(on ? (m_stateFlags | mask) : (m_stateFlags & ~mask));
    }

    int16_t GetWidth() const { return m_width; }
    int16_t GetHeight() const { return m_height; }
    void SetSize(int16_t width, int16_t height)
    {
        m_width = width;
        m_height = height;
    }

    // Binds the texture to sampler stage 0 to 3 for a draw seen by camera in world.
    virtual void Apply(int stage, const eCamera* camera, const eWorld* world) const = 0;
    // The texture-coordinate rectangle (u0, v0, u1, v1) that covers the whole texture.
    virtual void GetFullTexCoords(mVec4* out) const;

protected:
    static constexpr int kMaxEditorSize = 2048; // pixels a side, as the editor shows it

    // The records of the settings that the textures of image files share; each edit
    // rebuilds T's device texture (T::CreateData).
    template <class T>
    static cPropertyDesc FormatRecord()
    {
        return cPropertyDesc::Field<&T::m_format>(cPropertyKind_Enum, "Format", "Image color/alpha format.")
            .Enum(cGetEnum(typename T::eFormat {}))
            .template OnChanged<&T::CreateData>();
    }
    template <class T>
    static cPropertyDesc WrapModeRecord()
    {
        return cPropertyDesc::Field<&T::m_wrapMode>(cPropertyKind_Enum, "Wrap Mode", "Repeat / clamp.")
            .Enum(cGetEnum(typename T::eWrapMode {}))
            .template OnChanged<&T::CreateData>();
    }
    template <class T>
    static cPropertyDesc FilterModeRecord()
    {
        return cPropertyDesc::Field<&T::m_filterMode>(cPropertyKind_Enum, "Filter Mode", "Bilinear Sample / Point Sample.")
            .Enum(cGetEnum(typename T::eFilterMode {}))
            .template OnChanged<&T::CreateData>();
    }
    // Width and height are set from the image: shown, never edited.
    template <class T>
    static cPropertyDesc WidthRecord()
    {
        return cPropertyDesc::Field<&T::m_width>(cPropertyKind_SmallInt, "Width", "Width in pixel ( set from image file ).")
            .Range(0.0, kMaxEditorSize)
            .template ApplicableIf<&IsNeverEditable>()
            .template OnChanged<&T::CreateData>();
    }
    template <class T>
    static cPropertyDesc HeightRecord()
    {
        return cPropertyDesc::Field<&T::m_height>(cPropertyKind_SmallInt, "Height", "Height in pixels ( set from image file ).")
            .Range(0.0, kMaxEditorSize)
            .template ApplicableIf<&IsNeverEditable>()
            .template OnChanged<&T::CreateData>();
    }
    static bool IsNeverEditable(const cBase& /*object*/) { return false; }

    // The widths these fields are stored in.
    int8_t m_format = kColor;
    int8_t m_wrapMode = kRepeatXY;
    int8_t m_filterMode = kBilinear;
    uint8_t m_stateFlags = 0;
    int16_t m_width = 0;
    int16_t m_height = 0;
};

extern template class cReflected<eTexture, cObject>;

// The tables "Format", "Wrap Mode" and "Filter Mode " (its trailing blank is part of the name).

// The tables "Format", "Wrap Mode" and "Filter Mode " (its trailing blank is part of the name).
const cEnum* cGetEnum(eTexture::eFormat);
const cEnum* cGetEnum(eTexture::eWrapMode);
const cEnum* cGetEnum(eTexture::eFilterMode);
