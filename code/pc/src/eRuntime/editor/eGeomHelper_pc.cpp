#include "eRuntime/editor/eGeomHelper.h"

#include "eRuntime/editor/eGeomHelperMtl.h"
#include "eRuntime/render/device/ePixelShader.h"
#include "eRuntime/render/device/eVertexShader.h"

void eGeomHelper::BeginRender(const eCamera& /*camera*/)
{
    s_pPrevPixelShader = ePixelShader::s_pCurrentPixelShader;
    s_pPrevVertexShader = eVertexShader::s_pCurrentVertexShader;
    s_pPrevMaterial = eMaterial::GetLastMaterial();
    // Forgotten, not unapplied: EndRender applies it again over the helper state.
    eMaterial::ClearLastMaterial();
    const eGeomHelperMtl* const material = eGeomHelperMtl::Get();
    if (material != nullptr) {
        material->ApplyStatic(nullptr, nullptr);
    }
}

void eGeomHelper::EndRender(const eCamera& /*camera*/)
{
    const eGeomHelperMtl* const material = eGeomHelperMtl::Get();
    if (material != nullptr) {
        material->Unapply();
    }
    // Each program's Apply binds only when it is not current, the pixel one with the
    // override in its place and only where pixel programs are in use.
    if (s_pPrevVertexShader != nullptr) {
        s_pPrevVertexShader->Apply();
    }
    if (s_pPrevPixelShader != nullptr) {
        s_pPrevPixelShader->Apply();
    }
    if (s_pPrevMaterial != nullptr) {
        s_pPrevMaterial->Apply(nullptr, nullptr);
    }
    s_pPrevVertexShader = nullptr;
    s_pPrevPixelShader = nullptr;
    s_pPrevMaterial = nullptr;
}
