#pragma once

// The sample-data tool's file steps: the folder a data file or an image goes into, and an
// object written to its own data file. Free functions; main thread.

class cObject;

namespace sample {

// Makes the folders above path; false (logged) when they cannot be made.
bool MakeFolderOf(const char* path);
// The object's data file, its folder made; false (logged) when it cannot be written.
bool SaveObject(cObject& object);

} // namespace sample
