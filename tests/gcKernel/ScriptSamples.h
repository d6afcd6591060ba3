#pragma once

// One filled-in object of each concrete script class, for the tests that run over all of
// them (stored round trips, copies, the kept stored bytes). A class joins by a specialisation
// of tSample here and a line in the type list of StoredTypeSamples.cpp; a class that is not
// an expression also gives the text that stands for it (SampleText below).

#include "ScriptTestSupport.h"

#include "gcKernel/action/gcDoBreak.h"
#include "gcKernel/action/gcDoConsoleOp.h"
#include "gcKernel/action/gcDoEvaluation.h"
#include "gcKernel/action/gcDoFunction.h"
#include "gcKernel/action/gcDoLog.h"
#include "gcKernel/action/gcDoReturn.h"
#include "gcKernel/action/gcDoSetStringValue.h"
#include "gcKernel/action/gcDoSetValue.h"
#include "gcKernel/action/gcDoStateFunction.h"
#include "gcKernel/action/gcDoStateParentHandler.h"
#include "gcKernel/action/gcDoSwitch.h"
#include "gcKernel/action/gcDoSwitchCase.h"
#include "gcKernel/action/gcDoWhile.h"
#include "gcKernel/script/data/gcBoolSet.h"
#include "gcKernel/script/data/gcFloatSet.h"
#include "gcKernel/settings/gcGameSettings.h"
#include "gcKernel/script/data/gcStringSet.h"
#include "gcKernel/script/data/gcStringTableGroup.h"
#include "gcKernel/script/data/gcTableColumnByte.h"
#include "gcKernel/script/data/gcTableColumnFloat.h"
#include "gcKernel/script/data/gcTableColumnGUID.h"
#include "gcKernel/script/data/gcTableColumnShort.h"
#include "gcKernel/script/data/gcTableColumnStringBuffer.h"
#include "gcKernel/script/data/gcTableColumnStringTable.h"
#include "gcKernel/script/data/gcTableTemplateGroup.h"
#include "gcKernel/script/ref/gcDesiredEventParams.h"
#include "gcKernel/script/ref/gcDesiredString.h"
#include "gcKernel/script/ref/gcDesiredTableTemplate.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcEnumerationGroup.h"
#include "gcKernel/script/gcMessageHandler.h"
#include "gcKernel/script/gcStateHandler.h"
#include "gcKernel/script/gcStateInfo.h"
#include "gcKernel/value/gcEventString.h"
#include "gcKernel/value/gcStringTableValue.h"
#include "gcKernel/value/gcTableString.h"
#include "gcKernel/value/gcValBinaryOp.h"
#include "gcKernel/value/gcValBipedControllerVariable.h"
#include "gcKernel/value/gcValCaseRange.h"
#include "gcKernel/value/gcValConstant.h"
#include "gcKernel/value/gcValEntityControllerVariable.h"
#include "gcKernel/value/gcValEntityPartialControllerVariable.h"
#include "gcKernel/value/gcValEventVar.h"
#include "gcKernel/value/gcValLookAtControllerVariable.h"
#include "gcKernel/value/gcValExternalVariable.h"
#include "gcKernel/value/gcValFlyingControllerVariable.h"
#include "gcKernel/value/gcValNumber.h"
#include "gcKernel/value/gcValControllerState.h"
#include "gcKernel/value/gcValObjectCompare.h"
#include "gcKernel/value/gcValRandomNumber.h"
#include "gcKernel/value/gcValRigidBodyControllerVariable.h"
#include "gcKernel/value/gcValStateTimer.h"
#include "gcKernel/value/gcValStringCompare.h"
#include "gcKernel/value/gcValStringIndex.h"
#include "gcKernel/value/gcValSystem.h"
#include "gcKernel/value/gcValTrinaryOp.h"
#include "gcKernel/value/gcValTableEntry.h"
#include "gcKernel/value/gcValTableInfo.h"
#include "gcKernel/value/gcValUnaryOp.h"
#include "gcKernel/value/gcValVariable.h"
#include "gcKernel/script/ref/gcDesiredCustomAnimation.h"
#include "gcKernel/script/ref/gcDesiredCustomAttack.h"
#include "gcKernel/script/ref/gcDesiredEntityTemplate.h"
#include "gcKernel/script/ref/gcDesiredEnumeration.h"
#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"
#include "gcKernel/script/ref/gcDesiredFireDetector.h"
#include "gcKernel/script/ref/gcDesiredFireVolume.h"
#include "gcKernel/script/ref/gcDesiredPath.h"
#include "gcKernel/script/ref/gcDesiredPoint.h"
#include "gcKernel/script/ref/gcDesiredPortal.h"
#include "gcKernel/script/ref/gcDesiredSkin.h"
#include "gcKernel/script/ref/gcDesiredSoundData.h"
#include "gcKernel/script/ref/gcDesiredSprite.h"
#include "gcKernel/script/ref/gcDesiredStringTable.h"
#include "gcKernel/script/ref/gcDesiredUIDialog.h"
#include "gcKernel/script/ref/gcDesiredUIWidget.h"
#include "gcKernel/script/gcTimer.h"
#include "gcKernel/script/gcTrigger.h"
#include "gcKernel/script/ref/gcDesiredTimer.h"
#include "gcKernel/script/ref/gcDesiredTrigger.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/map/gcRoomInstance.h"
#include "gcKernel/map/gcStaticInstance.h"
#include "gcKernel/settings/gcGenericSubscriber.h"
#include "gcKernel/settings/gcProfileSubscriber.h"
#include "gcKernel/settings/gcSaveGameSubscriber.h"
#include "gcKernel/action/gcDoPlayerSetEntity.h"
#include "gcKernel/action/gcDoPlayerSetViewport.h"
#include "gcKernel/action/gcDoPlayerWarp.h"
#include "gcKernel/action/gcDoChangeState.h"
#include "gcKernel/action/gcDoSetEventEnumParam.h"
#include "gcKernel/action/gcDoSetEventObject.h"
#include "gcKernel/action/gcDoSetEventObjectArray.h"
#include "gcKernel/action/gcDoTableQuery.h"
#include "gcKernel/action/gcDoTimerActivate.h"
#include "gcKernel/value/gcValEnumerationEntry.h"
#include "gcKernel/action/gcDoTriggerActivate.h"
#include "gcKernel/action/gcDoViewportSetConfig.h"
#include "gcKernel/value/gcValKeyboardState.h"
#include "gcKernel/value/gcValMouseState.h"
#include "gcKernel/action/gcDoEntityPlayAnimation.h"
#include "gcKernel/action/gcDoEntityActivate.h"
#include "gcKernel/action/gcDoEntitySetPrimaryController.h"
#include "gcKernel/action/gcDoEntityActivatePartialController.h"
#include "gcKernel/action/gcDoEntitySendMessage.h"
#include "gcKernel/action/gcDoEntitySendPartialControllerMessage.h"
#include "gcKernel/action/gcDoEntitySetAttractor.h"
#include "gcKernel/action/gcDoEntitySetPartialBodyTimeScale.h"
#include "gcKernel/action/gcDoEntityAssignPath.h"
#include "gcKernel/action/gcDoEntitySetLookAtTarget.h"
#include "gcKernel/action/gcDoEntitySetGeomCurveTarget.h"
#include "gcKernel/action/gcDoEntityApplyRigidBodyImpulse.h"
#include "gcKernel/action/gcDoEntitySetNextProjectile.h"
#include "gcKernel/action/gcDoEntityBipedSetShape.h"
#include "gcKernel/action/gcDoEntityPlayPartialBodyAnimation.h"
#include "gcKernel/action/gcDoEntityAttack.h"
#include "gcKernel/action/gcDoEntityPartialBodyAttack.h"
#include "gcKernel/action/gcDoEntityPlaySound.h"
#include "gcKernel/action/gcDoEntityForEach.h"
#include "gcKernel/action/gcDoEntityFindAttached.h"
#include "gcKernel/action/gcDoEntityForEachAttached.h"
#include "gcKernel/action/gcDoEntityAttach.h"
#include "gcKernel/action/gcDoObjectForEachRelationship.h"
#include "gcKernel/action/gcDoEntitySetSkin.h"
#include "gcKernel/action/gcDoEntitySubGeomOp.h"
#include "gcKernel/action/gcDoEntitySetScale.h"
#include "gcKernel/action/gcDoEntitySetCollisionMask.h"
#include "gcKernel/action/gcDoPortalActivate.h"
#include "gcKernel/value/gcValCameraFollowEntity3rdVariable.h"
#include "gcKernel/value/gcValCameraIsValid.h"
#include "gcKernel/value/gcValCameraValue.h"
#include "gcKernel/value/gcValCameraVariable.h"
#include "gcKernel/action/gcDoCameraFollowEntity.h"
#include "gcKernel/action/gcDoCameraForceUpdate.h"
#include "gcKernel/action/gcDoCameraLookFromEntityNode.h"
#include "gcKernel/action/gcDoCameraLookFromPoint.h"
#include "gcKernel/action/gcDoCameraOp.h"
#include "gcKernel/action/gcDoUIShowDialog.h"
#include "gcKernel/action/gcDoFireMgrApplyHeat.h"
#include "gcKernel/action/gcDoFireMgrApplyWater.h"
#include "gcKernel/action/gcDoFireMgrBuildScorchData.h"
#include "gcKernel/action/gcDoFireMgrRegisterSurfaces.h"
#include "gcKernel/action/gcDoFireVolumeDisableSurfaces.h"
#include "gcKernel/action/gcDoFireVolumeExtinguish.h"
#include "gcKernel/action/gcDoFireVolumeIgnite.h"
#include "gcKernel/action/gcDoFireVolumeRegisterNoScorch.h"
#include "gcKernel/value/gcValFireMgrVariable.h"
#include "gcKernel/action/gcDoPlay2dSound.h"
#include "gcKernel/action/gcDoPrecacheTextures.h"
#include "gcKernel/value/gcValFireContHumanVariable.h"
#include "gcKernel/value/gcValEntityVelocity.h"
#include "gcKernel/value/gcValEntityDistance.h"
#include "gcKernel/value/gcValEntityDirection.h"
#include "gcKernel/value/gcValEntityScreenValue.h"
#include "gcKernel/value/gcValBestAimHeading.h"
#include "gcKernel/value/gcValBestAimPitch.h"
#include "gcKernel/value/gcValEntityPathDistance.h"
#include "gcKernel/value/gcValEntityPathDirection.h"
#include "gcKernel/value/gcValPointValue.h"
#include "gcKernel/value/gcValNavMeshDirection.h"
#include "gcKernel/value/gcValFireContGasJetVariable.h"
#include "gcKernel/value/gcValFireContVariable.h"
#include "gcKernel/value/gcValObjectHasCategory.h"
#include "gcKernel/value/gcValObjectHasRelation.h"
#include "gcKernel/value/gcValObjectIsValid.h"
#include "gcKernel/value/gcValEntityIsValid.h"
#include "gcKernel/value/gcValEntityIsActive.h"
#include "gcKernel/value/gcValEntityIsLocallyControlled.h"
#include "gcKernel/value/gcValEntityIsAttacking.h"
#include "gcKernel/value/gcValEntityIsInFluid.h"
#include "gcKernel/value/gcValEntityHasAnimation.h"
#include "gcKernel/value/gcValEntityHasConstants.h"
#include "gcKernel/value/gcValEntityHasVariables.h"
#include "gcKernel/value/gcValEntityHasTimeSince.h"
#include "gcKernel/value/gcValHasPartialController.h"
#include "gcKernel/value/gcValEntityPrimaryController.h"
#include "gcKernel/value/gcValEntityVariable.h"
#include "gcKernel/value/gcValEntityConstant.h"
#include "gcKernel/value/gcValEntityTimeSince.h"
#include "gcKernel/value/gcValEntityColor.h"
#include "gcKernel/value/gcValEntitySoundFrequency.h"
#include "gcKernel/value/gcValFireDetectorVariable.h"
#include "gcKernel/value/gcValFireVolumeVariable.h"
#include "gcKernel/value/gcValFireContExplodeableVariable.h"
#include "gcKernel/value/gcValFireContDynamicObjVariable.h"
#include "gcKernel/action/gcDoEntitySpawn.h"
#include "gcKernel/action/gcDoEntityMoveToPoint.h"
#include "gcKernel/action/gcDoQueryNavMesh.h"
#include "gcKernel/action/gcDoParticleSpawn.h"
#include "gcKernel/action/gcDoDecalSpawn.h"
#include "gcKernel/action/gcDoPhysicsOp.h"
#include "gcKernel/action/gcDoEntityCastRay.h"
#include "gcKernel/action/gcDoLoadMap.h"
#include "gcKernel/action/gcDoLoadRegionSet.h"
#include "gcKernel/action/gcDoObjectLoad.h"
#include "gcKernel/action/gcDoPlayerAssignController.h"
#include "gcKernel/action/gcDoUserOp.h"
#include "gcKernel/action/gcDoInputOp.h"
#include "gcKernel/action/gcDoMouseOp.h"
#include "gcKernel/value/gcValPlatformStatus.h"
#include "gcKernel/value/gcValHeadset.h"
#include "gcKernel/value/gcValConsoleInfo.h"
#include "gcKernel/action/gcDoSaveGameOp.h"
#include "gcKernel/ui/gcLoadingScreen.h"
#include "gcKernel/value/gcValGameSetting.h"
#include "gcKernel/value/gcValSaveGame.h"

#include "cFoundation/text/cString.h"

#include <type_traits>
#include <utility>

template <class T>
struct tSample;

template <>
struct tSample<gcEvent> {
    static gcEvent* Make(cMemPool* pool)
    {
        gcEvent* const event = gcEvent::New(pool, nullptr);
        event->GetExpressions().AddExpression(tProbe::Make(pool, 1, tProbe::kLog, event));
        event->GetExpressions().AddExpression(tProbe::Make(pool, 2, tProbe::kReturn, event));
        return event;
    }
};

template <>
struct tSample<gcDoEvaluation> {
    static gcDoEvaluation* Make(cMemPool* pool)
    {
        gcDoEvaluation* const e = gcDoEvaluation::New(pool, nullptr);
        e->SetChild(0, tConstant::Make(pool, 1.0f));
        e->GetThen().AddExpression(tProbe::Make(pool, 1, tProbe::kLog, e));
        e->GetElse().AddExpression(tProbe::Make(pool, 2, tProbe::kLog, e));
        e->CommentOut(true);
        return e;
    }
};

template <>
struct tSample<gcDoSwitchCase> {
    static gcDoSwitchCase* Make(cMemPool* pool)
    {
        gcDoSwitchCase* const c = gcDoSwitchCase::New(pool, nullptr);
        c->SetChild(0, tConstant::Make(pool, 1.0f));
        c->SetChild(2, tConstant::Make(pool, 3.0f));
        c->GetBody().AddExpression(tProbe::Make(pool, 1, tProbe::kLog, c));
        return c;
    }
};

template <>
struct tSample<gcDoSwitch> {
    static gcDoSwitch* Make(cMemPool* pool)
    {
        gcDoSwitch* const s = gcDoSwitch::New(pool, nullptr);
        s->SetChild(0, tConstant::Make(pool, 3.0f));
        s->GetCases().AddExpression(tSample<gcDoSwitchCase>::Make(pool));
        s->GetDefault().AddExpression(tProbe::Make(pool, 2, tProbe::kLog, s));
        return s;
    }
};

template <>
struct tSample<gcDoWhile> {
    static gcDoWhile* Make(cMemPool* pool)
    {
        gcDoWhile* const w = gcDoWhile::New(pool, nullptr);
        w->SetChild(0, tConstant::Make(pool, 0.0f));
        w->GetBody().AddExpression(gcDoBreak::New(pool, w));
        return w;
    }
};

template <>
struct tSample<gcDoBreak> {
    static gcDoBreak* Make(cMemPool* pool) { return gcDoBreak::New(pool, nullptr); }
};

template <>
struct tSample<gcDoReturn> {
    static gcDoReturn* Make(cMemPool* pool)
    {
        gcDoReturn* const r = gcDoReturn::New(pool, nullptr);
        r->SetChild(0, tConstant::Make(pool, 2.5f));
        return r;
    }
};

template <>
struct tSample<gcFunction> {
    static gcFunction* Make(cMemPool* pool)
    {
        gcFunction* const function = gcFunction::New(pool, nullptr);
        function->SetName("Heal");
        function->GetOnCalled().GetExpressions().AddExpression(tProbe::Make(pool, 4, tProbe::kReturn));
        return function;
    }
};

// A data number called name holding 2.5.
template <class T>
struct tNumberSample {
    static T* Make(cMemPool* pool)
    {
        T* const number = T::New(pool, nullptr);
        number->SetName("Speed");
        number->SetValue(2.5f);
        return number;
    }
};
template <>
struct tSample<gcVariable> : tNumberSample<gcVariable> {};
template <>
struct tSample<gcConstant> : tNumberSample<gcConstant> {};
template <>
struct tSample<gcExternalVariable> : tNumberSample<gcExternalVariable> {};

template <>
struct tSample<gcStateFunction> {
    static gcStateFunction* Make(cMemPool* pool)
    {
        gcStateFunction* const function = gcStateFunction::New(pool, nullptr);
        function->SetName("Alert");
        function->SetHandle(cSubHandleT<gcStateFunction>(0x00030002u));
        function->GetOnCalled().GetExpressions().AddExpression(tProbe::Make(pool, 5));
        return function;
    }
};

template <>
struct tSample<gcStateHandler> {
    static gcStateHandler* Make(cMemPool* pool)
    {
        gcStateHandler* const handler = gcStateHandler::New(pool, nullptr);
        handler->SetMessage(gcEnumEntryRef({}, cSubHandleT<gcEnumerationEntry>(0x00070001u)));
        handler->SetAction(gcStateHandlerBase::kEvent);
        handler->GetEvent()->GetExpressions().AddExpression(tProbe::Make(pool, 6));
        handler->SetNextTimer(tConstant::Make(pool, 1.5f));
        return handler;
    }
};

template <>
struct tSample<gcState> {
    static gcState* Make(cMemPool* pool)
    {
        gcState* const state = gcState::New(pool, nullptr);
        state->SetName("Patrol");
        state->SetHandle(cSubHandleT<gcState>(0x00050000u));
        state->GetHandlers().Add(tSample<gcStateHandler>::Make(pool));
        state->GetHandlers().Add(gcStateHandler::New(pool, nullptr));
        return state;
    }
};

template <>
struct tSample<gcDesiredEnumerationEntry> {
    static gcDesiredEnumerationEntry* Make(cMemPool* pool)
    {
        gcDesiredEnumerationEntry* const entry = gcDesiredEnumerationEntry::New(pool, nullptr);
        entry->SetHelper(gcDesiredEnumerationEntryHelper(gcDesiredEnumerationEntryHelper::kParticipant2,
                                                         gcDesiredEnumerationEntryHelper::kLast));
        entry->GetOffset() = tConstant::Make(pool, 2.0f);
        return entry;
    }
};

template <>
struct tSample<gcDesiredEventParams> {
    static gcDesiredEventParams* Make(cMemPool* pool)
    {
        gcDesiredEventParams* const params = gcDesiredEventParams::New(pool, nullptr);
        params->SetParticipant(0, tParticipantRef::Make(pool, 2));
        params->SetParticipant(3, tParticipantRef::Make(pool, 1));
        params->SetEnumeration(1, tSample<gcDesiredEnumerationEntry>::Make(pool));
        params->SetString(gcEventString::New(pool, nullptr));
        return params;
    }
};

template <>
struct tSample<gcValVariable> {
    static gcValVariable* Make(cMemPool* pool)
    {
        gcValVariable* const value = gcValVariable::New(pool, nullptr);
        value->SetData(tScriptData::Get().variable);
        return value;
    }
};

template <>
struct tSample<gcValConstant> {
    static gcValConstant* Make(cMemPool* pool)
    {
        gcValConstant* const value = gcValConstant::New(pool, nullptr);
        value->SetData(tScriptData::Get().constant);
        return value;
    }
};

template <>
struct tSample<gcValExternalVariable> {
    static gcValExternalVariable* Make(cMemPool* pool)
    {
        gcValExternalVariable* const value = gcValExternalVariable::New(pool, nullptr);
        value->SetData(tScriptData::Get().externalVariable);
        return value;
    }
};

template <>
struct tSample<gcValEventVar> {
    static gcValEventVar* Make(cMemPool* pool)
    {
        gcValEventVar* const value = gcValEventVar::New(pool, nullptr);
        value->Select(gcValEventVar::kEventTemporary, 3);
        return value;
    }
};

template <>
struct tSample<gcValStateTimer> {
    static gcValStateTimer* Make(cMemPool* pool) { return gcValStateTimer::New(pool, nullptr); }
};

template <>
struct tSample<gcValSystem> {
    static gcValSystem* Make(cMemPool* pool)
    {
        return new (pool, __FILE__, __LINE__) gcValSystem(nullptr, gcValSystem::RoProfilePhysicsAvg);
    }
};

template <>
struct tSample<gcDoFunction> {
    static gcDoFunction* Make(cMemPool* pool)
    {
        gcDoFunction* const call = gcDoFunction::New(pool, nullptr);
        call->SetFunction(tScriptData::Get().function);
        call->SetChild(0, tConstant::Make(pool, 1.0f));
        call->SetChild(2, tConstant::Make(pool, 3.0f));
        call->SetOverrideParams(tSample<gcDesiredEventParams>::Make(pool));
        return call;
    }
};

template <>
struct tSample<gcDoStateFunction> {
    static gcDoStateFunction* Make(cMemPool* pool)
    {
        gcStateMachine* const machine = tScriptData::Get().machine;
        gcDoStateFunction* const call = gcDoStateFunction::New(pool, nullptr);
        call->SetStateFunction(gcStateFunctionRef(machine, machine->GetFunctions().Get(0)->GetHandle()));
        call->SetChild(1, tConstant::Make(pool, 2.0f));
        return call;
    }
};

template <>
struct tSample<gcDoStateParentHandler> {
    static gcDoStateParentHandler* Make(cMemPool* pool)
    {
        gcDoStateParentHandler* const call = gcDoStateParentHandler::New(pool, nullptr);
        call->SetChild(3, tConstant::Make(pool, 4.0f));
        call->SetOverrideParams(tSample<gcDesiredEventParams>::Make(pool));
        return call;
    }
};

template <>
struct tSample<gcDoLog> {
    static gcDoLog* Make(cMemPool* pool)
    {
        gcDoLog* const log = gcDoLog::New(pool, nullptr);
        log->SetLogType(gcDoLog::kLogInfo);
        log->SetMessage("Gate %s opened");
        log->SetChild(0, tConstant::Make(pool, 3.0f));
        log->SetChild(1, tConstant::Make(pool, 2.5f));
        return log;
    }
};

// A copy as the class's users make one: Copy, or, for a data object, whose Copy goes through
// its group, a new object assigned from the sample.
template <class T>
T* CopyOfSample(const T& sample, cMemPool* pool)
{
    if constexpr (std::is_base_of_v<cObject, T>) {
        T* const copy = T::New(pool, nullptr);
        *copy = sample;
        return copy;
    } else {
        return static_cast<T*>(sample.Copy(pool, nullptr));
    }
}

template <>
struct tSample<gcValNumber> {
    static gcValNumber* Make(cMemPool* pool) { return gcValNumber::Make(pool, -2.5f); }
};

template <>
struct tSample<gcValUnaryOp> {
    static gcValUnaryOp* Make(cMemPool* pool)
    {
        gcValUnaryOp* const op = gcValUnaryOp::New(pool, nullptr);
        op->SetOp(gcValUnaryOp::kFixHeading);
        op->SetChild(0, gcValNumber::Make(pool, 270.0f));
        return op;
    }
};

template <>
struct tSample<gcValBinaryOp> {
    static gcValBinaryOp* Make(cMemPool* pool)
    {
        gcValBinaryOp* const op = gcValBinaryOp::New(pool, nullptr);
        op->SetOp(gcValBinaryOp::kPow);
        op->SetChild(0, gcValNumber::Make(pool, 2.0f));
        op->SetChild(1, tSample<gcValUnaryOp>::Make(pool));
        return op;
    }
};

template <>
struct tSample<gcValTrinaryOp> {
    static gcValTrinaryOp* Make(cMemPool* pool)
    {
        gcValTrinaryOp* const op = gcValTrinaryOp::New(pool, nullptr);
        op->SetOp(gcValTrinaryOp::kChoice);
        op->SetBoundsFlags(gcValTrinaryOp::kBound_UpperExclusive);
        op->SetChild(0, gcValNumber::Make(pool, 1.0f));
        op->SetChild(1, tSample<gcValBinaryOp>::Make(pool));
        op->SetChild(2, gcValNumber::Make(pool, 3.0f));
        return op;
    }
};

template <>
struct tSample<gcValCaseRange> {
    static gcValCaseRange* Make(cMemPool* pool)
    {
        gcValCaseRange* const range = gcValCaseRange::New(pool, nullptr);
        range->SetChild(0, gcValNumber::Make(pool, 1.0f));
        range->SetChild(1, gcValNumber::Make(pool, 3.0f));
        return range;
    }
};

template <>
struct tSample<gcValRandomNumber> {
    static gcValRandomNumber* Make(cMemPool* pool)
    {
        gcValRandomNumber* const random = gcValRandomNumber::New(pool, nullptr);
        random->SetMode(gcValRandomNumber::kTolerance);
        random->SetRound(true);
        random->GetValueA() = gcValNumber::Make(pool, 10.0f);
        random->GetValueB() = tSample<gcValUnaryOp>::Make(pool);
        return random;
    }
};

template <>
struct tSample<gcValControllerState> {
    static gcValControllerState* Make(cMemPool* pool)
    {
        gcValControllerState* const state = gcValControllerState::New(pool, nullptr);
        state->SetSource(gcValControllerState::kPlayerEntity);
        state->SetState(gcValControllerState::kGetButtonPressed);
        state->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant2));
        state->GetSpecific() = gcValNumber::Make(pool, 2.0f);
        state->GetParam() = tSample<gcValUnaryOp>::Make(pool);
        return state;
    }
};

template <>
struct tSample<gcDoSetValue> {
    static gcDoSetValue* Make(cMemPool* pool)
    {
        gcDoSetValue* const set = gcDoSetValue::New(pool, nullptr);
        set->SetOp(gcDoSetValue::kDivide);
        set->SetChild(0, tCell::Make(pool, 4.0f));
        set->SetChild(1, tSample<gcValBinaryOp>::Make(pool));
        return set;
    }
};

template <>
struct tSample<gcEnumerationEntry> {
    static gcEnumerationEntry* Make(cMemPool* pool)
    {
        gcEnumerationEntry* const entry = gcEnumerationEntry::New(pool, nullptr);
        entry->SetName("Quiet");
        entry->SetFlag(gcEnumerationEntry::kNetReplicate, false);
        return entry;
    }
};

template <>
struct tSample<gcEnumeration> {
    static gcEnumeration* Make(cMemPool* pool)
    {
        gcEnumeration* const e = gcEnumeration::New(pool, nullptr);
        e->SetName("Moods");
        gcEnumEntryRef ref;
        for (const char* name : {"Calm", "Angry"}) {
            gcEnumerationEntry* const entry = gcEnumerationEntry::New(pool, e);
            entry->SetName(name);
            e->AddNew(entry, &ref);
        }
        e->AddNew(tSample<gcEnumerationEntry>::Make(pool), &ref);
        e->Reset(pool, false);
        return e;
    }
};

template <>
struct tSample<gcEnumerationGroup> {
    static gcEnumerationGroup* Make(cMemPool* pool) { return gcEnumerationGroup::New(pool, nullptr); }
};

template <>
struct tSample<gcString> {
    static gcString* Make(cMemPool* pool)
    {
        gcString* const string = gcString::New(pool, nullptr);
        string->Set(u"Hello \u00E9t\u00E9");
        return string;
    }
};

template <>
struct tSample<gcStringTable> {
    static gcStringTable* Make(cMemPool* pool)
    {
        gcStringTable* const table = gcStringTable::New(pool, nullptr);
        table->SetName("Dialog");
        gcStringRef ref;
        for (const char16_t* text : {u"Yes", u"gone", u"No"}) {
            gcString* const string = gcString::New(pool, table);
            string->Set(text);
            table->AddNew(string, &ref);
        }
        table->Set(1, nullptr);
        table->GetProperties()->FindProperty("Localize")->SetValue(*table, false);
        return table;
    }
};

template <>
struct tSample<gcStringTableGroup> {
    static gcStringTableGroup* Make(cMemPool* pool) { return gcStringTableGroup::New(pool, nullptr); }
};

// Sets of values without an enumeration, which keep the number they were stored with.
template <class T, class V>
T* MakeSet(cMemPool* pool, std::initializer_list<V> values)
{
    T* const set = T::New(pool, nullptr);
    set->SetSize(static_cast<int>(values.size()));
    int i = 0;
    for (const V& value : values) {
        set->SetValue(i++, value);
    }
    return set;
}

template <>
struct tSample<gcBoolSet> {
    static gcBoolSet* Make(cMemPool* pool) { return MakeSet<gcBoolSet>(pool, {true, false, true}); }
};

template <>
struct tSample<gcFloatSet> {
    static gcFloatSet* Make(cMemPool* pool) { return MakeSet<gcFloatSet>(pool, {1.5f, -2.0f}); }
};

template <>
struct tSample<gcStringSet> {
    static gcStringSet* Make(cMemPool* pool)
    {
        return MakeSet<gcStringSet>(pool, {gcStringRef(), gcStringRef({}, cSubHandleT<gcString>(0x30002u))});
    }
};

template <>
struct tSample<gcTableTemplate> {
    static gcTableTemplate* Make(cMemPool* pool)
    {
        gcTableTemplate* const table = gcTableTemplate::New(pool, nullptr);
        table->SetName("Scores");
        table->SetNumRows(3);
        table->Reset(pool, false);
        return table;
    }
};

template <>
struct tSample<gcDesiredTableTemplate> {
    static gcDesiredTableTemplate* Make(cMemPool* pool)
    {
        gcDesiredTableTemplate* const reference = gcDesiredTableTemplate::New(pool, nullptr);
        reference->SetHelper(gcDesiredTableTemplateHelper(gcDesiredObjectHelper::kTempObject2));
        return reference;
    }
};

template <>
struct tSample<gcDesiredString> {
    static gcDesiredString* Make(cMemPool* pool)
    {
        gcDesiredString* const reference = gcDesiredString::New(pool, nullptr);
        reference->SetHelper(gcDesiredStringHelper(gcDesiredObjectHelper::kParticipant3));
        reference->GetOffset() = tConstant::Make(pool, 2.0f);
        return reference;
    }
};

template <>
struct tSample<gcEventString> {
    static gcEventString* Make(cMemPool* pool) { return gcEventString::New(pool, nullptr); }
};

template <>
struct tSample<gcStringTableValue> {
    static gcStringTableValue* Make(cMemPool* pool)
    {
        gcStringTableValue* const value = gcStringTableValue::New(pool, nullptr);
        value->GetString().SetHelper(gcDesiredStringHelper(gcDesiredObjectHelper::kParticipant2));
        value->GetString().GetOffset() = tConstant::Make(pool, 1.0f);
        return value;
    }
};

template <>
struct tSample<gcTableString> {
    static gcTableString* Make(cMemPool* pool)
    {
        gcTableString* const value = gcTableString::New(pool, nullptr);
        value->GetTable().SetHelper(gcDesiredTableTemplateHelper(gcDesiredObjectHelper::kIterator));
        value->GetRow() = tConstant::Make(pool, 3.0f);
        value->GetColumn() = tConstant::Make(pool, 4.0f);
        return value;
    }
};

template <>
struct tSample<gcValStringCompare> {
    static gcValStringCompare* Make(cMemPool* pool)
    {
        gcValStringCompare* const compare = gcValStringCompare::New(pool, nullptr);
        compare->SetStringA(tSample<gcTableString>::Make(pool));
        compare->SetStringB(gcEventString::New(pool, nullptr));
        compare->SetIgnoreCase(false);
        compare->SetSimple(false);
        return compare;
    }
};

template <>
struct tSample<gcValStringIndex> {
    static gcValStringIndex* Make(cMemPool* pool)
    {
        gcValStringIndex* const index = gcValStringIndex::New(pool, nullptr);
        index->SetString(gcStringRef({}, cSubHandleT<gcString>(0x20001u)));
        return index;
    }
};

template <>
struct tSample<gcValObjectCompare> {
    static gcValObjectCompare* Make(cMemPool* pool)
    {
        gcValObjectCompare* const compare = gcValObjectCompare::New(pool, nullptr);
        compare->SetCompareA(tSample<gcDesiredTableTemplate>::Make(pool));
        return compare;
    }
};

template <>
struct tSample<gcDoSetStringValue> {
    static gcDoSetStringValue* Make(cMemPool* pool)
    {
        gcDoSetStringValue* const set = gcDoSetStringValue::New(pool, nullptr);
        set->SetDestination(tSample<gcTableString>::Make(pool));
        set->SetSource(tSample<gcStringTableValue>::Make(pool));
        return set;
    }
};

// A typed reference that stores a rule other than its class's default.
template <class T, gcDesiredObjectHelper::gcPrimary kRule>
struct tReferenceSample {
    static T* Make(cMemPool* pool)
    {
        T* const reference = T::New(pool, nullptr);
        reference->SetHelper(std::decay_t<decltype(reference->GetHelper())>(kRule));
        return reference;
    }
};
template <>
struct tSample<gcDesiredCustomAnimation> : tReferenceSample<gcDesiredCustomAnimation, gcDesiredObjectHelper::kIterator> {};
template <>
struct tSample<gcDesiredCustomAttack> : tReferenceSample<gcDesiredCustomAttack, gcDesiredObjectHelper::kTempObject5> {};
template <>
struct tSample<gcDesiredEnumeration> : tReferenceSample<gcDesiredEnumeration, gcDesiredObjectHelper::kParticipant1> {};
template <>
struct tSample<gcDesiredFireDetector> : tReferenceSample<gcDesiredFireDetector, gcDesiredObjectHelper::kNone> {};
template <>
struct tSample<gcDesiredFireVolume> : tReferenceSample<gcDesiredFireVolume, gcDesiredObjectHelper::kExplicit> {};
template <>
struct tSample<gcDesiredPath> : tReferenceSample<gcDesiredPath, gcDesiredObjectHelper::kTempObject1> {};
template <>
struct tSample<gcDesiredPoint> : tReferenceSample<gcDesiredPoint, gcDesiredObjectHelper::kTempObject2> {};
template <>
struct tSample<gcDesiredPortal> : tReferenceSample<gcDesiredPortal, gcDesiredObjectHelper::kTempObject3> {};
template <>
struct tSample<gcDesiredSkin> : tReferenceSample<gcDesiredSkin, gcDesiredObjectHelper::kTempObject4> {};
template <>
struct tSample<gcDesiredSoundData> : tReferenceSample<gcDesiredSoundData, gcDesiredObjectHelper::kParticipant2> {};
template <>
struct tSample<gcDesiredSprite> : tReferenceSample<gcDesiredSprite, gcDesiredObjectHelper::kParticipant3> {};
template <>
struct tSample<gcDesiredStringTable> : tReferenceSample<gcDesiredStringTable, gcDesiredObjectHelper::kIterator> {};
template <>
struct tSample<gcDesiredUIDialog> : tReferenceSample<gcDesiredUIDialog, gcDesiredObjectHelper::kTempObject1> {};
template <>
struct tSample<gcDesiredUIWidget> {
    static gcDesiredUIWidget* Make(cMemPool* pool)
    {
        gcDesiredUIWidget* const reference = gcDesiredUIWidget::New(pool, nullptr);
        reference->SetHelper(gcDesiredUIWidgetHelper(gcDesiredUIWidgetHelper::kFocusedControl));
        return reference;
    }
};

template <>
struct tSample<gcDesiredEntityTemplate> {
    static gcDesiredEntityTemplate* Make(cMemPool* pool)
    {
        gcDesiredEntityTemplate* const reference = gcDesiredEntityTemplate::New(pool, nullptr);
        reference->SetHelper(gcDesiredEntityTemplateHelper(gcDesiredObjectHelper::kParticipant1));
        reference->SetFromEntity(tParticipantRef::Make(pool, 2));
        return reference;
    }
};

template <>
struct tSample<gcDoConsoleOp> {
    static gcDoConsoleOp* Make(cMemPool* pool)
    {
        gcDoConsoleOp* const console = gcDoConsoleOp::New(pool, nullptr);
        console->SetOp(gcDoConsoleOp::kXbox360SetContext);
        console->SetSource(gcDoConsoleOp::kString);
        console->GetParam() = tConstant::Make(pool, 3.0f);
        console->GetParam2() = tConstant::Make(pool, 4.0f);
        console->SetStringParam(tSample<gcTableString>::Make(pool));
        console->SetStringParam2(tSample<gcEventString>::Make(pool));
        console->CommentOut(true);
        return console;
    }
};

// The text that stands for a sample: its listing, each branch's lines below it indented.
inline void AppendListing(const gcExpression& expression, int depth, std::string& out)
{
    out += std::string(static_cast<size_t>(depth) * 2, ' ') + TextOf(expression) + "\n";
    for (int b = 0; b < expression.GetMaxBranches(); ++b) {
        for (const gcExpression* e = expression.GetBranch(b); e != nullptr; e = e->GetNext()) {
            AppendListing(*e, depth + 1, out);
        }
        out += std::string(static_cast<size_t>(depth) * 2, ' ') + "--\n";
    }
}

inline std::string SampleText(const gcExpression& expression)
{
    std::string out;
    AppendListing(expression, 0, out);
    return out;
}

inline std::string SampleText(const gcEvent& event)
{
    std::string out;
    for (const gcExpression* e = event.GetExpressions().GetHead(); e != nullptr; e = e->GetNext()) {
        AppendListing(*e, 0, out);
    }
    return out;
}

inline std::string SampleText(const gcFunction& function)
{
    return std::string(function.GetName()) + ":\n" + SampleText(function.GetOnCalled());
}

template <class T>
std::string SampleText(const gcDataNumber<T>& number)
{
    return std::string(static_cast<const T&>(number).GetName()) + "=" + std::to_string(number.GetValue());
}

inline std::string SampleText(const gcStateFunction& function)
{
    return std::string(function.GetName()) + "#" + std::to_string(function.GetHandle().GetValue()) + ":\n" +
           SampleText(function.GetOnCalled());
}

// A handler by what it does: it is run on the message, with no frame of its own, and its
// result, the handled flag and the state timer it sets tell it.
inline std::string SampleText(const gcStateHandlerBase& handler)
{
    gcStateHandlerBase& run = const_cast<gcStateHandlerBase&>(handler);
    gcStateInfo info;
    gcEventParams params;
    const gcEventStackData data;
    float result = 0.0f;
    tProbe::s_runs.clear();
    const bool handled = run.Process(info, params, data, &result);
    std::string text = std::to_string(handler.GetMessage().sub.GetValue()) + " " +
                       std::to_string(handler.GetAction()) + (handled ? " handled " : " passed ") +
                       std::to_string(static_cast<int>(info.GetNextTimer()));
    for (const int tag : tProbe::s_runs) {
        text += " ran " + std::to_string(tag);
    }
    return text;
}

inline std::string SampleText(const gcState& state)
{
    std::string text = std::string(state.GetName()) + "#" + std::to_string(state.GetHandle().GetValue()) + " parent " +
                       std::to_string(state.GetParent().sub.GetValue()) + "\n";
    cBaseArrayT<gcStateHandler>& handlers = const_cast<gcState&>(state).GetHandlers();
    for (int i = 0; i < handlers.GetSize(); ++i) {
        text += handlers.Get(i) != nullptr ? SampleText(*handlers.Get(i)) + "\n" : "<none>\n";
    }
    return text;
}

inline std::string SampleText(const gcDesiredEventParams& params)
{
    char line[gcText::kLineSize] = "";
    gcText text(line);
    params.GetText(text, false);
    return line;
}

inline std::string SampleText(const gcEnumerationEntry& entry)
{
    return std::string(entry.GetName()) + " id " + std::to_string(entry.GetHandle().GetValue()) +
           (entry.GetFlag(gcEnumerationEntry::kNetReplicate) ? " replicated" : "");
}

inline std::string SampleText(const gcEnumeration& e)
{
    std::string out = std::string(e.GetName()) + (e.IsIndexed() ? " indexed" : "") + " alias " +
                      e.GetParentEnum().GetName() + (e.HasReplicatedEntries() ? " replicated" : "") + "\n";
    for (int i = 0; i < e.GetSize(); ++i) {
        if (const gcEnumerationEntry* const entry = e.GetSubObject(e.Get(i).sub, 0)) {
            out += SampleText(*entry) + "\n";
        }
    }
    return out;
}

inline std::string SampleText(const cGroup& group)
{
    return std::string(group.GetManagedType()->GetName()) + (group.IsForceRefed() ? " force-refed" : "");
}

inline std::string SampleText(const gcString& string)
{
    char name[gcString::kNameSize] = "";
    string.GetName(name);
    return std::string(name) + " [" + std::to_string(std::u16string(string.Get()).size()) + "] sub " +
           std::to_string(string.GetHandle().GetValue());
}

inline std::string SampleText(const gcStringTable& table)
{
    std::string out = std::string(table.GetName()) + (table.IsLocalized() ? " localized" : "") + "\n";
    for (int i = 0; i < table.GetNumStrings(); ++i) {
        out += table.Get(i) != nullptr ? SampleText(*table.Get(i)) + "\n" : "<empty>\n";
    }
    return out;
}

inline std::string ValueText(bool value) { return value ? "true" : "false"; }
inline std::string ValueText(float value) { return std::to_string(value); }
inline std::string ValueText(const gcStringRef& value)
{
    return std::string(value.handle.GetName()) + "." + std::to_string(value.sub.GetValue());
}

template <class T, class V>
std::string SampleText(const gcSetOf<T, V>& set)
{
    char name[cName::kTextSize] = "";
    set.GetName(name);
    std::string out = name;
    for (int i = 0; i < set.GetSize(); ++i) {
        out += " " + ValueText(set.GetValue(i));
    }
    return out;
}

template <>
struct tSample<gcGameSettings> {
    static gcGameSettings* Make(cMemPool* pool)
    {
        gcGameSettings* const settings = gcGameSettings::New(pool, nullptr);
        settings->SetCounts(2, 3, 4);
        settings->GetOptionVariables().Add(MakeSet<gcFloatSet>(pool, {0.25f, 8.0f}));
        settings->SetGameTitle(gcStringRef({}, cSubHandleT<gcString>(0x10001u)));
        return settings;
    }
};

inline std::string SampleText(const gcGameSettings& settings)
{
    std::string text = std::to_string(settings.GetNumProfiles()) + "/" + std::to_string(settings.GetNumSaveGames()) +
                       "/" + std::to_string(settings.GetNumSaveBuffers()) + " title " +
                       std::to_string(settings.GetGameTitle().sub.GetValue());
    const cBaseArrayT<gcFloatSet>& sets = settings.GetOptionVariables();
    for (int i = 0; i < sets.GetSize(); ++i) {
        text += " set " + std::to_string(sets.Get(i)->GetSize());
    }
    return text;
}

inline std::string SampleText(const gcTableTemplate& table)
{
    std::string out = std::string(table.GetName()) + " rows " + std::to_string(table.GetNumRows()) + " columns " +
                      std::to_string(table.GetNumColumns()) + " query " + std::to_string(table.GetQueryRowCount());
    for (int i = 0; i < table.GetQueryRowCount(); ++i) {
        out += " " + std::to_string(table.GetQueryResult(i));
    }
    return out;
}

inline std::string SampleText(const gcDesiredObject& reference)
{
    char line[gcText::kLineSize] = "";
    gcText text(line);
    reference.GetName(text);
    return line;
}

inline std::string SampleText(const gcStringValue& value)
{
    char line[gcText::kLineSize] = "";
    gcText text(line);
    value.GetName(text);
    return line;
}

inline std::string SampleText(const gcDesiredEnumerationEntry& entry)
{
    char line[gcText::kLineSize] = "";
    gcText text(line);
    entry.GetText(text, false);
    return line;
}

// The listing shows the operands that the operation and the source take; all four follow it.
inline std::string SampleText(const gcDoConsoleOp& console)
{
    char line[gcText::kLineSize] = "";
    gcText text(line);
    console.GetTextRecursive(text);
    console.GetParam().GetText(text.Append(" | "));
    console.GetParam2().GetText(text.Append(", "));
    gcStringValue::AppendName(text.Append(", "), console.GetStringParam());
    gcStringValue::AppendName(text.Append(", "), console.GetStringParam2());
    return line;
}

template <>
struct tSample<gcTimer> {
    static gcTimer* Make(cMemPool* pool)
    {
        gcTimer* const timer = gcTimer::New(pool, nullptr);
        timer->SetName("Alarm");
        timer->SetLength(1200);
        timer->SetFlag(gcTimer::kFlag_Looping | gcTimer::kFlag_InitiallyActive, true);
        const cPropertyGroup* const records = timer->GetProperties();
        records->FindProperty("Adjust With Difficulty")->SetValue(*timer, true);
        records->FindProperty("Easy length")->SetValue(*timer, cTimeValue(300));
        records->FindProperty("Normal length")->SetValue(*timer, cTimeValue(600));
        timer->GetOnStarted().GetExpressions().AddExpression(tProbe::Make(pool, 1, tProbe::kLog, &timer->GetOnStarted()));
        timer->GetOnCompleted().GetExpressions().AddExpression(tProbe::Make(pool, 4, tProbe::kLog, &timer->GetOnCompleted()));
        return timer;
    }
};

template <>
struct tSample<gcTimerGroup> {
    static gcTimerGroup* Make(cMemPool* pool) { return gcTimerGroup::New(pool, nullptr); }
};

template <>
struct tSample<gcTrigger> {
    static gcTrigger* Make(cMemPool* pool)
    {
        gcTrigger* const trigger = gcTrigger::New(pool, nullptr);
        trigger->SetName("Door");
        trigger->SetVolumeType(eVolume::kBox);
        trigger->SetVolumeBox(mVec3(2.0f, 4.0f, 4.0f));
        const cPropertyGroup* const records = trigger->GetProperties();
        records->FindProperty("Responds To")->SetValue(*trigger, static_cast<int32_t>(gcTrigger::kEntities));
        records->FindProperty("Initially Active")->SetValue(*trigger, false);
        records->FindProperty("Color")->SetValue(*trigger, eColor(0x80FF0000u));
        trigger->GetSearchCategories().SetSize(2, gcEnumEntryRef({}, cSubHandleT<gcEnumerationEntry>(0x00030001u)));
        trigger->GetOnEnter().GetExpressions().AddExpression(tProbe::Make(pool, 1, tProbe::kLog, &trigger->GetOnEnter()));
        trigger->GetOnExit().GetExpressions().AddExpression(tProbe::Make(pool, 3, tProbe::kLog, &trigger->GetOnExit()));
        return trigger;
    }
};

template <>
struct tSample<gcTriggerGroup> {
    static gcTriggerGroup* Make(cMemPool* pool) { return gcTriggerGroup::New(pool, nullptr); }
};

template <>
struct tSample<gcDesiredTimer> {
    static gcDesiredTimer* Make(cMemPool* pool)
    {
        gcDesiredTimer* const reference = gcDesiredTimer::New(pool, nullptr);
        reference->SetHelper(gcDesiredTimerHelper(gcDesiredObjectHelper::kParticipant2));
        return reference;
    }
};

template <>
struct tSample<gcDesiredTrigger> {
    static gcDesiredTrigger* Make(cMemPool* pool)
    {
        gcDesiredTrigger* const reference = gcDesiredTrigger::New(pool, nullptr);
        reference->SetHelper(gcDesiredTriggerHelper(gcDesiredObjectHelper::kTempObject3));
        return reference;
    }
};

inline std::string SampleText(const gcTimer& timer)
{
    gcTimer& t = const_cast<gcTimer&>(timer);
    return std::string(timer.GetName()) + " flags " + std::to_string(timer.GetFlag(gcTimer::kFlag_Looping)) +
           std::to_string(timer.IsInitiallyActive()) + " length " + std::to_string(timer.GetLength()) + " scaled " +
           std::to_string([&] {
               gcTimer::SetDifficulty(0);
               const int easy = timer.GetScaledLength();
               gcTimer::SetDifficulty(1);
               const int normal = timer.GetScaledLength();
               gcTimer::SetDifficulty(2);
               return easy * 10000 + normal;
           }()) +
           "\n" + SampleText(t.GetOnStarted()) + "--\n" + SampleText(t.GetOnUpdated()) + "--\n" +
           SampleText(t.GetOnStopped()) + "--\n" + SampleText(t.GetOnCompleted());
}

inline std::string SampleText(const gcTrigger& trigger)
{
    gcTrigger& t = const_cast<gcTrigger&>(trigger);
    std::string out = std::string(trigger.GetName()) + " initially " + std::to_string(trigger.IsInitiallyActive()) +
                      " responds " + std::to_string(trigger.GetRespondsTo()) + " type " +
                      std::to_string(trigger.GetVolumeType()) + " radius " + std::to_string(trigger.GetVolumeRadius()) +
                      " box " + std::to_string(trigger.GetVolumeBox().y) + " color " +
                      std::to_string(static_cast<uint32_t>(trigger.GetColor())) + " categories";
    for (int i = 0; i < trigger.GetSearchCategories().GetSize(); ++i) {
        out += " " + std::to_string(trigger.GetSearchCategories()[i].sub.GetValue());
    }
    return out + "\n" + SampleText(t.GetOnEnter()) + "--\n" + SampleText(t.GetOnInside()) + "--\n" +
           SampleText(t.GetOnExit());
}

template <>
struct tSample<gcStateDefaultHandler> {
    static gcStateDefaultHandler* Make(cMemPool* pool)
    {
        gcStateMachine* const machine = tScriptData::Get().machine;
        gcStateDefaultHandler* const handler = gcStateDefaultHandler::New(pool, nullptr);
        handler->SetMessage(gcEnumEntryRef({}, cSubHandleT<gcEnumerationEntry>(0x00090002u)));
        handler->SetAction(gcStateHandlerBase::kForceChangeState);
        handler->SetState(gcStateRef(machine, cSubHandleT<gcState>(0x00110001u)));
        handler->GetExceptIn().SetSize(2, gcStateRef(machine, cSubHandleT<gcState>(0x00130000u)));
        return handler;
    }
};

template <>
struct tSample<gcMessageHandler> {
    static gcMessageHandler* Make(cMemPool* pool)
    {
        gcMessageHandler* const handler = gcMessageHandler::New(pool, nullptr);
        handler->SetMessage(gcEnumEntryRef({}, cSubHandleT<gcEnumerationEntry>(0x00050003u)));
        handler->GetEvent()->GetExpressions().AddExpression(tProbe::Make(pool, 8, tProbe::kReturn));
        return handler;
    }
};

// A machine of the Guard family: two states around an empty slot, a function, a default
// handler.
template <>
struct tSample<gcStateMachine> {
    static gcStateMachine* Make(cMemPool* pool)
    {
        gcStateMachine* const machine = gcStateMachine::New(pool, nullptr);
        machine->SetName("Sentry");
        machine->SetParent(tScriptData::Get().machine);
        machine->AddState(tSample<gcState>::Make(pool));
        machine->GetStates().Add(nullptr);
        gcState* const idle = gcState::New(pool, machine);
        idle->SetName("Idle");
        machine->AddState(idle);
        machine->AddFunction(tSample<gcStateFunction>::Make(pool));
        machine->AddDefaultHandler(tSample<gcStateDefaultHandler>::Make(pool));
        machine->SetInitialStateRef(gcStateRef(tScriptData::Get().machine, cSubHandleT<gcState>(0x00150000u)));
        return machine;
    }
};

inline std::string SampleText(const gcStateDefaultHandler& handler)
{
    std::string text = SampleText(static_cast<const gcStateHandlerBase&>(handler));
    for (cArray<gcStateRef>* list : {&const_cast<gcStateDefaultHandler&>(handler).GetExclusiveTo(),
                                     &const_cast<gcStateDefaultHandler&>(handler).GetExceptIn()}) {
        text += " |";
        for (int i = 0; i < list->GetSize(); ++i) {
            text += " " + std::string((*list)[i].handle.GetName()) + "#" + std::to_string((*list)[i].sub.GetValue());
        }
    }
    char line[gcText::kLineSize] = "";
    gcText out(line);
    handler.GetText(out);
    return text + " " + line;
}

inline std::string SampleText(const gcMessageHandler& handler)
{
    gcMessageHandler& run = const_cast<gcMessageHandler&>(handler);
    gcEventParams params;
    float result = 0.0f;
    tProbe::s_runs.clear();
    const bool handled = run.Process(params, gcEventStackData(), &result);
    char line[gcText::kLineSize] = "";
    gcText out(line);
    handler.GetText(out);
    return std::string(line) + (handled ? " handled " : " passed ") + std::to_string(result) + " " +
           std::to_string(handler.GetMessage().sub.GetValue());
}

inline std::string SampleText(const gcStateMachine& machine)
{
    gcStateMachine& m = const_cast<gcStateMachine&>(machine);
    std::string text = std::string(machine.cObject::GetName()) + " of " + m.GetParentHandle().GetName() +
                       " initial " + std::to_string(machine.GetInitialStateRef().sub.GetValue()) + "\n";
    for (int i = 0; i < m.GetStates().GetSize(); ++i) {
        text += m.Get(i) != nullptr ? SampleText(*m.Get(i)) : "<empty>\n";
    }
    for (int i = 0; i < m.GetFunctions().GetSize(); ++i) {
        text += SampleText(*m.GetFunctions().Get(i));
    }
    for (int i = 0; i < m.GetDefaultHandlers().GetSize(); ++i) {
        text += SampleText(*m.GetDefaultHandlers().Get(i)) + "\n";
    }
    return text;
}

// A column of each kind with cells, given as a number and as text.
template <class T>
T* MakeColumn(cMemPool* pool, std::initializer_list<const char16_t*> cells)
{
    T* const column = T::New(pool, nullptr);
    if constexpr (std::is_same_v<T, gcTableColumnStringBuffer>) {
        column->GetProperties()->FindProperty("BufferSize")->SetValue(*column, 8);
    }
    column->SetSize(static_cast<int>(cells.size()));
    int row = 0;
    for (const char16_t* text : cells) {
        column->Set(row++, text, false);
    }
    return column;
}

template <>
struct tSample<gcTableColumnByte> {
    static gcTableColumnByte* Make(cMemPool* pool) { return MakeColumn<gcTableColumnByte>(pool, {u"7", u"255", u"0"}); }
};

template <>
struct tSample<gcTableColumnShort> {
    static gcTableColumnShort* Make(cMemPool* pool) { return MakeColumn<gcTableColumnShort>(pool, {u"-300", u"1"}); }
};

template <>
struct tSample<gcTableColumnFloat> {
    static gcTableColumnFloat* Make(cMemPool* pool) { return MakeColumn<gcTableColumnFloat>(pool, {u"2.5", u"-0.25"}); }
};

template <>
struct tSample<gcTableColumnGUID> {
    static gcTableColumnGUID* Make(cMemPool* pool)
    {
        return MakeColumn<gcTableColumnGUID>(pool, {u"0000000A0000000B", u""});
    }
};

template <>
struct tSample<gcTableColumnStringBuffer> {
    static gcTableColumnStringBuffer* Make(cMemPool* pool)
    {
        return MakeColumn<gcTableColumnStringBuffer>(pool, {u"Axe", u"", u"Hose reel"});
    }
};

// Without a string table: it holds no cells of its own.
template <>
struct tSample<gcTableColumnStringTable> {
    static gcTableColumnStringTable* Make(cMemPool* pool) { return gcTableColumnStringTable::New(pool, nullptr); }
};

template <>
struct tSample<gcTableTemplateGroup> {
    static gcTableTemplateGroup* Make(cMemPool* pool) { return gcTableTemplateGroup::New(pool, nullptr); }
};

inline std::string SampleText(const gcTableColumn& column)
{
    char name[gcTableColumn::kNameSize] = "";
    column.GetName(name);
    std::string out = std::string(name) + (column.IsValid() ? "" : " invalid");
    for (int row = 0; row < column.GetNumCells(); ++row) {
        char16_t text[32] = u"";
        column.Get(row, text, 32);
        char narrow[32] = "";
        cStrCopy(narrow, text, 32);
        out += " [" + std::string(narrow) + "]=" + std::to_string(column.Get(row));
    }
    return out;
}

template <>
struct tSample<gcValTableEntry> {
    static gcValTableEntry* Make(cMemPool* pool)
    {
        gcValTableEntry* const value = gcValTableEntry::New(pool, nullptr);
        value->GetTable().SetHelper(gcDesiredTableTemplateHelper(gcDesiredObjectHelper::kParticipant1));
        value->GetRow() = tConstant::Make(pool, 2.0f);
        value->GetColumn() = tConstant::Make(pool, 5.0f);
        return value;
    }
};

template <>
struct tSample<gcValTableInfo> {
    static gcValTableInfo* Make(cMemPool* pool)
    {
        gcValTableInfo* const value = gcValTableInfo::New(pool, nullptr);
        value->GetTable().SetHelper(gcDesiredTableTemplateHelper(gcDesiredObjectHelper::kTempObject1));
        value->GetIndex() = tConstant::Make(pool, 7.0f);
        return value;
    }
};

// The controller variables of the first participant's parent, each on a variable other than
// its default; the rigid body's names a body.
template <>
struct tSample<gcValRigidBodyControllerVariable> {
    static gcValRigidBodyControllerVariable* Make(cMemPool* pool)
    {
        gcValRigidBodyControllerVariable* const value = gcValRigidBodyControllerVariable::New(pool, nullptr);
        value->GetEntityReference().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1, gcDesiredEntityHelper::kParent));
        value->SetVariable(gcValRigidBodyControllerVariable::BodyMass);
        value->SetSubObjectName(cName("Hull"));
        return value;
    }
};

template <>
struct tSample<gcValBipedControllerVariable> {
    static gcValBipedControllerVariable* Make(cMemPool* pool)
    {
        gcValBipedControllerVariable* const value = gcValBipedControllerVariable::New(pool, nullptr);
        value->GetEntityReference().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1, gcDesiredEntityHelper::kParent));
        value->SetVariable(gcValBipedControllerVariable::WallWalkEnabled);
        return value;
    }
};

template <>
struct tSample<gcValFlyingControllerVariable> {
    static gcValFlyingControllerVariable* Make(cMemPool* pool)
    {
        gcValFlyingControllerVariable* const value = gcValFlyingControllerVariable::New(pool, nullptr);
        value->GetEntityReference().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1, gcDesiredEntityHelper::kParent));
        value->SetVariable(gcValFlyingControllerVariable::UnusedNavMeshAttachment);
        return value;
    }
};

// The participant's parent's originator, and the entity in the slot the first enumeration
// parameter names.
template <>
struct tSample<gcDesiredEntity> {
    static gcDesiredEntity* Make(cMemPool* pool)
    {
        using H = gcDesiredEntityHelper;
        gcDesiredEntity* const reference = gcDesiredEntity::New(pool, nullptr);
        reference->SetHelper(H(H::kParticipant2, H::kParent, H::kOriginator));
        reference->GetRelationshipSlot().SetHelper(
            gcDesiredEnumerationEntryHelper(gcDesiredEnumerationEntryHelper::kEnumParam1, gcDesiredEnumerationEntryHelper::kLast));
        return reference;
    }
};

// The controller variables: an entity found by steps from a participant, a controller entry
// from the frame, and a variable other than the default.
template <class T>
T* ControllerVariableSample(cMemPool* pool, typename std::decay_t<decltype(std::declval<T>().GetVariable())> variable)
{
    T* const value = T::New(pool, nullptr);
    using H = gcDesiredEntityHelper;
    value->GetEntityReference().SetHelper(H(H::kParticipant1, H::kParent));
    value->SetVariable(variable);
    if constexpr (requires { value->GetControllerReference(); }) {
        value->GetControllerReference().SetHelper(gcDesiredEnumerationEntryHelper(
            gcDesiredEnumerationEntryHelper::kEnumParam2, gcDesiredEnumerationEntryHelper::kFirst));
    }
    return value;
}

template <>
struct tSample<gcValEntityControllerVariable> {
    static gcValEntityControllerVariable* Make(cMemPool* pool)
    {
        return ControllerVariableSample<gcValEntityControllerVariable>(pool, gcValEntityControllerVariable::PathLeadTime);
    }
};

template <>
struct tSample<gcValEntityPartialControllerVariable> {
    static gcValEntityPartialControllerVariable* Make(cMemPool* pool)
    {
        return ControllerVariableSample<gcValEntityPartialControllerVariable>(
            pool, gcValEntityPartialControllerVariable::ControllerWeight);
    }
};

template <>
struct tSample<gcValLookAtControllerVariable> {
    static gcValLookAtControllerVariable* Make(cMemPool* pool)
    {
        return ControllerVariableSample<gcValLookAtControllerVariable>(pool, gcValLookAtControllerVariable::LocalPitch);
    }
};

template <>
struct tSample<gcRoomInstance> {
    static gcRoomInstance* Make(cMemPool* pool)
    {
        gcRoomInstance* const instance = gcRoomInstance::New(pool, nullptr);
        instance->SetName("Hall");
        gcEvent& enter = instance->GetOnRoomEnter();
        enter.GetExpressions().AddExpression(tProbe::Make(pool, 1, tProbe::kLog, &enter));
        gcEvent& exit = instance->GetOnRoomExit();
        exit.GetExpressions().AddExpression(tProbe::Make(pool, 2, tProbe::kLog, &exit));
        return instance;
    }
};

inline std::string SampleText(const gcRoomInstance& instance)
{
    gcRoomInstance& i = const_cast<gcRoomInstance&>(instance);
    return std::string(instance.GetName()) + "\nenter:\n" + SampleText(i.GetOnRoomEnter()) + "exit:\n" +
           SampleText(i.GetOnRoomExit());
}

template <>
struct tSample<gcRoomInstanceGroup> {
    static gcRoomInstanceGroup* Make(cMemPool* pool) { return gcRoomInstanceGroup::New(pool, nullptr); }
};

template <>
struct tSample<gcStaticInstance> {
    static gcStaticInstance* Make(cMemPool* pool)
    {
        gcStaticInstance* const instance = gcStaticInstance::New(pool, nullptr);
        instance->SetName("Pillar");
        instance->SetScale(2.5f);
        instance->SetNoFarClip(true);
        return instance;
    }
};

inline std::string SampleText(const gcStaticInstance& instance)
{
    return std::string(instance.GetName()) + " scale " + std::to_string(instance.GetScale()) +
           (instance.IsNoFarClip() ? " no far clip" : "");
}

template <>
struct tSample<gcStaticInstanceGroup> {
    static gcStaticInstanceGroup* Make(cMemPool* pool) { return gcStaticInstanceGroup::New(pool, nullptr); }
};

template <>
struct tSample<gcGenericSubscriber> {
    static gcGenericSubscriber* Make(cMemPool* pool)
    {
        gcGenericSubscriber* const subscriber = gcGenericSubscriber::New(pool, nullptr);
        subscriber->SetMaxItems(7);
        return subscriber;
    }
};

inline std::string SampleText(const gcGenericSubscriber& subscriber)
{
    return "max " + std::to_string(subscriber.GetMaxItems());
}

template <class T>
struct tSettingsSubscriberSample {
    static T* Make(cMemPool* pool) { return T::New(pool, nullptr); }
};

template <>
struct tSample<gcProfileSubscriber> : tSettingsSubscriberSample<gcProfileSubscriber> {};

template <>
struct tSample<gcSaveGameSubscriber> : tSettingsSubscriberSample<gcSaveGameSubscriber> {};

inline std::string SampleText(const cListSubscriber& subscriber)
{
    return std::string(subscriber.GetType()->GetName()) + " items " + std::to_string(subscriber.GetNumItems());
}

template <>
struct tSample<gcDoPlayerSetEntity> {
    static gcDoPlayerSetEntity* Make(cMemPool* pool)
    {
        gcDoPlayerSetEntity* const set = gcDoPlayerSetEntity::New(pool, nullptr);
        set->GetPlayer() = tSample<gcValBinaryOp>::Make(pool);
        set->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant2, gcDesiredEntityHelper::kParent));
        return set;
    }
};

template <>
struct tSample<gcDoPlayerSetViewport> {
    static gcDoPlayerSetViewport* Make(cMemPool* pool)
    {
        gcDoPlayerSetViewport* const set = gcDoPlayerSetViewport::New(pool, nullptr);
        set->GetPlayer() = gcValNumber::Make(pool, 3.0f);
        set->GetViewport() = tSample<gcValUnaryOp>::Make(pool);
        return set;
    }
};

template <>
struct tSample<gcDoPlayerWarp> {
    static gcDoPlayerWarp* Make(cMemPool* pool) { return gcDoPlayerWarp::New(pool, nullptr); }
};

template <>
struct tSample<gcDoChangeState> {
    static gcDoChangeState* Make(cMemPool* pool)
    {
        gcDoChangeState* const change = gcDoChangeState::New(pool, nullptr);
        change->SetState(gcStateRef(tScriptData::Get().machine, cSubHandleT<gcState>(0x00010002u)));
        change->SetForce(true);
        change->GetNextTimer() = tConstant::Make(pool, 1.5f);
        change->SetChild(2, tConstant::Make(pool, 3.0f));
        return change;
    }
};

template <>
struct tSample<gcDoSetEventEnumParam> {
    static gcDoSetEventEnumParam* Make(cMemPool* pool)
    {
        gcDoSetEventEnumParam* const set = gcDoSetEventEnumParam::New(pool, nullptr);
        set->SetParam(gcEventStackData::kEnumParam2);
        set->GetEntry().SetHelper(gcDesiredEnumerationEntryHelper(gcDesiredEnumerationEntryHelper::kEnumParam1,
            gcDesiredEnumerationEntryHelper::kLast));
        set->GetEntry().GetOffset() = tConstant::Make(pool, 1.0f);
        return set;
    }
};

template <>
struct tSample<gcDoSetEventObject> {
    static gcDoSetEventObject* Make(cMemPool* pool)
    {
        gcDoSetEventObject* const set = gcDoSetEventObject::New(pool, nullptr);
        set->SetDestination(gcEventStackData::kTempObject4);
        set->SetObject(tParticipantRef::Make(pool, 2));
        return set;
    }
};

template <>
struct tSample<gcDoSetEventObjectArray> {
    static gcDoSetEventObjectArray* Make(cMemPool* pool)
    {
        gcDoSetEventObjectArray* const set = gcDoSetEventObjectArray::New(pool, nullptr);
        set->SetDestination(gcEventStackData::kTempObject3);
        set->GetObjects().SetSize(2);
        set->GetObjects().Set(1, tParticipantRef::Make(pool, 1));
        set->GetIndex() = tConstant::Make(pool, 1.0f);
        return set;
    }
};

template <>
struct tSample<gcValEnumerationEntry> {
    static gcValEnumerationEntry* Make(cMemPool* pool)
    {
        gcValEnumerationEntry* const entry = gcValEnumerationEntry::New(pool, nullptr);
        entry->GetEntry().SetHelper(gcDesiredEnumerationEntryHelper(gcDesiredEnumerationEntryHelper::kEnumParam2,
            gcDesiredEnumerationEntryHelper::kFirst));
        entry->GetEntry().GetOffset() = tConstant::Make(pool, 2.0f);
        return entry;
    }
};

template <>
struct tSample<gcDoTableQuery> {
    static gcDoTableQuery* Make(cMemPool* pool)
    {
        gcDoTableQuery* const query = gcDoTableQuery::New(pool, nullptr);
        query->SetSortKeyCount(2);
        query->SetSortColumn(0, tConstant::Make(pool, 1.0f));
        query->SetSortDirection(0, tConstant::Make(pool, -1.0f));
        query->SetSortDirection(1, tConstant::Make(pool, 1.0f));
        gcDoReturn* const verdict = gcDoReturn::New(pool, nullptr);
        verdict->SetChild(0, tConstant::Make(pool, 0.0f));
        query->GetSortCompare().GetExpressions().AddExpression(verdict);
        return query;
    }
};

template <>
struct tSample<gcDoTimerActivate> {
    static gcDoTimerActivate* Make(cMemPool* pool)
    {
        gcDoTimerActivate* const restart = gcDoTimerActivate::New(pool, nullptr);
        restart->SetReset(true);
        restart->GetTimer().SetHelper(gcDesiredTimerHelper(gcDesiredObjectHelper::kParticipant2));
        return restart;
    }
};

template <>
struct tSample<gcDoTriggerActivate> {
    static gcDoTriggerActivate* Make(cMemPool* pool)
    {
        gcDoTriggerActivate* const off = gcDoTriggerActivate::New(pool, nullptr);
        off->SetActivate(false);
        return off;
    }
};

template <>
struct tSample<gcDoViewportSetConfig> {
    static gcDoViewportSetConfig* Make(cMemPool* pool)
    {
        gcDoViewportSetConfig* const set = gcDoViewportSetConfig::New(pool, nullptr);
        set->SetAction(gcDoViewportSetConfig::kSetOrtho);
        set->SetConfiguration(gcViewport::k2x2);
        set->GetViewport() = tSample<gcValBinaryOp>::Make(pool);
        return set;
    }
};

template <>
struct tSample<gcValKeyboardState> {
    static gcValKeyboardState* Make(cMemPool* pool)
    {
        gcValKeyboardState* const keyboard = gcValKeyboardState::New(pool, nullptr);
        keyboard->SetState(gcValKeyboardState::kGetKeyValueDown);
        keyboard->SetKey(eInputKeyboard::kEnter);
        keyboard->GetParam() = tSample<gcValUnaryOp>::Make(pool);
        return keyboard;
    }
};

template <>
struct tSample<gcValMouseState> {
    static gcValMouseState* Make(cMemPool* pool)
    {
        gcValMouseState* const mouse = gcValMouseState::New(pool, nullptr);
        mouse->SetState(gcValMouseState::kDownTime);
        mouse->SetButton(eInputMouse::kMiddle);
        return mouse;
    }
};

template <>
struct tSample<gcDoEntityPlayAnimation> {
    static gcDoEntityPlayAnimation* Make(cMemPool* pool)
    {
        gcDoEntityPlayAnimation* const play = gcDoEntityPlayAnimation::New(pool, nullptr);
        play->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1,
            gcDesiredEntityHelper::kParent));
        play->SetAnimationType(gcDoEntityPlayAnimation::kCustom);
        play->GetCustomAnimation().SetHelper(gcDesiredCustomAnimationHelper(gcDesiredObjectHelper::kTempObject2));
        play->GetStartOffset() = gcValNumber::Make(pool, 0.25f);
        return play;
    }
};

template <>
struct tSample<gcDoEntityActivate> {
    static gcDoEntityActivate* Make(cMemPool* pool)
    {
        gcDoEntityActivate* const activate = gcDoEntityActivate::New(pool, nullptr);
        activate->SetActivationMask(cBitmask(0x5u));
        activate->SetAction(gcDoEntityActivate::kDestroy);
        activate->GetFadeTime() = gcValNumber::Make(pool, 0.5f);
        return activate;
    }
};

template <>
struct tSample<gcDoEntitySetPrimaryController> {
    static gcDoEntitySetPrimaryController* Make(cMemPool* pool)
    {
        gcDoEntitySetPrimaryController* const set = gcDoEntitySetPrimaryController::New(pool, nullptr);
        set->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kPlayer2));
        set->GetController() = gcValNumber::Make(pool, 2.0f);
        set->SetForce(true);
        return set;
    }
};

// The message and partial-controller actions: every reference off its default, slots 1 and
// 3 filled, an override, a node index.
template <>
struct tSample<gcDoEntitySendMessage> {
    static gcDoEntitySendMessage* Make(cMemPool* pool)
    {
        using EH = gcDesiredEnumerationEntryHelper;
        gcDoEntitySendMessage* const send = gcDoEntitySendMessage::New(pool, nullptr);
        send->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kTempObject2));
        send->GetMessage().SetHelper(EH(EH::kEnumParam1, EH::kFirst));
        send->SetChild(1, tConstant::Make(pool, 2.0f));
        send->SetChild(3, tConstant::Make(pool, 4.0f));
        send->SetOverrideParams(tSample<gcDesiredEventParams>::Make(pool));
        send->SetStateMachine(gcEntity::kHighLowLevel);
        send->SetDeliveryType(gcDoEntitySendMessage::kNetworkReplicated);
        return send;
    }
};

template <>
struct tSample<gcDoEntitySendPartialControllerMessage> {
    static gcDoEntitySendPartialControllerMessage* Make(cMemPool* pool)
    {
        using EH = gcDesiredEnumerationEntryHelper;
        gcDoEntitySendPartialControllerMessage* const send = gcDoEntitySendPartialControllerMessage::New(pool, nullptr);
        send->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        send->GetController().SetHelper(EH(EH::kEnumParam2, EH::kLast));
        send->GetMessage().SetHelper(EH(EH::kEnumParam1, EH::kFirst));
        send->SetChild(0, tConstant::Make(pool, 1.0f));
        send->SetOverrideParams(tSample<gcDesiredEventParams>::Make(pool));
        return send;
    }
};

template <>
struct tSample<gcDoEntitySetAttractor> {
    static gcDoEntitySetAttractor* Make(cMemPool* pool)
    {
        gcDoEntitySetAttractor* const set = gcDoEntitySetAttractor::New(pool, nullptr);
        set->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
        set->GetAttractor().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kTempObject3));
        set->SetNode(cName("Hand"));
        set->GetNodeIndex() = tConstant::Make(pool, 2.0f);
        return set;
    }
};

template <>
struct tSample<gcDoEntityActivatePartialController> {
    static gcDoEntityActivatePartialController* Make(cMemPool* pool)
    {
        using EH = gcDesiredEnumerationEntryHelper;
        gcDoEntityActivatePartialController* const activate = gcDoEntityActivatePartialController::New(pool, nullptr);
        activate->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kTempObject1));
        activate->SetAction(gcDoEntityActivatePartialController::kDeactivate);
        activate->GetController().SetHelper(EH(EH::kEnumParam2, EH::kFirst));
        return activate;
    }
};

template <>
struct tSample<gcDoEntitySetPartialBodyTimeScale> {
    static gcDoEntitySetPartialBodyTimeScale* Make(cMemPool* pool)
    {
        using EH = gcDesiredEnumerationEntryHelper;
        gcDoEntitySetPartialBodyTimeScale* const scale = gcDoEntitySetPartialBodyTimeScale::New(pool, nullptr);
        scale->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant2));
        scale->GetController().SetHelper(EH(EH::kEnumParam1, EH::kLast));
        scale->GetTimeScale() = tConstant::Make(pool, 0.5f);
        return scale;
    }
};

template <>
struct tSample<gcDoEntityPlayPartialBodyAnimation> {
    static gcDoEntityPlayPartialBodyAnimation* Make(cMemPool* pool)
    {
        gcDoEntityPlayPartialBodyAnimation* const play = gcDoEntityPlayPartialBodyAnimation::New(pool, nullptr);
        play->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant2));
        play->GetController().SetHelper(gcDesiredEnumerationEntryHelper(gcDesiredEnumerationEntryHelper::kEnumParam1,
            gcDesiredEnumerationEntryHelper::kFirst));
        play->SetAnimationType(gcDoEntityPlayAnimation::kCustom);
        play->GetCustomAnimation().SetHelper(gcDesiredCustomAnimationHelper(gcDesiredObjectHelper::kTempObject3));
        play->GetStartOffset() = gcValNumber::Make(pool, 0.75f);
        return play;
    }
};

template <>
struct tSample<gcDoEntityAttack> {
    static gcDoEntityAttack* Make(cMemPool* pool)
    {
        gcDoEntityAttack* const attack = gcDoEntityAttack::New(pool, nullptr);
        attack->SetAttackMode(gcDoEntityAttack::kChainAttack);
        attack->SetAttackType(gcDoEntityAttack::kCustom);
        attack->GetCustomAttack().SetHelper(gcDesiredCustomAttackHelper(gcDesiredObjectHelper::kParticipant1));
        attack->GetBranch() = gcValNumber::Make(pool, 1.0f);
        return attack;
    }
};

template <>
struct tSample<gcDoEntityPartialBodyAttack> {
    static gcDoEntityPartialBodyAttack* Make(cMemPool* pool)
    {
        gcDoEntityPartialBodyAttack* const attack = gcDoEntityPartialBodyAttack::New(pool, nullptr);
        attack->SetAttackMode(gcDoEntityAttack::kForceAttack);
        attack->GetAttack().SetHelper(gcDesiredEnumerationEntryHelper(gcDesiredEnumerationEntryHelper::kEnumParam2,
            gcDesiredEnumerationEntryHelper::kLast));
        attack->GetPartialSlot().SetHelper(gcDesiredEnumerationEntryHelper(gcDesiredEnumerationEntryHelper::kEnumParam1,
            gcDesiredEnumerationEntryHelper::kAsFound));
        return attack;
    }
};

template <>
struct tSample<gcDoEntityPlaySound> {
    static gcDoEntityPlaySound* Make(cMemPool* pool)
    {
        gcDoEntityPlaySound* const play = gcDoEntityPlaySound::New(pool, nullptr);
        play->GetChannel() = gcValNumber::Make(pool, 3.0f);
        play->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        for (const gcDesiredObjectHelper::gcPrimary rule :
            {gcDesiredObjectHelper::kParticipant2, gcDesiredObjectHelper::kTempObject1}) {
            gcDesiredSoundData* const sound = gcDesiredSoundData::New(pool, play);
            sound->SetHelper(gcDesiredSoundDataHelper(rule));
            play->GetSounds().Add(sound);
        }
        play->GetSounds().Add(nullptr);
        return play;
    }
};

// The movement actions: flags off their defaults, references moved off "<Initiator>", an
// event with an action, every value set.
template <>
struct tSample<gcDoEntityAssignPath> {
    static gcDoEntityAssignPath* Make(cMemPool* pool)
    {
        gcDoEntityAssignPath* const assign = gcDoEntityAssignPath::New(pool, nullptr);
        assign->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kTempObject1));
        assign->SetFlag(gcDoEntityAssignPath::kStartClosestOnPath, false);
        assign->SetFlag(gcDoEntityAssignPath::kSnap | gcDoEntityAssignPath::kNoComplete, true);
        assign->GetStartOnPath() = tConstant::Make(pool, 0.25f);
        assign->GetDestinationOnPath() = tConstant::Make(pool, 0.75f);
        gcDoLog* const log = gcDoLog::New(pool, &assign->GetOnCompleted());
        log->SetMessage("arrived");
        assign->GetOnCompleted().GetExpressions().AddExpression(log);
        return assign;
    }
};

template <>
struct tSample<gcDoEntitySetLookAtTarget> {
    static gcDoEntitySetLookAtTarget* Make(cMemPool* pool)
    {
        using EH = gcDesiredEnumerationEntryHelper;
        gcDoEntitySetLookAtTarget* const look = gcDoEntitySetLookAtTarget::New(pool, nullptr);
        look->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        look->GetController().SetHelper(EH(EH::kEnumParam1, EH::kFirst));
        look->SetMode(gcDoEntitySetLookAtTarget::kAlignToEntityNode);
        look->GetTargetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kTempObject2));
        look->SetNode(cName("Head"));
        return look;
    }
};

template <>
struct tSample<gcDoEntitySetGeomCurveTarget> {
    static gcDoEntitySetGeomCurveTarget* Make(cMemPool* pool)
    {
        gcDoEntitySetGeomCurveTarget* const curve = gcDoEntitySetGeomCurveTarget::New(pool, nullptr);
        curve->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant2));
        curve->SetSubGeomIndex(3);
        curve->SetMode(gcDoEntitySetGeomCurveTarget::kSetTargetToPoint);
        curve->GetTargetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kTempObject3));
        curve->SetNode(cName("Tip"));
        return curve;
    }
};

template <>
struct tSample<gcDoEntityApplyRigidBodyImpulse> {
    static gcDoEntityApplyRigidBodyImpulse* Make(cMemPool* pool)
    {
        gcDoEntityApplyRigidBodyImpulse* const push = gcDoEntityApplyRigidBodyImpulse::New(pool, nullptr);
        push->SetApplyType(gcDoEntityApplyRigidBodyImpulse::kApplyForce);
        push->SetLocation(gcDoEntityApplyRigidBodyImpulse::kLinearAngular);
        push->SetHelper(cName("Hull"));
        push->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
        float number = 1.0f;
        for (gcDesiredValue* value : {&push->GetImpulseHeading(), &push->GetImpulsePitch(), &push->GetImpulseForce(),
                 &push->GetAngularAxisHeading(), &push->GetAngularAxisPitch(), &push->GetAngularAmount(),
                 &push->GetLinearX(), &push->GetLinearY(), &push->GetLinearZ()}) {
            *value = tConstant::Make(pool, number);
            number += 1.0f;
        }
        return push;
    }
};

template <>
struct tSample<gcDoEntitySetNextProjectile> {
    static gcDoEntitySetNextProjectile* Make(cMemPool* pool)
    {
        gcDoEntitySetNextProjectile* const link = gcDoEntitySetNextProjectile::New(pool, nullptr);
        link->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kTempObject1));
        link->GetNextProjectile().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
        link->SetNode(cName("Nozzle"));
        return link;
    }
};

template <>
struct tSample<gcDoEntityBipedSetShape> {
    static gcDoEntityBipedSetShape* Make(cMemPool* pool)
    {
        gcDoEntityBipedSetShape* const shape = gcDoEntityBipedSetShape::New(pool, nullptr);
        shape->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        shape->GetColliderShape() = tConstant::Make(pool, 2.0f);
        shape->SetPositionOffset(mVec3(0.5f, -1.0f, 2.0f));
        return shape;
    }
};

// The appearance and shape actions: every operand and reference away from its default.
template <>
struct tSample<gcDoEntitySetSkin> {
    static gcDoEntitySetSkin* Make(cMemPool* pool)
    {
        gcDoEntitySetSkin* const set = gcDoEntitySetSkin::New(pool, nullptr);
        set->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kTempObject1));
        set->SetSkinFromType(gcDoEntitySetSkin::kDesiredEntity);
        set->GetSkinSlot() = tConstant::Make(pool, 1.0f);
        set->GetSkinFromEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant2));
        set->GetDesiredSkin().SetHelper(gcDesiredSkinHelper(gcDesiredObjectHelper::kParticipant1));
        set->GetMaterialSet() = tConstant::Make(pool, 2.0f);
        set->GetSurfaceSet() = tConstant::Make(pool, 3.0f);
        set->GetTransitionTime() = tConstant::Make(pool, 0.5f);
        return set;
    }
};

template <>
struct tSample<gcDoEntitySubGeomOp> {
    static gcDoEntitySubGeomOp* Make(cMemPool* pool)
    {
        gcDoEntitySubGeomOp* const op = gcDoEntitySubGeomOp::New(pool, nullptr);
        op->SetOperation(gcDoEntitySubGeomOp::kSetAttractorEntity);
        op->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        op->GetIndex() = tConstant::Make(pool, 1.0f);
        op->GetTarget().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kTempObject2));
        op->SetNode(cName("Hand"));
        op->GetParam1() = tConstant::Make(pool, 0.5f);
        op->GetParam2() = tConstant::Make(pool, 2.0f);
        return op;
    }
};

template <>
struct tSample<gcDoEntitySetScale> {
    static gcDoEntitySetScale* Make(cMemPool* pool)
    {
        gcDoEntitySetScale* const scale = gcDoEntitySetScale::New(pool, nullptr);
        scale->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        scale->GetScale() = tConstant::Make(pool, 2.0f);
        scale->SetScaleType(gcDoEntitySetScale::kXZ);
        return scale;
    }
};

template <>
struct tSample<gcDoEntitySetCollisionMask> {
    static gcDoEntitySetCollisionMask* Make(cMemPool* pool)
    {
        gcDoEntitySetCollisionMask* const mask = gcDoEntitySetCollisionMask::New(pool, nullptr);
        mask->SetMask(cBitmask(0x9u));
        mask->GetTargetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        mask->GetSourceEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kTempObject1));
        return mask;
    }
};

template <>
struct tSample<gcDoPortalActivate> {
    static gcDoPortalActivate* Make(cMemPool* pool)
    {
        gcDoPortalActivate* const portal = gcDoPortalActivate::New(pool, nullptr);
        portal->SetActivate(false);
        portal->GetPortal().SetHelper(gcDesiredPortalHelper(gcDesiredObjectHelper::kParticipant1));
        return portal;
    }
};

// The camera values: a camera reference by entity steps and by viewport, so the embedded
// reference's kind and entity reference both round-trip.
template <>
struct tSample<gcValCameraVariable> {
    static gcValCameraVariable* Make(cMemPool* pool)
    {
        using H = gcDesiredEntityHelper;
        gcValCameraVariable* const value = gcValCameraVariable::New(pool, nullptr);
        value->GetCamera().GetEntity().SetHelper(H(H::kParticipant2, H::kParent));
        value->SetCinematicChannel(true);
        value->SetVar(gcValCameraVariable::DesiredFollowDistance);
        return value;
    }
};

template <>
struct tSample<gcValCameraIsValid> {
    static gcValCameraIsValid* Make(cMemPool* pool)
    {
        gcValCameraIsValid* const value = gcValCameraIsValid::New(pool, nullptr);
        value->GetCamera().SetCameraType(gcDesiredCamera::kViewport4);
        return value;
    }
};

template <>
struct tSample<gcValCameraValue> {
    static gcValCameraValue* Make(cMemPool* pool) { return gcValCameraValue::New(pool, nullptr); }
};

template <>
struct tSample<gcValCameraFollowEntity3rdVariable> {
    static gcValCameraFollowEntity3rdVariable* Make(cMemPool* pool)
    {
        return gcValCameraFollowEntity3rdVariable::New(pool, nullptr);
    }
};

// The camera actions, each on a camera other than the default, with every operand they keep.
template <class T>
T* CameraModeSample(cMemPool* pool)
{
    T* const mode = T::New(pool, nullptr);
    mode->GetCamera().SetCameraType(gcDesiredCamera::kViewport2);
    mode->GetBlendLength() = gcValNumber::Make(pool, 1.5f);
    mode->SetCinematicChannel(true);
    return mode;
}

template <>
struct tSample<gcDoCameraFollowEntity> {
    static gcDoCameraFollowEntity* Make(cMemPool* pool)
    {
        gcDoCameraFollowEntity* const follow = CameraModeSample<gcDoCameraFollowEntity>(pool);
        follow->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kPlayer2));
        follow->SetMode(gcDoCameraFollowEntity::kWithAvoidance);
        return follow;
    }
};

template <>
struct tSample<gcDoCameraLookFromPoint> {
    static gcDoCameraLookFromPoint* Make(cMemPool* pool)
    {
        gcDoCameraLookFromPoint* const look = CameraModeSample<gcDoCameraLookFromPoint>(pool);
        look->GetPoint().SetHelper(gcDesiredPointHelper(gcDesiredObjectHelper::kTempObject2));
        look->GetAtEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        return look;
    }
};

template <>
struct tSample<gcDoCameraLookFromEntityNode> {
    static gcDoCameraLookFromEntityNode* Make(cMemPool* pool)
    {
        gcDoCameraLookFromEntityNode* const look = CameraModeSample<gcDoCameraLookFromEntityNode>(pool);
        look->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant3));
        look->SetNode(cName("Hand"));
        look->GetNodeIndex() = gcValNumber::Make(pool, 2.0f);
        look->SetPositionAtNear(true);
        return look;
    }
};

template <>
struct tSample<gcDoCameraOp> {
    static gcDoCameraOp* Make(cMemPool* pool)
    {
        gcDoCameraOp* const op = gcDoCameraOp::New(pool, nullptr);
        op->GetCamera().SetCameraType(gcDesiredCamera::kCurrent);
        op->SetOp(gcDoCameraOp::kManagerEntity);
        op->SetCinematicChannel(true);
        op->GetValue() = gcValNumber::Make(pool, 3.0f);
        op->GetBlendTime() = tSample<gcValUnaryOp>::Make(pool);
        op->SetMask(cBitmask(0x5u));
        op->SetColor(eColor(0xFF204060u));
        op->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kMap));
        return op;
    }
};

template <>
struct tSample<gcDoCameraForceUpdate> {
    static gcDoCameraForceUpdate* Make(cMemPool* pool)
    {
        gcDoCameraForceUpdate* const update = gcDoCameraForceUpdate::New(pool, nullptr);
        update->GetCamera().SetCameraType(gcDesiredCamera::kViewport5);
        return update;
    }
};

// A show on viewport 2's camera with an offset transition, parameters, a participant, the
// temp and both events.
template <>
struct tSample<gcDoUIShowDialog> {
    static gcDoUIShowDialog* Make(cMemPool* pool)
    {
        gcDoUIShowDialog* const show = gcDoUIShowDialog::New(pool, nullptr);
        show->SetCurrentUI(false);
        show->GetCamera().SetCameraType(gcDesiredCamera::kViewport2);
        show->GetDialog().SetHelper(gcDesiredUIDialogHelper(gcDesiredObjectHelper::kParticipant1));
        show->SetFlags(gcDoUIShowDialog::kOverrideTransition, true);
        show->SetTransition(gcUIDialog::kOffset);
        show->GetTransitionTimeValue().SetValue(gcValNumber::Make(pool, 0.5f));
        show->SetOffsets(mVec2(0.0f, -40.0f), mVec2(0.0f, 0.0f));
        show->GetParam(0).SetValue(gcValNumber::Make(pool, 2.0f));
        show->GetParam(2).SetValue(tSample<gcValUnaryOp>::Make(pool));
        gcDesiredUIDialog* const participant = gcDesiredUIDialog::New(pool, show);
        participant->SetHelper(gcDesiredUIDialogHelper(gcDesiredObjectHelper::kTempObject2));
        show->SetParticipant(0, participant);
        show->SetAssignToTemp(true, gcEventStackData::kTempObject3);
        show->MakeOnShown()->GetExpressions().AddExpression(gcDoBreak::New(pool, nullptr));
        show->MakeOnHidden()->GetExpressions().AddExpression(gcDoBreak::New(pool, nullptr));
        return show;
    }
};

// The heat and water requests: a point's location after a delay, and the entity's at once.
template <class A>
struct tFireApplySample {
    static A* Make(cMemPool* pool)
    {
        A* const apply = A::New(pool, nullptr);
        apply->SetLocationType(kFireLocationPoint);
        apply->GetAmount() = gcValNumber::Make(pool, 40.0f);
        apply->GetRadius() = tSample<gcValUnaryOp>::Make(pool);
        apply->GetPoint().SetHelper(gcDesiredPointHelper(gcDesiredObjectHelper::kTempObject3));
        apply->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        apply->GetDelay() = gcValNumber::Make(pool, 1.5f);
        return apply;
    }
};
template <>
struct tSample<gcDoFireMgrApplyHeat> : tFireApplySample<gcDoFireMgrApplyHeat> {};
template <>
struct tSample<gcDoFireMgrApplyWater> : tFireApplySample<gcDoFireMgrApplyWater> {};

template <>
struct tSample<gcDoFireMgrBuildScorchData> {
    static gcDoFireMgrBuildScorchData* Make(cMemPool* pool) { return gcDoFireMgrBuildScorchData::New(pool, nullptr); }
};

// The volume actions: each a volume of its own rule.
template <>
struct tSample<gcDoFireVolumeExtinguish> {
    static gcDoFireVolumeExtinguish* Make(cMemPool* pool)
    {
        gcDoFireVolumeExtinguish* const extinguish = gcDoFireVolumeExtinguish::New(pool, nullptr);
        extinguish->GetFireVolume().SetHelper(gcDesiredFireVolumeHelper(gcDesiredObjectHelper::kParticipant2));
        extinguish->SetFirePaths(false);
        return extinguish;
    }
};

template <>
struct tSample<gcDoFireVolumeRegisterNoScorch> {
    static gcDoFireVolumeRegisterNoScorch* Make(cMemPool* pool)
    {
        gcDoFireVolumeRegisterNoScorch* const noScorch = gcDoFireVolumeRegisterNoScorch::New(pool, nullptr);
        noScorch->GetFireVolume().SetHelper(gcDesiredFireVolumeHelper(gcDesiredObjectHelper::kTempObject5));
        return noScorch;
    }
};

template <>
struct tSample<gcDoFireVolumeIgnite> {
    static gcDoFireVolumeIgnite* Make(cMemPool* pool)
    {
        gcDoFireVolumeIgnite* const ignite = gcDoFireVolumeIgnite::New(pool, nullptr);
        ignite->GetFireVolume().SetHelper(gcDesiredFireVolumeHelper(gcDesiredObjectHelper::kIterator));
        return ignite;
    }
};

template <>
struct tSample<gcDoFireMgrRegisterSurfaces> {
    static gcDoFireMgrRegisterSurfaces* Make(cMemPool* pool)
    {
        gcDoFireMgrRegisterSurfaces* const surfaces = gcDoFireMgrRegisterSurfaces::New(pool, nullptr);
        surfaces->GetTemplates().SetSize(2, {});
        return surfaces;
    }
};

template <>
struct tSample<gcDoFireVolumeDisableSurfaces> {
    static gcDoFireVolumeDisableSurfaces* Make(cMemPool* pool)
    {
        gcDoFireVolumeDisableSurfaces* const surfaces = gcDoFireVolumeDisableSurfaces::New(pool, nullptr);
        surfaces->GetFireVolume().SetHelper(gcDesiredFireVolumeHelper(gcDesiredObjectHelper::kTempObject1));
        surfaces->SetEnable(true);
        return surfaces;
    }
};

template <>
struct tSample<gcValFireMgrVariable> {
    static gcValFireMgrVariable* Make(cMemPool* pool)
    {
        gcValFireMgrVariable* const variable = gcValFireMgrVariable::New(pool, nullptr);
        variable->SetVar(gcFireMgr::kRoFcRealFlameCount);
        return variable;
    }
};

template <>
struct tSample<gcDoPlay2dSound> {
    static gcDoPlay2dSound* Make(cMemPool* pool)
    {
        gcDoPlay2dSound* const sound = gcDoPlay2dSound::New(pool, nullptr);
        sound->SetAction(gcDoPlay2dSound::kHasBeenCanceled);
        sound->GetSound().SetHelper(gcDesiredSoundDataHelper(gcDesiredObjectHelper::kParticipant1));
        sound->GetFadeTime() = gcValNumber::Make(pool, 0.75f);
        return sound;
    }
};

template <>
struct tSample<gcDoPrecacheTextures> {
    static gcDoPrecacheTextures* Make(cMemPool* pool)
    {
        gcDoPrecacheTextures* const precache = gcDoPrecacheTextures::New(pool, nullptr);
        precache->GetMaterials().SetSize(3, {});
        return precache;
    }
};

// The heat from the back-left of the first participant's parent.
template <>
struct tSample<gcValFireContHumanVariable> {
    static gcValFireContHumanVariable* Make(cMemPool* pool)
    {
        gcValFireContHumanVariable* const value = gcValFireContHumanVariable::New(pool, nullptr);
        value->GetEntityReference().SetHelper(
            gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1, gcDesiredEntityHelper::kParent));
        value->SetVariable(gcValFireContHumanVariable::kRoHeatBackLeft);
        return value;
    }
};

template <>
struct tSample<gcValEntityDirection> {
    static gcValEntityDirection* Make(cMemPool* pool)
    {
        gcValEntityDirection* const value = gcValEntityDirection::New(pool, nullptr);
        value->SetDirection(gcValEntityDirection::kPitch);
        value->SetTargetType(gcValEntityDirection::kEntity);
        value->GetToEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        value->SetFromNode(cName("Head"));
        value->GetFromNodeIndex().SetValue(gcValNumber::Make(pool, 1.0f));
        value->SetToNode(cName("Chest"));
        value->SetAdjustment(gcValEntityDirection::kLeadTarget);
        value->GetShotSpeed().SetValue(gcValNumber::Make(pool, 30.0f));
        value->SetOffsetType(gcValEntityDirection::kWorldZ);
        value->GetZOffsetOrRadius().SetValue(gcValNumber::Make(pool, 0.5f));
        value->SetRelative(true);
        value->SetForceSameTime(true);
        value->GetToCamera().SetCameraType(gcDesiredCamera::kViewport2);
        return value;
    }
};

template <>
struct tSample<gcValEntityDistance> {
    static gcValEntityDistance* Make(cMemPool* pool)
    {
        gcValEntityDistance* const value = gcValEntityDistance::New(pool, nullptr);
        value->GetToEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        value->SetFromNode(cName("Hand"));
        value->SetToNode(cName("Head"));
        value->GetToNodeIndex().SetValue(gcValNumber::Make(pool, 2.0f));
        value->SetTargetType(gcValEntityDistance::kPoint);
        value->SetAxis(gcValEntityDistance::kXYPlane);
        value->SetSquared(true);
        value->SetRelative(true);
        return value;
    }
};

template <>
struct tSample<gcValEntityScreenValue> {
    static gcValEntityScreenValue* Make(cMemPool* pool)
    {
        gcValEntityScreenValue* const value = gcValEntityScreenValue::New(pool, nullptr);
        value->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        value->SetHelperNode(cName("Head"));
        value->GetCamera().SetCameraType(gcDesiredCamera::kViewport3);
        value->SetValue(gcValEntityScreenValue::kXYZPos);
        value->SetAdjustment(gcValEntityScreenValue::kUseGravityScale);
        value->GetShotSpeed().SetValue(gcValNumber::Make(pool, 40.0f));
        value->GetShotGravityScale().SetValue(gcValNumber::Make(pool, 2.0f));
        value->GetWorldZOffset().SetValue(gcValNumber::Make(pool, 0.5f));
        return value;
    }
};

template <>
struct tSample<gcValBestAimHeading> {
    static gcValBestAimHeading* Make(cMemPool* pool)
    {
        gcValBestAimHeading* const value = gcValBestAimHeading::New(pool, nullptr);
        value->GetFromEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kPlayer1));
        value->SetFromNode(cName("Muzzle"));
        value->GetToEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        return value;
    }
};

template <>
struct tSample<gcValBestAimPitch> {
    static gcValBestAimPitch* Make(cMemPool* pool)
    {
        gcValBestAimPitch* const value = gcValBestAimPitch::New(pool, nullptr);
        value->GetFromEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kPlayer1));
        value->SetFromNode(cName("Muzzle"));
        value->GetToEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        return value;
    }
};

template <>
struct tSample<gcValEntityPathDistance> {
    static gcValEntityPathDistance* Make(cMemPool* pool)
    {
        gcValEntityPathDistance* const value = gcValEntityPathDistance::New(pool, nullptr);
        value->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        value->SetReserved(0x01020304u);
        value->SetDistance(gcValEntityPathDistance::kDistanceAlongUnits);
        value->SetDestination(gcValEntityPathDistance::kPathTPos);
        value->GetPathT().SetValue(gcValNumber::Make(pool, 1.5f));
        return value;
    }
};

template <>
struct tSample<gcValEntityPathDirection> {
    static gcValEntityPathDirection* Make(cMemPool* pool)
    {
        gcValEntityPathDirection* const value = gcValEntityPathDirection::New(pool, nullptr);
        value->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        value->SetAxis(gcValEntityPathDirection::kRollAt);
        value->SetDestination(gcValEntityPathDirection::kCurrentPos);
        value->SetReserved(0x0A0B0C0Du);
        return value;
    }
};

template <>
struct tSample<gcValPointValue> {
    static gcValPointValue* Make(cMemPool* pool)
    {
        gcValPointValue* const value = gcValPointValue::New(pool, nullptr);
        value->SetPointType(gcValPointValue::kEventLocation);
        value->SetVariable(gcValPointValue::kZ);
        value->GetPoint().SetHelper(gcDesiredPointHelper(gcDesiredObjectHelper::kTempObject2));
        return value;
    }
};

template <>
struct tSample<gcValNavMeshDirection> {
    static gcValNavMeshDirection* Make(cMemPool* pool)
    {
        gcValNavMeshDirection* const value = gcValNavMeshDirection::New(pool, nullptr);
        value->GetFrom().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        gcDesiredEntity* const to = gcDesiredEntity::New(pool, nullptr);
        to->SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kPlayer1));
        value->SetTo(to);
        value->SetIterations(7);
        value->SetFlag(gcValNavMeshDirection::kStoreXYDistanceInTemp | gcValNavMeshDirection::kSaveDestinationInEntity,
            true);
        value->SetToNode(cName("Chest"));
        value->SetTemp(gcEventStackData::kTemp4);
        return value;
    }
};

template <>
struct tSample<gcValEntityVelocity> {
    static gcValEntityVelocity* Make(cMemPool* pool)
    {
        gcValEntityVelocity* const value = gcValEntityVelocity::New(pool, nullptr);
        value->GetEntity().SetHelper(
            gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant2, gcDesiredEntityHelper::kOriginator));
        value->SetDirection(gcValEntityVelocity::kForward);
        return value;
    }
};

template <>
struct tSample<gcValFireContVariable> {
    static gcValFireContVariable* Make(cMemPool* pool)
    {
        gcValFireContVariable* const value = gcValFireContVariable::New(pool, nullptr);
        value->GetEntityReference().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kTempObject2));
        value->SetVariable(gcValFireContVariable::kRoHeatTotal);
        return value;
    }
};

template <>
struct tSample<gcValFireDetectorVariable> {
    static gcValFireDetectorVariable* Make(cMemPool* pool)
    {
        gcValFireDetectorVariable* const value = gcValFireDetectorVariable::New(pool, nullptr);
        value->GetReference().SetHelper(gcDesiredFireDetectorHelper(gcDesiredObjectHelper::kTempObject4));
        value->SetVariable(gcValFireDetectorVariable::kRoHeatTotal);
        return value;
    }
};

template <>
struct tSample<gcValFireVolumeVariable> {
    static gcValFireVolumeVariable* Make(cMemPool* pool)
    {
        gcValFireVolumeVariable* const value = gcValFireVolumeVariable::New(pool, nullptr);
        value->GetReference().SetHelper(gcDesiredFireVolumeHelper(gcDesiredObjectHelper::kParticipant3));
        value->SetVariable(gcValFireVolumeVariable::kLength);
        return value;
    }
};

template <>
struct tSample<gcValFireContGasJetVariable> {
    static gcValFireContGasJetVariable* Make(cMemPool* pool)
    {
        gcValFireContGasJetVariable* const value = gcValFireContGasJetVariable::New(pool, nullptr);
        value->GetEntityReference().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant3));
        value->SetVariable(gcValFireContGasJetVariable::kIsGasOn);
        return value;
    }
};

template <>
struct tSample<gcValObjectIsValid> {
    static gcValObjectIsValid* Make(cMemPool* pool)
    {
        gcValObjectIsValid* const value = gcValObjectIsValid::New(pool, nullptr);
        value->SetObject(gcDesiredEntity::New(pool, nullptr));
        return value;
    }
};

template <>
struct tSample<gcValObjectHasCategory> {
    static gcValObjectHasCategory* Make(cMemPool* pool)
    {
        gcValObjectHasCategory* const value = gcValObjectHasCategory::New(pool, nullptr);
        value->SetObject(gcDesiredEntityTemplate::New(pool, nullptr));
        value->GetCategory().SetHelper(gcDesiredEnumerationEntryHelper(gcDesiredEnumerationEntryHelper::kEnumParam1,
            gcDesiredEnumerationEntryHelper::kAsFound));
        return value;
    }
};

template <>
struct tSample<gcValObjectHasRelation> {
    static gcValObjectHasRelation* Make(cMemPool* pool)
    {
        gcValObjectHasRelation* const value = gcValObjectHasRelation::New(pool, nullptr);
        value->SetObject(gcDesiredEntity::New(pool, nullptr));
        value->GetRelationship().SetHelper(gcDesiredEnumerationEntryHelper(gcDesiredEnumerationEntryHelper::kEnumParam2,
            gcDesiredEnumerationEntryHelper::kAsFound));
        value->SetConfirmRelationSet(true);
        return value;
    }
};

// The entity state tests: each with the second participant as its entity and its own
// fields away from their defaults.
template <class T>
T* MakeEntityStateTest(cMemPool* pool)
{
    T* const value = T::New(pool, nullptr);
    value->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant2));
    return value;
}
inline gcDesiredEnumerationEntryHelper FirstEnumParam()
{
    return gcDesiredEnumerationEntryHelper(gcDesiredEnumerationEntryHelper::kEnumParam1,
        gcDesiredEnumerationEntryHelper::kAsFound);
}

template <>
struct tSample<gcValEntityIsValid> {
    static gcValEntityIsValid* Make(cMemPool* pool)
    {
        gcValEntityIsValid* const value = MakeEntityStateTest<gcValEntityIsValid>(pool);
        value->SetByTemplate(true);
        return value;
    }
};

template <>
struct tSample<gcValEntityIsActive> {
    static gcValEntityIsActive* Make(cMemPool* pool) { return MakeEntityStateTest<gcValEntityIsActive>(pool); }
};

template <>
struct tSample<gcValEntityIsLocallyControlled> {
    static gcValEntityIsLocallyControlled* Make(cMemPool* pool)
    {
        return MakeEntityStateTest<gcValEntityIsLocallyControlled>(pool);
    }
};

template <>
struct tSample<gcValEntityIsAttacking> {
    static gcValEntityIsAttacking* Make(cMemPool* pool)
    {
        gcValEntityIsAttacking* const value = MakeEntityStateTest<gcValEntityIsAttacking>(pool);
        value->SetAttackType(gcValEntityIsAttacking::kPartialBodyAttack);
        value->GetPartialSlot().SetHelper(FirstEnumParam());
        return value;
    }
};

template <>
struct tSample<gcValEntityIsInFluid> {
    static gcValEntityIsInFluid* Make(cMemPool* pool)
    {
        gcValEntityIsInFluid* const value = MakeEntityStateTest<gcValEntityIsInFluid>(pool);
        value->SetHelper(cName("Feet"));
        return value;
    }
};

template <>
struct tSample<gcValEntityHasAnimation> {
    static gcValEntityHasAnimation* Make(cMemPool* pool)
    {
        gcValEntityHasAnimation* const value = MakeEntityStateTest<gcValEntityHasAnimation>(pool);
        value->GetAnimation().SetHelper(FirstEnumParam());
        return value;
    }
};

template <>
struct tSample<gcValEntityHasConstants> {
    static gcValEntityHasConstants* Make(cMemPool* pool) { return MakeEntityStateTest<gcValEntityHasConstants>(pool); }
};

template <>
struct tSample<gcValEntityHasVariables> {
    static gcValEntityHasVariables* Make(cMemPool* pool) { return MakeEntityStateTest<gcValEntityHasVariables>(pool); }
};

template <>
struct tSample<gcValEntityHasTimeSince> {
    static gcValEntityHasTimeSince* Make(cMemPool* pool)
    {
        gcValEntityHasTimeSince* const value = MakeEntityStateTest<gcValEntityHasTimeSince>(pool);
        value->GetTimeSince().SetHelper(FirstEnumParam());
        return value;
    }
};

template <>
struct tSample<gcValHasPartialController> {
    static gcValHasPartialController* Make(cMemPool* pool)
    {
        gcValHasPartialController* const value = MakeEntityStateTest<gcValHasPartialController>(pool);
        value->GetPartialController().SetHelper(FirstEnumParam());
        value->SetConfirmActive(true);
        return value;
    }
};

template <>
struct tSample<gcValEntityPrimaryController> {
    static gcValEntityPrimaryController* Make(cMemPool* pool)
    {
        gcValEntityPrimaryController* const value = MakeEntityStateTest<gcValEntityPrimaryController>(pool);
        value->SetController(gcValEntityPrimaryController::kPrevious);
        return value;
    }
};

template <>
struct tSample<gcValEntityVariable> {
    static gcValEntityVariable* Make(cMemPool* pool)
    {
        gcValEntityVariable* const value = MakeEntityStateTest<gcValEntityVariable>(pool);
        value->GetVariable().SetHelper(FirstEnumParam());
        return value;
    }
};

template <>
struct tSample<gcValEntityConstant> {
    static gcValEntityConstant* Make(cMemPool* pool)
    {
        gcValEntityConstant* const value = MakeEntityStateTest<gcValEntityConstant>(pool);
        value->GetConstant().SetHelper(FirstEnumParam());
        return value;
    }
};

template <>
struct tSample<gcValEntityTimeSince> {
    static gcValEntityTimeSince* Make(cMemPool* pool)
    {
        gcValEntityTimeSince* const value = MakeEntityStateTest<gcValEntityTimeSince>(pool);
        value->GetTimeSince().SetHelper(FirstEnumParam());
        return value;
    }
};

template <>
struct tSample<gcValEntityColor> {
    static gcValEntityColor* Make(cMemPool* pool)
    {
        gcValEntityColor* const value = MakeEntityStateTest<gcValEntityColor>(pool);
        value->SetVariable(gcValEntityColor::kAlpha);
        return value;
    }
};

template <>
struct tSample<gcValEntitySoundFrequency> {
    static gcValEntitySoundFrequency* Make(cMemPool* pool)
    {
        gcValEntitySoundFrequency* const value = MakeEntityStateTest<gcValEntitySoundFrequency>(pool);
        value->GetChannel() = gcValNumber::Make(pool, 2.0f);
        value->SetSetVolume(true);
        value->SetUseSemitones(false);
        value->SetFade(false);
        return value;
    }
};

template <>
struct tSample<gcValFireContExplodeableVariable> {
    static gcValFireContExplodeableVariable* Make(cMemPool* pool)
    {
        gcValFireContExplodeableVariable* const variable = gcValFireContExplodeableVariable::New(pool, nullptr);
        variable->SetVar(gcValFireContExplodeableVariable::kExplode);
        return variable;
    }
};

template <>
struct tSample<gcValFireContDynamicObjVariable> {
    static gcValFireContDynamicObjVariable* Make(cMemPool* pool)
    {
        gcValFireContDynamicObjVariable* const value = gcValFireContDynamicObjVariable::New(pool, nullptr);
        value->GetEntityReference().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        value->SetVariable(gcValFireContDynamicObjVariable::IsDamagedByFire);
        return value;
    }
};

template <>
struct tSample<gcDoEntitySpawn> {
    static gcDoEntitySpawn* Make(cMemPool* pool)
    {
        using A = gcDoEntitySpawn;
        A* const spawn = A::New(pool, nullptr);
        spawn->GetTemplate().SetHelper(gcDesiredEntityTemplateHelper(gcDesiredObjectHelper::kTempObject2));
        spawn->SetLocation(A::kFromEntity);
        spawn->GetOnFromEntity().SetHelper(
            gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1, gcDesiredEntityHelper::kParent));
        spawn->SetOnFromNode(cName("Muzzle"));
        spawn->SetTargetType(A::kTargetEntity);
        spawn->GetTargetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant2));
        spawn->SetTargetNode(cName("Head"));
        spawn->SetAdjustment(A::kLeadTarget);
        spawn->SetOnlyWithinTolerance(true);
        spawn->SetActivate(false);
        spawn->SetAssignToTemp(true, gcEventStackData::kTempObject3);
        spawn->SetHighTrajectory(true);
        spawn->SetForceSameTime(true);
        spawn->SetOffsetColliderHeight(true);
        float number = 1.0f;
        for (gcDesiredValue* value :
             {&spawn->GetNodeIndex(), &spawn->GetInitialSpeed(), &spawn->GetTargetNodeIndex(),
              &spawn->GetHeadingTolerance(), &spawn->GetPitchTolerance(), &spawn->GetRandomHeadingVariance(),
              &spawn->GetRandomPitchVariance(), &spawn->GetShotGravityScale(), &spawn->GetHeadingOffset(),
              &spawn->GetPitchOffset(), &spawn->GetRollOffset(), &spawn->GetInitialControllerSlot(),
              &spawn->GetInitialHeading(), &spawn->GetInitialPitch(), &spawn->GetInitialRoll(),
              &spawn->GetOverrideSrcHeading(), &spawn->GetOverrideSrcPitch(), &spawn->GetFadeTime(),
              &spawn->GetYOffset()}) {
            *value = gcValNumber::Make(pool, number);
            number += 1.0f;
        }
        return spawn;
    }
};

// A lerp to a camera with every operand, rotation type and reference held.
template <>
struct tSample<gcDoEntityMoveToPoint> {
    static gcDoEntityMoveToPoint* Make(cMemPool* pool)
    {
        using A = gcDoEntityMoveToPoint;
        A* const move = A::New(pool, nullptr);
        move->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        move->GetPoint().SetHelper(gcDesiredPointHelper(gcDesiredObjectHelper::kTempObject2));
        move->GetTargetEntity().SetHelper(
            gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant2, gcDesiredEntityHelper::kParent));
        move->GetCamera().SetCameraType(gcDesiredCamera::kViewport2);
        move->SetDestinationType(A::kCamera);
        move->SetOffsetRotation(A::kOffsetSource);
        move->SetFinalRotation(A::kFinalDestination);
        move->SetFlags(A::kLerpToDestination | A::kOffsetHeightLocal | A::kEntitySnapshot);
        move->SetToNode(cName("Hand"));
        move->SetNetReplicate(true);
        float number = 1.0f;
        for (int i = 0; i < 3; ++i) {
            for (gcDesiredValue* value : {&move->GetOffset(i), &move->GetOffsetOverride(i), &move->GetFinalOverride(i)}) {
                *value = gcValNumber::Make(pool, number);
                number += 1.0f;
            }
        }
        move->GetLerpTime() = gcValNumber::Make(pool, 1.5f);
        move->GetNodeIndex() = gcValNumber::Make(pool, 2.0f);
        return move;
    }
};

// A random pick on linked meshes from <Participant1> away from a point, with both nodes and
// both operands held.
template <>
struct tSample<gcDoQueryNavMesh> {
    static gcDoQueryNavMesh* Make(cMemPool* pool)
    {
        gcDoQueryNavMesh* const query = gcDoQueryNavMesh::New(pool, nullptr);
        gcDesiredEntity* const source = gcDesiredEntity::New(pool, query);
        source->SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        query->SetSourceObject(source);
        gcDesiredPoint* const away = gcDesiredPoint::New(pool, query);
        away->SetHelper(gcDesiredPointHelper(gcDesiredObjectHelper::kTempObject2));
        query->SetDestObject(away);
        query->GetHeadingOffset() = gcValNumber::Make(pool, 45.0f);
        query->GetDistance() = gcValNumber::Make(pool, 3.0f);
        query->SetSourceNode(cName("Feet"));
        query->SetDestNode(cName("Base"));
        query->SetQueryType(gcDoQueryNavMesh::kRandomOnLinkedMesh);
        return query;
    }
};

// The hose's fog from its second nozzle, with every stream setting held.
template <>
struct tSample<gcDoParticleSpawn> {
    static gcDoParticleSpawn* Make(cMemPool* pool)
    {
        gcDoParticleSpawn* const spawn = gcDoParticleSpawn::New(pool, nullptr);
        spawn->SetLocation(gcDoParticleSpawn::kFogNozzle);
        spawn->GetFromEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        spawn->SetFromNode(cName("Nozzle"));
        spawn->GetNodeIndex() = gcValNumber::Make(pool, 2.0f);
        spawn->GetStreamNum() = gcValNumber::Make(pool, 1.0f);
        spawn->GetHeading() = tSample<gcValUnaryOp>::Make(pool);
        spawn->GetMaxLength() = gcValNumber::Make(pool, 6.0f);
        spawn->SetLastSpawned(true);
        return spawn;
    }
};

inline std::string SampleText(const gcDoParticleSpawn& spawn)
{
    return SampleText(static_cast<const gcExpression&>(spawn)) + "stream " + SampleText(*spawn.GetStreamNum().Get()) +
           "heading " + SampleText(*spawn.GetHeading().Get()) + "max " + SampleText(*spawn.GetMaxLength().Get()) +
           (spawn.IsLastSpawned() ? "last" : "");
}

template <>
struct tSample<gcDoDecalSpawn> {
    static gcDoDecalSpawn* Make(cMemPool* pool)
    {
        gcDoDecalSpawn* const spawn = gcDoDecalSpawn::New(pool, nullptr);
        spawn->SetSize(0.75f);
        spawn->SetRandomRoll(false);
        spawn->GetRoll() = tSample<gcValBinaryOp>::Make(pool);
        return spawn;
    }
};

inline std::string SampleText(const gcDoDecalSpawn& spawn)
{
    return SampleText(static_cast<const gcExpression&>(spawn)) + "size " + std::to_string(spawn.GetSize()) +
           (spawn.IsRandomRoll() ? " random" : "") + " roll " + SampleText(*spawn.GetRoll().Get());
}

template <>
struct tSample<gcDoPhysicsOp> {
    static gcDoPhysicsOp* Make(cMemPool* pool)
    {
        gcDoPhysicsOp* const op = gcDoPhysicsOp::New(pool, nullptr);
        op->SetOp(gcDoPhysicsOp::kSetGravity);
        op->GetValue() = tSample<gcValUnaryOp>::Make(pool);
        return op;
    }
};

// A sphere from the first participant's "hand2" towards <Participant2>'s head, ignoring the
// initiator, its OnCollide logging the hit.
template <>
struct tSample<gcDoEntityCastRay> {
    static gcDoEntityCastRay* Make(cMemPool* pool)
    {
        gcDoEntityCastRay* const ray = gcDoEntityCastRay::New(pool, nullptr);
        ray->SetMode(gcDoEntityCastRay::kFromEntityToObject);
        ray->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        ray->SetFromNode(cName("hand"));
        ray->GetFromNodeIndex() = gcValNumber::Make(pool, 2.0f);
        ray->GetDistance() = gcValNumber::Make(pool, 30.0f);
        gcDesiredEntity* const target = gcDesiredEntity::New(pool, ray);
        target->SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant2));
        ray->SetTargetObject(target);
        ray->SetTargetNode(cName("head"));
        ray->GetToOffset(2) = gcValNumber::Make(pool, 0.5f);
        ray->GetIgnoreEntities().SetSize(1, gcDesiredEntityHelper());
        ray->GetSphereRadius() = gcValNumber::Make(pool, 0.25f);
        ray->GetNumSlides() = gcValNumber::Make(pool, 2.0f);
        ray->SetUseContactLoc(true);
        ray->SetSurfaceMask(cBitmask(0x00FFu));
        ray->SetHitSoftSurfaces(true);
        gcDoLog* const log = gcDoLog::New(pool, &ray->GetOnCollide());
        log->SetMessage("hit");
        ray->GetOnCollide().GetExpressions().AddExpression(log);
        return ray;
    }
};

// A Load Map to the map list's entry 1 behind loading screen 0, starting region set (2, 1).
template <>
struct tSample<gcDoLoadMap> {
    static gcDoLoadMap* Make(cMemPool* pool)
    {
        gcDoLoadMap* const load = gcDoLoadMap::New(pool, nullptr);
        load->SetAction(gcDoLoadMap::kSetNextMapToLoad);
        load->SetMapByIndex(true);
        load->GetMapIndex() = gcValNumber::Make(pool, 1.0f);
        load->SetLoadingScreen(cGUIDT<gcLoadingScreen>(cGUID(0x15, 7)));
        load->GetRegionSetGroup() = gcValNumber::Make(pool, 2.0f);
        load->GetRegionSetIndex() = tSample<gcValBinaryOp>::Make(pool);
        return load;
    }
};

// A Load Region Set by index in the foreground, its OnPostRegionLoad logging the load.
template <>
struct tSample<gcDoLoadRegionSet> {
    static gcDoLoadRegionSet* Make(cMemPool* pool)
    {
        gcDoLoadRegionSet* const load = gcDoLoadRegionSet::New(pool, nullptr);
        load->SetRegionSet(0x1234);
        load->SetLoadByIndex(true);
        load->SetForegroundLoad(true);
        load->GetRegionSetGroup() = gcValNumber::Make(pool, 1.0f);
        load->GetRegionSetIndex() = gcValNumber::Make(pool, 3.0f);
        gcDoLog* const log = gcDoLog::New(pool, &load->GetOnPostRegionLoad());
        log->SetMessage("regions in");
        load->GetOnPostRegionLoad().GetExpressions().AddExpression(log);
        return load;
    }
};

// The rumble of the profile the sum names.
template <>
struct tSample<gcValGameSetting> {
    static gcValGameSetting* Make(cMemPool* pool)
    {
        gcValGameSetting* const value = gcValGameSetting::New(pool, nullptr);
        value->GetProfile() = tSample<gcValBinaryOp>::Make(pool);
        value->SetSetting(gcValGameSetting::kRumbleEnabled);
        return value;
    }
};

// A save of capture buffer 1 into save game 2.
template <>
struct tSample<gcDoSaveGameOp> {
    static gcDoSaveGameOp* Make(cMemPool* pool)
    {
        gcDoSaveGameOp* const op = gcDoSaveGameOp::New(pool, nullptr);
        op->SetOp(gcDoSaveGameOp::kMemoryCardSaveOverwrite);
        op->GetSaveGameGroup() = gcValNumber::Make(pool, 2.0f);
        op->GetSaveBufferIndex() = tSample<gcValBinaryOp>::Make(pool);
        return op;
    }
};

// Header value 2 of the profile a string value names.
template <>
struct tSample<gcValSaveGame> {
    static gcValSaveGame* Make(cMemPool* pool)
    {
        gcValSaveGame* const value = gcValSaveGame::New(pool, nullptr);
        value->SetSetting(gcValSaveGame::kProfileListValueByName);
        value->GetValue() = gcValNumber::Make(pool, 2.0f);
        value->SetName(tSample<gcStringTableValue>::Make(pool));
        return value;
    }
};

// A load of the template in row 2, column 1 of an unnamed table into group 1, <Initiator> told.
template <>
struct tSample<gcDoObjectLoad> {
    static gcDoObjectLoad* Make(cMemPool* pool)
    {
        gcDoObjectLoad* const load = gcDoObjectLoad::New(pool, nullptr);
        load->GetTableRow() = gcValNumber::Make(pool, 2.0f);
        load->GetTableColumn() = gcValNumber::Make(pool, 1.0f);
        load->GetGroup() = tSample<gcValBinaryOp>::Make(pool);
        load->GetEntityNotify().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
        return load;
    }
};

// Controller 3 for the player the sum names.
template <>
struct tSample<gcDoPlayerAssignController> {
    static gcDoPlayerAssignController* Make(cMemPool* pool)
    {
        gcDoPlayerAssignController* const assign = gcDoPlayerAssignController::New(pool, nullptr);
        assign->SetOp(gcDoPlayerAssignController::kAssignController);
        assign->GetParameter1() = tSample<gcValBinaryOp>::Make(pool);
        assign->GetParameter2() = gcValNumber::Make(pool, 3.0f);
        return assign;
    }
};

// User 2 becomes the current user.
template <>
struct tSample<gcDoUserOp> {
    static gcDoUserOp* Make(cMemPool* pool)
    {
        gcDoUserOp* const user = gcDoUserOp::New(pool, nullptr);
        user->SetOp(gcDoUserOp::kSetUser);
        user->GetParam() = gcValNumber::Make(pool, 2.0f);
        return user;
    }
};

// Controller 1's pointer tuned by 0.5 and the sum.
template <>
struct tSample<gcDoInputOp> {
    static gcDoInputOp* Make(cMemPool* pool)
    {
        gcDoInputOp* const input = gcDoInputOp::New(pool, nullptr);
        input->SetOp(gcDoInputOp::kSetPointerSensitivity);
        input->SetSource(gcDoInputOp::kSpecific);
        input->GetIndex() = gcValNumber::Make(pool, 1.0f);
        input->GetParam1() = gcValNumber::Make(pool, 0.5f);
        input->GetParam2() = tSample<gcValBinaryOp>::Make(pool);
        return input;
    }
};

// A half-transparent drag box begins.
template <>
struct tSample<gcDoMouseOp> {
    static gcDoMouseOp* Make(cMemPool* pool)
    {
        gcDoMouseOp* const mouse = gcDoMouseOp::New(pool, nullptr);
        mouse->SetColor(eColor {0x80402010u});
        return mouse;
    }
};

// Whether user 3 may play online.
template <>
struct tSample<gcValUserStatus> {
    static gcValUserStatus* Make(cMemPool* pool)
    {
        gcValUserStatus* const status = gcValUserStatus::New(pool, nullptr);
        status->SetStatus(gcValUserStatus::kHasMultiplayerPrivileges);
        status->GetUserId() = gcValNumber::Make(pool, 3.0f);
        return status;
    }
};

// Whether the last storage operation was refused its files.
template <>
struct tSample<gcValMemCardStatus> {
    static gcValMemCardStatus* Make(cMemPool* pool)
    {
        gcValMemCardStatus* const status = gcValMemCardStatus::New(pool, nullptr);
        status->SetStatus(eMemCard::kNoFilePermission);
        return status;
    }
};

// Whether the drive is open.
template <>
struct tSample<gcValDriveStatus> {
    static gcValDriveStatus* Make(cMemPool* pool)
    {
        gcValDriveStatus* const status = gcValDriveStatus::New(pool, nullptr);
        status->SetStatus(gcValDriveStatus::kDriveOpen);
        return status;
    }
};

// The voice channel.
template <>
struct tSample<gcValHeadset> {
    static gcValHeadset* Make(cMemPool* pool)
    {
        gcValHeadset* const headset = gcValHeadset::New(pool, nullptr);
        headset->SetOption(gcValHeadset::kVoiceChannel);
        return headset;
    }
};

// A console property numbered by the sum.
template <>
struct tSample<gcValConsoleInfo> {
    static gcValConsoleInfo* Make(cMemPool* pool)
    {
        gcValConsoleInfo* const info = gcValConsoleInfo::New(pool, nullptr);
        info->SetInfo(gcValConsoleInfo::kPropertyValue);
        info->GetParam() = tSample<gcValBinaryOp>::Make(pool);
        return info;
    }
};

// The loops over entities: a category loop that breaks, a backward walk over the siblings
// of one template, a find into the third temporary, an attach by node and index, a
// relationship loop over a participant's set.
template <>
struct tSample<gcDoEntityForEach> {
    static gcDoEntityForEach* Make(cMemPool* pool)
    {
        gcDoEntityForEach* const loop = gcDoEntityForEach::New(pool, nullptr);
        loop->SetLoopType(gcDoEntityForEach::kMatchAllCategories);
        loop->SetSelection(gcDoEntityForEach::kInMouseRect);
        loop->GetSearchCategories().SetSize(2, gcEnumEntryRef({}, cSubHandleT<gcEnumerationEntry>(0x00040001u)));
        loop->GetBody().AddExpression(gcDoBreak::New(pool, loop));
        return loop;
    }
};

template <>
struct tSample<gcDoEntityForEachAttached> {
    static gcDoEntityForEachAttached* Make(cMemPool* pool)
    {
        gcDoEntityForEachAttached* const loop = gcDoEntityForEachAttached::New(pool, nullptr);
        loop->SetStartFrom(gcDoEntityFindAttachedBase::kSpecificSibling);
        loop->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kTempObject2));
        loop->SetFilterBy(gcDoEntityFindAttachedBase::kEntityTemplate);
        loop->SetActiveFilter(gcDoEntityFindAttachedBase::kOnlyActive);
        loop->SetDirection(gcDoEntityFindAttachedBase::kBackward);
        loop->GetBody().AddExpression(gcDoReturn::New(pool, loop));
        return loop;
    }
};

template <>
struct tSample<gcDoEntityFindAttached> {
    static gcDoEntityFindAttached* Make(cMemPool* pool)
    {
        gcDoEntityFindAttached* const find = gcDoEntityFindAttached::New(pool, nullptr);
        find->SetFilterBy(gcDoEntityFindAttachedBase::kMatchAnyCategory);
        find->GetSearchCategories().SetSize(1, gcEnumEntryRef({}, cSubHandleT<gcEnumerationEntry>(0x00050002u)));
        find->SetActiveFilter(gcDoEntityFindAttachedBase::kOnlyInactive);
        find->SetAssignTo(gcEventStackData::kTempObject3);
        return find;
    }
};

template <>
struct tSample<gcDoEntityAttach> {
    static gcDoEntityAttach* Make(cMemPool* pool)
    {
        gcDoEntityAttach* const attach = gcDoEntityAttach::New(pool, nullptr);
        attach->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kTempObject1));
        attach->GetAttachTo().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
        attach->SetNode(cName("Hand"));
        attach->GetNodeIndex() = tConstant::Make(pool, 2.0f);
        attach->GetInitialSpeed() = tConstant::Make(pool, 3.0f);
        return attach;
    }
};

template <>
struct tSample<gcDoObjectForEachRelationship> {
    static gcDoObjectForEachRelationship* Make(cMemPool* pool)
    {
        gcDoObjectForEachRelationship* const loop = gcDoObjectForEachRelationship::New(pool, nullptr);
        loop->SetObject(tParticipantRef::Make(pool, 2));
        loop->GetRelationshipSet().SetHelper(gcDesiredEnumerationEntryHelper(
            gcEnumEntryRef({}, cSubHandleT<gcEnumerationEntry>(0x00060001u))));
        loop->GetBody().AddExpression(gcDoBreak::New(pool, loop));
        return loop;
    }
};
