#pragma once

// eFluidVolume: a volume of fluid, its shape a BSP tree whose solid is the fluid, with the
// fluid's density and additional drag. Owned by its room (or dynamic fluid), it owns its
// tree. Read with its room on the loader thread, queried on the main thread.

#include "cFoundation/object/cBasePtr.h"
#include "cFoundation/object/cReflected.h"

class eBspTree;
class mVec3;

class eFluidVolume : public cReflected<eFluidVolume, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eFluidVolume", .friendlyName = "FluidVolume", .id = 603};
    static constexpr unsigned int kVersion = 1; // of the volume's own block, the only one read
    static constexpr unsigned int kNewestOldVersion = 3; // of the form inside old rooms

    explicit eFluidVolume(cBase* owner) : cReflected(owner), m_pBspTree(this) {}
    eFluidVolume(const eFluidVolume&) = delete;
    // The density, the drag and a copy of the tree owned by this volume.
    eFluidVolume& operator=(const eFluidVolume& source) = default;

    // Stored: the tree (embedded), density, drag. Version 1 only; another, or a tree that
    // fails, is skipped and gives false with the volume as it was.
    static const cFields& Fields();
    // The form inside rooms of versions 2 and 3: a nested block of version 1 to 3, the
    // tree (embedded from version 3, in its old form before), density, drag (version 1:
    // one more float, dropped). The tree is made in the pool that holds the volume. False
    // (logged, skipped) for another version or a tree that fails; the volume keeps what
    // it held.
    bool ReadOld(cReadBlock& block);

    // Whether point, in the tree's frame, lies in the fluid (the tree's solid); false
    // without a tree.
    bool Contains(const mVec3& point) const;

    const eBspTree* GetBspTree() const;
    // Destroys the old tree; tree becomes owned by this volume.
    void SetBspTree(eBspTree* tree);
    float GetDensity() const { return m_fDensity; }
    void SetDensity(float density) { m_fDensity = density; }
    float GetAdditionalDrag() const { return m_fAdditionalDrag; }
    void SetAdditionalDrag(float drag) { m_fAdditionalDrag = drag; }

private:
    // The tree's form: embedded, made in the pool that holds the volume. The tree is owned,
    // not referenced: the volume's visit does not reach it.
    void WriteTree(cWriteBlock& block) const;
    bool ReadTree(cReadBlock& block);

    cBasePtrT<eBspTree> m_pBspTree; // owned
    float m_fDensity = 1.0f;
    float m_fAdditionalDrag = 0.0f;
};

extern template class cReflected<eFluidVolume, cBase>;
