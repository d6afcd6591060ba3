#pragma once

// Script data objects for the tests: data objects filed in the object table under GUIDs of
// their own, so that handles to them resolve and stored references find them again, and
// deleted when the test ends, before the pool they live in.

#include "ScriptTestSupport.h"

#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cObject.h"

#include <vector>

class ScriptDataTest : public ScriptTest {
protected:
    ~ScriptDataTest() override
    {
        for (auto it = m_live.rbegin(); it != m_live.rend(); ++it) {
            delete *it;
        }
    }

    // A new T named name, filed in the object table.
    template <class T>
    T* MakeLive(const char* name)
    {
        T* const object = T::New(&m_pool, nullptr);
        object->SetName(name);
        object->SetGUID(cGUID(0x5C41u, ++m_lastGuid));
        EXPECT_TRUE(cManager::Add(object));
        m_live.push_back(object);
        return object;
    }

    // Writes object, then reads it into into; the read's answer.
    template <class T>
    bool RoundTrip(const cBase& object, T& into)
    {
        return StoreAndRead(m_folder.Path("object.dat"), object, into);
    }

    const TemporaryDataFolder m_folder;

private:
    std::vector<cObject*> m_live;
    uint32_t m_lastGuid = 0;
};
