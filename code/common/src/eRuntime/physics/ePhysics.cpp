#include "eRuntime/physics/ePhysics.h"

#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/system/cLog.h"

#include <cstdint>
#include <limits>

namespace {

// The pool's share per collision pair, tree node and contact, in 16-byte units, and its fixed part.
constexpr int64_t kPairUnits = 7;
constexpr int64_t kTreeNodeUnits = 5;
constexpr int64_t kContactUnits = 1;
constexpr int64_t kUnitBytes = 16;
constexpr int64_t kHeaderBytes = 5212;

} // namespace

ePhysics* ePhysics::s_pPhysics = nullptr;

ePhysics::ePhysics()
{
    s_pPhysics = this;
}

ePhysics::~ePhysics()
{
    if (s_pPhysics == this) {
        s_pPhysics = nullptr;
    }
}

void ePhysics::InvalidateCacheEntries(eGeom* /*geom*/)
{
}

int ePhysics::GetPhysicsMemPoolSize()
{
    const eConfigBase* const config = eConfigBase::Get();
    if (config == nullptr) {
        cLogError_("ePhysics: no engine configuration to size the memory pool from.");
        return 0;
    }
    // The sizes come from the configuration file: computed wide so that no count overflows.
    const int64_t pairs = config->GetCollisionPairs();
    const int64_t nodes = config->GetCollisionTreeNodes();
    const int64_t contacts = config->GetMaxContacts();
    const int64_t bytes = (pairs * kPairUnits + nodes * kTreeNodeUnits + contacts * kContactUnits) * kUnitBytes + kHeaderBytes;
    if (pairs < 0 || nodes < 0 || contacts < 0 || bytes > std::numeric_limits<int>::max()) {
        cLogError_("ePhysics: %lld collision pairs, %lld tree nodes and %lld contacts give no pool size.",
            static_cast<long long>(pairs), static_cast<long long>(nodes), static_cast<long long>(contacts));
        return 0;
    }
    return static_cast<int>(bytes);
}
