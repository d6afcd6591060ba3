// A profile's options stream, as a profile file holds it after its header: read into a
// profile of the shared settings (fuzz::ProfileSettings). Checking must answer as reading
// does and take nothing; a read that fails must leave the profile's options and texts, the
// movie volume and the option table as they were; what reads must write again as it reads,
// so that a second round gives the same bytes.

#include "support/FuzzProfile.h"
#include "support/FuzzSupport.h"

#include "gcKernel/settings/gcGameSettings.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "eRuntime/render/device/eMovie.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kMaxInput = 64 * 1024; // bytes, a profile file's largest

using Bytes = std::vector<uint8_t>;

struct Scope {
    Scope() { initialTable = TableForm(); }

    Bytes TableForm() const
    {
        Bytes bytes(8192);
        cOutStream out(bytes.data(), static_cast<int>(bytes.size()), false);
        shape.table->Write(out);
        bytes.resize(static_cast<size_t>(out.NumBytesWritten()));
        return bytes;
    }

    Bytes Options() const
    {
        Bytes bytes(kMaxInput);
        cOutStream out(bytes.data(), static_cast<int>(bytes.size()), false);
        shape.GetProfile().WriteOptions(out);
        bytes.resize(static_cast<size_t>(out.NumBytesWritten()));
        return bytes;
    }

    // The profile, the table and the movie volume as every input finds them.
    void Start()
    {
        cInStream in(initialTable.data(), static_cast<int>(initialTable.size()));
        shape.table->Read(in);
        settings->ProfileResetOptions(&shape.GetProfile(), false);
        shape.GetProfile().SetTitle(u"Title");
        eMovie::SetVolume(0.5f);
    }

    const gcConfig config {nullptr};
    cDynamicMemPool pool {"fuzz profileOptions", 1u << 20, 0};
    gcGameSettings* settings = gcGameSettings::New(&pool, nullptr);
    fuzz::ProfileSettings shape {*settings};
    Bytes initialTable;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Scope scope;
    if (size > kMaxInput) {
        return 0;
    }
    scope.Start();
    gcProfile& profile = scope.shape.GetProfile();
    const Bytes options = scope.Options();
    const Bytes table = scope.TableForm();
    const int length = static_cast<int>(size);

    cInStream check(data, length);
    const bool checked = profile.CheckOptions(check);
    fuzz::Require(scope.Options() == options && scope.TableForm() == table);

    cInStream in(data, length);
    const bool read = profile.ReadOptions(in);
    fuzz::Require(read == checked);
    if (!read) {
        fuzz::Require(scope.Options() == options && scope.TableForm() == table);
        fuzz::Require(eMovie::GetVolume() == 0.5f);
        return 0;
    }
    const Bytes written = scope.Options();
    cInStream again(written.data(), static_cast<int>(written.size()));
    fuzz::Require(profile.ReadOptions(again));
    fuzz::Require(scope.Options() == written);
    return 0;
}
