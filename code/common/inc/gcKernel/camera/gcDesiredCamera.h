#pragma once

// gcDesiredCamera: how a script action or value names a game camera: the camera of one of
// the five viewports, the camera whose update or mode push is running, or the camera that
// belongs to an entity. Embedded in its owner and resolved afresh at each use; main thread.
// Its block (version 1) holds the type as a 32-bit word and then the entity reference's own
// blocks; an entity reference that fails to read fails the whole read.

#include "gcKernel/camera/gcCamera.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"

#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cReflected.h"

#include <cstdint>

class gcText;

inline constexpr cPropertyKind gcPropertyKind_DesiredCamera = static_cast<cPropertyKind>(116);

class gcDesiredCamera : public cReflected<gcDesiredCamera, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredCamera", .friendlyName = "Desired Camera", .id = 166};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    // "Desired Camera".
    enum gcType : int32_t {
        kEntity = 0,
        kCinematic = 1,
        kViewport1 = 2,
        kViewport2 = 3,
        kViewport3 = 4,
        kViewport4 = 5,
        kCurrent = 6,
        kViewport5 = 7,
    };

    // Entity, with the entity reference at its defaults.
    explicit gcDesiredCamera(cBase* owner);

    // The camera named, or null: for Entity, the camera of the entity the reference finds
    // when this machine controls it (GetFromEntity); Cinematic and Viewport1 to Viewport5,
    // the viewport's camera whether or not the viewport is active; Current, the camera whose
    // message is being handled. report is handed on and changes nothing.
    gcCamera* Get(bool report) const;
    // The camera that belongs to entity, first match: the camera of the first viewport whose
    // ManagerEntity it is, the viewport of its player (one of the five), or the camera of the
    // first active viewport that follows it; null for none.
    static gcCamera* GetFromEntity(const gcEntity* entity, bool report);
    // The entity reference's text for Entity, else the type's name ("???" outside the
    // table); then ".Camera".
    void GetText(gcText& out) const;
    // Entity, with the entity reference back to its defaults.
    void Empty();

    gcType GetCameraType() const { return m_Type; }
    // The type alone; the entity reference stays as it is (the editor's change goes through
    // OnCameraChanged).
    void SetCameraType(gcType type) { m_Type = type; }
    gcDesiredEntity& GetEntity() { return m_Entity; }
    const gcDesiredEntity& GetEntity() const { return m_Entity; }

    static const cFields& Fields();

private:
    // The "Type" change handler: a type other than Entity clears the entity reference.
    void OnCameraChanged();
    // Whether the editor offers the entity reference: while the type is Entity.
    bool UsesEntity() const { return m_Type == kEntity; }
    // The entity reference at its defaults: the initiator, no steps, no relationship, an
    // empty relationship slot.
    void ClearEntity();

    gcType m_Type = kEntity;
    gcDesiredEntity m_Entity {this};
};

// "Desired Camera".
const cEnum* cGetEnum(gcDesiredCamera::gcType);

extern template class cReflected<gcDesiredCamera, cBase>;
