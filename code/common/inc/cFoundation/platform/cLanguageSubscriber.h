#pragma once

// cLanguageSubscriber: the list subscriber, set up in data, that follows the supported text
// languages of cLanguage. Attached, it is in cLanguage's ring and counts one item per
// supported language. The main thread's.

#include "cFoundation/object/cListSubscriber.h"

class cLanguageSubscriber : public cReflected<cLanguageSubscriber, cListSubscriber> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "cLanguageSubscriber", .friendlyName = "Language Subscriber", .id = 239};
    static constexpr unsigned int kVersion = 1; // of the stored block

    explicit cLanguageSubscriber(cBase* owner) : cReflected(owner) {}
    // Leaves cLanguage's ring.
    ~cLanguageSubscriber() override;

    // Marks it attached and subscribes it to the supported text languages.
    void Attach() override;
    // Unsubscribes it and, when attached, clears the selection and the items.
    void Detach() override;
    // The positions and items of cLanguage::GetLanguageIndex and GetLanguageId.
    int GetIndex(void* item) const override;
    void* GetItem(int index) const override;
};

extern template class cReflected<cLanguageSubscriber, cListSubscriber>;
