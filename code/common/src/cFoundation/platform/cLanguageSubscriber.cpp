#include "cFoundation/platform/cLanguageSubscriber.h"

#include "cFoundation/platform/cLanguage.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

template class cReflected<cLanguageSubscriber, cListSubscriber>;

cLanguageSubscriber::~cLanguageSubscriber()
{
    cLanguage::Unsubscribe(cLanguage::kSupportedTextLanguages, this);
}

void cLanguageSubscriber::Write(cFile& file) const
{
    cWriteBlock block(file, kVersion);
    cListSubscriber::Write(file);
}

bool cLanguageSubscriber::Read(cFile& file, cMemPool* pool)
{
    cReadBlock block(file, kVersion, false);
    if (block.GetVersion() != kVersion || !cListSubscriber::Read(file, pool)) {
        block.Skip();
        return false;
    }
    return true;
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

void cLanguageSubscriber::AssignCopy(const cBase* source)
{
    if (source->IsA(Type())) {
        CopySelection(*static_cast<const cLanguageSubscriber*>(source));
    }
}
