#ifndef KIOSK_MESSAGE_HANDLERS_TEST_MONITOR_ANSWER_HANDLER_H_
#define KIOSK_MESSAGE_HANDLERS_TEST_MONITOR_ANSWER_HANDLER_H_

#include <cstdint>
#include <string>

#include "engine/message_router_browser_side.h"
#include "kiosk/message_handlers/kiosk_message_handler.h"

namespace kiosk {

// The only page query of the hidden test-monitor page:
// "kiosk.loggedTestMonitorEvent", its report of a delivery's outcome. It is
// answered by the "kiosk." handler's own code against the process-wide
// table of waiting relays. Every other request is declined before its
// parameters are even parsed, so the router fails it with -1 and the
// hidden page reaches no other native service.
class TestMonitorAnswerHandler
    : public engine::MessageRouterBrowserSide::Handler {
 public:
  static constexpr char kRequestName[] = "kiosk.loggedTestMonitorEvent";

  bool OnQuery(engine::RefPtr<engine::Browser> browser,
               engine::RefPtr<engine::Frame> frame, int64_t query_id,
               const std::string& request, bool persistent,
               engine::RefPtr<engine::MessageRouterBrowserSide::Callback>
                   callback) override;

 private:
  KioskMessageHandler kiosk_requests_;
};

}  // namespace kiosk

#endif  // KIOSK_MESSAGE_HANDLERS_TEST_MONITOR_ANSWER_HANDLER_H_
