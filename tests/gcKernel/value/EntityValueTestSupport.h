#pragma once

// For the tests of the values that address an entity's controllers: a script frame whose
// initiator is the entity, so that the values' "<Initiator>" reference finds it, and the
// value's text. Main test thread.

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcExpression.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/gcText.h"

#include <string>

// The running script's frame while the object lives, with entity as its initiator.
class tInitiatorFrame {
public:
    explicit tInitiatorFrame(gcEntity* entity) : m_params(entity, nullptr, nullptr), m_frame(nullptr, m_params, m_data) {}
    tInitiatorFrame(const tInitiatorFrame&) = delete;
    tInitiatorFrame& operator=(const tInitiatorFrame&) = delete;

private:
    gcEventParams m_params;
    gcEventStackData m_data;
    gcEvent::gcStack m_frame;
};

inline std::string ValueText(const gcExpression& value)
{
    char line[gcText::kLineSize] = "";
    gcText text(line);
    value.GetText(text);
    return line;
}
