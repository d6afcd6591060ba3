// The type records of every script class: fixed ids (files store them), names, base and
// whether the class can be made.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/action/gcDoBreak.h"
#include "gcKernel/action/gcDoConsoleOp.h"
#include "gcKernel/action/gcDoEvaluation.h"
#include "gcKernel/action/gcDoFunction.h"
#include "gcKernel/action/gcDoLog.h"
#include "gcKernel/action/gcDoChangeState.h"
#include "gcKernel/action/gcDoSetEventEnumParam.h"
#include "gcKernel/action/gcDoSetEventObject.h"
#include "gcKernel/action/gcDoSetEventObjectArray.h"
#include "gcKernel/action/gcDoTableQuery.h"
#include "gcKernel/action/gcDoTimerActivate.h"
#include "gcKernel/value/gcValEnumerationEntry.h"
#include "gcKernel/action/gcDoTriggerActivate.h"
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
#include "gcKernel/script/gcConstant.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcEnumerationGroup.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcExternalVariable.h"
#include "gcKernel/script/gcFunction.h"
#include "gcKernel/script/gcMessageHandler.h"
#include "gcKernel/script/gcStateHandler.h"
#include "gcKernel/script/gcStateMachine.h"
#include "gcKernel/script/gcVariable.h"
#include "gcKernel/value/gcEventString.h"
#include "gcKernel/value/gcLValue.h"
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
#include "gcKernel/value/gcValObjectCompare.h"
#include "gcKernel/value/gcValControllerState.h"
#include "gcKernel/value/gcValRandomNumber.h"
#include "gcKernel/value/gcValRigidBodyControllerVariable.h"
#include "gcKernel/value/gcValStateTimer.h"
#include "gcKernel/value/gcValStringCompare.h"
#include "gcKernel/value/gcValStringIndex.h"
#include "gcKernel/value/gcValSystem.h"
#include "gcKernel/value/gcValTrinaryOp.h"
#include "gcKernel/value/gcValUnaryOp.h"
#include "gcKernel/value/gcValTableEntry.h"
#include "gcKernel/value/gcValTableInfo.h"
#include "gcKernel/value/gcValVariable.h"
#include "gcKernel/settings/gcGameSettings.h"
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
#include "gcKernel/action/gcDoViewportSetConfig.h"
#include "gcKernel/value/gcValKeyboardState.h"
#include "gcKernel/value/gcValMouseState.h"
#include "gcKernel/action/gcDoEntityActivate.h"
#include "gcKernel/action/gcDoEntityPlayAnimation.h"
#include "gcKernel/action/gcDoEntityPlayPartialBodyAnimation.h"
#include "gcKernel/action/gcDoEntityAttack.h"
#include "gcKernel/action/gcDoEntityPartialBodyAttack.h"
#include "gcKernel/action/gcDoEntityPlaySound.h"
#include "gcKernel/action/gcDoEntityForEach.h"
#include "gcKernel/action/gcDoEntityFindAttached.h"
#include "gcKernel/action/gcDoEntityForEachAttached.h"
#include "gcKernel/action/gcDoEntityAttach.h"
#include "gcKernel/action/gcDoObjectForEachRelationship.h"
#include "gcKernel/action/gcDoEntitySetPrimaryController.h"
#include "gcKernel/action/gcDoEntityActivatePartialController.h"
#include "gcKernel/action/gcDoEntitySendMessage.h"
#include "gcKernel/action/gcDoEntitySendPartialControllerMessage.h"
#include "gcKernel/action/gcDoEntitySetAttractor.h"
#include "gcKernel/action/gcDoEntityForceUpdate.h"
#include "gcKernel/action/gcDoEntitySetCollisionMask.h"
#include "gcKernel/action/gcDoEntitySetScale.h"
#include "gcKernel/action/gcDoEntitySetSkin.h"
#include "gcKernel/action/gcDoEntitySubGeomOp.h"
#include "gcKernel/action/gcDoPortalActivate.h"
#include "gcKernel/action/gcDoSetObjectRelationship.h"
#include "gcKernel/action/gcDoEntitySetPartialBodyTimeScale.h"
#include "gcKernel/action/gcDoEntityAssignPath.h"
#include "gcKernel/action/gcDoEntitySetLookAtTarget.h"
#include "gcKernel/action/gcDoEntitySetGeomCurveTarget.h"
#include "gcKernel/action/gcDoEntityApplyRigidBodyImpulse.h"
#include "gcKernel/action/gcDoEntitySetNextProjectile.h"
#include "gcKernel/action/gcDoEntityBipedSetShape.h"
#include "gcKernel/camera/gcDesiredCamera.h"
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
#include "gcKernel/action/gcDoParticleSpawn.h"
#include "gcKernel/action/gcDoDecalSpawn.h"
#include "gcKernel/action/gcDoPhysicsOp.h"
#include "gcKernel/action/gcDoEntityCastRay.h"
#include "gcKernel/action/gcDoEntityMoveToPoint.h"
#include "gcKernel/action/gcDoQueryNavMesh.h"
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
#include "gcKernel/value/gcValGameSetting.h"
#include "gcKernel/value/gcValSaveGame.h"

#include <gtest/gtest.h>

namespace {

// One row of expected values for a class. The rows are filled by position, so a new member belongs
// at the end with a default value; put anywhere else it would shift the meaning of the values in
// the existing rows. The two defaulted members let most rows stop after the flags.
struct tRecord {
    // The record the class itself returns from its static Type(). It is compared by address with
    // the record found under the id, which ties the number to this very class and not merely to
    // one with a similar name.
    const cType* type;
    // The number is spelled out here and not read from the class, so that an accidental change in
    // the class makes the test fail. As files store these ids, changing a number here to get the
    // test through would cut existing files off from their class. Two rows with different classes
    // cannot share an id either: the lookup returns one record, and the address check of the other
    // row would fail.
    unsigned int id;
    // The class name as spelled in the code, prefix included. It also labels the failure messages
    // of the other checks, since a bare id or address would not tell a reader which row went
    // wrong.
    const char* name;
    // The text is given in full because it does not follow from the class name: gcLValue is
    // "L-Value", gcDoEntityForEach is "Entity For Each Active", and gcValCameraValue ends in
    // "(Old)". It is not unique either. gcFunction and gcDoFunction are both "Function", and
    // gcVariable and gcValVariable are both "Variable", so it cannot stand in for the id or the
    // name when looking for a class.
    const char* friendlyName;
    // Id of the direct base only. A longer chain is covered link by link through the rows:
    // gcDoCameraFollowEntity names 591, the row of 591 names 107, that of 107 names 106, and that
    // of 106 names 1. The bases 1, 2, 3, 4 and 391 have no row of their own here, so the chain is
    // followed no further than to them.
    unsigned int baseId;
    // True for a class that exists only to be derived from, such as gcAction or gcTableColumn.
    // Having derived classes does not decide it: gcStateHandlerBase is the base of two other rows
    // and is still expected to be not abstract, so the value has to be taken from the class and
    // not guessed from its place in the tree.
    bool isAbstract;
    // The complete flag word, with several bits added together where they apply, as in 5 = 4 + 1.
    // The word belongs to each class and cannot be copied from its base: gcAction has 0, while
    // gcDoFunction below it has 128 and gcDoLog, also below it, has 0. Rows whose base is 108 or
    // 109 all carry 128, and rows whose base is 4 all carry 8, which is a quick check when adding
    // one.
    unsigned int flags;
    // Set in the rows whose base is 3 and left null in the others. The text cannot be built from
    // the friendly name: "External Variable" keeps its space in "External Variables", while "State
    // Machine" loses it in "StateMachines". Null is itself an expected value, so a class that
    // gains a directory without a change to its row fails the test.
    const char* dataDirectory = nullptr; // and the extension, for the classes of files of their own
    // Written without a dot. Each row that gives a directory gives an extension too, and a row
    // that leaves out the directory leaves out both, because the values are positional. Extensions
    // may be as short as the single "k" of gcConstant, next to the "kv" of gcVariable and the
    // "ekv" of gcExternalVariable, so they have to be compared whole and not by their beginning or
    // end.
    const char* fileExtension = nullptr;
};

// Goes through the table once and asks the registry for each id, then compares every property of
// the record found. Nothing is created from the types and no file is read; only the records are
// looked at. All rows share this one test, so failure messages carry the class name to tell them
// apart.
TEST(gcScriptRegistryTest, EveryScriptClassIsRegisteredUnderItsFixedId)
{
    // The loop below walks these rows and not the registry, so a class without a row is not
    // checked, and a new script class needs one added by hand. Reading a row: gcDoSwitch has id
    // 214, its own name, the friendly name "Switch", base 107, can be made, and has no flags; the
    // directory and extension it omits are expected to be null. Rows are not sorted by id and
    // their order does not matter to the checks, because each one is looked up on its own. The
    // array takes its length from the rows, so there is no count to keep in step.
    const tRecord records[] = {
        {gcExpression::Type(), 106, "gcExpression", "Expression", 1, true, 0},
        {gcEvent::Type(), 105, "gcEvent", "Event", 1, false, 0},
        {gcAction::Type(), 107, "gcAction", "Action", 106, true, 0},
        {gcValue::Type(), 108, "gcValue", "Value", 106, true, 128},
        {gcLValue::Type(), 109, "gcLValue", "L-Value", 108, true, 128},
        {gcDoEvaluation::Type(), 118, "gcDoEvaluation", "Evaluation", 107, false, 0},
        {gcDoSwitch::Type(), 214, "gcDoSwitch", "Switch", 107, false, 0},
        {gcDoSwitchCase::Type(), 215, "gcDoSwitchCase", "Switch Case", 107, false, 0},
        {gcDoWhile::Type(), 465, "gcDoWhile", "While", 107, false, 0},
        {gcDoBreak::Type(), 245, "gcDoBreak", "Break", 107, false, 0},
        {gcDoReturn::Type(), 119, "gcDoReturn", "Return", 107, false, 0},
        {gcDoSetValue::Type(), 120, "gcDoSetValue", "Set Value", 107, false, 0},
        {gcValUnaryOp::Type(), 110, "gcValUnaryOp", "Unary Op", 108, false, 128},
        {gcValBinaryOp::Type(), 111, "gcValBinaryOp", "Binary Op", 108, false, 128},
        {gcValTrinaryOp::Type(), 112, "gcValTrinaryOp", "Trinary Op", 108, false, 128},
        {gcValNumber::Type(), 114, "gcValNumber", "Number", 108, false, 128},
        {gcValCaseRange::Type(), 208, "gcValCaseRange", "Case Range", 108, false, 128},
        {gcValRandomNumber::Type(), 282, "gcValRandomNumber", "Random Number", 108, false, 128},
        {gcValControllerState::Type(), 137, "gcValControllerState", "Controller State", 108, false, 128},
        {gcDoFunction::Type(), 115, "gcDoFunction", "Function", 107, false, 128},
        {gcDoStateFunction::Type(), 201, "gcDoStateFunction", "State Function", 107, false, 128},
        {gcDoStateParentHandler::Type(), 694, "gcDoStateParentHandler", "State Parent Handler", 107, false, 128},
        {gcDoLog::Type(), 113, "gcDoLog", "Log", 107, false, 0},
        {gcFunction::Type(), 116, "gcFunction", "Function", 3, false, 5, "Functions", "fn"},
        {gcVariable::Type(), 121, "gcVariable", "Variable", 3, false, 4, "Variables", "kv"},
        {gcConstant::Type(), 123, "gcConstant", "Constant", 3, false, 5, "Constants", "k"},
        {gcExternalVariable::Type(), 357, "gcExternalVariable", "External Variable", 3, false, 1, "External Variables",
         "ekv"},
        {gcFunctionGroup::Type(), 117, "gcFunctionGroup", "FunctionGroup", 4, false, 8},
        {gcVariableGroup::Type(), 122, "gcVariableGroup", "VariableGroup", 4, false, 8},
        {gcConstantGroup::Type(), 124, "gcConstantGroup", "ConstantGroup", 4, false, 8},
        {gcExternalVariableGroup::Type(), 359, "gcExternalVariableGroup", "ExternalVariableGroup", 4, false, 8},
        {gcStateMachine::Type(), 182, "gcStateMachine", "State Machine", 3, false, 5, "StateMachines", "sm"},
        {gcStateMachineGroup::Type(), 183, "gcStateMachineGroup", "StateMachineGroup", 4, false, 8},
        {gcState::Type(), 181, "gcState", "State", 2, false, 0},
        {gcStateFunction::Type(), 200, "gcStateFunction", "State Function", 2, false, 0},
        {gcStateHandlerBase::Type(), 217, "gcStateHandlerBase", "State HandlerBase", 1, false, 0},
        {gcStateHandler::Type(), 209, "gcStateHandler", "State Handler", 217, false, 0},
        {gcDesiredObject::Type(), 300, "gcDesiredObject", "Desired Object", 1, true, 0},
        {gcDesiredEventParams::Type(), 339, "gcDesiredEventParams", "Event Params", 1, false, 0},
        {gcValVariable::Type(), 157, "gcValVariable", "Variable", 109, false, 128},
        {gcValConstant::Type(), 158, "gcValConstant", "Constant", 108, false, 128},
        {gcValExternalVariable::Type(), 358, "gcValExternalVariable", "External Variable", 109, false, 128},
        {gcValEventVar::Type(), 159, "gcValEventVar", "Event Variable", 109, false, 128},
        {gcValStateTimer::Type(), 279, "gcValStateTimer", "State Timer", 109, false, 128},
        {gcValSystem::Type(), 647, "gcValSystem", "System Variable", 109, false, 128},
        {gcValEntityControllerVariable::Type(), 203, "gcValEntityControllerVariable", "Entity Controller Variable", 109,
         false, 128},
        {gcValEntityPartialControllerVariable::Type(), 519, "gcValEntityPartialControllerVariable",
         "Entity Partial Body Controller Variable", 109, false, 128},
        {gcValLookAtControllerVariable::Type(), 271, "gcValLookAtControllerVariable", "Entity LookAt Controller Variable",
         109, false, 128},
        {gcEnumeration::Type(), 171, "gcEnumeration", "Enumeration", 3, false, 5, "Enumerations", "enu"},
        {gcEnumerationEntry::Type(), 170, "gcEnumerationEntry", "Enumeration Entry", 2, false, 0},
        {gcEnumerationGroup::Type(), 172, "gcEnumerationGroup", "EnumerationGroup", 4, false, 8},
        {gcString::Type(), 135, "gcString", "String", 1, false, 0},
        {gcStringTable::Type(), 284, "gcStringTable", "StringTable", 3, false, 5, "StringTables", "stb"},
        {gcStringTableGroup::Type(), 136, "gcStringTableGroup", "StringTableGroup", 4, false, 8},
        {gcNamedSet::Type(), 173, "gcNamedSet", "Named Set", 1, true, 0},
        {gcBoolSet::Type(), 175, "gcBoolSet", "Bool Set", 173, false, 0},
        {gcFloatSet::Type(), 174, "gcFloatSet", "Float Set", 173, false, 0},
        {gcStringSet::Type(), 493, "gcStringSet", "String Set", 173, false, 0},
        {gcTableColumn::Type(), 577, "gcTableColumn", "TableColumn", 1, true, 0},
        {gcTableTemplate::Type(), 534, "gcTableTemplate", "TableTemplate", 3, false, 5, "TableTemplates", "tt"},
        {gcObjectRelationship::Type(), 305, "gcObjectRelationship", "Object Relationship", 1, true, 0},
        {gcDesiredTableTemplate::Type(), 235, "gcDesiredTableTemplate", "Desired TableTemplate", 300, false, 0},
        {gcDesiredString::Type(), 533, "gcDesiredString", "Desired String", 300, false, 0},
        {gcStringValue::Type(), 368, "gcStringValue", "String Value", 1, true, 0},
        {gcStringLValue::Type(), 369, "gcStringLValue", "String LValue", 368, true, 0},
        {gcEventString::Type(), 587, "gcEventString", "Event String", 368, false, 0},
        {gcStringTableValue::Type(), 379, "gcStringTableValue", "StringTable Value", 368, false, 0},
        {gcTableString::Type(), 537, "gcTableString", "Table String", 369, false, 0},
        {gcValStringCompare::Type(), 492, "gcValStringCompare", "String Compare", 108, false, 128},
        {gcValStringIndex::Type(), 527, "gcValStringIndex", "String Index", 108, false, 128},
        {gcValObjectCompare::Type(), 321, "gcValObjectCompare", "Object Compare", 108, false, 128},
        {gcDoSetStringValue::Type(), 384, "gcDoSetStringValue", "Set String", 107, false, 0},
        {gcDesiredCustomAnimation::Type(), 511, "gcDesiredCustomAnimation", "Desired EntityCustomAnimation", 300, false, 0},
        {gcDesiredCustomAttack::Type(), 463, "gcDesiredCustomAttack", "Desired EntityCustomAttack", 300, false, 0},
        {gcDesiredEntityTemplate::Type(), 422, "gcDesiredEntityTemplate", "Desired EntityTemplate", 300, false, 0},
        {gcDesiredEnumeration::Type(), 705, "gcDesiredEnumeration", "Desired Enumeration", 300, false, 0},
        {gcDesiredFireDetector::Type(), 710, "gcDesiredFireDetector", "Desired FireDetector", 300, false, 0},
        {gcDesiredFireVolume::Type(), 718, "gcDesiredFireVolume", "Desired FireVolume", 300, false, 0},
        {gcDesiredPath::Type(), 319, "gcDesiredPath", "Desired Path", 300, false, 0},
        {gcDesiredPoint::Type(), 333, "gcDesiredPoint", "Desired Point", 300, false, 0},
        {gcDesiredPortal::Type(), 549, "gcDesiredPortal", "Desired Portal", 300, false, 0},
        {gcDesiredSkin::Type(), 530, "gcDesiredSkin", "Desired Skin", 300, false, 0},
        {gcDesiredSoundData::Type(), 508, "gcDesiredSoundData", "Desired SoundData", 300, false, 0},
        {gcDesiredSprite::Type(), 366, "gcDesiredSprite", "Desired Sprite", 300, false, 0},
        {gcDesiredStringTable::Type(), 464, "gcDesiredStringTable", "Desired StringTable", 300, false, 0},
        {gcDesiredUIDialog::Type(), 365, "gcDesiredUIDialog", "Desired UIDialog", 300, false, 0},
        {gcDesiredUIWidget::Type(), 489, "gcDesiredUIWidget", "Desired UIWidget", 300, false, 0},
        {gcDesiredEnumerationEntry::Type(), 421, "gcDesiredEnumerationEntry", "Desired Enumeration Entry", 1, false, 0},
        {gcDoConsoleOp::Type(), 479, "gcDoConsoleOp", "ConsoleOp", 107, false, 0},
        {gcTimer::Type(), 221, "gcTimer", "Timer", 3, false, 4, "Timers", "tim"},
        {gcTimerGroup::Type(), 222, "gcTimerGroup", "TimerGroup", 4, false, 8},
        {gcTrigger::Type(), 155, "gcTrigger", "Trigger", 3, false, 0, "Triggers", "trg"},
        {gcTriggerGroup::Type(), 156, "gcTriggerGroup", "TriggerGroup", 4, false, 8},
        {gcDesiredTimer::Type(), 303, "gcDesiredTimer", "Desired Timer", 300, false, 0},
        {gcDesiredTrigger::Type(), 302, "gcDesiredTrigger", "Desired Trigger", 300, false, 0},
        {gcStateDefaultHandler::Type(), 218, "gcStateDefaultHandler", "State Default Handler", 217, false, 0},
        {gcMessageHandler::Type(), 278, "gcMessageHandler", "Message Handler", 1, false, 0},
        {gcTableTemplateGroup::Type(), 535, "gcTableTemplateGroup", "TableTemplateGroup", 4, false, 8},
        {gcTableColumnByte::Type(), 578, "gcTableColumnByte", "TableColumnByte", 577, false, 0},
        {gcTableColumnShort::Type(), 579, "gcTableColumnShort", "TableColumnShort", 577, false, 0},
        {gcTableColumnFloat::Type(), 580, "gcTableColumnFloat", "TableColumnFloat", 577, false, 0},
        {gcTableColumnStringTable::Type(), 581, "gcTableColumnStringTable", "TableColumnStringTable", 577, false, 0},
        {gcTableColumnStringBuffer::Type(), 582, "gcTableColumnStringBuffer", "TableColumnStringBuffer", 577, false, 0},
        {gcTableColumnGUID::Type(), 583, "gcTableColumnGUID", "TableColumnGUID", 577, false, 0},
        {gcValTableEntry::Type(), 536, "gcValTableEntry", "Table Entry", 109, false, 128},
        {gcValTableInfo::Type(), 584, "gcValTableInfo", "Table Info", 108, false, 128},
        {gcValRigidBodyControllerVariable::Type(), 417, "gcValRigidBodyControllerVariable",
            "Entity Rigid Body Controller Variable", 109, false, 128},
        {gcValBipedControllerVariable::Type(), 216, "gcValBipedControllerVariable", "Entity Biped Controller Variable",
            109, false, 128},
        {gcValFlyingControllerVariable::Type(), 432, "gcValFlyingControllerVariable", "Entity Flying Controller Variable",
            109, false, 128},
        {gcGameSettings::Type(), 435, "gcGameSettings", "Game Settings", 1, false, 0},
        {gcDesiredEntity::Type(), 301, "gcDesiredEntity", "Desired Entity", 300, false, 0},
        {gcRoomInstance::Type(), 544, "gcRoomInstance", "Room Instance", 3, false, 2, "RoomInstances", "rmi"},
        {gcRoomInstanceGroup::Type(), 545, "gcRoomInstanceGroup", "RoomInstanceGroup", 4, false, 8},
        {gcStaticInstance::Type(), 103, "gcStaticInstance", "Static Instance", 3, false, 0, "StaticInstances", "sti"},
        {gcStaticInstanceGroup::Type(), 104, "gcStaticInstanceGroup", "StaticInstanceGroup", 4, false, 8},
        {gcGenericSubscriber::Type(), 515, "gcGenericSubscriber", "Generic Subscriber", 391, false, 0},
        {gcProfileSubscriber::Type(), 495, "gcProfileSubscriber", "Profiles Subscriber", 391, false, 0},
        {gcSaveGameSubscriber::Type(), 437, "gcSaveGameSubscriber", "Save Game Subscriber", 391, false, 0},
        {gcDoPlayerSetEntity::Type(), 167, "gcDoPlayerSetEntity", "Player Set Entity", 107, false, 0},
        {gcDoPlayerSetViewport::Type(), 168, "gcDoPlayerSetViewport", "Player Set Viewport", 107, false, 0},
        {gcDoPlayerWarp::Type(), 476, "gcDoPlayerWarp", "Player Warp", 107, false, 0},
        {gcDoViewportSetConfig::Type(), 169, "gcDoViewportSetConfig", "Viewport Set Config", 107, false, 0},
        {gcValKeyboardState::Type(), 525, "gcValKeyboardState", "Keyboard State", 108, false, 128},
        {gcValMouseState::Type(), 526, "gcValMouseState", "Mouse State", 108, false, 128},
        {gcDoEntityPlayAnimation::Type(), 193, "gcDoEntityPlayAnimation", "Entity Play Animation", 107, false, 128},
        {gcDoEntityPlayPartialBodyAnimation::Type(), 268, "gcDoEntityPlayPartialBodyAnimation",
            "Entity Play Partial Body Animation", 107, false, 128},
        {gcDoEntityAttack::Type(), 328, "gcDoEntityAttack", "Entity Attack", 107, false, 128},
        {gcDoEntityPartialBodyAttack::Type(), 329, "gcDoEntityPartialBodyAttack", "Entity Attack Partial Body", 107,
            false, 128},
        {gcDoEntityPlaySound::Type(), 335, "gcDoEntityPlaySound", "Entity Play Sound", 107, false, 128},
        {gcDoEntityActivate::Type(), 195, "gcDoEntityActivate", "Entity Activate", 107, false, 0},
        {gcDoEntityForEach::Type(), 310, "gcDoEntityForEach", "Entity For Each Active", 107, false, 0},
        {gcDoEntityFindAttachedBase::Type(), 343, "gcDoEntityFindAttachedBase", "Entity Find Attached Base", 107,
            true, 0},
        {gcDoEntityFindAttached::Type(), 345, "gcDoEntityFindAttached", "Entity Find Attached", 343, false, 0},
        {gcDoEntityForEachAttached::Type(), 346, "gcDoEntityForEachAttached", "Entity For Each Attached", 343, false,
            0},
        {gcDoEntityAttach::Type(), 342, "gcDoEntityAttach", "Entity Attach", 107, false, 0},
        {gcDoObjectForEachRelationship::Type(), 420, "gcDoObjectForEachRelationship", "Object For Each Relationship",
            107, false, 0},
        {gcDoEntitySetPrimaryController::Type(), 285, "gcDoEntitySetPrimaryController", "Entity Set Primary Controller",
            107, false, 0},
        {gcDoEntitySendMessage::Type(), 192, "gcDoEntitySendMessage", "Entity Send Message", 107, false, 128},
        {gcDoEntitySendPartialControllerMessage::Type(), 267, "gcDoEntitySendPartialControllerMessage",
            "Entity Send Partial Controller Message", 107, false, 128},
        {gcDoEntitySetAttractor::Type(), 507, "gcDoEntitySetAttractor", "Entity Set Attractor", 107, false, 0},
        {gcDoEntitySetSkin::Type(), 308, "gcDoEntitySetSkin", "Entity Set Skin", 107, false, 0},
        {gcDoEntitySetScale::Type(), 205, "gcDoEntitySetScale", "Entity Set Scale", 107, false, 0},
        {gcDoEntitySetCollisionMask::Type(), 332, "gcDoEntitySetCollisionMask", "Entity Set Collision Mask", 107, false,
            0},
        {gcDoEntitySubGeomOp::Type(), 448, "gcDoEntitySubGeomOp", "Entity Sub Geom Op", 107, false, 0},
        {gcDoEntityForceUpdate::Type(), 219, "gcDoEntityForceUpdate", "Entity Force Update", 107, false, 0},
        {gcDoPortalActivate::Type(), 550, "gcDoPortalActivate", "Portal Activate", 107, false, 0},
        {gcDoSetObjectRelationship::Type(), 312, "gcDoSetObjectRelationship", "Set Object Relationship", 107, false, 0},
        {gcDoEntityActivatePartialController::Type(), 266, "gcDoEntityActivatePartialController",
            "Entity Activate Partial Controller", 107, false, 0},
        {gcDoEntitySetPartialBodyTimeScale::Type(), 265, "gcDoEntitySetPartialBodyTimeScale",
            "Entity Set Partial Body Time Scale", 107, false, 128},
        {gcDoEntityAssignPath::Type(), 125, "gcDoEntityAssignPath", "Entity Assign Path", 107, false, 0},
        {gcDoEntitySetLookAtTarget::Type(), 283, "gcDoEntitySetLookAtTarget", "Entity Set LookAt Target", 107, false,
            0},
        {gcDoEntitySetGeomCurveTarget::Type(), 472, "gcDoEntitySetGeomCurveTarget", "Entity Set Geom Curve Target",
            107, false, 0},
        {gcDoEntityApplyRigidBodyImpulse::Type(), 450, "gcDoEntityApplyRigidBodyImpulse", "Entity Apply Impulse", 107,
            false, 0},
        {gcDoEntitySetNextProjectile::Type(), 733, "gcDoEntitySetNextProjectile", "Entity Set Next Projectile", 107,
            false, 0},
        {gcDoEntityBipedSetShape::Type(), 393, "gcDoEntityBipedSetShape", "Entity Biped Set Shape", 107, false, 0},
        {gcDesiredCamera::Type(), 166, "gcDesiredCamera", "Desired Camera", 1, false, 0},
        {gcValCameraVariable::Type(), 595, "gcValCameraVariable", "Camera Variable", 109, false, 128},
        {gcValCameraIsValid::Type(), 455, "gcValCameraIsValid", "Camera Is Valid", 108, false, 128},
        {gcValCameraValue::Type(), 207, "gcValCameraValue", "Camera Value (Old)", 108, false, 128},
        {gcValCameraFollowEntity3rdVariable::Type(), 202, "gcValCameraFollowEntity3rdVariable",
            "Camera FollowEntity3rd Variable (Old)", 109, false, 128},
        {gcDoCameraMode::Type(), 591, "gcDoCameraMode", "Camera Mode", 107, true, 0},
        {gcDoCameraFollowEntity::Type(), 593, "gcDoCameraFollowEntity", "Camera Follow Entity", 591, false, 0},
        {gcDoCameraLookFromPoint::Type(), 592, "gcDoCameraLookFromPoint", "Camera Look From Point", 591, false, 0},
        {gcDoCameraLookFromEntityNode::Type(), 594, "gcDoCameraLookFromEntityNode", "Camera Look From Entity Node",
            591, false, 0},
        {gcDoCameraOp::Type(), 589, "gcDoCameraOp", "Camera Op", 107, false, 0},
        {gcDoCameraForceUpdate::Type(), 408, "gcDoCameraForceUpdate", "Camera Force Motion Update", 107, false, 0},
        {gcDoUIShowDialog::Type(), 138, "gcDoUIShowDialog", "UI Show Dialog", 107, false, 0},
        {gcDoFireMgrApplyHeat::Type(), 631, "gcDoFireMgrApplyHeat", "FireMgr Apply Heat", 107, false, 128},
        {gcDoFireMgrApplyWater::Type(), 637, "gcDoFireMgrApplyWater", "FireMgr Apply Water", 107, false, 128},
        {gcDoFireMgrBuildScorchData::Type(), 708, "gcDoFireMgrBuildScorchData", "FireMgr Build Scorch Data", 107, false,
            128},
        {gcDoFireVolumeExtinguish::Type(), 720, "gcDoFireVolumeExtinguish", "FireVolume Extinguish", 107, false, 128},
        {gcDoFireVolumeRegisterNoScorch::Type(), 722, "gcDoFireVolumeRegisterNoScorch", "FireVolume Register No Scorch",
            107, false, 128},
        {gcDoFireVolumeIgnite::Type(), 719, "gcDoFireVolumeIgnite", "FireVolume Ignite", 107, false, 128},
        {gcDoFireMgrRegisterSurfaces::Type(), 644, "gcDoFireMgrRegisterSurfaces", "FireMgr Register Surfaces", 107, false,
            128},
        {gcDoFireVolumeDisableSurfaces::Type(), 721, "gcDoFireVolumeDisableSurfaces", "FireVolume Disable Surfaces", 107,
            false, 128},
        {gcValFireMgrVariable::Type(), 632, "gcValFireMgrVariable", "FireMgr Variable", 109, false, 128},
        {gcDoPlay2dSound::Type(), 249, "gcDoPlay2dSound", "Play 2D Sound", 107, false, 128},
        {gcDoPrecacheTextures::Type(), 732, "gcDoPrecacheTextures", "Precache Textures", 107, false, 128},
        {gcValEntityVelocity::Type(), 311, "gcValEntityVelocity", "Entity Velocity", 108, false, 128},
        {gcValEntityDistance::Type(), 229, "gcValEntityDistance", "Entity Distance To", 108, false, 128},
        {gcValEntityDirection::Type(), 240, "gcValEntityDirection", "Entity Direction", 108, false, 128},
        {gcValEntityScreenValue::Type(), 364, "gcValEntityScreenValue", "Entity Screen Value", 108, false, 128},
        {gcValBestAimHeading::Type(), 198, "gcValBestAimHeading", "Player Best Aim Heading", 108, false, 128},
        {gcValBestAimPitch::Type(), 199, "gcValBestAimPitch", "Player Best Aim Pitch", 108, false, 128},
        {gcValEntityPathDistance::Type(), 227, "gcValEntityPathDistance", "Entity Path Distance", 108, false, 128},
        {gcValEntityPathDirection::Type(), 164, "gcValEntityPathDirection", "Entity Path Direction", 108, false, 128},
        {gcValPointValue::Type(), 520, "gcValPointValue", "Point Value", 108, false, 128},
        {gcValNavMeshDirection::Type(), 250, "gcValNavMeshDirection", "NavMesh Object Direction", 108, false, 128},
        {gcValFireContVariable::Type(), 633, "gcValFireContVariable", "FireController Variable", 109, false, 128},
        {gcValFireDetectorVariable::Type(), 711, "gcValFireDetectorVariable", "FireDetector Variable", 109, false, 128},
        {gcValFireVolumeVariable::Type(), 717, "gcValFireVolumeVariable", "FireVolume Variable", 109, false, 128},
        {gcValFireContGasJetVariable::Type(), 636, "gcValFireContGasJetVariable", "FireController Gas Jet Variable",
            109, false, 128},
        {gcValObjectIsValid::Type(), 444, "gcValObjectIsValid", "Object Is Valid", 108, false, 128},
        {gcValObjectHasCategory::Type(), 307, "gcValObjectHasCategory", "Object Has Category", 108, false, 128},
        {gcValObjectHasRelation::Type(), 320, "gcValObjectHasRelation", "Object Has Relation", 108, false, 128},
        {gcValEntityIsValid::Type(), 228, "gcValEntityIsValid", "Entity Is Valid", 108, false, 128},
        {gcValEntityIsActive::Type(), 344, "gcValEntityIsActive", "Entity Is Active", 108, false, 128},
        {gcValEntityIsLocallyControlled::Type(), 415, "gcValEntityIsLocallyControlled", "Entity Is Locally Controlled", 108, false, 128},
        {gcValEntityIsAttacking::Type(), 439, "gcValEntityIsAttacking", "Entity Is Attacking", 108, false, 128},
        {gcValEntityIsInFluid::Type(), 590, "gcValEntityIsInFluid", "Entity Is In Fluid", 108, false, 128},
        {gcValEntityHasAnimation::Type(), 273, "gcValEntityHasAnimation", "Entity Has Animation Set", 108, false, 128},
        {gcValEntityHasConstants::Type(), 213, "gcValEntityHasConstants", "Entity Has Constants", 108, false, 128},
        {gcValEntityHasVariables::Type(), 211, "gcValEntityHasVariables", "Entity Has Variables", 108, false, 128},
        {gcValEntityHasTimeSince::Type(), 274, "gcValEntityHasTimeSince", "Entity Has Time Since Set", 108, false, 128},
        {gcValHasPartialController::Type(), 456, "gcValHasPartialController", "Entity Has Partial Controller", 108, false, 128},
        {gcValEntityPrimaryController::Type(), 457, "gcValEntityPrimaryController", "Entity Primary Controller", 108, false, 128},
        {gcValEntityVariable::Type(), 210, "gcValEntityVariable", "Entity Variable", 109, false, 128},
        {gcValEntityConstant::Type(), 212, "gcValEntityConstant", "Entity Constant", 108, false, 128},
        {gcValEntityTimeSince::Type(), 272, "gcValEntityTimeSince", "Entity TimeSince", 109, false, 128},
        {gcValEntityColor::Type(), 738, "gcValEntityColor", "Entity Color", 109, false, 128},
        {gcValEntitySoundFrequency::Type(), 482, "gcValEntitySoundFrequency", "Entity SoundFrequencyOffset", 109, false, 128},
        {gcValFireContHumanVariable::Type(), 640, "gcValFireContHumanVariable", "FireController Human Variable", 109,
            false, 128},
        {gcValFireContExplodeableVariable::Type(), 635, "gcValFireContExplodeableVariable",
            "FireController Explodeable Variable", 109, false, 128},
        {gcValFireContDynamicObjVariable::Type(), 634, "gcValFireContDynamicObjVariable",
            "FireController Dynamic Obj Variable", 109, false, 128},
        {gcDoEntitySpawn::Type(), 224, "gcDoEntitySpawn", "Entity Spawn", 107, false, 0},
        {gcDoParticleSpawn::Type(), 724, "gcDoParticleSpawn", "Particle Spawn", 107, false, 0},
        {gcDoDecalSpawn::Type(), 165, "gcDoDecalSpawn", "Decal Spawn", 107, false, 0},
        {gcDoPhysicsOp::Type(), 612, "gcDoPhysicsOp", "Physics Op", 107, false, 0},
        {gcDoEntityCastRay::Type(), 281, "gcDoEntityCastRay", "Entity Cast Ray", 107, false, 128},
        {gcDoEntityMoveToPoint::Type(), 220, "gcDoEntityMoveToPoint", "Entity Move To", 107, false, 0},
        {gcDoQueryNavMesh::Type(), 413, "gcDoQueryNavMesh", "NavMesh Query", 107, false, 128},
        {gcDoChangeState::Type(), 194, "gcDoChangeState", "Change State", 107, false, 0},
        {gcDoSetEventEnumParam::Type(), 340, "gcDoSetEventEnumParam", "Set Event Enum Param", 107, false, 0},
        {gcDoSetEventObject::Type(), 246, "gcDoSetEventObject", "Set Event Object", 107, false, 0},
        {gcDoSetEventObjectArray::Type(), 509, "gcDoSetEventObjectArray", "Set Event Object Array", 107, false, 0},
        {gcValEnumerationEntry::Type(), 341, "gcValEnumerationEntry", "Enumeration Entry", 108, false, 128},
        {gcDoTableQuery::Type(), 538, "gcDoTableQuery", "Table Query", 107, false, 0},
        {gcDoTimerActivate::Type(), 223, "gcDoTimerActivate", "Timer Activate", 107, false, 0},
        {gcDoTriggerActivate::Type(), 251, "gcDoTriggerActivate", "Trigger Activate", 107, false, 0},
        {gcDoLoadMap::Type(), 178, "gcDoLoadMap", "Load Map", 107, false, 0},
        {gcDoLoadRegionSet::Type(), 180, "gcDoLoadRegionSet", "Load Region Set", 107, false, 0},
        {gcValGameSetting::Type(), 436, "gcValGameSetting", "Game Setting", 109, false, 128},
        {gcDoSaveGameOp::Type(), 423, "gcDoSaveGameOp", "Save Game Op", 107, false, 0},
        {gcValSaveGame::Type(), 438, "gcValSaveGame", "Save Game Info", 108, false, 128},
        {gcDoObjectLoad::Type(), 586, "gcDoObjectLoad", "Object Load", 107, false, 0},
        {gcDoPlayerAssignController::Type(), 331, "gcDoPlayerAssignController", "Player Assign Controller", 107, false,
            128},
        {gcDoUserOp::Type(), 648, "gcDoUserOp", "User Operation", 107, false, 0},
        {gcDoInputOp::Type(), 529, "gcDoInputOp", "Input Op", 107, false, 0},
        {gcDoMouseOp::Type(), 524, "gcDoMouseOp", "Mouse Operation", 107, false, 0},
        {gcValUserStatus::Type(), 649, "gcValUserStatus", "User Status", 108, false, 128},
        {gcValMemCardStatus::Type(), 449, "gcValMemCardStatus", "Mem Card Status", 108, false, 128},
        {gcValDriveStatus::Type(), 523, "gcValDriveStatus", "Drive Status", 108, false, 128},
        {gcValHeadset::Type(), 510, "gcValHeadset", "Headset", 109, false, 128},
        {gcValConsoleInfo::Type(), 480, "gcValConsoleInfo", "Console Info", 108, false, 128},
    };
    // The reference avoids copying a row on each turn. The array is never empty, so the checks run
    // at least once, and they only read from the records, which keeps one row from affecting the
    // next.
    for (const tRecord& r : records) {
        // Starts from the number, the way a class has to be found when only a stored id is known.
        // The checks below use this result and not r.type, so they describe what the registry
        // returns for the id.
        const cType* const type = cType::GetTypeFromId(r.id);
        // An assertion and not an expectation, because the following lines call through the
        // pointer. It leaves the whole test function, so after an unregistered id the remaining
        // rows are not examined in that run; once that is mended, further missing ids may still
        // appear. The mismatches below let the loop go on, so that one run lists all of them.
        ASSERT_NE(type, nullptr) << r.name;
        // Compares addresses, which requires the registry and the class to share a single record.
        // A second record with equal contents would pass the text and flag checks below but fail
        // here. If two classes were given one id, at least one of their rows would fail at this
        // point.
        EXPECT_EQ(type, r.type) << r.name;
        // Compares characters; EXPECT_EQ on two C strings would compare their addresses and depend
        // on whether equal literals are merged. No label is added, since the expected text printed
        // on failure already is the class name.
        EXPECT_STREQ(type->GetName(), r.name);
        // Case, spaces and punctuation all count, so "StringTable" and "String Table" are
        // different texts. A deliberate rewording in a class has to be repeated in its row.
        EXPECT_STREQ(type->GetFriendlyName(), r.friendlyName) << r.name;
        // The parent is compared by id, which lets a row name a base that has no row and is not
        // included here for itself. The parent pointer is used without a null check, so a class
        // with no parent cannot be put in the table as things stand; the smallest base id in use
        // is 1. Moving a class under another base, even one derived from the old base, changes the
        // direct parent and fails here.
        EXPECT_EQ(type->GetParentType()->GetTypeId(), r.baseId) << r.name;
        // Checked in both directions: a class that stops being abstract fails just as one that
        // becomes abstract does. A concrete class turned abstract could no longer be made from its
        // type, although its id would still be found by the lookup above.
        EXPECT_EQ(type->IsAbstract(), r.isAbstract) << r.name;
        // Tests the whole word for equality and does not mask single bits, so an extra flag fails
        // as surely as a missing one. If gcVariable went from 4 to 5, for instance, the old bit
        // would still be set, but the check would report the difference.
        EXPECT_EQ(type->GetFlags(), r.flags) << r.name;
        // EXPECT_STREQ accepts null pointers: two nulls are equal, and null differs from any
        // string, the empty one included. That makes this line work for the rows without a
        // directory too, with no branch. A class that returned "" in place of null would therefore
        // fail.
        EXPECT_STREQ(type->GetDataDirectory(), r.dataDirectory) << r.name;
        // Null is handled as for the directory. The two are checked apart, so a class that has
        // only one of them set, or has the right directory with another class's extension, is
        // still reported, and the message shows which of the two is wrong.
        EXPECT_STREQ(type->GetFileExtension(), r.fileExtension) << r.name;
    }
}

} // namespace
