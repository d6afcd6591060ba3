#pragma once

// A flame template of the tests: the smallest whole one, since each container kind derives
// its own and none is built here.

#include "gcKernel/fire/gcFlameTemplate.h"

class tFlameTemplate : public gcFlameTemplate {
public:
    using gcFlameTemplate::gcFlameTemplate;

    static tFlameTemplate* New(cMemPool* pool) { return new (pool, __FILE__, __LINE__) tFlameTemplate(nullptr); }

protected:
    void AssignCopy(const cBase* source) override
    {
        gcFlameTemplate::operator=(static_cast<const gcFlameTemplate&>(*source));
    }
};

#include "gcKernel/fire/gcFireCont.h"
#include "gcKernel/fire/gcFireContTemplate.h"
#include "gcKernel/fire/gcFireNode.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/geom/eGeomTemplate.h"

#include <functional>
#include <string>
#include <vector>

// object's Read of the file at path, in pool; false when the file does not open.
inline bool ReadFrom(const std::string& path, cBase& object, cMemPool* pool)
{
    cFile file;
    return file.Open(path.c_str()) && object.Read(file, pool);
}

// The block of a cObject with no fields, as every fire data class's base part starts.
inline void WriteEmptyObjectPart(cFile& file)
{
    const cObject part(nullptr);
    part.cObject::Write(file);
}

// A container template's base block around an empty object part, as each kind template's
// own block starts.
inline void WriteContainerTemplateBase(cFile& file)
{
    const cWriteBlock base(file, gcFireContTemplate::kVersion);
    WriteEmptyObjectPart(file);
}

// A flame template's base block: heat, radius (metres), no geometries.
inline void WriteFlameTemplateBase(cFile& file, float heat, float radius)
{
    cWriteBlock base(file, gcFlameTemplate::kVersion);
    WriteEmptyObjectPart(file);
    base.Write(heat);
    base.Write(radius);
    cArray<cHandleT<eGeomTemplate>>().Write(base);
    cHandleT<eGeomTemplate>().Write(base);
}

// A flame template of heat rate heat and radius radius.
inline tFlameTemplate* MakeFlameTemplate(cMemPool* pool, float heat, float radius)
{
    tFlameTemplate* const flameTemplate = tFlameTemplate::New(pool);
    const cPropertyGroup& properties = *gcFlameTemplate::Properties();
    properties.FindProperty("Heat")->SetValue(*flameTemplate, heat);
    properties.FindProperty("Radius")->SetValue(*flameTemplate, radius);
    return flameTemplate;
}

// A container kind of the tests: it logs the heat and water it receives ("heat 5 queried",
// "water 2"), emits its burning nodes' heat as the kinds do, and lets a test count flames.
// Registered with the fire manager's manager of kind when Join is called.
class tFireCont : public cReflected<tFireCont, gcFireCont> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tFireCont", .friendlyName = "Test Fire Cont", .id = 699};

    explicit tFireCont(cBase* owner) : cReflected(owner) {}
    ~tFireCont() override
    {
        if (m_bJoined) {
            Unregister();
        }
    }

    void Join(EType kind)
    {
        Register(kind);
        m_bJoined = true;
    }
    void ApplyHeat(float amount, const mVec3& /*centre*/, float /*radius*/, bool queried) override
    {
        m_log.push_back("heat " + Number(amount) + (queried ? " queried" : ""));
        if (m_bIgnitesOnHeat && !IsBurning()) {
            AddFlame(amount);
        }
    }
    void EmitHeatTo(gcFireCont* target, float seconds) override
    {
        for (const gcFireNode& node : m_nodes) {
            if (node.m_bBurning) {
                target->ApplyHeat(node.m_fHeatRate * seconds, node.GetPos(), node.m_fRadius, true);
            }
        }
    }
    void ApplyWater(float amount, const mVec3& /*centre*/, float /*radius*/) override
    {
        m_log.push_back("water " + Number(amount));
    }
    // With m_bAsksForOwnerSteps it asks for its owner steps twice in each visit.
    void Update(float period, float /*scaledPeriod*/) override
    {
        m_log.push_back("update " + Number(period));
        if (m_bAsksForOwnerSteps) {
            RequestOwnerSteps();
            RequestOwnerSteps();
        }
    }
    void RunOwnerSteps() override
    {
        m_log.push_back("owner steps");
        if (m_onOwnerSteps) {
            m_onOwnerSteps();
        }
    }
    void OnEntityMoved() override { m_log.push_back("moved"); }
    void Reset(cMemPool* pool, bool full) override
    {
        m_log.push_back("reset");
        gcFireCont::Reset(pool, full);
    }
    using gcFireCont::AddFlame;
    using gcFireCont::RemoveFlame;
    using gcFireCont::SetAABBox;

    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log;
        log.swap(m_log);
        return log;
    }

    std::vector<gcFireNode> m_nodes;
    bool m_bIgnitesOnHeat = false; // heat lights one flame of its amount
    bool m_bAsksForOwnerSteps = false;
    std::function<void()> m_onOwnerSteps; // what its owner's scripts do

private:
    static std::string Number(float value)
    {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.') {
            text.pop_back();
        }
        return text;
    }

    std::vector<std::string> m_log;
    bool m_bJoined = false;
};

// Makes tFireConts.
class tFireContTemplate : public cReflected<tFireContTemplate, gcFireContTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tFireContTemplate", .friendlyName = "Test Fire Cont Template",
        .id = 352};

    explicit tFireContTemplate(cBase* owner) : cReflected(owner) {}
    const cType* GetInstanceType() const override { return tFireCont::Type(); }
};

extern template class cReflected<tFireCont, gcFireCont>;
extern template class cReflected<tFireContTemplate, gcFireContTemplate>;
