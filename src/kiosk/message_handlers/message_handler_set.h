#ifndef KIOSK_MESSAGE_HANDLERS_MESSAGE_HANDLER_SET_H_
#define KIOSK_MESSAGE_HANDLERS_MESSAGE_HANDLER_SET_H_

#include <functional>
#include <memory>
#include <vector>

#include "engine/message_router_browser_side.h"

namespace kiosk {

using MessageHandlerList =
    std::vector<std::unique_ptr<engine::MessageRouterBrowserSide::Handler>>;

using MessageHandlerFactory = std::function<MessageHandlerList()>;

// The page-query handlers of the main browser, in the order the router
// asks them: each request family's handler, then the catch-all that logs
// what none of them took.
MessageHandlerList CreateMessageHandlers();

// The hidden test-monitor page's one handler: its report of a delivery's
// outcome. The router declines everything else.
MessageHandlerList CreateTestMonitorMessageHandlers();

}  // namespace kiosk

#endif  // KIOSK_MESSAGE_HANDLERS_MESSAGE_HANDLER_SET_H_
