#include "eRuntime/effect/eDynamicFluidTemplate.h"

#include "eRuntime/collision/eBspTree.h"
#include "eRuntime/effect/eDynamicFluid.h"

#include "cFoundation/memory/cMemPool.h"

template class cReflected<eDynamicFluidTemplate, eDynamicGeomTemplate>;

eDynamicFluidTemplate::~eDynamicFluidTemplate() { delete m_pBspTree; }

eDynamicFluidTemplate& eDynamicFluidTemplate::operator=(const eDynamicFluidTemplate& source)
{
    if (this != &source) {
        eDynamicGeomTemplate::operator=(source);
        const eBspTree* const tree = source.m_pBspTree;
        SetBspTree(tree != nullptr ? static_cast<eBspTree*>(tree->Copy(cMemPool::GetPoolFromPtr(this), this)) : nullptr);
    }
    return *this;
}

const cType* eDynamicFluidTemplate::GetInstanceType() const { return eDynamicFluid::Type(); }

void eDynamicFluidTemplate::SetBspTree(eBspTree* tree)
{
    if (tree != m_pBspTree) {
        delete m_pBspTree;
        m_pBspTree = tree;
    }
}
