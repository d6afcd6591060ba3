#pragma once

// gcDoConsoleOp: the "ConsoleOp" statement for system requests: quitting or restarting the
// program, the video mode, the window's resolution, gamma and vertical sync, the interface
// language and the pause-step mode. One action performs the one operation m_Op names, fed by
// up to two numbers (value operands) or two texts (string values). The game-console
// platforms' requests keep their entries, are stored and listed, and do nothing here. Keeps
// no state between evaluations; main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredValue.h"
#include "gcKernel/value/gcStringValue.h"

#include "cFoundation/object/cBasePtr.h"

class gcDoConsoleOp : public cReflected<gcDoConsoleOp, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoConsoleOp", .friendlyName = "ConsoleOp", .id = 479};
    static constexpr unsigned int kVersion = 5;
    static constexpr unsigned int kOldestVersion = 1;

    enum gcConsoleOp : int32_t {
        kReturnToBrowser = 0,
        kQuit = 1,
        kXboxLiveNetworkConfiguration = 2,
        kXboxLiveAccountManagement = 3,
        kXboxLiveAutoUpdate = 4,
        kSetVideoModeProgressive = 5,
        kSetVideoModeDefault = 6,
        kXboxLiveOutOfMemory = 7,
        kSetVideoModeNTSC = 8,
        kSetVideoModePAL = 9,
        kSetResolution1280 = 11,
        kSetResolution1366 = 12,
        kSetResolution1600 = 13,
        kSetGamma = 14,
        kEnablePauseMode = 15,
        kSetResolution1920 = 16,
        kSetResolution2048 = 17,
        kSetResolution2560 = 18,
        kSetLanguage = 19,
        kRestart = 20,
        kEnableScreenDimming = 21,
        kXbox360ShowMarketplace = 22,
        kXbox360ShowGamerCardForUser = 23,
        kXbox360ShowReviewPlayer = 24,
        kXbox360ShowFriends = 25,
        kXbox360SetRichPresence = 26,
        kXbox360SetContext = 27,
        kXbox360SetProperty = 28,
        kXbox360GetAchievement = 29,
        kXbox360AwardGamerPicture = 30,
        kXbox360ShowGamerCardForLeaderboard = 31,
        kXbox360ShowGamerCardForGame = 32,
        kWiiEnableHomeButtonMenu = 33,
        kWiiReturnToDataManagementMenu = 34,
        kWiiDisconnectWiiRemote1 = 35,
        kWiiDisconnectWiiRemote2 = 36,
        kWiiDisconnectWiiRemote3 = 37,
        kWiiDisconnectWiiRemote4 = 38,
        kEnableVSync = 39,
        kDisableVSync = 40,
        kWiiDisableReset = 41,
    };

    // Whether the operation's parameters are numbers or texts.
    enum gcConsoleOpSource : int32_t {
        kIndex = 0,
        kString = 1,
    };

    explicit gcDoConsoleOp(cBase* owner) : cReflected(owner) {}

    // Performs the operation; always 0.
    float Evaluate() const override;
    // "Console.<operation>( ", the parameters the operation takes, " )"; "???" for an
    // operation without an entry, "0" for an empty number, "<none>" for an empty text.
    void GetText(gcText& out) const override;

    void SetOp(gcConsoleOp op) { m_Op = op; }
    gcConsoleOp GetOp() const { return m_Op; }
    void SetSource(gcConsoleOpSource source) { m_Source = source; }
    gcConsoleOpSource GetSource() const { return m_Source; }
    gcDesiredValue& GetParam() { return m_Param; }
    const gcDesiredValue& GetParam() const { return m_Param; }
    gcDesiredValue& GetParam2() { return m_Param2; }
    const gcDesiredValue& GetParam2() const { return m_Param2; }
    // Each takes its value (owned from now on; null for none).
    void SetStringParam(gcStringValue* value);
    void SetStringParam2(gcStringValue* value);
    const gcStringValue* GetStringParam() const { return m_StringParam.Get(); }
    const gcStringValue* GetStringParam2() const { return m_StringParam2.Get(); }

    // Operations that take a parameter, and those that take two.
    static bool TakesParam(int32_t op);
    static bool TakesTwoParams(int32_t op) { return op == kXbox360SetContext || op == kXbox360SetProperty; }

    static const cFields& Fields();

private:
    // The editor's visibility tests of the properties.
    bool ShowsSource() const { return m_Op >= kXbox360SetRichPresence && m_Op <= kXbox360AwardGamerPicture; }
    bool ShowsParam() const { return TakesParam(m_Op) && m_Source == kIndex; }
    bool ShowsParam2() const
    {
        return (m_Op == kXbox360SetContext && m_Source == kIndex) ||
               (m_Op == kXbox360SetProperty && (m_Source == kIndex || m_Source == kString));
    }
    bool ShowsStringParam() const { return TakesParam(m_Op) && m_Source == kString; }
    bool ShowsStringParam2() const { return m_Op == kXbox360SetContext && m_Source == kString; }

    // The window at width × height, keeping its full-screen state, with the viewports laid
    // out again; the settings keep the new size only when the renderer was rebuilt.
    static void ChangeResolution(int width, int height);
    // A number that truncates to a code of the language table makes that the language; any
    // other (NaN too) is logged and ignored.
    static void ChangeLanguage(float code);
    static void ChangeVSync(bool enabled);

    gcConsoleOp m_Op = kReturnToBrowser;
    gcConsoleOpSource m_Source = kIndex;
    gcDesiredValue m_Param {this};
    gcDesiredValue m_Param2 {this};
    cBasePtrT<gcStringValue> m_StringParam {this};
    cBasePtrT<gcStringValue> m_StringParam2 {this};
};

const cEnum* cGetEnum(gcDoConsoleOp::gcConsoleOp);
const cEnum* cGetEnum(gcDoConsoleOp::gcConsoleOpSource);

extern template class cReflected<gcDoConsoleOp, gcAction>;
