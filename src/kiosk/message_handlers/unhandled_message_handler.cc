#include "kiosk/message_handlers/unhandled_message_handler.h"

#include "engine/logging.h"

namespace kiosk {

bool UnhandledMessageHandler::OnQuery(
    engine::RefPtr<engine::Browser> browser,
    engine::RefPtr<engine::Frame> frame, int64_t query_id,
    const std::string& request, bool persistent,
    engine::RefPtr<engine::MessageRouterBrowserSide::Callback> callback) {
  VLOG(0) << "UnhandledMessage: " << request;
  return false;
}

}  // namespace kiosk
