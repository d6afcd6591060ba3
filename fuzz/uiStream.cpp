// The interface's stream of its open dialogs, as a save game holds it: the bytes as a bit
// stream read onto an empty interface while the dialogs it may name exist. A read that fails
// must leave the stack empty; one that succeeds holds each dialog once, owned by the
// interface, and writes a stream that reads back into the same visible dialogs; closing
// leaves every dialog without an interface.

#include "support/FuzzDataFile.h"
#include "support/FuzzWidget.h"

#include "gcKernel/ui/gcUI.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kMaxStream = 8192; // bytes, above the largest form of 32 dialogs

void CheckStack(const gcUI& ui)
{
    for (int i = 0; i <= ui.GetTopIndex(); ++i) {
        const gcUIDialog* const dialog = ui.GetDialog(i);
        if (dialog == nullptr || dialog->GetUI() != &ui || ui.FindDialog(dialog) != i) {
            std::abort();
        }
    }
}

std::vector<const gcUIDialog*> VisibleDialogs(const gcUI& ui)
{
    std::vector<const gcUIDialog*> visible;
    for (int i = 0; i <= ui.GetTopIndex(); ++i) {
        if (ui.GetDialog(i)->IsVisible()) {
            visible.push_back(ui.GetDialog(i));
        }
    }
    return visible;
}

void CheckRoundTrip(gcUI& ui)
{
    std::vector<uint8_t> bytes(kMaxStream, 0);
    cOutStream out(bytes.data(), kMaxStream, false);
    ui.Write(out);
    if (out.HasBufferOverflowed()) {
        std::abort();
    }
    const std::vector<const gcUIDialog*> visible = VisibleDialogs(ui);
    ui.CloseAllDialogs();
    gcUI again(nullptr);
    cInStream in(bytes.data(), out.NumBytesWritten());
    if (!again.Read(in) || again.GetTopIndex() + 1 != static_cast<int>(visible.size())) {
        std::abort();
    }
    for (size_t i = 0; i < visible.size(); ++i) {
        if (again.GetDialog(static_cast<int>(i)) != visible[i]) {
            std::abort();
        }
    }
    CheckStack(again);
    again.CloseAllDialogs();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz uiStream", 1024 * 1024);
    static const fuzz::StreamDialogs dialogs(scope.GetPool());
    if (size > fuzz::DataFileScope::kMaxInput) {
        return 0;
    }
    gcUI ui(nullptr);
    cInStream in(data, static_cast<int>(size));
    if (ui.Read(in)) {
        CheckStack(ui);
        CheckRoundTrip(ui);
    } else if (ui.GetTopIndex() != -1) {
        std::abort();
    }
    ui.CloseAllDialogs();
    for (int i = 0; i < fuzz::StreamDialogs::kCount; ++i) {
        if (dialogs.Get(i)->GetUI() != nullptr) {
            std::abort();
        }
    }
    return 0;
}
