// Creature movement streams: the bytes as the movement part of a network message for a walking
// or flying creature, read by each creature controller (PC biped, NPC biped, NPC flyer) of one
// entity, as a full and as an incremental update, then written again. Whatever arrives must
// leave a finite frame and desired movement that write again; a read past the end gives zeroes.
// The entity's model has no physics biped: the physics fields are read and dropped.

#include "support/FuzzGame.h"

#include "gcKernel/entity/controller/gcEntityController.h"
#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/entity/controller/gcNPCBipedControllerTemplate.h"
#include "gcKernel/entity/controller/gcNPCFlyingControllerTemplate.h"
#include "gcKernel/entity/controller/gcPCBipedControllerTemplate.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityTemplate.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace {

bool IsFinite(const mVec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!fuzz::GameFrameReady() || size > INT_MAX / 8) {
        return 0;
    }
    static cDynamicMemPool s_pool("fuzz creatureMovement", 1024 * 1024, 0);
    gcGame* const game = gcGame::New(&gcGame::GetGamePool(), nullptr);
    if (game == nullptr) {
        return 0;
    }
    const unsigned int baseline = s_pool.GetAllocator()->GetUsedSize();
    gcEntityTemplate* const creature = gcEntityTemplate::New(&s_pool, nullptr);
    creature->SetGUID(cGUID(0xF0C1, 1));
    cManager::Add(creature);
    creature->GetControllers().Add(gcPCBipedControllerTemplate::New(&s_pool, creature));
    creature->GetControllers().Add(gcNPCBipedControllerTemplate::New(&s_pool, creature));
    creature->GetControllers().Add(gcNPCFlyingControllerTemplate::New(&s_pool, creature));
    gcEntity* const entity = gcEntity::New(&s_pool, nullptr);
    entity->SetTemplate(cHandleT<gcEntityTemplate>(creature));
    for (int i = 0; i < entity->GetNumControllers(); ++i) {
        gcEntityController* const controller = entity->GetController(i);
        for (const bool full : {true, false}) {
            cInStream in(data, static_cast<int>(size));
            controller->ReadMovement(in, full);
            const gcEntityControllerCommonState* const common = entity->GetCommonControllerState();
            fuzz::Require(IsFinite(entity->GetLocalToWorld().origin) && IsFinite(common->m_netPosition) &&
                          IsFinite(common->m_desiredRot) && std::isfinite(common->m_fDesiredMoveScale));
            uint8_t bytes[256];
            cOutStream out(bytes, sizeof(bytes), false);
            controller->WriteMovement(out, full);
            fuzz::Require(!out.HasBufferOverflowed());
        }
    }
    delete entity;
    delete creature;
    fuzz::Require(s_pool.GetAllocator()->GetUsedSize() == baseline);
    delete game;
    return 0;
}
