#pragma once

// eMaterial: the base of every render material: blend mode, two texture slots, the shaders
// and the platform data (eMaterialData, owned, never shared) that the concrete material's
// platform side makes. The statics remember the material applied last, so that consecutive
// draws of one material apply it once; they belong to the main thread. Materials themselves
// may be constructed and read on the loader thread.

#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cPropertyDesc.h"

class cEnum;
class cMemPool;
class eCamera;
class eMaterialData;
class ePixelShader;
class eShaderConstantBlock;
class eTexture;
class eVertexShader;
class eWorld;

// The property kind of references to materials.
inline constexpr cPropertyKind cPropertyKind_Material = cPropertyKind(52);

class eMaterial : public cReflected<eMaterial, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eMaterial", .friendlyName = "Material", .id = 16,
        .dataDirectory = "Materials", .fileExtension = "mtl", .flags = 5, .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of the material's own block
    static constexpr int kNumTextures = 2; // sampler stages 0 and 1

    // How the material's output is blended into the target.
    enum eBlendMode : int {
        kBlendNone = 0,
        kBlendTransparent = 1,
        kBlendAdd = 2,
        kBlendSubtract = 3,
    };

    explicit eMaterial(cBase* owner) : cReflected(owner) {}
    // Frees the platform data first.
    ~eMaterial() override;
    // The object part, blend mode, textures and shaders; the platform data is copied into
    // this material's own.
    eMaterial& operator=(const eMaterial& source);

    // The blend mode as a 32-bit integer; the textures are visited, not stored. Its group
    // "General" shows nothing of its own: the subclasses declare the editable fields.
    static const cFields& Fields();

    // The row of a kind's field table that stores texture slot Slot as its handle: a
    // texture that is not loaded leaves the slot empty and the material readable. Neither
    // shown (the kinds' "Textures" record shows the slots) nor visited (the material visits
    // both slots).
    template <int Slot>
    class cTextureRow : public cFieldEntry {
        static_assert(Slot >= 0 && Slot < kNumTextures, "eMaterial: a texture slot");

    public:
        cTextureRow()
        {
            m_write = [](const cBase& object, cWriteBlock& block) {
                static_cast<const eMaterial&>(object).m_textures[Slot].Write(block);
            };
            m_read = [](cBase& object, cReadBlock& block) {
                static_cast<void>(static_cast<eMaterial&>(object).m_textures[Slot].Read(block));
                return true;
            };
        }
        // Its place in the block, for a table whose rows all give theirs.
        cTextureRow& StoredAt(int place)
        {
            m_storedAt = place;
            return *this;
        }
    };

    eBlendMode GetBlendMode() const { return m_blendMode; }
    void SetBlendMode(eBlendMode mode) { m_blendMode = mode; }
    const cHandleT<eTexture>& GetTexture(int stage) const { return m_textures[stage]; }
    void SetTexture(int stage, const cHandleT<eTexture>& texture) { m_textures[stage] = texture; }
    const eVertexShader* GetVertexShader() const { return m_pVertexShader; }
    const ePixelShader* GetPixelShader() const { return m_pPixelShader; }
    eMaterialData* GetMaterialData() const { return m_pMaterialData; }

    // Set and reset the device state of the material for the draws that follow.
    virtual void Apply(const eCamera* camera, const eWorld* world) const = 0;
    virtual void Unapply() const = 0;
    // Rebuilds the material's own device data and shaders from its fields: at construction,
    // after a Read or a copy, and as the change callback of every property record.
    virtual void CreateData() = 0;

    // Makes this the applied material: nothing when it already is (whatever the camera),
    // else the previous one is unapplied, the virtual textures are prepared for camera and
    // this material is applied.
    void ApplyStatic(const eCamera* camera, const eWorld* world) const;

    // Frame start: no material applied, no camera's virtual textures prepared.
    static void BeginRender();
    // Unapplies the current material, if any, and forgets it.
    static void Flip();
    // Forgets the current material without unapplying it, so the next ApplyStatic applies.
    static void ClearLastMaterial();
    static const eMaterial* GetLastMaterial() { return s_pLastMaterial; }
    static bool Initialize() { return true; }
    static void Uninitialize() {}

    // The first step of every Apply: blend factors and depth test, write and comparison of
    // data on the device, each state object bound only when it changes. The overdraw view
    // draws additively with depth comparison always, alpha blending on and fog off
    // instead. Neither the alpha test nor the blend switch is set here.
    static void ApplyMaterialData(const eMaterialData& data);
    // Binds texture to pixel stage, its own Apply or the null texture for none, unless it
    // is that stage's current texture already; then it is current there.
    static void ApplyTexture(int stage, const eTexture* texture, const eCamera* camera, const eWorld* world);

protected:
    // The slot itself, for the kinds that read a handle straight into it (a handle reads
    // into the pool that holds it).
    cHandleT<eTexture>& GetTextureSlot(int stage) { return m_textures[stage]; }
    // Copies source's platform data into this material's own (made on first use, in the
    // pool that holds this material); nothing for null.
    void CopyMaterialData(const eMaterialData* source);
    // Frees the platform data and forgets it.
    void PlatformFree();
    // The pool the platform data goes into: the one this material's pool registers under
    // the video-data key, else this material's own; null outside every pool.
    cMemPool* GetMaterialDataPool() const;

    // With pixel programs available: the pixel program (the override in its place while
    // one is set) and the textures of the first slots (both unless told), each slot at the
    // stage of its number and set only when it changes.
    void ApplyProgramAndTextures(const eCamera* camera, const eWorld* world, int slots = kNumTextures) const;
    // The per-draw upload: vertexBlock through the vertex program's constant buffer to
    // vertex slot 0 and, when given, pixelBlock through the pixel program's to pixel slot 0.
    void UploadConstants(const eShaderConstantBlock& vertexBlock, const eShaderConstantBlock* pixelBlock) const;

    const eVertexShader* m_pVertexShader = nullptr; // not owned; chosen by the concrete material
    const ePixelShader* m_pPixelShader = nullptr; // not owned
    eMaterialData* m_pMaterialData = nullptr; // owned

private:
    // Each concrete material copies through its own assignment and then rebuilds its data.
    void AssignCopy(const cBase* source) override = 0;
    // Brings the virtual textures of both slots up to date for camera and binds them.
    void ApplyVirtual(const eCamera* camera, const eWorld* world) const;

    eBlendMode m_blendMode = kBlendNone; // stored as a 32-bit integer
    cHandleT<eTexture> m_textures[kNumTextures];

    static const eMaterial* s_pLastMaterial; // main thread only
    static const eCamera* s_pLastVirtualTextureCamera;
};

// The table "Blend Mode".
const cEnum* cGetEnum(eMaterial::eBlendMode);

extern template class cReflected<eMaterial, cObject>;
