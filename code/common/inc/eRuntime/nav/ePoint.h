#pragma once

// ePoint: a named frame placed by the level designer (a destination, spawn or camera
// position for scripts), with the colour the tools draw it in.

#include "eRuntime/system/eResourceGroup.h"
#include "eRuntime/view/eColor.h"

#include "cFoundation/object/cObject.h"
#include "mAlgebra/mOCS.h"

class ePoint : public cReflected<ePoint, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "ePoint", .friendlyName = "Point", .id = 67,
        .dataDirectory = "Points", .fileExtension = "pnt", .flags = 0};
    static constexpr unsigned int kVersion = 2; // of the stored block, the only one read
    static constexpr uint32_t kDefaultColor = 0xFF4000;

    explicit ePoint(cBase* owner) : cReflected(owner) {}
    ePoint& operator=(const ePoint& source);

    // "General" (after cNamed's): "Display Color". Stored: the position, the three basis
    // rows, the colour.
    static const cFields& Fields();

    const mOCS& GetFrame() const { return m_frame; }
    void SetFrame(const mOCS& frame) { m_frame = frame; }
    eColor GetDisplayColor() const { return m_displayColor; }

private:
    mOCS m_frame = mOCS::Identity();
    eColor m_displayColor {kDefaultColor};
};

class ePointGroup : public eResourceGroup<ePointGroup, ePoint, 68, "ePointGroup"> { using eResourceGroup::eResourceGroup; };

extern template class cReflected<ePoint, cObject>;
extern template class cReflected<ePointGroup, cGroup>;
