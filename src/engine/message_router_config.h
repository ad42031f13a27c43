#ifndef ENGINE_MESSAGE_ROUTER_CONFIG_H_
#define ENGINE_MESSAGE_ROUTER_CONFIG_H_

#include <string>
#include <vector>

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

  // Requests (by name, the text before the first ':') whose query carries
  // the asking document's cookies as its script sees them: the page's own
  // cookie writes reach the engine's cookie store on a way of their own, so
  // a handler that reads the store may have to wait for them.
  std::vector<std::string> document_cookie_requests;

  bool CarriesDocumentCookies(const std::string& request) const {
    const std::string name = request.substr(0, request.find(':'));
    for (const std::string& carrying : document_cookie_requests) {
      if (carrying == name) return true;
    }
    return false;
  }

  bool IsValid() const {
    return !js_query_function.empty() && !js_cancel_function.empty();
  }
};

}  // namespace engine

#endif  // ENGINE_MESSAGE_ROUTER_CONFIG_H_
