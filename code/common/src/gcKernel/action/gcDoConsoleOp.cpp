/*
 * Runs one application-wide operation chosen by a code: quitting or restarting, video mode,
 * resolution, gamma, vertical sync, language or pause stepping. Evaluate switches on the code and
 * hands the longer jobs to ChangeResolution, ChangeLanguage and ChangeVSync, which check their
 * input or the outcome before settings are kept. Many codes in the name table have no work in
 * Evaluate, yet can still be named, given parameters and printed. TakesParam and TakesTwoParams
 * tell GetText how many arguments to write, and the source setting chooses between numeric and
 * string ones.
 */
#include "gcKernel/action/gcDoConsoleOp.h"

#include "gcKernel/map/gcMap.h"
#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/ui/gcViewport.h"
#include "gcKernel/value/gcValue.h"

#include "nwLink/link/nwLink.h"

#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/platform/cLanguage.h"
#include "cFoundation/system/cApp.h"
#include "cFoundation/system/cFloatToInt.h"
#include "cFoundation/system/cLog.h"

#include <cmath>

template class cReflected<gcDoConsoleOp, gcAction>;

// The argument only selects the overload and its value is ignored, so callers pass an empty
// gcConsoleOp. The table is built on the first call and lives until the program ends, which keeps
// the returned pointer valid.
const cEnum* cGetEnum(gcDoConsoleOp::gcConsoleOp)
{
    using O = gcDoConsoleOp;
    static const cEnumTable s_table("Operation", {
        {"ReturnToBrowser", O::kReturnToBrowser},
        {"Quit", O::kQuit},
        {"XboxLive-NetworkConfiguration", O::kXboxLiveNetworkConfiguration},
        {"XboxLive-Account Management", O::kXboxLiveAccountManagement},
        {"XboxLive-AutoUpdate", O::kXboxLiveAutoUpdate},
        {"SetVideoModeProgressive", O::kSetVideoModeProgressive},
        {"SetVideoModeDefault", O::kSetVideoModeDefault},
        {"XboxLive-OutOfMemory", O::kXboxLiveOutOfMemory},
        {"SetVideoModeNTSC", O::kSetVideoModeNTSC},
        {"SetVideoModePAL", O::kSetVideoModePAL},
        {"SetResolution1280", O::kSetResolution1280},
        {"SetResolution1366", O::kSetResolution1366},
        {"SetResolution1600", O::kSetResolution1600},
        {"SetResolution1920", O::kSetResolution1920},
        {"SetResolution2048", O::kSetResolution2048},
        {"SetResolution2560", O::kSetResolution2560},
        {"EnableVSync", O::kEnableVSync},
        {"DisableVSync", O::kDisableVSync},
        {"SetGamma", O::kSetGamma},
        {"EnablePauseMode", O::kEnablePauseMode},
        {"SetLanguage", O::kSetLanguage},
        {"Restart", O::kRestart},
        {"EnableScreenDimming", O::kEnableScreenDimming},
        {"Xbox360-ShowMarketplace", O::kXbox360ShowMarketplace},
        {"Xbox360-ShowGamerCardForUser", O::kXbox360ShowGamerCardForUser},
        {"Xbox360-ShowGamerCardForLeaderboard", O::kXbox360ShowGamerCardForLeaderboard},
        {"Xbox360-ShowGamerCardForGame", O::kXbox360ShowGamerCardForGame},
        {"Xbox360-ShowReviewPlayer", O::kXbox360ShowReviewPlayer},
        {"Xbox360-ShowFriends", O::kXbox360ShowFriends},
        {"Xbox360-SetRichPresence", O::kXbox360SetRichPresence},
        {"Xbox360-SetContext", O::kXbox360SetContext},
        {"Xbox360-SetProperty", O::kXbox360SetProperty},
        {"Xbox360-GetAchievement", O::kXbox360GetAchievement},
        {"Xbox360-AwardGamerPicture", O::kXbox360AwardGamerPicture},
        {"Wii-EnableHomeButtonMenu", O::kWiiEnableHomeButtonMenu},
        {"Wii-ReturnToDataManagementMenu", O::kWiiReturnToDataManagementMenu},
        {"Wii-DisconnectWiiRemote1", O::kWiiDisconnectWiiRemote1},
        {"Wii-DisconnectWiiRemote2", O::kWiiDisconnectWiiRemote2},
        {"Wii-DisconnectWiiRemote3", O::kWiiDisconnectWiiRemote3},
        {"Wii-DisconnectWiiRemote4", O::kWiiDisconnectWiiRemote4},
        {"Wii-DisableReset", O::kWiiDisableReset},
    });
    return &s_table;
}

const cEnum* cGetEnum(gcDoConsoleOp::gcConsoleOpSource)
{
    static const cEnumTable s_table("Source", {
        {"Index", gcDoConsoleOp::kIndex},
        {"String", gcDoConsoleOp::kString},
    });
    return &s_table;
}

const cFields& gcDoConsoleOp::Fields()
{
    using C = gcDoConsoleOp;
    // The template argument is the number of entries and has to change with them. Param dates from
    // version 2, and Source, Param2 and both string fields from version 5, so older data does not
    // hold them. The ApplicableIf tests tie each optional field to the chosen operation.
    static const cFieldTable<6> s_fields("General", gcAction::Properties(), {
        cField<&C::m_Op>(cPropertyKind_Enum, "Operation", "").StoredAt(0),
        cField<&C::m_Source>(cPropertyKind_Enum, "Source", "").StoredAt(2).Since(5).Shown([](cPropertyDesc& d) {
            d.ApplicableIf<&C::ShowsSource>();
        }),
        cField<&C::m_Param>(cPropertyKind_OwnedValue, "Param", "Parameter").StoredAt(1).Since(2).Shown(
            [](cPropertyDesc& d) { d.ApplicableIf<&C::ShowsParam>(); }),
        cField<&C::m_Param2>(cPropertyKind_OwnedValue, "Param2", "Parameter").StoredAt(3).Since(5).Shown(
            [](cPropertyDesc& d) { d.ApplicableIf<&C::ShowsParam2>(); }),
        cField<&C::m_StringParam>(cPropertyKind_ObjectRelationship, "String Param", "Parameter")
            .StoredAt(4)
            .Since(5)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&C::ShowsStringParam>(); }),
        cField<&C::m_StringParam2>(cPropertyKind_ObjectRelationship, "String Param2", "Parameter")
            .StoredAt(5)
            .Since(5)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&C::ShowsStringParam2>(); }),
    });
    return s_fields;
}

// Answers for the first parameter only, and GetText relies on it. Of the codes listed, Evaluate
// reads a parameter for gamma, pause mode and language; the others take one for display but do
// nothing when run.
bool gcDoConsoleOp::TakesParam(int32_t op)
{
    switch (op) {
    case kSetGamma:
    case kEnablePauseMode:
    case kSetLanguage:
    case kEnableScreenDimming:
    case kXbox360ShowGamerCardForUser:
    case kXbox360ShowReviewPlayer:
    case kXbox360SetRichPresence:
    case kXbox360SetContext:
    case kXbox360SetProperty:
    case kXbox360GetAchievement:
    case kXbox360AwardGamerPicture:
    case kXbox360ShowGamerCardForLeaderboard:
    case kXbox360ShowGamerCardForGame:
    case kWiiEnableHomeButtonMenu:
        return true;
    default:
        return false;
    }
}

void gcDoConsoleOp::SetStringParam(gcStringValue* value)
{
    gcTakeOperand(m_StringParam, value);
}

void gcDoConsoleOp::SetStringParam2(gcStringValue* value)
{
    gcTakeOperand(m_StringParam2, value);
}

namespace {

// Ties one resolution code to its size, so that Evaluate can treat all of those codes in one
// branch.
struct tResolution {
    gcDoConsoleOp::gcConsoleOp op;
    int width; // pixels
    int height;
};

// Each code may appear only once, because the search in Evaluate does not stop at the first match.
// A new size needs a row here, a case label in Evaluate and a name in the enum table; with the
// case but no row, the operation would silently do nothing.
constexpr tResolution kResolutions[] = {
    {gcDoConsoleOp::kSetResolution1280, 1280, 720},
    {gcDoConsoleOp::kSetResolution1366, 1366, 768},
    {gcDoConsoleOp::kSetResolution1600, 1600, 900},
    {gcDoConsoleOp::kSetResolution1920, 1920, 1080},
    {gcDoConsoleOp::kSetResolution2048, 2048, 1152},
    {gcDoConsoleOp::kSetResolution2560, 2560, 1440},
};

} // namespace

// Returns 0 for every operation, whether or not it succeeded, so a caller cannot learn the outcome
// from the result.
float gcDoConsoleOp::Evaluate() const
{
    switch (m_Op) {
    // Both codes end the application in the same way.
    case kReturnToBrowser:
    case kQuit:
        cQuitApp();
        break;
    case kXboxLiveNetworkConfiguration:
        nwLink::Configure();
        break;
    case kSetVideoModeProgressive:
        eVideo::SetVideoMode(eVideo::kProgressive);
        break;
    case kSetVideoModeDefault:
        eVideo::SetDefaultVideoMode();
        break;
    case kSetVideoModeNTSC:
        eVideo::SetVideoMode(eVideo::kNTSC);
        break;
    case kSetVideoModePAL:
        eVideo::SetVideoMode(eVideo::kPAL);
        break;
    case kSetResolution1280:
    case kSetResolution1366:
    case kSetResolution1600:
    case kSetResolution1920:
    case kSetResolution2048:
    case kSetResolution2560:
        // For kSetResolution1600 the third row matches and ChangeResolution(1600, 900) is called;
        // the remaining rows are passed over.
        for (const tResolution& resolution : kResolutions) {
            if (resolution.op == m_Op) {
                ChangeResolution(resolution.width, resolution.height);
            }
        }
        break;
    case kSetGamma:
        // The gamma has to be set before the save, so that the settings are written after the
        // change and not before it.
        eVideoPlatform::SetGamma(m_Param.Evaluate());
        eVideoPlatform::SaveWindowSettings();
        break;
    case kEnablePauseMode:
        // The flag is static, so it belongs to no particular map and can be set while none is
        // loaded.
        gcMap::s_bPauseStepMode = gcValue::IsTrue(m_Param.Evaluate());
        break;
    case kSetLanguage:
        ChangeLanguage(m_Param.Evaluate());
        break;
    case kRestart:
        cRestartApp(true);
        break;
    case kEnableVSync:
        ChangeVSync(true);
        break;
    case kDisableVSync:
        ChangeVSync(false);
        break;
    // The game-console platforms' requests, screen dimming and codes without an entry do
    // nothing.
    default:
        break;
    }
    return 0.0f;
}

// Rebuilds the video device at the new size while keeping the present fullscreen choice. The
// viewport configuration is applied again whatever the outcome, but the settings are saved only
// after a successful rebuild.
void gcDoConsoleOp::ChangeResolution(int width, int height)
{
    const bool rebuilt = eVideoPlatform::Reinitialize(static_cast<eWindowHandle>(cGetAppWindow()), width, height,
        eVideoPlatform::s_bFullscreen, false, true);
    // The back buffer took its new size even where the rebuild failed.
    gcViewport::SetConfig(gcViewport::GetConfig());
    // Returning here skips the save, so a size the device refused is not written to the settings.
    if (!rebuilt) {
        cLogError_("gcDoConsoleOp: the screen could not change to %d x %d; the settings keep the size they hold.",
            width, height);
        return;
    }
    eVideoPlatform::SaveWindowSettings();
}

// Takes the language as a number from a script value. The fraction is cut off, so 2.9 asks for
// language 2 and -0.5 for language 0; a code missing from the language enum is logged and changes
// nothing.
void gcDoConsoleOp::ChangeLanguage(float code)
{
    // NaN would truncate to 0, a language, without naming one.
    const int32_t language = cTruncateToInt32(code);
    // The NaN test has to look at the original float, since the truncated integer no longer shows
    // it.
    if (std::isnan(code) || cGetEnum(cLanguage::cLanguages {})->Find(language) == nullptr) {
        cLogWarn_("gcDoConsoleOp: [%d] names no language; the language stays.", language);
        return;
    }
    // The cast is sound because Find has just shown that the number is an entry of the enum.
    cLanguage::SetLanguage(static_cast<cLanguage::cLanguages>(language));
}

void gcDoConsoleOp::ChangeVSync(bool enabled)
{
    // Asking for the setting already in force does nothing, so a script may repeat the request
    // without another change reaching the video platform.
    if (eVideoPlatform::GetVSync() != enabled) {
        eVideoPlatform::ChangeVSync(enabled);
    }
}

void gcDoConsoleOp::GetText(gcText& out) const
{
    out.Append("Console");
    // The operation's table name becomes the name of the call, and each later call.Next() supplies
    // the place for one more argument.
    gcCallText call(out, cGetEnum(gcConsoleOp {})->GetEntryName(m_Op), gcCallText::kBlanks);
    if (TakesParam(m_Op)) {
        // The source setting matters for any operation with a first parameter: String prints the
        // name of the string value, and Index prints the numeric one.
        if (m_Source == kString) {
            gcStringValue::AppendName(call.Next(), m_StringParam.Get());
        } else {
            m_Param.GetText(call.Next());
        }
    }
    if (TakesTwoParams(m_Op)) {
        // Only kXbox360SetContext can take its second argument from a string. Every other
        // operation with two parameters prints the numeric Param2, even when the source is String.
        if (m_Op == kXbox360SetContext && m_Source == kString) {
            gcStringValue::AppendName(call.Next(), m_StringParam2.Get());
        } else {
            m_Param2.GetText(call.Next());
        }
    }
    call.End();
}
