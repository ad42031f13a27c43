#ifndef ENGINE_WEBKIT_WEBKIT_KEY_EVENT_H_
#define ENGINE_WEBKIT_WEBKIT_KEY_EVENT_H_

#include <gdk/gdk.h>

#include "engine/key_event.h"

namespace engine {
namespace webkit {

KeyEvent ToKeyEvent(const GdkEventKey* event);

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_WEBKIT_KEY_EVENT_H_
