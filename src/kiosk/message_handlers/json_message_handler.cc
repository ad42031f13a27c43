#include "kiosk/message_handlers/json_message_handler.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/logging.h"

namespace kiosk {
namespace {

using nlohmann::json;

// One strict JSON value (nothing but white space after it, no comments,
// every number within double range); discarded on any error.
json ParseParameters(const std::string& text) {
  bool too_deep = false;
  const json::parser_callback_t limit_depth =
      [&too_deep](int depth, json::parse_event_t event, json&) {
        const bool opens = event == json::parse_event_t::object_start ||
                           event == json::parse_event_t::array_start;
        if (!opens || depth < JsonMessageHandler::kMaxParameterDepth) {
          return true;
        }
        too_deep = true;
        return false;  // drops the subtree instead of building it
      };
  json value = json::parse(text, limit_depth, /*allow_exceptions=*/false);
  if (too_deep) return json(json::value_t::discarded);
  return value;
}

}  // namespace

JsonMessageHandler::JsonMessageHandler(std::vector<std::string> request_names)
    : request_names_(std::move(request_names)) {}

bool JsonMessageHandler::IsInteger(const json& value) {
  return value.is_number_integer();
}

bool JsonMessageHandler::IsNumber(const json& value) {
  return value.is_number();
}

uint64_t JsonMessageHandler::IntegerBits(const json& value) {
  if (value.is_number_unsigned()) return value.get<uint64_t>();
  return static_cast<uint64_t>(value.get<int64_t>());
}

const json& JsonMessageHandler::MemberOrNull(const json& object,
                                             const std::string& key) {
  static const json kNull;
  if (!object.is_object()) return kNull;
  auto it = object.find(key);
  return it == object.end() ? kNull : *it;
}

std::string JsonMessageHandler::ToJsonText(const json& value) {
  return value.dump(-1, ' ', /*ensure_ascii=*/false,
                    json::error_handler_t::replace);
}

bool JsonMessageHandler::OnQuery(engine::RefPtr<engine::Browser> browser,
                                 engine::RefPtr<engine::Frame> frame,
                                 int64_t query_id, const std::string& request,
                                 bool persistent,
                                 engine::RefPtr<Callback> callback) {
  const size_t separator = request.find(':');
  const std::string name = request.substr(0, separator);
  // A NUL is no part of any request, and whatever reads only up to it (the
  // JSON parser among them) would take a cut text for the whole.
  if (request.find('\0') != std::string::npos) {
    return OnFailure(name, "Unable to parse parameter: " + request, callback,
                     kInvalidParameterCode);
  }
  // The router cannot handle errors: whatever a subclass throws ends the
  // query here.
  try {
    json params;
    if (separator != std::string::npos) {
      const std::string parameter_text = request.substr(separator + 1);
      params = ParseParameters(parameter_text);
      if (params.is_discarded()) {
        return OnFailure(name, "Unable to parse parameter: " + parameter_text,
                         callback, kInvalidParameterCode);
      }
    }
    const bool listed = std::find(request_names_.begin(), request_names_.end(),
                                  name) != request_names_.end();
    if (!listed || !OnQuery(browser, frame, query_id, request, name, params,
                            persistent, callback)) {
      return false;
    }
    VLOG(0) << "Handled message: " << (DoLogParameters(name) ? request : name);
    return true;
  } catch (const std::exception& e) {
    LOG(ERROR) << "Query " << name << " failed: " << e.what();
  } catch (...) {
    LOG(ERROR) << "Query " << name << " failed";
  }
  callback->Failure(engine::MessageRouterBrowserSide::kCanceledErrorCode,
                    engine::MessageRouterBrowserSide::kCanceledErrorMessage);
  return true;
}

bool JsonMessageHandler::DoLogParameters(const std::string& name) {
  return true;
}

bool JsonMessageHandler::OnFailure(const std::string& name,
                                   const std::string& message,
                                   engine::RefPtr<Callback> callback,
                                   int32_t code) {
  callback->Failure(code, message);
  return true;
}

bool JsonMessageHandler::OnInvalidParameter(const std::string& name,
                                            const json& params,
                                            engine::RefPtr<Callback> callback,
                                            int32_t code) {
  return OnFailure(name, "Invalid parameter: " + ToJsonText(params), callback,
                   code);
}

}  // namespace kiosk
