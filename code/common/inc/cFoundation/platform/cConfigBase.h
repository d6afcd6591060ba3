#pragma once

// cConfigBase: the foundation's share of the per-platform configuration (company and title
// names, supported text languages and the voice language of each), and the base of one class
// per platform family. The game makes exactly one configuration object at start-up, for the
// current platform; the newest one constructed is the one Get() returns until it is
// destroyed. Read by every thread after start-up, changed only by the main thread (editor).

#include "cFoundation/platform/cLanguage.h"
#include "cFoundation/object/cReflected.h"
#include "cFoundation/text/cStr.h"

class cReadBlock;
class cWriteBlock;

class cConfigBase : public cReflected<cConfigBase, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "cConfigBase", .friendlyName = "Foundation Config", .id = 650};
    static constexpr unsigned int kVersion = 1; // of the stored block
    static constexpr const char* kDefaultCompany = "Tarnwick Studios";
    static constexpr const char* kDefaultTitle = "QV: Emberlake";

    // The defaults: only English supported, voice language i for text language i. Becomes
    // the configuration Get() returns.
    explicit cConfigBase(cBase* owner);
    ~cConfigBase() override;

    // The configuration object, or null.
    static cConfigBase* Get() { return s_pInstance; }

    const char* GetCompanyName() const { return m_companyName.Get(); }
    const char* GetTitleName() const { return m_titleName.Get(); }
    // False outside 0 to 11.
    bool IsTextLanguageSupported(int language) const;
    // English outside 0 to 11.
    cLanguage::cLanguages GetSupportedVoiceLanguage(int text) const;

    // "General" (company and title) and "Localization" (the languages).
    static const cFields& Fields();

protected:
    // Stored counts and lengths come from the file and are cut to the slots they fill and to
    // what the block still holds; what lies beyond the slots is stepped over.
    // A count, then that many elements of elementSize bytes: the count made safe.
    static int ReadCount(cReadBlock& block, int elementSize);
    // Steps over bytes of the block.
    static void SkipBytes(cReadBlock& block, int bytes);
    // length bytes of a text into slot (slotSize bytes), kept terminated.
    static void ReadTextInto(cReadBlock& block, int length, char* slot, int slotSize);
    // A count, a length and that many texts into numSlots slots of slotSize bytes each. The
    // count is cut to what the block holds of texts and, after them, as many elements of
    // trailingSize bytes (another array that shares the count); returns the count so cut.
    static int ReadTexts(cReadBlock& block, char* slots, int numSlots, int slotSize, int trailingSize = 0);
    // The number of slots, their size and the slots, as ReadTexts reads them.
    static void WriteTexts(cWriteBlock& block, const char* slots, int numSlots, int slotSize);

private:
    // The two language arrays under one count.
    void WriteLanguages(cWriteBlock& block) const;
    bool ReadLanguages(cReadBlock& block);
    // Element labels of the property records.
    void GetLanguageName(int language, char* out) const;

    cStr m_companyName;
    cStr m_titleName;
    bool m_supportedTextLanguages[cLanguage::kNumLanguages]; // by language id
    cLanguage::cLanguages m_supportedVoiceLanguages[cLanguage::kNumLanguages]; // by text language id

    static cConfigBase* s_pInstance;
};

extern template class cReflected<cConfigBase, cBase>;
