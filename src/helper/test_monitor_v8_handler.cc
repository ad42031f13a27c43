#include "helper/test_monitor_v8_handler.h"

#include <algorithm>

namespace kiosk {

bool TestMonitorV8Handler::Execute(const std::string& name,
                                   engine::RefPtr<engine::ScriptValue> object,
                                   const engine::ScriptValueList& arguments,
                                   engine::RefPtr<engine::ScriptValue>& retval,
                                   std::string& exception) {
  if (name.empty() || name != kFunctionName) return false;
  if (arguments.size() != 1 || !arguments[0]->IsFunction()) return false;
  engine::RefPtr<engine::ScriptContext> context =
      engine::ScriptContext::GetCurrentContext();
  if (!context) return false;
  eventHandlers_.emplace_back(arguments[0], context);
  return true;
}

void TestMonitorV8Handler::ForgetContext(
    const engine::RefPtr<engine::ScriptContext>& context) {
  eventHandlers_.erase(
      std::remove_if(eventHandlers_.begin(), eventHandlers_.end(),
                     [&context](const Registration& registration) {
                       return registration.second->IsSame(context);
                     }),
      eventHandlers_.end());
}

void TestMonitorV8Handler::Deliver(const std::string& test_monitor_url,
                                   const std::string& event, int query_id) {
  // A copy: a callback may register more functions while we deliver.
  const std::vector<Registration> registrations = eventHandlers_;
  for (const auto& [function, context] : registrations) {
    // Calling into a document that is gone would run script in a dead
    // context; such registrations stay but are skipped.
    if (!context->IsValid() || !context->Enter()) continue;
    function->ExecuteFunction(
        nullptr, {engine::ScriptValue::CreateString(test_monitor_url),
                  engine::ScriptValue::CreateString(event),
                  engine::ScriptValue::CreateInt(query_id)});
    context->Exit();
  }
}

}  // namespace kiosk
