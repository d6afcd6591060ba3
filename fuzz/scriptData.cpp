// Script data: the bytes as a file holding an outer block of pairs, a word that picks one of
// the classes stored as data of their own or inside a state machine (function, variable,
// constant, external variable, state function, state, state handler) and that object's
// block, read into one object per class, so that a kept object is read again. The data the
// seeds' scripts name is live, as loaded data would be. Versions,
// counts and embedded objects that do not fit must fail the read; whatever reads must give
// its events' texts and walks, visit its references and copy itself, and nothing may stay
// behind once the objects are deleted. Nothing is run.

#include "support/FuzzDataFile.h"
#include "support/FuzzScript.h"

#include "gcKernel/script/gcConstant.h"
#include "gcKernel/script/gcExternalVariable.h"
#include "gcKernel/script/gcFunction.h"
#include "gcKernel/script/gcState.h"
#include "gcKernel/script/gcStateFunction.h"
#include "gcKernel/script/gcStateHandler.h"
#include "gcKernel/script/gcVariable.h"

#include "cFoundation/io/cReadBlock.h"

#include <array>

namespace {

constexpr int kMaxObjects = 8;

using cNewFunc = cBase* (*)(cMemPool* pool);

template <class T>
cBase* Make(cMemPool* pool)
{
    return T::New(pool, nullptr);
}

constexpr std::array<cNewFunc, 7> kClasses = {
    &Make<gcFunction>, &Make<gcVariable>, &Make<gcConstant>, &Make<gcExternalVariable>,
    &Make<gcStateFunction>, &Make<gcState>, &Make<gcStateHandler>,
};

void Inspect(cBase& object, cMemPool* pool)
{
    if (object.GetType() == gcFunction::Type()) {
        fuzz::InspectEvent(static_cast<gcFunction&>(object).GetOnCalled(), pool);
    } else if (object.GetType() == gcStateFunction::Type()) {
        fuzz::InspectEvent(static_cast<gcStateFunction&>(object).GetOnCalled(), pool);
    }
    object.VisitReferences(0, nullptr, nullptr, nullptr, 0);
    delete object.Copy(pool, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::ScriptData s_named;
    static fuzz::DataFileScope scope("fuzz scriptData", 4 * 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.dat", data, size, [&](cFile& file) {
        std::array<cBase*, kClasses.size()> objects {};
        cReadBlock outer(file, 1, false);
        for (int i = 0; i < kMaxObjects && outer.GetBytesLeft() > 0; ++i) {
            unsigned int pick = 0;
            outer.Read(pick);
            cBase*& object = objects[pick % kClasses.size()];
            if (object == nullptr) {
                object = kClasses[pick % kClasses.size()](pool);
            }
            if (object != nullptr && object->Read(file, pool)) {
                Inspect(*object, pool);
            }
        }
        for (cBase* const object : objects) {
            delete object;
        }
    });
    return 0;
}
