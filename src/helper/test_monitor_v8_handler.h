#ifndef HELPER_TEST_MONITOR_V8_HANDLER_H_
#define HELPER_TEST_MONITOR_V8_HANDLER_H_

#include <string>
#include <utility>
#include <vector>

#include "engine/script_context.h"
#include "engine/script_handler.h"
#include "engine/script_value.h"

namespace kiosk {

// The body of "registerTestMonitorEventHandler" in every script context of
// the process, and the delivery of test-monitor events to the functions
// registered with it. Web-process main thread.
class TestMonitorV8Handler : public engine::ScriptHandler {
 public:
  static constexpr char kFunctionName[] = "registerTestMonitorEventHandler";

  bool Execute(const std::string& name,
               engine::RefPtr<engine::ScriptValue> object,
               const engine::ScriptValueList& arguments,
               engine::RefPtr<engine::ScriptValue>& retval,
               std::string& exception) override;

  // Forgets the registrations made in `context`, whose document goes: each
  // holds a function of that document, and with it the document's script
  // objects, which a page that registers on every load would pile up.
  void ForgetContext(const engine::RefPtr<engine::ScriptContext>& context);

  // Calls every registration, oldest first, with (url, event, query id).
  // Registrations whose context is gone are skipped.
  void Deliver(const std::string& test_monitor_url, const std::string& event,
               int query_id);

 private:
  using Registration = std::pair<engine::RefPtr<engine::ScriptValue>,
                                 engine::RefPtr<engine::ScriptContext>>;
  std::vector<Registration> eventHandlers_;
};

}  // namespace kiosk

#endif  // HELPER_TEST_MONITOR_V8_HANDLER_H_
