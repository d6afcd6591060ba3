#pragma once

// gcDoObjectLoad: "Object Load", the script statement that loads entity templates into the
// running map while it plays and deletes them again: it opens a batch (LoadBegin), queues
// templates whose GUIDs a table template's cells hold (LoadFromTable), closes the batch
// (LoadEnd), and later deletes what was loaded into a group (DeleteLoaded). The loading and
// the deleting are the map's (gcMap); the entity named at LoadBegin or DeleteLoaded is told
// when they are done. Keeps no state; main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/data/gcTableTemplate.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include "cFoundation/object/cHandle.h"

#include <cstdint>

class gcDoObjectLoad : public cReflected<gcDoObjectLoad, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoObjectLoad", .friendlyName = "Object Load", .id = 586};
    static constexpr unsigned int kVersion = 3;
    static constexpr unsigned int kOldestVersion = 1;

    // "Op".
    enum gcOp : int32_t {
        kLoadFromTable = 0,
        kDeleteLoaded = 1,
        kLoadBegin = 2,
        kLoadEnd = 3,
    };

    explicit gcDoObjectLoad(cBase* owner) : cReflected(owner) {}

    // Forwards the operation to the current map; every failing lookup (no table, a row or
    // column outside it, a cell without a GUID, no map) does nothing. Always 1.
    float Evaluate() const override;
    // "Object<op>( <group>, <table>[<row>, <column>] )" for LoadFromTable, the group alone
    // for DeleteLoaded, nothing for LoadBegin and LoadEnd.
    void GetText(gcText& out) const override;

    gcOp GetOp() const { return m_Op; }
    void SetOp(gcOp op) { m_Op = op; }
    void SetTableTemplate(const cHandleT<gcTableTemplate>& table) { m_TableTemplate = table; }
    gcDesiredValue& GetGroup() { return m_Group; }
    const gcDesiredValue& GetGroup() const { return m_Group; }
    gcDesiredValue& GetTableRow() { return m_TableRow; }
    gcDesiredValue& GetTableColumn() { return m_TableColumn; }
    gcDesiredEntity& GetEntityNotify() { return m_EntityNotify; }
    const gcDesiredEntity& GetEntityNotify() const { return m_EntityNotify; }

    static const cFields& Fields();

private:
    bool ShowsGroup() const { return m_Op == kLoadFromTable || m_Op == kDeleteLoaded; }
    bool ShowsTable() const { return m_Op == kLoadFromTable; }
    bool ShowsEntity() const { return m_Op == kDeleteLoaded || m_Op == kLoadBegin; }
    // The GUID the table's cell at row and column holds; empty when there is none.
    cGUID CellGUID() const;

    gcOp m_Op = kLoadFromTable;
    cHandleT<gcTableTemplate> m_TableTemplate;
    gcDesiredValue m_Group {this}; // object group of the loaded objects, 0 or 1
    gcDesiredValue m_TableRow {this};
    gcDesiredValue m_TableColumn {this};
    gcDesiredEntity m_EntityNotify {this}; // told when a batch or a deletion is done
};

extern template class cReflected<gcDoObjectLoad, gcAction>;
