#include "kiosk/message_handlers/message_handler_set.h"

#include "kiosk/message_handlers/kiosk_message_handler.h"
#include "kiosk/message_handlers/local_storage_message_handler.h"
#include "kiosk/message_handlers/test_monitor_answer_handler.h"
#include "kiosk/message_handlers/tts_message_handler.h"
#include "kiosk/message_handlers/unhandled_message_handler.h"
#include "kiosk/message_handlers/zoom_message_handler.h"

namespace kiosk {

MessageHandlerList CreateMessageHandlers() {
  MessageHandlerList handlers;
  handlers.push_back(std::make_unique<KioskMessageHandler>());
  handlers.push_back(std::make_unique<LocalStorageMessageHandler>());
  handlers.push_back(std::make_unique<ZoomMessageHandler>());
  handlers.push_back(std::make_unique<TTSMessageHandler>());
  handlers.push_back(std::make_unique<UnhandledMessageHandler>());
  return handlers;
}

MessageHandlerList CreateTestMonitorMessageHandlers() {
  MessageHandlerList handlers;
  handlers.push_back(std::make_unique<TestMonitorAnswerHandler>());
  return handlers;
}

}  // namespace kiosk
