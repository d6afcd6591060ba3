// The stored blocks of an entity's sub-geometry configurations and controllers and of a
// partial controller, and the controllers' network state: the bytes as a file of blocks
// holding, in a row, every configuration kind, every controller kind and a partial
// controller, each read twice (another version must fail the read and step over its
// block); then the same bytes as the replicated state of every controller kind, with and
// without a geometry.

#include "support/FuzzDataFile.h"
#include "support/FuzzSubGeoms.h"

#include "gcKernel/entity/controller/gcPartialEntityController.h"
#include "gcKernel/net/gcReplicationVisitor.h"

#include "eRuntime/effect/eParticleSystem.h"
#include "eRuntime/geom/eGeomCurve.h"
#include "eRuntime/model/eDynamicModel.h"

#include "cFoundation/io/cInStream.h"

#include <cstdint>

namespace {

void Query(const gcEntityGeomConfig& config)
{
    char name[256] = "";
    config.GetName(name);
    config.GetStartDelay();
    config.GetAttachNode().IsEmpty();
    if (config.IsA(gcGeomCurveConfig::Type())) {
        const gcGeomCurveConfig& curve = static_cast<const gcGeomCurveConfig&>(config);
        for (int i = 0; i < curve.GetIgnoreEntities().GetSize(); ++i) {
            curve.GetIgnoreEntities()[i].Get(false);
        }
    }
}

// The bytes as what each controller kind reads from the network, then one update.
void ReplicateInto(const cType* type, eDynamicGeom* geom, cMemPool* pool, const uint8_t* data, size_t size)
{
    gcSubGeomController* const controller = static_cast<gcSubGeomController*>(type->New(pool, nullptr));
    if (controller == nullptr) {
        return;
    }
    controller->SetUp(nullptr, geom);
    cInStream in(data, static_cast<int>(size));
    gcReplicationVisitor read(gcReplicationVisitor::MemCardRead);
    read.SetMemCardStream(&in);
    controller->Replicate(&read);
    controller->Update(cTimeValue(20));
    delete controller;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz subGeomBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    if (size > fuzz::DataFileScope::kMaxInput) {
        return 0;
    }
    scope.ReadInput("input.dat", data, size, [&](cFile& file) {
        for (const cType* type : fuzz::SubGeomConfigTypes()) {
            fuzz::ReadTwiceAndDelete(static_cast<gcEntityGeomConfig*>(type->New(pool, nullptr)), file, pool,
                                     [](const gcEntityGeomConfig& read) { Query(read); });
        }
        for (const cType* type : fuzz::SubGeomControllerTypes()) {
            fuzz::ReadTwiceAndDelete(static_cast<gcSubGeomController*>(type->New(pool, nullptr)), file, pool);
        }
        fuzz::ReadTwiceAndDelete(gcPartialEntityController::New(pool, nullptr), file, pool);
    });
    eDynamicModel model(nullptr);
    eParticleSystem particles(nullptr);
    eGeomCurve curve(nullptr);
    eDynamicGeom* const geoms[] = {nullptr, &model, &particles, &curve};
    for (const cType* type : fuzz::SubGeomControllerTypes()) {
        for (eDynamicGeom* geom : geoms) {
            ReplicateInto(type, geom, pool, data, size);
        }
    }
    return 0;
}
