// The fire manager's script variables ("Fire Manager Variable", gcFireMgr.h): one table
// gives each variable's entry, name, reader and writer.

#include "gcKernel/fire/gcFireMgr.h"

#include "gcKernel/fire/gcFlame.h"
#include "gcKernel/fire/gcStaticScorch.h"

#include "cFoundation/object/cEnum.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

constexpr float kMilli = 1000.0f; // seconds to milliseconds
constexpr float kMicro = 1000000.0f; // seconds to microseconds

// Script variables are floats throughout, so switches are passed as 1 or 0.
float AsFloat(bool value)
{
    return value ? 1.0f : 0.0f;
}

} // namespace

// Holds the table behind GetVariable, SetVariable and the script enumeration. As a nested type it
// may use the manager's private members, which lets rows point straight at its switches.
struct gcFireMgr::sVariables {
    // arg: the kind of a per-kind variable, the index of a debug value; 0 otherwise.
    using Reader = float (*)(const gcFireMgr& manager, int arg);
    using Writer = void (*)(gcFireMgr& manager, int arg, float value);

    // One variable. The argument is handed to both functions, so a single reader can serve all the
    // kinds: the rows differ only in the number they pass.
    struct sRow {
        EVar var;
        const char* name;
        Reader read;
        Writer write; // null: read-only
        int arg;
    };

    // ---- The readers and writers the rows share ----

    static float Containers(const gcFireMgr& m, int kind) { return static_cast<float>(m.GetFireContCount(kind)); }
    // Shares GetFlameCount with RealFlames; only the flag tells them apart. Nodes without a real
    // flame are counted here.
    static float VirtualFlames(const gcFireMgr& m, int kind)
    {
        return static_cast<float>(m.GetFlameCount(kind, true));
    }
    static float RealFlames(const gcFireMgr& m, int kind) { return static_cast<float>(m.GetFlameCount(kind, false)); }
    // The manager gives seconds and the script gets microseconds: 0.002 seconds read as 2000.
    static float FlameTime(const gcFireMgr& m, int kind) { return m.GetFlameTime(kind) * kMicro; }
    static float TotalTime(const gcFireMgr& m, int kind) { return m.GetTotalTime(kind) * kMicro; }
    // The per-kind reader summed over the seven kinds.
    template <Reader Read>
    static float AllKinds(const gcFireMgr& m, int /*arg*/)
    {
        // The reader is a template argument, so each sum is a function of its own with the plain
        // Reader signature and fits into a row. The values arrive already converted, so a sum of
        // flame times is in microseconds too.
        float sum = 0.0f;
        for (int kind = 0; kind < gcFireCont::kNumTypes; ++kind) {
            sum += Read(m, kind);
        }
        return sum;
    }
    static float KindDrawn(const gcFireMgr& m, int kind) { return AsFloat(m.IsDebugDrawEnabled(kind)); }
    // Any value other than 0 turns the drawing on, negative ones included.
    static void DrawKind(gcFireMgr& m, int kind, float value) { m.SetDebugDrawEnabled(kind, value != 0.0f); }
    static float DebugVar(const gcFireMgr& m, int index) { return m.GetDebugVar(index); }
    static void SetDebugVar(gcFireMgr& m, int index, float value) { m.SetDebugVar(index, value); }
    // A switch of the manager: reads 1 or 0, any value but 0 sets it.
    template <bool gcFireMgr::*Flag>
    static float Switch(const gcFireMgr& m, int /*arg*/)
    {
        // The member pointer is a template argument, so the function needs no row argument and the
        // rows of the switches pass 0.
        return AsFloat(m.*Flag);
    }
    template <bool gcFireMgr::*Flag>
    static void SetSwitch(gcFireMgr& m, int /*arg*/, float value)
    {
        m.*Flag = value != 0.0f;
    }
    // Reader for a variable that can only be set. GetVariable calls the reader without a null
    // test, so even such a row must have one.
    static float Zero(const gcFireMgr& /*m*/, int /*arg*/) { return 0.0f; }

    using M = gcFireMgr;
    using C = gcFireCont;

    // The table is constexpr so that its size and order can be checked at compile time; the
    // lambdas capture nothing and therefore convert to plain function pointers. A new variable
    // needs an entry in EVar and a row at the matching place. Times of the whole manager are given
    // in milliseconds, those of the kinds in microseconds. The scorch and fade rows at the end
    // ignore the manager and work on static values of other classes.
    static constexpr sRow kRows[] = {
        {kDebugDrawHeatEnabled, "DebugDrawHeatEnabled", &Switch<&M::m_bDebugDrawHeat>,
         &SetSwitch<&M::m_bDebugDrawHeat>, 0},
        {kDebugDrawNodesEnabled, "DebugDrawNodesEnabled", &Switch<&M::m_bDebugDrawNodes>,
         &SetSwitch<&M::m_bDebugDrawNodes>, 0},
        {kDebugDrawObjectsEnabled, "DebugDrawObjectsEnabled", &Switch<&M::m_bDebugDrawObjects>,
         &SetSwitch<&M::m_bDebugDrawObjects>, 0},
        {kTimeScale, "TimeScale", [](const M& m, int) { return m.m_fTimeScale; },
         [](M& m, int, float value) { m.m_fTimeScale = value; }, 0},
        {kRoProfileTime, "RoProfileTime", [](const M& m, int) { return m.m_fProfileTime * kMilli; }, nullptr, 0},
        {kRoEmitHeatTime, "RoEmitHeatTime", [](const M& m, int) { return m.GetEmitHeatTime() * kMilli; }, nullptr, 0},
        {kRoCollisionPairCount, "RoCollisionPairCount",
         [](const M& m, int) { return static_cast<float>(m.GetCollisionPairCount()); }, nullptr, 0},
        {kRoFcDynamicObjCount, "RoFcDynamicObjCount", &Containers, nullptr, C::kDynamicObject},
        {kRoFcExplodeableCount, "RoFcExplodeableCount", &Containers, nullptr, C::kExplodeable},
        {kRoFcFirePathCount, "RoFcFirePathCount", &Containers, nullptr, C::kFirePath},
        {kRoFcFireSpreaderCount, "RoFcFireSpreaderCount", &Containers, nullptr, C::kFireSpreader},
        {kRoFcGasJetCount, "RoFcGasJetCount", &Containers, nullptr, C::kGasJet},
        {kRoFcHumanCount, "RoFcHumanCount", &Containers, nullptr, C::kHuman},
        {kRoFcSurfaceCount, "RoFcSurfaceCount", &Containers, nullptr, C::kSurface},
        {kRoFcCount, "RoFcCount", &AllKinds<&Containers>, nullptr, 0},
        {kRoFcDynamicObjVirtualFlameCount, "RoFcDynamicObjVirtualFlameCount", &VirtualFlames, nullptr,
         C::kDynamicObject},
        {kRoFcExplodeableVirtualFlameCount, "RoFcExplodeableVirtualFlameCount", &VirtualFlames, nullptr,
         C::kExplodeable},
        {kRoFcFirePathVirtualFlameCount, "RoFcFirePathVirtualFlameCount", &VirtualFlames, nullptr, C::kFirePath},
        {kRoFcFireSpreaderVirtualFlameCount, "RoFcFireSpreaderVirtualFlameCount", &VirtualFlames, nullptr,
         C::kFireSpreader},
        {kRoFcGasJetVirtualFlameCount, "RoFcGasJetVirtualFlameCount", &VirtualFlames, nullptr, C::kGasJet},
        {kRoFcHumanVirtualFlameCount, "RoFcHumanVirtualFlameCount", &VirtualFlames, nullptr, C::kHuman},
        {kRoFcSurfaceVirtualFlameCount, "RoFcSurfaceVirtualFlameCount", &VirtualFlames, nullptr, C::kSurface},
        {kRoFcVirtualFlameCount, "RoFcVirtualFlameCount", &AllKinds<&VirtualFlames>, nullptr, 0},
        {kRoFcDynamicObjRealFlameCount, "RoFcDynamicObjRealFlameCount", &RealFlames, nullptr, C::kDynamicObject},
        {kRoFcExplodeableRealFlameCount, "RoFcExplodeableRealFlameCount", &RealFlames, nullptr, C::kExplodeable},
        {kRoFcFirePathRealFlameCount, "RoFcFirePathRealFlameCount", &RealFlames, nullptr, C::kFirePath},
        {kRoFcFireSpreaderRealFlameCount, "RoFcFireSpreaderRealFlameCount", &RealFlames, nullptr, C::kFireSpreader},
        {kRoFcGasJetRealFlameCount, "RoFcGasJetRealFlameCount", &RealFlames, nullptr, C::kGasJet},
        {kRoFcHumanRealFlameCount, "RoFcHumanRealFlameCount", &RealFlames, nullptr, C::kHuman},
        {kRoFcSurfaceRealFlameCount, "RoFcSurfaceRealFlameCount", &RealFlames, nullptr, C::kSurface},
        {kRoFcRealFlameCount, "RoFcRealFlameCount", &AllKinds<&RealFlames>, nullptr, 0},
        {kRoFcDynamicObjFlameTime, "RoFcDynamicObjFlameTime", &FlameTime, nullptr, C::kDynamicObject},
        {kRoFcExplodeableFlameTime, "RoFcExplodeableFlameTime", &FlameTime, nullptr, C::kExplodeable},
        {kRoFcFirePathFlameTime, "RoFcFirePathFlameTime", &FlameTime, nullptr, C::kFirePath},
        {kRoFcFireSpreaderFlameTime, "RoFcFireSpreaderFlameTime", &FlameTime, nullptr, C::kFireSpreader},
        {kRoFcGasJetFlameTime, "RoFcGasJetFlameTime", &FlameTime, nullptr, C::kGasJet},
        {kRoFcHumanFlameTime, "RoFcHumanFlameTime", &FlameTime, nullptr, C::kHuman},
        {kRoFcSurfaceFlameTime, "RoFcSurfaceFlameTime", &FlameTime, nullptr, C::kSurface},
        {kRoFcFlameTime, "RoFcFlameTime", &AllKinds<&FlameTime>, nullptr, 0},
        {kRoFcDynamicObjTotalTime, "RoFcDynamicObjTotalTime", &TotalTime, nullptr, C::kDynamicObject},
        {kRoFcExplodeableTotalTime, "RoFcExplodeableTotalTime", &TotalTime, nullptr, C::kExplodeable},
        {kRoFcFirePathTotalTime, "RoFcFirePathTotalTime", &TotalTime, nullptr, C::kFirePath},
        {kRoFcFireSpreaderTotalTime, "RoFcFireSpreaderTotalTime", &TotalTime, nullptr, C::kFireSpreader},
        {kRoFcGasJetTotalTime, "RoFcGasJetTotalTime", &TotalTime, nullptr, C::kGasJet},
        {kRoFcHumanTotalTime, "RoFcHumanTotalTime", &TotalTime, nullptr, C::kHuman},
        {kRoFcSurfaceTotalTime, "RoFcSurfaceTotalTime", &TotalTime, nullptr, C::kSurface},
        {kRoFcTotalTime, "RoFcTotalTime", &AllKinds<&TotalTime>, nullptr, 0},
        {kDebugDrawFcDynObjEnabled, "DebugDrawFcDynObjEnabled", &KindDrawn, &DrawKind, C::kDynamicObject},
        {kDebugDrawFcExplodeableEnabled, "DebugDrawFcExplodeableEnabled", &KindDrawn, &DrawKind, C::kExplodeable},
        {kDebugDrawFcFirePathEnabled, "DebugDrawFcFirePathEnabled", &KindDrawn, &DrawKind, C::kFirePath},
        {kDebugDrawFcFireSpreaderEnabled, "DebugDrawFcFireSpreaderEnabled", &KindDrawn, &DrawKind, C::kFireSpreader},
        {kDebugDrawFcGasJetEnabled, "DebugDrawFcGasJetEnabled", &KindDrawn, &DrawKind, C::kGasJet},
        {kDebugDrawFcHumanEnabled, "DebugDrawFcHumanEnabled", &KindDrawn, &DrawKind, C::kHuman},
        {kDebugDrawFcSurfaceEnabled, "DebugDrawFcSurfaceEnabled", &KindDrawn, &DrawKind, C::kSurface},
        // Set, and never read back.
        {kIsInEditor, "IsInEditor", &Zero, &SetSwitch<&M::m_bIsInEditor>, 0},
        {kRoExtinguishedCount, "RoExtinguishedCount",
         [](const M& m, int) { return static_cast<float>(m.m_nExtinguishedCount); }, nullptr, 0},
        {kRoScorchObjCount, "RoScorchObjCount",
         [](const M& m, int) { return static_cast<float>(m.GetScorchObjCount()); }, nullptr, 0},
        {kDebugDrawScorchedObjsEnabled, "DebugDrawScorchedObjsEnabled", &Switch<&M::m_bDebugDrawScorch>,
         &SetSwitch<&M::m_bDebugDrawScorch>, 0},
        {kDebugVar0, "DebugVar0", &DebugVar, &SetDebugVar, 0},
        {kDebugVar1, "DebugVar1", &DebugVar, &SetDebugVar, 1},
        {kDebugVar2, "DebugVar2", &DebugVar, &SetDebugVar, 2},
        {kDebugVar3, "DebugVar3", &DebugVar, &SetDebugVar, 3},
        {kDebugVar4, "DebugVar4", &DebugVar, &SetDebugVar, 4},
        {kDebugVar5, "DebugVar5", &DebugVar, &SetDebugVar, 5},
        {kDebugVar6, "DebugVar6", &DebugVar, &SetDebugVar, 6},
        {kDebugVar7, "DebugVar7", &DebugVar, &SetDebugVar, 7},
        {kSurfaceScorchIntensityMax, "SurfaceScorchIntensityMax",
         [](const M&, int) { return gcStaticScorch::sm_fScorchIntensityMax; },
         [](M&, int, float value) { gcStaticScorch::sm_fScorchIntensityMax = value; }, 0},
        {kSurfaceScorchRate, "SurfaceScorchRate", [](const M&, int) { return gcStaticScorch::sm_fScorchRate; },
         [](M&, int, float value) { gcStaticScorch::sm_fScorchRate = value; }, 0},
        {kFlameFadeRate, "FlameFadeRate", [](const M&, int) { return gcFlame::GetFadeRate(); },
         [](M&, int, float value) { gcFlame::SetFadeRate(value); }, 0},
    };

    // The rows follow the enumeration: every entry once, in ascending order.
    static constexpr bool InEnumerationOrder()
    {
        // Starts at 1 because each row is compared with the one before it. Equal neighbours fail
        // as well, so a variable listed twice is caught.
        for (std::size_t i = 1; i < std::size(kRows); ++i) {
            if (kRows[i - 1].var >= kRows[i].var) {
                return false;
            }
        }
        // The two ends are checked by name, so that rows missing at the start or the end are
        // noticed even if the rest ascends.
        return kRows[0].var == kDebugDrawHeatEnabled && std::end(kRows)[-1].var == kFlameFadeRate;
    }

    // The row of variable; null for the numbers without an entry.
    static const sRow* Find(EVar variable)
    {
        // The checks stand inside a function body because the class counts as complete there; at
        // class level InEnumerationOrder could not yet be evaluated.
        static_assert(std::size(kRows) == kNumVariables, "gcFireMgr: one row for each EVar entry");
        static_assert(InEnumerationOrder(), "gcFireMgr: the rows in the order of EVar");
        // A binary search, which works only on ascending rows. The number is not used as an index,
        // because it need not equal the row's position.
        const sRow* const row = std::lower_bound(std::begin(kRows), std::end(kRows), variable,
                                                 [](const sRow& r, EVar v) { return r.var < v; });
        // The search gives the first row that is not below the variable. For a number in a gap
        // that is the next higher row, and past the last entry it is the end, so both cases have
        // to be ruled out.
        return row != std::end(kRows) && row->var == variable ? row : nullptr;
    }

    template <std::size_t... I>
    static const cEnum* Enumeration(std::index_sequence<I...>)
    {
        // The pack expands to one entry for each row, in table order. Both objects are static, so
        // they are built at the first call and the returned pointer stays valid afterwards.
        static const cEnum::cEntry s_entries[] = {{kRows[I].name, nullptr, kRows[I].var}...};
        static const cEnumTable s_table("Fire Manager Variable", s_entries);
        return &s_table;
    }
};

// Finds the row and lets its reader do the work. For kRoFcHumanFlameTime that is FlameTime with
// kHuman, which gives GetFlameTime(kHuman) times 1000000. A number without a row reads as 0.
float gcFireMgr::GetVariable(EVar variable) const
{
    const sVariables::sRow* const row = sVariables::Find(variable);
    return row != nullptr ? row->read(*this, row->arg) : 0.0f;
}

void gcFireMgr::SetVariable(EVar variable, float value)
{
    const sVariables::sRow* const row = sVariables::Find(variable);
    // Unknown and read-only variables are passed over without a message, so a script that sets a
    // counter changes nothing.
    if (row != nullptr && row->write != nullptr) {
        row->write(*this, row->arg, value);
    }
}

// The parameter has no name because only its type matters: it picks this overload of cGetEnum for
// the variables of the fire manager.
const cEnum* cGetEnum(gcFireMgr::EVar)
{
    using V = gcFireMgr::sVariables;
    // The sequence 0, 1, 2 and so on is as long as the table, so a new row appears in the
    // enumeration without a change here.
    return V::Enumeration(std::make_index_sequence<std::size(V::kRows)>());
}
