// gcUI's drawing: the dialogs of its stack in four layers, the letterbox bars and the
// full-screen fade between the layers, and the camera of full-screen drawing.

#include "gcKernel/ui/gcUI.h"

#include "gcKernel/ui/gcUIDialog.h"

#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/eSprite.h"
#include "eRuntime/render/eSpriteMtl.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/view/eRect.h"
#include "eRuntime/view/eViewport.h"

#include "mAlgebra/mOCS.h"

#include <algorithm>

namespace {

// Layers, drawn in this order: the fade goes over the first two.
constexpr int kNumLayers = 4;
constexpr int kLayerOverFade = 2; // added for "Draws on top Fullscreen Fade" while the fade runs
constexpr int kLayerTopmost = 1; // added for "Always Draw Topmost"
constexpr int kLastLayerUnderFade = 1;
constexpr float kLetterboxShare = 0.1f; // of the rectangle's height, for a bar of size 0

// One sprite of the fader's material, size, its lower-left corner placed by origin and
// offset, at the fader's level.
void DrawCover(const eCamera& camera, const gcUIFader& fader, eSprite::eOrigin origin, const mVec2& offset,
               const mVec2& size)
{
    eSprite sprite(nullptr);
    sprite.SetMaterial(cHandleT<eSpriteMtl>(static_cast<const cHandle&>(fader.GetMaterial())));
    sprite.SetSize(size);
    mVec2 position;
    eSprite::GetScreenPos(&camera, origin, offset, size, &position, nullptr);
    mOCS transform;
    eSprite::CalcPivotTransform(position, size, 0.0f, 1.0f, nullptr, &transform);
    sprite.Draw(camera, transform, &size, fader.GetOpacity(), 1.0f);
}

} // namespace

void gcUI::Draw(const eCamera& camera, const mOCS& frame, float scale, const eRect& rect)
{
    const bool fading = m_faders[kFullscreenFader].IsFading();
    const bool letterbox = m_faders[kLetterboxFader].IsFading();
    // Stack indices by layer, in stack order.
    int layers[kNumLayers][kMaxDialogs];
    int counts[kNumLayers] = {};
    for (int i = 0; i <= m_nTop; ++i) {
        const gcUIDialog& dialog = *m_pDialogs[i];
        if (!dialog.ShouldDraw()) {
            continue;
        }
        const int layer = (fading && dialog.DrawsOverFullscreenFade() ? kLayerOverFade : 0) +
                          (dialog.DrawsTopMost() ? kLayerTopmost : 0);
        layers[layer][counts[layer]++] = i;
    }
    if (std::all_of(counts, counts + kNumLayers, [](int count) { return count == 0; }) && !fading && !letterbox) {
        return;
    }
    const mOCS saved = eSprite::GetExtraTransform();
    mOCS scaled = frame;
    if (scale != 1.0f) {
        for (int row = 0; row < 3; ++row) {
            scaled.basis[row].Scale(scale);
        }
    }
    eSprite::SetExtraTransform(scaled);
    if (letterbox) {
        DrawLetterbox(camera, rect);
    }
    GetMousePositions(camera, frame, scale);
    for (int layer = 0; layer < kNumLayers; ++layer) {
        for (int n = 0; n < counts[layer]; ++n) {
            const int i = layers[layer][n];
            gcUIDialog& dialog = *m_pDialogs[i];
            // Only the dialog directly above can hide it.
            if (dialog.DrawsTopMost() || i == m_nTop || !m_pDialogs[i + 1]->HidesParents()) {
                dialog.Draw(camera, rect, 0);
            }
        }
        if (layer == kLastLayerUnderFade && fading) {
            DrawFullscreenFade(camera, rect);
        }
    }
    eSprite::SetExtraTransform(saved);
}

void gcUI::DrawLetterbox(const eCamera& camera, const eRect& rect) const
{
    const gcUIFader& fader = m_faders[kLetterboxFader];
    const float bar = fader.GetSize() > 0.0f ? std::min(fader.GetSize(), rect.height) : rect.height * kLetterboxShare;
    const mVec2 size(rect.width, bar);
    const float left = -rect.width / 2.0f;
    DrawCover(camera, fader, eSprite::kNoOrigin, mVec2(left, -rect.height / 2.0f), size);
    DrawCover(camera, fader, eSprite::kNoOrigin, mVec2(left, rect.height / 2.0f - bar), size);
}

void gcUI::DrawFullscreenFade(const eCamera& camera, const eRect& rect) const
{
    DrawCover(camera, m_faders[kFullscreenFader], eSprite::kMidCenter, mVec2(0.0f, 0.0f),
              mVec2(rect.width, rect.height));
}

void gcUI::UseScreenCamera(eCamera* out)
{
    const eViewport whole(0, 0, eVideoPlatform::s_nBufferWidth, eVideoPlatform::s_nBufferHeight);
    out->SetViewport(&whole, false);
    out->MakeOrtho(nullptr);
    eVideo::SetViewport(nullptr);
    eVideo::SetCamera(*out);
}
