#pragma once

// gcValConsoleInfo: "Console Info", the script value the front end asks about the machine
// with: demo and region options of the command line, the video mode and which modes can be
// shown, the text and voice languages, whether the application restarts, the output size.
// The console services this platform lacks answer 0. Keeps no state; main thread only.

#include "gcKernel/script/ref/gcDesiredValue.h"
#include "gcKernel/value/gcStringValue.h"
#include "gcKernel/value/gcValue.h"

#include "cFoundation/object/cBasePtr.h"

#include <cstdint>

class gcValConsoleInfo : public cReflected<gcValConsoleInfo, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValConsoleInfo", .friendlyName = "Console Info", .id = 480};
    static constexpr unsigned int kVersion = 2;
    static constexpr unsigned int kOldestVersion = 1; // the Info alone

    // "Console Info".
    enum gcConsoleInfo : int32_t {
        kIsDemo = 0,
        kIsProgressive = 1,
        kIsPAL = 2,
        kIsNTSC = 3,
        kCanSetProgressive = 4,
        kCanSetPAL = 5,
        kCanSetNTSC = 6,
        kIsEurope = 7,
        kLanguageText = 8,
        kLanguageVoice = 9,
        kLanguageSystem = 10,
        kIsResolution640 = 11,
        kIsResolution800 = 12,
        kIsResolution1024 = 13,
        kIsWidescreen = 14,
        kGamma = 15,
        kCanSetGamma = 16,
        kIsAppRestarting = 17,
        kIsAppRestarted = 18,
        kDefaultDifficulty = 19,
        kControllerSensitivity = 20,
        kIsControllerAxisInverted = 21,
        kSessionStatus = 22,
        kHasAchievement = 23, // this and the next two take a parameter
        kContextValue = 24,
        kPropertyValue = 25,
        kPresenceMode = 26,
        kFromLauncherApp = 27,
        kGetOutputWidth = 28, // pixels
        kGetOutputHeight = 29,
    };
    // "Source": which parameter the Infos that take one read.
    enum gcConsoleInfoSource : int32_t {
        kIndex = 0,
        kString = 1,
    };

    explicit gcValConsoleInfo(cBase* owner) : cReflected(owner) {}

    // The Info's answer; truth values 1 or 0; 0 for an Info outside the table. The
    // parameters take no part.
    float Evaluate() const override;
    // "ConsoleInfo.<info>( <parameter> )", the parameter only for the Infos that take one.
    void GetText(gcText& out) const override;

    void SetInfo(gcConsoleInfo info) { m_Info = info; }
    void SetSource(gcConsoleInfoSource source) { m_Source = source; }
    gcDesiredValue& GetParam() { return m_Param; }
    void SetStringParam(gcStringValue* value) { m_StringParam = value; }

    static const cFields& Fields();

private:
    bool TakesParameter() const { return m_Info >= kHasAchievement && m_Info <= kPropertyValue; }
    bool ShowsParam() const { return TakesParameter() && m_Source == kIndex; }
    bool ShowsStringParam() const { return TakesParameter() && m_Source == kString; }

    gcConsoleInfo m_Info = kIsDemo;
    gcConsoleInfoSource m_Source = kIndex;
    gcDesiredValue m_Param {this};
    cBasePtrT<gcStringValue> m_StringParam {this};
};

// The tables "Console Info" and "Source".
const cEnum* cGetEnum(gcValConsoleInfo::gcConsoleInfo);
const cEnum* cGetEnum(gcValConsoleInfo::gcConsoleInfoSource);

extern template class cReflected<gcValConsoleInfo, gcValue>;
