#ifndef SHARED_BUNDLE_PATHS_H_
#define SHARED_BUNDLE_PATHS_H_

#include <string>

namespace shared {

// The directory of the running executable, without a trailing "/".
std::string GetExecutableDir();
// The bundle's top directory: the executable's directory joined with "..".
std::string GetBundleDir();
// Sets `dir` to the bundle's resource directory (the bundle's top joined
// with the build's data folder, "share/lumora" by default); always true.
bool GetResourceDir(std::string& dir);
// The windows' icon, a PNG rendering of the application's icon, in the
// bundle's hicolor theme folder, where the installed tree has it too.
std::string GetIconPath();
// Serves resources from `dir` instead; empty restores the bundle's.
void SetResourceDirForTesting(const std::string& dir);

}  // namespace shared

#endif  // SHARED_BUNDLE_PATHS_H_
