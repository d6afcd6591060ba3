// The consumers of the settings: the bytes as the product's settings file, then read as the
// program reads it: the development views restore their windows (cViewMgr when the main
// window is made, each view it opens by cView::Read), the video platform its window size and
// gamma, and a key is read as each kind of value cRegistryKey reads. Views that open are
// closed again, which writes their settings back, and the file so written is read once more.
// Values of the wrong kind or size must be refused, and no text may come back unterminated.

#include "support/FuzzSettings.h"

#include "eRuntime/render/device/eVideoPlatform.h"

#include "cFoundation/debug/cView.h"
#include "cFoundation/debug/cViewMgr.h"
#include "cFoundation/debug/cViewRegister.h"
#include "cFoundation/platform/cRegistryKey.h"

#include <cstring>

namespace {

constexpr size_t kMaxInput = 64 * 1024; // bytes; a settings file is a few KiB

// The main window made and the views it restores closed and destroyed again.
void RestoreViews()
{
    cViewWindow main;
    main.Open(nullptr, "fuzz", cViewRect {0, 0, 640, 480});
    cViewMessage message;
    message.kind = cViewMessage::kCreate;
    cViewMgr::MsgProc(&main, message);
    for (cViewRegister* owner = cViewRegister::GetFirst(); owner != nullptr; owner = owner->GetNext()) {
        if (cView* const view = cViewMgr::FindActive(owner->GetName())) {
            view->Close();
        }
    }
    cViewMgr::Update(false, true);
    message.kind = cViewMessage::kDestroy;
    cViewMgr::MsgProc(&main, message);
}

void RestoreVideo()
{
    int width = 640;
    int height = 480;
    eVideoPlatform::LoadWindowResolution(&width, &height);
    float gamma = 0.5f;
    eVideoPlatform::LoadWindowGamma(&gamma);
    eVideoPlatform::SetGamma(gamma);
    uint16_t ramp[3][eVideoPlatform::kGammaRampSize];
    eVideoPlatform::MakeGammaRamp(ramp);
}

// Each kind of value under the names the seeds give them, and each name as each kind.
void ReadValues()
{
    cRegistryKey key("Fuzz");
    for (const char* name : {"Int", "Unsigned", "Float", "Bool", "Text", "Binary"}) {
        int number = 0;
        unsigned int unsignedNumber = 0;
        long wide = 0;
        unsigned long unsignedWide = 0;
        float real = 0.0f;
        bool flag = false;
        key.Read(name, number);
        key.Read(name, unsignedNumber);
        key.Read(name, wide);
        key.Read(name, unsignedWide);
        key.Read(name, real);
        key.Read(name, flag);
        char shortText[8];
        char longText[256];
        for (const auto& [text, size] : {std::pair {shortText, sizeof(shortText)}, std::pair {longText, sizeof(longText)}}) {
            if (key.Read(name, text, int(size)) && strnlen(text, size) == size) {
                __builtin_trap(); // a text read without its terminator
            }
        }
        uint8_t bytes[8];
        key.Read(name, bytes, int(sizeof(bytes)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::SettingsFolder settings;
    if (size > kMaxInput) {
        return 0;
    }
    settings.WriteProductFile(data, size);
    RestoreViews();
    RestoreVideo();
    ReadValues();
    RestoreViews();
    return 0;
}
