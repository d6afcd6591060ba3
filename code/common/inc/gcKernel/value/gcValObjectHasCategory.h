#pragma once

// gcValObjectHasCategory: whether the object a reference of any kind designates belongs to a
// category entry; only entities and entity templates have categories. 1.0 or 0.0, and 0.0
// without a reference. Main thread.

#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"
#include "gcKernel/script/ref/gcDesiredObject.h"
#include "gcKernel/value/gcValue.h"

#include "cFoundation/object/cBasePtr.h"

class gcValObjectHasCategory : public cReflected<gcValObjectHasCategory, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValObjectHasCategory", .friendlyName = "Object Has Category",
        .id = 307};
    static constexpr unsigned int kVersion = 3; // written, and the only one read

    explicit gcValObjectHasCategory(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // "%s.HasSearchCategory( " with the reference's text or "<none>", then "%s )" with the
    // entry's text ("<none>" unset).
    void GetText(gcText& out) const override;

    gcDesiredObject* GetObject() const { return m_Object.Get(); }
    // Takes reference (owned from now on; null deletes the one held).
    void SetObject(gcDesiredObject* reference);
    gcDesiredEnumerationEntry& GetCategory() { return m_Category; }

    static const cFields& Fields();

private:
    cBasePtrT<gcDesiredObject> m_Object {this}; // "Object"
    gcDesiredEnumerationEntry m_Category {this}; // "Category Entry"
};

extern template class cReflected<gcValObjectHasCategory, gcValue>;
