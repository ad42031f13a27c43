#ifndef ENGINE_WEBKIT_WEBKIT_BACKEND_H_
#define ENGINE_WEBKIT_WEBKIT_BACKEND_H_

namespace engine {
namespace webkit {

// Installs WebKitGTK as the engine of this process.
void UseWebKitEngine();

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_WEBKIT_BACKEND_H_
