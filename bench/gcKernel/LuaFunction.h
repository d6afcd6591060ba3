#pragma once

// LuaFunction: the Lua 5.4 side of the script benchmarks: one Lua state holding one compiled
// function (the chunk's answer), called with no arguments for one number. A peer that calls
// into C prepares the state first (registers its functions and objects).

#include <lua.hpp>

#include <functional>
#include <memory>
#include <string>

class LuaFunction {
public:
    explicit LuaFunction(const std::string& source, const std::function<void(lua_State*)>& prepare = {})
        : m_state(luaL_newstate(), lua_close)
    {
        luaL_openlibs(m_state.get());
        if (prepare) {
            prepare(m_state.get());
        }
        m_bLoaded = luaL_loadstring(m_state.get(), source.c_str()) == LUA_OK &&
                    lua_pcall(m_state.get(), 0, 1, 0) == LUA_OK && lua_isfunction(m_state.get(), -1);
        if (m_bLoaded) {
            m_nFunction = luaL_ref(m_state.get(), LUA_REGISTRYINDEX);
        }
    }

    bool IsLoaded() const { return m_bLoaded; }

    double Call() const
    {
        lua_State* const state = m_state.get();
        lua_rawgeti(state, LUA_REGISTRYINDEX, m_nFunction);
        lua_call(state, 0, 1);
        const double result = lua_tonumber(state, -1);
        lua_pop(state, 1);
        return result;
    }

private:
    std::unique_ptr<lua_State, void (*)(lua_State*)> m_state;
    bool m_bLoaded = false;
    int m_nFunction = LUA_NOREF;
};
