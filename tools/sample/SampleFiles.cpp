/*
 * Queues the objects and images of a factory as they are added and writes nothing until Save,
 * which makes each file's folder before the file and stops at the first failure.
 */
#include "sample/SampleFiles.h"

#include "eRuntime/render/material/eTextureMap.h"

#include "cFoundation/object/cObject.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cStr.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace sample {

bool MakeFolderOf(const char* path)
{
    std::error_code error;
    // Returns false for a folder that already exists too, so only the error code tells a failure.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error) {
        cLogError_("emSampleData: the folder of [%s] cannot be made: %s", path, error.message().c_str());
        return false;
    }
    return true;
}

bool SaveObject(cObject& object)
{
    cStr name;
    object.GetFilename(&name);
    if (!MakeFolderOf(name.Get())) {
        return false;
    }
    if (!object.Save()) {
        cLogError_("emSampleData: [%s] cannot be written.", name.Get());
        return false;
    }
    return true;
}

void FactoryFiles::Add(cObject* object)
{
    if (object->GetType()->IsExternal()) {
        // Just the pointer is kept, so changes made to the object between here and Save still
        // reach its file.
        m_externals.push_back(object);
    }
}

void FactoryFiles::AddImage(const eTextureMap* texture, ImageWriter write)
{
    m_images.push_back({texture, std::move(write)});
}

bool FactoryFiles::Save(cObject& factory) const
{
    // A failure part way leaves the files already written on disk.
    for (const Image& image : m_images) {
        const cFilename path = image.texture->GetFilename();
        if (!MakeFolderOf(path.Get()) || !image.write(path.Get())) {
            cLogError_("emSampleData: the image [%s] cannot be written.", path.Get());
            return false;
        }
    }
    for (cObject* object : m_externals) {
        if (!SaveObject(*object)) {
            return false;
        }
    }
    // Reached only once every file beside the factory's is written.
    return SaveObject(factory);
}

} // namespace sample
