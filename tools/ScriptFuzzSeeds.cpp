// The seeds of the script targets: events, and the script data stored as objects of their
// own or inside state machines, written by the game library, each a start for the fuzzer.

#include "SeedFolder.h"

#include "support/FuzzScript.h"
#include "support/FuzzSupport.h"
#include "support/FuzzTableData.h"

#include "gcKernel/action/ConsoleOpOldBlocks.h"
#include "gcKernel/action/CameraActionOldBlocks.h"
#include "gcKernel/action/UIShowDialogOldBlocks.h"
#include "gcKernel/action/Play2dSoundOldBlocks.h"
#include "gcKernel/action/EntitySpawnOldBlocks.h"
#include "gcKernel/action/ScriptClassOfVersion.h"
#include "gcKernel/action/gcDoPlay2dSound.h"
#include "gcKernel/action/gcDoPrecacheTextures.h"
#include "gcKernel/action/gcDoUIShowDialog.h"
#include "gcKernel/action/gcDoCameraLookFromPoint.h"
#include "gcKernel/action/gcDoBreak.h"
#include "gcKernel/action/gcDoEntityActivate.h"
#include "gcKernel/action/gcDoEntityPlayAnimation.h"
#include "gcKernel/action/gcDoEntityPlayPartialBodyAnimation.h"
#include "gcKernel/action/gcDoEntityAttack.h"
#include "gcKernel/action/gcDoEntityPartialBodyAttack.h"
#include "gcKernel/action/EntityPlaySoundOldBlocks.h"
#include "gcKernel/action/gcDoEntitySetPrimaryController.h"
#include "gcKernel/action/EntitySendMessageOldBlocks.h"
#include "gcKernel/action/gcDoEntityActivatePartialController.h"
#include "gcKernel/action/gcDoEntitySendPartialControllerMessage.h"
#include "gcKernel/action/gcDoEntitySetAttractor.h"
#include "gcKernel/action/gcDoEntitySetPartialBodyTimeScale.h"
#include "gcKernel/action/EntitySetSkinOldBlocks.h"
#include "gcKernel/action/gcDoEntityForceUpdate.h"
#include "gcKernel/action/gcDoEntitySetCollisionMask.h"
#include "gcKernel/action/gcDoEntitySetScale.h"
#include "gcKernel/action/gcDoEntitySubGeomOp.h"
#include "gcKernel/action/gcDoPortalActivate.h"
#include "gcKernel/action/gcDoSetObjectRelationship.h"
#include "gcKernel/entity/gcEntityRelationship.h"
#include "gcKernel/action/BipedSetShapeOldBlocks.h"
#include "gcKernel/action/gcDoEntityApplyRigidBodyImpulse.h"
#include "gcKernel/action/gcDoEntityAssignPath.h"
#include "gcKernel/action/gcDoEntitySetGeomCurveTarget.h"
#include "gcKernel/action/gcDoEntitySetLookAtTarget.h"
#include "gcKernel/action/gcDoEntitySetNextProjectile.h"
#include "gcKernel/action/gcDoEvaluation.h"
#include "gcKernel/action/gcDoFunction.h"
#include "gcKernel/action/gcDoLog.h"
#include "gcKernel/action/gcDoReturn.h"
#include "gcKernel/action/gcDoSetStringValue.h"
#include "gcKernel/action/gcDoSetValue.h"
#include "gcKernel/action/gcDoStateFunction.h"
#include "gcKernel/action/gcDoStateParentHandler.h"
#include "gcKernel/action/gcDoChangeState.h"
#include "gcKernel/action/gcDoSetEventEnumParam.h"
#include "gcKernel/action/gcDoSetEventObject.h"
#include "gcKernel/action/gcDoSetEventObjectArray.h"
#include "gcKernel/action/gcDoTableQuery.h"
#include "gcKernel/action/gcDoTimerActivate.h"
#include "gcKernel/value/gcValEnumerationEntry.h"
#include "gcKernel/action/gcDoTriggerActivate.h"
#include "gcKernel/action/gcDoSwitch.h"
#include "gcKernel/action/gcDoSwitchCase.h"
#include "gcKernel/action/gcDoWhile.h"
#include "gcKernel/script/data/gcBoolSet.h"
#include "gcKernel/script/data/gcFloatSet.h"
#include "gcKernel/script/data/gcStringSet.h"
#include "gcKernel/script/data/gcStringTable.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcMessageHandler.h"
#include "gcKernel/script/gcState.h"
#include "gcKernel/script/gcStateHandler.h"
#include "gcKernel/script/gcTimer.h"
#include "gcKernel/script/gcTrigger.h"
#include "gcKernel/script/ref/gcDesiredCustomAnimation.h"
#include "gcKernel/script/ref/gcDesiredCustomAttack.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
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
#include "gcKernel/script/ref/gcDesiredTimer.h"
#include "gcKernel/script/ref/gcDesiredTrigger.h"
#include "gcKernel/script/ref/gcDesiredUIDialog.h"
#include "gcKernel/script/ref/gcDesiredUIWidget.h"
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
#include "gcKernel/action/gcDoPlayerSetEntity.h"
#include "gcKernel/action/gcDoPlayerSetViewport.h"
#include "gcKernel/action/gcDoPlayerWarp.h"
#include "gcKernel/action/gcDoViewportSetConfig.h"
#include "gcKernel/value/gcValKeyboardState.h"
#include "gcKernel/value/gcValMouseState.h"
#include "gcKernel/value/gcValCameraFollowEntity3rdVariable.h"
#include "gcKernel/value/gcValCameraIsValid.h"
#include "gcKernel/value/gcValCameraValue.h"
#include "gcKernel/value/gcValCameraVariable.h"
#include "gcKernel/action/gcDoFireMgrApplyHeat.h"
#include "gcKernel/action/gcDoFireMgrApplyWater.h"
#include "gcKernel/action/gcDoFireMgrBuildScorchData.h"
#include "gcKernel/action/gcDoFireMgrRegisterSurfaces.h"
#include "gcKernel/action/gcDoFireVolumeDisableSurfaces.h"
#include "gcKernel/action/gcDoFireVolumeExtinguish.h"
#include "gcKernel/action/gcDoFireVolumeIgnite.h"
#include "gcKernel/action/gcDoFireVolumeRegisterNoScorch.h"
#include "gcKernel/value/gcValFireMgrVariable.h"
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
#include "gcKernel/action/gcDoParticleSpawn.h"
#include "gcKernel/action/gcDoDecalSpawn.h"
#include "gcKernel/action/gcDoPhysicsOp.h"
#include "gcKernel/action/EntityCastRayOldBlocks.h"
#include "gcKernel/action/ObjectForEachRelationshipOldBlocks.h"
#include "gcKernel/action/gcDoEntityAttach.h"
#include "gcKernel/action/gcDoEntityFindAttached.h"
#include "gcKernel/action/gcDoEntityForEach.h"
#include "gcKernel/action/gcDoEntityForEachAttached.h"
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
#include "gcKernel/action/ParticleSpawnOldBlocks.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include <initializer_list>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// The bytes of a data file that write(cFile&) fills.
template <class Write>
std::string WrittenFile(Write&& write)
{
    // The folder is declared first in the function, so it is destroyed last, after the output file
    // is closed and after the input stream below is gone. The bytes leave as a string, which means
    // a caller needs nothing of the folder once the call returns and two calls cannot mix their
    // files through a shared object.
    const fuzz::ScratchFolder folder;
    const std::string path = (folder.GetRoot() / "seed.evt").string();
    {
        // The inner scope ends the life of the cFile before the same path is opened for reading.
        // Reading while the writer is still open could miss bytes it has not handed to the disk
        // yet, and the seed would be cut short.
        cFile file;
        file.Create(path.c_str());
        // The callback runs here, inside the call, and is not kept. That is why the lambdas passed
        // in can capture local events and pools by reference: what they capture has to live just
        // until WrittenFile returns, and the callers delete the written object right after it.
        write(file);
        file.Close(false);
    }
    // Binary mode keeps the bytes exactly as written. On Windows a text stream would turn a
    // carriage return and line feed pair into one character and would take the byte 0x1A for the
    // end of the file. A path that cannot be opened gives an empty string, with no error raised
    // here.
    std::ifstream in(path, std::ios::binary);
    // istreambuf_iterator copies raw characters, zero bytes and white space included, where the
    // formatted istream_iterator would skip white space. The default constructed iterator is the
    // end of the stream, so the string takes its length from the file and not from a terminator.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Makes a value of class T that refers to a piece of script data. T is named by the caller and
// Data is deduced, so Value<gcValVariable>(pool, data.variable) compiles just when
// gcValVariable::SetData takes that pointer. The value comes back without an owner, and the caller
// is expected to hand it to a parent, as AddCalls does with SetChild.
template <class T, class Data>
T* Value(cMemPool* pool, const Data* data)
{
    // The second argument of New is the owner. It is null here because the parent is not known
    // yet; the value joins the tree when the caller passes the result to SetChild or SetNextTimer.
    T* const value = T::New(pool, nullptr);
    value->SetData(data);
    return value;
}

// Makes a value that reads the running event's own data. The index counts within the group that
// var selects: parameter 3 and temporary 4 in AddCalls are different groups with their own
// numbering, and for kEventHandled, which is a single flag there, the callers pass 0.
gcValEventVar* EventVar(cMemPool* pool, gcValEventVar::gcVar var, int32_t index)
{
    gcValEventVar* const value = gcValEventVar::New(pool, nullptr);
    value->Select(var, index);
    return value;
}

// Each call action with parameters (a gap among them) and an empty override, Log as a
// comment and with its three numbers, every data value: the script of a function.
void AddCalls(gcExpressionList& list, cMemPool* pool, const fuzz::ScriptData& data)
{
    // Parameters 0 and 2 are set and 1 is left empty, so the writer has to store a hole between
    // two filled slots. A reader that packed the parameters together would move the constant from
    // slot 2 to slot 1, which is the kind of slip this call brings out.
    gcDoFunction* const heal = gcDoFunction::New(pool, nullptr);
    heal->SetFunction(data.function);
    heal->SetChild(0, Value<gcValVariable>(pool, data.variable));
    heal->SetChild(2, Value<gcValConstant>(pool, data.constant));
    // The override object exists but has nothing set in it. That is another stored form than
    // having no override at all, which the two call actions below keep.
    heal->SetOverrideParams(gcDesiredEventParams::New(pool, nullptr));
    list.AddExpression(heal);

    // A state function is named by two parts, the machine and the handle of the function inside
    // it, so the handle is taken from the live data.alert and not typed in. Parameters 0, 1 and 3
    // are filled and 2 is the hole, one place later than in the call above.
    gcDoStateFunction* const alert = gcDoStateFunction::New(pool, nullptr);
    alert->SetStateFunction(gcStateFunctionRef(data.machine, data.alert->GetHandle()));
    alert->SetChild(0, EventVar(pool, gcValEventVar::kEventParameter, 3));
    alert->SetChild(1, EventVar(pool, gcValEventVar::kEventTemporary, 4));
    alert->SetChild(3, gcValStateTimer::New(pool, nullptr));
    list.AddExpression(alert);

    // The call to the parent handler names no callee, unlike the two calls before it; it carries a
    // parameter alone. Its operand is an external variable, so with the variable and the constant
    // above the three kinds of named number all occur in one list.
    gcDoStateParentHandler* const parent = gcDoStateParentHandler::New(pool, nullptr);
    parent->SetChild(0, Value<gcValExternalVariable>(pool, data.externalVariable));
    list.AddExpression(parent);

    // Just the message is set on this one. Its type stays as New leaves it, which is the comment
    // form, and it has no operands, so it differs from the second Log in type, text and children
    // alike.
    gcDoLog* const comment = gcDoLog::New(pool, nullptr);
    comment->SetMessage("Calls every kind of callee");
    list.AddExpression(comment);
    gcDoLog* const log = gcDoLog::New(pool, nullptr);
    log->SetLogType(gcDoLog::kLogInfo);
    log->SetMessage("Frame %s");
    // gcValSystem takes the value it shows through its constructor, with the log as its owner, so
    // it is built with the pool form of new instead of New followed by a setter. The file and line
    // arguments belong to that pool operator and do not reach the stored data.
    log->SetChild(0, new (pool, __FILE__, __LINE__) gcValSystem(log, gcValSystem::RoFps));
    log->SetChild(1, new (pool, __FILE__, __LINE__) gcValSystem(log, gcValSystem::Difficulty));
    log->SetChild(2, EventVar(pool, gcValEventVar::kEventHandled, 0));
    list.AddExpression(log);
}

// An outer block of (class word, object block) pairs, in the classes of the scriptData (or
// the stateMachineBlocks) target.
std::string DataFile(std::initializer_list<std::pair<unsigned int, const cBase*>> objects)
{
    // The callback walks the list while the call is still running, so the braces written at the
    // call site, such as {{1u, variable}, {1u, constant}}, are still alive. The list holds plain
    // pointers: DataFile neither keeps nor deletes the objects, and they can be written again by a
    // later call.
    return WrittenFile([&](cFile& file) {
        // The outer block is a local of the callback, so it ends when the callback returns, which
        // is before WrittenFile closes the file. Moving it out of the callback would turn that
        // order round.
        cWriteBlock outer(file, 1);
        for (const auto& [pick, object] : objects) {
            // The word in front tells the reader which class to make for the block that follows.
            // Its meaning belongs to the target: 0 stands for a function in WriteScriptDataSeeds
            // and for a state machine in WriteStateMachineSeeds, so a list made for one is not a
            // fitting seed for the other.
            outer.Write(pick);
            // The object writes its own block to the file itself and not through outer. It lands
            // inside the outer block because that one is still open, so the order in the file is
            // word, object block, word, object block, then the end of the outer block.
            object->Write(file);
        }
    });
}

// A binary operation of two operands.
gcValBinaryOp* Binary(cMemPool* pool, gcValBinaryOp::gcOp op, gcExpression* left, gcExpression* right)
{
    // Both operands are built before this call and handed over to slots 0 and 1. The order counts
    // for operations such as kDeltaHeading, where swapping the sides turns the sign. Nothing is
    // computed here; the tree is just built to be stored, and calls can be nested to give deeper
    // trees.
    gcValBinaryOp* const binary = gcValBinaryOp::New(pool, nullptr);
    binary->SetOp(op);
    binary->SetChild(0, left);
    binary->SetChild(1, right);
    return binary;
}

// switch ( x ? sqrt( 2 ) : random ) { case ( 1 - 3 ): return }, then v = v / clamp( ... ):
// every operator and the assignment, operands nested in operands.
gcEvent* OperatorScript(cMemPool* pool)
{
    // The operands are built from the inside out without an owner and then attached, while actions
    // name their owner when they are made. The caller gets the finished event and has to delete
    // it, before the pool it was built in goes away.
    gcEvent* const event = gcEvent::New(pool, nullptr);
    gcValUnaryOp* const root = gcValUnaryOp::New(pool, nullptr);
    root->SetOp(gcValUnaryOp::kSqrt);
    root->SetChild(0, gcValNumber::Make(pool, 2.0f));
    // Tolerance mode is given a first value of 10 and no second one, so the stored block has one
    // filled and one empty operand. Rounding is switched on as well, to store a flag beside the
    // mode.
    gcValRandomNumber* const random = gcValRandomNumber::New(pool, nullptr);
    random->SetMode(gcValRandomNumber::kTolerance);
    random->SetRound(true);
    random->GetValueA() = gcValNumber::Make(pool, 10.0f);
    gcValTrinaryOp* const choice = gcValTrinaryOp::New(pool, nullptr);
    choice->SetOp(gcValTrinaryOp::kChoice);
    choice->SetBoundsFlags(gcValTrinaryOp::kBound_LowerExclusive);
    // The condition is itself an operation, 1 and 0, which comes out false. Evaluated, the choice
    // would thus take slot 2, the random number, and leave the square root in slot 1 alone; the
    // reader still has to load both branches.
    choice->SetChild(0, Binary(pool, gcValBinaryOp::kAnd, gcValNumber::Make(pool, 1.0f), gcValNumber::Make(pool, 0.0f)));
    choice->SetChild(1, root);
    choice->SetChild(2, random);

    // The owners follow the nesting: the event owns the switch, the switch owns the case and the
    // case owns its return. The switch is added to the event after its cases are in place, so the
    // event receives a complete subtree.
    gcDoSwitch* const test = gcDoSwitch::New(pool, event);
    test->SetChild(0, choice);
    gcDoSwitchCase* const inRange = gcDoSwitchCase::New(pool, test);
    // The case does not compare with one number but with a range, whose ends 1 and 3 are children
    // 0 and 1 of the range object. The range then takes the slot in which a plain case would hold
    // its number.
    gcValCaseRange* const range = gcValCaseRange::New(pool, nullptr);
    range->SetChild(0, gcValNumber::Make(pool, 1.0f));
    range->SetChild(1, gcValNumber::Make(pool, 3.0f));
    inRange->SetChild(0, range);
    inRange->GetBody().AddExpression(gcDoReturn::New(pool, inRange));
    test->GetCases().AddExpression(inRange);
    event->GetExpressions().AddExpression(test);

    // The assignment divides, and just child 1, the source, is filled. Child 0, which the other
    // scripts use for the target, stays empty, so the seed also shows the reader an assignment
    // with nothing to assign to.
    gcDoSetValue* const set = gcDoSetValue::New(pool, event);
    set->SetOp(gcDoSetValue::kDivide);
    gcValTrinaryOp* const clamp = gcValTrinaryOp::New(pool, nullptr);
    // The headings 170 and -170 lie on either side of the wrap at 180: the short way between them
    // is 20 degrees, while a plain subtraction gives 340. The result is the first operand of the
    // outer operation, 0.5 is the second, and the third stays empty.
    clamp->SetChild(0, Binary(pool, gcValBinaryOp::kDeltaHeading, gcValNumber::Make(pool, 170.0f),
                           gcValNumber::Make(pool, -170.0f)));
    clamp->SetChild(1, gcValNumber::Make(pool, 0.5f));
    set->SetChild(1, clamp);
    event->GetExpressions().AddExpression(set);
    return event;
}

// if ( <Initiator>.Button1.Pressed + Controller[1].GetButtonDown( 14 ) ): the controller
// state with its entity reference and both operands.
gcEvent* ControllerStateScript(cMemPool* pool)
{
    // The first controller state keeps the settings New gave it and the second changes its source
    // and state and fills both operands. Together they give the reader the same class once nearly
    // bare and once full, under a single addition.
    gcEvent* const event = gcEvent::New(pool, nullptr);
    gcValControllerState* const pressed = gcValControllerState::New(pool, nullptr);
    gcValControllerState* const down = gcValControllerState::New(pool, nullptr);
    down->SetSource(gcValControllerState::kSpecific);
    down->SetState(gcValControllerState::kGetButtonDown);
    // GetSpecific gives access to the operand slot itself, so the assignment puts the new number
    // into the object. Controller index 1 goes here and button number 14 into the parameter; the
    // first is tied to the kSpecific source chosen above, the second to the kGetButtonDown state.
    down->GetSpecific() = gcValNumber::Make(pool, 1.0f);
    down->GetParam() = gcValNumber::Make(pool, 14.0f);
    gcDoEvaluation* const test = gcDoEvaluation::New(pool, event);
    test->SetChild(0, Binary(pool, gcValBinaryOp::kAdd, pressed, down));
    event->GetExpressions().AddExpression(test);
    return event;
}

// if ( cell == event string ) and ( slot of a string ) { cell = string + offset } else if
// ( table == none ) { cell = event string }: every string value, comparison and reference
// form, with offsets, rows and columns as operands.
gcEvent* StringScript(cMemPool* pool)
{
    // A new cell is made on each call, since each goes to a parent of its own: the comparison and
    // the two assignments below. One cell shared between them would sit in three places of a tree
    // that is deleted as a whole. Row 2 is a plain number, while the column is the sum 1 + 1, an
    // operand with operands.
    const auto cell = [pool] {
        gcTableString* const cell = gcTableString::New(pool, nullptr);
        cell->GetTable().SetHelper(gcDesiredTableTemplateHelper(gcDesiredObjectHelper::kParticipant1));
        cell->GetRow() = gcValNumber::Make(pool, 2.0f);
        cell->GetColumn() = Binary(pool, gcValBinaryOp::kAdd, gcValNumber::Make(pool, 1.0f), gcValNumber::Make(pool, 1.0f));
        return cell;
    };
    gcEvent* const event = gcEvent::New(pool, nullptr);
    // Side A is a table cell and side B the event's string, two different classes behind the same
    // kind of slot, so the reader has to find the class of each side from the file. The simple
    // form is switched off to store the other setting of that flag.
    gcValStringCompare* const same = gcValStringCompare::New(pool, nullptr);
    same->SetStringA(cell());
    same->SetStringB(gcEventString::New(pool, nullptr));
    same->SetSimple(false);
    gcValStringIndex* const slot = gcValStringIndex::New(pool, nullptr);
    // The table part of the reference is empty while the entry handle is not. A reader therefore
    // meets an entry it cannot look up, because there is no table to look in.
    slot->SetString(gcStringRef({}, cSubHandleT<gcString>(0x20001u)));
    gcDoEvaluation* const test = gcDoEvaluation::New(pool, event);
    test->SetChild(0, Binary(pool, gcValBinaryOp::kAnd, same, slot));

    // The assignment is owned by the test and goes into its Then list. Destination and source are
    // separate slots; the destination is again a fresh cell, and the source is a string found
    // through a temporary object of the event.
    gcDoSetStringValue* const fromTable = gcDoSetStringValue::New(pool, test);
    fromTable->SetDestination(cell());
    gcStringTableValue* const string = gcStringTableValue::New(pool, nullptr);
    string->GetString().SetHelper(gcDesiredStringHelper(gcDesiredObjectHelper::kTempObject2));
    // The offset is negative, so a reader that treats it as an unsigned step, or that applies it
    // without a range check, would leave the table at its lower end.
    string->GetString().GetOffset() = gcValNumber::Make(pool, -1.0f);
    fromTable->SetSource(string);
    test->GetThen().AddExpression(fromTable);

    // An else-if has no class of its own: it is a second evaluation placed in the Else list of the
    // first. The owner is the first test to match, and longer chains are made by repeating this
    // step one level further down.
    gcDoEvaluation* const elseIf = gcDoEvaluation::New(pool, test);
    // Just side A is set. The missing side B is what makes the comparison one with nothing, so the
    // reader has to accept a comparison with a single reference.
    gcValObjectCompare* const none = gcValObjectCompare::New(pool, nullptr);
    gcDesiredTableTemplate* const table = gcDesiredTableTemplate::New(pool, nullptr);
    table->SetHelper(gcDesiredTableTemplateHelper(gcDesiredObjectHelper::kIterator));
    none->SetCompareA(table);
    elseIf->SetChild(0, none);
    gcDoSetStringValue* const fromEvent = gcDoSetStringValue::New(pool, elseIf);
    fromEvent->SetDestination(cell());
    fromEvent->SetSource(gcEventString::New(pool, nullptr));
    elseIf->GetThen().AddExpression(fromEvent);
    // The inner test is attached once its condition and its Then list are complete, and the outer
    // one after that. Nothing written depends on when the parts were joined, as the file is made
    // later, by the caller, from the finished event.
    test->GetElse().AddExpression(elseIf);
    event->GetExpressions().AddExpression(test);
    return event;
}


// A typed reference with rule.
template <class T>
T* Reference(cMemPool* pool, gcDesiredObjectHelper::gcPrimary rule)
{
    // Each reference class has a helper class of its own. The type is taken from what GetHelper
    // returns, with reference and const stripped by decay_t, and built from the rule. A class fits
    // this template if its helper can be made from a gcDesiredObjectHelper rule; entity references
    // use another rule set and are built by hand further down.
    T* const reference = T::New(pool, nullptr);
    reference->SetHelper(std::decay_t<decltype(reference->GetHelper())>(rule));
    return reference;
}

// Makes a reference to an enumeration entry that is found by a rule and then moved by an offset.
// The offset is passed as a float and always stored as a number value, so even an offset of zero
// would give the reader a filled operand and not an empty one.
gcDesiredEnumerationEntry* EntryReference(cMemPool* pool, gcDesiredEnumerationEntryHelper rule, float offset)
{
    gcDesiredEnumerationEntry* const entry = gcDesiredEnumerationEntry::New(pool, nullptr);
    entry->SetHelper(rule);
    entry->GetOffset() = gcValNumber::Make(pool, offset);
    return entry;
}

// Heal( ) called four times, each with an override of four typed references (every kind, each
// by another rule), two enumeration entries and the event's string; then a comparison of an
// entity template found from an entity with an enumeration: every reference form a script
// holds.
gcEvent* ReferenceScript(cMemPool* pool, const fuzz::ScriptData& data)
{
    using H = gcDesiredObjectHelper;
    using E = gcDesiredEnumerationEntryHelper;
    // The sixteen references are made up front and given out four to a call, each exactly once.
    // The length of this array is therefore tied to the loop below: four calls times
    // kNumParticipants. The last one, a string reference, keeps the rule it was made with. A
    // further kind needs a further group, or the loop leaves it out.
    gcDesiredObject* const references[] = {
        Reference<gcDesiredCustomAnimation>(pool, H::kInitiator),
        Reference<gcDesiredCustomAttack>(pool, H::kParticipant1),
        Reference<gcDesiredFireDetector>(pool, H::kParticipant2),
        Reference<gcDesiredFireVolume>(pool, H::kParticipant3),
        Reference<gcDesiredPath>(pool, H::kIterator),
        Reference<gcDesiredPoint>(pool, H::kTempObject1),
        Reference<gcDesiredPortal>(pool, H::kExplicit),
        Reference<gcDesiredSkin>(pool, H::kTempObject2),
        Reference<gcDesiredSoundData>(pool, H::kTempObject3),
        Reference<gcDesiredSprite>(pool, H::kTempObject4),
        Reference<gcDesiredStringTable>(pool, H::kTempObject5),
        Reference<gcDesiredUIDialog>(pool, H::kNone),
        Reference<gcDesiredEnumeration>(pool, H::kInitiator),
        Reference<gcDesiredTableTemplate>(pool, H::kIterator),
        Reference<gcDesiredEntityTemplate>(pool, H::kParticipant1),
        gcDesiredString::New(pool, nullptr),
    };
    gcEvent* const event = gcEvent::New(pool, nullptr);
    // The participant index is call * kNumParticipants + i. With four participants, call 2 takes
    // entries 8 to 11: sound data, sprite, string table and dialog. The references have no owner
    // until SetParticipant hands them over, so an entry this loop missed would not be deleted with
    // the event.
    for (int call = 0; call < 4; ++call) {
        gcDesiredEventParams* const override = gcDesiredEventParams::New(pool, nullptr);
        for (int i = 0; i < gcDesiredEventParams::kNumParticipants; ++i) {
            override->SetParticipant(i, references[call * gcDesiredEventParams::kNumParticipants + i]);
        }
        // Adding the call number to kEnumParam1 gives the four calls four consecutive rules, the
        // first being kEnumParam1 itself. The cast is needed because the sum is an integer. The
        // second argument, kLast, stays the same in each.
        const E fromFrame(static_cast<E::gcPrimary>(E::kEnumParam1 + call), E::kLast);
        // This helper is made from a direct reference and not from a rule: no enumeration is
        // named, but the entry handle is set. Beside fromFrame it gives the two constructors'
        // stored forms, in slot 0 and slot 1 of the same override.
        const E entryOfNone(gcEnumEntryRef({}, cSubHandleT<gcEnumerationEntry>(0x30001u)));
        // The offsets 1.5 and -2 are stored as floats although they step through entries. The
        // first has a fraction and the second goes backwards, so the seed covers both ways in
        // which such a number is not a plain index.
        override->SetEnumeration(0, EntryReference(pool, fromFrame, 1.5f));
        override->SetEnumeration(1, EntryReference(pool, entryOfNone, -2.0f));
        override->SetString(gcEventString::New(pool, nullptr));
        // The four calls share data.function as callee but not the override, which is made anew in
        // each pass. The reference to the function is outside the tree, so deleting the event must
        // leave data as it was.
        gcDoFunction* const heal = gcDoFunction::New(pool, event);
        heal->SetFunction(data.function);
        heal->SetOverrideParams(override);
        event->GetExpressions().AddExpression(heal);
    }
    gcDesiredEntityTemplate* const fromEntity = Reference<gcDesiredEntityTemplate>(pool, H::kInitiator);
    // The template is not named directly but taken from whatever another reference finds. A path
    // reference is used for that inner one, so the reader has to load an object of any reference
    // class there, not an entity reference alone.
    fromEntity->SetFromEntity(Reference<gcDesiredPath>(pool, H::kParticipant2));
    gcValObjectCompare* const same = gcValObjectCompare::New(pool, nullptr);
    // The sides are of different kinds, an entity template and an enumeration. The comparison
    // stores them without asking that they match, so the file has to carry the class of each side.
    same->SetCompareA(fromEntity);
    same->SetCompareB(Reference<gcDesiredEnumeration>(pool, H::kTempObject1));
    gcDoEvaluation* const test = gcDoEvaluation::New(pool, event);
    test->SetChild(0, same);
    event->GetExpressions().AddExpression(test);
    return event;
}

// cell = table info [ cell ]: the table values, a cell assigned from a query result whose
// index is another cell.
gcEvent* TableScript(cMemPool* pool)
{
    // The table is found by a rule that the caller chooses, while row 1 and column 0 are the same
    // in both cells. The two cells of the script thus differ in their table reference alone.
    const auto cell = [pool](gcDesiredObjectHelper::gcPrimary rule) {
        gcValTableEntry* const entry = gcValTableEntry::New(pool, nullptr);
        entry->GetTable().SetHelper(gcDesiredTableTemplateHelper(rule));
        entry->GetRow() = gcValNumber::Make(pool, 1.0f);
        entry->GetColumn() = gcValNumber::Make(pool, 0.0f);
        return entry;
    };
    gcEvent* const event = gcEvent::New(pool, nullptr);
    gcDoSetValue* const set = gcDoSetValue::New(pool, event);
    gcValTableInfo* const info = gcValTableInfo::New(pool, nullptr);
    info->GetTable().SetHelper(gcDesiredTableTemplateHelper(gcDesiredObjectHelper::kParticipant1));
    // The index of the query value is a table cell, which in turn has row and column operands.
    // Reading the source therefore goes three levels down: assignment, table info, cell, number.
    info->GetIndex() = cell(gcDesiredObjectHelper::kInitiator);
    set->SetChild(0, cell(gcDesiredObjectHelper::kParticipant2));
    set->SetChild(1, info);
    event->GetExpressions().AddExpression(set);
    // A value stands in the list directly, with no action around it, so the list reader has to
    // take any expression class. The table and index are left as New set them, in contrast to the
    // filled one above.
    gcValTableInfo* const rows = gcValTableInfo::New(pool, nullptr);
    rows->SetValue(gcValTableInfo::kTotalRows);
    event->GetExpressions().AddExpression(rows);
    return event;
}

// The physics controller's gravity scale of <Participant1> set to its biped's wall walking,
// a named body's mass, and the flying shape of <Initiator>.
gcEvent* PhysicsVariableScript(cMemPool* pool)
{
    // Target and source name the same entity, <Participant1>, through two controller classes. Each
    // has its own reference object, because a value owns the reference it uses and the two are
    // written in separate blocks.
    gcEvent* const event = gcEvent::New(pool, nullptr);
    gcDoSetValue* const set = gcDoSetValue::New(pool, event);
    gcValRigidBodyControllerVariable* const gravity = gcValRigidBodyControllerVariable::New(pool, nullptr);
    gravity->GetEntityReference().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
    gravity->SetVariable(gcValRigidBodyControllerVariable::ControllerGravityScale);
    gcValBipedControllerVariable* const wallWalk = gcValBipedControllerVariable::New(pool, nullptr);
    wallWalk->GetEntityReference().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
    wallWalk->SetVariable(gcValBipedControllerVariable::WallWalkEnabled);
    set->SetChild(0, gravity);
    set->SetChild(1, wallWalk);
    event->GetExpressions().AddExpression(set);
    // The body mass is kept per named body, hence the extra name "Hull" that the controller-wide
    // gravity scale does not need. It is added as a bare value, and so is the flying variable
    // after it, which is stored just as New made it.
    gcValRigidBodyControllerVariable* const mass = gcValRigidBodyControllerVariable::New(pool, nullptr);
    mass->SetVariable(gcValRigidBodyControllerVariable::BodyMass);
    mass->SetSubObjectName(cName("Hull"));
    event->GetExpressions().AddExpression(mass);
    event->GetExpressions().AddExpression(gcValFlyingControllerVariable::New(pool, nullptr));
    return event;
}

// The actions that steer the game's course and the running event's scratch, each in the
// forms that store differently.
gcEvent* GameFlowScript(cMemPool* pool)
{
    // The actions are made and added one at a time, so the order of the blocks in the file is the
    // order of the code. The state change has a forced flag, a timer, a parameter and an override,
    // but no target state.
    gcEvent* const event = gcEvent::New(pool, nullptr);
    gcDoChangeState* const change = gcDoChangeState::New(pool, event);
    change->SetForce(true);
    change->GetNextTimer() = gcValNumber::Make(pool, 2.0f);
    change->SetChild(0, gcValNumber::Make(pool, 1.0f));
    change->SetOverrideParams(gcDesiredEventParams::New(pool, change));
    event->GetExpressions().AddExpression(change);
    // The two timer actions are the two ends of one class: the first resets and finds its timer by
    // a rule, the second just switches off and keeps its default reference. Each setter touches
    // one field, so the fields not named here are stored with their defaults.
    gcDoTimerActivate* const restart = gcDoTimerActivate::New(pool, event);
    restart->SetReset(true);
    restart->GetTimer().SetHelper(gcDesiredTimerHelper(gcDesiredObjectHelper::kParticipant1));
    event->GetExpressions().AddExpression(restart);
    gcDoTimerActivate* const stop = gcDoTimerActivate::New(pool, event);
    stop->SetActivate(false);
    event->GetExpressions().AddExpression(stop);
    gcDoTriggerActivate* const off = gcDoTriggerActivate::New(pool, event);
    off->SetActivate(false);
    off->GetTrigger().SetHelper(gcDesiredTriggerHelper(gcDesiredObjectHelper::kTempObject2));
    event->GetExpressions().AddExpression(off);
    gcDoSetEventEnumParam* const enumParam = gcDoSetEventEnumParam::New(pool, event);
    enumParam->SetParam(gcEventStackData::kEnumParam2);
    enumParam->GetEntry().GetOffset() = gcValNumber::Make(pool, 1.0f);
    event->GetExpressions().AddExpression(enumParam);
    // The object to store is a timer reference owned by the action itself. SetObject takes the
    // general kind, so what the reader finds in this place is decided by the class in the file and
    // not by the action.
    gcDoSetEventObject* const object = gcDoSetEventObject::New(pool, event);
    object->SetDestination(gcEventStackData::kTempObject5);
    object->SetObject(gcDesiredTimer::New(pool, object));
    event->GetExpressions().AddExpression(object);
    gcDoSetEventObjectArray* const objects = gcDoSetEventObjectArray::New(pool, event);
    objects->SetDestination(gcEventStackData::kTempObject2);
    // The array is sized before slot 0 is set, since Set fills a place that must exist. Slot 1
    // stays empty, so the stored list has one reference and one hole, and the length 2 cannot be
    // worked out by counting the references.
    objects->GetObjects().SetSize(2);
    objects->GetObjects().Set(0, gcDesiredTrigger::New(pool, objects));
    objects->GetIndex() = gcValNumber::Make(pool, 1.0f);
    event->GetExpressions().AddExpression(objects);
    // The entry is a value of its own here, returned by the script, and not the reference of an
    // action. The offset of -1 is applied after the kLast rule, so a lookup would start at the end
    // of the enumeration and step back by one.
    gcValEnumerationEntry* const entry = gcValEnumerationEntry::New(pool, nullptr);
    entry->GetEntry().SetHelper(gcDesiredEnumerationEntryHelper(gcDesiredEnumerationEntryHelper::kEnumParam1,
        gcDesiredEnumerationEntryHelper::kLast));
    entry->GetEntry().GetOffset() = gcValNumber::Make(pool, -1.0f);
    gcDoReturn* const giveEntry = gcDoReturn::New(pool, event);
    giveEntry->SetChild(0, entry);
    event->GetExpressions().AddExpression(giveEntry);
    gcDoTableQuery* const query = gcDoTableQuery::New(pool, event);
    // Two sort keys are announced and just key 0 is filled, with column 1 and direction -1. Key 1
    // stays empty in both lists. The count comes first because the two setters below address a key
    // by its index. A direction of -1 means descending, as in WriteTableTemplateSeeds.
    query->SetSortKeyCount(2);
    query->SetSortColumn(0, gcValNumber::Make(pool, 1.0f));
    query->SetSortDirection(0, gcValNumber::Make(pool, -1.0f));
    // The filter is an event inside the query, with an expression list like any other. Returning 1
    // for a row keeps it, so this filter would let each row through; its use here is to give the
    // nested event something to store.
    gcDoReturn* const keep = gcDoReturn::New(pool, nullptr);
    keep->SetChild(0, gcValNumber::Make(pool, 1.0f));
    query->GetPreSortFilter().GetExpressions().AddExpression(keep);
    event->GetExpressions().AddExpression(query);
    return event;
}

} // namespace

// Writes one seed per group of script classes. Each group follows the same steps: make an event in
// the pool, fill it, write it through WrittenFile, delete it. The event has to be complete before
// the write, and the delete must come after it, as the lambda reads the event by reference. The
// name given to Write is the seed's name, so two groups must not share one.
void WriteScriptSeeds(const SeedFolder& seeds)
{
    // The pool is the first local, so it is destroyed last, after data and after any helper that
    // points into it. Each event is deleted by hand before that, which leaves the pool empty of
    // events when the function ends.
    cDynamicMemPool pool("ScriptFuzzSeeds", 1u << 20, 0);
    gcEvent* const gameFlow = GameFlowScript(&pool);
    seeds.Write("gameFlow", WrittenFile([&](cFile& file) { gameFlow->Write(file); }));
    delete gameFlow;
    // The smallest valid input: an event with no expressions. It gives the fuzzer a start from
    // which it can add blocks, in place of one from which it must first remove some.
    gcEvent* const empty = gcEvent::New(&pool, nullptr);
    seeds.Write("empty", WrittenFile([&](cFile& file) { empty->Write(file); }));
    delete empty;

    // while { switch { case: break } } else-if chain, return: every flow action, nested.
    gcEvent* const flow = gcEvent::New(&pool, nullptr);
    // The loop has no condition, the switch no test and the case no number. This seed is about
    // nesting, so the operands stay empty and the reader sees the bare block structure, with lists
    // inside lists.
    gcDoWhile* const loop = gcDoWhile::New(&pool, flow);
    gcDoSwitch* const choice = gcDoSwitch::New(&pool, loop);
    gcDoSwitchCase* const one = gcDoSwitchCase::New(&pool, choice);
    // A break occurs in a case and in the default part, which are separate lists of the switch.
    // Each break names the object it stands in as its owner, the case for the first and the switch
    // for the second.
    one->GetBody().AddExpression(gcDoBreak::New(&pool, one));
    choice->GetCases().AddExpression(one);
    choice->GetDefault().AddExpression(gcDoBreak::New(&pool, choice));
    loop->GetBody().AddExpression(choice);
    flow->GetExpressions().AddExpression(loop);
    // The chain again uses an evaluation in the Else list. Neither test has a condition, and the
    // first has an empty Then list, so the reader meets empty lists next to filled ones within a
    // single chain.
    gcDoEvaluation* const test = gcDoEvaluation::New(&pool, flow);
    gcDoEvaluation* const elseIf = gcDoEvaluation::New(&pool, test);
    elseIf->GetThen().AddExpression(gcDoReturn::New(&pool, elseIf));
    test->GetElse().AddExpression(elseIf);
    flow->GetExpressions().AddExpression(test);
    flow->GetExpressions().AddExpression(gcDoReturn::New(&pool, flow));
    seeds.Write("flow", WrittenFile([&](cFile& file) { flow->Write(file); }));
    delete flow;

    // Made just before the first seed that needs live data: the calls refer to its function,
    // machine and variables, and later the interface seed to its dialog and widget. It is declared
    // after the pool, so it goes away before it, but the events that refer to it are deleted
    // earlier still.
    const fuzz::ScriptData data;
    gcEvent* const calls = gcEvent::New(&pool, nullptr);
    AddCalls(calls->GetExpressions(), &pool, data);
    seeds.Write("calls", WrittenFile([&](cFile& file) { calls->Write(file); }));
    delete calls;

    gcEvent* const operators = OperatorScript(&pool);
    seeds.Write("operators", WrittenFile([&](cFile& file) { operators->Write(file); }));
    delete operators;

    gcEvent* const controllerState = ControllerStateScript(&pool);
    seeds.Write("controllerState", WrittenFile([&](cFile& file) { controllerState->Write(file); }));
    delete controllerState;

    gcEvent* const strings = StringScript(&pool);
    seeds.Write("strings", WrittenFile([&](cFile& file) { strings->Write(file); }));
    delete strings;

    gcEvent* const tables = TableScript(&pool);
    seeds.Write("tables", WrittenFile([&](cFile& file) { tables->Write(file); }));
    delete tables;

    gcEvent* const physicsVariables = PhysicsVariableScript(&pool);
    seeds.Write("physicsVariables", WrittenFile([&](cFile& file) { physicsVariables->Write(file); }));
    delete physicsVariables;

    // data is passed in for the function that the four calls name. The other script builders take
    // the pool alone, because their references are rules or empty handles and need no live object.
    gcEvent* const references = ReferenceScript(&pool, data);
    seeds.Write("references", WrittenFile([&](cFile& file) { references->Write(file); }));
    delete references;
    // A Console action in each stored version, with every operand its version keeps.
    for (unsigned int version = 1; version <= gcDoConsoleOp::kVersion; ++version) {
        // The loop runs up to kVersion, so a new version of the action gets a seed without a
        // change here. The same operands are set for each version, and it is left to the version's
        // writer to drop the ones it does not know, which makes the files differ in their form and
        // not in their content.
        gcEvent* const console = gcEvent::New(&pool, nullptr);
        tConsoleOpOfVersion* const op = new (&pool, __FILE__, __LINE__) tConsoleOpOfVersion(console, version);
        op->SetOp(gcDoConsoleOp::kXbox360SetContext);
        op->SetSource(gcDoConsoleOp::kString);
        op->GetParam() = gcValNumber::Make(&pool, 2.0f);
        op->GetParam2() = EventVar(&pool, gcValEventVar::kEventTemporary, 1);
        op->SetStringParam(gcEventString::New(&pool, nullptr));
        op->SetStringParam2(gcEventString::New(&pool, nullptr));
        console->GetExpressions().AddExpression(op);
        // The joined name is a temporary string that lives until the end of the full statement, so
        // the pointer from c_str() is good for the whole call to Write. Storing that pointer in a
        // variable first would leave it dangling.
        seeds.Write(("console" + std::to_string(version)).c_str(), WrittenFile([&](cFile& file) { console->Write(file); }));
        delete console;
    }
    // if ( timer of <Participant2> == trigger of <TempObject3> ): the timer and trigger references.
    gcEvent* const timerReferences = gcEvent::New(&pool, nullptr);
    // Both sides are built without an owner and then handed to the comparison, timer as A and
    // trigger as B. These two reference kinds are not among the sixteen of ReferenceScript, which
    // is why they have a seed of their own.
    gcValObjectCompare* const same = gcValObjectCompare::New(&pool, nullptr);
    gcDesiredTimer* const timer = gcDesiredTimer::New(&pool, nullptr);
    timer->SetHelper(gcDesiredTimerHelper(gcDesiredObjectHelper::kParticipant2));
    same->SetCompareA(timer);
    gcDesiredTrigger* const trigger = gcDesiredTrigger::New(&pool, nullptr);
    trigger->SetHelper(gcDesiredTriggerHelper(gcDesiredObjectHelper::kTempObject3));
    same->SetCompareB(trigger);
    gcDoEvaluation* const ifSame = gcDoEvaluation::New(&pool, timerReferences);
    ifSame->SetChild(0, same);
    timerReferences->GetExpressions().AddExpression(ifSame);
    seeds.Write("timerTriggerReferences", WrittenFile([&](cFile& file) { timerReferences->Write(file); }));
    delete timerReferences;

    // Entity comparisons: each pair of entity references by other rules and steps (a number
    // past the last rule among them), some with a relationship slot; and the template of an
    // entity one finds.
    using EH = gcDesiredEntityHelper;
    // The rules are used in pairs, so their order matters: 0 with 1, 2 with 3, 4 with 5. The
    // fourth is made by casts, three past kNumPrimaries and with relationship 7, to store numbers
    // that the enumeration does not name.
    const EH rules[] = {
        EH(EH::kPlayerTemp2, EH::kParent),
        EH(EH::kMap),
        EH(EH::kParticipant3, EH::kOriginator, EH::kParent),
        EH(static_cast<EH::gcPrimary>(EH::kNumPrimaries + 3), static_cast<EH::gcRelationship>(7)),
        EH(EH::kTempObject4, EH::kSelf, EH::kParent),
        EH(EH::kNone),
    };
    gcEvent* const entities = gcEvent::New(&pool, nullptr);
    // The condition i + 1 < size keeps the second index inside the array, so with six rules i
    // takes 0, 2 and 4. A rule added alone at the end would be passed over without notice; they
    // have to be added two at a time.
    for (size_t i = 0; i + 1 < std::size(rules); i += 2) {
        gcValObjectCompare* const compare = gcValObjectCompare::New(&pool, nullptr);
        gcDesiredEntity* const a = gcDesiredEntity::New(&pool, nullptr);
        a->SetHelper(rules[i]);
        // The relationship slot is filled on side A alone, with a rule and an offset of 1, while
        // side B keeps the slot New gave it. Each comparison thus holds a reference with a filled
        // slot and one without, whatever step its rule takes.
        a->GetRelationshipSlot().SetHelper(gcDesiredEnumerationEntryHelper(
            gcDesiredEnumerationEntryHelper::kEnumParam2, gcDesiredEnumerationEntryHelper::kFirst));
        a->GetRelationshipSlot().GetOffset() = gcValNumber::Make(&pool, 1.0f);
        compare->SetCompareA(a);
        gcDesiredEntity* const b = gcDesiredEntity::New(&pool, nullptr);
        b->SetHelper(rules[i + 1]);
        compare->SetCompareB(b);
        gcDoEvaluation* const ifSame = gcDoEvaluation::New(&pool, entities);
        ifSame->SetChild(0, compare);
        entities->GetExpressions().AddExpression(ifSame);
    }
    // The template's own rule is kNone, so the entity given to SetFromEntity is the one thing that
    // could lead to a template. Side B is a template reference with the explicit rule and no
    // object behind it.
    gcDesiredEntityTemplate* const ofEntity = Reference<gcDesiredEntityTemplate>(&pool, gcDesiredObjectHelper::kNone);
    gcDesiredEntity* const player = gcDesiredEntity::New(&pool, nullptr);
    player->SetHelper(EH(EH::kPlayer3));
    ofEntity->SetFromEntity(player);
    gcValObjectCompare* const sameTemplate = gcValObjectCompare::New(&pool, nullptr);
    sameTemplate->SetCompareA(ofEntity);
    sameTemplate->SetCompareB(Reference<gcDesiredEntityTemplate>(&pool, gcDesiredObjectHelper::kExplicit));
    gcDoEvaluation* const ifTemplate = gcDoEvaluation::New(&pool, entities);
    ifTemplate->SetChild(0, sameTemplate);
    entities->GetExpressions().AddExpression(ifTemplate);
    seeds.Write("entityReferences", WrittenFile([&](cFile& file) { entities->Write(file); }));
    delete entities;

    // The controller variables as conditions: the initiator's common state, a participant's
    // partial body weight under an explicit entry, a temporary's look-at pitch.
    using EH = gcDesiredEntityHelper;
    gcValEntityControllerVariable* const state = gcValEntityControllerVariable::New(&pool, nullptr);
    state->SetVariable(gcValEntityControllerVariable::BoundToNavMesh);
    // The weight variable names its controller by a direct entry reference with no enumeration,
    // the pitch variable below by a rule on the event's first enumeration parameter. The two forms
    // of the same helper thus sit in two sibling classes. The weight has no variable to choose.
    gcValEntityPartialControllerVariable* const weight = gcValEntityPartialControllerVariable::New(&pool, nullptr);
    weight->GetEntityReference().SetHelper(EH(EH::kParticipant1, EH::kParent));
    weight->GetControllerReference().SetHelper(gcDesiredEnumerationEntryHelper(
        gcEnumEntryRef({}, cSubHandleT<gcEnumerationEntry>(0x30001u))));
    gcValLookAtControllerVariable* const pitch = gcValLookAtControllerVariable::New(&pool, nullptr);
    pitch->GetEntityReference().SetHelper(EH(EH::kTempObject2));
    pitch->GetControllerReference().SetHelper(gcDesiredEnumerationEntryHelper(
        gcDesiredEnumerationEntryHelper::kEnumParam1, gcDesiredEnumerationEntryHelper::kLast));
    pitch->SetVariable(gcValLookAtControllerVariable::LocalPitch);
    gcEvent* const controllers = gcEvent::New(&pool, nullptr);
    // The element type of the list is written out because the three pointers are of three
    // different classes, and a bare brace list could not deduce a common one. The same spelling is
    // used for the other mixed lists in this function. Each condition gets a test of its own, so
    // none depends on another.
    for (gcExpression* const condition : std::initializer_list<gcExpression*> {state, weight, pitch}) {
        gcDoEvaluation* const test = gcDoEvaluation::New(&pool, controllers);
        test->SetChild(0, condition);
        controllers->GetExpressions().AddExpression(test);
    }
    seeds.Write("controllerVariables", WrittenFile([&](cFile& file) { controllers->Write(file); }));
    delete controllers;

    // Interface comparisons: the live dialog's widget with the dialog, the focused control
    // with a temporary, the widget under the mouse with the widget's slot under another tag.
    using WH = gcDesiredUIWidgetHelper;
    // The handle is taken from the live widget, since a made up one would not name anything in the
    // dialog. It is kept in a local because the pairs below use it twice, once as it is and once
    // changed.
    const cSubHandleT<gcUIWidget> play = data.play->GetHandle();
    const auto widget = [&](const WH& rule) {
        gcDesiredUIWidget* const reference = gcDesiredUIWidget::New(&pool, nullptr);
        reference->SetHelper(rule);
        return reference;
    };
    gcDesiredUIDialog* const menu = gcDesiredUIDialog::New(&pool, nullptr);
    menu->SetHelper(gcDesiredUIDialogHelper(cHandleT<gcUIDialog>(data.dialog)));
    // The last reference flips bit 17 of the widget's handle. The low 16 bits stay the same and
    // the upper half differs: 0x10001, for example, would become 0x30001. A lookup that goes by
    // the low half alone would still find the widget, and one that compares the whole handle would
    // not.
    gcDesiredObject* const pairs[][2] = {
        {widget(WH(data.dialog, play)), menu},
        {widget(WH(WH::kFocusedControl)), widget(WH(WH::kTempObject3))},
        {widget(WH(WH::kMouseOverControl)), widget(WH(data.dialog, cSubHandleT<gcUIWidget>(play.GetValue() ^ 0x20000u)))},
    };
    gcEvent* const interface = gcEvent::New(&pool, nullptr);
    // Each row of the two-column array decays to a pointer to its first element, so pair[0] and
    // pair[1] are the two sides. The references were made without an owner, and the comparison
    // takes them over.
    for (gcDesiredObject* const* pair : pairs) {
        gcValObjectCompare* const compare = gcValObjectCompare::New(&pool, nullptr);
        compare->SetCompareA(pair[0]);
        compare->SetCompareB(pair[1]);
        gcDoEvaluation* const ifSame = gcDoEvaluation::New(&pool, interface);
        ifSame->SetChild(0, compare);
        interface->GetExpressions().AddExpression(ifSame);
    }
    seeds.Write("interfaceReferences", WrittenFile([&](cFile& file) { interface->Write(file); }));
    delete interface;

    // The player and viewport actions: Player[ 1 + 1 ] bound to <Participant2>'s parent and
    // shown in viewport 3, a warp, and one viewport action of each kind of operand (the
    // layout, the overlay's render target, a viewport).
    gcEvent* const players = gcEvent::New(&pool, nullptr);
    // The player number is given as the sum 1 + 1 here and as the plain number 2 in the viewport
    // action that follows. Both mean the same player, so the pair shows an operand as a tree and
    // as a leaf in otherwise similar places.
    gcDoPlayerSetEntity* const setEntity = gcDoPlayerSetEntity::New(&pool, players);
    setEntity->GetPlayer() = Binary(&pool, gcValBinaryOp::kAdd, gcValNumber::Make(&pool, 1.0f), gcValNumber::Make(&pool, 1.0f));
    setEntity->GetEntity().SetHelper(EH(EH::kParticipant2, EH::kParent));
    players->GetExpressions().AddExpression(setEntity);
    gcDoPlayerSetViewport* const setViewport = gcDoPlayerSetViewport::New(&pool, players);
    setViewport->GetPlayer() = gcValNumber::Make(&pool, 2.0f);
    setViewport->GetViewport() = gcValNumber::Make(&pool, 3.0f);
    players->GetExpressions().AddExpression(setViewport);
    players->GetExpressions().AddExpression(gcDoPlayerWarp::New(&pool, players));
    using VC = gcDoViewportSetConfig;
    // The layout is set on each of the three, although it is kSetConfiguration that uses it, while
    // the viewport operand is filled for kSetOrtho alone. The other two are stored with that
    // operand empty, so the class occurs in the file with and without it.
    for (const VC::gcSetConfig action : {VC::kSetConfiguration, VC::kEnableOverlay, VC::kSetOrtho}) {
        VC* const config = VC::New(&pool, players);
        config->SetAction(action);
        config->SetConfiguration(gcViewport::k1x3x1);
        if (action == VC::kSetOrtho) {
            config->GetViewport() = gcValNumber::Make(&pool, 4.0f);
        }
        players->GetExpressions().AddExpression(config);
    }
    seeds.Write("players", WrittenFile([&](cFile& file) { players->Write(file); }));
    delete players;
    // if ( Keyboard.GetKeyValueDown( 24 + 1 ) + Keyboard.W.Pressed + Mouse.Left.Down + Mouse.dX ):
    // the keyboard and mouse states with the Param operand.
    gcValKeyboardState* const keyDown = gcValKeyboardState::New(&pool, nullptr);
    keyDown->SetState(gcValKeyboardState::kGetKeyValueDown);
    keyDown->GetParam() = Binary(&pool, gcValBinaryOp::kAdd, gcValNumber::Make(&pool, 24.0f), gcValNumber::Make(&pool, 1.0f));
    gcValKeyboardState* const keyPressed = gcValKeyboardState::New(&pool, nullptr);
    // The key is reached by counting from kA: 'W' - 'A' is 22, so this is the twenty-second key
    // after A. It relies on the letter keys following one another in the enumeration in
    // alphabetical order.
    keyPressed->SetKey(static_cast<eInputKeyboard::eKey>(eInputKeyboard::kA + ('W' - 'A')));
    gcValMouseState* const buttonDown = gcValMouseState::New(&pool, nullptr);
    buttonDown->SetState(gcValMouseState::kDown);
    gcValMouseState* const motion = gcValMouseState::New(&pool, nullptr);
    motion->SetState(gcValMouseState::kDX);
    gcEvent* const devices = gcEvent::New(&pool, nullptr);
    gcDoEvaluation* const ifInput = gcDoEvaluation::New(&pool, devices);
    // Three additions join the four states as (a + b) + (c + d). Both children of the outer one
    // are additions, so the reader has to come back from a full left subtree before it starts the
    // right one; a plain chain would nest on one side alone.
    ifInput->SetChild(0, Binary(&pool, gcValBinaryOp::kAdd, Binary(&pool, gcValBinaryOp::kAdd, keyDown, keyPressed),
                                Binary(&pool, gcValBinaryOp::kAdd, buttonDown, motion)));
    devices->GetExpressions().AddExpression(ifInput);
    seeds.Write("keyboardMouseState", WrittenFile([&](cFile& file) { devices->Write(file); }));
    delete devices;

    // The entity actions: an entry's animation from a negative offset and a custom one, a
    // specific entity faded out and a mask of groups revived, a numbered controller and the
    // previous one forced.
    gcEvent* const entityActions = gcEvent::New(&pool, nullptr);
    // The animation is named by a direct entry reference whose enumeration is empty. The start
    // offset of -0.5 lies before the beginning of an animation, which a reader has to store as it
    // is and leave to the code that plays it.
    gcDoEntityPlayAnimation* const walk = gcDoEntityPlayAnimation::New(&pool, entityActions);
    walk->GetAnimation().SetHelper(gcDesiredEnumerationEntryHelper(
        gcEnumEntryRef({}, cSubHandleT<gcEnumerationEntry>(0x10002u))));
    walk->GetStartOffset() = gcValNumber::Make(&pool, -0.5f);
    gcDoEntityPlayAnimation* const wave = gcDoEntityPlayAnimation::New(&pool, entityActions);
    wave->GetEntity().SetHelper(EH(EH::kIterator));
    // The type selects which of two references counts: the enumeration entry, as in the action
    // above, or the custom animation set on the next line. The block has room for both, so the
    // unused one is stored with its defaults.
    wave->SetAnimationType(gcDoEntityPlayAnimation::kCustom);
    wave->GetCustomAnimation().SetHelper(gcDesiredCustomAnimationHelper(gcDesiredObjectHelper::kParticipant1));
    // This action picks its target by entity and the revive after it by mask, which are the two
    // ways the class can be aimed. The mode is set just for the entity form; the revive keeps the
    // mode from New.
    gcDoEntityActivate* const fadeOut = gcDoEntityActivate::New(&pool, entityActions);
    fadeOut->SetMode(gcDoEntityActivate::kSpecificEntity);
    fadeOut->GetEntity().SetHelper(EH(EH::kTempObject1, EH::kParent));
    fadeOut->SetAction(gcDoEntityActivate::kDeactivate);
    fadeOut->GetFadeTime() = gcValNumber::Make(&pool, 0.5f);
    gcDoEntityActivate* const revive = gcDoEntityActivate::New(&pool, entityActions);
    // The mask has the highest and the lowest bit of a 32-bit word set. A writer or reader that
    // lost the top bit, or that passed the word through a float, would give back another mask.
    revive->SetActivationMask(cBitmask(0x80000001u));
    revive->SetAction(gcDoEntityActivate::kRevive);
    gcDoEntitySetPrimaryController* const numbered = gcDoEntitySetPrimaryController::New(&pool, entityActions);
    numbered->GetController() = gcValNumber::Make(&pool, 2.0f);
    gcDoEntitySetPrimaryController* const previous = gcDoEntitySetPrimaryController::New(&pool, entityActions);
    previous->SetUsePrevious(true);
    previous->SetForce(true);
    // The list sets the order in the file. Naming the event as owner in New does not replace this
    // step: each action still has to be added to the expression list, and one left out of the
    // braces would be missing from the seed.
    for (gcExpression* const action : std::initializer_list<gcExpression*> {walk, wave, fadeOut, revive, numbered, previous}) {
        entityActions->GetExpressions().AddExpression(action);
    }
    seeds.Write("entityActions", WrittenFile([&](cFile& file) { entityActions->Write(file); }));
    delete entityActions;

    // The partial body, attack and entity sound actions: a slot's custom animation from a
    // quarter in; a chain into branch 1 and a forced custom partial body attack, each also in
    // its version-3 form; two sounds on channel 2, in each form from 7 to 3, and a stop.
    gcEvent* const bodyActions = gcEvent::New(&pool, nullptr);
    // The slot and the animation are two separate references: the controller says which partial
    // body is moved, and the custom animation what it plays. A start of 0.25 stands against the
    // negative start of the whole body action above.
    gcDoEntityPlayPartialBodyAnimation* const nod = gcDoEntityPlayPartialBodyAnimation::New(&pool, bodyActions);
    nod->GetController().SetHelper(gcDesiredEnumerationEntryHelper(
        gcEnumEntryRef({}, cSubHandleT<gcEnumerationEntry>(0x10001u))));
    nod->SetAnimationType(gcDoEntityPlayAnimation::kCustom);
    nod->GetCustomAnimation().SetHelper(gcDesiredCustomAnimationHelper(gcDesiredObjectHelper::kTempObject1));
    nod->GetStartOffset() = gcValNumber::Make(&pool, 0.25f);
    bodyActions->GetExpressions().AddExpression(nod);
    // Each pass makes the same two attacks, once to be stored in block version 4 and once in
    // version 3. The fields are set alike in both passes, so the two pairs in the file differ by
    // what the version keeps and not by what was asked for.
    for (const unsigned int version : {4u, 3u}) {
        auto* const chain = new (&pool, __FILE__, __LINE__) tScriptClassOfVersion<gcDoEntityAttack>(bodyActions, version);
        chain->SetAttackMode(gcDoEntityAttack::kChainAttack);
        chain->GetBranch() = gcValNumber::Make(&pool, 1.0f);
        chain->GetAttack().SetHelper(gcDesiredEnumerationEntryHelper(
            gcEnumEntryRef({}, cSubHandleT<gcEnumerationEntry>(0x10003u))));
        // This is the mirror of the chain above: a forced attack with a custom reference and a
        // slot, where the chain has a branch number and an entry. Between them they fill the
        // operands that the two attack modes use.
        auto* const force =
            new (&pool, __FILE__, __LINE__) tScriptClassOfVersion<gcDoEntityPartialBodyAttack>(bodyActions, version);
        force->SetAttackMode(gcDoEntityAttack::kForceAttack);
        force->SetAttackType(gcDoEntityAttack::kCustom);
        force->GetCustomAttack().SetHelper(gcDesiredCustomAttackHelper(gcDesiredObjectHelper::kParticipant2));
        force->GetPartialSlot().SetHelper(gcDesiredEnumerationEntryHelper(gcDesiredEnumerationEntryHelper::kEnumParam1,
            gcDesiredEnumerationEntryHelper::kAsFound));
        bodyActions->GetExpressions().AddExpression(chain);
        bodyActions->GetExpressions().AddExpression(force);
    }
    // The forms run from the newest to the oldest in one event. The reader therefore has to take
    // the version from each block separately; one kept from the block before would misread the
    // next, since the operands change from form to form.
    for (const unsigned int version : {7u, 6u, 5u, 4u, 3u}) {
        auto* const play = new (&pool, __FILE__, __LINE__) tEntityPlaySoundOfVersion(bodyActions, version);
        play->GetChannel() = gcValNumber::Make(&pool, 2.0f);
        // The two sound references are owned by the action and added to its list, so the count is
        // stored with them. They use different rules, which lets a mistake in their order show up
        // in the data.
        for (const gcDesiredObjectHelper::gcPrimary rule :
            {gcDesiredObjectHelper::kTempObject1, gcDesiredObjectHelper::kParticipant1}) {
            gcDesiredSoundData* const sound = gcDesiredSoundData::New(&pool, play);
            sound->SetHelper(gcDesiredSoundDataHelper(rule));
            play->GetSounds().Add(sound);
        }
        // These two fields belong to the old layouts and have no place in the current class. They
        // are filled for each version without a test here, and it is up to the version's writer
        // whether they reach the file. The values 1 and 3 differ from the channel's 2, so the
        // three can be told apart.
        play->m_oldValues[0] = gcValNumber::Make(&pool, 1.0f);
        play->m_oldValue = gcValNumber::Make(&pool, 3.0f);
        bodyActions->GetExpressions().AddExpression(play);
    }
    // The stop has its flag and nothing else, not even the channel. It is made with the plain
    // class in its current form, after the five that are made in a chosen version.
    gcDoEntityPlaySound* const stop = gcDoEntityPlaySound::New(&pool, bodyActions);
    stop->SetStopChannel(true);
    bodyActions->GetExpressions().AddExpression(stop);
    seeds.Write("entityBodyActions", WrittenFile([&](cFile& file) { bodyActions->Write(file); }));
    delete bodyActions;

    // The message and partial-controller actions: a message posted over the network with an
    // override and slots 1 and 3, the same in the older block whose delivery is a bool, a
    // message to the partial controllers of any slot, an attractor's indexed node and its
    // cancelling, a slot switched off and a time scale.
    gcEvent* const entityMessages = gcEvent::New(&pool, nullptr);
    // One function fills both the current message and the old one, so the two blocks differ by
    // their form alone. It takes the base class by reference, which works because the version
    // class derives from it. An operand added here reaches both.
    const auto fillMessage = [&](gcDoEntitySendMessage& send) {
        send.GetEntity().SetHelper(EH(EH::kParticipant1));
        send.GetMessage().SetHelper(gcDesiredEnumerationEntryHelper(
            gcEnumEntryRef({}, cSubHandleT<gcEnumerationEntry>(0x10003u))));
        // Slots 1 and 3 are filled while 0 and 2 stay empty, so here the hole comes first. The
        // calls in AddCalls begin with a filled slot 0; a reader that starts counting at the first
        // stored parameter would pass there and fail here.
        send.SetChild(1, gcValNumber::Make(&pool, 2.0f));
        send.SetChild(3, gcValNumber::Make(&pool, 4.0f));
        // The override has one enumeration slot with a default reference in it. That differs from
        // the empty override of AddCalls: the slot is present, though what it holds names nothing.
        gcDesiredEventParams* const override = gcDesiredEventParams::New(&pool, nullptr);
        override->SetEnumeration(0, gcDesiredEnumerationEntry::New(&pool, nullptr));
        send.SetOverrideParams(override);
        send.SetStateMachine(gcEntity::kLowHighLevel);
        send.SetDeliveryType(gcDoEntitySendMessage::kNetworkReplicated);
    };
    gcDoEntitySendMessage* const replicated = gcDoEntitySendMessage::New(&pool, entityMessages);
    fillMessage(*replicated);
    // The old form is made with the pool's new, as New would make the current class. It is filled
    // after construction by the same function, and its delivery type is turned into the single
    // bool of that block when it is written.
    auto* const oldMessage = new (&pool, __FILE__, __LINE__) tEntitySendMessageOfVersion6(entityMessages);
    fillMessage(*oldMessage);
    gcDoEntitySendPartialControllerMessage* const toPartials =
        gcDoEntitySendPartialControllerMessage::New(&pool, entityMessages);
    // The entry reference is empty in both parts, enumeration and handle, where the message above
    // has a handle. An empty one is the form for any slot, so the two must not be read as the same
    // case.
    toPartials->GetController().SetHelper(gcDesiredEnumerationEntryHelper(
        gcEnumEntryRef({}, cSubHandleT<gcEnumerationEntry>())));
    toPartials->SetChild(0, gcValNumber::Make(&pool, 1.0f));
    // The attractor action is given an entity, a target one step up from a temporary object, a
    // node name and an index for it. The cancelling action after it changes the action field alone
    // and keeps the rest at its defaults, the short form of the same block.
    gcDoEntitySetAttractor* const attract = gcDoEntitySetAttractor::New(&pool, entityMessages);
    attract->GetEntity().SetHelper(EH(EH::kInitiator));
    attract->GetAttractor().SetHelper(EH(EH::kTempObject2, EH::kParent));
    attract->SetNode(cName("Hand"));
    attract->GetNodeIndex() = gcValNumber::Make(&pool, 1.0f);
    gcDoEntitySetAttractor* const cancel = gcDoEntitySetAttractor::New(&pool, entityMessages);
    cancel->SetAction(gcDoEntitySetAttractor::kDisable);
    // The controller is found through the second enumeration parameter with the kFirst step, so
    // the slot to switch off would be known just at run time. The time scale after it leaves its
    // references alone and stores a number.
    gcDoEntityActivatePartialController* const switchOff = gcDoEntityActivatePartialController::New(&pool, entityMessages);
    switchOff->SetAction(gcDoEntityActivatePartialController::kDeactivate);
    switchOff->GetController().SetHelper(gcDesiredEnumerationEntryHelper(
        gcDesiredEnumerationEntryHelper::kEnumParam2, gcDesiredEnumerationEntryHelper::kFirst));
    gcDoEntitySetPartialBodyTimeScale* const slowDown = gcDoEntitySetPartialBodyTimeScale::New(&pool, entityMessages);
    slowDown->GetTimeScale() = gcValNumber::Make(&pool, 0.5f);
    for (gcExpression* const action : std::initializer_list<gcExpression*> {replicated, oldMessage, toPartials,
             attract, cancel, switchOff, slowDown}) {
        entityMessages->GetExpressions().AddExpression(action);
    }
    seeds.Write("entityMessages", WrittenFile([&](cFile& file) { entityMessages->Write(file); }));
    delete entityMessages;

    // The movement actions: a path cancelled and one followed with an event, look-at and
    // curve targets of every mode, impulses at a helper and linear-angular (and in the block
    // before the angular values), a hose link set and cleared, biped shapes in every block
    // form.
    gcEvent* const entityMovement = gcEvent::New(&pool, nullptr);
    // The actions are gathered in a vector and not in a brace list because some come from loops.
    // Their place in the file is the order of the push_back calls, and the loop at the end moves
    // them into the event.
    std::vector<gcExpression*> movement;
    gcDoEntityAssignPath* const cancelPath = gcDoEntityAssignPath::New(&pool, entityMovement);
    cancelPath->SetFlag(gcDoEntityAssignPath::kCancelCurrentPath, true);
    gcDoEntityAssignPath* const followPath = gcDoEntityAssignPath::New(&pool, entityMovement);
    // The closest-point flag is switched off and a start of 0.5 is given, so this action states
    // where on the path to begin. The cancelling action before it sets a flag to true, and so the
    // flag word is stored in two different states.
    followPath->SetFlag(gcDoEntityAssignPath::kStartClosestOnPath, false);
    followPath->GetStartOnPath() = gcValNumber::Make(&pool, 0.5f);
    // The completed event is a part of the path action itself, so its address is used as the
    // owner. The log goes into that inner event's list, which nests an event inside an action
    // inside the outer event.
    gcDoLog* const arrived = gcDoLog::New(&pool, &followPath->GetOnCompleted());
    arrived->SetMessage("arrived");
    followPath->GetOnCompleted().GetExpressions().AddExpression(arrived);
    movement.push_back(cancelPath);
    movement.push_back(followPath);
    // The modes are counted by number, 0 to 2, and cast. The bound is written by hand, so a mode
    // added to the enumeration needs a change here as well. The other settings are the same in
    // each pass.
    for (int mode = 0; mode < 3; ++mode) {
        gcDoEntitySetLookAtTarget* const look = gcDoEntitySetLookAtTarget::New(&pool, entityMovement);
        look->SetMode(static_cast<gcDoEntitySetLookAtTarget::gcMode>(mode));
        look->GetController().SetHelper(gcDesiredEnumerationEntryHelper(
            gcDesiredEnumerationEntryHelper::kEnumParam1, gcDesiredEnumerationEntryHelper::kFirst));
        look->SetNode(cName("Head"));
        movement.push_back(look);
    }
    // The mode number also serves as the index of the sub-geometry, so the two actions differ in
    // both fields: mode 0 with index 0 and mode 1 with index 1.
    for (int mode = 0; mode < 2; ++mode) {
        gcDoEntitySetGeomCurveTarget* const curve = gcDoEntitySetGeomCurveTarget::New(&pool, entityMovement);
        curve->SetMode(static_cast<gcDoEntitySetGeomCurveTarget::gcMode>(mode));
        curve->SetSubGeomIndex(mode);
        curve->SetNode(cName("Tip"));
        movement.push_back(curve);
    }
    // The settings common to the three impulses, kept in one place so that the old block and the
    // current ones store the same entity, node and strengths. What sets the second apart is added
    // after the call.
    const auto fillPush = [&](gcDoEntityApplyRigidBodyImpulse& push) {
        push.GetEntity().SetHelper(EH(EH::kInitiator));
        push.SetHelper(cName("Hull"));
        push.GetImpulseForce() = gcValNumber::Make(&pool, 10.0f);
        push.GetLinearZ() = gcValNumber::Make(&pool, 2.0f);
    };
    gcDoEntityApplyRigidBodyImpulse* const atHelper = gcDoEntityApplyRigidBodyImpulse::New(&pool, entityMovement);
    fillPush(*atHelper);
    gcDoEntityApplyRigidBodyImpulse* const linearAngular = gcDoEntityApplyRigidBodyImpulse::New(&pool, entityMovement);
    fillPush(*linearAngular);
    // The location is changed after the common part is filled, so the node name "Hull" stays in
    // the action although this form works with linear and angular values. The block thus holds
    // settings that the chosen location does not call for.
    linearAngular->SetLocation(gcDoEntityApplyRigidBodyImpulse::kLinearAngular);
    linearAngular->SetApplyType(gcDoEntityApplyRigidBodyImpulse::kApplyForce);
    // The old block is filled by the same function through the base class and made in version 4.
    // It is the one among the three whose form has no angular values, so the reader has to give
    // those their defaults.
    auto* const oldPush = new (&pool, __FILE__, __LINE__)
        tScriptClassOfVersion<gcDoEntityApplyRigidBodyImpulse>(entityMovement, 4);
    fillPush(*oldPush);
    movement.push_back(atHelper);
    movement.push_back(linearAngular);
    movement.push_back(oldPush);
    // The link names both ends and the node where the next one sits; the unlink sets the clear
    // action and nothing more. As with the attractor, the second action is the class in its
    // sparest form.
    gcDoEntitySetNextProjectile* const link = gcDoEntitySetNextProjectile::New(&pool, entityMovement);
    link->GetEntity().SetHelper(EH(EH::kTempObject1));
    link->GetNextProjectile().SetHelper(EH(EH::kInitiator));
    link->SetNode(cName("Nozzle"));
    gcDoEntitySetNextProjectile* const unlink = gcDoEntitySetNextProjectile::New(&pool, entityMovement);
    unlink->SetAction(gcDoEntitySetNextProjectile::kClear);
    movement.push_back(link);
    movement.push_back(unlink);
    gcDoEntityBipedSetShape* const shape = gcDoEntityBipedSetShape::New(&pool, entityMovement);
    shape->GetColliderShape() = gcValNumber::Make(&pool, 1.0f);
    shape->SetPositionOffset(mVec3(0.0f, 0.0f, 0.5f));
    movement.push_back(shape);
    // The old shapes share the list with the current one above. Their offset is along x, 0.25,
    // while the current one's is along z, 0.5, so a reader that mixed up the components or the
    // blocks would give a visibly different vector.
    for (unsigned int version = 1; version <= 3; ++version) {
        auto* const oldShape = new (&pool, __FILE__, __LINE__) tBipedSetShapeOfVersion(entityMovement, version, 2);
        oldShape->SetPositionOffset(mVec3(0.25f, 0.0f, 0.0f));
        movement.push_back(oldShape);
    }
    for (gcExpression* const action : movement) {
        entityMovement->GetExpressions().AddExpression(action);
    }
    seeds.Write("entityMovement", WrittenFile([&](cFile& file) { entityMovement->Write(file); }));
    delete entityMovement;

    // The appearance and shape actions: skins from a slot over a time, from an entity and
    // from a skin in the older block's bare handle, a sub-geometry's fade, attractor and
    // scale, an axis scale, a copied mask, a forced update, a closed portal and a
    // relationship set to the first participant.
    gcEvent* const appearance = gcEvent::New(&pool, nullptr);
    // The three skins use three sources: a slot number, an entity and a skin. Each fills just the
    // operands that its source needs, and the type that selects the source is set for the second
    // and third and left at its default for the first.
    gcDoEntitySetSkin* const slotSkin = gcDoEntitySetSkin::New(&pool, appearance);
    slotSkin->GetSkinSlot() = gcValNumber::Make(&pool, 1.0f);
    slotSkin->GetMaterialSet() = gcValNumber::Make(&pool, 0.0f);
    slotSkin->GetTransitionTime() = gcValNumber::Make(&pool, 2.0f);
    gcDoEntitySetSkin* const entitySkin = gcDoEntitySetSkin::New(&pool, appearance);
    entitySkin->SetSkinFromType(gcDoEntitySetSkin::kDesiredEntity);
    entitySkin->GetSkinFromEntity().SetHelper(EH(EH::kParticipant1));
    // The old form is given an empty skin handle when it is made, because that block stores the
    // bare handle where the current one stores a reference. The skin is therefore a constructor
    // argument and not a setter.
    auto* const oldSkin = new (&pool, __FILE__, __LINE__) tEntitySetSkinOfVersion6(appearance, cHandleT<eSkin>());
    oldSkin->SetSkinFromType(gcDoEntitySetSkin::kDesiredSkin);
    oldSkin->GetSurfaceSet() = gcValNumber::Make(&pool, 1.0f);
    // The vector starts with the three skins and grows by the loop and the insert below. The
    // pointers are stored as the common base, so the order of the list is the order of the blocks
    // whatever their class.
    std::vector<gcExpression*> shapes = {slotSkin, entitySkin, oldSkin};
    for (const gcDoEntitySubGeomOp::gcSubGeomOp operation :
        {gcDoEntitySubGeomOp::kSetOpacity, gcDoEntitySubGeomOp::kSetAttractorEntity,
            gcDoEntitySubGeomOp::kSetModelScaleY}) {
        // Index, number, target and node are set for each operation, also where the operation has
        // no use for one of them: opacity needs no target, and the attractor takes an entity. The
        // blocks thus differ in the operation field alone.
        gcDoEntitySubGeomOp* const op = gcDoEntitySubGeomOp::New(&pool, appearance);
        op->SetOperation(operation);
        op->GetIndex() = gcValNumber::Make(&pool, 1.0f);
        op->GetParam1() = gcValNumber::Make(&pool, 0.5f);
        op->GetTarget().SetHelper(EH(EH::kTempObject1));
        op->SetNode(cName("Hand"));
        shapes.push_back(op);
    }
    gcDoEntitySetScale* const scale = gcDoEntitySetScale::New(&pool, appearance);
    scale->SetScaleType(gcDoEntitySetScale::kXZ);
    scale->GetScale() = gcValNumber::Make(&pool, 2.0f);
    // The assignment copies from another entity, yet a mask of its own, 0x5, is set as well. Both
    // are stored, so the reader must not skip the one that the assignment type leaves unused.
    gcDoEntitySetCollisionMask* const mask = gcDoEntitySetCollisionMask::New(&pool, appearance);
    mask->SetAssignmentType(gcDoEntitySetCollisionMask::kCopyFromEntity);
    mask->SetMask(cBitmask(0x5u));
    mask->GetSourceEntity().SetHelper(EH(EH::kParticipant2));
    gcDoEntityForceUpdate* const force = gcDoEntityForceUpdate::New(&pool, appearance);
    gcDoPortalActivate* const portal = gcDoPortalActivate::New(&pool, appearance);
    portal->SetActivate(false);
    // The relationship to set and the object to set it to are two parts, both owned by the action.
    // The last action added below is the same class untouched, so the file has it with both parts
    // and with neither.
    gcDoSetObjectRelationship* const relate = gcDoSetObjectRelationship::New(&pool, appearance);
    relate->SetSourceRelationship(gcEntityRelationship::New(&pool, relate));
    gcDesiredEntity* const named = gcDesiredEntity::New(&pool, relate);
    named->SetHelper(EH(EH::kParticipant1));
    relate->SetObject(named);
    // The braces can mix the classes because the vector's insert already fixes the element type.
    // The default relationship action is made right in the list; it needs no name, as nothing is
    // set on it.
    shapes.insert(shapes.end(), {scale, mask, force, portal, relate, gcDoSetObjectRelationship::New(&pool, appearance)});
    for (gcExpression* const action : shapes) {
        appearance->GetExpressions().AddExpression(action);
    }
    seeds.Write("entityAppearanceActions", WrittenFile([&](cFile& file) { appearance->Write(file); }));
    delete appearance;

    // The camera values: if the second viewport's camera is valid, the follow distance of
    // <Participant1>'s camera on the cinematic channel takes the pending shake of a camera of
    // a kind past the table; then the two old camera values, assigned one to the other.
    gcEvent* const cameras = gcEvent::New(&pool, nullptr);
    // The condition is a value that holds a camera reference. It is set as child 0 of the test,
    // while the assignment below names the test as its owner and goes into the Then list, so
    // condition and body come from two different parts of the block.
    gcValCameraIsValid* const valid = gcValCameraIsValid::New(&pool, nullptr);
    valid->GetCamera().SetCameraType(gcDesiredCamera::kViewport2);
    gcDoEvaluation* const ifValid = gcDoEvaluation::New(&pool, cameras);
    ifValid->SetChild(0, valid);
    gcValCameraVariable* const distance = gcValCameraVariable::New(&pool, nullptr);
    distance->GetCamera().GetEntity().SetHelper(EH(EH::kParticipant1));
    distance->SetCinematicChannel(true);
    distance->SetVar(gcValCameraVariable::DesiredFollowDistance);
    gcValCameraVariable* const shake = gcValCameraVariable::New(&pool, nullptr);
    // The camera kind 9 is cast into the enumeration to store a number outside its table. This is
    // the source of the assignment, so reading has to get past it to reach the end of the block in
    // good order.
    shake->GetCamera().SetCameraType(static_cast<gcDesiredCamera::gcType>(9));
    shake->SetVar(gcValCameraVariable::ShakeIntensity);
    gcDoSetValue* const follow = gcDoSetValue::New(&pool, ifValid);
    follow->SetChild(0, distance);
    follow->SetChild(1, shake);
    ifValid->GetThen().AddExpression(follow);
    cameras->GetExpressions().AddExpression(ifValid);
    // Both operands are classes of older files, kept just as New makes them. The first is used as
    // a target and the second as a source, since a value in slot 0 must be one that can be
    // assigned to.
    gcDoSetValue* const old = gcDoSetValue::New(&pool, cameras);
    old->SetChild(0, gcValCameraFollowEntity3rdVariable::New(&pool, nullptr));
    old->SetChild(1, gcValCameraValue::New(&pool, nullptr));
    cameras->GetExpressions().AddExpression(old);
    seeds.Write("cameraValues", WrittenFile([&](cFile& file) { cameras->Write(file); }));
    delete cameras;

    // The camera actions: each mode on a camera named another way, with its blend, channel and
    // operands; Camera Op with the operands of every Op; the forced update.
    gcEvent* const camera = gcEvent::New(&pool, nullptr);
    // A name for the event's own list and not a copy, so what is added here lands in the event. It
    // is of no use after the event is deleted below.
    gcExpressionList& cameraActions = camera->GetExpressions();
    // The two modes share their camera, blend and target, and the mode is the one field that
    // changes. Both enumerators have the same type, so auto can deduce it from the bare braces,
    // unlike the lists of mixed pointers.
    for (const auto mode : {gcDoCameraFollowEntity::kStandard, gcDoCameraFollowEntity::kWithAvoidance}) {
        gcDoCameraFollowEntity* const follow = gcDoCameraFollowEntity::New(&pool, camera);
        follow->GetCamera().GetEntity().SetHelper(EH(EH::kPlayer1));
        follow->GetBlendLength() = gcValNumber::Make(&pool, 1.5f);
        follow->GetEntity().SetHelper(EH(EH::kParticipant2, EH::kParent));
        follow->SetMode(mode);
        cameraActions.AddExpression(follow);
    }
    // The view is taken from a point and aimed at an entity, so this action stores two references
    // of different kinds next to its camera. No blend is set, which leaves that operand empty, in
    // contrast to the follow actions above.
    gcDoCameraLookFromPoint* const fromPoint = gcDoCameraLookFromPoint::New(&pool, camera);
    fromPoint->GetCamera().SetCameraType(gcDesiredCamera::kCurrent);
    fromPoint->GetPoint().SetHelper(gcDesiredPointHelper(gcDesiredObjectHelper::kTempObject1));
    fromPoint->GetAtEntity().SetHelper(EH(EH::kPlayer2));
    cameraActions.AddExpression(fromPoint);
    gcDoCameraLookFromEntityNode* const fromNode = gcDoCameraLookFromEntityNode::New(&pool, camera);
    fromNode->GetCamera().SetCameraType(gcDesiredCamera::kCinematic);
    fromNode->SetCinematicChannel(true);
    fromNode->SetNode(cName("Hand"));
    // The node index is one of the event's temporaries and not a number, so the reader finds an
    // event value in an operand that the other seeds fill with a plain constant.
    fromNode->GetNodeIndex() = EventVar(&pool, gcValEventVar::kEventTemporary, 2);
    fromNode->SetPositionAtNear(true);
    cameraActions.AddExpression(fromNode);
    // The loop goes through the operations by number, both ends included, so it relies on
    // kAmbientColor being the first and kDisableNearFade the last of a run without gaps. An
    // operation added inside the run is covered at once; one added after it needs a new bound.
    for (int32_t op = gcDoCameraOp::kAmbientColor; op <= gcDoCameraOp::kDisableNearFade; ++op) {
        gcDoCameraOp* const change = gcDoCameraOp::New(&pool, camera);
        change->GetCamera().SetCameraType(gcDesiredCamera::kViewport2);
        change->SetOp(static_cast<gcDoCameraOp::gcOp>(op));
        // Number, blend time, mask, colour and entity are filled whatever the operation is. It
        // saves a table of which operation uses what, and it gives the reader the full set of
        // operands in each of these blocks.
        change->GetValue() = gcValNumber::Make(&pool, 2.0f);
        change->GetBlendTime() = gcValNumber::Make(&pool, 0.5f);
        change->SetMask(cBitmask(0x11u));
        change->SetColor(eColor(0xFF336699u));
        change->GetEntity().SetHelper(EH(EH::kMap));
        cameraActions.AddExpression(change);
    }
    gcDoCameraForceUpdate* const update = gcDoCameraForceUpdate::New(&pool, camera);
    update->GetCamera().SetCameraType(gcDesiredCamera::kViewport5);
    cameraActions.AddExpression(update);
    seeds.Write("cameraActions", WrittenFile([&](cFile& file) { camera->Write(file); }));
    delete camera;

    // The older stored forms of the camera actions, one event each.
    const auto writeOld = [&](const char* name, gcAction* action) {
        // The action arrives without an owner, is put into a fresh event and goes away with it at
        // the end of the lambda. A caller must therefore not touch the action after this call, and
        // each call needs an action of its own.
        gcEvent* const event = gcEvent::New(&pool, nullptr);
        event->GetExpressions().AddExpression(action);
        seeds.Write(name, WrittenFile([&](cFile& file) { event->Write(file); }));
        delete event;
    };
    auto* const oldFollow = new (&pool, __FILE__, __LINE__) tCameraActionOfVersion<gcDoCameraFollowEntity>(nullptr, 1);
    oldFollow->GetEntity().SetHelper(EH(EH::kTempObject3));
    writeOld("cameraFollow1", oldFollow);
    // Both old forms are given the same node name and the same near flag, and the version joins
    // the seed's name. The pair shows what version 2 keeps that version 1 does not, with no other
    // change between the files.
    for (const unsigned int version : {1u, 2u}) {
        auto* const oldNode =
            new (&pool, __FILE__, __LINE__) tCameraActionOfVersion<gcDoCameraLookFromEntityNode>(nullptr, version);
        oldNode->SetNode(cName("Head"));
        oldNode->SetPositionAtNear(true);
        writeOld(("cameraNode" + std::to_string(version)).c_str(), oldNode);
    }
    auto* const oldOp = new (&pool, __FILE__, __LINE__) tCameraActionOfVersion<gcDoCameraOp>(nullptr, 1);
    oldOp->SetOp(gcDoCameraOp::kFoV);
    oldOp->GetValue() = gcValNumber::Make(&pool, 60.0f);
    writeOld("cameraOp1", oldOp);
    // The action is made right in the argument list, as nothing is set on it. It is the plainest
    // of the old camera forms, with no more than what its constructor gives it.
    writeOld("cameraUpdate1", new (&pool, __FILE__, __LINE__) tCameraActionOfVersion<gcDoCameraForceUpdate>(nullptr, 1));

    // The fire actions: heat at the event's location after a delay and water at a point, a
    // volume ignited up to surface level 3, put out but for its fire paths, kept free of
    // scorch and its surfaces enabled, two surface templates, the scorch data, and
    // FireMgr[TimeScale] = 0.5.
    using FH = gcDesiredFireVolumeHelper;
    gcEvent* const fire = gcEvent::New(&pool, nullptr);
    // The heat keeps its default location and adds a radius and a delay. The water below names
    // another location type and the point that goes with it, so the two actions use the location
    // part of their blocks in different ways.
    gcDoFireMgrApplyHeat* const heat = gcDoFireMgrApplyHeat::New(&pool, fire);
    heat->GetAmount() = gcValNumber::Make(&pool, 40.0f);
    heat->GetRadius() = gcValNumber::Make(&pool, 2.0f);
    heat->GetDelay() = gcValNumber::Make(&pool, 1.5f);
    gcDoFireMgrApplyWater* const water = gcDoFireMgrApplyWater::New(&pool, fire);
    water->SetLocationType(kFireLocationPoint);
    water->GetPoint().SetHelper(gcDesiredPointHelper(gcDesiredObjectHelper::kTempObject2));
    water->GetAmount() = gcValNumber::Make(&pool, 10.0f);
    gcDoFireVolumeIgnite* const ignite = gcDoFireVolumeIgnite::New(&pool, fire);
    ignite->GetFireVolume().SetHelper(FH(FH::kIterator));
    // The level has no setter that is used here, so it is set through the class's property record,
    // found by the name "Max Level". The name must match the registered record letter for letter,
    // because the result is used at once.
    gcDoFireVolumeIgnite::Properties()->FindProperty("Max Level")->SetValue(*ignite, 3);
    gcDoFireVolumeExtinguish* const extinguish = gcDoFireVolumeExtinguish::New(&pool, fire);
    extinguish->SetFirePaths(false);
    gcDoFireVolumeRegisterNoScorch* const noScorch = gcDoFireVolumeRegisterNoScorch::New(&pool, fire);
    noScorch->GetFireVolume().SetHelper(FH(FH::kParticipant1));
    // The class is named for disabling, and SetEnable(true) turns the action round: it then
    // enables the surfaces. The stored flag is thus the opposite of what the class name suggests.
    gcDoFireVolumeDisableSurfaces* const enable = gcDoFireVolumeDisableSurfaces::New(&pool, fire);
    enable->SetEnable(true);
    gcDoFireMgrRegisterSurfaces* const surfaces = gcDoFireMgrRegisterSurfaces::New(&pool, fire);
    // The list gets two templates with empty handles. Its length is what counts: the reader has to
    // load two entries that name nothing, which is another case than an empty list.
    surfaces->GetTemplates().SetSize(2, {});
    gcDoSetValue* const timeScale = gcDoSetValue::New(&pool, fire);
    // The variable to use is a constructor argument here, as for gcValSystem in AddCalls, and the
    // assignment is its owner from the start. It is still placed with SetChild, because the owner
    // alone does not say which of the two slots it fills.
    timeScale->SetChild(0, new (&pool, __FILE__, __LINE__) gcValFireMgrVariable(timeScale, gcFireMgr::kTimeScale));
    timeScale->SetChild(1, gcValNumber::Make(&pool, 0.5f));
    for (gcExpression* const action : std::initializer_list<gcExpression*> {heat, water, ignite, extinguish, noScorch,
             enable, surfaces, gcDoFireMgrBuildScorchData::New(&pool, fire), timeScale}) {
        fire->GetExpressions().AddExpression(action);
    }
    seeds.Write("fireActions", WrittenFile([&](cFile& file) { fire->Write(file); }));
    delete fire;

    // The dialog actions: a show on a viewport's camera with an offset transition, parameters,
    // participants, the temp and both events; a hide with its return code; a hide of every
    // interface's dialogs; then the old forms 9 to 11.
    gcEvent* const dialogs = gcEvent::New(&pool, nullptr);
    gcDoUIShowDialog* const show = gcDoUIShowDialog::New(&pool, dialogs);
    show->SetCurrentUI(false);
    show->GetCamera().SetCameraType(gcDesiredCamera::kViewport3);
    // Two flags are joined with | and switched on in one call, and kDampened follows in a second.
    // Each call is for the bits it names, as the hide below shows, where the show bit alone is
    // switched off.
    show->SetFlags(gcDoUIShowDialog::kOverrideTransition | gcDoUIShowDialog::kNoFocus, true);
    show->SetTransition(gcUIDialog::kOffset);
    show->SetFlags(gcDoUIShowDialog::kDampened, true);
    show->GetTransitionTimeValue().SetValue(gcValNumber::Make(&pool, 0.5f));
    show->SetOffsets(mVec2(-8.0f, 0.0f), mVec2(8.0f, 2.0f));
    // The three parameters take the values 0, 1 and 2, equal to their index. If a reader shifted
    // them by one place, the number in each slot would show it. The hide below fills slot 0 alone,
    // with its return code 3.
    for (int i = 0; i < 3; ++i) {
        show->GetParam(i).SetValue(gcValNumber::Make(&pool, float(i)));
    }
    // The participants are dialog references owned by the action. Both use the same rule, so they
    // differ by their slot alone, and each slot has an object of its own since the action deletes
    // what it owns.
    for (int i = 0; i < 2; ++i) {
        gcDesiredUIDialog* const participant = gcDesiredUIDialog::New(&pool, show);
        participant->SetHelper(gcDesiredUIDialogHelper(gcDesiredObjectHelper::kTempObject1));
        show->SetParticipant(i, participant);
    }
    show->SetAssignToTemp(true, gcEventStackData::kTempObject2);
    // The two events do not exist until they are asked for: the Make calls hand back a pointer to
    // fill. The hide actions never ask, so their blocks have no such events, which is the other
    // stored form of these two fields.
    show->MakeOnShown()->GetExpressions().AddExpression(gcDoBreak::New(&pool, nullptr));
    show->MakeOnHidden()->GetExpressions().AddExpression(gcDoBreak::New(&pool, nullptr));
    gcDoUIShowDialog* const hide = gcDoUIShowDialog::New(&pool, dialogs);
    hide->SetFlags(gcDoUIShowDialog::kShow, false);
    hide->GetParam(0).SetValue(gcValNumber::Make(&pool, 3.0f));
    gcDoUIShowDialog* const hideAll = gcDoUIShowDialog::New(&pool, dialogs);
    hideAll->SetFullscreenUI(true);
    hideAll->SetHideAll(true);
    for (gcExpression* const action : std::initializer_list<gcExpression*> {show, hide, hideAll}) {
        dialogs->GetExpressions().AddExpression(action);
    }
    // The old forms each set the transition override and assign to a temporary. They follow the
    // three current actions in the same list, so the reader changes from the current block version
    // to older ones partway through the event.
    for (const unsigned int version : {9u, 10u, 11u}) {
        auto* const old = new (&pool, __FILE__, __LINE__) tShowDialogOfVersion(dialogs, version);
        old->SetFlags(gcDoUIShowDialog::kOverrideTransition, true);
        old->SetTransition(gcUIDialog::kScale);
        old->SetAssignToTemp(true, gcEventStackData::kTempObject5);
        dialogs->GetExpressions().AddExpression(old);
    }
    seeds.Write("dialogActions", WrittenFile([&](cFile& file) { dialogs->Write(file); }));
    delete dialogs;

    // The sound actions: a play with a fade, a stop of every sound, a precache of two
    // materials, then the old forms 8 to 11.
    gcEvent* const sounds = gcEvent::New(&pool, nullptr);
    // Three classes of operand are covered by two actions: the play has a sound reference and a
    // fade, and the stop of all sounds names no sound and has no fade. The action field tells them
    // apart, and the reader must not expect a sound for the second.
    gcDoPlay2dSound* const playSound = gcDoPlay2dSound::New(&pool, sounds);
    playSound->GetSound().SetHelper(gcDesiredSoundDataHelper(gcDesiredObjectHelper::kTempObject2));
    playSound->GetFadeTime() = gcValNumber::Make(&pool, 1.0f);
    gcDoPlay2dSound* const stopAll = gcDoPlay2dSound::New(&pool, sounds);
    stopAll->SetAction(gcDoPlay2dSound::kStopAllSounds);
    gcDoPrecacheTextures* const precache = gcDoPrecacheTextures::New(&pool, sounds);
    // The two materials have empty handles, so what the list stores is a count of 2 and two
    // entries without a name. It is the same shape as the surface templates of the fire seed.
    precache->GetMaterials().SetSize(2, {});
    for (gcExpression* const action : std::initializer_list<gcExpression*> {playSound, stopAll, precache}) {
        sounds->GetExpressions().AddExpression(action);
    }
    for (const unsigned int version : {8u, 9u, 10u, 11u}) {
        auto* const old = new (&pool, __FILE__, __LINE__) tPlay2dSoundOfVersion(sounds, version);
        old->SetAction(gcDoPlay2dSound::kStopSound);
        // The spare operand is a field of the old forms and is given a number in each pass. The
        // reader has to step over it to find the fields that follow, even though the current class
        // has nowhere to put it.
        old->m_oldSpare = gcValNumber::Make(&pool, 2.0f);
        sounds->GetExpressions().AddExpression(old);
    }
    seeds.Write("soundActions", WrittenFile([&](cFile& file) { sounds->Write(file); }));
    delete sounds;

    // A person's heat sensor: <Participant1>'s detection radius set to the heat it senses
    // from its left.
    gcEvent* const sensor = gcEvent::New(&pool, nullptr);
    gcDoSetValue* const radius = gcDoSetValue::New(&pool, sensor);
    gcValFireContHumanVariable* const detection = gcValFireContHumanVariable::New(&pool, nullptr);
    detection->GetEntityReference().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
    detection->SetVariable(gcValFireContHumanVariable::kDetectionRadius);
    // The source names no entity and so keeps the reference New gave it, while the target names
    // <Participant1>. The two values are of one class, and the difference in the variable decides
    // that one is written to and the other read.
    gcValFireContHumanVariable* const left = gcValFireContHumanVariable::New(&pool, nullptr);
    left->SetVariable(gcValFireContHumanVariable::kRoHeatLeft);
    radius->SetChild(0, detection);
    radius->SetChild(1, left);
    sensor->GetExpressions().AddExpression(radius);
    seeds.Write("humanSensor", WrittenFile([&](cFile& file) { sensor->Write(file); }));
    delete sensor;

    // Motion and fire objects: while <Participant1>.Parent moves on the ground, if it moves
    // along a Direction past the table (stored as such: it reads 0); if the initiator's fire
    // container has a kind, if it has a variable before the table; then the fire volume, its
    // detector and the gas jet values below.
    gcEvent* const motionTests = gcEvent::New(&pool, nullptr);
    // The velocity test has an entity one step up from the participant and a direction in the
    // ground plane. The test nested in it below changes nothing but its direction, so the pair
    // shows the class with a rule and without one.
    gcValEntityVelocity* const ground = gcValEntityVelocity::New(&pool, nullptr);
    ground->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1,
        gcDesiredEntityHelper::kParent));
    ground->SetDirection(gcValEntityVelocity::kMagnitudeXY);
    gcDoEvaluation* const ifMoving = gcDoEvaluation::New(&pool, motionTests);
    ifMoving->SetChild(0, ground);
    gcValEntityVelocity* const pastTable = gcValEntityVelocity::New(&pool, nullptr);
    // 57 is cast into the enumeration to store a direction outside the table. The number itself is
    // kept in the file, and it is the lookup at run time that falls back to 0, so a reader must
    // not correct it on loading.
    pastTable->SetDirection(static_cast<gcValEntityVelocity::gcDirection>(57));
    gcDoEvaluation* const ifPast = gcDoEvaluation::New(&pool, ifMoving);
    ifPast->SetChild(0, pastTable);
    ifMoving->GetThen().AddExpression(ifPast);
    motionTests->GetExpressions().AddExpression(ifMoving);
    gcValFireContVariable* const flames = gcValFireContVariable::New(&pool, nullptr);
    flames->SetVariable(gcValFireContVariable::kRoContType);
    gcDoEvaluation* const ifBurning = gcDoEvaluation::New(&pool, motionTests);
    ifBurning->SetChild(0, flames);
    gcValFireContVariable* const noVariable = gcValFireContVariable::New(&pool, nullptr);
    // A negative number is used here, where the other classes of this seed are given one that is
    // too large. A range check that looks at the upper end alone would let -3 through and use it
    // as an index.
    noVariable->SetVariable(static_cast<gcValFireContVariable::EVar>(-3));
    gcDoEvaluation* const ifNoVariable = gcDoEvaluation::New(&pool, ifBurning);
    ifNoVariable->SetChild(0, noVariable);
    ifBurning->GetThen().AddExpression(ifNoVariable);
    motionTests->GetExpressions().AddExpression(ifBurning);
    // A fire volume's width set to its detector's heat, and its radius past the table.
    gcDoSetValue* const width = gcDoSetValue::New(&pool, motionTests);
    gcValFireVolumeVariable* const volumeWidth = gcValFireVolumeVariable::New(&pool, nullptr);
    volumeWidth->SetVariable(gcValFireVolumeVariable::kWidth);
    gcValFireDetectorVariable* const detectorHeat = gcValFireDetectorVariable::New(&pool, nullptr);
    detectorHeat->GetReference().SetHelper(gcDesiredFireDetectorHelper(gcDesiredObjectHelper::kParticipant2));
    detectorHeat->SetVariable(gcValFireDetectorVariable::kRoHeatTotal);
    width->SetChild(0, volumeWidth);
    width->SetChild(1, detectorHeat);
    motionTests->GetExpressions().AddExpression(width);
    gcDoSetValue* const pastVolume = gcDoSetValue::New(&pool, motionTests);
    gcValFireVolumeVariable* const volumePast = gcValFireVolumeVariable::New(&pool, nullptr);
    // The value 4 is cast in to lie past the table of volume variables. It stands on the target
    // side of the assignment, so it is the write at run time that has to cope with it, not just
    // the read.
    volumePast->SetVariable(static_cast<gcValFireVolumeVariable::EVar>(4));
    pastVolume->SetChild(0, volumePast);
    pastVolume->SetChild(1, gcValNumber::Make(&pool, 2.0f));
    motionTests->GetExpressions().AddExpression(pastVolume);
    // The initiator's gas turned on, and a gas-jet switch past the table set.
    gcDoSetValue* const gasOn = gcDoSetValue::New(&pool, motionTests);
    gcValFireContGasJetVariable* const gas = gcValFireContGasJetVariable::New(&pool, nullptr);
    gas->SetVariable(gcValFireContGasJetVariable::kIsGasOn);
    gasOn->SetChild(0, gas);
    gasOn->SetChild(1, gcValNumber::Make(&pool, 1.0f));
    motionTests->GetExpressions().AddExpression(gasOn);
    gcDoSetValue* const pastJet = gcDoSetValue::New(&pool, motionTests);
    gcValFireContGasJetVariable* const jetPast = gcValFireContGasJetVariable::New(&pool, nullptr);
    // The number 3 lies past the last gas-jet variable. Like the volume above it is assigned to
    // and not read, and the ordinary switch before it gives the same block with a variable that
    // the table has.
    jetPast->SetVariable(static_cast<gcValFireContGasJetVariable::EVar>(3));
    pastJet->SetChild(0, jetPast);
    pastJet->SetChild(1, gcValNumber::Make(&pool, 1.0f));
    motionTests->GetExpressions().AddExpression(pastJet);
    // Object tests: if the initiator is valid, if its template has the first enumeration
    // parameter's category, if it holds an object in the second one's relationship slot.
    gcValObjectIsValid* const isValid = gcValObjectIsValid::New(&pool, nullptr);
    isValid->SetObject(gcDesiredEntity::New(&pool, nullptr));
    gcValObjectHasCategory* const hasCategory = gcValObjectHasCategory::New(&pool, nullptr);
    hasCategory->SetObject(gcDesiredEntityTemplate::New(&pool, nullptr));
    hasCategory->GetCategory().SetHelper(gcDesiredEnumerationEntryHelper(gcDesiredEnumerationEntryHelper::kEnumParam1,
        gcDesiredEnumerationEntryHelper::kAsFound));
    gcValObjectHasRelation* const hasRelation = gcValObjectHasRelation::New(&pool, nullptr);
    hasRelation->SetObject(gcDesiredEntity::New(&pool, nullptr));
    hasRelation->SetConfirmRelationSet(true);
    for (gcExpression* const test : std::initializer_list<gcExpression*> {isValid, hasCategory, hasRelation}) {
        gcDoEvaluation* const ifTest = gcDoEvaluation::New(&pool, motionTests);
        ifTest->SetChild(0, test);
        motionTests->GetExpressions().AddExpression(ifTest);
    }
    // The seed has the name of its first test, though fire, gas and object tests share the event.
    // The statements are independent, so the fuzzer can cut any of them without making the rest
    // unreadable.
    seeds.Write("entityVelocity", WrittenFile([&](cFile& file) { motionTests->Write(file); }));
    delete motionTests;

    // Range tests: if the initiator's Hand2 is within reach of the first participant's Head
    // on the ground plane, squared and in its own axes; if it stands over a mesh; and one
    // with a target type and an axis past their tables (stored as such: it reads 0).
    gcEvent* const rangeTests = gcEvent::New(&pool, nullptr);
    // The distance is measured between two named nodes, and just the first has an index: 2, which
    // makes it the node "Hand2". Squared and relative are separate flags on top of the axis, so
    // this test sets three choices about the measure at once.
    gcValEntityDistance* const reach = gcValEntityDistance::New(&pool, nullptr);
    reach->GetToEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
    reach->SetFromNode(cName("Hand"));
    reach->GetFromNodeIndex().SetValue(gcValNumber::Make(&pool, 2.0f));
    reach->SetToNode(cName("Head"));
    reach->SetAxis(gcValEntityDistance::kXYPlane);
    reach->SetSquared(true);
    reach->SetRelative(true);
    gcValEntityDistance* const overMesh = gcValEntityDistance::New(&pool, nullptr);
    overMesh->SetTargetType(gcValEntityDistance::kHeightOverNavMesh);
    gcValEntityDistance* const pastTables = gcValEntityDistance::New(&pool, nullptr);
    // Two fields are out of range in one block: the target type 9 and an axis with just the top
    // bit of its 32 bits set. As a signed number that axis is the lowest there is, so it is at
    // once too large and negative, depending on how it is read.
    pastTables->SetTargetType(static_cast<gcValEntityDistance::gcTargetType>(9));
    pastTables->SetAxis(static_cast<gcValEntityDistance::gcAxis>(0x80000000u));
    for (gcExpression* const test : std::initializer_list<gcExpression*> {reach, overMesh, pastTables}) {
        gcDoEvaluation* const ifTest = gcDoEvaluation::New(&pool, rangeTests);
        ifTest->SetChild(0, test);
        rangeTests->GetExpressions().AddExpression(ifTest);
    }
    seeds.Write("entityDistance", WrittenFile([&](cFile& file) { rangeTests->Write(file); }));
    delete rangeTests;

    // Aiming tests: if the initiator's Muzzle1 leads the first participant's Chest lobbed high,
    // offset round it on the clock, in blocks of each version read (9 without the camera and
    // the source's index, 10 without the index); one relative pitch to a camera; one with
    // every enumerator past its table (stored as such: it reads 0).
    gcEvent* const aimTests = gcEvent::New(&pool, nullptr);
    // Wraps a test value in an evaluation and adds it to the event. The value comes without an
    // owner and belongs to the evaluation afterwards, so each call needs a fresh one. The tests
    // have empty Then lists, since the value is what the seed is about.
    const auto addTest = [&](gcExpression* test) {
        gcDoEvaluation* const ifTest = gcDoEvaluation::New(&pool, aimTests);
        ifTest->SetChild(0, test);
        aimTests->GetExpressions().AddExpression(ifTest);
    };
    for (const unsigned int version : {9u, 10u, 11u}) {
        // The settings are the same in each pass, the camera and the node index included, though
        // version 9 has room for neither and version 10 for the camera alone. A reader of the
        // older blocks has to supply what is missing.
        auto* const lead = new (&pool, __FILE__, __LINE__) tScriptClassOfVersion<gcValEntityDirection>(nullptr, version);
        lead->SetTargetType(gcValEntityDirection::kEntity);
        lead->GetToEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        lead->SetFromNode(cName("Muzzle"));
        lead->GetFromNodeIndex() = gcValNumber::Make(&pool, 1.0f);
        lead->SetToNode(cName("Chest"));
        lead->SetAdjustment(gcValEntityDirection::kLeadTarget);
        // The lead needs a shot speed, here 30, and a gravity scale of 1; the high flag picks the
        // upper of the two arcs that a thrown object can take to the same spot. These operands
        // stay empty in the camera test below, which makes no adjustment.
        lead->GetShotSpeed() = gcValNumber::Make(&pool, 30.0f);
        lead->GetShotGravityScale() = gcValNumber::Make(&pool, 1.0f);
        lead->SetHighTrajectory(true);
        lead->SetOffsetType(gcValEntityDirection::kClockAndRadius);
        // The clock offset is given an angle of 90 and no radius, so one of its two operands is
        // filled. The empty one has to come back as empty and not as a number.
        lead->GetClockAngle() = gcValNumber::Make(&pool, 90.0f);
        lead->GetToCamera().SetCameraType(gcDesiredCamera::kViewport2);
        addTest(lead);
    }
    gcValEntityDirection* const toCamera = gcValEntityDirection::New(&pool, nullptr);
    toCamera->SetDirection(gcValEntityDirection::kPitch);
    toCamera->SetTargetType(gcValEntityDirection::kCamera);
    toCamera->SetRelative(true);
    addTest(toCamera);
    gcValEntityDirection* const pastAll = gcValEntityDirection::New(&pool, nullptr);
    // Four enumerations are out of range at once, one of them below zero. The test uses none of
    // the operands, so the block is short and its interest lies in the four numbers.
    pastAll->SetDirection(static_cast<gcValEntityDirection::gcDirection>(-2));
    pastAll->SetTargetType(static_cast<gcValEntityDirection::gcTargetType>(40));
    pastAll->SetAdjustment(static_cast<gcValEntityDirection::gcAdjustment>(5));
    pastAll->SetOffsetType(static_cast<gcValEntityDirection::gcOffsetType>(3));
    addTest(pastAll);
    seeds.Write("entityDirection", WrittenFile([&](cFile& file) { aimTests->Write(file); }));
    delete aimTests;

    // Screen tests: if the first participant's Head, led from viewport 3's camera, is on
    // screen; one with a value and an adjustment past their tables (stored as such).
    gcEvent* const screenTests = gcEvent::New(&pool, nullptr);
    // The first test fills the camera, the node, the lead and the height offset, and the second
    // just two numbers past their tables, 6 and -1. The second therefore also shows the operands
    // in their empty form.
    gcValEntityScreenValue* const onScreen = gcValEntityScreenValue::New(&pool, nullptr);
    onScreen->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
    onScreen->SetHelperNode(cName("Head"));
    onScreen->GetCamera().SetCameraType(gcDesiredCamera::kViewport3);
    onScreen->SetValue(gcValEntityScreenValue::kXYZPos);
    onScreen->SetAdjustment(gcValEntityScreenValue::kLeadTarget);
    onScreen->GetShotSpeed() = gcValNumber::Make(&pool, 40.0f);
    onScreen->GetWorldZOffset() = gcValNumber::Make(&pool, 0.5f);
    gcValEntityScreenValue* const screenPast = gcValEntityScreenValue::New(&pool, nullptr);
    screenPast->SetValue(static_cast<gcValEntityScreenValue::eValue>(6));
    screenPast->SetAdjustment(static_cast<gcValEntityScreenValue::gcAdjustment>(-1));
    for (gcExpression* const test : std::initializer_list<gcExpression*> {onScreen, screenPast}) {
        gcDoEvaluation* const ifTest = gcDoEvaluation::New(&pool, screenTests);
        ifTest->SetChild(0, test);
        screenTests->GetExpressions().AddExpression(ifTest);
    }
    seeds.Write("entityScreen", WrittenFile([&](cFile& file) { screenTests->Write(file); }));
    delete screenTests;

    // Best aim: if player 1 turns toward the first participant, by each class.
    gcEvent* const bestAim = gcEvent::New(&pool, nullptr);
    // The heading names both entities and the muzzle node, and the pitch just its target. The from
    // side of the pitch keeps the reference New gave it, so the two related classes are stored
    // with different amounts set.
    gcValBestAimHeading* const aimHeading = gcValBestAimHeading::New(&pool, nullptr);
    aimHeading->GetFromEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kPlayer1));
    aimHeading->SetFromNode(cName("Muzzle"));
    aimHeading->GetToEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
    gcValBestAimPitch* const aimPitch = gcValBestAimPitch::New(&pool, nullptr);
    aimPitch->GetToEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
    for (gcExpression* const test : std::initializer_list<gcExpression*> {aimHeading, aimPitch}) {
        gcDoEvaluation* const ifTest = gcDoEvaluation::New(&pool, bestAim);
        ifTest->SetChild(0, test);
        bestAim->GetExpressions().AddExpression(ifTest);
    }
    seeds.Write("bestAim", WrittenFile([&](cFile& file) { bestAim->Write(file); }));
    delete bestAim;

    // Path tests: if the initiator is within PathT 2.5 of its path along it, if it heads for
    // its lead position; one of each with its enumerators past their tables (stored as such).
    gcEvent* const pathTests = gcEvent::New(&pool, nullptr);
    // The destination kPathTPos is what makes the PathT operand count, so the two are set
    // together. The value 2.5 has a fraction, which a reader that took it for the index of a path
    // node would lose.
    gcValEntityPathDistance* const along = gcValEntityPathDistance::New(&pool, nullptr);
    along->SetDistance(gcValEntityPathDistance::kDistanceAlongUnits);
    along->SetDestination(gcValEntityPathDistance::kPathTPos);
    along->GetPathT() = gcValNumber::Make(&pool, 2.5f);
    gcValEntityPathDistance* const distancePast = gcValEntityPathDistance::New(&pool, nullptr);
    // The block has a distance past the table, a destination below zero and a reserved word with
    // all of its bits set. The reserved word is part of what is stored, so a reader that insists
    // on zero there would refuse a file the system can write.
    distancePast->SetDistance(static_cast<gcValEntityPathDistance::gcDistance>(4));
    distancePast->SetDestination(static_cast<gcValEntityPathDistance::gcDestination>(-1));
    distancePast->SetReserved(0xFFFFFFFFu);
    // This one is stored as New makes it, and its neighbour has both enumerators past their
    // tables, axis 5 and destination 2. The pair covers the class at its defaults and out of
    // range, with nothing between.
    gcValEntityPathDirection* const heading = gcValEntityPathDirection::New(&pool, nullptr);
    gcValEntityPathDirection* const directionPast = gcValEntityPathDirection::New(&pool, nullptr);
    directionPast->SetAxis(static_cast<gcValEntityPathDirection::gcAxis>(5));
    directionPast->SetDestination(static_cast<gcValEntityPathDirection::gcDestination>(2));
    for (gcExpression* const test : std::initializer_list<gcExpression*> {along, distancePast, heading, directionPast}) {
        gcDoEvaluation* const ifTest = gcDoEvaluation::New(&pool, pathTests);
        ifTest->SetChild(0, test);
        pathTests->GetExpressions().AddExpression(ifTest);
    }
    seeds.Write("entityPath", WrittenFile([&](cFile& file) { pathTests->Write(file); }));
    delete pathTests;

    // Point values: if the event happened above 2, if the point in the second temporary object slot
    // turns; one with a point type and a variable past their tables (stored as such).
    gcEvent* const pointTests = gcEvent::New(&pool, nullptr);
    // The height of the event's own location needs no point reference, while the second value
    // takes a point from a temporary object. Which of the two is used depends on the point type,
    // so the first keeps a default reference in its block.
    gcValPointValue* const eventHeight = gcValPointValue::New(&pool, nullptr);
    eventHeight->SetPointType(gcValPointValue::kEventLocation);
    eventHeight->SetVariable(gcValPointValue::kZ);
    gcValPointValue* const pointHeading = gcValPointValue::New(&pool, nullptr);
    pointHeading->GetPoint().SetHelper(gcDesiredPointHelper(gcDesiredObjectHelper::kTempObject2));
    gcValPointValue* const pointPast = gcValPointValue::New(&pool, nullptr);
    pointPast->SetPointType(static_cast<gcValPointValue::gcPointType>(2));
    // 0x7FFFFFFF is the largest number a signed 32-bit field can hold. Adding one to it or using
    // it in a size would overflow, so a lookup has to compare it with the table's length before
    // any arithmetic.
    pointPast->SetVariable(static_cast<gcValPointValue::gcValue>(0x7FFFFFFF));
    for (gcExpression* const test : std::initializer_list<gcExpression*> {eventHeight, pointHeading, pointPast}) {
        gcDoEvaluation* const ifTest = gcDoEvaluation::New(&pool, pointTests);
        ifTest->SetChild(0, test);
        pointTests->GetExpressions().AddExpression(ifTest);
    }
    seeds.Write("pointValue", WrittenFile([&](cFile& file) { pointTests->Write(file); }));
    delete pointTests;

    // Steering: if the initiator finds a way to player 1's Chest, storing the distance in
    // Temp4 and saving the destination; if it finds one to its saved destination; one with
    // flags and a temporary past their tables (stored as such).
    gcEvent* const steerTests = gcEvent::New(&pool, nullptr);
    gcValNavMeshDirection* const toPlayer = gcValNavMeshDirection::New(&pool, nullptr);
    gcDesiredEntity* const playerOne = gcDesiredEntity::New(&pool, nullptr);
    playerOne->SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kPlayer1));
    toPlayer->SetTo(playerOne);
    toPlayer->SetToNode(cName("Chest"));
    // Both flags are given in one call, joined with |. The temporary chosen on the next statement
    // belongs to the first of them: it is the place where the distance goes, and without that flag
    // it would be stored but not used.
    toPlayer->SetFlag(gcValNavMeshDirection::kStoreXYDistanceInTemp | gcValNavMeshDirection::kSaveDestinationInEntity,
        true);
    toPlayer->SetTemp(gcEventStackData::kTemp4);
    gcValNavMeshDirection* const toSaved = gcValNavMeshDirection::New(&pool, nullptr);
    // This test names no destination at all, since the flag tells it to use the one saved in the
    // entity. It is the counterpart of the saving flag above, and the two would work in that order
    // when the event runs.
    toSaved->SetFlag(gcValNavMeshDirection::kUseStoredDestination, true);
    gcValNavMeshDirection* const steerPast = gcValNavMeshDirection::New(&pool, nullptr);
    // The mask 0xFFFFFFF1 has bit 0 and bits 4 to 31 set, and bits 1 to 3 clear. Cast to int it is
    // -15, so it reaches the flag word as a negative number. The iteration count of -1 is a
    // further field out of its natural range.
    steerPast->SetFlag(static_cast<int>(0xFFFFFFF1u), true);
    steerPast->SetTemp(static_cast<gcEventStackData::gcTemp>(5));
    steerPast->SetIterations(-1);
    for (gcExpression* const test : std::initializer_list<gcExpression*> {toPlayer, toSaved, steerPast}) {
        gcDoEvaluation* const ifTest = gcDoEvaluation::New(&pool, steerTests);
        ifTest->SetChild(0, test);
        steerTests->GetExpressions().AddExpression(ifTest);
    }
    seeds.Write("navMeshDirection", WrittenFile([&](cFile& file) { steerTests->Write(file); }));
    delete steerTests;

    // Entity state tests: if the initiator is of a template, active, controlled here,
    // attacking with the first enumeration parameter's partial body controller, with its Feet
    // in fluid, has the parameter's animation, script data sets and partial controller
    // (active), and its previous primary controller; and an attack type and a controller
    // past their tables (stored as such: they read 0 and -1).
    gcEvent* const stateTests = gcEvent::New(&pool, nullptr);
    // One helper is used for several references: it is a value, and SetHelper is given it anew
    // each time. It stays in scope for the entity data seed further down, which uses it in the
    // same way.
    const gcDesiredEnumerationEntryHelper firstEnumParam(gcDesiredEnumerationEntryHelper::kEnumParam1,
        gcDesiredEnumerationEntryHelper::kAsFound);
    gcValEntityIsValid* const ofTemplate = gcValEntityIsValid::New(&pool, nullptr);
    ofTemplate->SetByTemplate(true);
    gcValEntityIsAttacking* const partialAttack = gcValEntityIsAttacking::New(&pool, nullptr);
    // The attack type and the partial slot go together: the slot says which partial body to ask
    // about. The other attack test below has no slot set and a type whose low four bits are clear
    // and the rest set.
    partialAttack->SetAttackType(gcValEntityIsAttacking::kPartialBodyAttack);
    partialAttack->GetPartialSlot().SetHelper(firstEnumParam);
    gcValEntityIsInFluid* const feetWet = gcValEntityIsInFluid::New(&pool, nullptr);
    feetWet->SetHelper(cName("Feet"));
    gcValEntityHasAnimation* const hasAnimation = gcValEntityHasAnimation::New(&pool, nullptr);
    hasAnimation->GetAnimation().SetHelper(firstEnumParam);
    gcValEntityHasTimeSince* const hasTimeSince = gcValEntityHasTimeSince::New(&pool, nullptr);
    hasTimeSince->GetTimeSince().SetHelper(firstEnumParam);
    gcValHasPartialController* const hasPartial = gcValHasPartialController::New(&pool, nullptr);
    hasPartial->GetPartialController().SetHelper(firstEnumParam);
    hasPartial->SetConfirmActive(true);
    gcValEntityPrimaryController* const previousController = gcValEntityPrimaryController::New(&pool, nullptr);
    previousController->SetController(gcValEntityPrimaryController::kPrevious);
    gcValEntityIsAttacking* const attackPast = gcValEntityIsAttacking::New(&pool, nullptr);
    attackPast->SetAttackType(static_cast<gcValEntityIsAttacking::gcEntityIsAttackingFlags>(0xFFFFFFF0u));
    gcValEntityPrimaryController* const controllerPast = gcValEntityPrimaryController::New(&pool, nullptr);
    // The controller number is -3, a negative one, where -1 is what the value reads as when it
    // finds none. The two must be kept apart: the first is what is stored and the second what
    // evaluation gives.
    controllerPast->SetController(static_cast<gcValEntityPrimaryController::eController>(-3));
    // The thirteen tests are independent statements. Those with nothing to set are made right in
    // the list, so the event has each of these classes at least once, some of them in their
    // default form.
    for (gcExpression* const test : std::initializer_list<gcExpression*> {ofTemplate,
             gcValEntityIsActive::New(&pool, nullptr), gcValEntityIsLocallyControlled::New(&pool, nullptr),
             partialAttack, feetWet, hasAnimation, gcValEntityHasConstants::New(&pool, nullptr),
             gcValEntityHasVariables::New(&pool, nullptr), hasTimeSince, hasPartial, previousController, attackPast,
             controllerPast}) {
        gcDoEvaluation* const ifTest = gcDoEvaluation::New(&pool, stateTests);
        ifTest->SetChild(0, test);
        stateTests->GetExpressions().AddExpression(ifTest);
    }
    seeds.Write("entityStateTests", WrittenFile([&](cFile& file) { stateTests->Write(file); }));
    delete stateTests;

    // Entity data: the first enumeration parameter's variable of the initiator set from its
    // constant, its timer set to the variable, its alpha to 0.5 and a colour component past
    // the table to 1; the sound offset in blocks of each version read (1 without Set Volume,
    // 2 without Use Semitones and Fade).
    {
        // This group has a scope of its own because its variable named variable would clash with
        // the one of the same name in the next group. The event is deleted inside the scope, so
        // nothing of it is used later.
        gcEvent* const dataSets = gcEvent::New(&pool, nullptr);
        // The target is taken as a gcLValue, the kind that can be assigned to, while the source
        // may be any expression. Passing a plain number as the target would thus fail to compile,
        // which a direct call to SetChild would not show.
        const auto addSet = [&](gcLValue* target, gcExpression* source) {
            gcDoSetValue* const set = gcDoSetValue::New(&pool, dataSets);
            set->SetChild(0, target);
            set->SetChild(1, source);
            dataSets->GetExpressions().AddExpression(set);
        };
        gcValEntityVariable* const variable = gcValEntityVariable::New(&pool, nullptr);
        variable->GetVariable().SetHelper(firstEnumParam);
        gcValEntityConstant* const constant = gcValEntityConstant::New(&pool, nullptr);
        constant->GetConstant().SetHelper(firstEnumParam);
        addSet(variable, constant);
        gcValEntityTimeSince* const timer = gcValEntityTimeSince::New(&pool, nullptr);
        timer->GetTimeSince().SetHelper(firstEnumParam);
        // A second variable object is made although it refers to the same entry as the first. The
        // first one already belongs to the assignment before, and a node can have just one parent
        // in a tree that is deleted from the top.
        gcValEntityVariable* const timerSource = gcValEntityVariable::New(&pool, nullptr);
        timerSource->GetVariable().SetHelper(firstEnumParam);
        addSet(timer, timerSource);
        gcValEntityColor* const alpha = gcValEntityColor::New(&pool, nullptr);
        alpha->SetVariable(gcValEntityColor::kAlpha);
        addSet(alpha, gcValNumber::Make(&pool, 0.5f));
        gcValEntityColor* const colourPast = gcValEntityColor::New(&pool, nullptr);
        // The colour component 4 is one that the table does not have. It is used as a target, with
        // 1 as its source, next to the alpha set to 0.5, so the file has a valid and an invalid
        // component in two blocks of the same form.
        colourPast->SetVariable(static_cast<gcValEntityColor::EVar>(4));
        addSet(colourPast, gcValNumber::Make(&pool, 1.0f));
        for (const unsigned int version : {1u, 2u, 3u}) {
            auto* const offset =
                new (&pool, __FILE__, __LINE__) tScriptClassOfVersion<gcValEntitySoundFrequency>(nullptr, version);
            // The channel, the volume flag and the semitone flag are set alike for the three
            // versions. Version 1 has no room for the volume flag and version 2 none for the
            // semitone flag, so the older files lose what was set here and the reader has to fill
            // in a default.
            offset->GetChannel() = gcValNumber::Make(&pool, 1.0f);
            offset->SetSetVolume(true);
            offset->SetUseSemitones(false);
            addSet(offset, gcValNumber::Make(&pool, 3.0f));
        }
        seeds.Write("entityData", WrittenFile([&](cFile& file) { dataSets->Write(file); }));
        delete dataSets;
    }

    // The initiator's explodeable container set off: FireContExplodeable[Explode] = 1.
    gcEvent* const explode = gcEvent::New(&pool, nullptr);
    gcDoSetValue* const setOff = gcDoSetValue::New(&pool, explode);
    // The value is made with the assignment as its owner and is then also placed in slot 0. In
    // most of the groups above the owner is null at this point; both ways lead to the same tree.
    gcValFireContExplodeableVariable* const variable = gcValFireContExplodeableVariable::New(&pool, setOff);
    variable->SetVar(gcValFireContExplodeableVariable::kExplode);
    setOff->SetChild(0, variable);
    setOff->SetChild(1, gcValNumber::Make(&pool, 1.0f));
    explode->GetExpressions().AddExpression(setOff);
    seeds.Write("explodeableVariable", WrittenFile([&](cFile& file) { explode->Write(file); }));
    delete explode;

    // A dynamic object's health set by a script: the initiator's health from its damage flag.
    gcEvent* const burning = gcEvent::New(&pool, nullptr);
    gcDoSetValue* const health = gcDoSetValue::New(&pool, burning);
    // Target and source are two objects of one class that differ in their variable: a health and a
    // flag. The source is stored as a value like any other, so the flag would arrive as a number
    // when the assignment runs.
    auto* const healthValue = gcValFireContDynamicObjVariable::New(&pool, health);
    healthValue->SetVariable(gcValFireContDynamicObjVariable::Health);
    auto* const damaged = gcValFireContDynamicObjVariable::New(&pool, health);
    damaged->SetVariable(gcValFireContDynamicObjVariable::IsDamagedByFire);
    health->SetChild(0, healthValue);
    health->SetChild(1, damaged);
    burning->GetExpressions().AddExpression(health);
    seeds.Write("dynamicObjectHealth", WrittenFile([&](cFile& file) { burning->Write(file); }));
    delete burning;

    // Entity spawns: a projectile from the initiator's "Muzzle" led at <Participant1>'s head
    // with a lob, one attached onto a node into a temporary slot, one at a point with a fade,
    // then the old forms 15 and 16.
    gcEvent* const spawns = gcEvent::New(&pool, nullptr);
    // The shot fills the long part of the block: muzzle, speed, target with node, lead, tolerance,
    // gravity and variance. The spawn's location is not among them and stays at its default, while
    // the two spawns that follow set it.
    gcDoEntitySpawn* const shot = gcDoEntitySpawn::New(&pool, spawns);
    shot->GetTemplate().SetHelper(gcDesiredEntityTemplateHelper(gcDesiredObjectHelper::kTempObject2));
    shot->SetOnFromNode(cName("Muzzle"));
    shot->GetInitialSpeed() = gcValNumber::Make(&pool, 20.0f);
    shot->SetTargetType(gcDoEntitySpawn::kTargetEntity);
    shot->GetTargetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
    shot->SetTargetNode(cName("Head"));
    shot->SetAdjustment(gcDoEntitySpawn::kLeadTarget);
    shot->GetHeadingTolerance() = gcValNumber::Make(&pool, 30.0f);
    shot->GetShotGravityScale() = gcValNumber::Make(&pool, 1.0f);
    shot->GetRandomHeadingVariance() = gcValNumber::Make(&pool, 2.0f);
    gcDoEntitySpawn* const attached = gcDoEntitySpawn::New(&pool, spawns);
    attached->SetLocation(gcDoEntitySpawn::kOnEntity);
    attached->SetOnFromNode(cName("Hand"));
    attached->GetNodeIndex() = gcValNumber::Make(&pool, 2.0f);
    // The first argument switches the assignment on and the second names the temporary that takes
    // the new entity. The other two spawns do not call this, so the file has the flag in both
    // states.
    attached->SetAssignToTemp(true, gcEventStackData::kTempObject4);
    gcDoEntitySpawn* const atPoint = gcDoEntitySpawn::New(&pool, spawns);
    atPoint->SetLocation(gcDoEntitySpawn::kPoint);
    atPoint->GetFadeTime() = gcValNumber::Make(&pool, 0.5f);
    atPoint->SetOffsetColliderHeight(true);
    for (gcExpression* const action : std::initializer_list<gcExpression*> {shot, attached, atPoint}) {
        spawns->GetExpressions().AddExpression(action);
    }
    // The old forms follow in the same list and are given an event location and an offset of 1.
    // These are few settings on purpose for comparison: the blocks are long, and most of their
    // operands are empty here, against the filled ones of the shot.
    for (const unsigned int version : {15u, 16u}) {
        auto* const old = new (&pool, __FILE__, __LINE__) tEntitySpawnOfVersion(spawns, version);
        old->SetLocation(gcDoEntitySpawn::kEventLocation);
        old->GetYOffset() = gcValNumber::Make(&pool, 1.0f);
        spawns->GetExpressions().AddExpression(old);
    }
    seeds.Write("entitySpawnActions", WrittenFile([&](cFile& file) { spawns->Write(file); }));
    delete spawns;

    // The effect and physics actions: a particle from a node of the initiator, a hose's fog
    // with its stream settings, a decal of a fixed roll, and gravity set from a value.
    gcEvent* const effects = gcEvent::New(&pool, nullptr);
    gcDoParticleSpawn* const fromHand = gcDoParticleSpawn::New(&pool, effects);
    // The first particle sets a node name and an index for it and keeps the default location. The
    // fog after it names its location and three stream operands, so the shared block is filled in
    // two separate regions by the two actions.
    fromHand->SetFromNode(cName("Hand"));
    fromHand->GetNodeIndex() = gcValNumber::Make(&pool, 2.0f);
    gcDoParticleSpawn* const fog = gcDoParticleSpawn::New(&pool, effects);
    fog->SetLocation(gcDoParticleSpawn::kFogNozzle);
    fog->SetFromNode(cName("Nozzle"));
    fog->GetStreamNum() = gcValNumber::Make(&pool, 1.0f);
    fog->GetHeading() = gcValNumber::Make(&pool, 15.0f);
    fog->GetMaxLength() = gcValNumber::Make(&pool, 6.0f);
    fog->SetLastSpawned(true);
    gcDoDecalSpawn* const decal = gcDoDecalSpawn::New(&pool, effects);
    // The random roll is switched off before a roll of 45 is given, since a fixed angle has a
    // meaning just when it is not drawn at random. The two are separate fields, and both are
    // stored.
    decal->SetRandomRoll(false);
    decal->GetRoll() = gcValNumber::Make(&pool, 45.0f);
    gcDoPhysicsOp* const gravity = gcDoPhysicsOp::New(&pool, effects);
    gravity->SetOp(gcDoPhysicsOp::kSetGravity);
    // The value is negative, as it is a signed component that points down and not a strength. The
    // operation names gravity, and the same operand slot would serve the other physics operations.
    gravity->GetValue() = gcValNumber::Make(&pool, -9.8f);
    for (gcExpression* const action : std::initializer_list<gcExpression*> {fromHand, fog, decal, gravity}) {
        effects->GetExpressions().AddExpression(action);
    }
    seeds.Write("effectActions", WrittenFile([&](cFile& file) { effects->Write(file); }));
    delete effects;

    // The ray casts: the hose's ray from the initiator's "Nozzle" with a logging OnCollide
    // and an ignore list, a sphere from the camera towards <Participant1>, then the old
    // forms 16 to 19.
    gcEvent* const casts = gcEvent::New(&pool, nullptr);
    gcDoEntityCastRay* const hose = gcDoEntityCastRay::New(&pool, casts);
    hose->SetFromNode(cName("Nozzle"));
    hose->GetDistance() = gcValNumber::Make(&pool, 8.0f);
    hose->GetPitchOffset() = gcValNumber::Make(&pool, -5.0f);
    // The ignore list has two default references. They are entries to be read and tried at run
    // time, so the length of the list counts even though neither names a particular entity.
    hose->GetIgnoreEntities().SetSize(2, gcDesiredEntityHelper());
    // The collision event is a part of the cast, so its address is the owner of the log. The
    // sphere cast leaves its event empty, which gives both forms of the nested event in one file.
    gcDoLog* const hit = gcDoLog::New(&pool, &hose->GetOnCollide());
    hit->SetMessage("hose hit");
    hose->GetOnCollide().GetExpressions().AddExpression(hit);
    gcDoEntityCastRay* const sphere = gcDoEntityCastRay::New(&pool, casts);
    sphere->SetMode(gcDoEntityCastRay::kFromCameraToObject);
    // The target is a general object, set as a pointer, and here an entity reference owned by the
    // cast. The mode chosen before it runs from the camera to that object, so the target is what
    // gives the ray its direction.
    gcDesiredEntity* const target = gcDesiredEntity::New(&pool, sphere);
    target->SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
    sphere->SetTargetObject(target);
    sphere->GetSphereRadius() = gcValNumber::Make(&pool, 0.5f);
    sphere->SetOverrideParams(gcDesiredEventParams::New(&pool, sphere));
    sphere->SetGenerateSurfaceTouch(true);
    for (gcExpression* const action : std::initializer_list<gcExpression*> {hose, sphere}) {
        casts->GetExpressions().AddExpression(action);
    }
    for (const unsigned int version : {16u, 17u, 18u, 19u}) {
        // Four old forms are stored one after the other, each with a screen position as its mode
        // and 12 in the first offset. The same data in four layouts makes it plain which fields
        // moved or came in between the versions.
        auto* const old = new (&pool, __FILE__, __LINE__) tEntityCastRayOfVersion(casts, version);
        old->SetMode(gcDoEntityCastRay::kFromScreenXY);
        old->GetFromOffset(0) = gcValNumber::Make(&pool, 12.0f);
        casts->GetExpressions().AddExpression(old);
    }
    seeds.Write("castRayActions", WrittenFile([&](cFile& file) { casts->Write(file); }));
    delete casts;

    // The entity loops: the active entities of two categories with a break, a backward
    // walk from a sibling over one template, a find into <TempObject2>, an attach to
    // "Hand" 2 and a detach at 3 m/s, and a relationship loop in each version from 2 to 1.
    gcEvent* const loops = gcEvent::New(&pool, nullptr);
    gcDoEntityForEach* const active = gcDoEntityForEach::New(&pool, loops);
    active->SetLoopType(gcDoEntityForEach::kMatchAllCategories);
    // The list holds the same category twice, as SetSize fills new places with one value. Matching
    // both is therefore no harder than matching one, but the reader has to keep two equal entries
    // and not merge them.
    active->GetSearchCategories().SetSize(2, gcEnumEntryRef({}, cSubHandleT<gcEnumerationEntry>(0x10003u)));
    active->GetBody().AddExpression(gcDoBreak::New(&pool, active));
    // The three choices of this walk are where it starts, which way it goes and what it filters
    // by. The filter asks for a template and none is named, so the block carries an empty template
    // handle next to a filter that uses it.
    gcDoEntityForEachAttached* const siblings = gcDoEntityForEachAttached::New(&pool, loops);
    siblings->SetStartFrom(gcDoEntityFindAttachedBase::kSpecificSibling);
    siblings->SetDirection(gcDoEntityFindAttachedBase::kBackward);
    siblings->SetFilterBy(gcDoEntityFindAttachedBase::kEntityTemplate);
    // The find shares its filter settings with the loop above through their common base class, but
    // it has no body: it stores what it found in a temporary. Its category list has a single
    // entry.
    gcDoEntityFindAttached* const find = gcDoEntityFindAttached::New(&pool, loops);
    find->SetAssignTo(gcEventStackData::kTempObject2);
    find->SetFilterBy(gcDoEntityFindAttachedBase::kMatchAnyCategory);
    find->GetSearchCategories().SetSize(1, gcEnumEntryRef({}, cSubHandleT<gcEnumerationEntry>(0x10001u)));
    gcDoEntityAttach* const attach = gcDoEntityAttach::New(&pool, loops);
    attach->GetAttachTo().SetHelper(EH(EH::kParticipant1));
    attach->SetNode(cName("Hand"));
    attach->GetNodeIndex() = gcValNumber::Make(&pool, 2.0f);
    // Attaching and detaching are one class with an action field. The attach has a parent, a node
    // and an index, and the detach has a speed for the release and none of these, so each leaves
    // the other's operands empty.
    gcDoEntityAttach* const detach = gcDoEntityAttach::New(&pool, loops);
    detach->SetAction(gcDoEntityAttach::kDetach);
    detach->GetInitialSpeed() = gcValNumber::Make(&pool, 3.0f);
    for (gcExpression* const action : std::initializer_list<gcExpression*> {active, siblings, find, attach, detach}) {
        loops->GetExpressions().AddExpression(action);
    }
    for (const unsigned int version : {2u, 1u}) {
        // The body is filled with a break that is owned by the loop, as in the current loops.
        // Version 2 is written before version 1, so the blocks go from the newer form to the
        // older.
        auto* const related = new (&pool, __FILE__, __LINE__) tObjectForEachRelationshipOfVersion(loops, version);
        related->GetBody().AddExpression(gcDoBreak::New(&pool, related));
        loops->GetExpressions().AddExpression(related);
    }
    seeds.Write("entityLoopActions", WrittenFile([&](cFile& file) { loops->Write(file); }));
    delete loops;

    // The moves: a snap of <Initiator> to <TempObject1> raised by its collider height, a lerp
    // along <Participant1>'s "Hand" with an index, then the old forms 5 (keeping its rotation)
    // and 6.
    gcEvent* const moves = gcEvent::New(&pool, nullptr);
    // The two moves give their destination in different ways: a point found by a rule with an
    // offset on one axis, and a node of another entity with an index. The second also has a time
    // and a flag to move there gradually and not at once.
    gcDoEntityMoveToPoint* const snap = gcDoEntityMoveToPoint::New(&pool, moves);
    snap->GetPoint().SetHelper(gcDesiredPointHelper(gcDesiredObjectHelper::kTempObject1));
    snap->SetFlags(gcDoEntityMoveToPoint::kOffsetHeightWorld);
    snap->GetOffset(1) = gcValNumber::Make(&pool, 2.0f);
    gcDoEntityMoveToPoint* const alongHand = gcDoEntityMoveToPoint::New(&pool, moves);
    alongHand->SetDestinationType(gcDoEntityMoveToPoint::kEntityNode);
    alongHand->GetTargetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
    alongHand->SetToNode(cName("Hand"));
    alongHand->GetNodeIndex() = gcValNumber::Make(&pool, 1.0f);
    alongHand->SetFlags(gcDoEntityMoveToPoint::kLerpToDestination);
    alongHand->GetLerpTime() = gcValNumber::Make(&pool, 0.5f);
    alongHand->SetNetReplicate(true);
    for (gcExpression* const action : std::initializer_list<gcExpression*> {snap, alongHand}) {
        moves->GetExpressions().AddExpression(action);
    }
    // Both old forms set the flag that leaves the rotation alone and an offset on the third axis,
    // where the snap uses the second. The flag call takes a mask alone here, unlike the dialog
    // action's, which takes a mask and a state.
    for (const unsigned int version : {5u, 6u}) {
        auto* const old = new (&pool, __FILE__, __LINE__) tScriptClassOfVersion<gcDoEntityMoveToPoint>(moves, version);
        old->SetFlags(gcDoEntityMoveToPoint::kDoNotAffectRotation);
        old->GetOffset(2) = gcValNumber::Make(&pool, -1.0f);
        moves->GetExpressions().AddExpression(old);
    }
    seeds.Write("moveToActions", WrittenFile([&](cFile& file) { moves->Write(file); }));
    delete moves;

    // The nav-mesh queries: a ray from <Initiator> toward <Participant1>'s "Head", a random
    // pick on linked meshes away from <TempObject1>, and a comparison of meshes with no
    // destination.
    gcEvent* const queries = gcEvent::New(&pool, nullptr);
    // The owner is a parameter, so each reference is tied to its query when it is made. A second
    // lambda argument gives the rule, and the queries below use it for sources as well as for
    // destinations.
    const auto entityReference = [&](cBase* owner, gcDesiredEntityHelper::gcPrimary rule) {
        gcDesiredEntity* const reference = gcDesiredEntity::New(&pool, owner);
        reference->SetHelper(gcDesiredEntityHelper(rule));
        return reference;
    };
    gcDoQueryNavMesh* const navRay = gcDoQueryNavMesh::New(&pool, queries);
    navRay->SetSourceObject(entityReference(navRay, gcDesiredEntityHelper::kInitiator));
    navRay->SetDestObject(entityReference(navRay, gcDesiredEntityHelper::kParticipant1));
    navRay->SetDestNode(cName("Head"));
    navRay->GetDistance() = gcValNumber::Make(&pool, 3.0f);
    gcDoQueryNavMesh* const navPick = gcDoQueryNavMesh::New(&pool, queries);
    navPick->SetQueryType(gcDoQueryNavMesh::kRandomOnLinkedMesh);
    navPick->SetSourceObject(entityReference(navPick, gcDesiredEntityHelper::kInitiator));
    // The destination of this query is a point and not an entity. SetDestObject takes the general
    // reference, so the two kinds share a field, and the class in the file decides which one is
    // loaded.
    gcDesiredPoint* const awayFrom = gcDesiredPoint::New(&pool, navPick);
    awayFrom->SetHelper(gcDesiredPointHelper(gcDesiredObjectHelper::kTempObject1));
    navPick->SetDestObject(awayFrom);
    navPick->GetHeadingOffset() = gcValNumber::Make(&pool, 90.0f);
    // The mesh comparison has a source and no destination, so one of its two object fields is
    // empty. The reader has to tell a missing reference from one that is present but finds
    // nothing.
    gcDoQueryNavMesh* const sameMesh = gcDoQueryNavMesh::New(&pool, queries);
    sameMesh->SetQueryType(gcDoQueryNavMesh::kVerifySameMesh);
    sameMesh->SetSourceObject(entityReference(sameMesh, gcDesiredEntityHelper::kParticipant2));
    for (gcExpression* const action : std::initializer_list<gcExpression*> {navRay, navPick, sameMesh}) {
        queries->GetExpressions().AddExpression(action);
    }
    seeds.Write("navMeshQueryActions", WrittenFile([&](cFile& file) { queries->Write(file); }));
    delete queries;

    // The map and region-set loads: to map 1 behind loading screen 0 with a region set, an
    // exit, and a region set by index with its two events; then a capture into buffer 0, the
    // load of profile 1 from the list's first entry, and a batch for <Initiator> queuing row 1
    // of no table into group 1.
    gcEvent* const loads = gcEvent::New(&pool, nullptr);
    gcDoLoadMap* const toPlay = gcDoLoadMap::New(&pool, loads);
    // The map and the loading screen can be named by a handle or by an index, and these flags
    // choose the index. The operands are filled beside them; without the flags they would be
    // stored and the handles used instead.
    toPlay->SetMapByIndex(true);
    toPlay->GetMapIndex() = gcValNumber::Make(&pool, 1.0f);
    toPlay->SetLoadingScreenByIndex(true);
    toPlay->GetLoadingScreenIndex() = gcValNumber::Make(&pool, 0.0f);
    toPlay->GetRegionSetGroup() = gcValNumber::Make(&pool, 0.0f);
    toPlay->GetRegionSetIndex() = gcValNumber::Make(&pool, 1.0f);
    gcDoLoadMap* const exit = gcDoLoadMap::New(&pool, loads);
    exit->SetAction(gcDoLoadMap::kExitCurrentMap);
    // The region load is by index as well, in group 0 with set 2, while the map load above uses
    // group 0 with set 1. The differing numbers let the two blocks be told apart in a dump of the
    // loaded event.
    gcDoLoadRegionSet* const regions = gcDoLoadRegionSet::New(&pool, loads);
    regions->SetLoadByIndex(true);
    regions->GetRegionSetGroup() = gcValNumber::Make(&pool, 0.0f);
    regions->GetRegionSetIndex() = gcValNumber::Make(&pool, 2.0f);
    // The loop goes over the addresses of two events that are parts of the action. Each log takes
    // its event's own name as its message, so the two nested lists are not alike and swapping the
    // events on loading would show.
    for (gcEvent* const event : {&regions->GetOnPreRegionLoad(), &regions->GetOnPostRegionLoad()}) {
        gcDoLog* const said = gcDoLog::New(&pool, event);
        said->SetMessage(event->GetEventName());
        event->GetExpressions().AddExpression(said);
    }
    // The first save operation keeps the operation New gave it and sets the buffer. The second
    // names its operation and uses two other operands, so between them the shared block has
    // different places filled.
    gcDoSaveGameOp* const capture = gcDoSaveGameOp::New(&pool, loads);
    capture->GetSaveBufferIndex() = gcValNumber::Make(&pool, 0.0f);
    gcDoSaveGameOp* const profileLoad = gcDoSaveGameOp::New(&pool, loads);
    profileLoad->SetOp(gcDoSaveGameOp::kProfileLoad);
    profileLoad->GetProfileSlot() = gcValNumber::Make(&pool, 1.0f);
    profileLoad->GetLoadProfile() = gcValNumber::Make(&pool, 0.0f);
    gcDoObjectLoad* const begin = gcDoObjectLoad::New(&pool, loads);
    begin->SetOp(gcDoObjectLoad::kLoadBegin);
    begin->GetEntityNotify().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
    // The row is given and the table is not, and the operation is the default one. The batch begun
    // by the action before it names the entity to notify, so in the event the begin comes first
    // and the load after it.
    gcDoObjectLoad* const fromTable = gcDoObjectLoad::New(&pool, loads);
    fromTable->GetTableRow() = gcValNumber::Make(&pool, 1.0f);
    fromTable->GetGroup() = gcValNumber::Make(&pool, 1.0f);
    // The list has a name here, so its array lives as long as the variable and the loop after it
    // may use it. It holds pointers alone; the actions are deleted with the event, at the end of
    // this group.
    const std::initializer_list<gcExpression*> loadActions {toPlay, exit, regions, capture, profileLoad, begin,
        fromTable};
    for (gcExpression* const action : loadActions) {
        loads->GetExpressions().AddExpression(action);
    }
    seeds.Write("loadActions", WrittenFile([&](cFile& file) { loads->Write(file); }));
    delete loads;

    // The front end's players and users: controller 3 for player 1 with join parameter 0.5,
    // a new player, and user 70000 (16 bits of it) signed in.
    gcEvent* const front = gcEvent::New(&pool, nullptr);
    using PA = gcDoPlayerAssignController;
    for (const PA::gcOperation op : {PA::kAssignController, PA::kAssignLocalJoinParam, PA::kAssignNewPlayer}) {
        PA* const assign = PA::New(&pool, front);
        assign->SetOp(op);
        // The new player action takes no operands, so its two parameters stay empty. For the other
        // two, parameter 1 is the player and parameter 2 depends on the operation: 3 as a
        // controller number, or 0.5 as the join parameter.
        if (op != PA::kAssignNewPlayer) {
            assign->GetParameter1() = gcValNumber::Make(&pool, 1.0f);
            assign->GetParameter2() = gcValNumber::Make(&pool, op == PA::kAssignController ? 3.0f : 0.5f);
        }
        front->GetExpressions().AddExpression(assign);
    }
    gcDoUserOp* const signIn = gcDoUserOp::New(&pool, front);
    // 70000 does not fit into 16 bits: less 65536 it leaves 4464, the number that remains if the
    // upper half is dropped. As a float it is exact, so the file holds 70000 and the cut is made
    // when the value is used.
    signIn->GetParam() = gcValNumber::Make(&pool, 70000.0f);
    front->GetExpressions().AddExpression(signIn);
    seeds.Write("frontEndActions", WrittenFile([&](cFile& file) { front->Write(file); }));
    delete front;

    // The pointer: controller 2's pointer switched on, the main controller's cursor set, a
    // drag box begun and ended.
    gcEvent* const pointer = gcEvent::New(&pool, nullptr);
    // The source kSpecific makes the index count: controller 2. Parameter 1 is the new state, so
    // the same operation with 0 there would switch the pointer off. The cursor action below uses
    // the default source and has no index.
    gcDoInputOp* const pointerOn = gcDoInputOp::New(&pool, pointer);
    pointerOn->SetOp(gcDoInputOp::kEnablePointer);
    pointerOn->SetSource(gcDoInputOp::kSpecific);
    pointerOn->GetIndex() = gcValNumber::Make(&pool, 2.0f);
    pointerOn->GetParam1() = gcValNumber::Make(&pool, 1.0f);
    pointer->GetExpressions().AddExpression(pointerOn);
    gcDoInputOp* const pointerCursor = gcDoInputOp::New(&pool, pointer);
    pointerCursor->SetOp(gcDoInputOp::kSetPointerCursor);
    pointerCursor->SetSource(gcDoInputOp::kDefault);
    pointer->GetExpressions().AddExpression(pointerCursor);
    // The begin and the end of a drag are two actions of one class that differ in their operation
    // alone. They are added in the order in which they would have to run.
    for (const gcDoMouseOp::gcMouseOp op : {gcDoMouseOp::kBeginDrag, gcDoMouseOp::kEndDrag}) {
        gcDoMouseOp* const mouse = gcDoMouseOp::New(&pool, pointer);
        mouse->SetOp(op);
        pointer->GetExpressions().AddExpression(mouse);
    }
    seeds.Write("pointerActions", WrittenFile([&](cFile& file) { pointer->Write(file); }));
    delete pointer;

    // The platform: whether user 1 is signed in, the storage is present and the drive ready.
    gcValUserStatus* const signedIn = gcValUserStatus::New(&pool, nullptr);
    signedIn->SetStatus(gcValUserStatus::kIsSignedIn);
    signedIn->GetUserId() = gcValNumber::Make(&pool, 1.0f);
    seeds.Write("userStatusValue", WrittenFile([&](cFile& file) { signedIn->Write(file); }));
    delete signedIn;
    gcValMemCardStatus* const present = gcValMemCardStatus::New(&pool, nullptr);
    present->SetType(gcValMemCardStatus::kIsCardPresent);
    seeds.Write("memCardStatusValue", WrittenFile([&](cFile& file) { present->Write(file); }));
    delete present;
    gcValDriveStatus* const ready = gcValDriveStatus::New(&pool, nullptr);
    seeds.Write("driveStatusValue", WrittenFile([&](cFile& file) { ready->Write(file); }));
    delete ready;
    // The headset and console values differ in what they carry: the first has an option and no
    // operand set, the second a kind of information together with the number 4 as its parameter.
    // Both files start with the class's own block.
    gcValHeadset* const channel = gcValHeadset::New(&pool, nullptr);
    channel->SetOption(gcValHeadset::kVoiceChannel);
    seeds.Write("headsetValue", WrittenFile([&](cFile& file) { channel->Write(file); }));
    delete channel;
    gcValConsoleInfo* const property = gcValConsoleInfo::New(&pool, nullptr);
    property->SetInfo(gcValConsoleInfo::kContextValue);
    property->GetParam() = gcValNumber::Make(&pool, 4.0f);
    seeds.Write("consoleInfoValue", WrittenFile([&](cFile& file) { property->Write(file); }));
    delete property;

    // The game settings: profile 0's music volume takes the current profile's rumble, and the
    // current profile's variable of the first entry of the frame's enumeration is raised by
    // one; the profile is marked changed by the time played of listed profile 1.
    gcEvent* const settings = gcEvent::New(&pool, nullptr);
    // A profile number is given here, 0, while the rumble value that is the source leaves it
    // empty. An empty profile operand stands for the current profile, so it must not be read as
    // the number 0.
    gcValGameSetting* const music = gcValGameSetting::New(&pool, nullptr);
    music->GetProfile() = gcValNumber::Make(&pool, 0.0f);
    music->SetSetting(gcValGameSetting::kMusicVolume);
    gcValGameSetting* const rumble = gcValGameSetting::New(&pool, nullptr);
    rumble->SetSetting(gcValGameSetting::kRumbleEnabled);
    gcDoSetValue* const setMusic = gcDoSetValue::New(&pool, settings);
    setMusic->SetChild(0, music);
    setMusic->SetChild(1, rumble);
    settings->GetExpressions().AddExpression(setMusic);
    // progress is the target and current the operand of the sum, and both find the same variable
    // by the same rule. They are two objects because one sits in slot 0 of the assignment and the
    // other inside the addition in slot 1.
    gcValGameSetting* const progress = gcValGameSetting::New(&pool, nullptr);
    progress->GetUserVariable().SetHelper(gcDesiredEnumerationEntryHelper(
        gcDesiredEnumerationEntryHelper::kEnumParam1, gcDesiredEnumerationEntryHelper::kFirst));
    gcValGameSetting* const current = gcValGameSetting::New(&pool, nullptr);
    current->GetUserVariable().SetHelper(gcDesiredEnumerationEntryHelper(
        gcDesiredEnumerationEntryHelper::kEnumParam1, gcDesiredEnumerationEntryHelper::kFirst));
    gcDoSetValue* const raise = gcDoSetValue::New(&pool, settings);
    raise->SetChild(0, progress);
    raise->SetChild(1, Binary(&pool, gcValBinaryOp::kAdd, current, gcValNumber::Make(&pool, 1.0f)));
    settings->GetExpressions().AddExpression(raise);
    // Setting and list value come from two classes: a flag of the current profile is assigned a
    // number from the profile list, entry 1. The types do not match in meaning, but an assignment
    // stores any value as its source.
    gcValGameSetting* const dirty = gcValGameSetting::New(&pool, nullptr);
    dirty->SetSetting(gcValGameSetting::kProfileDirty);
    gcValSaveGame* const time = gcValSaveGame::New(&pool, nullptr);
    time->SetSetting(gcValSaveGame::kProfileListTimePlayed);
    time->GetIndex() = gcValNumber::Make(&pool, 1.0f);
    gcDoSetValue* const mark = gcDoSetValue::New(&pool, settings);
    mark->SetChild(0, dirty);
    mark->SetChild(1, time);
    settings->GetExpressions().AddExpression(mark);
    seeds.Write("gameSettingValues", WrittenFile([&](cFile& file) { settings->Write(file); }));
    delete settings;

    // Particle spawns of the old forms 1 to 6, each a hose's fog with every stream setting.
    gcEvent* const oldSpawns = gcEvent::New(&pool, nullptr);
    // The versions are listed by hand and not counted up to a current one, as each is an old form.
    // The location and the node are the same in all six, and the stream numbers carry the version.
    for (const unsigned int version : {1u, 2u, 3u, 4u, 5u, 6u}) {
        auto* const old = new (&pool, __FILE__, __LINE__) tParticleSpawnOfVersion(oldSpawns, version);
        old->SetLocation(gcDoParticleSpawn::kFogNozzle);
        old->SetFromNode(cName("Nozzle"));
        // The seven operands are reached through their addresses, so one statement fills them all,
        // each with a number object of its own. The number is the version, so in the form 3 block
        // they all read 3, and a value from another block would stand out.
        for (gcDesiredValue* const value : {&old->GetStreamNum(), &old->GetHeadingSpeed(), &old->GetHeading(),
                 &old->GetPitch(), &old->GetMaxLength(), &old->GetPitchSpeed(), &old->GetMinLength()}) {
            *value = gcValNumber::Make(&pool, float(version));
        }
        oldSpawns->GetExpressions().AddExpression(old);
    }
    seeds.Write("particleSpawnOldActions", WrittenFile([&](cFile& file) { oldSpawns->Write(file); }));
    delete oldSpawns;
}

// Writes three forms of an enumeration: a plain list of named entries, an indexed one that has a
// count and no names, and an alias that refers to another enumeration. The list is kept to the end
// because the alias needs it alive, and it is given its identity just after its own seed is
// written.
void WriteEnumerationSeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("EnumerationFuzzSeeds", 1u << 20, 0);
    gcEnumeration* const list = gcEnumeration::New(&pool, nullptr);
    list->SetName("Moods");
    gcEnumEntryRef ref;
    for (const char* name : {"Calm", "Angry", "Sad"}) {
        gcEnumerationEntry* const entry = gcEnumerationEntry::New(&pool, list);
        entry->SetName(name);
        // The flag is on for "Calm" and "Angry" and off for "Sad", by the first letter. The three
        // entries so store both states of the flag, and the one that differs is the last.
        entry->SetFlag(gcEnumerationEntry::kNetReplicate, name[0] != 'S');
        // The entry is added once its name and flag are set. ref receives the reference to the new
        // entry and is overwritten in each pass; it is not used afterwards, but the call needs a
        // place to put it.
        list->AddNew(entry, &ref);
    }
    // The list is reset after its entries are added and before it is written, so the seed holds
    // the state that Reset leaves and not that of a list still being filled.
    list->Reset(&pool, false);
    seeds.Write("list", WrittenFile([&](cFile& file) { list->Write(file); }));

    // An indexed enumeration, and an alias of the list (whose reference names it by GUID).
    list->SetGUID(cGUID(0xE0u, 1u));
    // The alias refers to its parent by GUID, so the list needs one and has to be known to the
    // manager before the alias is written. The GUID is set first, as the manager is to take the
    // list under it.
    cManager::Add(list);
    gcEnumeration* const indexed = gcEnumeration::New(&pool, nullptr);
    const cPropertyGroup* const records = indexed->GetProperties();
    // Both settings go through the property records, found by name, and the names must match the
    // registered ones exactly. The switch to the indexed form comes first and the number of
    // entries, 12, after it.
    records->FindProperty("Indexed")->SetValue(*indexed, true);
    records->FindProperty("Entries (Indexed)")->SetValue(*indexed, 12);
    seeds.Write("indexed", WrittenFile([&](cFile& file) { indexed->Write(file); }));
    gcEnumeration* const alias = gcEnumeration::New(&pool, nullptr);
    alias->SetParentEnum(cHandleT<gcEnumeration>(list));
    seeds.Write("alias", WrittenFile([&](cFile& file) { alias->Write(file); }));
    // The alias goes first and the list last, so the alias never refers to a deleted parent. The
    // indexed one refers to nothing here and could go at any point.
    delete alias;
    delete indexed;
    delete list;
}

// Writes a table with the kinds of entry a string table can hold: plain text, an empty text, text
// outside ASCII and a removed entry. All of it is one seed, so the reader meets the cases side by
// side in a single list.
void WriteStringTableSeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("StringTableFuzzSeeds", 1u << 20, 0);
    gcStringTable* const table = gcStringTable::New(&pool, nullptr);
    table->SetName("Dialog");
    gcStringRef ref;
    // The second text is empty but present, which is another case than the entry removed below.
    // The third has the letter U+00E9 twice, so it takes more than one byte per letter in UTF-8,
    // and its length in characters and in bytes differ there.
    for (const char16_t* text : {u"Yes", u"", u"\u00E9t\u00E9", u"gone", u"No"}) {
        gcString* const string = gcString::New(&pool, table);
        string->Set(text);
        table->AddNew(string, &ref);
    }
    // The entry at index 3, "gone", is taken out and its place stays. The table is then "Yes", an
    // empty text, the accented word, a hole, and "No" still at index 4, so references to later
    // entries keep their meaning.
    table->Set(3, nullptr);
    seeds.Write("table", WrittenFile([&](cFile& file) { table->Write(file); }));
    delete table;
}

// Writes one seed for each of the three set classes. Each leaves a part of its places at the
// default, so a stored set shows set and unset places together. The string set comes last, since
// it needs a live table to refer to.
void WriteSetSeeds(const SeedFolder& seeds)
{
    cDynamicMemPool pool("SetFuzzSeeds", 1u << 20, 0);
    gcBoolSet* const bools = gcBoolSet::New(&pool, nullptr);
    // The size comes before the value, because SetValue fills a place that has to exist. Of the
    // three places the middle one is true, so a reader that turned the order round would not be
    // noticed here, but one that shifted it would.
    bools->SetSize(3);
    bools->SetValue(1, true);
    seeds.Write("bools", WrittenFile([&](cFile& file) { bools->Write(file); }));
    delete bools;

    gcFloatSet* const floats = gcFloatSet::New(&pool, nullptr);
    // Two places, of which the first is 1.5, a number that a float holds exactly. The second keeps
    // the value SetSize gave it.
    floats->SetSize(2);
    floats->SetValue(0, 1.5f);
    seeds.Write("floats", WrittenFile([&](cFile& file) { floats->Write(file); }));
    delete floats;

    // Strings of a live table, whose references name it by GUID.
    gcStringTable* const table = gcStringTable::New(&pool, nullptr);
    // The GUID is set and the table added to the manager before the set is written, as the
    // references in the set are stored by that GUID. AddNew then gives the reference yes that is
    // put into the set.
    table->SetGUID(cGUID(0x57u, 1u));
    cManager::Add(table);
    gcString* const string = gcString::New(&pool, table);
    string->Set(u"Yes");
    gcStringRef yes;
    table->AddNew(string, &yes);
    gcStringSet* const strings = gcStringSet::New(&pool, nullptr);
    // The set has two places and just the first is filled, so the second stores an empty
    // reference. One file thus holds a reference that can be looked up and one that names nothing.
    strings->SetSize(2);
    strings->SetValue(0, yes);
    seeds.Write("strings", WrittenFile([&](cFile& file) { strings->Write(file); }));
    // The set is deleted before the table its reference points to. The string was added to the
    // table and goes with it, so it has no delete of its own.
    delete strings;
    delete table;
}

// Writes each class of script data as an object of its own, in the framing of DataFile. The
// objects are built first, written next, each under the class word of its kind, and deleted at the
// end, so that the last seed can use several of them again. The words 0 to 6 here must match the
// order of classes in the target.
void WriteScriptDataSeeds(const SeedFolder& seeds)
{
    const fuzz::ScriptData data;
    cDynamicMemPool seedPool("ScriptDataFuzzSeeds", 1u << 20, 0);
    // The helpers take a pointer to the base class of the pool, so it is kept in a local under a
    // short name. The pool itself is declared after data and is therefore destroyed before it,
    // once the objects in it have been deleted below.
    cMemPool* const pool = &seedPool;
    gcFunction* const function = gcFunction::New(pool, nullptr);
    function->SetName("Revive");
    AddCalls(function->GetOnCalled().GetExpressions(), pool, data);
    gcVariable* const variable = gcVariable::New(pool, nullptr);
    // The three numbers differ, 75, 100 and -2.5, and the last is negative with a fraction. As the
    // classes are close to each other in form, the value also tells which of them a loaded block
    // came from.
    variable->SetValue(75.0f);
    gcConstant* const constant = gcConstant::New(pool, nullptr);
    constant->SetValue(100.0f);
    gcExternalVariable* const externalVariable = gcExternalVariable::New(pool, nullptr);
    externalVariable->SetValue(-2.5f);
    gcStateFunction* const stateFunction = gcStateFunction::New(pool, nullptr);
    stateFunction->SetName("Wake");
    // The handle is set by hand because this function stands alone. In WriteStateMachineSeeds the
    // functions and states go through the machine's Add methods instead, and no handle is set
    // there.
    stateFunction->SetHandle(cSubHandleT<gcStateFunction>(0x00010001u));
    AddCalls(stateFunction->GetOnCalled().GetExpressions(), pool, data);

    gcState* const state = gcState::New(pool, nullptr);
    state->SetName("Patrol");
    state->SetHandle(cSubHandleT<gcState>(0x00010001u));
    // The handler belongs to the state from the start and is added to its list after it has been
    // filled. The action is chosen before the event is filled, since the event is what that kind
    // of action runs.
    gcStateHandler* const onEvent = gcStateHandler::New(pool, state);
    onEvent->SetMessage(gcEnumEntryRef({}, cSubHandleT<gcEnumerationEntry>(0x00010002u)));
    onEvent->SetAction(gcStateHandlerBase::kEvent);
    AddCalls(onEvent->GetEvent()->GetExpressions(), pool, data);
    onEvent->SetNextTimer(Value<gcValConstant>(pool, data.constant));
    state->GetHandlers().Add(onEvent);
    // The second handler calls a function in place of running an event, and it has neither a
    // message nor a timer. The two together give the state a list with both forms of handler.
    gcStateHandler* const onCall = gcStateHandler::New(pool, state);
    onCall->SetAction(gcStateHandlerBase::kFunction);
    onCall->SetFunction(gcStateFunctionRef(data.machine, data.alert->GetHandle()));
    state->GetHandlers().Add(onCall);
    // This handler has no owner and nothing set on it. It is used in the last seed alone, as the
    // empty one, and for that reason it is among the objects deleted by hand below.
    gcStateHandler* const trap = gcStateHandler::New(pool, nullptr);

    // Each of these lists has one pair, so each file is one class on its own and the fuzzer can
    // work on it without the others. The handler is written by itself as well, though the state's
    // file already has it nested inside.
    seeds.Write("function", DataFile({{0u, function}}));
    seeds.Write("variable", DataFile({{1u, variable}}));
    seeds.Write("constant", DataFile({{2u, constant}}));
    seeds.Write("externalVariable", DataFile({{3u, externalVariable}}));
    seeds.Write("stateFunction", DataFile({{4u, stateFunction}}));
    seeds.Write("state", DataFile({{5u, state}}));
    seeds.Write("handler", DataFile({{6u, onEvent}}));
    // A kept object read again, a constant's block offered as a variable's, an empty
    // handler and one that calls a function.
    seeds.Write("again", DataFile({{1u, variable}, {1u, variable}, {1u, constant}, {6u, trap}, {6u, onCall}}));
    // onEvent and onCall are not in this list: they are in the state's handler list and go away
    // with it, and naming them here would delete them twice. The objects listed have no owner.
    for (cBase* const object : std::initializer_list<cBase*> {function, variable, constant, externalVariable, stateFunction, state, trap}) {
        delete object;
    }
}

// Writes a timer in two conditions and a trigger in two volumes. The timer is written once at rest
// and once after it is started, so the second file carries what a running timer adds; the order
// matters, as starting it changes the same object.
void WriteTimerTriggerSeeds(const SeedFolder& seeds)
{
    const fuzz::ScriptData data;
    cDynamicMemPool pool("TimerTriggerFuzzSeeds", 1u << 20, 0);

    // A looping timer adjusted with difficulty whose events call, and the same timer running:
    // its stored flag word then carries the run-time bits too.
    gcTimer* const timer = gcTimer::New(&pool, nullptr);
    timer->SetName("Alarm");
    timer->SetLength(1200);
    // Both flags are joined with | and set in one call. Being active at the start is a stored
    // setting and does not start the timer here; that happens with Activate below, after the first
    // file is written.
    timer->SetFlag(gcTimer::kFlag_Looping | gcTimer::kFlag_InitiallyActive, true);
    const cPropertyGroup* const timerRecords = timer->GetProperties();
    // The difficulty switch and the length for the easy level are reached through property
    // records, by name. The level's length of 300 differs from the general length of 1200, so the
    // two fields cannot be mistaken for one another in the file.
    timerRecords->FindProperty("Adjust With Difficulty")->SetValue(*timer, true);
    timerRecords->FindProperty("Easy length")->SetValue(*timer, cTimeValue(300));
    AddCalls(timer->GetOnStarted().GetExpressions(), &pool, data);
    timer->GetOnCompleted().GetExpressions().AddExpression(gcDoReturn::New(&pool, &timer->GetOnCompleted()));
    seeds.Write("timer", WrittenFile([&](cFile& file) { timer->Write(file); }));
    // Events are switched off while the timer is started, so the calls in its started event do not
    // run in this tool. The switch is global and not one of the timer's, so it has to be turned on
    // again below for whatever comes after.
    gcEvent::EnableEvents(false);
    timer->Activate(true, true);
    seeds.Write("runningTimer", WrittenFile([&](cFile& file) { timer->Write(file); }));
    // The timer is stopped before it is deleted, so that no running timer from this pool is left
    // behind with its memory gone. This happens while events are still off, and they are switched
    // on again just after it.
    gcTimer::DeactivateAll(&pool);
    gcEvent::EnableEvents(true);
    delete timer;

    // A box trigger for entities with two categories and a colour; a plane trigger of the
    // defaults.
    gcTrigger* const box = gcTrigger::New(&pool, nullptr);
    box->SetName("Door");
    // The volume type is chosen before its size is given, since the size is that of a box. The
    // sides are 2, 4 and 4: the first differs from the rest, so a mix-up of the axes would show in
    // the loaded trigger.
    box->SetVolumeType(eVolume::kBox);
    box->SetVolumeBox(mVec3(2.0f, 4.0f, 4.0f));
    const cPropertyGroup* const triggerRecords = box->GetProperties();
    // The enumerator is cast to a plain 32-bit integer, because the property record takes its
    // value in that form. The colour after it goes in as a colour object; each record expects the
    // type that its property was registered with.
    triggerRecords->FindProperty("Responds To")->SetValue(*box, static_cast<int32_t>(gcTrigger::kEntities));
    triggerRecords->FindProperty("Color")->SetValue(*box, eColor(0x80FF0000u));
    box->GetSearchCategories().SetSize(2, gcEnumEntryRef({}, cSubHandleT<gcEnumerationEntry>(0x00030001u)));
    AddCalls(box->GetOnEnter().GetExpressions(), &pool, data);
    // The enter event gets the full list of calls and the exit event a single break. Each belongs
    // to the trigger, and the break is owned by the exit event, whose address is passed to New.
    box->GetOnExit().GetExpressions().AddExpression(gcDoBreak::New(&pool, &box->GetOnExit()));
    seeds.Write("boxTrigger", WrittenFile([&](cFile& file) { box->Write(file); }));
    delete box;
    // A trigger with nothing set, so its file is the plane form that New gives. It is the short
    // counterpart of the box: no categories and two empty events.
    gcTrigger* const plane = gcTrigger::New(&pool, nullptr);
    seeds.Write("planeTrigger", WrittenFile([&](cFile& file) { plane->Write(file); }));
    delete plane;
}

// Writes state machines and message handlers in the framing of DataFile, with word 0 for a machine
// and 1 for a handler. The machine is built to have something in each of its lists, with empty
// places among them, and the handlers stand alone. They are all deleted at the end, after the seed
// that uses them a second time.
void WriteStateMachineSeeds(const SeedFolder& seeds)
{
    const fuzz::ScriptData data;
    cDynamicMemPool seedPool("StateMachineFuzzSeeds", 1u << 20, 0);
    cMemPool* const pool = &seedPool;
    // The message that the handlers react to. Its enumeration is empty and its entry handle set,
    // and the same reference is used for the handlers that name a message, so they all store one
    // and the same message.
    const gcEnumEntryRef attack({}, cSubHandleT<gcEnumerationEntry>(0x00030001u));

    // A machine of Guard's family: a state that overrides Guard's Watch and runs calls,
    // changes state and calls Guard's function, an empty slot, a state of its own, a
    // function, and default handlers limited to Watch and kept from it.
    gcStateMachine* const machine = gcStateMachine::New(pool, nullptr);
    machine->SetName("Sentry");
    // The parent is the live machine from data. The states and functions that this machine refers
    // to further down are found in that parent, so it has to exist before the references are made.
    machine->SetParent(data.machine);
    gcState* const patrol = gcState::New(pool, machine);
    patrol->SetName("Patrol");
    // The places of the states are patrol, an empty one and alarm. The states go through AddState,
    // and the hole is put straight into the array, as there is no state to register. A reader that
    // dropped the hole would move alarm from index 2 to index 1.
    machine->AddState(patrol);
    machine->GetStates().Add(nullptr);
    gcState* const alarm = gcState::New(pool, machine);
    alarm->SetName("Alarm");
    machine->AddState(alarm);
    // This state takes Watch, a state of the parent machine, as its parent. The reference is made
    // of the machine and the handle inside it, so it stays good whatever place Watch has in the
    // list.
    patrol->SetParent(gcStateRef(data.machine, data.watch->GetHandle()));
    // The reference names Watch in data.machine and not the state called "Alarm" that was added
    // above. It is used for the state change, for the limits of the default handlers and for the
    // initial state, so all of these point into the parent machine.
    const gcStateRef toAlarm(data.machine, data.watch->GetHandle());

    gcStateHandler* const onEvent = gcStateHandler::New(pool, patrol);
    onEvent->SetMessage(attack);
    onEvent->SetAction(gcStateHandlerBase::kEvent);
    AddCalls(onEvent->GetEvent()->GetExpressions(), pool, data);
    onEvent->SetNextTimer(Value<gcValConstant>(pool, data.constant));
    patrol->GetHandlers().Add(onEvent);
    gcStateHandler* const change = gcStateHandler::New(pool, patrol);
    // The forced change needs a target state and no event. The action and the state are separate
    // fields, and the default handlers below use the unforced action with the same target.
    change->SetAction(gcStateHandlerBase::kForceChangeState);
    change->SetState(toAlarm);
    patrol->GetHandlers().Add(change);
    // A null entry in the handler list, after two real ones, does for the handlers what the empty
    // place does for the states: the count and the number of objects differ.
    patrol->GetHandlers().Add(nullptr);
    gcStateHandler* const call = gcStateHandler::New(pool, alarm);
    call->SetAction(gcStateHandlerBase::kFunction);
    call->SetFunction(gcStateFunctionRef(data.machine, data.alert->GetHandle()));
    alarm->GetHandlers().Add(call);

    gcStateFunction* const wake = gcStateFunction::New(pool, machine);
    // The function is named and filled before it is added to the machine. No handle is set on it
    // here, unlike the function that stands alone in WriteScriptDataSeeds.
    wake->SetName("Wake");
    AddCalls(wake->GetOnCalled().GetExpressions(), pool, data);
    machine->AddFunction(wake);
    // The first pass makes the handler that is limited to certain states and the second the one
    // that is kept out of them. The choice below picks one of the two lists, which gets two equal
    // entries, and the other stays empty, so each list occurs filled once and empty once.
    for (const bool exclusive : {true, false}) {
        gcStateDefaultHandler* const handler = gcStateDefaultHandler::New(pool, machine);
        handler->SetMessage(attack);
        handler->SetAction(gcStateHandlerBase::kChangeState);
        handler->SetState(toAlarm);
        (exclusive ? handler->GetExclusiveTo() : handler->GetExceptIn()).SetSize(2, toAlarm);
        machine->AddDefaultHandler(handler);
    }
    machine->SetInitialStateRef(toAlarm);

    // These handlers have no owner, as a message handler belongs to no machine here. The first is
    // filled through its event without a call to SetAction, so its action is the one New gives it.
    gcMessageHandler* const onMessage = gcMessageHandler::New(pool, nullptr);
    onMessage->SetMessage(attack);
    AddCalls(onMessage->GetEvent()->GetExpressions(), pool, data);
    gcMessageHandler* const heal = gcMessageHandler::New(pool, nullptr);
    // The action is set to a function and the callee is named after it; no message is set, unlike
    // in the first handler. The trap that follows has its action and nothing else, so the three
    // give three different blocks of one class.
    heal->SetAction(gcMessageHandler::kFunction);
    heal->SetFunction(data.function);
    gcMessageHandler* const trap = gcMessageHandler::New(pool, nullptr);
    trap->SetAction(gcMessageHandler::kTrap);

    seeds.Write("machine", DataFile({{0u, machine}}));
    seeds.Write("messageHandler", DataFile({{1u, onMessage}}));
    // A kept machine read again, then handlers of each action.
    seeds.Write("again", DataFile({{0u, machine}, {0u, machine}, {1u, heal}, {1u, trap}, {1u, onMessage}}));
    // The states, functions and handlers of the machine are not listed, since they were added to
    // it and are deleted with it. Listed are the machine and the three handlers that have no
    // owner.
    for (cBase* const object : std::initializer_list<cBase*> {machine, onMessage, heal, trap}) {
        delete object;
    }
}

// Writes a table as a data file, as a plain stream and without the names of its columns, and then
// an empty one. The table is one object that is changed from step to step, so the order is fixed:
// the query comes before the first write, and the names are taken away after the stream is made.
void WriteTableTemplateSeeds(const SeedFolder& seeds)
{
    const fuzz::TableData data;
    cDynamicMemPool pool("TableTemplateFuzzSeeds", 1u << 20, 0);
    gcTableTemplate* const table = data.MakeTable(&pool);
    // A row order that a query left: rows by the byte column, descending.
    cBaseArrayT<gcValue> columns(nullptr);
    cBaseArrayT<gcValue> directions(nullptr);
    // Column and direction belong together by their index: column 0 with -1, which is descending.
    // The two arrays must have the same length, as entry i of one describes entry i of the other.
    columns.Add(gcValNumber::Make(&pool, 0.0f));
    directions.Add(gcValNumber::Make(&pool, -1.0f));
    // One empty event stands in for the three events that Query asks for. It has no expressions
    // and so filters nothing, and it can be deleted as soon as the query has run.
    gcEvent* const none = gcEvent::New(&pool, nullptr);
    // The query is run for what it leaves in the table, the order of its rows. It has to come
    // before the writes below, or the files would hold the rows in the order in which MakeTable
    // made them.
    table->Query(columns, directions, *none, *none, *none);
    delete none;
    seeds.Write("table", WrittenFile([&](cFile& file) { table->Write(file); }));

    std::string stream(4096, '\0');
    // The stream writes straight into the string's own buffer of 4096 bytes. The string must not
    // be resized or moved while out is still to be used, and the table has to fit, since the
    // buffer does not grow.
    cOutStream out(stream.data(), int(stream.size()), false);
    table->Write(out);
    // The string is cut to the number of bytes written. Left at 4096 it would end in a run of
    // zeros that the table did not write, and the fuzzer would spend its effort on bytes that mean
    // nothing.
    stream.resize(size_t(out.NumBytesWritten()));
    seeds.Write("stream", stream);

    // An empty handle takes the names away from the columns, which leaves the cells as they are.
    // The table is then written a second time, so the two files differ in this reference alone.
    table->SetColumnNames(cHandleT<gcEnumeration>());
    seeds.Write("unnamed", WrittenFile([&](cFile& file) { table->Write(file); }));
    delete table;

    // A template just as New makes it, with no columns and no rows. It is the shortest file of
    // this group, and it shows the reader a table whose counts are zero.
    gcTableTemplate* const empty = gcTableTemplate::New(&pool, nullptr);
    seeds.Write("empty", WrittenFile([&](cFile& file) { empty->Write(file); }));
    delete empty;
}
