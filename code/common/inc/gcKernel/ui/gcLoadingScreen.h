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
    static constexpr unsigned int kGroupsVersion = 2; // the first that stores the groups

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
    // A loading screen copies nothing of another: its groups belong to the pool it was made
    // for, and the copy stays the screen it was built as.
    gcLoadingScreen& operator=(const gcLoadingScreen&) { return *this; }

    // The current loading screen; null when none.
    static gcLoadingScreen* Get() { return s_pLoadingScreen; }

    // The block after the factory's: the groups (since version 2), the main dialog; "General":
    // "Main Dialog" and "Groups".
    static const cFields& Fields();
    // After a block that does not read (another version, a part that fails): every group
    // emptied, no main dialog.
    void OnReadFailed();

    // Null outside 0 to kNumGroups - 1.
    cGroup* GetGroup(int index) const { return index >= 0 && index < kNumGroups ? m_pGroups[index] : nullptr; }
    cGroup** GetGroups(int* count) override;
    // The dialog shown while the screen is used; null when it names none.
    gcUIDialog* GetMainDialog() const;
    void SetMainDialog(const cHandleT<gcUIDialog>& dialog) { m_mainDialog = dialog; }

    static gcLoadingScreen* s_pLoadingScreen;

private:
    // The pools this screen is the factory of: the one that holds it and its video pool.
    void SetPoolFactory(cFactory* from, cFactory* to);
    // The factory's groups as a row of the block, read into the pool that holds the screen.
    void WriteGroupList(cWriteBlock& block) const;
    bool ReadGroupList(cReadBlock& block);

    cHandleT<gcUIDialog> m_mainDialog;
    cGroup* m_pGroups[kNumGroups] = {}; // owned, in the screen's pool
};

// The table "Groups": the first twenty groups by name.
const cEnum* cGetEnum(gcLoadingScreen::gcGroups);

extern template class cReflected<gcLoadingScreen, cFactory>;
