#ifndef KIOSK_MESSAGE_HANDLERS_ZOOM_MESSAGE_HANDLER_H_
#define KIOSK_MESSAGE_HANDLERS_ZOOM_MESSAGE_HANDLER_H_

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "kiosk/message_handlers/json_message_handler.h"

namespace kiosk {

// "zoom." requests: the page zooms itself in and out by steps of its linear
// scale and reads the scale back as scale - 1.0 (0.0 at normal size). The
// zoom lives in the engine alone. A step that would bring the scale to zero
// or below, or beyond the largest double, has no zoom level; it is refused
// as an invalid parameter (1101) and the zoom stays as it was.
class ZoomMessageHandler : public JsonMessageHandler {
 public:
  ZoomMessageHandler();

  bool OnQuery(engine::RefPtr<engine::Browser> browser,
               engine::RefPtr<engine::Frame> frame, int64_t query_id,
               const std::string& request, const std::string& name,
               const nlohmann::json& params, bool persistent,
               engine::RefPtr<Callback> callback) override;

 private:
  // Adds `direction` (1 or -1) times the step in `params` to the scale.
  bool Step(engine::RefPtr<engine::Browser> browser, const std::string& name,
            const nlohmann::json& params, double direction,
            engine::RefPtr<Callback> callback);
};

}  // namespace kiosk

#endif  // KIOSK_MESSAGE_HANDLERS_ZOOM_MESSAGE_HANDLER_H_
