// The widget base's stored block: the bytes as a file of blocks holding widgets in a row, each
// read twice into one widget. Another version, an origin outside its table or message
// handlers that do not read must fail the read and step over the block; whatever reads must
// measure, turn, play and step every effect, confirm, go back and copy itself, and nothing
// may stay behind once the widget is deleted. The handlers' events are not run.

#include "support/FuzzDataFile.h"
#include "support/FuzzWidget.h"

#include "gcKernel/script/gcEventStackData.h"

#include <cstdint>

namespace {

constexpr int kMaxWidgets = 4;

void Use(gcUIWidget& widget, cMemPool* pool)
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
    widget.Focus(true, false);
    widget.Show(!widget.IsInitiallyVisible());
    fuzz::PlainWidget* const copy = fuzz::PlainWidget::New(pool);
    if (copy != nullptr) {
        *copy = static_cast<const fuzz::PlainWidget&>(widget);
        delete copy;
    }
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
        for (int i = 0; i < kMaxWidgets; ++i) {
            fuzz::PlainWidget* const widget = fuzz::PlainWidget::New(pool);
            for (int pass = 0; pass < 2 && widget != nullptr; ++pass) {
                if (widget->Read(file, pool)) {
                    Use(*widget, pool);
                }
            }
            delete widget;
        }
    });
    return 0;
}
