// The dialog's stored block: the bytes as a file of blocks holding dialogs in a row, each read
// twice into one dialog. Another version, a control count past the table, a widget stored
// past the control count, a background past 8 x 8 or without its sprites, a root group or
// message handlers that do not read must fail the read and step over the block; whatever reads must resolve every control, find, copy,
// visit and destroy them, and nothing may stay behind once the dialog is deleted. The
// handlers' events are not run.

#include "support/FuzzDataFile.h"

#include "gcKernel/ui/gcUIDialog.h"

#include <cstdint>

namespace {

constexpr int kMaxDialogs = 3;

void Use(gcUIDialog& dialog, cMemPool* pool)
{
    for (int i = 0; i < dialog.GetNumControls(); ++i) {
        if (const gcUIWidget* const widget = dialog.GetControlByIndex(i)) {
            dialog.GetControl(widget->GetHandle());
            dialog.GetControl(widget->GetHandle(), 1);
        }
    }
    dialog.GetControl(dialog.GetInitiallyFocusedControl());
    dialog.FindControl(gcUIWidget::kFocusable);
    dialog.VisitReferences(0, nullptr, nullptr, nullptr, 0);
    if (gcUIDialog* const copy = gcUIDialog::New(pool, nullptr)) {
        *copy = dialog;
        delete copy;
    }
    if (dialog.GetNumControls() > 0 && dialog.GetControlByIndex(0) != nullptr) {
        dialog.DestroyControl(dialog.GetControlByIndex(0)->GetHandle());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz dialogBlocks", 4 * 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    if (size > fuzz::DataFileScope::kMaxInput) {
        return 0;
    }
    scope.ReadInput("input.dlg", data, size, [&](cFile& file) {
        for (int i = 0; i < kMaxDialogs; ++i) {
            gcUIDialog* const dialog = gcUIDialog::New(pool, nullptr);
            for (int pass = 0; pass < 2 && dialog != nullptr; ++pass) {
                if (dialog->Read(file, pool)) {
                    Use(*dialog, pool);
                }
            }
            delete dialog;
        }
    });
    return 0;
}
