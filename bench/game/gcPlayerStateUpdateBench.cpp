// The player's state update against Lua 5.4: the update handler of the sample data's
// "PlayerSM" (its Set Value actions over the keyboard and controller state values, and its
// animation switch) run 100,000 times on the play map's player, against a Lua function doing
// the same arithmetic 100,000 times on tables that stand for the keys, the stick and the
// player's controller. Both hold W and D down (the player walks ahead and to the right);
// before timing, both answers (the desired move heading) are compared and a mismatch fails
// the row. The game object and the play map come from the sample data beside the program,
// loaded in place; the player is activated in its world. Main thread.

#include "game/SampleGame.h"
#include "gcKernel/LuaFunction.h"

#include "sample/SampleLayout.h"

#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/gcState.h"
#include "gcKernel/script/gcStateHandler.h"
#include "gcKernel/script/gcStateMachine.h"

#include "eRuntime/input/eInputKeyboard.h"
#include "eRuntime/input/eInputKeyboardPlatform.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

namespace {

constexpr int kUpdates = 100000;

const cGUIDT<gcMap> kPlayMap(sample::kPlayMap);

// W and D held, as the platform layer reads them.
const uint8_t* HeldKeys(int* outCount)
{
    static const std::array<uint8_t, 512> s_keys = [] {
        std::array<uint8_t, 512> keys {};
        for (const char letter : {'W', 'D'}) {
            const auto key = static_cast<eInputKeyboard::eKey>(eInputKeyboard::kA + (letter - 'A'));
            keys[static_cast<size_t>(eInputKeyboardPlatform::GetScancode(key))] = 1;
        }
        return keys;
    }();
    *outCount = static_cast<int>(s_keys.size());
    return s_keys.data();
}

constexpr const char* kUpdateLua = R"(local keys = {W = 1, A = 0, S = 0, D = 1}
local stick = {x = 0, y = 0}
local camera = {heading = 0}
local player = {moveScale = 0, moveHeading = 0, rotHeading = 0, animation = "Idle"}
local function wrap(h)
  if h > 180 then return h - 360 elseif h < -180 then return h + 360 end
  return h
end
local function update(keys, stick, camera, p)
  local x = keys.D - keys.A + stick.x
  local y = keys.W - keys.S + stick.y
  local length = math.sqrt(x * x + y * y)
  p.moveScale = math.min(length, 1)
  if length > 0.1 then
    local ahead = math.max(-1, math.min(1, y / length))
    local side = -x < 0 and -1 or 1
    local heading = camera.heading + side * math.deg(math.acos(ahead))
    p.moveHeading = wrap(heading)
    p.rotHeading = wrap(heading)
    p.animation = "Walk"
  else
    p.animation = "Idle"
  end
end
return function()
  for i = 1, 100000 do
    update(keys, stick, camera, player)
  end
  return player.moveHeading
end
)";

// The sample game and play map, loaded once, with the player active and the keys held.
class PlayerScene {
public:
    PlayerScene()
    {
        gcGame* const game = m_data.IsReady() ? SampleGame::NewGame() : nullptr;
        m_map = game != nullptr && game->Load() ? game->LoadMap(kPlayMap, true) : nullptr;
        if (m_map == nullptr || !m_map->AddToWorld()) {
            return;
        }
        m_player = Find<gcEntity>(m_map->GetGroup(gcMap::kEntities), sample::guid::kPlayerEntity);
        const gcStateMachine* const machine =
            Find<gcStateMachine>(game->GetGroup(gcGame::kStateMachines), sample::guid::kPlayerStateMachine);
        gcState* const state = machine != nullptr ? const_cast<gcStateMachine*>(machine)->Get(0) : nullptr;
        gcStateHandler* const handler = state != nullptr ? state->GetHandlers().Get(0) : nullptr;
        m_update = handler != nullptr && handler->HasEventObject() ? handler->GetEvent() : nullptr;
        if (m_player == nullptr || m_update == nullptr) {
            return;
        }
        m_player->Activate(true);
        eInputKeyboardPlatform::s_pGetKeyboardState = &HeldKeys;
        eInputKeyboard::Update(cTimeValue(), true, false);
    }
    ~PlayerScene() { gcGame::DeleteMap(); }
    PlayerScene(const PlayerScene&) = delete;
    PlayerScene& operator=(const PlayerScene&) = delete;

    // Null when ready.
    const char* Fault() const
    {
        if (!m_data.IsReady()) {
            return "no sample configuration beside the program";
        }
        if (m_map == nullptr) {
            return "the sample play map did not load";
        }
        if (m_player == nullptr || m_update == nullptr || m_player->GetCommonControllerState() == nullptr) {
            return "the play map has no player running PlayerSM";
        }
        return nullptr;
    }

    // The update handler's event, run kUpdates times; the player's desired move heading.
    float RunOurs() const
    {
        for (int i = 0; i < kUpdates; ++i) {
            gcEventParams params(m_player, nullptr, nullptr); // as the controller's update sends it
            gcEventStackData data;
            m_update->Apply(params, data);
        }
        return m_player->GetCommonControllerState()->m_fDesiredMoveHeading;
    }

private:
    template <class T>
    static T* Find(cGroup* group, const cGUID& guid)
    {
        cObject* const found = group != nullptr ? group->FindObject(guid) : nullptr;
        return found != nullptr && found->IsA(T::Type()) ? static_cast<T*>(found) : nullptr;
    }

    SampleGame m_data;
    gcMap* m_map = nullptr;
    gcEntity* m_player = nullptr;
    gcEvent* m_update = nullptr;
};

PlayerScene& Scene()
{
    static PlayerScene s_scene;
    return s_scene;
}

const LuaFunction& Lua()
{
    static const LuaFunction s_lua(kUpdateLua);
    return s_lua;
}

// Null when both sides are ready and answer the same heading (W and D: -45 degrees).
const char* Mismatch()
{
    if (const char* fault = Scene().Fault()) {
        return fault;
    }
    if (!Lua().IsLoaded()) {
        return "the Lua source does not compile";
    }
    const double ours = Scene().RunOurs();
    const double lua = Lua().Call();
    return std::abs(ours - lua) <= 1e-3 && std::abs(lua + 45.0) <= 1e-3 ? nullptr
                                                                       : "our update and the Lua function answer differently";
}

// run: one side's 100,000 updates.
void Run(benchmark::State& state, double (*run)())
{
    if (const char* mismatch = Mismatch()) {
        state.SkipWithError(mismatch);
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(run());
    }
}

const bool kRegistered = [] {
    benchmark::RegisterBenchmark("PlayerStateUpdate/Ours", Run, [] { return double(Scene().RunOurs()); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("PlayerStateUpdate/Lua", Run, [] { return Lua().Call(); })->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
