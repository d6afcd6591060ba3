#pragma once

// gcDoEntityAssignPath: the script statement that sends an entity along a path placed in the
// map, over a stretch of it (start and destination as fractions 0 to 1), with the transitions
// its flags choose and an event run when the entity arrives; or cancels the path it follows.
// The entity's primary controller does the moving. Acts only on an entity controlled on this
// machine. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredPath.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include <cstdint>

class gcDoEntityAssignPath : public cReflected<gcDoEntityAssignPath, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntityAssignPath", .friendlyName = "Entity Assign Path",
        .id = 125};
    static constexpr unsigned int kVersion = 2; // written, and the only one read

    // "Flags", the table "Transitions".
    enum gcFlags : uint32_t {
        kSnap = 1,
        kStartClosestOnPath = 2,
        kOffsetHeight = 4,
        kCancelCurrentPath = 8,
        kUseNavMeshToStartPoint = 16,
        kNoComplete = 32,
    };
    static constexpr uint32_t kDefaultFlags = kStartClosestOnPath | kOffsetHeight;

    explicit gcDoEntityAssignPath(cBase* owner) : cReflected(owner) {}

    // 0 when the entity does not resolve, is controlled elsewhere or has no primary
    // gcEntityController, or (unless cancelling) the path does not resolve; else 1. An empty
    // destination is the path's end, an empty start its beginning.
    float Evaluate() const override;
    // "<entity>.CancelActivePath" or "<entity>.AssignPath( <path> )".
    void GetText(gcText& out) const override;

    // Whether any bit of mask is set; sets or clears the bits of mask, with the editor's rule
    // after it: starting closest or cancelling empties Start on Path.
    bool GetFlag(int mask) const { return (m_Flags & static_cast<uint32_t>(mask)) != 0; }
    void SetFlag(int mask, bool on);
    uint32_t GetFlags() const { return m_Flags; }
    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcDesiredPath& GetPath() { return m_Path; }
    gcDesiredValue& GetStartOnPath() { return m_StartOnPath; }
    gcDesiredValue& GetDestinationOnPath() { return m_DestinationOnPath; }
    gcEvent& GetOnCompleted() { return m_OnCompleted; }

    static const cFields& Fields();

private:
    void OnFlagsChanged();
    bool ShowsPath() const { return !GetFlag(kCancelCurrentPath); }
    bool ShowsStart() const { return !GetFlag(kStartClosestOnPath | kCancelCurrentPath); }

    uint32_t m_Flags = kDefaultFlags; // gcFlags
    gcDesiredEntity m_Entity {this};
    gcDesiredPath m_Path {this};
    gcDesiredValue m_StartOnPath {this}; // fraction 0 to 1; empty: 0
    gcDesiredValue m_DestinationOnPath {this}; // fraction 0 to 1; empty: 1
    gcEvent m_OnCompleted {this, "OnCompleted"};
};

// The table "Transitions".
const cEnum* cGetEnum(gcDoEntityAssignPath::gcFlags);

extern template class cReflected<gcDoEntityAssignPath, gcAction>;
