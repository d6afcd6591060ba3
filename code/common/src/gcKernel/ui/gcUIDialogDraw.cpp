// gcUIDialog's placement and drawing: the safe frame, the backdrop, the background grid, the
// 3x3 frame and the root group, at the look of a running transition.

#include "gcKernel/ui/gcUIDialog.h"

#include "gcKernel/ui/gcUI.h"

#include "eRuntime/render/eSpriteMtl.h"
#include "eRuntime/system/eConfigBase.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/view/eRect.h"

#include "mAlgebra/mOCS.h"

#include <algorithm>

namespace {

// rect without the configured margins on each side.
eRect InsideSafeFrame(const eRect& rect)
{
    const eConfigBase* const config = eConfigBase::Get();
    // Without a configuration there are no margins to take off, so the rect goes back unchanged.
    if (config == nullptr) {
        return rect;
    }
    const float marginX = static_cast<float>(config->GetSafeFrameX());
    const float marginY = static_cast<float>(config->GetSafeFrameY());
    // The margin counts twice in the size because it is taken off at both sides: a width of 1280
    // with a margin of 64 leaves 1152, starting at x + 64.
    return eRect(rect.x + marginX, rect.y + marginY, rect.width - 2.0f * marginX, rect.height - 2.0f * marginY);
}

} // namespace

// Measures the root group first and derives both boxes from the result: frame is what the
// background and the 3x3 frame are drawn in, content is what the root group is drawn in. Both are
// written without a test, so neither pointer may be null.
void gcUIDialog::GetScreenPosAndSize(const eCamera* camera, const eRect& rect, unsigned int flags, eRect* frame,
                                     eRect* content) const
{
    mVec2 contentSize;
    mVec2 innerContent;
    m_root.GetSize(&contentSize, &innerContent, flags);
    mVec2 framePosition;
    mVec2 contentPosition;
    if (IsResizable3x3()) {
        float widths[3];
        float heights[3];
        gcUIWidget::GetResizableSizes(m_frameSprites, contentSize, widths, heights);
        // The 3x3 frame is built outwards from the content. With side columns of 10 and a content
        // 200 wide, the frame is 220 wide and the content starts at x + 10.
        const mVec2 frameSize(widths[0] + contentSize.x + widths[2], heights[0] + contentSize.y + heights[2]);
        eSprite::GetScreenPos(camera, m_origin, m_offset, frameSize, &framePosition, &rect);
        // The last row of the frame lies at the low end of y, as in DrawBackground, so the content
        // is moved up by heights[2] and not by heights[0].
        contentPosition.Set(framePosition.x + widths[0], framePosition.y + heights[2]);
        frame->Set(framePosition.x, framePosition.y, frameSize.x, frameSize.y);
    } else {
        const bool keepsSafeFrame = !GetFlag(kNoSafeFrame) && (m_pUI == nullptr || !m_pUI->IsGeom());
        const eRect placement = keepsSafeFrame ? InsideSafeFrame(rect) : rect;
        // Full screen takes the size of the whole rect, not of the safe frame, so the background
        // can reach the edges while the content is held inside the margins below.
        const mVec2 wanted = GetFlag(kFullScreen) ? mVec2(rect.width, rect.height) : m_size;
        const mVec2 frameSize(std::max(wanted.x, contentSize.x), std::max(wanted.y, contentSize.y));
        eSprite::GetScreenPos(camera, m_origin, m_offset, frameSize, &framePosition, &placement);
        // The content grows to the frame but not past the placement, unless its measured size is
        // larger. For a frame of 1280 and a placement of 1152, a content of 300 becomes 1152,
        // while one of 1200 stays 1200.
        contentSize.Set(std::max(contentSize.x, std::min(frameSize.x, placement.width)),
                        std::max(contentSize.y, std::min(frameSize.y, placement.height)));
        eSprite::GetScreenPos(camera, m_origin, m_offset, contentSize, &contentPosition, &placement);
        frame->Set(framePosition.x, framePosition.y, frameSize.x, frameSize.y);
    }
    content->Set(contentPosition.x, contentPosition.y, contentSize.x, contentSize.y);
    // The slide of a running transition moves both boxes alike, which keeps the widgets in place
    // relative to their frame.
    const mVec2 moved = GetTransitionOffset();
    frame->x += moved.x;
    frame->y += moved.y;
    content->x += moved.x;
    content->y += moved.y;
}

void gcUIDialog::Draw(const eCamera& camera, const eRect& rect, unsigned int flags)
{
    // Phase 0 means that no transition runs; progress then counts as 1, so the dialog has its full
    // look whatever was left in m_fTransitionProgress.
    const bool transits = m_nTransitionPhase != 0;
    const float progress = transits ? m_fTransitionProgress : 1.0f;
    const float opacity = m_fOpacity * (transits && m_activeTransition == kOpacityFade ? progress : 1.0f);
    const float scale = transits && m_activeTransition == kScale ? progress : 1.0f;
    if (!IsVisible() || opacity <= 0.0f || scale <= 0.0f) {
        return;
    }
    // The pointer position is taken while drawing because it can depend on this camera and on the
    // extra sprite transform in force at this moment.
    TrackPointerPos(camera);
    if (ShowDrawBackdrop()) {
        // The backdrop follows the progress whatever the kind of transition, so it also fades in
        // behind a dialog that slides or scales. Its scale stays 1 to keep rect covered.
        DrawBackdrop(camera, rect, opacity * progress, 1.0f);
    }
    eRect frame;
    eRect content;
    // The measuring flag is added for this call alone; the root group is drawn below with the
    // caller's flags.
    GetScreenPosAndSize(&camera, rect, flags | gcUIWidget::kSizeMeasureChildren, &frame, &content);
    if (ShouldDrawBackground()) {
        DrawBackground(camera, frame, opacity, scale);
    }
    if (IsResizable3x3()) {
        gcUIWidget::DrawResizable(camera, frame, content, m_frameSprites, opacity, scale, 0.0f,
                                  GetFlag(kResizable3x3Tiled));
    }
    // This tests the frame after its transition offset, so a dialog that has slid out of rect
    // skips its widgets.
    if (frame.Overlaps(rect)) {
        m_root.Draw(camera, content, rect, opacity, scale, 0.0f, flags);
    }
}

void gcUIDialog::Draw(unsigned int flags)
{
    eCamera camera;
    gcUI::UseScreenCamera(&camera);
    eRect rect;
    camera.GetOrthoRect(&rect);
    // The extra transform is shared by all sprites. A dialog drawn straight to the screen must not
    // inherit it, and the caller's value has to be back in place afterwards.
    const mOCS previous = eSprite::GetExtraTransform();
    eSprite::SetExtraTransform(mOCS::Identity());
    Draw(camera, rect, flags);
    eSprite::SetExtraTransform(previous);
}

void gcUIDialog::DrawBackdrop(const eCamera& camera, const eRect& rect, float opacity, float scale) const
{
    const float alpha = m_fBackdropOpacity * opacity;
    if (alpha == 0.0f) {
        return;
    }
    // The backdrop covers the rect being drawn to and not the dialog's frame, so it does not move
    // with the dialog.
    const mVec2 position(rect.x, rect.y);
    const mVec2 size(rect.width, rect.height);
    eSprite backdrop(nullptr);
    backdrop.SetMaterial(m_backdropMaterial);
    backdrop.SetSize(size);
    mOCS transform;
    eSprite::CalcPivotTransform(position, size, 0.0f, scale, nullptr, &transform);
    backdrop.Draw(camera, transform, &size, alpha, 1.0f);
}

void gcUIDialog::DrawBackground(const eCamera& camera, const eRect& frame, float opacity, float scale) const
{
    // The row and column counts are divisors below, so a grid without rows or columns has to leave
    // here.
    if (m_sprites.GetSize() == 0 || m_nLayoutRows == 0 || m_nLayoutCols == 0) {
        return;
    }
    const mVec2 cell(frame.width / m_nLayoutCols, frame.height / m_nLayoutRows);
    float y = frame.y;
    // Rows are stored from the top but placed from the low end of y. With three rows in a height
    // of 300, row 2 goes to y, row 1 to y + 100 and row 0 to y + 200.
    for (int row = m_nLayoutRows - 1; row >= 0; --row) {
        float x = frame.x;
        for (int col = 0; col < m_nLayoutCols; ++col) {
            const eSprite* const sprite = m_sprites[row * m_nLayoutCols + col].Get();
            if (sprite == nullptr) {
                continue;
            }
            mOCS transform;
            eSprite::CalcPivotTransform(mVec2(x, y), cell, 0.0f, scale, nullptr, &transform);
            sprite->Draw(camera, transform, &cell, opacity, 1.0f);
            x += cell.x;
        }
        y += cell.y;
    }
}

bool gcUIDialog::ShowDrawBackdrop() const
{
    return IsBackdropEnabled() && m_backdropMaterial.Get() != nullptr;
}

void gcUIDialog::SetSprite(int index, const cHandleT<eSprite>& sprite)
{
    // The table is not grown here: an index outside its present size is ignored, so the size must
    // be set before the sprites.
    if (index >= 0 && index < m_sprites.GetSize()) {
        m_sprites[index] = sprite;
    }
}

void gcUIDialog::SetResizableSprite(int index, const cHandleT<eSprite>& sprite)
{
    if (index >= 0 && index < m_frameSprites.GetSize()) {
        m_frameSprites[index] = sprite;
    }
}
