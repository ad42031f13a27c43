#ifndef ENGINE_WEBKIT_LOAD_ERROR_H_
#define ENGINE_WEBKIT_LOAD_ERROR_H_

#include <glib.h>

#include "engine/load_handler.h"

namespace engine {
namespace webkit {

// The engine's error code for a WebKit load error.
ErrorCode ToErrorCode(const GError* error);

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_LOAD_ERROR_H_
