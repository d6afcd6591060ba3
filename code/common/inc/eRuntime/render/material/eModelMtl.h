#pragma once

// eModelMtl: the base of the materials of model meshes: the diffuse and emissive colours
// every model material has, the vertex program for meshes without a colour stream, the
// per-draw transform and lighting constants all model kinds share, the property records
// the kinds pick from and the platform chunk that carries another platform's settings.
// Owns nothing beyond eGeomMtl's; threads as eMaterial (made and read on the loader
// thread too, drawn on the main thread).

#include "eRuntime/render/material/eGeomMtl.h"
#include "eRuntime/view/eColor.h"

#include "eRuntime/render/material/eMaterialXboxSettings.h"

#include "cFoundation/object/cBasePtr.h"

class eShaderConstantBlock;
class eTexCoordGen;
class mOCS;
struct eDrawInfo;

class eModelMtl : public cReflected<eModelMtl, eGeomMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eModelMtl", .friendlyName = "Model Material", .id = 19,
        .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of the model material's own block, the only one read

    // Bits of ApplyDynamic's flags.
    enum eDynamicFlags : unsigned int {
        kDynamic_Transforms = 0x01, // write the transforms
        kDynamic_Silhouette = 0x08, // added by the silhouette kind; no effect on the shared step
        kDynamic_KeepLighting = 0x10, // leave the lighting constants as they are
    };

    // The defaults every model material starts from: white diffuse, no emissive colour.
    explicit eModelMtl(cBase* owner) : cReflected(owner) {}
    // The geometry-material part, both colours, the colourless vertex program and a copy
    // of source's settings of its own.
    eModelMtl& operator=(const eModelMtl& source);

    // The diffuse and the emissive colour as 32-bit values; the kinds show them.
    static const cFields& Fields();

    // The row of a kind's field table that visits the settings, which the kind's platform
    // chunk stores: for the kinds that list "Xbox Settings". Neither stored nor shown.
    class cSettingsVisitRow : public cFieldEntry {
    public:
        cSettingsVisitRow()
        {
            m_visit = [](cBase& object, const cVisit& visit) {
                visit.Referenced(static_cast<eModelMtl&>(object).m_pXboxSettings.Get(), &object);
            };
        }
    };

    eColor GetDiffuseColor() const { return m_diffuseColor; }
    void SetDiffuseColor(eColor color) { m_diffuseColor = color; }
    eColor GetEmissiveColor() const { return m_emissiveColor; }
    void SetEmissiveColor(eColor color) { m_emissiveColor = color; }
    // The program for vertices without a colour stream; GetVertexShader() is the one with
    // it. Model drawing picks one per draw. Not stored: CreateData chooses it.
    const eVertexShader* GetVertexShaderNoColor() const { return m_pVertexShaderNoColor; }
    // The program model drawing uses: GetVertexShader() for vertices with a colour stream,
    // GetVertexShaderNoColor() otherwise.
    const eVertexShader* ChooseVertexShader(bool colourStream) const
    {
        return colourStream ? GetVertexShader() : m_pVertexShaderNoColor;
    }
    // What a camera with material override number variant draws in place of this material:
    // the entry of that number in the override list when it resolves to a model material,
    // else this material.
    const eModelMtl* GetCameraVariant(int variant) const;
    // The first of a cull's override materials that is a model material; null when none is.
    static const eModelMtl* FindFirst(int count, const cHandleT<eMaterial>* materials);
    // The three programs at once: for the kinds' CreateData and for settings that choose them.
    void SetPrograms(const eVertexShader* colour, const eVertexShader* noColour, const ePixelShader* pixel)
    {
        m_pVertexShader = colour;
        m_pVertexShaderNoColor = noColour;
        m_pPixelShader = pixel;
    }

    // Sets the per-draw state of one queued draw of a model: frame is the geometry's
    // local-to-world frame, positionScale turns vertex units into local units, flags are
    // eDynamicFlags, lightColor the light at the geometry.
    virtual void ApplyDynamic(const eDrawInfo& record, const mOCS& frame, float positionScale, unsigned int flags,
                              eColor lightColor) const = 0;

    // The property records the concrete kinds list; each rebuilds the material's data.
    static cPropertyDesc FlagsRecord();
    static cPropertyDesc CullFlagsRecord();
    static cPropertyDesc BlendModeRecord();
    // name: "Diffuse Color" or "Color".
    static cPropertyDesc DiffuseColorRecord(const char* name);
    static cPropertyDesc EmissiveColorRecord();
    // slots: the kind's "Textures" table, naming its texture slots.
    static cPropertyDesc TexturesRecord(const cEnum* slots);
    // "Xbox Settings": the owned settings object of the kinds that carry one.
    static cPropertyDesc XboxSettingsRecord();

    // Another platform's settings, owned; only the kinds that list "Xbox Settings" store
    // them. Setting one deletes the one held before.
    eMaterialXboxSettings* GetXboxSettings() const { return m_pXboxSettings.Get(); }
    void SetXboxSettings(eMaterialXboxSettings* settings) { m_pXboxSettings = settings; }

protected:
    // The shared first step of every ApplyDynamic: the transforms into every model family's
    // block that has them (with kDynamic_Transforms) and the lighting (unless
    // kDynamic_KeepLighting). Uploads nothing.
    void ApplyCommonDynamic(const eDrawInfo& record, const mOCS& frame, float positionScale, unsigned int flags,
                            eColor lightColor) const;

    // What a two-row texture matrix of a model block maps texture coordinates with.
    enum class eTexMatrix {
        Identity, // (u, v) as they are
        Generator, // the generator's matrix at the engine time; the identity without one
        SphereMap, // a camera-space normal to (0.5 + 0.5 nx, 0.5 - 0.5 ny)
    };
    // Writes the two rows of that matrix from row on. Main thread, with vertex programs.
    static void WriteTexMatrix(eShaderConstantBlock& block, uint32_t row, eTexMatrix kind,
                               const eTexCoordGen* generator = nullptr);
    // Writes a colour as four floats of 0 to 1, its alpha times opacity.
    static void WriteColor(eShaderConstantBlock& block, uint32_t row, eColor color, float opacity);

    // The pc platform chunk of the kinds that carry settings: one block of version 2
    // holding the settings as an embedded object.
    void WriteSettingsChunk(cFile& file) const;
    // Reads that chunk into the settings (replacing what they were) from version 2 on; an
    // older chunk is skipped and leaves them as they were. False for a bad chunk or
    // settings that do not read.
    bool ReadSettingsChunk(cFile& file, cMemPool* pool);
    // ReadSettingsChunk as the platform-block row of a kind's field table calls it:
    // ePlatformBlock<T, &eModelMtl::ReadSettingsRow<T>>.
    template <class T>
    static bool ReadSettingsRow(T& material, cFile& file)
    {
        return material.ReadSettingsChunk(file, nullptr);
    }
    // Clears the three programs and lets the settings, if any, choose them: true when they
    // chose all three, else the kind chooses every one.
    bool SelectSettingsPrograms();
    // The read of a generator embedded in a kind's block, for its row's ReadBy: a generator
    // that does not read keeps its fields and the read goes on (it is a block of its own, so
    // what follows is still found).
    static bool ReadGeneratorInPlace(eTexCoordGen& generator, cReadBlock& block);
    // Logs the performance warning of kind (its short name, as "OnePassModelMtl") when
    // generator exists and moves nothing.
    void WarnOfIdentity(const char* kind, const eTexCoordGen* generator) const;
    // Deletes the settings.
    void FreeSettings() { m_pXboxSettings = nullptr; }

    const eVertexShader* m_pVertexShaderNoColor = nullptr; // not owned; chosen with m_pVertexShader

private:
    void AssignCopy(const cBase* source) override = 0;

    eColor m_diffuseColor {0xFFFFFFFFu};
    eColor m_emissiveColor {0u};
    cBasePtrT<eMaterialXboxSettings> m_pXboxSettings {this};
};

extern template class cReflected<eModelMtl, eGeomMtl>;
