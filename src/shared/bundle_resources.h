#ifndef SHARED_BUNDLE_RESOURCES_H_
#define SHARED_BUNDLE_RESOURCES_H_

#include <string>

#include "engine/resource_handler.h"
#include "engine/stream_reader.h"

namespace shared {

// Files of the bundle's resource directory, by a name taken from a URL
// path ("/bootstrap.html"). Safe on the IO thread.

// Nothing when the file cannot be opened.
engine::RefPtr<engine::StreamReader> GetResourceReader(const std::string& name);
// A handler serving the file with status 200, or nothing.
engine::RefPtr<engine::ResourceHandler> GetResourceHandler(
    const std::string& name);
// The MIME type for the text after the name's last "."; "text/html" when
// there is none or it is unknown.
std::string GetMimeType(const std::string& name);

}  // namespace shared

#endif  // SHARED_BUNDLE_RESOURCES_H_
