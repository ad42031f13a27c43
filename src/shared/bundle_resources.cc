#include "shared/bundle_resources.h"

#include <sys/stat.h>

#include "engine/mime_type.h"
#include "shared/bundle_paths.h"

namespace shared {
namespace {

constexpr char kDefaultMimeType[] = "text/html";

// Names come from URL paths: one that climbs out of the resource directory
// ("..") never names a bundle file.
bool StaysInResourceDir(const std::string& name) {
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

engine::RefPtr<engine::StreamReader> GetResourceReader(
    const std::string& name) {
  if (!StaysInResourceDir(name)) return nullptr;
  std::string dir;
  GetResourceDir(dir);
  std::string path = dir + "/" + name;
  struct stat info;
  // Only regular files: a directory opens for reading but serves nothing.
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  return engine::StreamReader::CreateForFile(path);
}

engine::RefPtr<engine::ResourceHandler> GetResourceHandler(
    const std::string& name) {
  engine::RefPtr<engine::StreamReader> reader = GetResourceReader(name);
  if (!reader) return nullptr;
  return engine::MakeRef<engine::StreamResourceHandler>(GetMimeType(name),
                                                        reader);
}

std::string GetMimeType(const std::string& name) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return kDefaultMimeType;
  std::string mime_type = engine::GetMimeType(name.substr(dot + 1));
  return mime_type.empty() ? kDefaultMimeType : mime_type;
}

}  // namespace shared
