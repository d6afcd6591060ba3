#pragma once

// cLanguage: the current text and voice languages of the process, the names of the twelve
// languages, the system's default interface language, the search for language-specific data
// files, and the rings of list subscribers that follow the supported text languages (which
// the foundation configuration, cConfigBase, names). All static; the main thread's.

#include "cFoundation/text/cStr.h"

class cEnum;
class cListSubscriber;

class cLanguage {
public:
    enum cLanguages : int {
        kEnglish = 0,
        kSpanish = 1,
        kFrench = 2,
        kGerman = 3,
        kDutch = 4,
        kItalian = 5,
        kDanish = 6,
        kSwedish = 7,
        kJapanese = 8,
        kChinese = 9,
        kKorean = 10,
        kRussian = 11,
    };
    static constexpr int kNumLanguages = 12;

    enum cLanguageType : int {
        kText = 0,
        kVoice = 1,
    };
    static constexpr int kNumLanguageTypes = 2;

    // The lists subscribers follow.
    enum gcSubscription : int {
        kSupportedTextLanguages = 0,
    };
    static constexpr int kNumSubscriptions = 1;

    // The system language, replaced by the one the "language" option names, through
    // SetLanguage. Always true.
    static bool Initialize();
    static void Uninitialize() {}

    // Makes language (or, when the configuration does not support it, its lowest supported
    // text language) the text language and its configured voice language the voice
    // language, and logs both. Ids above 11 are ignored.
    static void SetLanguage(cLanguages language);

    // One entry of the current languages, unchecked.
    static cLanguages GetCurrentLanguage(cLanguageType type) { return s_languages[type]; }
    static void SetCurrentLanguage(cLanguageType type, cLanguages language) { s_languages[type] = language; }

    // "English", "Spanish", ...; "???" outside 0 to 11.
    static const char* GetLanguageName(int language);
    // The native names in Windows-1252 ("Espa\xF1ol"); "???" outside 0 to 11.
    static const char* GetLanguageNameLocalized(int language);
    // "eng", "spa", ... as used in folder names; "???" outside 0 to 11.
    static const char* GetLanguageShortName(int language);
    // "Text", "Voice"; "???" for any other value.
    static const char* GetLanguageTypeName(int type);

    // The language whose English name is name, ignoring ASCII case, into out. False, out
    // untouched, when none is (a null or empty name included).
    static bool GetLanguage(const char* name, cLanguages* out);
    // The user's preferred interface language (SDL's preferred locales, else the locale
    // variables LANGUAGE, LC_ALL, LC_MESSAGES, LANG) mapped to a language; English for a
    // language that has no mapping (Dutch and Chinese among them) or when none is set.
    static cLanguages GetSystemLanguage();

    // The configuration's flag; false without a configuration object.
    static bool IsTextLanguageSupported(cLanguages language);
    // The configuration's voice language for text; English without a configuration object.
    static cLanguages GetSupportedVoiceLanguage(cLanguages text);

    // List items name a language by a pointer whose low 32 bits are the float (id + 1).
    // The item of the index-th supported text language in id order; null when there are
    // fewer.
    static void* GetLanguageId(int index);
    // The position among the supported text languages of the language item names; -1 for
    // none.
    static int GetLanguageIndex(const void* item);

    // The first of "<data>/<folder>/<voice>/<file>" (English name, then short name), the
    // same with the text language, and "<data>/<folder>/<file>" that exists; outPath holds
    // the last path tried. folder and file come from data: when they would lead out of
    // the data folder, or past 255 characters (cAppendBelow), nothing is tried and outPath
    // is empty.
    static bool FindLanguageFile(const char* folder, const char* file, cStr* outPath);

    // Joins the kind's ring at its end and, for the supported text languages, tells the
    // subscriber of each one (OnAdded). Nothing for a subscriber already in a ring.
    static void Subscribe(gcSubscription kind, cListSubscriber* subscriber);
    // Leaves the kind's ring; nothing when the subscriber is not in one.
    static void Unsubscribe(gcSubscription kind, cListSubscriber* subscriber);

private:
    static cLanguages s_languages[kNumLanguageTypes];
    static cListSubscriber* s_pSubscribers[kNumSubscriptions];
};

// The table "Languages": the English names with their ids in id order.
const cEnum* cGetEnum(cLanguage::cLanguages);
