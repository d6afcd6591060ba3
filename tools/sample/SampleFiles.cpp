#include "sample/SampleFiles.h"

#include "cFoundation/object/cObject.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cStr.h"

#include <filesystem>
#include <system_error>

namespace sample {

bool MakeFolderOf(const char* path)
{
    std::error_code error;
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

} // namespace sample
