/*
 * Makes the seeds' factory and fills it. NewSeedFactory comes first, tying factory and pool
 * together; AddSeedObjects then finds the pool from the factory and lets the factory create each
 * object.
 */
#include "support/FuzzObjects.h"

#include "cFoundation/object/cNamed.h"
#include "cFoundation/platform/cConfigPC.h"

template class cReflected<fDatum, cObject>;
template class cReflected<fDoc, fDatum>;
template class cReflected<fDatumGroup, cGroup>;
template class cReflected<fDocGroup, cGroup>;
template class cReflected<fFactory, cFactory>;

namespace fuzz {

fFactory* NewSeedFactory(cMemPool* pool)
{
    fFactory* const factory = fFactory::New(pool, nullptr);
    factory->SetGUID(cGUID(0xF022, 1));
    pool->SetFactory(factory);
    return factory;
}

void AddSeedObjects(fFactory* factory, int data, int docs)
{
    cMemPool* const pool = cMemPool::GetPoolFromPtr(factory);
    cObject* previous = nullptr;
    for (int i = 0; i < data; ++i) {
        auto* const datum =
            static_cast<fDatum*>(factory->CreateObject(fDatum::Type(), cGUID(0xDA7A, i + 1), false, 0, true));
        datum->SetName(i == 0 ? "first" : "later");
        datum->SetValue(100 + i);
        if (previous != nullptr) {
            // With three data objects, the second refers to the first and the third to the second;
            // the first keeps its default handle.
            datum->SetRef(previous->GetHandle());
        }
        if (i == 0) {
            // The datum is passed as owner and deletes the embedded object in its destructor.
            cNamed* const named = cNamed::New(pool, datum);
            named->SetName("embedded");
            datum->SetEmbedded(named);
        } else if (i == 1) {
            datum->SetEmbedded(cConfigPC::New(pool, datum));
        }
        previous = datum;
    }
    for (int i = 0; i < docs; ++i) {
        auto* const doc = static_cast<fDoc*>(factory->CreateObject(fDoc::Type(), cGUID(0xD0C, i + 1), false, 0, true));
        doc->SetName(i == 0 ? "spoken" : "sung");
        doc->SetValue(200 + i);
        doc->ForceLanguageSpecific(true);
        // Saved last, once name, value and language flag are set.
        doc->Save();
    }
}

} // namespace fuzz
