// Font text: a text laid out by eFont::PrintEx as a game prints its localised strings, with
// "^" replaced by the numbers and "~" by the strings of the input (support/FuzzFontText.h),
// wrapped, truncated or hidden as a password as the input's flags ask, and measured. The
// font has a glyph for each printable ASCII character on one page. Whatever the text, the
// lists and the numbers, the substituted text stays inside its buffer, and the layout inside
// its line table.

#include "support/FuzzFontText.h"
#include "support/FuzzSupport.h"

#include "eRuntime/render/eFont.h"
#include "eRuntime/render/eFontDraw.h"

#include "cFoundation/memory/cMemPool.h"

namespace {

constexpr size_t kMaxInput = 3 * eFont::kTextSize; // bytes: texts and strings past one buffer

// Glyphs for ' ' to '~' of varied widths and spacing, on page 0 (a page without material).
eFont& TestFont()
{
    static eFont* const font = [] {
        eFont* const made = eFont::New(cMemPool::GetGlobalPool(), nullptr);
        made->GetMaterials().SetSize(1, cHandleT<eSpriteMtl>());
        eFont::cKernTable& table = made->GetKernTable();
        table.SetSize('~' - ' ' + 1, eFontCharKern());
        for (int i = 0; i < table.GetSize(); ++i) {
            eFontCharKern& kern = table[i];
            kern.character = char16_t(' ' + i);
            kern.w = uint8_t(4 + i % 5);
            kern.h = 8;
            kern.a = int8_t(i % 3 - 1);
            kern.b = uint8_t(3 + i % 6);
            kern.c = int8_t(i % 2);
        }
        made->Reset(cMemPool::GetGlobalPool(), false);
        return made;
    }();
    return *font;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FontTextInput input;
    if (size > kMaxInput || !input.Decode(data, size)) {
        return 0;
    }
    cArray<float> numbers;
    numbers.SetSize(int(input.numbers.size()), 0.0f);
    for (int i = 0; i < numbers.GetSize(); ++i) {
        numbers[i] = input.numbers[size_t(i)];
    }
    cArray<const char16_t*> strings;
    strings.SetSize(int(input.strings.size()), nullptr);
    for (int i = 0; i < strings.GetSize(); ++i) {
        strings[i] = input.strings[size_t(i)] ? input.strings[size_t(i)]->c_str() : nullptr;
    }
    eFontDraw draw;
    draw.flags = input.flags;
    draw.text = input.text.c_str();
    draw.origin = static_cast<eSprite::eOrigin>(input.origin);
    draw.maxWidth = 4.0f * float(input.widthSteps);
    draw.numbers = &numbers;
    draw.strings = &strings;
    // No camera: the text is laid out and measured, not drawn.
    TestFont().PrintEx(nullptr, &draw);
    return 0;
}
