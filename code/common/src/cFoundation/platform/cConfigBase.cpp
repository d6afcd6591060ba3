/*
 * Holds the names and supported languages common to the platform configurations, with helpers that
 * derived classes use to store arrays. Writers put the element count ahead of the data. Readers
 * limit that count to what the block can still hold, keep what fits the array and skip the
 * surplus, so that whatever follows is read from the right place. Elements the block does not have
 * keep their current values.
 */
#include "cFoundation/platform/cConfigBase.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/text/cString.h"
#include "cFoundation/io/cWriteBlock.h"

#include <algorithm>
#include <cstdint>

template class cReflected<cConfigBase, cBase>;

cConfigBase* cConfigBase::s_pInstance = nullptr;

cConfigBase::cConfigBase(cBase* owner)
    : cReflected(owner), m_companyName("%s", kDefaultCompany), m_titleName("%s", kDefaultTitle)
{
    // English is the only text language enabled at first, while each language starts with itself
    // as its voice.
    for (int language = 0; language < cLanguage::kNumLanguages; ++language) {
        m_supportedTextLanguages[language] = language == cLanguage::kEnglish;
        m_supportedVoiceLanguages[language] = static_cast<cLanguage::cLanguages>(language);
    }
    // The latest object built here takes over; destroying it leaves null, not the earlier
    // instance.
    s_pInstance = this;
}

// A copy destroyed while the configuration lives must not take Get() with it.
cConfigBase::~cConfigBase()
{
    if (s_pInstance == this) {
        s_pInstance = nullptr;
    }
}

bool cConfigBase::IsTextLanguageSupported(int language) const
{
    return language >= 0 && language < cLanguage::kNumLanguages && m_supportedTextLanguages[language];
}

cLanguage::cLanguages cConfigBase::GetSupportedVoiceLanguage(int text) const
{
    if (text < 0 || text >= cLanguage::kNumLanguages) {
        return cLanguage::kEnglish;
    }
    return m_supportedVoiceLanguages[text];
}

// One count covers both arrays: a flag byte and a 4-byte language per element.
void cConfigBase::WriteLanguages(cWriteBlock& block) const
{
    block.Write(cLanguage::kNumLanguages);
    block.Write(cLanguage::kNumLanguages, m_supportedTextLanguages);
    for (const cLanguage::cLanguages voice : m_supportedVoiceLanguages) {
        block.Write(static_cast<int>(voice));
    }
}

bool cConfigBase::ReadLanguages(cReadBlock& block)
{
    // An element takes 1 + 4 = 5 bytes, so with 50 bytes left a stored count of 12 is cut to 10.
    const int count = ReadCount(block, 1 + 4);
    const int kept = std::min(count, cLanguage::kNumLanguages);
    block.Read(kept, m_supportedTextLanguages);
    // The flags all come before the voices, so surplus flags must go first. With a count of 14 for
    // 12 languages, 2 flag bytes are skipped here, and the loop below reads 14 voices but keeps
    // 12.
    SkipBytes(block, count - kept);
    for (int language = 0; language < count; ++language) {
        int voice = 0;
        block.Read(voice);
        if (language < kept) {
            m_supportedVoiceLanguages[language] = static_cast<cLanguage::cLanguages>(voice);
        }
    }
    return true;
}

int cConfigBase::ReadCount(cReadBlock& block, int elementSize)
{
    int count = 0;
    block.Read(count);
    // A negative count becomes 0 and a huge one is cut to the elements that could still follow,
    // which bounds the callers' loops.
    const int64_t most = elementSize > 0 ? block.GetBytesLeft() / elementSize : 0;
    return static_cast<int>(std::clamp<int64_t>(count, 0, most));
}

void cConfigBase::SkipBytes(cReadBlock& block, int bytes)
{
    char scratch[64];
    // Goes through the scratch buffer in steps: 150 bytes are read as 64, 64 and 22. A zero or
    // negative request reads nothing.
    for (int left = std::min<int64_t>(bytes, block.GetBytesLeft()); left > 0;) {
        const int step = std::min<int>(left, sizeof(scratch));
        block.ReadRaw(step, scratch);
        left -= step;
    }
}

void cConfigBase::ReadTextInto(cReadBlock& block, int length, char* slot, int slotSize)
{
    // With a length of 10 and a slot of 8, 8 bytes are read, the last of them gives way to the
    // terminator, and 2 are skipped. A shorter text is padded with zeros, so nothing of the old
    // one remains.
    const int kept = std::clamp(length, 0, slotSize);
    block.ReadRaw(kept, slot);
    std::fill(slot + kept, slot + slotSize, '\0');
    slot[slotSize - 1] = '\0';
    SkipBytes(block, length - kept);
}

int cConfigBase::ReadTexts(cReadBlock& block, char* slots, int numSlots, int slotSize, int trailingSize)
{
    int count = 0;
    block.Read(count);
    const int length = ReadCount(block, 1);
    // trailingSize is what the caller stores per element after all the texts, and counting it here
    // reserves room for it. With texts of 16 bytes and 4 trailing, 100 bytes left allow 5
    // elements.
    const int64_t elementSize = int64_t(length) + trailingSize;
    const int64_t fit = elementSize > 0 ? block.GetBytesLeft() / elementSize : 0;
    count = static_cast<int>(std::clamp<int64_t>(count, 0, fit));
    for (int i = 0; i < count; ++i) {
        if (i < numSlots) {
            ReadTextInto(block, length, slots + i * slotSize, slotSize);
        } else {
            SkipBytes(block, length);
        }
    }
    // This may exceed numSlots: the caller needs the stored count to get past the trailing data of
    // surplus elements.
    return count;
}

void cConfigBase::WriteTexts(cWriteBlock& block, const char* slots, int numSlots, int slotSize)
{
    block.Write(numSlots);
    // Slots are written whole, padding included, so the slot size serves as the text length that
    // ReadTexts expects.
    block.Write(slotSize);
    block.WriteRaw(numSlots * slotSize, slots);
}

void cConfigBase::GetLanguageName(int language, char* out) const
{
    cStrCopy(out, cLanguage::GetLanguageName(language), cPropertyListParams::kLabelSize);
}

const cFields& cConfigBase::Fields()
{
    // The stored form writes and reads both language arrays together, while the two properties
    // describe them separately.
    static const cFieldTable<6, 2> s_fields("General", cBase::Properties(), {
        cField<&cConfigBase::m_companyName>(cPropertyKind_FixedText, "Company Name", ""),
        cField<&cConfigBase::m_titleName>(cPropertyKind_FixedText, "Title Name", ""),
        cGroupStart("Localization"),
        cStoredForm<&cConfigBase::WriteLanguages, &cConfigBase::ReadLanguages>(),
        cProperty(cPropertyDesc::Array<&cConfigBase::m_supportedTextLanguages>(cPropertyKind_Bool,
                                                                                 "Supported Text Languages", "")
                      .ElementLabels<&cConfigBase::GetLanguageName>()),
        cProperty(cPropertyDesc::Array<&cConfigBase::m_supportedVoiceLanguages>(cPropertyKind_Enum,
                                                                                  "Supported Voice Languages", "")),
    });
    return s_fields;
}
