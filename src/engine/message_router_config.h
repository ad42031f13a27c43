#ifndef ENGINE_MESSAGE_ROUTER_CONFIG_H_
#define ENGINE_MESSAGE_ROUTER_CONFIG_H_

#include <string>

namespace engine {

// Names shared by the two sides of the page-query router; both sides must
// be built from equal configurations.
struct MessageRouterConfig {
  // The script functions installed in every frame.
  std::string js_query_function = "cefQuery";
  std::string js_cancel_function = "cefQueryCancel";

  // The process messages between the two sides. Both derive from the query
  // function, so two routers with different query functions never see each
  // other's messages.
  std::string QueryMessageName() const { return js_query_function + "Msg"; }
  std::string CancelMessageName() const {
    return js_query_function + "CancelMsg";
  }

  bool IsValid() const {
    return !js_query_function.empty() && !js_cancel_function.empty();
  }
};

}  // namespace engine

#endif  // ENGINE_MESSAGE_ROUTER_CONFIG_H_
