#pragma once

// eBspTreeHelper: a helper gizmo of a BSP tree's hull data, each triangle shaded. It keeps
// a pointer only: the tree must outlive the frame it is drawn in. A value like every
// gizmo; main thread only.

#include "eRuntime/editor/eGeomHelper.h"

class eBspTree;

class eBspTreeHelper : public eGeomHelper {
public:
    // No tree, identity frame.
    eBspTreeHelper() = default;
    eBspTreeHelper(const eBspTree* tree, const mOCS& frame, unsigned int colour, unsigned int flags);

    eGeomHelper* Clone() const override;
    const eBspTree* GetTree() const { return m_pTree; }

protected:
    void DrawHelper(const eCamera& camera) const override;

private:
    static constexpr float kBoundingRadius = 10000.0f;

    const eBspTree* m_pTree = nullptr; // not owned
};
