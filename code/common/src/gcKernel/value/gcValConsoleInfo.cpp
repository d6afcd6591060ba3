/*
 * Answers script queries about the running application: command-line options, video mode,
 * languages, restart state and output size. The entry chosen in m_Info drives Evaluate, which
 * turns the answer into a float. The field table ties the source and parameter fields to
 * predicates, and GetText asks two of the same predicates, so the text shows the parameter that
 * applies to the chosen entry.
 */
#include "gcKernel/value/gcValConsoleInfo.h"

#include "gcKernel/script/gcText.h"

#include "eRuntime/render/device/eVideo.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cApp.h"
#include "cFoundation/system/cCommandLine.h"
#include "cFoundation/platform/cLanguage.h"

template class cReflected<gcValConsoleInfo, gcValue>;

namespace {

bool HasOption(const char* name)
{
    // The option's value is not wanted, so nullptr is passed for it and the call's result alone
    // decides.
    return cGetCommandLineValue(name, nullptr);
}

float OutputSize(bool height)
{
    int width = 0;
    int tall = 0;
    // One call fills both dimensions and the flag picks which to return. They start at 0, so an
    // untouched value comes back as 0.
    eVideo::GetMaxWidthHeight(&width, &tall);
    return static_cast<float>(height ? tall : width);
}

} // namespace

// The table has more names than Evaluate has cases. An entry such as Gamma or SessionStatus can be
// chosen and then evaluates to 0.
const cEnum* cGetEnum(gcValConsoleInfo::gcConsoleInfo)
{
    using T = gcValConsoleInfo;
    // In the order the editor lists them.
    static const cEnumTable s_table("Console Info", {
        {"IsDemo", T::kIsDemo},
        {"IsEurope", T::kIsEurope},
        {"IsProgressive", T::kIsProgressive},
        {"IsPAL", T::kIsPAL},
        {"IsNTSC", T::kIsNTSC},
        {"CanSetProgressive", T::kCanSetProgressive},
        {"CanSetPAL", T::kCanSetPAL},
        {"CanSetNTSC", T::kCanSetNTSC},
        {"LanguageText", T::kLanguageText},
        {"LanguageVoice", T::kLanguageVoice},
        {"LanguageSystem", T::kLanguageSystem},
        {"IsResolution640", T::kIsResolution640},
        {"IsResolution800", T::kIsResolution800},
        {"IsResolution1024", T::kIsResolution1024},
        {"IsWidescreen", T::kIsWidescreen},
        {"Gamma", T::kGamma},
        {"CanSetGamma", T::kCanSetGamma},
        {"IsAppRestarting", T::kIsAppRestarting},
        {"IsAppRestarted", T::kIsAppRestarted},
        {"DefaultDifficulty", T::kDefaultDifficulty},
        {"ControllerSensitivity", T::kControllerSensitivity},
        {"IsControllerAxisInverted", T::kIsControllerAxisInverted},
        {"SessionStatus", T::kSessionStatus},
        {"X360-HasAchievement", T::kHasAchievement},
        {"X360-ContextValue", T::kContextValue},
        {"X360-PropertyValue", T::kPropertyValue},
        {"X360-PresenceMode", T::kPresenceMode},
        {"X360-FromLauncherApp", T::kFromLauncherApp},
        {"GetOutputWidth", T::kGetOutputWidth},
        {"GetOutputHeight", T::kGetOutputHeight},
    });
    return &s_table;
}

const cEnum* cGetEnum(gcValConsoleInfo::gcConsoleInfoSource)
{
    static const cEnumTable s_table("Source", {
        {"Index", gcValConsoleInfo::kIndex},
        {"String", gcValConsoleInfo::kString},
    });
    return &s_table;
}

const cFields& gcValConsoleInfo::Fields()
{
    using T = gcValConsoleInfo;
    // Info has no condition attached. The other three fields carry one, so they apply according to
    // what the predicates say about the current choice.
    static const cFieldTable<4> s_fields("General", gcValue::Properties(), {
        cField<&T::m_Info>(cPropertyKind_Enum, "Info", ""),
        cField<&T::m_Source>(cPropertyKind_Enum, "Source", "").Since(2).Shown([](cPropertyDesc& d) {
            d.ApplicableIf<&T::TakesParameter>();
        }),
        cField<&T::m_Param>(cPropertyKind_OwnedValue, "Param", "Parameter").Since(2).Shown([](cPropertyDesc& d) {
            d.ApplicableIf<&T::ShowsParam>();
        }),
        cField<&T::m_StringParam>(cPropertyKind_ObjectRelationship, "String Param", "Parameter")
            .Since(2)
            .Shown([](cPropertyDesc& d) { d.Accepts(gcStringValue::Type()).ApplicableIf<&T::ShowsStringParam>(); }),
    });
    return s_fields;
}

float gcValConsoleInfo::Evaluate() const
{
    // Read once, ahead of the switch, because three of the cases compare against it.
    const eVideo::eVideoMode mode = eVideo::GetVideoMode();
    switch (m_Info) {
    case kIsDemo: return Truth(HasOption("demo"));
    case kIsEurope: return Truth(HasOption("europe"));
    case kIsProgressive: return Truth(mode == eVideo::kProgressive);
    case kIsPAL: return Truth(mode == eVideo::kPAL);
    case kIsNTSC: return Truth(mode == eVideo::kNTSC);
    case kCanSetProgressive: return Truth(eVideo::CanDisplayVideoMode(eVideo::kProgressive));
    case kCanSetPAL: return Truth(eVideo::CanDisplayVideoMode(eVideo::kPAL));
    case kCanSetNTSC: return Truth(eVideo::CanDisplayVideoMode(eVideo::kNTSC));
    // The language identifier is returned as a plain number, so a script has to compare it with
    // the numeric values of cLanguage.
    case kLanguageText: return static_cast<float>(cLanguage::GetCurrentLanguage(cLanguage::kText));
    case kLanguageVoice: return static_cast<float>(cLanguage::GetCurrentLanguage(cLanguage::kVoice));
    case kIsAppRestarting: return Truth(cIsAppRestarting());
    case kIsAppRestarted: return Truth(cIsAppRestarted());
    case kGetOutputWidth: return OutputSize(false);
    case kGetOutputHeight: return OutputSize(true);
    default: return 0.0f; // the services of other consoles
    }
}

void gcValConsoleInfo::GetText(gcText& out) const
{
    out.Append("ConsoleInfo.").AppendEnum(m_Info).Append("( ");
    // The string parameter is tested first and wins if both predicates hold. When neither holds,
    // the parentheses are still written, with nothing between them.
    if (ShowsStringParam()) {
        gcStringValue::AppendName(out, m_StringParam.Get());
    } else if (ShowsParam()) {
        m_Param.GetText(out);
    }
    out.Append(" )");
}
