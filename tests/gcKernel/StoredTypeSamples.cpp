/*
 * Gives callers that hold only a runtime type access to the sample code that is written per class
 * at compile time. A list of classes is expanded once into a map from type id to a pair of
 * function pointers, one that makes a sample and one that describes an object as text. The
 * functions outside the unnamed namespace look up that map by type id and call through the pointer
 * they need. A type that isn't in the list is an ordinary case, answered with false, null or an
 * empty string.
 */
#include "StoredTypesTestSupport.h"

#include "ScriptSamples.h"

#include <map>

namespace {

// The class is erased from both signatures, so that entries for unrelated classes fit in one map.
// Both pointers of an entry must come from the same class, because text casts its argument to that
// class without a check.
struct tTypedSample {
    cBase* (*make)(cMemPool* pool);
    std::string (*text)(const cBase& object);
};

template <class T>
cBase* MakeTypedSampleOf(cMemPool* pool)
{
    // The return converts the sample's pointer to cBase*, which gives each instantiation the one
    // signature that make can hold.
    return tSample<T>::Make(pool);
}

template <class T>
std::string TextOfTypedSample(const cBase& object)
{
    // The cast is unchecked: object must really be a T. SampleTextOf keeps to this by choosing the
    // entry from the object's own type. The cast also lets the compiler pick the SampleText
    // overload for T.
    return SampleText(static_cast<const T&>(object));
}

template <class... T>
std::map<unsigned int, tTypedSample> TypedSamplesOf()
{
    // The pack expands to one entry per class: for <gcEvent, gcTimer> it gives two, each keyed by
    // that class's type id. If two classes shared an id, or one were listed twice, the map would
    // keep just one entry and report nothing.
    return {{T::Type()->GetTypeId(), {&MakeTypedSampleOf<T>, &TextOfTypedSample<T>}}...};
}

// Every class ScriptSamples.h has a sample of, by type id.
const std::map<unsigned int, tTypedSample>& TypedSamples()
{
    // Built on the first call, so the type ids are not asked for before a lookup needs them. A
    // class added here needs a tSample<T>::Make and a SampleText that accepts it, or the file
    // won't compile. A class left out still compiles, but is treated as having no sample.
    static const std::map<unsigned int, tTypedSample> s_samples = TypedSamplesOf<
        gcEvent, gcDoEvaluation, gcDoSwitch, gcDoSwitchCase, gcDoWhile, gcDoBreak, gcDoReturn, gcFunction, gcVariable,
        gcConstant, gcExternalVariable, gcStateFunction, gcState, gcStateHandler, gcDesiredEventParams, gcValVariable,
        gcValConstant, gcValExternalVariable, gcValEventVar, gcValStateTimer, gcValSystem, gcDoFunction,
        gcDoStateFunction, gcDoStateParentHandler, gcDoLog, gcDoSetValue, gcValNumber, gcValUnaryOp, gcValBinaryOp,
        gcValTrinaryOp, gcValCaseRange, gcValRandomNumber, gcValControllerState, gcEnumeration, gcEnumerationEntry,
        gcEnumerationGroup, gcString, gcStringTable, gcStringTableGroup, gcBoolSet, gcFloatSet, gcStringSet,
        gcTableTemplate, gcDesiredTableTemplate, gcDesiredString, gcEventString, gcStringTableValue, gcTableString,
        gcValStringCompare, gcValStringIndex, gcValObjectCompare, gcDoSetStringValue, gcDesiredCustomAnimation,
        gcDesiredCustomAttack, gcDesiredEntityTemplate, gcDesiredEnumeration, gcDesiredFireDetector,
        gcDesiredFireVolume,
        gcDesiredPath, gcDesiredPoint, gcDesiredPortal, gcDesiredSkin, gcDesiredSoundData, gcDesiredSprite,
        gcDesiredStringTable, gcDesiredUIDialog, gcDesiredUIWidget, gcDesiredEnumerationEntry, gcDoConsoleOp, gcTimer,
        gcTimerGroup, gcTrigger, gcTriggerGroup, gcDesiredTimer, gcDesiredTrigger, gcStateDefaultHandler,
        gcMessageHandler, gcStateMachine, gcTableColumnByte, gcTableColumnShort, gcTableColumnFloat, gcTableColumnGUID,
        gcTableColumnStringBuffer, gcTableColumnStringTable, gcTableTemplateGroup, gcValTableEntry, gcValTableInfo,
        gcValRigidBodyControllerVariable, gcValBipedControllerVariable, gcValFlyingControllerVariable, gcGameSettings,
        gcDesiredEntity, gcRoomInstance, gcRoomInstanceGroup, gcStaticInstance, gcStaticInstanceGroup,
        gcGenericSubscriber, gcProfileSubscriber, gcSaveGameSubscriber, gcValEntityControllerVariable,
        gcValEntityPartialControllerVariable, gcValLookAtControllerVariable, gcDoPlayerSetEntity, gcDoPlayerSetViewport,
        gcDoPlayerWarp, gcDoViewportSetConfig, gcValKeyboardState, gcValMouseState, gcDoEntityPlayAnimation,
        gcDoEntityActivate, gcDoEntitySetPrimaryController, gcValCameraVariable, gcValCameraIsValid, gcValCameraValue,
        gcValCameraFollowEntity3rdVariable, gcDoCameraFollowEntity, gcDoCameraLookFromPoint,
        gcDoCameraLookFromEntityNode, gcDoCameraOp, gcDoCameraForceUpdate, gcDoUIShowDialog, gcDoFireMgrApplyHeat,
        gcDoFireMgrApplyWater, gcDoFireMgrBuildScorchData, gcDoFireVolumeExtinguish, gcDoFireVolumeRegisterNoScorch,
        gcDoFireVolumeIgnite, gcDoFireMgrRegisterSurfaces, gcDoFireVolumeDisableSurfaces, gcValFireMgrVariable,
        gcDoPlay2dSound, gcDoPrecacheTextures, gcValFireContHumanVariable, gcValFireContExplodeableVariable,
        gcValFireContDynamicObjVariable, gcDoEntitySpawn, gcDoParticleSpawn, gcDoDecalSpawn, gcDoPhysicsOp,
        gcDoEntityCastRay,
        gcDoEntityMoveToPoint,
        gcDoQueryNavMesh,
        gcDoChangeState, gcDoSetEventEnumParam, gcDoSetEventObject, gcDoSetEventObjectArray, gcDoTableQuery, gcDoTimerActivate,
        gcDoTriggerActivate, gcValEnumerationEntry,
        gcValEntityVelocity,
        gcValEntityDistance,
        gcValEntityDirection,
        gcValEntityScreenValue,
        gcValBestAimHeading, gcValBestAimPitch,
        gcValEntityPathDistance, gcValEntityPathDirection,
        gcValPointValue,
        gcValNavMeshDirection,
        gcValFireContVariable,
        gcValFireDetectorVariable, gcValFireVolumeVariable,
        gcValFireContGasJetVariable,
        gcValObjectIsValid, gcValObjectHasCategory, gcValObjectHasRelation,
        gcValEntityIsValid, gcValEntityIsActive, gcValEntityIsLocallyControlled, gcValEntityIsAttacking,
        gcValEntityIsInFluid, gcValEntityHasAnimation, gcValEntityHasConstants, gcValEntityHasVariables,
        gcValEntityHasTimeSince, gcValHasPartialController, gcValEntityPrimaryController,
        gcValEntityVariable, gcValEntityConstant, gcValEntityTimeSince, gcValEntityColor, gcValEntitySoundFrequency,
        gcDoLoadMap, gcDoLoadRegionSet, gcValGameSetting, gcDoSaveGameOp,
        gcValSaveGame, gcDoObjectLoad, gcDoPlayerAssignController, gcDoUserOp,
        gcDoInputOp, gcDoMouseOp,
        gcValUserStatus, gcValMemCardStatus, gcValDriveStatus, gcValHeadset,
        gcValConsoleInfo,
        gcDoEntitySendMessage, gcDoEntitySendPartialControllerMessage, gcDoEntitySetAttractor,
        gcDoEntityActivatePartialController, gcDoEntitySetPartialBodyTimeScale,
        gcDoEntityAssignPath, gcDoEntitySetLookAtTarget, gcDoEntitySetGeomCurveTarget,
        gcDoEntityApplyRigidBodyImpulse, gcDoEntitySetNextProjectile, gcDoEntityBipedSetShape,
        gcDoEntityPlayPartialBodyAnimation, gcDoEntityAttack, gcDoEntityPartialBodyAttack, gcDoEntityPlaySound,
        gcDoEntitySetSkin, gcDoEntitySubGeomOp, gcDoEntitySetScale, gcDoEntitySetCollisionMask, gcDoPortalActivate,
        gcDoEntityForEach, gcDoEntityFindAttached, gcDoEntityForEachAttached, gcDoEntityAttach,
        gcDoObjectForEachRelationship>();
    return s_samples;
}

const tTypedSample* FindTypedSample(const cType& type)
{
    const auto found = TypedSamples().find(type.GetTypeId());
    // The pointer into the map stays valid after the return, since the map is static and const and
    // its entries never move.
    return found != TypedSamples().end() ? &found->second : nullptr;
}

} // namespace

// Answers from the map alone, without making an object.
bool HasTypedSample(const cType& type) { return FindTypedSample(type) != nullptr; }

// Returns null when the type has no entry, so callers must check the result or ask HasTypedSample
// first. The sample is made with the caller's pool.
cBase* MakeTypedSample(const cType& type, cMemPool* pool)
{
    const tTypedSample* const sample = FindTypedSample(type);
    return sample != nullptr ? sample->make(pool) : nullptr;
}

std::string SampleTextOf(const cBase& object)
{
    // Looks up the type the object reports, not the cBase of the parameter. The match is by exact
    // id: an object of an unlisted class derived from a listed one finds nothing.
    const tTypedSample* const sample = FindTypedSample(*object.GetType());
    // An empty result can mean that there is no entry or that the sample's text is itself empty;
    // HasTypedSample tells the two apart.
    return sample != nullptr ? sample->text(object) : std::string();
}
