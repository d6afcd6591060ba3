// Every concrete script class through its stored block and its copy: what reads back, and
// what a copy holds, shows the same text as the original; a block newer than the class
// writes is refused.

#include "ScriptSamples.h"

namespace {

template <class T>
class gcScriptRoundTripTest : public ScriptTest {};

using tScriptClasses = testing::Types<gcEvent, gcDoEvaluation, gcDoSwitch, gcDoSwitchCase, gcDoWhile, gcDoBreak,
    gcDoReturn, gcFunction, gcVariable, gcConstant, gcExternalVariable, gcStateFunction, gcState, gcStateHandler,
    gcDesiredEventParams, gcValVariable, gcValConstant, gcValExternalVariable, gcValEventVar, gcValStateTimer,
    gcValSystem, gcDoFunction, gcDoStateFunction, gcDoStateParentHandler, gcDoLog, gcDoSetValue, gcValNumber,
    gcValUnaryOp, gcValBinaryOp, gcValTrinaryOp, gcValCaseRange, gcValRandomNumber, gcValControllerState, gcEnumeration, gcEnumerationEntry,
    gcEnumerationGroup, gcString, gcStringTable, gcStringTableGroup, gcBoolSet, gcFloatSet, gcStringSet, gcTableTemplate,
    gcDesiredTableTemplate, gcDesiredString, gcEventString, gcStringTableValue, gcTableString, gcValStringCompare,
    gcValStringIndex, gcValObjectCompare, gcDoSetStringValue, gcDesiredCustomAnimation, gcDesiredCustomAttack,
    gcDesiredEntityTemplate, gcDesiredEnumeration, gcDesiredFireDetector, gcDesiredFireVolume, gcDesiredPath, gcDesiredPoint,
    gcDesiredPortal, gcDesiredSkin, gcDesiredSoundData, gcDesiredSprite, gcDesiredStringTable, gcDesiredUIDialog,
    gcDesiredUIWidget, gcDesiredEnumerationEntry, gcDoConsoleOp, gcTimer, gcTimerGroup, gcTrigger, gcTriggerGroup,
    gcDesiredTimer, gcDesiredTrigger, gcStateDefaultHandler, gcMessageHandler, gcStateMachine, gcTableColumnByte,
    gcTableColumnShort, gcTableColumnFloat, gcTableColumnGUID, gcTableColumnStringBuffer, gcTableColumnStringTable,
    gcTableTemplateGroup, gcValTableEntry, gcValTableInfo, gcValRigidBodyControllerVariable,
    gcValBipedControllerVariable, gcValFlyingControllerVariable, gcGameSettings, gcDesiredEntity, gcRoomInstance,
    gcRoomInstanceGroup, gcStaticInstance, gcStaticInstanceGroup, gcGenericSubscriber, gcProfileSubscriber,
    gcSaveGameSubscriber, gcValEntityControllerVariable, gcValEntityPartialControllerVariable,
    gcValLookAtControllerVariable,
    gcDoPlayerSetEntity, gcDoPlayerSetViewport, gcDoPlayerWarp, gcDoViewportSetConfig,
    gcValKeyboardState, gcValMouseState,
    gcDoEntityPlayAnimation, gcDoEntityActivate, gcDoEntitySetPrimaryController,
    gcValCameraVariable, gcValCameraIsValid, gcValCameraValue, gcValCameraFollowEntity3rdVariable,
    gcDoCameraFollowEntity, gcDoCameraLookFromPoint, gcDoCameraLookFromEntityNode, gcDoCameraOp, gcDoCameraForceUpdate, gcDoUIShowDialog,
    gcDoFireMgrApplyHeat, gcDoFireMgrApplyWater, gcDoFireMgrBuildScorchData, gcDoFireVolumeExtinguish, gcDoFireVolumeRegisterNoScorch, gcDoFireVolumeIgnite, gcDoFireMgrRegisterSurfaces, gcDoFireVolumeDisableSurfaces, gcValFireMgrVariable,
    gcDoPlay2dSound, gcDoPrecacheTextures,
    gcValFireContHumanVariable,
    gcValFireContExplodeableVariable,
    gcValFireContDynamicObjVariable,
    gcDoEntitySpawn,
    gcDoParticleSpawn, gcDoDecalSpawn, gcDoPhysicsOp,
    gcDoEntityCastRay>;
TYPED_TEST_SUITE(gcScriptRoundTripTest, tScriptClasses);

TYPED_TEST(gcScriptRoundTripTest, ReadsBackAndCopiesWithTheSameText)
{
    const TemporaryDataFolder folder;
    TypeParam* const sample = tSample<TypeParam>::Make(&this->m_pool);
    const std::string text = SampleText(*sample);
    ASSERT_FALSE(text.empty());

    TypeParam* const read = TypeParam::New(&this->m_pool, nullptr);
    ASSERT_TRUE(StoreAndRead(folder.Path("sample.dat"), *sample, *read));
    EXPECT_EQ(SampleText(*read), text);

    TypeParam* const copy = CopyOfSample(*sample, &this->m_pool);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(SampleText(*copy), text);
    delete copy;
    delete read;
    delete sample;
}

TYPED_TEST(gcScriptRoundTripTest, ABlockNewerThanTheClassWritesIsRefused)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("newer.dat");
    TypeParam* const sample = tSample<TypeParam>::Make(&this->m_pool);
    Bytes bytes = WriteDataFile(path, [&](cFile& file) { sample->Write(file); });
    constexpr size_t kFirstVersionWord = 16;
    ASSERT_GT(bytes.size(), kFirstVersionWord + 4);
    bytes[kFirstVersionWord] = static_cast<uint8_t>(TypeParam::kVersion + 1);
    WriteFileBytes(path, bytes);

    const LogCapture log;
    TypeParam* const read = TypeParam::New(&this->m_pool, nullptr);
    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_FALSE(read->Read(file, &this->m_pool));
    delete read;
    delete sample;
}

} // namespace
