#pragma once

// What the script targets and their seed writer share. ScriptData: the script data that the
// seeds' scripts name (a function, a variable, a constant, an external variable, a state
// machine with one function and one state, and a dialog with one widget, under fixed GUIDs
// and ids), live in groups of a pool of its own as data
// loaded from files of its own would be, so that the targets' reads find what the seeds
// reference. InspectEvent: what the targets ask of an event that read: its text, the text of
// each expression with its operands, the line-number search, the reachability walk, the
// reference visit and a copy, deleted at once. Nothing is run.

#include "gcKernel/script/gcConstant.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcExpression.h"
#include "gcKernel/script/gcExternalVariable.h"
#include "gcKernel/script/gcFunction.h"
#include "gcKernel/script/gcStateMachine.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/script/gcVariable.h"
#include "gcKernel/ui/gcUIDialog.h"

#include "cFoundation/memory/cDynamicMemPool.h"

#include <cstdint>
#include <initializer_list>

namespace fuzz {

class ScriptData {
public:
    ScriptData()
    {
        alert = gcStateFunction::New(&m_pool, machine);
        alert->SetName("Alert");
        alert->SetHandle(cSubHandleT<gcStateFunction>(0x5EED0000u)); // index 0, its slot
        machine->AddFunction(alert);
        watch = gcState::New(&m_pool, machine);
        watch->SetName("Watch");
        watch->SetHandle(cSubHandleT<gcState>(0x5EEF0000u)); // index 0, its slot
        machine->AddState(watch);
        play = dialog->GetControl(dialog->CreateControl(gcUIWidgetGroup::Type()));
        play->SetName("Play");
        play->SetHandle(cSubHandleT<gcUIWidget>(0x5EED0000u)); // index 0, its slot
    }
    ~ScriptData()
    {
        for (cGroup* const group : std::initializer_list<cGroup*> {m_functions, m_variables, m_constants, m_externalVariables, m_machines, m_dialogs}) {
            delete group;
        }
    }
    ScriptData(const ScriptData&) = delete;
    ScriptData& operator=(const ScriptData&) = delete;

private:
    template <class Group, class T>
    T* Add(Group* group, const char* name, uint32_t guid)
    {
        T* const object = T::New(&m_pool, nullptr);
        object->SetName(name);
        group->AddObject(object, cGUID(guid, 0x5EED), false, false);
        return object;
    }

    cDynamicMemPool m_pool {"fuzz ScriptData", 1u << 18, 0};
    gcFunctionGroup* m_functions = gcFunctionGroup::New(&m_pool, nullptr);
    gcVariableGroup* m_variables = gcVariableGroup::New(&m_pool, nullptr);
    gcConstantGroup* m_constants = gcConstantGroup::New(&m_pool, nullptr);
    gcExternalVariableGroup* m_externalVariables = gcExternalVariableGroup::New(&m_pool, nullptr);
    gcStateMachineGroup* m_machines = gcStateMachineGroup::New(&m_pool, nullptr);
    gcUIDialogGroup* m_dialogs = gcUIDialogGroup::New(&m_pool, nullptr);

public:
    gcFunction* const function = Add<gcFunctionGroup, gcFunction>(m_functions, "Heal", 1);
    gcVariable* const variable = Add<gcVariableGroup, gcVariable>(m_variables, "Health", 2);
    gcConstant* const constant = Add<gcConstantGroup, gcConstant>(m_constants, "MaxHealth", 3);
    gcExternalVariable* const externalVariable = Add<gcExternalVariableGroup, gcExternalVariable>(m_externalVariables, "Score", 4);
    gcStateMachine* const machine = Add<gcStateMachineGroup, gcStateMachine>(m_machines, "Guard", 5);
    gcUIDialog* const dialog = Add<gcUIDialogGroup, gcUIDialog>(m_dialogs, "Menu", 6);
    gcStateFunction* alert = nullptr;
    gcState* watch = nullptr;
    gcUIWidget* play = nullptr; // the dialog's widget
};

inline void InspectEvent(gcEvent& event, cMemPool* pool)
{
    char line[gcText::kLineSize] = "";
    gcText text(line);
    event.GetText(text);
    gcExpressionList& list = event.GetExpressions();
    for (int i = 0; i < list.GetCount(); ++i) {
        list.GetExpression(i)->GetTextRecursive(text);
    }
    int counter = 0;
    list.GetExprForLineNumber(1 << 20, counter);
    bool unreachable = false;
    list.VisitExpr([](gcExpression*, bool, void*) {}, unreachable, nullptr);
    event.VisitReferences(0, nullptr, nullptr, nullptr, 0);
    delete event.Copy(pool, nullptr);
}

} // namespace fuzz
