#pragma once

// eScreenLayerModelMtl: what the reflection and refraction materials share: two layers, the
// first a texture moved by an animated texture matrix, the second a screen-aligned texture
// mapped through the camera's own texture projection; which layer is which (the type) and
// how they blend (the blend choice), the generator and the second layer's colour. Not a
// registered class: each kind registers directly below eModelMtl and stores these fields
// inside its own block. Owns its embedded generator and what eModelMtl owns; threads as
// eMaterial.

#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/material/eModelMtl.h"
#include "eRuntime/render/material/eTexCoordGen.h"

#include <cstdint>

class eScreenLayerModelMtl : public eModelMtl {
public:
    // The texture slots.
    enum eTextures : int {
        kPass1 = 0,
        kPass2 = 1,
    };
    // The blend choices of both kinds (first / second); "Add / Add" makes the material
    // additive.
    static constexpr int32_t kNormalAdd = 0;
    static constexpr int32_t kNormalTransparent = 1;
    static constexpr int32_t kNormalSubtract = 2;
    static constexpr int32_t kAddAdd = 3;

    eColor GetDiffuseColor2() const { return m_diffuseColor2; }
    void SetDiffuseColor2(eColor color) { m_diffuseColor2 = color; }
    eTexCoordGen& GetTexCoordGen() { return m_texCoordGen; }
    const eTexCoordGen& GetTexCoordGen() const { return m_texCoordGen; }
    // The generator as the editor reaches it: the object itself, edited through its own
    // records.
    const eTexCoordGen* GetTexCoordGenObject() const { return &m_texCoordGen; }

    // The shared steps with both slots; with a camera, texMatrix0 from the generator at the
    // engine time and texMatrix1 the camera's texture projection onto itself (each
    // camera-space position onto its own screen position, once divided by w).
    void Apply(const eCamera* camera, const eWorld* world) const override;
    void Unapply() const override {}
    // The shared per-draw step, then materialColor (the first colour, its alpha times the
    // draw's opacity) and materialColor2 (the second colour as it is); uploads both blocks.
    void ApplyDynamic(const eDrawInfo& draw, const mOCS& localToWorld, float positionScale, unsigned int flags,
                      eColor lightColor) const override;

protected:
    // Where one kind's constants go and which programs it draws with.
    struct Family {
        eShaderConstantBlock* vertexBlock;
        eShaderConstantBlock* pixelBlock;
        uint32_t texMatrix0Row;
        uint32_t texMatrix1Row;
        uint32_t materialColorRow;
        uint32_t materialColor2Row;
        eMaterialPrograms::VertexPair (*selectVertex)(uint32_t type);
        const ePixelShader* add;
        const ePixelShader* transparent;
        const ePixelShader* subtract;
    };

    // type: the kind's default type.
    eScreenLayerModelMtl(cBase* owner, const Family& family, int32_t type);
    // The model-material part, the type, the blend choice, the generator's settings and the
    // second colour.
    eScreenLayerModelMtl& operator=(const eScreenLayerModelMtl& source);

    // "Diffuse Color 2" and "Texcoords", listed by both kinds: the records of the rows of
    // m_diffuseColor2 and m_texCoordGen in their field tables.
    static cPropertyDesc DiffuseColor2Record();
    static cPropertyDesc TexCoordsRecord();

    // The blend mode of the choice ("Add / Add" adds, the others write), the render state
    // and the programs of the type and the choice; with settingsFirst the settings may
    // choose the programs instead.
    void CreateLayerData(bool settingsFirst);

    // The fields each kind stores in its own block: the generator in place after the
    // texture slots, then the type and the blend choice; the second colour after the
    // kind's own fields.
    int32_t m_type; // the kind's eMaterialType
    int32_t m_blendMode = kNormalAdd; // the kind's blend choice
    eTexCoordGen m_texCoordGen {this};
    eColor m_diffuseColor2 {0xFFFFFFFFu}; // of the second layer

private:
    const Family& m_family;
};

// The table "Textures".
const cEnum* cGetEnum(eScreenLayerModelMtl::eTextures);
