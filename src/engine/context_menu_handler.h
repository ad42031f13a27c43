#ifndef ENGINE_CONTEXT_MENU_HANDLER_H_
#define ENGINE_CONTEXT_MENU_HANDLER_H_

#include <cstddef>
#include <string>

#include "engine/browser.h"
#include "engine/frame.h"

namespace engine {

// Where the menu was asked for.
struct ContextMenuParams {
  int x = 0;
  int y = 0;
  std::string link_url;
};

// The entries of a context menu about to be shown.
class MenuModel {
 public:
  virtual size_t GetCount() = 0;
  virtual void Clear() = 0;

 protected:
  virtual ~MenuModel() = default;
};

// Context menus. UI thread.
class ContextMenuHandler {
 public:
  // An empty model after this call shows no menu.
  virtual void OnBeforeContextMenu(RefPtr<Browser> browser, RefPtr<Frame> frame,
                                   const ContextMenuParams& params,
                                   MenuModel* model) {}

 protected:
  virtual ~ContextMenuHandler() = default;
};

}  // namespace engine

#endif  // ENGINE_CONTEXT_MENU_HANDLER_H_
