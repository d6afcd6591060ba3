#pragma once

// The sample-data tool's file steps: the folder a data file or an image goes into, an object
// written to its own data file, a new object filed in a factory's group, and a number set by
// its property's name. Free functions; main thread.

#include "cFoundation/object/cGroup.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cGUID.h"
#include "cFoundation/system/cLog.h"

#include <functional>
#include <vector>

class cMemPool;
class cObject;
class eTextureMap;

namespace sample {

// A new object of T in group, made in pool, with guid and name; null (logged) when there is
// no group or no room.
template <class T>
T* AddObject(cGroup* group, cMemPool* pool, const cGUID& guid, const char* name)
{
    T* const object = group != nullptr ? T::New(pool, group) : nullptr;
    if (object == nullptr || !group->AddObject(object, guid, false, true)) {
        cLogError_("emSampleData: no room for [%s].", name);
        delete object;
        return nullptr;
    }
    object->SetName(name);
    return object;
}

// Sets the number property name of object to value.
template <class T>
void SetNumber(T& object, const char* name, float value)
{
    object.GetProperties()->FindProperty(name)->SetValue(object, value);
}

// Makes the folders above path; false (logged) when they cannot be made.
bool MakeFolderOf(const char* path);
// The object's data file, its folder made; false (logged) when it cannot be written.
bool SaveObject(cObject& object);

// The files a factory's objects need beside the factory's own: the images of its textures and
// the objects of external types, each in a file of its own. Holds pointers only; the objects
// outlive it.
class FactoryFiles {
public:
    // Writes an image at the path it is given; false when it cannot.
    using ImageWriter = std::function<bool(const char* path)>;

    // The object's own file, when its type is external.
    void Add(cObject* object);
    // AddObject, with the new object's own file when its type is external.
    template <class T>
    T* AddNew(cGroup* group, cMemPool* pool, const cGUID& guid, const char* name)
    {
        T* const object = AddObject<T>(group, pool, guid, name);
        if (object != nullptr) {
            Add(object);
        }
        return object;
    }
    // The image the texture's file names, written by write.
    void AddImage(const eTextureMap* texture, ImageWriter write);
    // The images, the external objects in the order added, then factory; false (logged) when
    // a file cannot be written.
    bool Save(cObject& factory) const;

private:
    struct Image {
        const eTextureMap* texture;
        ImageWriter write;
    };

    std::vector<cObject*> m_externals;
    std::vector<Image> m_images;
};

} // namespace sample
