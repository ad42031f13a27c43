#ifndef ENGINE_WEBKIT_INTERNAL_SCHEME_H_
#define ENGINE_WEBKIT_INTERNAL_SCHEME_H_

#include <webkit2/webkit2.h>

namespace engine {
namespace webkit {

// Registers the internal schemes that serve routed sub-resources and
// subframe documents, as secure and CORS-enabled.
void RegisterInternalSchemes(WebKitWebContext* context);

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_INTERNAL_SCHEME_H_
