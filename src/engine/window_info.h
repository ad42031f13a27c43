#ifndef ENGINE_WINDOW_INFO_H_
#define ENGINE_WINDOW_INFO_H_

namespace engine {

// A native window, or null. In the WebKitGTK backend a browser's top-level
// GtkWindow*, whose child is a GtkOverlay with the page's view as its main
// child, so that the program can lay widgets over the page. The window's
// "delete-event" is answered after the program's handlers: a handler that
// returns TRUE keeps the window manager from closing the browser.
using WindowHandle = void*;

// Kept for callers that choose a runtime style; the WebKitGTK backend has one
// style only, so the value has no effect there.
enum RuntimeStyle {
  RUNTIME_STYLE_DEFAULT = 0,
  RUNTIME_STYLE_ALLOY = 2,
};

struct WindowInfo {
  // Off-screen: the view is laid out at the size the render handler gives
  // and never shown.
  void SetAsWindowless(WindowHandle parent_window) {
    windowless_rendering_enabled = true;
    parent = parent_window;
  }

  bool windowless_rendering_enabled = false;
  WindowHandle parent = nullptr;
  RuntimeStyle runtime_style = RUNTIME_STYLE_DEFAULT;
};

struct BrowserSettings {};

}  // namespace engine

#endif  // ENGINE_WINDOW_INFO_H_
