/*
 * Builds the content of a loading screen in the screen's own groups and records the grouped
 * objects in m_files, from which Save writes them. AddDialog is the way in: it makes the
 * background, the dialog and the font, then goes on to AddTitle, which ends in AddMessageLine.
 * Those two work on m_pDialog, so AddDialog has to have set it first. The two text controls are
 * not recorded in m_files but hang from the dialog. A null object on the way makes the result
 * false, and what was made before it stays in the screen.
 */
#include "sample/SampleLoadingScreenWriter.h"

#include "sample/SampleImages.h"
#include "sample/SampleLayout.h"

#include "builders/FontBuilder.h"

#include "gcKernel/script/data/gcStringTable.h"
#include "gcKernel/ui/gcLoadingScreen.h"
#include "gcKernel/ui/gcUIDialog.h"
#include "gcKernel/ui/gcUITextControl.h"

#include "eRuntime/render/eFont.h"
#include "eRuntime/render/eSprite.h"
#include "eRuntime/render/eStandardSpriteMtl.h"
#include "eRuntime/render/material/eTextureMap.h"

#include "cFoundation/memory/cMemPool.h"

#include <stb_image_write.h>

#include <memory>
#include <string>

namespace sample {

SampleLoadingScreenWriter::SampleLoadingScreenWriter(gcLoadingScreen& screen)
    : m_screen(screen)
    , m_pool(cMemPool::GetPoolFromPtr(&screen))
{
}

template <class T>
T* SampleLoadingScreenWriter::Add(int group, const cGUID& guid, const char* name)
{
    T* const object = AddObject<T>(m_screen.GetGroup(group), m_pool, guid, name);
    // Only what was really made is recorded; a null goes back to the caller, which has to test it
    // before use.
    if (object != nullptr) {
        m_files.Add(object);
    }
    return object;
}

eSpriteMtl* SampleLoadingScreenWriter::AddMaterial(const cGUID& texture, const cGUID& material, const char* name,
                                                   FactoryFiles::ImageWriter write, bool transparent)
{
    eTextureMap* const map = Add<eTextureMap>(gcLoadingScreen::kTextures, texture, name);
    eStandardSpriteMtl* const made = Add<eStandardSpriteMtl>(gcLoadingScreen::kMaterials, material, name);
    if (map == nullptr || made == nullptr) {
        return nullptr;
    }
    // The image is not written here. The function is kept with its texture until Save.
    m_files.AddImage(map, std::move(write));
    made->SetTexture(eStandardSpriteMtl::kDiffuse, cHandleT<eTexture>(map));
    made->SetBlendMode(transparent ? eMaterial::kBlendTransparent : eMaterial::kBlendNone);
    // With the depth test and depth writes both off, draw order alone decides what covers what.
    made->SetSpriteFlag(eSpriteMtl::kNoZTest | eSpriteMtl::kNoZWrite, true);
    return made;
}

eFont* SampleLoadingScreenWriter::AddTitleFont()
{
    // The builder is shared because the image function below keeps a copy of the pointer. The
    // page's pixels are needed again at Save, long after this method has returned.
    const auto builder = std::make_shared<FontBuilder>();
    // Baking comes first, so a font file that cannot be baked adds nothing to the screen.
    if (!builder->Bake(kTitleFontFile, kTitleFontHeight)) {
        return nullptr;
    }
    eSpriteMtl* const page = AddMaterial(guid::kTitleFontTexture, guid::kTitleFontMaterial, "Title Font",
        [builder](const char* path) {
            // The last argument is the length of a row in bytes, as the rows are packed without
            // gaps. stb returns 0 on failure.
            return stbi_write_png(path, FontBuilder::kPageSize, FontBuilder::kPageSize, FontBuilder::kChannels,
                       builder->GetPage().data(), FontBuilder::kPageSize * FontBuilder::kChannels) != 0;
        },
        true);
    eFont* const font = Add<eFont>(gcLoadingScreen::kFonts, guid::kTitleFont, "Title");
    if (page == nullptr || font == nullptr) {
        return nullptr;
    }
    builder->Fill(*font, cHandleT<eSpriteMtl>(page), m_pool);
    return font;
}

bool SampleLoadingScreenWriter::AddDialog()
{
    eSpriteMtl* const embers = AddMaterial(guid::kLoadingTexture, guid::kLoadingMaterial, "Embers",
        [](const char* path) { return WriteImage(Image::kLoading, path); }, false);
    eSprite* const background = Add<eSprite>(gcLoadingScreen::kSprites, guid::kLoadingSprite, "Embers");
    m_pDialog = Add<gcUIDialog>(gcLoadingScreen::kDialogs, guid::kLoadingDialog, "Loading");
    eFont* const font = AddTitleFont();
    if (embers == nullptr || background == nullptr || m_pDialog == nullptr || font == nullptr) {
        return false;
    }
    background->SetMaterial(cHandleT<eSpriteMtl>(embers));
    background->SetSize(mVec2(640.0f, 480.0f));
    m_pDialog->SetFlag(gcUIDialog::kFullScreen, true);
    m_pDialog->SetFlag(gcUIDialog::kPausesGame, false); // the loading goes on behind it
    m_pDialog->SetLayout(1, 1);
    m_pDialog->SetSprite(0, cHandleT<eSprite>(background));
    m_screen.SetMainDialog(cHandleT<gcUIDialog>(m_pDialog));
    return AddTitle(*font);
}

bool SampleLoadingScreenWriter::AddTitle(const eFont& font)
{
    gcStringTable* const strings = Add<gcStringTable>(gcLoadingScreen::kStringTables, guid::kTitleStrings, "Titles");
    // Made without a parent, the control belongs to this method until it is inserted below. That
    // is why the failure path deletes it; deleting null does nothing.
    gcUITextControl* const title = gcUITextControl::New(m_pool, nullptr);
    if (strings == nullptr || title == nullptr) {
        delete title;
        return false;
    }
    // Each char becomes one UTF-16 unit, with no decoding, so kTitle has to be plain ASCII.
    const std::u16string text(kTitle, kTitle + std::char_traits<char>::length(kTitle));
    strings->SetNumStrings(1);
    strings->Set(0, text.c_str());
    gcStringRef titleText;
    strings->BuildSubObjectList(&titleText, nullptr);
    title->SetName("Title");
    title->SetControlFlag(gcUIControl::kUseSpriteSize, false);
    title->SetSpriteSize(0, 600.0f);
    title->SetSpriteSize(1, 2.0f * kTitleFontHeight);
    title->SetFont(cHandleT<eFont>(&font));
    title->SetJustification(eSprite::kMidCenter);
    title->SetText(titleText, 0, -1); // without a buffer of its own the control keeps the reference
    gcUIWidgetGroup& root = m_pDialog->GetWidgetGroup();
    // Two cells, one for the title and one for the message line; AddMessageLine relies on the
    // second being there.
    root.SetDimensions(2, 1);
    root.InsertInDrawOrder(gcUICell(0, 0), title, nullptr);
    title->InsertIntoDialog(m_pDialog);
    return AddMessageLine(font);
}

bool SampleLoadingScreenWriter::AddMessageLine(const eFont& font)
{
    gcUITextControl* const line = gcUITextControl::New(m_pool, nullptr);
    if (line == nullptr) {
        return false;
    }
    line->SetName("Message");
    line->SetControlFlag(gcUIControl::kUseSpriteSize, false);
    line->SetSpriteSize(0, 1200.0f); // a message is longer than the title
    line->SetSpriteSize(1, kTitleFontHeight);
    line->SetFont(cHandleT<eFont>(&font));
    line->SetJustification(eSprite::kMidCenter);
    // The size counts the terminator, so a message holds at most 127 characters.
    line->SetTextBufferSize(kMessageSize); // empty until the game has something to say
    m_pDialog->GetWidgetGroup().InsertInDrawOrder(gcUICell(1, 0), line, nullptr);
    line->InsertIntoDialog(m_pDialog);
    return true;
}

bool SampleLoadingScreenWriter::Save() const
{
    return m_files.Save(m_screen);
}

} // namespace sample
