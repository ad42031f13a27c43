/*
 * Derives bundle paths from the executable's directory on each call, with a test override for the
 * resource directory alone.
 */
#include "shared/bundle_paths.h"

#include "bundle_layout.h"
#include "engine/executable_path.h"

namespace shared {
namespace {
// Function-local, so the string exists at first use whatever the order of static initialization.
std::string& ResourceDirForTesting() {
  static std::string dir;
  return dir;
}
}  // namespace

std::string GetExecutableDir() { return engine::GetExecutableDir(); }

std::string GetBundleDir() { return GetExecutableDir() + "/.."; }

bool GetResourceDir(std::string& dir) {
  // The ".." is joined, not resolved: from /a/bin the path begins /a/bin/../.
  dir = ResourceDirForTesting().empty()
            ? GetBundleDir() + "/" LUMORA_RESOURCE_SUBDIR
            : ResourceDirForTesting();
  return true;
}

std::string GetIconPath() {
  return GetBundleDir() + "/" LUMORA_WINDOW_ICON_SUBPATH;
}

void SetResourceDirForTesting(const std::string& dir) {
  ResourceDirForTesting() = dir;
}

}  // namespace shared
