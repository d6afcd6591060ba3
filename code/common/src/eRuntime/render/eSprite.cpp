/*
 * Draws a textured rectangle centred on a frame's origin in its XZ plane, and keeps its size and
 * hotspot in step with the screen's resolution. The draw methods share one path: GetDrawMaterial
 * decides whether anything is drawn, ApplyForDraw sets up the material and the world transform,
 * and DrawChunk emits the quads. Texture corners are held normalised but edited in pixels of the
 * material's texture. GetScreenPos and CalcPivotTransform are static helpers that place a
 * rectangle and build a frame for it.
 */
#include "eRuntime/render/eSprite.h"

#include "eRuntime/render/device/eDynamicVertChunk.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/eSpriteMtl.h"
#include "eRuntime/render/material/eTexture.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/view/eRect.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

#include "mAlgebra/mVec3.h"

#include <cmath>
#include <limits>

template class cReflected<eSprite, cObject>;
template class cReflected<eSpriteGroup, cGroup>;

namespace {

constexpr float kTiny = 1e-5f;
constexpr eColor kWhite {0xFFFFFFFFu};
constexpr eColor kShadowBlack {0xFF000000u};
constexpr float kSpriteShadowOffset = 1.5f;
// A quad takes four vertices. The limit is a float so that DrawTiled can test its counts before
// converting them to int.
constexpr float kMaxChunkQuads = static_cast<float>(std::numeric_limits<int>::max() / 4);

// A NaN is not tiny, as its comparison is false; DrawTiled stops a NaN size later, at its count
// test.
bool IsTiny(float value) { return std::fabs(value) <= kTiny; }

// The radius of a w x h quad set around the origin.
float QuadRadius(float w, float h) { return std::sqrt(w * w + h * h) * 0.5f; }

// Begins a chunk of n quads around the origin, writes them, then ends and draws it.
template <class WriteQuads>
void DrawChunk(int n, float radius, WriteQuads&& writeQuads)
{
    // The writer must supply four vertices for each of the n quads. When BeginQuads fails, the
    // writer, End and Draw are all skipped.
    eDynamicVertChunk chunk;
    if (!chunk.BeginQuads(n, radius, mVec3(0.0f, 0.0f, 0.0f))) {
        return;
    }
    writeQuads(chunk);
    chunk.End(nullptr);
    chunk.Draw();
}

} // namespace

// Shared by all sprites: ApplyForDraw combines it with the frame of each draw, and identity leaves
// that frame unchanged.
mOCS eSprite::s_extraTransform = mOCS::Identity();

const cEnum* cGetEnum(eSprite::eOrientation)
{
    // The degree sign is the single byte 0xBA of the names as stored.
    static const cEnumTable s_table("Sprite Orientation", {
        {"Normal", eSprite::kNormal},
        {"Rotate 90\xBA Clockwise", eSprite::kRotateClockwise},
        {"Rotate 90\xBA Counter-Clockwise", eSprite::kRotateCounterClockwise},
    });
    return &s_table;
}

const cEnum* cGetEnum(eSprite::eOrigin)
{
    static const cEnumTable s_table("Sprite Origin", {
        {"Upper Left", eSprite::kUpperLeft},
        {"Upper Center", eSprite::kUpperCenter},
        {"Upper Right", eSprite::kUpperRight},
        {"Mid Left", eSprite::kMidLeft},
        {"Mid Center", eSprite::kMidCenter},
        {"Mid Right", eSprite::kMidRight},
        {"Lower Left", eSprite::kLowerLeft},
        {"Lower Center", eSprite::kLowerCenter},
        {"Lower Right", eSprite::kLowerRight},
    });
    return &s_table;
}

void eSprite::SpriteResHandler::OnResChange(float factor)
{
    // Scales from the stored values, not the live ones, so repeated changes do not pile up: a
    // stored 100 becomes 150 at factor 1.5 and then 200 at factor 2, not 300.
    m_sprite.m_size.Scale(m_sprite.m_storedSize, factor);
    m_sprite.m_hotspot.Scale(m_sprite.m_storedHotspot, factor);
}

// The handler is registered by address, so the destructor has to remove it or the platform would
// keep a pointer into a dead sprite.
eSprite::eSprite(cBase* owner) : cReflected(owner) { eVideoPlatform::AddResChangeHandler(&m_resHandler); }

eSprite::~eSprite() { eVideoPlatform::RemoveResChangeHandler(&m_resHandler); }

// Both live and stored sizes are copied, so no rescaling is needed. The handler is left out,
// because each one is registered for its own sprite.
eSprite& eSprite::operator=(const eSprite& source)
{
    cObject::operator=(source);
    m_orientation = source.m_orientation;
    m_material = source.m_material;
    m_size = source.m_size;
    m_texCoord1 = source.m_texCoord1;
    m_texCoord2 = source.m_texCoord2;
    m_hotspot = source.m_hotspot;
    m_storedSize = source.m_storedSize;
    m_storedHotspot = source.m_storedHotspot;
    return *this;
}

// The rows stand in the editor's order; the block holds the orientation, the size, the
// material, the two corners and the hotspot. The visit reaches the material.
const cFields& eSprite::Fields()
{
    using T = eSprite;
    // Size and hotspot have two rows each: the field row serves the editor and is not stored,
    // while the stored form converts for the block. The corners are split likewise, with pixel
    // accessors for the editor. The material's place, 2, must stay ahead of the corners' place, 3,
    // because ReadTexCoords may need its texture.
    static const cFieldTable<9> s_fields("General", cNamed::Properties(), {
        cField<&T::m_orientation>(cPropertyKind_Enum, "Orientation", "Sprite rotation").StoredAt(0),
        cField<&T::m_material>(cPropertyDesc::Field<&T::m_material>(cPropertyKind_Material, "Material", "Material")
                                   .Accepts(eSpriteMtl::Type()))
            .ReadBy<&cReadLooseHandle<cHandleT<eSpriteMtl>>>() // not loaded: the sprite draws nothing
            .StoredAt(2),
        cField<&T::m_size>(cPropertyDesc::Field<&T::m_size>(cPropertyKind_Vec2, "Sprite Size",
            "Size of the sprite, in pixels")
                               .Range(0.0, 1024.0))
            .NotStored(),
        cStoredForm<&T::WriteScaled<&T::m_size, &T::m_storedSize>, &T::ReadScaled<&T::m_size>>().StoredAt(1),
        cProperty(cPropertyDesc::Accessors<&T::SetTexCoord1, &T::GetTexCoord1>(cPropertyKind_Vec2, "UV1",
            "upper left texture coordinate")
                      .Range(0.0, 1024.0)),
        cProperty(cPropertyDesc::Accessors<&T::SetTexCoord2, &T::GetTexCoord2>(cPropertyKind_Vec2, "UV2",
            "lower right texture coordinate")
                      .Range(0.0, 1024.0)),
        cStoredForm<&T::WriteTexCoords, &T::ReadTexCoords>().StoredAt(3),
        cField<&T::m_hotspot>(cPropertyDesc::Field<&T::m_hotspot>(cPropertyKind_Vec2, "Hotspot Offset",
            "Offset from lower left of sprite")
                                  .Range(-512.0, 512.0))
            .NotStored(),
        cStoredForm<&T::WriteScaled<&T::m_hotspot, &T::m_storedHotspot>, &T::ReadScaled<&T::m_hotspot>>().StoredAt(4),
    });
    return s_fields;
}

void eSprite::SetNormalizedTexCoords(const mVec2& upperLeft, const mVec2& lowerRight)
{
    m_texCoord1 = upperLeft;
    m_texCoord2 = lowerRight;
}

const eTexture* eSprite::GetTexture() const
{
    const eSpriteMtl* const material = m_material.Get();
    return material != nullptr ? material->GetTexture(0).Get() : nullptr;
}

bool eSprite::GetTextureSize(mVec2* out) const
{
    const eTexture* const texture = GetTexture();
    if (texture == nullptr) {
        // DrawTiled ignores the return value and relies on this zero size to give up when there is
        // no texture.
        out->Set(0.0f, 0.0f);
        return false;
    }
    out->Set(static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight()));
    return true;
}

namespace {

// A normalised corner in whole texture pixels (halves away from zero).
mVec2 ToPixels(const mVec2& normalized, const mVec2& textureSize)
{
    return mVec2(std::round(normalized.x * textureSize.x), std::round(normalized.y * textureSize.y));
}

} // namespace

mVec2 eSprite::GetTexCoord1() const
{
    mVec2 textureSize;
    // A corner at 0.25 of a texture 256 wide is returned as 64. Without a texture the normalised
    // value comes back unconverted.
    return GetTextureSize(&textureSize) ? ToPixels(m_texCoord1, textureSize) : m_texCoord1;
}

mVec2 eSprite::GetTexCoord2() const
{
    mVec2 textureSize;
    return GetTextureSize(&textureSize) ? ToPixels(m_texCoord2, textureSize) : m_texCoord2;
}

void eSprite::SetTexCoord1(const mVec2& pixels)
{
    mVec2 textureSize;
    // The reverse of the getter: pixel 64 of 256 is kept as 0.25. Without a texture there is
    // nothing to divide by, so the call changes nothing.
    if (GetTextureSize(&textureSize)) {
        m_texCoord1.CompDiv(pixels, textureSize);
    }
}

void eSprite::SetTexCoord2(const mVec2& pixels)
{
    mVec2 textureSize;
    if (GetTextureSize(&textureSize)) {
        m_texCoord2.CompDiv(pixels, textureSize);
    }
}

// Half the diagonal of the live size: 30 by 40 gives 25. A size or scale passed to a draw call is
// not counted.
float eSprite::GetRadius() const { return m_size.Length() * 0.5f; }

// Sizes are stored for a 720-line screen: what was read while only the screen's scale moved
// the live value, else the live value brought back to 720 lines. A read takes them as they
// are; OnRead scales them to the screen.
template <mVec2 eSprite::*Live, mVec2 eSprite::*Authored>
void eSprite::WriteScaled(cWriteBlock& block) const
{
    const mVec2& live = this->*Live;
    const mVec2& authored = this->*Authored;
    // Each axis is decided separately, so editing the width alone does not disturb the stored
    // height.
    mVec2(eVideoPlatform::GetStoredScaled(live.x, authored.x), eVideoPlatform::GetStoredScaled(live.y, authored.y))
        .Write(block);
}

template <mVec2 eSprite::*Live>
bool eSprite::ReadScaled(cReadBlock& block)
{
    (this->*Live).Read(block);
    return true;
}

void eSprite::WriteTexCoords(cWriteBlock& block) const
{
    m_texCoord1.Write(block);
    m_texCoord2.Write(block);
}

// Version 3 stores the corners in texture pixels: they are normalised by the material's
// texture, which is read before them, and kept as they were without one.
bool eSprite::ReadTexCoords(cReadBlock& block)
{
    mVec2 texCoord1;
    mVec2 texCoord2;
    texCoord1.Read(block);
    texCoord2.Read(block);
    if (block.GetVersion() >= kVersion) {
        SetNormalizedTexCoords(texCoord1, texCoord2);
    } else {
        SetTexCoord1(texCoord1);
        SetTexCoord2(texCoord2);
    }
    return true;
}

bool eSprite::OnRead(unsigned int /*version*/)
{
    // At this point the live fields still hold the 720-line values just read. They must be saved
    // before the handler scales them: a read size of 100 at multiplier 1.5 leaves 100 stored and
    // 150 live. In the other order the scaled value would be stored and then scaled again.
    m_storedSize = m_size;
    m_storedHotspot = m_hotspot;
    m_resHandler.OnResChange(eVideoPlatform::GetResolutionMultiplier());
    return true;
}

// The outputs run lower left, lower right, upper left, upper right, the order DrawQuad writes its
// vertices in. The first corner is the texture's upper left, so t grows downward. Turned
// clockwise, the quad's lower left shows the texture's lower right, (s2, t2). An orientation
// outside the three cases leaves the outputs as the caller set them.
void eSprite::GetTexCoordsOriented(mVec2* p0, mVec2* p1, mVec2* p2, mVec2* p3) const
{
    const float s1 = m_texCoord1.x;
    const float t1 = m_texCoord1.y;
    const float s2 = m_texCoord2.x;
    const float t2 = m_texCoord2.y;
    switch (m_orientation) {
    case kNormal:
        p0->Set(s1, t2);
        p1->Set(s2, t2);
        p2->Set(s1, t1);
        p3->Set(s2, t1);
        break;
    case kRotateClockwise:
        p0->Set(s2, t2);
        p1->Set(s2, t1);
        p2->Set(s1, t2);
        p3->Set(s1, t1);
        break;
    case kRotateCounterClockwise:
        p0->Set(s1, t1);
        p1->Set(s1, t2);
        p2->Set(s2, t1);
        p3->Set(s2, t2);
        break;
    }
}

const eSpriteMtl* eSprite::GetDrawMaterial(const mVec2& size, float opacity) const
{
    // Null tells the callers to draw nothing: sprites are switched off in the render flags, a side
    // is about zero, the opacity is exactly zero, or, below, no material is there. The size tested
    // is the one before scaling.
    if ((eCamera::GetRenderFlags() & eCamera::kRender_SpritesFont) == 0 || IsTiny(size.x) || IsTiny(size.y) ||
        opacity == 0.0f) {
        return nullptr;
    }
    return m_material.Get();
}

void eSprite::ApplyForDraw(const eSpriteMtl& material, const eCamera& camera, const mOCS& frame, float opacity)
{
    mOCS world;
    world.Xform(frame, s_extraTransform);
    material.ApplyStatic(&camera, nullptr);
    // Opacity goes to the material and not into the vertex colours, so a shadow and its sprite,
    // drawn in one chunk, fade together.
    material.ApplyDynamic(camera, world, kWhite, opacity);
}

// The position is the lower left corner, and the sprite's y becomes the z of the vertex. The uv
// arguments must follow the vertex order: lower left, lower right, upper left, upper right.
void eSprite::DrawQuad(eDynamicVertChunk& chunk, const mVec2& position, const mVec2& size, eColor color,
                       const mVec2& uv0, const mVec2& uv1, const mVec2& uv2, const mVec2& uv3)
{
    const float left = position.x;
    const float right = position.x + size.x;
    const float bottom = position.y;
    const float top = position.y + size.y;
    chunk.SetNext(mVec3(left, 0.0f, bottom), color, uv0);
    chunk.SetNext(mVec3(right, 0.0f, bottom), color, uv1);
    chunk.SetNext(mVec3(left, 0.0f, top), color, uv2);
    chunk.SetNext(mVec3(right, 0.0f, top), color, uv3);
}

bool eSprite::ApplyQuadDraw(const eCamera& camera, const mOCS& frame, const mVec2* size, float opacity, float scale,
                            mVec2* outQuad, mVec2 outUv[4]) const
{
    // A given size replaces the sprite's own. The texture coordinates do not depend on it, so the
    // image stretches to fit, unlike in DrawTiled. The outputs are written only when the result is
    // true.
    const mVec2& drawn = size != nullptr ? *size : m_size;
    const eSpriteMtl* const material = GetDrawMaterial(drawn, opacity);
    if (material == nullptr) {
        return false;
    }
    outQuad->Scale(drawn, scale);
    ApplyForDraw(*material, camera, frame, opacity);
    GetTexCoordsOriented(&outUv[0], &outUv[1], &outUv[2], &outUv[3]);
    return true;
}

void eSprite::Draw(const eCamera& camera, const mOCS& frame, const mVec2* size, float opacity, float scale) const
{
    mVec2 quad;
    mVec2 uv[4] {};
    if (!ApplyQuadDraw(camera, frame, size, opacity, scale, &quad, uv)) {
        return;
    }
    DrawChunk(1, QuadRadius(quad.x, quad.y), [&](eDynamicVertChunk& chunk) {
        // Starting at minus half the size centres the quad on the frame: 100 by 40 starts at (-50,
        // -20).
        DrawQuad(chunk, mVec2(-quad.x * 0.5f, -quad.y * 0.5f), quad, kWhite, uv[0], uv[1], uv[2], uv[3]);
    });
}

void eSprite::DrawShadowed(const eCamera& camera, const mOCS& frame, const mVec2* size, float opacity,
                           float scale) const
{
    mVec2 quad;
    mVec2 uv[4] {};
    if (!ApplyQuadDraw(camera, frame, size, opacity, scale, &quad, uv)) {
        return;
    }
    const mVec2 lowerLeft(-quad.x * 0.5f, -quad.y * 0.5f);
    DrawChunk(2, QuadRadius(quad.x, quad.y), [&](eDynamicVertChunk& chunk) {
        // The shadow is written first so that the sprite lands on top of it. Its offset, right and
        // down, is not multiplied by the scale.
        const mVec2 shadow(lowerLeft.x + kSpriteShadowOffset, lowerLeft.y - kSpriteShadowOffset);
        DrawQuad(chunk, shadow, quad, kShadowBlack, uv[0], uv[1], uv[2], uv[3]);
        DrawQuad(chunk, lowerLeft, quad, kWhite, uv[0], uv[1], uv[2], uv[3]);
    });
}

void eSprite::DrawTiled(const eCamera& camera, const mOCS& frame, const mVec2* size, float opacity,
                        float scale) const
{
    const mVec2& drawn = size != nullptr ? *size : m_size;
    const eSpriteMtl* const material = GetDrawMaterial(drawn, opacity);
    if (material == nullptr) {
        return;
    }
    // The scale enlarges the area to fill, not the tiles, which stay m_size apart; a larger scale
    // therefore shows more tiles.
    const float w = drawn.x * scale;
    const float h = drawn.y * scale;
    mVec2 textureSize;
    GetTextureSize(&textureSize);
    const float s1 = m_texCoord1.x;
    const float t1 = m_texCoord1.y;
    const float s2 = m_texCoord2.x;
    const float t2 = m_texCoord2.y;
    // The pixel size of the texture region one tile shows.
    const float tileW = (s2 - s1) * textureSize.x;
    const float tileH = (t2 - t1) * textureSize.y;
    // Also the way out when there is no texture, since its size is then zero; past this point
    // dividing by the texture size cannot divide by zero.
    if (IsTiny(tileW) || IsTiny(tileH)) {
        return;
    }
    const float signX = tileW < 0.0f ? -1.0f : 1.0f;
    const float signY = tileH < 0.0f ? -1.0f : 1.0f;
    // Sizes come from files: counts that are no number, or more quads than a chunk can
    // count, draw nothing rather than overflow.
    const float columnCount = std::ceil(w / m_size.x);
    const float rowCount = std::ceil(h / m_size.y);
    if (!(columnCount >= 1.0f && rowCount >= 1.0f && columnCount * rowCount <= kMaxChunkQuads)) {
        return;
    }
    const int columns = static_cast<int>(columnCount);
    const int rows = static_cast<int>(rowCount);
    const float left = -w * 0.5f;
    const float bottom = -h * 0.5f;
    const float right = left + w;
    const float top = bottom + h;
    ApplyForDraw(*material, camera, frame, opacity);
    DrawChunk(rows * columns, QuadRadius(w, h), [&](eDynamicVertChunk& chunk) {
        float y0 = bottom;
        for (int row = 0; row < rows; ++row, y0 += m_size.y) {
            const float y1 = std::fmin(y0 + m_size.y, top);
            // The last row is cut, not squeezed. With a height of 50, tiles of 32, a texture 64
            // high and t from 0 to 0.5, the second row starts at 7 and ends at 25, so it shows 18
            // pixels and its upper edge takes t = 0.5 - 18 / 64 = 0.21875.
            const float tTop = t2 - (std::fmin(y0 + tileH, top) - y0) * signY / textureSize.y;
            float x0 = left;
            for (int column = 0; column < columns; ++column, x0 += m_size.x) {
                // Columns are cut in the same way at the right edge: in a width of 100 with tiles
                // of 32, the fourth runs from 46 to 50.
                const float x1 = std::fmin(x0 + m_size.x, right);
                const float sRight = s1 + (std::fmin(x0 + tileW, right) - x0) * signX / textureSize.x;
                chunk.SetNext(mVec3(x0, 0.0f, y0), kWhite, mVec2(s1, t2));
                chunk.SetNext(mVec3(x1, 0.0f, y0), kWhite, mVec2(sRight, t2));
                chunk.SetNext(mVec3(x0, 0.0f, y1), kWhite, mVec2(s1, tTop));
                chunk.SetNext(mVec3(x1, 0.0f, y1), kWhite, mVec2(sRight, tTop));
            }
        }
    });
}

void eSprite::GetScreenPos(const eCamera* camera, eOrigin origin, const mVec2& offset, const mVec2& size, mVec2* out,
                           const eRect* area)
{
    // Without a usable origin the offset is taken as the final position, and neither the camera
    // nor the area is consulted.
    if (origin <= kNoOrigin || origin > kLowerRight) {
        *out = offset;
        return;
    }
    eRect bounds;
    // A given area wins, then the camera's ortho volume, then the virtual screen. The last two are
    // centred on zero, while an area brings its own lower left corner.
    if (area != nullptr) {
        bounds = *area;
    } else {
        float width = 0.0f;
        float height = 0.0f;
        if (camera != nullptr) {
            camera->GetOrthoVolumeSize(&width, &height);
        } else {
            int virtualWidth = 0;
            int virtualHeight = 0;
            eVideo::GetVirtualWidthHeight(&virtualWidth, &virtualHeight);
            width = static_cast<float>(virtualWidth);
            height = static_cast<float>(virtualHeight);
        }
        bounds.Set(-width * 0.5f, -height * 0.5f, width, height);
    }
    // Origins run in rows of three: upper, mid, lower; left, center, right.
    const int column = (origin - kUpperLeft) % 3;
    const int row = (origin - kUpperLeft) / 3;
    const float spareX = bounds.width - size.x;
    const float spareY = bounds.height - size.y;
    const float x = bounds.x + spareX * 0.5f * static_cast<float>(column);
    // Row 0 is the upper one but y grows upward, hence 2 - row. In bounds of 1280 by 720 centred
    // on zero, a 100 by 20 sprite at the upper right has column 2 and row 0, giving x = -640 +
    // 1180 = 540 and y = -360 + 700 = 340, so it touches both edges.
    const float y = bounds.y + spareY * 0.5f * static_cast<float>(2 - row);
    out->Set(offset.x + x, offset.y + y);
}

void eSprite::CalcPivotTransform(const mVec2& position, const mVec2& size, float rotation, float scale,
                                 const mVec2* pivot, mOCS* out)
{
    // The position is the lower left corner, but the frame's origin must be the centre, because
    // the draw methods centre their quads on it.
    const mVec3 centre(position.x + size.x * 0.5f, 0.0f, position.y + size.y * 0.5f);
    mBasis turn = mBasis::Identity();
    if (rotation != 0.0f) {
        turn.SetHPR(0.0f, 0.0f, rotation);
    }
    out->basis = turn;
    out->basis.Scale(mVec3(scale, scale, scale));
    // The pivot is an offset from the centre, so none and (0, 0) both mean turning about the
    // centre, which then stays in place.
    if (pivot == nullptr || (pivot->x == 0.0f && pivot->y == 0.0f)) {
        out->origin = centre;
        return;
    }
    // q maps to centre + p + R(scale (q - p)): the origin is centre + p - R(scale p).
    const mVec3 p(pivot->x, 0.0f, pivot->y);
    mVec3 turned;
    turned.Xform(p, out->basis);
    // The basis already holds rotation and scale here, as the formula needs. With scale 2, no
    // rotation, the centre at 0 and the pivot at 10, the origin is 10 - 20 = -10, and the pivot
    // point maps to -10 + 2 * 10 = 10, where it was.
    out->origin.Add(centre, p);
    out->origin.Sub(turned);
}
