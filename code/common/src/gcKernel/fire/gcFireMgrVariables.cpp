// The fire manager's script variables ("Fire Manager Variable", gcFireMgr.h).

#include "gcKernel/fire/gcFireMgr.h"

#include "gcKernel/fire/gcFlame.h"
#include "gcKernel/fire/gcStaticScorch.h"

#include "cFoundation/object/cEnum.h"

namespace {

constexpr int kNumKinds = gcFireCont::kNumTypes;

float AsFloat(bool value)
{
    return value ? 1.0f : 0.0f;
}

// The kind of a per-kind variable whose first kind's value is first, or -1 outside its seven.
int KindOf(int variable, int first)
{
    return variable >= first && variable < first + kNumKinds ? variable - first : -1;
}

} // namespace

template <class Read>
float gcFireMgr::SumKinds(Read&& read) const
{
    float sum = 0.0f;
    for (int kind = 0; kind < kNumKinds; ++kind) {
        sum += read(kind);
    }
    return sum;
}

float gcFireMgr::GetVariable(EVar variable) const
{
    const auto containers = [this](int kind) { return static_cast<float>(GetFireContCount(kind)); };
    const auto virtualFlames = [this](int kind) { return static_cast<float>(GetFlameCount(kind, true)); };
    const auto realFlames = [this](int kind) { return static_cast<float>(GetFlameCount(kind, false)); };
    const auto flameTime = [this](int kind) { return GetFlameTime(kind) * 1000000.0f; };
    const auto totalTime = [this](int kind) { return GetTotalTime(kind) * 1000000.0f; };
    const int v = variable;
    if (const int kind = KindOf(v, kRoFcDynamicObjCount); kind >= 0) {
        return containers(kind);
    }
    if (const int kind = KindOf(v, kRoFcDynamicObjVirtualFlameCount); kind >= 0) {
        return virtualFlames(kind);
    }
    if (const int kind = KindOf(v, kRoFcDynamicObjRealFlameCount); kind >= 0) {
        return realFlames(kind);
    }
    if (const int kind = KindOf(v, kRoFcDynamicObjFlameTime); kind >= 0) {
        return flameTime(kind);
    }
    if (const int kind = KindOf(v, kRoFcDynamicObjTotalTime); kind >= 0) {
        return totalTime(kind);
    }
    if (const int kind = KindOf(v, kDebugDrawFcDynObjEnabled); kind >= 0) {
        return AsFloat(IsDebugDrawEnabled(kind));
    }
    if (v >= kDebugVar0 && v < kDebugVar0 + kNumDebugVars) {
        return GetDebugVar(v - kDebugVar0);
    }
    switch (variable) {
    case kDebugDrawHeatEnabled:
        return AsFloat(m_bDebugDrawHeat);
    case kDebugDrawNodesEnabled:
        return AsFloat(m_bDebugDrawNodes);
    case kDebugDrawObjectsEnabled:
        return AsFloat(m_bDebugDrawObjects);
    case kTimeScale:
        return m_fTimeScale;
    case kRoProfileTime:
        return m_fProfileTime * 1000.0f;
    case kRoEmitHeatTime:
        return GetEmitHeatTime() * 1000.0f;
    case kRoCollisionPairCount:
        return static_cast<float>(GetCollisionPairCount());
    case kRoFcCount:
        return SumKinds(containers);
    case kRoFcVirtualFlameCount:
        return SumKinds(virtualFlames);
    case kRoFcRealFlameCount:
        return SumKinds(realFlames);
    case kRoFcFlameTime:
        return SumKinds(flameTime);
    case kRoFcTotalTime:
        return SumKinds(totalTime);
    case kRoExtinguishedCount:
        return static_cast<float>(m_nExtinguishedCount);
    case kRoScorchObjCount:
        return static_cast<float>(GetScorchObjCount());
    case kDebugDrawScorchedObjsEnabled:
        return AsFloat(m_bDebugDrawScorch);
    case kSurfaceScorchIntensityMax:
        return gcStaticScorch::sm_fScorchIntensityMax;
    case kSurfaceScorchRate:
        return gcStaticScorch::sm_fScorchRate;
    case kFlameFadeRate:
        return gcFlame::GetFadeRate();
    default:
        return 0.0f; // "IsInEditor" reads 0; the numbers outside the table read nothing
    }
}

void gcFireMgr::SetVariable(EVar variable, float value)
{
    const int v = variable;
    const bool on = value != 0.0f;
    if (const int kind = KindOf(v, kDebugDrawFcDynObjEnabled); kind >= 0) {
        SetDebugDrawEnabled(kind, on);
        return;
    }
    if (v >= kDebugVar0 && v < kDebugVar0 + kNumDebugVars) {
        SetDebugVar(v - kDebugVar0, value);
        return;
    }
    switch (variable) {
    case kDebugDrawHeatEnabled:
        m_bDebugDrawHeat = on;
        break;
    case kDebugDrawNodesEnabled:
        m_bDebugDrawNodes = on;
        break;
    case kDebugDrawObjectsEnabled:
        m_bDebugDrawObjects = on;
        break;
    case kTimeScale:
        m_fTimeScale = value;
        break;
    case kIsInEditor:
        m_bIsInEditor = on;
        break;
    case kDebugDrawScorchedObjsEnabled:
        m_bDebugDrawScorch = on;
        break;
    case kSurfaceScorchIntensityMax:
        gcStaticScorch::sm_fScorchIntensityMax = value;
        break;
    case kSurfaceScorchRate:
        gcStaticScorch::sm_fScorchRate = value;
        break;
    case kFlameFadeRate:
        gcFlame::SetFadeRate(value);
        break;
    default:
        break; // the read-only ones
    }
}

const cEnum* cGetEnum(gcFireMgr::EVar)
{
    static const cEnumTable s_table("Fire Manager Variable", {
        {"DebugDrawHeatEnabled", nullptr, 0},
        {"DebugDrawNodesEnabled", nullptr, 1},
        {"DebugDrawObjectsEnabled", nullptr, 2},
        {"TimeScale", nullptr, 3},
        {"RoProfileTime", nullptr, 4},
        {"RoEmitHeatTime", nullptr, 5},
        {"RoCollisionPairCount", nullptr, 6},
        {"RoFcDynamicObjCount", nullptr, 7},
        {"RoFcExplodeableCount", nullptr, 8},
        {"RoFcFirePathCount", nullptr, 9},
        {"RoFcFireSpreaderCount", nullptr, 10},
        {"RoFcGasJetCount", nullptr, 11},
        {"RoFcHumanCount", nullptr, 12},
        {"RoFcSurfaceCount", nullptr, 13},
        {"RoFcCount", nullptr, 14},
        {"RoFcDynamicObjVirtualFlameCount", nullptr, 15},
        {"RoFcExplodeableVirtualFlameCount", nullptr, 16},
        {"RoFcFirePathVirtualFlameCount", nullptr, 17},
        {"RoFcFireSpreaderVirtualFlameCount", nullptr, 18},
        {"RoFcGasJetVirtualFlameCount", nullptr, 19},
        {"RoFcHumanVirtualFlameCount", nullptr, 20},
        {"RoFcSurfaceVirtualFlameCount", nullptr, 21},
        {"RoFcVirtualFlameCount", nullptr, 22},
        {"RoFcDynamicObjRealFlameCount", nullptr, 23},
        {"RoFcExplodeableRealFlameCount", nullptr, 24},
        {"RoFcFirePathRealFlameCount", nullptr, 25},
        {"RoFcFireSpreaderRealFlameCount", nullptr, 26},
        {"RoFcGasJetRealFlameCount", nullptr, 27},
        {"RoFcHumanRealFlameCount", nullptr, 28},
        {"RoFcSurfaceRealFlameCount", nullptr, 29},
        {"RoFcRealFlameCount", nullptr, 30},
        {"RoFcDynamicObjFlameTime", nullptr, 31},
        {"RoFcExplodeableFlameTime", nullptr, 32},
        {"RoFcFirePathFlameTime", nullptr, 33},
        {"RoFcFireSpreaderFlameTime", nullptr, 34},
        {"RoFcGasJetFlameTime", nullptr, 35},
        {"RoFcHumanFlameTime", nullptr, 36},
        {"RoFcSurfaceFlameTime", nullptr, 37},
        {"RoFcFlameTime", nullptr, 38},
        {"RoFcDynamicObjTotalTime", nullptr, 39},
        {"RoFcExplodeableTotalTime", nullptr, 40},
        {"RoFcFirePathTotalTime", nullptr, 41},
        {"RoFcFireSpreaderTotalTime", nullptr, 42},
        {"RoFcGasJetTotalTime", nullptr, 43},
        {"RoFcHumanTotalTime", nullptr, 44},
        {"RoFcSurfaceTotalTime", nullptr, 45},
        {"RoFcTotalTime", nullptr, 46},
        {"DebugDrawFcDynObjEnabled", nullptr, 47},
        {"DebugDrawFcExplodeableEnabled", nullptr, 48},
        {"DebugDrawFcFirePathEnabled", nullptr, 49},
        {"DebugDrawFcFireSpreaderEnabled", nullptr, 50},
        {"DebugDrawFcGasJetEnabled", nullptr, 51},
        {"DebugDrawFcHumanEnabled", nullptr, 52},
        {"DebugDrawFcSurfaceEnabled", nullptr, 53},
        {"IsInEditor", nullptr, 54},
        {"RoExtinguishedCount", nullptr, 55},
        {"RoScorchObjCount", nullptr, 56},
        {"DebugDrawScorchedObjsEnabled", nullptr, 57},
        {"DebugVar0", nullptr, 60},
        {"DebugVar1", nullptr, 61},
        {"DebugVar2", nullptr, 62},
        {"DebugVar3", nullptr, 63},
        {"DebugVar4", nullptr, 64},
        {"DebugVar5", nullptr, 65},
        {"DebugVar6", nullptr, 66},
        {"DebugVar7", nullptr, 67},
        {"SurfaceScorchIntensityMax", nullptr, 68},
        {"SurfaceScorchRate", nullptr, 69},
        {"FlameFadeRate", nullptr, 70},
    });
    return &s_table;
}
