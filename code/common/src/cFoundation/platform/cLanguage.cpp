/*
 * Chooses the text and voice languages and finds files for them. Initialize starts from the system
 * locale, lets the command line override it and passes the result to SetLanguage, which fits it to
 * the configuration and picks the voice. Both choices are kept in s_languages, from which
 * FindLanguageFile builds its folders. Supported languages are also handed out as list items,
 * encoded in pointers. The configuration should exist first: without one the voice is English and
 * no text language counts as supported.
 */
#include "cFoundation/platform/cLanguage.h"

#include "cFoundation/system/cCommandLine.h"
#include "cFoundation/platform/cConfigBase.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/io/cFilename.h"
#include "cFoundation/object/cListSubscriber.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cString.h"

#include <SDL.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <iterator>

cLanguage::cLanguages cLanguage::s_languages[kNumLanguageTypes] = {kEnglish, kEnglish};
cListSubscriber* cLanguage::s_pSubscribers[kNumSubscriptions] = {};

namespace {

struct cLanguageNames {
    const char* english;
    const char* native; // Windows-1252
    const char* shortName; // of folder names
};

// Indexed directly by language value, so the rows must keep the order of the enum; the assertion
// below checks only their number. The French name is split because the a after \xE7 would be read
// as another hex digit.
const cLanguageNames kNames[] = {
    {"English", "English", "eng"},
    {"Spanish", "Espa\xF1ol", "spa"},
    {"French", "Fran\xE7" "ais", "fre"},
    {"German", "Deutsch", "ger"},
    {"Dutch", "Nederlands", "dut"},
    {"Italian", "Italiano", "ita"},
    {"Danish", "Dansk", "dan"},
    {"Swedish", "Svenska", "swe"},
    {"Japanese", "Japanese", "jap"},
    {"Chinese", "Chinese", "chi"},
    {"Korean", "Korean", "kor"},
    {"Russian", "Russian", "rus"},
};
static_assert(std::size(kNames) == cLanguage::kNumLanguages, "cLanguage: one name set per language");

// Interface languages by their ISO 639-1 code. Dutch and Chinese interfaces stay English, as
// the game has always treated them.
struct cLocaleLanguage {
    const char* code;
    cLanguage::cLanguages language;
};

const cLocaleLanguage kLocaleLanguages[] = {
    {"en", cLanguage::kEnglish},
    {"es", cLanguage::kSpanish},
    {"fr", cLanguage::kFrench},
    {"de", cLanguage::kGerman},
    {"it", cLanguage::kItalian},
    {"da", cLanguage::kDanish},
    {"sv", cLanguage::kSwedish},
    {"ja", cLanguage::kJapanese},
    {"ko", cLanguage::kKorean},
    {"ru", cLanguage::kRussian},
};

const char* const kUnknown = "???";

bool IsValid(int language)
{
    return language >= 0 && language < cLanguage::kNumLanguages;
}

// The language of a locale name such as "de_DE.UTF-8" or "sv"; English when its code has
// no mapping.
cLanguage::cLanguages LanguageOfLocale(const char* locale)
{
    int length = 0;
    // Only leading lower-case letters count: "de_DE.UTF-8" gives 2, while "C" gives 0, which
    // matches no entry and ends in English.
    while (locale[length] >= 'a' && locale[length] <= 'z') {
        ++length;
    }
    for (const cLocaleLanguage& entry : kLocaleLanguages) {
        // The lengths must agree as well, or a three-letter code such as "dan" would pass for
        // "da".
        if (length == cStrLength(entry.code) && cStrNCompare(locale, entry.code, length, false) == 0) {
            return entry.language;
        }
    }
    return cLanguage::kEnglish;
}

// The first preferred locale, or null when SDL knows none.
bool GetPreferredLocale(cStr* out)
{
    SDL_Locale* const locales = SDL_GetPreferredLocales();
    const bool found = locales != nullptr && locales[0].language != nullptr && locales[0].language[0] != '\0';
    if (found) {
        out->Set("%s", locales[0].language);
    }
    // The caller owns the array SDL returns, so it is freed here, after its text has been used.
    // Freeing null does nothing.
    SDL_free(locales);
    return found;
}

// The first locale variable that is set, in the order gettext consults them; LANGUAGE holds
// a list, of which the first entry counts.
bool GetLocaleVariable(cStr* out)
{
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* const value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') {
            // A list such as "de:fr" is passed on whole; LanguageOfLocale stops at the colon.
            out->Set("%s", value);
            return true;
        }
    }
    return false;
}

// Stores language + 1 as the bits of a float inside a pointer: language 0 becomes 1.0f, or
// 0x3F800000. Without the 1 added, language 0 would give a null pointer, which GetLanguageId uses
// for no item. The result is a number in disguise and must not be dereferenced.
void* ItemOf(int language)
{
    const float value = static_cast<float>(language + 1);
    return reinterpret_cast<void*>(static_cast<uintptr_t>(std::bit_cast<uint32_t>(value)));
}

// The language an item names, -1 for none. Only the low 32 bits of the pointer carry it.
int LanguageOfItem(const void* item)
{
    const uint32_t bits = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(item));
    const float value = std::bit_cast<float>(bits);
    for (int language = 0; language < cLanguage::kNumLanguages; ++language) {
        // Comparing with each valid value gives -1 for null, NaN or a fraction, without converting
        // an arbitrary float to int, which is undefined when it is out of range.
        if (value == static_cast<float>(language + 1)) {
            return language;
        }
    }
    return -1;
}

} // namespace

bool cLanguage::Initialize()
{
    cLanguages language = GetSystemLanguage();
    cStr value;
    if (cGetCommandLineValue("language", &value)) {
        // An unknown name leaves language as it was, so the system's choice stands.
        GetLanguage(value, &language);
    }
    SetLanguage(language);
    return true;
}

void cLanguage::SetLanguage(cLanguages language)
{
    if (!IsValid(language)) {
        return;
    }
    const cConfigBase* const config = cConfigBase::Get();
    // An unsupported language gives way to the first supported one in enum order; if there is
    // none, the request stands. Without a configuration any valid language is accepted.
    if (config != nullptr && !config->IsTextLanguageSupported(language)) {
        for (int candidate = 0; candidate < kNumLanguages; ++candidate) {
            if (config->IsTextLanguageSupported(candidate)) {
                language = static_cast<cLanguages>(candidate);
                break;
            }
        }
    }
    s_languages[kText] = language;
    // The voice follows the text language finally chosen, not the one asked for. If French was
    // requested but English took its place, the voice is the one configured for English.
    s_languages[kVoice] = GetSupportedVoiceLanguage(language);
    cLogInfo_("Language changed to: text [%s] voice [%s]", GetLanguageName(s_languages[kText]),
              GetLanguageName(s_languages[kVoice]));
}

const char* cLanguage::GetLanguageName(int language)
{
    return IsValid(language) ? kNames[language].english : kUnknown;
}

const char* cLanguage::GetLanguageNameLocalized(int language)
{
    return IsValid(language) ? kNames[language].native : kUnknown;
}

const char* cLanguage::GetLanguageShortName(int language)
{
    return IsValid(language) ? kNames[language].shortName : kUnknown;
}

const char* cLanguage::GetLanguageTypeName(int type)
{
    switch (type) {
    case kText:
        return "Text";
    case kVoice:
        return "Voice";
    default:
        return kUnknown;
    }
}

// Matches the English names only, so "German" is found but "Deutsch" and "ger" are not. The output
// is written only on a match.
bool cLanguage::GetLanguage(const char* name, cLanguages* out)
{
    if (name == nullptr || name[0] == '\0') {
        return false;
    }
    for (int language = 0; language < kNumLanguages; ++language) {
        if (cStrCompare(name, kNames[language].english, true) == 0) {
            *out = static_cast<cLanguages>(language);
            return true;
        }
    }
    return false;
}

cLanguage::cLanguages cLanguage::GetSystemLanguage()
{
    cStr locale;
    // The environment variables are consulted only when SDL offers no locale.
    if (GetPreferredLocale(&locale) || GetLocaleVariable(&locale)) {
        return LanguageOfLocale(locale);
    }
    return kEnglish;
}

bool cLanguage::IsTextLanguageSupported(cLanguages language)
{
    const cConfigBase* const config = cConfigBase::Get();
    return config != nullptr && config->IsTextLanguageSupported(language);
}

cLanguage::cLanguages cLanguage::GetSupportedVoiceLanguage(cLanguages text)
{
    const cConfigBase* const config = cConfigBase::Get();
    return config != nullptr ? config->GetSupportedVoiceLanguage(text) : kEnglish;
}

// The index counts supported languages only. With languages 0, 2 and 3 supported, index 1 gives
// language 2, whose item holds 3.0f. A negative or too large index gives null.
void* cLanguage::GetLanguageId(int index)
{
    int position = 0;
    for (int language = 0; language < kNumLanguages; ++language) {
        if (IsTextLanguageSupported(static_cast<cLanguages>(language))) {
            if (position == index) {
                return ItemOf(language);
            }
            ++position;
        }
    }
    return nullptr;
}

// Reverses GetLanguageId by counting the supported languages before the wanted one: with 0, 2 and
// 3 supported, the item of language 3 gives 2. An item that names no supported language gives -1.
int cLanguage::GetLanguageIndex(const void* item)
{
    const int wanted = LanguageOfItem(item);
    if (wanted < 0 || !IsTextLanguageSupported(static_cast<cLanguages>(wanted))) {
        return -1;
    }
    int position = 0;
    for (int language = 0; language < wanted; ++language) {
        if (IsTextLanguageSupported(static_cast<cLanguages>(language))) {
            ++position;
        }
    }
    return position;
}

bool cLanguage::FindLanguageFile(const char* folder, const char* file, cStr* outPath)
{
    // The first existing file wins, voice before text and full name before short. With an English
    // voice and French text, the folders tried are English, eng, French and fre, then the folder
    // itself.
    const char* const languageFolders[] = {
        GetLanguageName(s_languages[kVoice]),
        GetLanguageShortName(s_languages[kVoice]),
        GetLanguageName(s_languages[kText]),
        GetLanguageShortName(s_languages[kText]),
        nullptr, // the folder itself
    };
    for (const char* languageFolder : languageFolders) {
        // folder and file come from data: a path they do not keep inside the data folder
        // is refused, and nothing is tried.
        outPath->Set("%s", cFile::GetDataDirectory());
        if (!cAppendBelow(outPath, folder) || (languageFolder != nullptr && !cAppendBelow(outPath, languageFolder))
            || !cAppendBelow(outPath, file)) {
            outPath->Set(nullptr);
            return false;
        }
        if (cFileSystem::Exists(*outPath)) {
            return true;
        }
    }
    // After a plain miss outPath still holds the last path tried, so only the return value tells
    // whether a file was found.
    return false;
}

void cLanguage::Subscribe(gcSubscription kind, cListSubscriber* subscriber)
{
    // A subscriber that is already linked is left alone, so it is neither linked twice nor told of
    // the languages again.
    if (subscriber->IsLinked()) {
        return;
    }
    subscriber->LinkInto(s_pSubscribers[kind]);
    // A new subscriber to this list is brought up to date at once with one OnAdded call per
    // supported language, in enum order. Other kinds get no such calls.
    if (kind == kSupportedTextLanguages) {
        for (int language = 0; language < kNumLanguages; ++language) {
            if (IsTextLanguageSupported(static_cast<cLanguages>(language))) {
                subscriber->OnAdded(ItemOf(language));
            }
        }
    }
}

void cLanguage::Unsubscribe(gcSubscription kind, cListSubscriber* subscriber)
{
    // The kind has to be the one given to Subscribe, as it picks the list to unlink from.
    subscriber->UnlinkFrom(s_pSubscribers[kind]);
}

// These names repeat the English ones in kNames, so a new language goes into both tables, and into
// kLocaleLanguages if a system locale should select it.
const cEnum* cGetEnum(cLanguage::cLanguages)
{
    static const cEnumTable s_table("Languages", {
        {"English", cLanguage::kEnglish},
        {"Spanish", cLanguage::kSpanish},
        {"French", cLanguage::kFrench},
        {"German", cLanguage::kGerman},
        {"Dutch", cLanguage::kDutch},
        {"Italian", cLanguage::kItalian},
        {"Danish", cLanguage::kDanish},
        {"Swedish", cLanguage::kSwedish},
        {"Japanese", cLanguage::kJapanese},
        {"Chinese", cLanguage::kChinese},
        {"Korean", cLanguage::kKorean},
        {"Russian", cLanguage::kRussian},
    });
    return &s_table;
}
