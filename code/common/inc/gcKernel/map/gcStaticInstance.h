#pragma once

// gcStaticInstance: one piece of static geometry a region places: an instance of a static
// geometry template, with a scale and a "No Far Clip" switch (the geometry is then kept in
// the world's always-drawn bin). Owns its geometry, made from the template at each Reset;
// the template is referenced by handle. Stored inside its region's file; main thread.
// gcStaticInstanceGroup holds the static instances of one region.

#include "cFoundation/object/cObject.h"
#include "eRuntime/geom/eStaticGeomTemplate.h"
#include "eRuntime/system/eResourceGroup.h"

class eGeom;
class eWorld;

class gcStaticInstance : public cReflected<gcStaticInstance, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcStaticInstance", .friendlyName = "Static Instance", .id = 103,
        .dataDirectory = "StaticInstances", .fileExtension = "sti"};
    static constexpr unsigned int kVersion = 10; // of the stored block
    static constexpr unsigned int kOldestVersion = 9; // two more words, read and dropped

    explicit gcStaticInstance(cBase* owner) : cReflected(owner) {}
    gcStaticInstance(const gcStaticInstance&) = delete;
    ~gcStaticInstance() override;
    // The cObject part, the template, the scale and the switch; then a geometry of this
    // instance's own (Reset) at the source geometry's place, and, when the template
    // resolves, a fresh name made from the template's.
    gcStaticInstance& operator=(const gcStaticInstance& source);

    // The block: the object's, the template, the geometry as an embedded object, the scale
    // and the switch. Versions 9 and 10 are read; another, a failing object part or geometry
    // is skipped and gives false, without geometry.
    static const cFields& Fields();
    // After a read: Reset(pool, false), in the instance's pool.
    bool OnRead(unsigned int version);
    // After a read that fails: no geometry.
    void OnReadFailed();

    // With full, the base's reset first; then the geometry is brought in line with the
    // template (kept and reset when it is the template's, else made, replaced or removed)
    // and keeps its place, takes the scale and the switch; the instance takes the
    // template's name.
    void Reset(cMemPool* pool, bool full) override;

    // Only with geometry. On: the geometry joins world, placed and collidable; off: it
    // stops being either and leaves its world.
    void Activate(bool on, eWorld* world);

    const cHandleT<eStaticGeomTemplate>& GetTemplate() const { return m_template; }
    void SetTemplate(cHandleT<eStaticGeomTemplate> geomTemplate) { m_template = geomTemplate; }
    eGeom* GetGeom() const { return m_pGeom; }
    float GetScale() const { return m_fScale; }
    void SetScale(float scale) { m_fScale = scale; }
    bool IsNoFarClip() const { return m_bNoFarClip; }
    void SetNoFarClip(bool noFarClip) { m_bNoFarClip = noFarClip; }

private:
    // The geometry of a block: made from its stored type in the instance's pool, given the
    // template when it resolves, then read.
    void WriteGeom(cWriteBlock& block) const;
    bool ReadGeom(cReadBlock& block);
    void DestroyGeom();

    cHandleT<eStaticGeomTemplate> m_template; // "Template"
    eGeom* m_pGeom = nullptr; // owned; an instance of the template
    float m_fScale = 1.0f; // applied to the geometry
    bool m_bNoFarClip = false; // "No Far Clip"
};

class gcStaticInstanceGroup
    : public eResourceGroup<gcStaticInstanceGroup, gcStaticInstance, 104, "gcStaticInstanceGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<gcStaticInstance, cObject>;
extern template class cReflected<gcStaticInstanceGroup, cGroup>;
