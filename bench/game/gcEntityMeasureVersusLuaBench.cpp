// The entity measuring values against Lua 5.4: on the CI map, loaded from the sample data
// beside the program, 10,000 evaluations of Entity Distance To (Shortest, from the player's
// "Nozzle" to the crate entity's origin) and 10,000 of Entity Direction (Heading To Entity,
// the same two points) inside one running event, as their entity references need; against
// a Lua function that 10,000 times calls a C function registered in its state, which
// resolves the two entities by handle and returns the two node positions through the same
// model lookup, and computes the distance with math.sqrt or the heading with math.atan in
// Lua. Before timing, both sides' mean answers are compared, with each other and with what
// the CI map's layout gives, and a mismatch fails the row.
// Main thread.

#include "game/SampleGame.h"
#include "gcKernel/LuaFunction.h"
#include "shared/CheckedPair.h"

#include "sample/SampleLayout.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/value/gcValEntityDirection.h"
#include "gcKernel/value/gcValEntityDistance.h"

#include "eRuntime/model/eDynamicModel.h"

#include "cFoundation/memory/cDynamicMemPool.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kEvaluations = 10000;

const cGUIDT<gcMap> kCiMap(sample::kCiMap);

// The two points as the C side finds them each call: the entities by handle, the nodes by
// name in their models (the crate's empty name: its model's own frame).
struct tNodePair {
    cHandleT<gcEntity> from;
    cName fromNode;
    cHandleT<gcEntity> to;
    cName toNode;
};

// Pushes one node's world position; false when its entity does not resolve.
bool PushNodePosition(lua_State* state, const cHandleT<gcEntity>& handle, const cName& node)
{
    const gcEntity* const entity = handle.Get();
    if (entity == nullptr) {
        return false;
    }
    const eDynamicModel& model = entity->GetModel();
    mOCS frame;
    model.GetSubObjectToWorld(model.GetSubObjectIndex(node, 0), &frame);
    lua_pushnumber(state, frame.origin.x);
    lua_pushnumber(state, frame.origin.y);
    lua_pushnumber(state, frame.origin.z);
    return true;
}

// nodes(): fx, fy, fz, tx, ty, tz; nothing when an entity does not resolve.
int NodePositions(lua_State* state)
{
    const auto* const pair = static_cast<const tNodePair*>(lua_touserdata(state, lua_upvalueindex(1)));
    if (!PushNodePosition(state, pair->from, pair->fromNode) || !PushNodePosition(state, pair->to, pair->toNode)) {
        return 0;
    }
    return 6;
}

constexpr const char* kDistanceLua = R"(local nodes = nodes
return function()
  local sum = 0
  for i = 1, 10000 do
    local fx, fy, fz, tx, ty, tz = nodes()
    local x, y, z = tx - fx, ty - fy, tz - fz
    sum = sum + math.sqrt(x * x + y * y + z * z)
  end
  return sum / 10000
end
)";

constexpr const char* kHeadingLua = R"(local nodes = nodes
return function()
  local sum = 0
  for i = 1, 10000 do
    local fx, fy, fz, tx, ty, tz = nodes()
    local heading = math.deg(math.atan(fx - tx, ty - fy))
    if heading <= -180 then heading = heading + 360 end
    sum = sum + heading
  end
  return sum / 10000
end
)";

// What the layout says the two measures are: from where the CI player's nozzle stands
// (kNozzleAhead before the player's centre along its facing, kNozzleHeight above it) to the
// crate entity's centre; the heading raised by 360 at or below -180.
mVec3 LineFromNozzleToCrate()
{
    constexpr double kDegreesToRadians = 0.017453292519943295;
    const sample::Point player = sample::CiPlayerStart();
    const double heading = sample::kCiPlayerHeading * kDegreesToRadians;
    const double nozzleX = player.x - std::sin(heading) * sample::kNozzleAhead;
    const double nozzleY = player.y + std::cos(heading) * sample::kNozzleAhead;
    const double nozzleZ = player.z + sample::kNozzleHeight;
    const sample::Point& crate = sample::kCrateEntityCentre;
    return mVec3(float(crate.x - nozzleX), float(crate.y - nozzleY), float(crate.z - nozzleZ));
}
double LaidOutDistance()
{
    const mVec3 line = LineFromNozzleToCrate();
    return std::sqrt(double(line.x) * line.x + double(line.y) * line.y + double(line.z) * line.z);
}
double LaidOutHeading()
{
    const mVec3 line = LineFromNozzleToCrate();
    const double heading = std::atan2(-double(line.x), double(line.y)) * 57.29577951308232;
    return heading <= -180.0 ? heading + 360.0 : heading;
}

// The sample game and the CI map, loaded once; the two values, from the player's nozzle to
// the crate entity.
class MeasureScene {
public:
    MeasureScene()
    {
        gcGame* const game = m_data.IsReady() ? SampleGame::NewGame() : nullptr;
        m_map = game != nullptr && game->Load() ? game->LoadMap(kCiMap, true) : nullptr;
        if (m_map == nullptr || !m_map->AddToWorld()) {
            return;
        }
        m_player = Find(sample::guid::kPlayerEntity);
        m_crate = Find(sample::guid::kCrateEntity);
        if (m_player == nullptr || m_crate == nullptr) {
            return;
        }
        m_nodes = {cHandleT<gcEntity>(m_player), cName(sample::kNozzleName), cHandleT<gcEntity>(m_crate), cName()};
        m_distance->GetFromEntity().SetHelper(gcDesiredEntityHelper(cHandle(m_player)));
        m_distance->SetFromNode(m_nodes.fromNode);
        m_distance->GetToEntity().SetHelper(gcDesiredEntityHelper(cHandle(m_crate)));
        m_distance->SetAxis(gcValEntityDistance::kShortest);
        m_heading->GetFromEntity().SetHelper(gcDesiredEntityHelper(cHandle(m_player)));
        m_heading->SetFromNode(m_nodes.fromNode);
        m_heading->GetToEntity().SetHelper(gcDesiredEntityHelper(cHandle(m_crate)));
        m_heading->SetDirection(gcValEntityDirection::kHeading);
        m_heading->SetTargetType(gcValEntityDirection::kEntity);
    }
    ~MeasureScene() { gcGame::DeleteMap(); }
    MeasureScene(const MeasureScene&) = delete;
    MeasureScene& operator=(const MeasureScene&) = delete;

    // Null when ready.
    const char* Fault() const
    {
        if (!m_data.IsReady()) {
            return "no sample configuration beside the program";
        }
        if (m_map == nullptr) {
            return "the sample CI map did not load";
        }
        if (m_player == nullptr || m_crate == nullptr) {
            return "the CI map has no player or no crate entity";
        }
        return nullptr;
    }

    tNodePair* Nodes() { return &m_nodes; }
    double MeanDistance() const { return MeanOf(*m_distance); }
    double MeanHeading() const { return MeanOf(*m_heading); }

private:
    gcEntity* Find(const cGUID& guid) const
    {
        cObject* const found = m_map->GetGroup(gcMap::kEntities)->FindObject(guid);
        return found != nullptr && found->IsA(gcEntity::Type()) ? static_cast<gcEntity*>(found) : nullptr;
    }
    // kEvaluations of value in one event run by the player.
    double MeanOf(const gcValue& value) const
    {
        gcEventParams params(m_player, nullptr, nullptr);
        gcEventStackData data;
        const gcEvent::gcStack frame(nullptr, params, data);
        double sum = 0.0;
        for (int i = 0; i < kEvaluations; ++i) {
            sum += value.Evaluate();
        }
        return sum / kEvaluations;
    }

    SampleGame m_data;
    gcMap* m_map = nullptr;
    gcEntity* m_player = nullptr;
    gcEntity* m_crate = nullptr;
    tNodePair m_nodes;
    cDynamicMemPool m_pool {"gcEntityMeasureVersusLuaBench", 1u << 16, 0};
    const std::unique_ptr<gcValEntityDistance> m_distance {gcValEntityDistance::New(&m_pool, nullptr)};
    const std::unique_ptr<gcValEntityDirection> m_heading {gcValEntityDirection::New(&m_pool, nullptr)};
};

MeasureScene& Scene()
{
    static MeasureScene s_scene;
    return s_scene;
}

// One measure on both sides: ours through the value, the peer through its Lua function.
class MeasurePair {
public:
    MeasurePair(double (MeasureScene::*ours)() const, const char* lua, double laidOut)
        : m_ours(ours), m_lua(lua,
                [](lua_State* state) {
                    lua_pushlightuserdata(state, Scene().Nodes());
                    lua_pushcclosure(state, &NodePositions, 1);
                    lua_setglobal(state, "nodes");
                }), m_laidOut(laidOut)
    {
    }

    // Null when both sides are ready and their mean answers agree, with the layout too.
    const char* Mismatch() const
    {
        if (const char* fault = Scene().Fault()) {
            return fault;
        }
        if (!m_lua.IsLoaded()) {
            return "the Lua source does not compile";
        }
        const double ours = Ours();
        if (std::abs(ours - Lua()) > 1e-3) {
            return "our value and the Lua function answer differently";
        }
        return std::abs(ours - m_laidOut) <= 0.01 ? nullptr : "the answers are not what the CI map's layout gives";
    }
    double Ours() const { return (Scene().*m_ours)(); }
    double Lua() const { return m_lua.Call(); }

private:
    double (MeasureScene::*m_ours)() const;
    LuaFunction m_lua;
    double m_laidOut;
};

MeasurePair& DistancePair()
{
    static MeasurePair s_pair(&MeasureScene::MeanDistance, kDistanceLua, LaidOutDistance());
    return s_pair;
}

MeasurePair& HeadingPair()
{
    static MeasurePair s_pair(&MeasureScene::MeanHeading, kHeadingLua, LaidOutHeading());
    return s_pair;
}

const bool kRegistered = [] {
    benchmark::RegisterBenchmark("EntityDistance/Ours",
        [](benchmark::State& state) { RunCheckedSide<&MeasurePair::Ours>(state, DistancePair()); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("EntityDistance/Lua",
        [](benchmark::State& state) { RunCheckedSide<&MeasurePair::Lua>(state, DistancePair()); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("EntityHeading/Ours",
        [](benchmark::State& state) { RunCheckedSide<&MeasurePair::Ours>(state, HeadingPair()); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("EntityHeading/Lua",
        [](benchmark::State& state) { RunCheckedSide<&MeasurePair::Lua>(state, HeadingPair()); })
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
