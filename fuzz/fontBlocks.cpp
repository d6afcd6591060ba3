// Font blocks: the bytes as a file holding a font's stored form (its object block inside,
// the material handles, sizes and flags, the glyph table), read twice in a row into one
// font. Bad versions, counts and glyph tables must fail the read, and nothing may stay
// behind once the font is deleted.

#include "support/FuzzDataFile.h"

#include "eRuntime/render/eFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz fontBlocks", 4 * 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.fnt", data, size, [&](cFile& file) {
        eFont* const font = eFont::New(pool, nullptr);
        font->Read(file, pool);
        font->Read(file, pool);
        delete font;
    });
    return 0;
}
