// The widget base's, the widget group's, the sprite control's and the text control's stored
// blocks: the bytes as a file of blocks holding, in a row, a widget, a group, a control and a
// text control, then another of each, each read twice. Another version, an origin or a
// justification outside its table, message handlers or cell widgets that do not read,
// dimensions past their range, groups nested too deep, a sprite count other than 3 and text
// buffer capacities or parameter counts past their range must fail the read and step over
// the block; whatever reads must measure, share out its room, draw, turn, play and step every
// effect, show, focus, confirm, go back, wire its neighbours, take texts and copy itself, and
// nothing may stay behind once it is deleted. The handlers' events are not run.

#include "support/FuzzDataFile.h"
#include "support/FuzzWidget.h"

#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/ui/gcUITextControl.h"
#include "gcKernel/ui/gcUIWidgetGroup.h"

#include "eRuntime/view/eCamera.h"
#include "eRuntime/view/eRect.h"

#include <cstdint>

namespace {

constexpr int kMaxPairs = 2;

// What every widget answers, whatever its class.
void UseWidget(gcUIWidget& widget)
{
    mVec2 size;
    mVec2 content;
    for (unsigned int flags = 0; flags < 16; ++flags) {
        widget.GetSize(&size, &content, flags);
    }
    for (int effect = gcUIWidget::kNone; effect <= gcUIWidget::kTypewriter; ++effect) {
        widget.PlayEffect(static_cast<gcUIWidget::gcUIEffect>(effect));
        for (int step = 0; step < 3; ++step) {
            widget.UpdateEffect(cTimeValue(7));
        }
    }
    const gcEventStackData frame;
    widget.Update(cTimeValue(1), frame);
    widget.UpdateUI(cTimeValue(1), frame);
    widget.HandleShow(false);
    widget.HandleEnable(false);
    widget.Focus(true, false);
    widget.OnConfirm(frame);
    widget.OnBack(frame);
    widget.Show(!widget.IsInitiallyVisible());
}

void Use(fuzz::PlainWidget& widget, cMemPool* pool)
{
    UseWidget(widget);
    if (fuzz::PlainWidget* const copy = fuzz::PlainWidget::New(pool)) {
        *copy = widget;
        delete copy;
    }
}

void Use(gcUIWidgetGroup& group, cMemPool* pool)
{
    UseWidget(group);
    const eCamera camera;
    const eRect screen(0.0f, 0.0f, 640.0f, 360.0f);
    group.ComputeChildSize(gcUIWidget::kSizeForced);
    group.ResizeCellsEvenly(screen, 0);
    group.Draw(camera, screen, screen, 1.0f, 1.0f, 0.0f, gcUIWidget::kSizeMeasureChildren);
    group.Draw(camera, screen, screen, 1.0f, 1.0f, 0.0f, gcUIWidget::kSizeForced);
    group.SetAutoNeighbors(true, true, true, true);
    group.UpdateChildEffects(cTimeValue(3));
    group.GetCellPos(gcUICell(0, 0));
    if (gcUIWidgetGroup* const copy = gcUIWidgetGroup::New(pool, nullptr)) {
        *copy = group;
        copy->InsertRow(0);
        copy->DeleteCol(0);
        delete copy;
    }
}

void Use(gcUIControl& control, cMemPool* pool)
{
    UseWidget(control);
    mVec2 room;
    for (unsigned int flags = 0; flags < 8; ++flags) {
        control.GetSpriteToDraw(flags);
        control.GetAdditionalDrawSize(&room, flags);
    }
    control.HasAnySprite();
    if (gcUIControl* const copy = gcUIControl::New(pool, nullptr)) {
        *copy = control;
        delete copy;
    }
}

// Every buffer takes a text with both tags, longer than most, and the text is measured
// (no camera: laid out, not drawn).
void Use(gcUITextControl& control, cMemPool* pool)
{
    UseWidget(control);
    static constexpr char16_t kText[] = u"*score ^ of ~ {lit} and ^ more ~ than fits the smaller buffers";
    for (int param = -1; param < control.GetNumTextStringParams() + 1; ++param) {
        control.SetText(kText, param);
    }
    for (int i = 0; i < control.GetNumTextFloatParams(); ++i) {
        control.SetTextParam(i, static_cast<float>(i) * 7.5f);
    }
    mVec2 room;
    control.GetAdditionalDrawSize(&room, gcUIWidget::kSizeForced | gcUIWidget::kSizeMeasureChildren);
    control.GetText();
    if (gcUITextControl* const copy = gcUITextControl::New(pool, nullptr)) {
        *copy = control;
        copy->SetTextBufferSize(3);
        copy->SetText(kText, -1);
        delete copy;
    }
}

template <class T>
void ReadTwiceAndUse(T* object, cFile& file, cMemPool* pool)
{
    for (int pass = 0; pass < 2 && object != nullptr; ++pass) {
        if (object->Read(file, pool)) {
            Use(*object, pool);
        }
    }
    delete object;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz widgetBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    if (size > fuzz::DataFileScope::kMaxInput) {
        return 0;
    }
    scope.ReadInput("input.dlg", data, size, [&](cFile& file) {
        for (int i = 0; i < kMaxPairs; ++i) {
            ReadTwiceAndUse(fuzz::PlainWidget::New(pool), file, pool);
            ReadTwiceAndUse(gcUIWidgetGroup::New(pool, nullptr), file, pool);
            ReadTwiceAndUse(gcUIControl::New(pool, nullptr), file, pool);
            ReadTwiceAndUse(gcUITextControl::New(pool, nullptr), file, pool);
        }
    });
    return 0;
}
