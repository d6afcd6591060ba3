#pragma once

// eSprite: a rectangle of a texture shown on screen: its sprite material, its size in pixels,
// two texture corners, a hotspot and a quarter-turn orientation, drawn at once through a
// dynamic vertex chunk. Sizes are authored for an output 720 pixels high; the owned
// resolution handler keeps size and hotspot in step with the output height. The material
// is referenced, not owned. Main thread, drawing inside a frame; reads may run on the loader.

#include "eRuntime/render/device/eResChangeHandler.h"
#include "eRuntime/system/eResourceGroup.h"
#include "eRuntime/view/eColor.h"

#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cObject.h"

#include "mAlgebra/mOCS.h"
#include "mAlgebra/mVec2.h"

#include <cstdint>

class cEnum;
class eCamera;
class eDynamicVertChunk;
class eRect;
class eSpriteMtl;
class eTexture;

class eSprite : public cReflected<eSprite, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eSprite", .friendlyName = "Sprite", .id = 61,
        .dataDirectory = "Sprites", .fileExtension = "spr", .flags = 5};
    static constexpr unsigned int kVersion = 4; // of the stored block
    static constexpr unsigned int kOldestVersion = 3; // texture corners in texture pixels
    static constexpr float kAuthoredHeight = 720.0f; // output height the sizes are authored for

    // Quarter turn of the texture on the quad.
    enum eOrientation : int32_t {
        kNormal = 0,
        kRotateClockwise = 1,
        kRotateCounterClockwise = 2,
    };
    // Anchor of a box inside a screen rectangle; kNoOrigin places it at the offset itself.
    enum eOrigin : int32_t {
        kNoOrigin = 0,
        kUpperLeft = 1,
        kUpperCenter = 2,
        kUpperRight = 3,
        kMidLeft = 4,
        kMidCenter = 5,
        kMidRight = 6,
        kLowerLeft = 7,
        kLowerCenter = 8,
        kLowerRight = 9,
    };

    // Keeps its sprite's size and hotspot at the stored ones times the factor.
    class SpriteResHandler : public eResChangeHandler {
    public:
        explicit SpriteResHandler(eSprite& sprite) : m_sprite(sprite) {}
        void OnResChange(float factor) override;

    private:
        eSprite& m_sprite;
    };

    // Defaults; the handler joins the video platform's list.
    explicit eSprite(cBase* owner);
    // The handler leaves the list.
    ~eSprite() override;
    // Everything but the resolution handler, which each sprite keeps.
    eSprite& operator=(const eSprite& source);

    // "General" (after cNamed's): "Orientation", "Material", "Sprite Size", "UV1", "UV2",
    // "Hotspot Offset". Versions 3 and 4 are read; the size and hotspot are written for a
    // 720-line screen (WriteScaled).
    static const cFields& Fields();
    // The stored size and hotspot are the ones read; the current ones follow the output
    // height.
    bool OnRead(unsigned int version);

    eOrientation GetOrientation() const { return m_orientation; }
    void SetOrientation(eOrientation orientation) { m_orientation = orientation; }
    const cHandleT<eSpriteMtl>& GetMaterial() const { return m_material; }
    void SetMaterial(const cHandleT<eSpriteMtl>& material) { m_material = material; }
    const mVec2& GetSize() const { return m_size; }
    void SetSize(const mVec2& size) { m_size = size; }
    const mVec2& GetHotspot() const { return m_hotspot; }
    void SetHotspot(const mVec2& hotspot) { m_hotspot = hotspot; }
    const mVec2& GetStoredSize() const { return m_storedSize; }
    const mVec2& GetStoredHotspot() const { return m_storedHotspot; }
    // The normalised corners, 0 to 1 across the texture.
    const mVec2& GetNormalizedTexCoord1() const { return m_texCoord1; }
    const mVec2& GetNormalizedTexCoord2() const { return m_texCoord2; }
    void SetNormalizedTexCoords(const mVec2& upperLeft, const mVec2& lowerRight);

    // Pixel size of the material's first texture; (0, 0) and false without one.
    bool GetTextureSize(mVec2* out) const;
    // The corners in texture pixels, rounded to whole pixels; the normalised value
    // without a texture.
    mVec2 GetTexCoord1() const;
    mVec2 GetTexCoord2() const;
    // Corners given in texture pixels; nothing without a texture.
    void SetTexCoord1(const mVec2& pixels);
    void SetTexCoord2(const mVec2& pixels);
    // Half the diagonal of the size.
    float GetRadius() const;

    // The sprite centred on frame, size (null: its own) times scale. Nothing without a
    // material, with a size within 1e-5 of zero, with opacity 0 or with sprite drawing off.
    void Draw(const eCamera& camera, const mOCS& frame, const mVec2* size, float opacity, float scale) const;
    // The same over a black copy 1.5 units right of and below it.
    void DrawShadowed(const eCamera& camera, const mOCS& frame, const mVec2* size, float opacity, float scale) const;
    // The area covered with tiles of the sprite's own size, from its lower-left corner; the
    // last column and row cut to the area. Orientation is not used.
    void DrawTiled(const eCamera& camera, const mOCS& frame, const mVec2* size, float opacity, float scale) const;

    // The lower-left corner of a size box anchored at origin in area (null: the camera's
    // view volume, or the virtual screen without a camera), plus offset. y grows upward.
    static void GetScreenPos(const eCamera* camera, eOrigin origin, const mVec2& offset, const mVec2& size, mVec2* out,
                             const eRect* area);
    // The frame of a box at position, rotated by rotation degrees (roll) and scaled about
    // pivot, measured from its centre (null or (0, 0): the centre itself).
    static void CalcPivotTransform(const mVec2& position, const mVec2& size, float rotation, float scale,
                                   const mVec2* pivot, mOCS* out);
    // Composed onto the frame of every sprite and font draw; the identity at start.
    static void SetExtraTransform(const mOCS& transform) { s_extraTransform = transform; }
    static const mOCS& GetExtraTransform() { return s_extraTransform; }

private:
    template <mVec2 eSprite::*Live, mVec2 eSprite::*Authored>
    void WriteScaled(cWriteBlock& block) const;
    template <mVec2 eSprite::*Live>
    bool ReadScaled(cReadBlock& block);
    void WriteTexCoords(cWriteBlock& block) const;
    bool ReadTexCoords(cReadBlock& block);

    // Four vertices of one quad: lower left (uv0), lower right (uv1), upper left (uv2),
    // upper right (uv3), in the sprite plane (x, 0, y).
    static void DrawQuad(eDynamicVertChunk& chunk, const mVec2& position, const mVec2& size, eColor color,
                         const mVec2& uv0, const mVec2& uv1, const mVec2& uv2, const mVec2& uv3);
    // The texture coordinates of the lower-left, lower-right, upper-left and upper-right
    // corners for the orientation; unchanged outputs for any other.
    void GetTexCoordsOriented(mVec2* p0, mVec2* p1, mVec2* p2, mVec2* p3) const;
    // The material a draw of size at opacity uses: null when it would show nothing.
    const eSpriteMtl* GetDrawMaterial(const mVec2& size, float opacity) const;
    // For a one-quad draw: false when it would show nothing; otherwise applies the
    // material and gives the scaled size and the oriented corners.
    bool ApplyQuadDraw(const eCamera& camera, const mOCS& frame, const mVec2* size, float opacity, float scale,
                       mVec2* outQuad, mVec2 outUv[4]) const;
    // Applies material for a draw centred on frame (composed with the extra transform).
    static void ApplyForDraw(const eSpriteMtl& material, const eCamera& camera, const mOCS& frame, float opacity);
    // The first texture of the material, when both resolve.
    const eTexture* GetTexture() const;

    static mOCS s_extraTransform;

    eOrientation m_orientation = kNormal; // stored as a signed 32-bit integer
    cHandleT<eSpriteMtl> m_material;
    mVec2 m_size {32.0f, 32.0f};
    mVec2 m_texCoord1 {0.0f, 0.0f};
    mVec2 m_texCoord2 {1.0f, 1.0f};
    mVec2 m_hotspot {0.0f, 0.0f};
    // As authored: a resolution change scales these. A sprite never read keeps its defaults.
    mVec2 m_storedSize {32.0f, 32.0f};
    mVec2 m_storedHotspot {0.0f, 0.0f};
    SpriteResHandler m_resHandler {*this};
};

// The tables "Sprite Orientation" and "Sprite Origin".
const cEnum* cGetEnum(eSprite::eOrientation);
const cEnum* cGetEnum(eSprite::eOrigin);

class eSpriteGroup : public eResourceGroup<eSpriteGroup, eSprite, 62, "eSpriteGroup"> { using eResourceGroup::eResourceGroup; };

extern template class cReflected<eSprite, cObject>;
extern template class cReflected<eSpriteGroup, cGroup>;
