#include "shared/bundle_paths.h"

#include "engine/executable_path.h"

namespace shared {
namespace {
std::string& ResourceDirForTesting() {
  static std::string dir;
  return dir;
}
}  // namespace

std::string GetExecutableDir() { return engine::GetExecutableDir(); }

std::string GetBundleDir() { return GetExecutableDir() + "/.."; }

bool GetResourceDir(std::string& dir) {
  dir = ResourceDirForTesting().empty() ? GetExecutableDir() + "/../share/lumora"
                                        : ResourceDirForTesting();
  return true;
}

void SetResourceDirForTesting(const std::string& dir) {
  ResourceDirForTesting() = dir;
}

}  // namespace shared
