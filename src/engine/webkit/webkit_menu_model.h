#ifndef ENGINE_WEBKIT_WEBKIT_MENU_MODEL_H_
#define ENGINE_WEBKIT_WEBKIT_MENU_MODEL_H_

#include <webkit2/webkit2.h>

#include "engine/context_menu_handler.h"

namespace engine {
namespace webkit {

// The context menu WebKit is about to show, for the length of the signal.
class WebKitMenuModel : public MenuModel {
 public:
  explicit WebKitMenuModel(WebKitContextMenu* menu) : menu_(menu) {}
  size_t GetCount() override { return webkit_context_menu_get_n_items(menu_); }
  void Clear() override { webkit_context_menu_remove_all(menu_); }

 private:
  WebKitContextMenu* menu_;
};

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_WEBKIT_MENU_MODEL_H_
