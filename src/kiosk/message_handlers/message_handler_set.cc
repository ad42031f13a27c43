#include "kiosk/message_handlers/message_handler_set.h"

#include "kiosk/message_handlers/unhandled_message_handler.h"

namespace kiosk {

MessageHandlerList CreateMessageHandlers() {
  MessageHandlerList handlers;
  handlers.push_back(std::make_unique<UnhandledMessageHandler>());
  return handlers;
}

}  // namespace kiosk
