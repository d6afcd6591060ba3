// The dialog's form in the interface's stream: the bytes as a bit stream holding dialogs in
// a row, each read into a dialog of its own. A stream that ends early or an opacity that is
// not a number must fail the read; a dialog that reads keeps its opacity in 0 to 1 and must
// write a stream that reads back into the same stream; nothing may stay behind once the
// dialogs are deleted.

#include "support/FuzzDataFile.h"

#include "gcKernel/ui/gcUIDialog.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxDialogs = 3;
constexpr int kMaxStream = 128; // bytes, above the largest form

// The dialog's stream; the bits written.
int Stream(const gcUIDialog& dialog, uint8_t (&bytes)[kMaxStream])
{
    std::memset(bytes, 0, sizeof(bytes));
    cOutStream out(bytes, kMaxStream, false);
    dialog.Write(out);
    if (out.HasBufferOverflowed()) {
        std::abort();
    }
    return out.GetCurrentOffset();
}

void CheckRoundTrip(const gcUIDialog& dialog, cMemPool* pool)
{
    if (!(dialog.GetOpacity() >= 0.0f && dialog.GetOpacity() <= 1.0f)) {
        std::abort();
    }
    dialog.ShouldDraw();
    uint8_t first[kMaxStream];
    const int bits = Stream(dialog, first);
    gcUIDialog* const copy = gcUIDialog::New(pool, nullptr);
    if (copy == nullptr) {
        return;
    }
    cInStream in(first, kMaxStream);
    uint8_t second[kMaxStream];
    if (!copy->Read(in) || in.GetCurrentOffset() != bits || Stream(*copy, second) != bits
        || std::memcmp(first, second, sizeof(first)) != 0) {
        std::abort();
    }
    delete copy;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz dialogStream", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    if (size > fuzz::DataFileScope::kMaxInput) {
        return 0;
    }
    const unsigned int baseline = pool->GetAllocator()->GetUsedSize();
    cInStream in(data, static_cast<int>(size));
    for (int i = 0; i < kMaxDialogs && !in.HasBufferOverflowed(); ++i) {
        gcUIDialog* const dialog = gcUIDialog::New(pool, nullptr);
        if (dialog == nullptr) {
            break;
        }
        if (dialog->Read(in)) {
            CheckRoundTrip(*dialog, pool);
        }
        delete dialog;
    }
    if (pool->GetAllocator()->GetUsedSize() != baseline) {
        std::abort();
    }
    return 0;
}
