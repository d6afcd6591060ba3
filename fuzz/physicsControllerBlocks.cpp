// Physics controller blocks: the bytes as a file holding, in a row, a keyframed controller
// template (its body, constraint and motor lists, each element by type id, and the mask,
// inside the template's own block), a keyframed body configuration and a keyframed
// controller, then the same three of a rigid body (the template around the simulated
// template's block, the configuration around the simulated configuration's), then a
// body-world constraint configuration, a simple motor configuration, a body-world
// constraint and a simple motor, then a biped's template, configuration and controller
// (the template and configuration with their own fields), each read twice into one object.
// Bad versions, counts and element types must fail the read, and nothing may stay behind
// once the objects are deleted.

#include "support/FuzzDataFile.h"

#include "eRuntime/physics/controller/eBipedController.h"
#include "eRuntime/physics/controller/eBipedControllerConfig.h"
#include "eRuntime/physics/controller/eBipedControllerTemplate.h"
#include "eRuntime/physics/controller/eBodyWorldConstraint.h"
#include "eRuntime/physics/controller/eBodyWorldConstraintConfig.h"
#include "eRuntime/physics/controller/eKeyframedController.h"
#include "eRuntime/physics/controller/eKeyframedControllerConfig.h"
#include "eRuntime/physics/controller/eKeyframedControllerTemplate.h"
#include "eRuntime/physics/controller/eRigidBodyController.h"
#include "eRuntime/physics/controller/eRigidBodyControllerConfig.h"
#include "eRuntime/physics/controller/eRigidBodyControllerTemplate.h"
#include "eRuntime/physics/controller/eSimpleMotor.h"
#include "eRuntime/physics/controller/eSimpleMotorConfig.h"

namespace {

template <class T>
void ReadTwice(cFile& file, cMemPool* pool)
{
    fuzz::ReadTwiceAndDelete(T::New(pool, nullptr), file, pool);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz physicsControllerBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.pc", data, size, [&](cFile& file) {
        ReadTwice<eKeyframedControllerTemplate>(file, pool);
        ReadTwice<eKeyframedControllerConfig>(file, pool);
        ReadTwice<eKeyframedController>(file, pool);
        ReadTwice<eRigidBodyControllerTemplate>(file, pool);
        ReadTwice<eRigidBodyControllerConfig>(file, pool);
        ReadTwice<eRigidBodyController>(file, pool);
        ReadTwice<eBodyWorldConstraintConfig>(file, pool);
        ReadTwice<eSimpleMotorConfig>(file, pool);
        ReadTwice<eBodyWorldConstraint>(file, pool);
        ReadTwice<eSimpleMotor>(file, pool);
        ReadTwice<eBipedControllerTemplate>(file, pool);
        ReadTwice<eBipedControllerConfig>(file, pool);
        ReadTwice<eBipedController>(file, pool);
    });
    return 0;
}
