#ifndef ENGINE_WEBKIT_GL_DRIVER_AVOIDANCE_H_
#define ENGINE_WEBKIT_GL_DRIVER_AVOIDANCE_H_

namespace engine {
namespace webkit {

// When pages are drawn in software the browser process needs no GL driver,
// yet GTK loads one when the display opens and WebKit probes one when its
// context is made. With Mesa that costs the process about 20 MB (mostly
// LLVM's relocated data). Only the environment reaches either.

// Before the display opens and before any other thread runs.
void KeepGlDriverOutOfBrowserProcess();
// Once the display is open and the web context exists, before the first
// web process starts: web processes need EGL even to draw in software, and
// programs the kiosk starts get the environment it was given.
void RestoreGlDriverEnvironment();

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_GL_DRIVER_AVOIDANCE_H_
