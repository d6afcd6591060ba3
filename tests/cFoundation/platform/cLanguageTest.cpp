/*
 * Pins down how cLanguage names languages, picks the current text and voice language, turns list
 * indices into items, and finds language-specific files. The current languages are process-wide
 * state that survives from one test to the next, and a cConfigBase is found merely by being alive.
 * Tests therefore set the languages they depend on, and the checks for a missing configuration
 * come before a config is constructed. The helpers build the supported set, float-coded items and
 * a fixed system locale.
 */
#include "cFoundation/platform/cLanguage.h"

#include "platform/ConfigTestSupport.h"

#include "cFoundation/system/cCommandLine.h"
#include "cFoundation/platform/cConfigBase.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/platform/cLanguageSubscriber.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace {

// Supports exactly the given text languages.
void Support(cConfigBase& config, std::initializer_list<int> languages)
{
    // Clears all the flags first, since a fresh configuration already supports English, which
    // would otherwise slip into sets that leave it out.
    const cPropertyDesc& flags = Property(config, "Supported Text Languages");
    for (int language = 0; language < cLanguage::kNumLanguages; ++language) {
        flags.SetValue(config, false, language);
    }
    for (const int language : languages) {
        flags.SetValue(config, true, language);
    }
}

void SetVoice(cConfigBase& config, int text, int voice)
{
    // Indexed by the text language; the value stored is the id of the voice language that goes
    // with it.
    Property(config, "Supported Voice Languages").SetValue(config, int32_t(voice), text);
}

void* ItemOfFloat(float value)
{
    // Reuses the float's 32 bits as the pointer's value instead of converting the number: 1.0f
    // becomes 0x3F800000, not 1.
    return reinterpret_cast<void*>(static_cast<uintptr_t>(std::bit_cast<uint32_t>(value)));
}

// The machine's own locale never reaches these tests: SDL's preferred locales come from the
// hint and the locale variables are set here.
class SystemLocale {
public:
    SystemLocale(const char* preferred, std::initializer_list<std::pair<const char*, const char*>> variables)
    {
        // Hint and variables stay set after the object ends, so each construction writes the hint
        // even when it is empty and clears all four variables before setting its own; nothing
        // carries over from the previous case.
        SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, preferred);
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            unsetenv(name);
        }
        for (const auto& [name, value] : variables) {
            setenv(name, value, 1);
        }
    }
};

} // namespace

TEST(cLanguageTest, NamesInThreeFormsAndUnknownIds)
{
    EXPECT_STREQ(cLanguage::GetLanguageName(cLanguage::kDutch), "Dutch");
    EXPECT_STREQ(cLanguage::GetLanguageShortName(cLanguage::kJapanese), "jap");
    EXPECT_STREQ(cLanguage::GetLanguageNameLocalized(cLanguage::kGerman), "Deutsch");
    // Windows-1252 bytes, not UTF-8.
    EXPECT_EQ(std::string(cLanguage::GetLanguageNameLocalized(cLanguage::kSpanish)), "Espa\xF1ol");
    // The literal is split because a hex escape takes in all hex digits that follow: unsplit, the
    // a of ais would become part of the escape.
    EXPECT_EQ(std::string(cLanguage::GetLanguageNameLocalized(cLanguage::kFrench)), "Fran\xE7" "ais");
    for (const int id : {-1, 12, 1000}) {
        EXPECT_STREQ(cLanguage::GetLanguageName(id), "???");
        EXPECT_STREQ(cLanguage::GetLanguageNameLocalized(id), "???");
        EXPECT_STREQ(cLanguage::GetLanguageShortName(id), "???");
    }
    EXPECT_STREQ(cLanguage::GetLanguageTypeName(cLanguage::kText), "Text");
    EXPECT_STREQ(cLanguage::GetLanguageTypeName(cLanguage::kVoice), "Voice");
    EXPECT_STREQ(cLanguage::GetLanguageTypeName(2), "???");

    const cEnum* const table = cGetEnum(cLanguage::cLanguages {});
    EXPECT_STREQ(table->GetName(), "Languages");
    int id = 0;
    // Walks list and id together, so a gap, a swap or a differing name fails at its entry; the
    // final id doubles as the count.
    for (const cEnum::cEntry* e = table->GetFirst(); e != nullptr; e = e->GetNext(), ++id) {
        EXPECT_EQ(e->GetValue(), id);
        EXPECT_STREQ(e->GetName(), cLanguage::GetLanguageName(id));
    }
    EXPECT_EQ(id, 12);
}

TEST(cLanguageTest, GetLanguageMatchesEnglishNamesIgnoringCase)
{
    cLanguage::cLanguages out = cLanguage::kKorean;
    EXPECT_TRUE(cLanguage::GetLanguage("sWEDISH", &out));
    EXPECT_EQ(out, cLanguage::kSwedish);
    // Near misses: a shortened name, an empty one, a localized name and null. out is reset before
    // each, so an unwanted write shows up.
    for (const char* name : {"Swede", "", "Deutsch", static_cast<const char*>(nullptr)}) {
        out = cLanguage::kKorean;
        EXPECT_FALSE(cLanguage::GetLanguage(name, &out));
        EXPECT_EQ(out, cLanguage::kKorean);
    }
}

TEST(cLanguageTest, SystemLanguageComesFromPreferredLocalesElseTheLocaleVariables)
{
    struct Case {
        const char* preferred; // SDL's hint; empty: SDL knows none
        std::initializer_list<std::pair<const char*, const char*>> variables;
        cLanguage::cLanguages expected;
    };
    // Precedence as the rows show it: the first preferred locale wins over LANG; with an empty
    // hint LANGUAGE beats LANG, LC_ALL beats LC_MESSAGES, and LC_MESSAGES beats LANG. LANGUAGE may
    // hold a list, of which ru in ru:en is taken, and suffixes such as .UTF-8 or @euro do not
    // matter. A locale without a match, like C.UTF-8, ends as English.
    const Case cases[] = {
        {"de_DE,fr", {{"LANG", "it_IT.UTF-8"}}, cLanguage::kGerman},
        {"sv", {}, cLanguage::kSwedish},
        {"nl_NL", {}, cLanguage::kEnglish}, // Dutch interfaces stay English
        {"zh_CN", {}, cLanguage::kEnglish},
        {"", {{"LANGUAGE", "ru:en"}, {"LANG", "fr_FR.UTF-8"}}, cLanguage::kRussian},
        {"", {{"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", "ko_KR"}}, cLanguage::kJapanese},
        {"", {{"LC_MESSAGES", "ko_KR"}, {"LANG", "da_DK"}}, cLanguage::kKorean},
        {"", {{"LANG", "es_ES@euro"}}, cLanguage::kSpanish},
        {"", {{"LANG", "C.UTF-8"}}, cLanguage::kEnglish},
        {"", {}, cLanguage::kEnglish},
    };
    for (const Case& c : cases) {
        const SystemLocale locale(c.preferred, c.variables);
        EXPECT_EQ(cLanguage::GetSystemLanguage(), c.expected) << c.preferred;
    }
}

TEST(cLanguageTest, ItemsAreFloatBitsOfIdPlusOneAmongSupportedLanguages)
{
    EXPECT_EQ(cLanguage::GetLanguageId(0), nullptr); // no configuration
    EXPECT_FALSE(cLanguage::IsTextLanguageSupported(cLanguage::kEnglish));
    EXPECT_EQ(cLanguage::GetSupportedVoiceLanguage(cLanguage::kGerman), cLanguage::kEnglish);

    // From here on the configuration exists, and the same calls answer from its flags without
    // being given it.
    cConfigBase config(nullptr);
    Support(config, {cLanguage::kEnglish, cLanguage::kGerman});
    EXPECT_EQ(cLanguage::GetLanguageId(0), ItemOfFloat(1.0f));
    // The second supported language is German with id 3, so its item is 3 + 1 = 4.0f; the index
    // counts supported languages while the item carries the id.
    EXPECT_EQ(cLanguage::GetLanguageId(1), ItemOfFloat(4.0f));
    EXPECT_EQ(cLanguage::GetLanguageId(2), nullptr);
    EXPECT_EQ(cLanguage::GetLanguageId(-1), nullptr);
    EXPECT_EQ(cLanguage::GetLanguageIndex(ItemOfFloat(4.0f)), 1);
    EXPECT_EQ(cLanguage::GetLanguageIndex(ItemOfFloat(1.0f)), 0);
    EXPECT_EQ(cLanguage::GetLanguageIndex(ItemOfFloat(2.0f)), -1); // Spanish, unsupported
    EXPECT_EQ(cLanguage::GetLanguageIndex(ItemOfFloat(4.5f)), -1);
    // Null has the bits of 0.0f, which no language uses because the lowest id, 0, gives 1.0f.
    EXPECT_EQ(cLanguage::GetLanguageIndex(nullptr), -1);
    if constexpr (sizeof(void*) > 4) {
        // Only the low 32 bits name the language.
        const uintptr_t high = uintptr_t(1) << 40;
        EXPECT_EQ(cLanguage::GetLanguageIndex(reinterpret_cast<void*>(high | std::bit_cast<uint32_t>(4.0f))), 1);
    }
}

TEST(cLanguageTest, SetLanguageFallsBackToTheLowestSupportedAndLogs)
{
    LogCapture log;
    cLanguage::SetLanguage(cLanguage::kFrench); // no configuration: taken as it is
    EXPECT_EQ(cLanguage::GetCurrentLanguage(cLanguage::kText), cLanguage::kFrench);
    EXPECT_EQ(cLanguage::GetCurrentLanguage(cLanguage::kVoice), cLanguage::kEnglish);

    cConfigBase config(nullptr);
    Support(config, {cLanguage::kEnglish, cLanguage::kGerman});
    // English text is paired with a Danish voice to show that the voice follows the language
    // finally chosen, not the Italian requested.
    SetVoice(config, cLanguage::kEnglish, cLanguage::kDanish);
    cLanguage::SetLanguage(cLanguage::kItalian);
    EXPECT_EQ(cLanguage::GetCurrentLanguage(cLanguage::kText), cLanguage::kEnglish);
    EXPECT_EQ(cLanguage::GetCurrentLanguage(cLanguage::kVoice), cLanguage::kDanish);
    cLanguage::SetLanguage(cLanguage::kGerman);
    EXPECT_EQ(cLanguage::GetCurrentLanguage(cLanguage::kText), cLanguage::kGerman);
    EXPECT_EQ(cLanguage::GetCurrentLanguage(cLanguage::kVoice), cLanguage::kGerman);
    // French, Italian and German were logged once each; entry 1 belongs to the Italian request and
    // names the fallback with its voice.
    ASSERT_EQ(log.Messages().size(), 3u);
    EXPECT_EQ(log.Messages()[1], "Language changed to: text [English] voice [Danish]");

    cLanguage::SetLanguage(static_cast<cLanguage::cLanguages>(12));
    EXPECT_EQ(cLanguage::GetCurrentLanguage(cLanguage::kText), cLanguage::kGerman);
    EXPECT_EQ(log.Messages().size(), 3u);

    Support(config, {}); // no flag at all: the language stays
    cLanguage::SetLanguage(cLanguage::kRussian);
    EXPECT_EQ(cLanguage::GetCurrentLanguage(cLanguage::kText), cLanguage::kRussian);
}

TEST(cLanguageTest, InitializeTakesTheLanguageOptionOverTheSystemLanguage)
{
    LogCapture log;
    const SystemLocale locale("fr_FR", {});
    cConfigBase config(nullptr);
    // French has to be supported, or the fr_FR locale below would end at English and prove
    // nothing.
    Support(config, {cLanguage::kEnglish, cLanguage::kFrench, cLanguage::kGerman});

    cSetCommandLine("game.exe /language GERMAN");
    EXPECT_TRUE(cLanguage::Initialize());
    EXPECT_EQ(cLanguage::GetCurrentLanguage(cLanguage::kText), cLanguage::kGerman);

    // An option that names no known language counts as absent, so the fr_FR locale decides.
    cSetCommandLine("game.exe /language klingon");
    EXPECT_TRUE(cLanguage::Initialize());
    EXPECT_EQ(cLanguage::GetCurrentLanguage(cLanguage::kText), cLanguage::kFrench);
}

TEST(cLanguageTest, FindLanguageFileTriesVoiceThenTextFoldersThenThePlainOne)
{
    const TemporaryDataFolder folder;
    cLanguage::SetCurrentLanguage(cLanguage::kVoice, cLanguage::kGerman);
    cLanguage::SetCurrentLanguage(cLanguage::kText, cLanguage::kEnglish);
    const std::string data = cFile::GetDataDirectory();
    cStr path;
    EXPECT_FALSE(cLanguage::FindLanguageFile("Sounds", "a.wav", &path));
    // After a failed search the path still holds the last candidate, the plain folder without a
    // language.
    EXPECT_EQ(std::string(path.Get()), data + "/Sounds/a.wav");

    // Files are added from the lowest priority upward and the earlier ones stay, so each new hit
    // proves that it is tried before them: text eng, then voice ger, then voice German.
    std::filesystem::create_directories(folder.Path("Sounds/eng"));
    WriteFileBytes(folder.Path("Sounds/eng/a.wav"), {1});
    EXPECT_TRUE(cLanguage::FindLanguageFile("Sounds", "a.wav", &path));
    EXPECT_EQ(std::string(path.Get()), data + "/Sounds/eng/a.wav");

    std::filesystem::create_directories(folder.Path("Sounds/ger"));
    WriteFileBytes(folder.Path("Sounds/ger/a.wav"), {1});
    EXPECT_TRUE(cLanguage::FindLanguageFile("Sounds", "a.wav", &path));
    EXPECT_EQ(std::string(path.Get()), data + "/Sounds/ger/a.wav");

    std::filesystem::create_directories(folder.Path("Sounds/German/a.wav")); // a folder counts too
    EXPECT_TRUE(cLanguage::FindLanguageFile("Sounds", "a.wav", &path));
    EXPECT_EQ(std::string(path.Get()), data + "/Sounds/German/a.wav");
}

TEST(cLanguageTest, FindLanguageFileKeepsNamesFromDataInsideTheDataFolder)
{
    const TemporaryDataFolder folder;
    cLanguage::SetCurrentLanguage(cLanguage::kVoice, cLanguage::kEnglish);
    cLanguage::SetCurrentLanguage(cLanguage::kText, cLanguage::kEnglish);
    // The target really exists one level above the data folder; otherwise a plain "not found"
    // would pass the test as well.
    WriteFileBytes(folder.Path("outside.txt"), {1});
    // The language folder must exist so that the parent steps can resolve: from
    // data/Sounds/English three of them lead to the folder holding outside.txt.
    std::filesystem::create_directories(folder.Path("data/Sounds/English"));
    const std::string data = folder.Path("data");
    cFile::SetDataDirectory(data.c_str());
    const struct {
        const char* folder;
        const char* file;
    } escapes[] = {
        {"Sounds", "../../../outside.txt"},
        {"Sounds", "..\\..\\..\\outside.txt"}, // '\' is a separator too
        {"..", "outside.txt"},
        {"Sounds\\..\\..", "outside.txt"},
        {"Sounds", "/etc/passwd"},
        {"Sounds", "../../../../etc/passwd"},
    };
    for (const auto& c : escapes) {
        LogCapture log;
        cStr path("left over");
        EXPECT_FALSE(cLanguage::FindLanguageFile(c.folder, c.file, &path)) << c.folder << " / " << c.file;
        EXPECT_STREQ(path, "") << "nothing was tried";
        EXPECT_FALSE(log.Messages().empty()) << c.folder << " / " << c.file;
    }

    // A path that only a cut at 255 characters could make end in "..".
    const std::string deep(cStr::kSize - 1 - data.size() - std::string("/Sounds/English/a/..").size(), 'd');
    // Lengths for a data path of 35 characters: deep gets 255 - 35 - 20 = 200, so the path ending
    // in /.. has exactly 255 and the x makes 256. Cut to 255 it would end in .. and resolve to
    // Sounds/English, which exists; it has to be refused instead.
    std::filesystem::create_directories(folder.Path("data/Sounds/English/" + deep + "a"));
    LogCapture log;
    cStr path;
    EXPECT_FALSE(cLanguage::FindLanguageFile("Sounds", (deep + "a/..x").c_str(), &path));
    EXPECT_STREQ(path, "");
    EXPECT_FALSE(log.Messages().empty());
    EXPECT_TRUE(cLanguage::FindLanguageFile("Sounds", (deep + "a").c_str(), &path)); // one shorter fits
}

TEST(cLanguageTest, SubscribersJoinTheRingEndAndHearEachSupportedLanguage)
{
    cConfigBase config(nullptr);
    Support(config, {cLanguage::kEnglish, cLanguage::kFrench, cLanguage::kRussian});
    cLanguageSubscriber first(nullptr);
    cLanguageSubscriber second(nullptr);
    cLanguage::Subscribe(cLanguage::kSupportedTextLanguages, &first);
    cLanguage::Subscribe(cLanguage::kSupportedTextLanguages, &second);
    EXPECT_EQ(first.GetNumItems(), 3);
    EXPECT_EQ(first.GetSelected(), 0);
    EXPECT_EQ(first.GetNext(), &second);
    EXPECT_EQ(second.GetNext(), &first);

    cLanguage::Subscribe(cLanguage::kSupportedTextLanguages, &first); // already in: nothing
    EXPECT_EQ(first.GetNumItems(), 3);

    // Removes the one that joined first: the ring must live on with second linked to itself, and
    // third must still find it.
    cLanguage::Unsubscribe(cLanguage::kSupportedTextLanguages, &first);
    EXPECT_FALSE(first.IsLinked());
    EXPECT_EQ(second.GetNext(), &second);
    cLanguageSubscriber third(nullptr);
    cLanguage::Subscribe(cLanguage::kSupportedTextLanguages, &third);
    EXPECT_EQ(second.GetNext(), &third);
    EXPECT_EQ(third.GetNext(), &second);
    cLanguage::Unsubscribe(cLanguage::kSupportedTextLanguages, &second);
    cLanguage::Unsubscribe(cLanguage::kSupportedTextLanguages, &third);
    cLanguage::Unsubscribe(cLanguage::kSupportedTextLanguages, &third);
    EXPECT_FALSE(third.IsLinked());
}
