// Configuration blocks: the bytes as a file holding, in a row, the foundation's configuration
// of each platform family (pc, gc, wii, ps2, psp) and then the engine's (its base, ps2, ps3,
// psp, xbox), each read twice, as the game reads its configuration at start-up. Bad
// versions, counts, lengths and table entries must fail the read or be cut to what the
// object holds; whatever reads must answer its queries, and nothing may stay behind once the
// objects are deleted.

#include "support/FuzzDataFile.h"

#include "eRuntime/system/eConfigBase.h"
#include "eRuntime/system/eConfigPS2.h"
#include "eRuntime/system/eConfigPS3.h"
#include "eRuntime/system/eConfigPSP.h"
#include "eRuntime/system/eConfigXbox.h"

#include "cFoundation/platform/cConfigGC.h"
#include "cFoundation/platform/cConfigPC.h"
#include "cFoundation/platform/cConfigPS2.h"
#include "cFoundation/platform/cConfigPSP.h"
#include "cFoundation/platform/cConfigWii.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/platform/cLanguage.h"
#include "cFoundation/text/cString.h"

namespace {

// What the game asks of the foundation's configuration: its names and languages.
void Query(const cConfigBase& config)
{
    cStrLength(config.GetCompanyName());
    cStrLength(config.GetTitleName());
    for (int language = -1; language <= cLanguage::kNumLanguages; ++language) {
        config.IsTextLanguageSupported(language);
        config.GetSupportedVoiceLanguage(language);
    }
}

// Each element of the text property called name, as the editor shows it: a terminated
// text of its slot.
void QueryTexts(const cBase& config, const char* name)
{
    const cPropertyDesc* const property = config.GetProperties()->FindProperty(name);
    for (int i = 0; i < property->GetCount(config); ++i) {
        const char* text = nullptr;
        if (property->GetValue(config, text, i)) {
            cStrLength(text);
        }
    }
}

// The identifiers of the consoles' configurations.
void Query(const cConfigGC& config)
{
    Query(static_cast<const cConfigBase&>(config));
    QueryTexts(config, "Company Id");
    QueryTexts(config, "Game Ids");
}
void Query(const cConfigPS2& config)
{
    Query(static_cast<const cConfigBase&>(config));
    QueryTexts(config, "Product Ids");
}
void Query(const cConfigPSP& config)
{
    Query(static_cast<const cConfigBase&>(config));
    QueryTexts(config, "Product Ids");
}

// What the engine asks of its configuration: the screen sizes and the image format's name.
void Query(const eConfigBase& config)
{
    int width = 0;
    int height = 0;
    config.GetResolution(&width, &height);
    config.GetOrthoResolution(&width, &height);
    cStrLength(config.GetImageFileFormatName());
}

template <class Config>
void ReadAndQuery(Config* config, cFile& file, cMemPool* pool)
{
    fuzz::ReadTwiceAndDelete(config, file, pool, [](const Config& read) { Query(read); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz configBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.cfg", data, size, [&](cFile& file) {
        ReadAndQuery(cConfigPC::New(pool, nullptr), file, pool);
        ReadAndQuery(cConfigGC::New(pool, nullptr), file, pool);
        ReadAndQuery(cConfigWii::New(pool, nullptr), file, pool);
        ReadAndQuery(cConfigPS2::New(pool, nullptr), file, pool);
        ReadAndQuery(cConfigPSP::New(pool, nullptr), file, pool);
        ReadAndQuery(eConfigBase::New(pool, nullptr), file, pool);
        ReadAndQuery(eConfigPS2::New(pool, nullptr), file, pool);
        ReadAndQuery(eConfigPS3::New(pool, nullptr), file, pool);
        ReadAndQuery(eConfigPSP::New(pool, nullptr), file, pool);
        ReadAndQuery(eConfigXbox::New(pool, nullptr), file, pool);
    });
    return 0;
}
