/*
 * Registers a list object with cLanguage under kSupportedTextLanguages while it is attached, and
 * answers index and item lookups straight from cLanguage, keeping no list of its own.
 */
#include "cFoundation/platform/cLanguageSubscriber.h"

#include "cFoundation/platform/cLanguage.h"

template class cReflected<cLanguageSubscriber, cListSubscriber>;

cLanguageSubscriber::~cLanguageSubscriber()
{
    // Covers an object destroyed while still attached, so that cLanguage is not left with a
    // pointer to it.
    cLanguage::Unsubscribe(cLanguage::kSupportedTextLanguages, this);
}

void cLanguageSubscriber::Attach()
{
    cListSubscriber::Attach();
    cLanguage::Subscribe(cLanguage::kSupportedTextLanguages, this);
}

void cLanguageSubscriber::Detach()
{
    cLanguage::Unsubscribe(cLanguage::kSupportedTextLanguages, this);
    cListSubscriber::Detach();
}

int cLanguageSubscriber::GetIndex(void* item) const
{
    return cLanguage::GetLanguageIndex(item);
}

void* cLanguageSubscriber::GetItem(int index) const
{
    return cLanguage::GetLanguageId(index);
}
