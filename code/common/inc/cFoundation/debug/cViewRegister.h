#pragma once

// cViewRegister: describes one kind of development view: its name (also its window title
// and settings key), its hot key, how to create it, which object types it shows and how
// often it is refreshed. One static object per kind, linked into the ring of all
// registers for the life of the library that defines it. Main thread only.

#include "cFoundation/container/cRing.h"
#include "cFoundation/object/cType.h"

class cView;

class cViewRegister {
public:
    // Allocates and constructs a view of the register.
    using cCreateFunc = cView* (*)(cViewRegister* owner);
    // Fills types (room for cType::kNumTypes entries) with the types of objects the view
    // can show and returns their number (0: the view shows no objects).
    using cTypesFunc = int (*)(const cType** types);

    static constexpr unsigned int kFlag_KeepSize = 1; // the window keeps its own size when created
    static constexpr int kCreatedHeight = 240; // pixels, of a new window below the main window
    static constexpr int kCreatedGap = 2; // pixels between the main window and a new view

    // Joins the end of the ring. name and keyLabel are kept, not copied; keyLabel may be
    // null and key 0 when the view has no hot key. typesFunc may be null (no types).
    cViewRegister(cCreateFunc createFunc, cTypesFunc typesFunc, const char* name, const char* keyLabel,
                  unsigned int key, unsigned int updatePeriod, unsigned int flags);
    ~cViewRegister();
    cViewRegister(const cViewRegister&) = delete;
    cViewRegister& operator=(const cViewRegister&) = delete;

    // A new view with its window placed below the main window, titled with the name, its
    // saved placement and settings restored, shown and focused. Null when the create
    // function makes no view.
    cView* Create();

    // The first register in ring order with that key (0 included), or null.
    static cViewRegister* FindByKey(unsigned int key);
    // Ignoring ASCII case; a null or empty name matches only a register with an empty name.
    static cViewRegister* FindByName(const char* name);
    // The first register in ring order that lists type or one of its ancestors; null
    // for a null type.
    static cViewRegister* FindByType(const cType* type);

    const char* GetName() const { return m_pName; }
    const char* GetKeyName() const { return m_pKeyName; }
    unsigned int GetKey() const { return m_key; }
    unsigned int GetUpdatePeriod() const { return m_updatePeriod; }
    unsigned int GetFrameCounter() const { return m_frameCounter; }
    bool GetFlag(int mask) const { return (m_flags & static_cast<unsigned int>(mask)) != 0; }

    // Ring walk: for (r = GetFirst(); r; r = r->GetNext()), in joining order.
    static cViewRegister* GetFirst() { return s_pFirstRegisteredView; }
    cViewRegister* GetNext() const { return m_pNext != s_pFirstRegisteredView ? m_pNext : nullptr; }

private:
    friend class cViewMgr;

    // Advances every register's frame counter, back to 0 when it reaches the period (so
    // a period of 0 or 1 refreshes every frame).
    static void Update();
    bool Lists(const cType* type) const;

    cCreateFunc m_createFunc;
    cTypesFunc m_typesFunc;
    const char* m_pName;
    const char* m_pKeyName; // or null
    unsigned int m_key; // virtual-key code, 0 for none
    unsigned int m_frameCounter = 0; // 0 .. m_updatePeriod - 1
    unsigned int m_updatePeriod; // frames between refreshes
    unsigned int m_flags;
    cViewRegister* m_pPrev = nullptr;
    cViewRegister* m_pNext = nullptr;

    using Ring = cRing<cViewRegister, cRingFields<&cViewRegister::m_pNext, &cViewRegister::m_pPrev>>;

    static cViewRegister* s_pFirstRegisteredView;
};
