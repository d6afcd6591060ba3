#pragma once

// SampleLoadingScreenWriter: fills the game's default loading screen with the sample data's
// objects, in the screen's own groups and pool, with the system's own classes, and writes them
// with their own writers: its main dialog, a full-screen background of embers that does not
// hold the loading up, and over it the game's title in a font baked from a TrueType file with
// an empty line under it for the game's messages. GUIDs and
// the title come from SampleLayout.h; the images are written beside their textures. Main
// thread; the screen outlives the writer.

#include "sample/SampleFiles.h"

#include "cFoundation/system/cGUID.h"

class cMemPool;
class eFont;
class eSpriteMtl;
class eTextureMap;
class gcLoadingScreen;
class gcUIDialog;

namespace sample {

class SampleLoadingScreenWriter {
public:
    explicit SampleLoadingScreenWriter(gcLoadingScreen& screen);

    // The main dialog with its background and the game's title in its font. False when a
    // part cannot be made or the font file cannot be baked.
    bool AddDialog();

    // The images, the objects of external types and then the screen; false (logged) when a
    // file cannot be written.
    bool Save() const;

private:
    // A new object of T in the screen's group, with guid and name; null when the pool is full.
    template <class T>
    T* Add(int group, const cGUID& guid, const char* name);
    // A sprite material drawing a new texture whose image write makes; null when the pool is full.
    eSpriteMtl* AddMaterial(const cGUID& texture, const cGUID& material, const char* name,
                            FactoryFiles::ImageWriter write, bool transparent);
    // The title's font, baked from the font file; null when it cannot be.
    eFont* AddTitleFont();
    // The title in font, a text control centred in the dialog's one cell showing the string
    // of a string table of the screen.
    bool AddTitle(const eFont& font);
    // Under the title, a line in font with a buffer of its own, empty, in which the game
    // says what went wrong (a map that did not load).
    bool AddMessageLine(const eFont& font);

    static constexpr int kMessageSize = 128; // characters, the terminator included

    gcLoadingScreen& m_screen;
    cMemPool* m_pool;
    FactoryFiles m_files;
    gcUIDialog* m_pDialog = nullptr;
};

} // namespace sample
