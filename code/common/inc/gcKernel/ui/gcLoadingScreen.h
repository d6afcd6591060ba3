#pragma once

// gcLoadingScreen: what the player sees while the background loader reads the game object or
// a map: a data object ("LoadingScreens", "ls") with its own 23 resource groups (textures,
// sprites, dialogs, fonts, scripts and the like) in the pool that holds it, and the "Main
// Dialog" the loader opens on the full-screen interface while it loads. The game makes it in
// its "Loading/Cinematic" pool (gcGame::CreateLoadingScreen) and deletes it when it resets
// that pool; the screen owns its groups and is its pool's factory (and its video pool's)
// while it lives. The most recently constructed one is the current one (Get). Read on the
// background loader's thread for a map's screen, on the main thread for the game's;
// everything else on the main thread.
//
// The groups of entity templates, custom animations and the three fire kinds keep their
// slots with the records of their classes (gcPendingGroup) until those classes are built.

#include "cFoundation/object/cFactory.h"
#include "cFoundation/object/cHandle.h"

class cEnum;
class gcUIDialog;

class gcLoadingScreen : public cReflected<gcLoadingScreen, cFactory> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcLoadingScreen", .friendlyName = "Loading Screen", .id = 399,
        .dataDirectory = "LoadingScreens", .fileExtension = "ls", .flags = 1};
    static constexpr unsigned int kVersion = 2; // of the stored block, written and newest read
    static constexpr unsigned int kOldestVersion = 1; // read still: no groups

    // The groups, by their index in the group list; "Groups" names the first twenty.
    enum gcGroups : int {
        kTextures, kMaterials, kSprites, kDialogs, kFunctions, kStringTables, kSounds, kFonts, kAnimations,
        kCustomAnimations, kMaterialSets, kMeshes, kSurfaces, kSurfaceSets, kSkins, kConstants, kEnumerations,
        kStateMachines, kGeomTemplates, kEntityTemplates, kFireContTemplates, kFlammableMaterials,
        kFlameTemplates,
        kNumGroups
    };

    // Becomes the current loading screen and the factory of the pool that holds it (and of
    // the video pool that pool names), then builds its groups in that pool.
    explicit gcLoadingScreen(cBase* owner);
    // Deletes the groups; the pools it was the factory of have none again, and no loading
    // screen is current.
    ~gcLoadingScreen() override;
    // A loading screen copies nothing of another.
    gcLoadingScreen& operator=(const gcLoadingScreen&) { return *this; }

    // The current loading screen; null when none.
    static gcLoadingScreen* Get() { return s_pLoadingScreen; }

    // "General": "Main Dialog" and "Groups".
    static const cPropertyGroup* Properties();

    // Null outside 0 to kNumGroups - 1.
    cGroup* GetGroup(int index) const { return index >= 0 && index < kNumGroups ? m_pGroups[index] : nullptr; }
    cGroup** GetGroups(int* count) override;
    // The dialog shown while the screen is used; null when it names none.
    gcUIDialog* GetMainDialog() const;
    void SetMainDialog(const cHandleT<gcUIDialog>& dialog) { m_mainDialog = dialog; }

    // The factory's block, the groups, the main dialog.
    void Write(cFile& file) const override;
    // Versions 1 (no groups) and 2. Another version, or a part that does not read, skips the
    // block and fails with every group emptied.
    bool Read(cFile& file, cMemPool* pool) override;
    // The factory's walk (its groups and their objects), then the main dialog.
    void VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                         unsigned int flags) override;

    static gcLoadingScreen* s_pLoadingScreen;

private:
    // The pools this screen is the factory of: the one that holds it and its video pool.
    void SetPoolFactory(cFactory* from, cFactory* to);

    cHandleT<gcUIDialog> m_mainDialog;
    cGroup* m_pGroups[kNumGroups] = {}; // owned, in the screen's pool
};

// The table "Groups": the first twenty groups by name.
const cEnum* cGetEnum(gcLoadingScreen::gcGroups);

extern template class cReflected<gcLoadingScreen, cFactory>;
