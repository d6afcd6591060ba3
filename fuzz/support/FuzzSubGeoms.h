#pragma once

// The sub-geometry kinds the sub-geometry block target reads and its seed writer writes, in
// the order they follow one another in its files: every configuration kind, then every
// controller kind.

#include "gcKernel/entity/controller/gcDynamicModelConfig.h"
#include "gcKernel/entity/controller/gcDynamicModelController.h"
#include "gcKernel/entity/controller/gcGeomCurveConfig.h"
#include "gcKernel/entity/controller/gcGeomCurveController.h"
#include "gcKernel/entity/controller/gcGeomTrailConfig.h"
#include "gcKernel/entity/controller/gcGeomTrailController.h"
#include "gcKernel/entity/controller/gcParticleSystemConfig.h"
#include "gcKernel/entity/controller/gcParticleSystemController.h"
#include "gcKernel/entity/controller/gcShadowConfig.h"
#include "gcKernel/entity/controller/gcShadowController.h"

#include <array>

namespace fuzz {

inline std::array<const cType*, 6> SubGeomConfigTypes()
{
    return {gcEntityGeomConfig::Type(), gcDynamicModelConfig::Type(), gcParticleSystemConfig::Type(),
        gcGeomTrailConfig::Type(), gcShadowConfig::Type(), gcGeomCurveConfig::Type()};
}

inline std::array<const cType*, 5> SubGeomControllerTypes()
{
    return {gcDynamicModelController::Type(), gcParticleSystemController::Type(), gcGeomTrailController::Type(),
        gcShadowController::Type(), gcGeomCurveController::Type()};
}

} // namespace fuzz
