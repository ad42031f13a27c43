#include "kiosk/message_handlers/test_monitor_answer_handler.h"

namespace kiosk {

bool TestMonitorAnswerHandler::OnQuery(
    engine::RefPtr<engine::Browser> browser,
    engine::RefPtr<engine::Frame> frame, int64_t query_id,
    const std::string& request, bool persistent,
    engine::RefPtr<engine::MessageRouterBrowserSide::Callback> callback) {
  // The name is everything before the first ":", as for every request.
  if (request.compare(0, request.find(':'), kRequestName) != 0) return false;
  return kiosk_requests_.JsonMessageHandler::OnQuery(
      browser, frame, query_id, request, persistent, callback);
}

}  // namespace kiosk
