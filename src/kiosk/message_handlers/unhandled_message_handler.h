#ifndef KIOSK_MESSAGE_HANDLERS_UNHANDLED_MESSAGE_HANDLER_H_
#define KIOSK_MESSAGE_HANDLERS_UNHANDLED_MESSAGE_HANDLER_H_

#include <cstdint>
#include <string>

#include "engine/message_router_browser_side.h"

namespace kiosk {

// The last handler of the chain: logs the requests that no other handler
// took and declines them, so that the router fails them.
class UnhandledMessageHandler
    : public engine::MessageRouterBrowserSide::Handler {
 public:
  bool OnQuery(engine::RefPtr<engine::Browser> browser,
               engine::RefPtr<engine::Frame> frame, int64_t query_id,
               const std::string& request, bool persistent,
               engine::RefPtr<engine::MessageRouterBrowserSide::Callback>
                   callback) override;
};

}  // namespace kiosk

#endif  // KIOSK_MESSAGE_HANDLERS_UNHANDLED_MESSAGE_HANDLER_H_
