/*
 * Describes, loads and copies the model material for shadow or light volumes, steered by two
 * switches: which faces are drawn and which kind of volume it is. Editing either switch runs
 * CreateData, as do construction, loading and assignment. The flags and culling records that the
 * fill material lists are not offered here.
 */
#include "eRuntime/render/material/eShadowVolumeModelMtl.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eShadowVolumeModelMtl, eModelMtl>;

const cFields& eShadowVolumeModelMtl::Fields()
{
    using T = eShadowVolumeModelMtl;
    static const cFieldTable<5> s_fields("General", eGeomMtl::Properties(), {
        cField<&T::m_bDrawFrontFaces>(cPropertyKind_Bool, "Draw Front Faces", "")
            .Shown([](cPropertyDesc& record) { record.OnChanged<&eMaterial::CreateData>(); }),
        cField<&T::m_bDrawAsShadowVolume>(cPropertyKind_Bool, "Draw As Shadow Vlume",
            "If True, Shadow Volume, False Light Volume")
            .Shown([](cPropertyDesc& record) { record.OnChanged<&eMaterial::CreateData>(); }),
        cProperty(eModelMtl::BlendModeRecord()),
        cProperty(eModelMtl::DiffuseColorRecord("Color")),
        ePlatformBlock<T>(),
    });
    return s_fields;
}

bool eShadowVolumeModelMtl::OnRead(unsigned int /*version*/)
{
    // Set before CreateData, so that whatever is built after a load already sees it.
    SetNoFadeTransition();
    CreateData();
    return true;
}

eShadowVolumeModelMtl::eShadowVolumeModelMtl(cBase* owner) : cReflected(owner) { CreateData(); }

eShadowVolumeModelMtl& eShadowVolumeModelMtl::operator=(const eShadowVolumeModelMtl& source)
{
    eModelMtl::operator=(source);
    // Both switches must be copied before CreateData, or it would run with the old ones.
    m_bDrawFrontFaces = source.m_bDrawFrontFaces;
    m_bDrawAsShadowVolume = source.m_bDrawAsShadowVolume;
    CreateData();
    return *this;
}

// A null source or one of another type is skipped without notice.
void eShadowVolumeModelMtl::AssignCopy(const cBase* source)
{
    if (source != nullptr && source->IsA(Type())) {
        *this = static_cast<const eShadowVolumeModelMtl&>(*source);
    }
}
