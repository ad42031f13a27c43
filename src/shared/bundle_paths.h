#ifndef SHARED_BUNDLE_PATHS_H_
#define SHARED_BUNDLE_PATHS_H_

#include <string>

namespace shared {

// The directory of the running executable, without a trailing "/".
std::string GetExecutableDir();
// The bundle's top directory: the executable's directory joined with "..".
std::string GetBundleDir();
// Sets `dir` to the bundle's resource directory (the executable's
// directory joined with "../share/lumora"); always true.
bool GetResourceDir(std::string& dir);
// Serves resources from `dir` instead; empty restores the bundle's.
void SetResourceDirForTesting(const std::string& dir);

}  // namespace shared

#endif  // SHARED_BUNDLE_PATHS_H_
