#include "kiosk/message_handlers/zoom_message_handler.h"

#include <cmath>

#include "kiosk/message_handlers/zoom_scale.h"

namespace kiosk {
namespace {

using nlohmann::json;

constexpr double kDefaultStep = 0.5;
constexpr double kNormalScale = 1.0;

// The page sees 0.0 at normal size.
std::string ScaleReply(double scale) {
  return JsonMessageHandler::ToJsonText(json(scale - kNormalScale));
}

}  // namespace

ZoomMessageHandler::ZoomMessageHandler()
    : JsonMessageHandler(
          {"zoom.zoomIn", "zoom.zoomOut", "zoom.reset", "zoom.zoomLevel"}) {}

bool ZoomMessageHandler::OnQuery(engine::RefPtr<engine::Browser> browser,
                                 engine::RefPtr<engine::Frame> frame,
                                 int64_t query_id, const std::string& request,
                                 const std::string& name, const json& params,
                                 bool persistent,
                                 engine::RefPtr<Callback> callback) {
  if (name == "zoom.zoomIn") return Step(browser, name, params, 1, callback);
  if (name == "zoom.zoomOut") return Step(browser, name, params, -1, callback);
  if (name == "zoom.reset") {
    SetScale(browser, kNormalScale);
    callback->Success(ScaleReply(kNormalScale));
    return true;
  }
  if (name == "zoom.zoomLevel") {
    callback->Success(ScaleReply(GetScale(browser)));
    return true;
  }
  return false;
}

bool ZoomMessageHandler::Step(engine::RefPtr<engine::Browser> browser,
                              const std::string& name, const json& params,
                              double direction,
                              engine::RefPtr<Callback> callback) {
  if (!params.is_null() && !IsNumber(params)) {
    return OnInvalidParameter(name, params, callback, kInvalidParameterCode);
  }
  const double step = params.is_null() ? kDefaultStep : params.get<double>();
  const double scale = GetScale(browser) + direction * step;
  // An infinite scale would set an infinite zoom level, which every later
  // reply shows as null.
  if (!(scale > 0) || !std::isfinite(scale)) {
    return OnInvalidParameter(name, params, callback, kInvalidParameterCode);
  }
  SetScale(browser, scale);
  callback->Success(ScaleReply(scale));
  return true;
}

}  // namespace kiosk
