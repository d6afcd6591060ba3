#pragma once

// Script data objects for the tests: data objects filed in the object table under GUIDs of
// their own, so that handles to them resolve and stored references find them again, and
// deleted when the test ends, before the pool they live in; a relationship of the tests; a
// frame that runs with chosen participants.

#include "ScriptTestSupport.h"

#include "gcKernel/script/ref/gcObjectRelationship.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cObject.h"

#include <algorithm>
#include <string>
#include <vector>

// A relationship of the tests: the object it was given, when it is of the type asked for.
class tRelationship : public cReflected<tRelationship, gcObjectRelationship> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tRelationship", .friendlyName = "Relationship", .id = 703};
    static constexpr unsigned int kVersion = 1;

    explicit tRelationship(cBase* owner) : cReflected(owner) {}

    cObject* Get(bool, const cType* type) const override { return target.GetIfA(type); }
    void Set(cObject* value) const override { target = cHandle(value); }
    void GetText(gcText& out) const override { out.Append("Slot"); }

    mutable cHandle target;
};

// The stream form of from (a profile's or a save game's capture), read into into: the
// read's answer.
template <class T>
bool StreamInto(const T& from, T& into)
{
    uint8_t buffer[4096] = {};
    cOutStream out(buffer, sizeof(buffer), false);
    from.Write(out);
    cInStream in(buffer, out.NumBytesWritten());
    return into.Read(in);
}

// The text of a rule or a reference, GetText(gcText&) on a line of its own.
template <class T>
std::string RuleText(const T& rule)
{
    char line[gcText::kLineSize] = "";
    gcText text(line);
    rule.GetText(text);
    return line;
}

class ScriptDataTest : public ScriptTest {
protected:
    ~ScriptDataTest() override
    {
        for (auto it = m_owned.rbegin(); it != m_owned.rend(); ++it) {
            delete *it;
        }
        for (auto it = m_live.rbegin(); it != m_live.rend(); ++it) {
            delete *it;
        }
    }

    // object, deleted when the test ends, before the live objects it may name.
    template <class T>
    T* Own(T* object)
    {
        m_owned.push_back(object);
        return object;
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

    // Deletes object, one of MakeLive's, before the test ends.
    void DestroyLive(cObject* object)
    {
        m_live.erase(std::find(m_live.begin(), m_live.end(), object));
        delete object;
    }

    // Writes object, then reads it into into; the read's answer.
    template <class T>
    bool RoundTrip(const cBase& object, T& into)
    {
        return StoreAndRead(m_folder.Path("object.dat"), object, into);
    }

    // The participants of a frame: initiator first.
    void SetParticipants(std::initializer_list<cBase*> objects)
    {
        int number = 0;
        for (cBase* object : objects) {
            m_params.SetParticipant(number++, object);
        }
    }

    const TemporaryDataFolder m_folder;

private:
    std::vector<cBase*> m_owned;
    std::vector<cObject*> m_live;
    uint32_t m_lastGuid = 0;
};
